// SPDX-License-Identifier: MIT
// Measures desktop programs from the outside, as an X client of the same server, so that any
// program can be measured the same way and none needs a hook.
//
//   xprobe start [--settle-ms N] [--react-late-ms N] [--keys N --fields FILE] -- COMMAND [ARGS...]
//       Starts one program and prints, one "metric<TAB>value" a line:
//       map_ms    from the child's execve() to the MapNotify of its first top-level window (the
//                 clock is read in the child just before execve; the window's owner is the
//                 program's PID, asked of the server through the X-Resource extension);
//       paint_ms  from execve() to the first damage the server reports on that window after it
//                 is mapped, i.e. the first frame drawn (for a core-X program the server's own
//                 background fill may be that damage);
//       rss_mb    VmHWM of /proc/PID/status, N ms (default 1000) after the first frame, in MiB;
//       key_us    with --keys N: the median of N key releases in strVs (its place and those of
//                 strD and strS read from FILE, see Fields below), each from the XTest
//                 release to the first damage on strS after which strS's pixels differ from
//                 before the release (the clock is read on receipt of that damage event).
//       Then it ends the program (SIGTERM) and waits for it.
//       A window already mapped when the probe first sees it (the probe was not given the CPU in
//       time) is taken as mapped then and asked to draw again; a notice on stderr says its figures
//       are late. --react-late-ms N makes the probe that slow on purpose (N ms after each new
//       window), so that a smoke run goes that way every time.
//
//   xprobe idle [--seconds S] [--settle-ms N] [--react-late-ms N] [--read-icons] [--watch LABEL PID]...
//               NAME COMMAND [ARGS...] [-- NAME COMMAND ...]
//       Starts every program, one after another, waits N ms (default 2000) after the last first
//       frame, then for S seconds (default 10) counts each program's CPU time (utime + stime of
//       /proc/PID/stat) and the PropertyNotify events that give its window a new _NET_WM_ICON.
//       Prints "NAME<TAB>idle_cpu_pct<TAB>value" (percent of one core) and
//       "NAME<TAB>icon_per_s<TAB>value", then ends them all. With --read-icons it reads each new
//       icon back and prints "NAME<TAB>icon_values<TAB>count", the different values seen. Each
//       --watch process (the X server, a window manager, a panel) is counted over the same
//       interval and printed as "LABEL<TAB>idle_cpu_pct<TAB>value".
//
// The key-release test drives the calculator's layout: it clicks strD and types "10",
// clicks strVs and types "1", then alternately presses "1" and BackSpace there; the press is left
// to settle and only the release is timed. The programs' standard output goes to /dev/null so
// that it can never mix with the figures.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A place in the calculator's client area, in pixels.
struct Rect
{
    int x, y, width, height;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

// The text fields the key-release test uses, as `millcalc_baseline --print-fields` writes them
// from the window's layout table: "name x y width height" a line.
struct Fields
{
    Rect strD, strVs, strS;
};

// Every program started and not yet ended, so that a failure leaves none of them behind.
std::vector<pid_t> g_children;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "xprobe: %s\n", message.c_str());
    for (const pid_t child : g_children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

int ignoreXError(Display*, XErrorEvent*)
{
    // A window may vanish between an event and a request about it; such a request just fails.
    return 0;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Clock::time_point fromTimespec(const timespec& ts)
{
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock the child reads before execve.
    return Clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Fields readFields(const std::string& path)
{
    std::ifstream file(path);
    std::map<std::string, Rect> found;
    std::string name;
    Rect rect {};
    while (file >> name >> rect.x >> rect.y >> rect.width >> rect.height) {
        found[name] = rect;
    }
    for (const char* wanted : {"strD", "strVs", "strS"}) {
        if (found.count(wanted) == 0) {
            fail(path + ": no place for " + wanted);
        }
    }
    return {found["strD"], found["strVs"], found["strS"]};
}

class Probe
{
public:
    explicit Probe(milliseconds reactLate)
        : m_reactLate(reactLate)
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr) {
            fail("cannot open the display");
        }
        XSetErrorHandler(ignoreXError);
        fcntl(ConnectionNumber(m_display), F_SETFD, FD_CLOEXEC);
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error)) {
            fail("the server has no DAMAGE extension");
        }
        int event = 0;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
            fail("the server has no XTEST extension");
        }
        if (!XResQueryExtension(m_display, &error, &error)) {
            fail("the server has no X-Resource extension");
        }
        m_root = DefaultRootWindow(m_display);
        m_netWmIcon = XInternAtom(m_display, "_NET_WM_ICON", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }

    ~Probe() { XCloseDisplay(m_display); }

    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    struct Program
    {
        std::string name;
        pid_t pid = -1;
        Window window = 0;
        Clock::time_point exec;
        double mapMs = 0;
        double paintMs = 0;
    };

    // Starts the command and waits until its first top-level window is mapped and drawn.
    Program launch(const std::string& name, const std::vector<std::string>& command)
    {
        Program program;
        program.name = name;
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            fail("pipe failed");
        }
        std::vector<char*> argv;
        for (const std::string& arg : command) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        XSync(m_display, False);
        program.pid = fork();
        if (program.pid < 0) {
            fail("fork failed");
        }
        if (program.pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (write(pipeFds[1], &now, sizeof now) != sizeof now) {
                _exit(126);
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        g_children.push_back(program.pid);
        close(pipeFds[1]);
        timespec exec {};
        if (read(pipeFds[0], &exec, sizeof exec) != sizeof exec) {
            fail("could not start " + command.front());
        }
        close(pipeFds[0]);
        program.exec = fromTimespec(exec);

        std::map<Window, Damage> candidates;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        XEvent event;
        while (program.paintMs == 0) {
            if (waitpid(program.pid, nullptr, WNOHANG) == program.pid) {
                g_children.pop_back();
                fail(name + ": ended before it drew a window");
            }
            if (!nextEvent(event, std::min(deadline, Clock::now() + milliseconds(100)))) {
                if (Clock::now() >= deadline) {
                    fail(name + ": no window drawn within 30 s");
                }
                continue;
            }
            if (event.type == CreateNotify && m_reactLate.count() > 0) {
                std::this_thread::sleep_for(m_reactLate);
            }
            const Clock::time_point now = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == m_root &&
                !event.xcreatewindow.override_redirect && ownerPid(event.xcreatewindow.window) == program.pid) {
                // A window manager maps the window inside its frame, out of the root's sight.
                const Window window = event.xcreatewindow.window;
                XSelectInput(m_display, window, StructureNotifyMask);
                candidates[window] = XDamageCreate(m_display, window, XDamageReportRawRectangles);
                // On a busy machine the window manager can map the window before this probe gets
                // to watch it, and the program can draw before the damage is recorded: no event
                // would ever come. Then the window counts as mapped now and is asked to draw again,
                // so both figures are late but the measurement goes on.
                XWindowAttributes attributes {};
                if (program.window == 0 && XGetWindowAttributes(m_display, window, &attributes) != 0 &&
                    attributes.map_state != IsUnmapped) {
                    program.window = window;
                    program.mapMs = millisecondsBetween(program.exec, now);
                    if (attributes.map_state == IsViewable) {
                        XClearArea(m_display, window, 0, 0, 0, 0, True);
                    }
                    std::fprintf(stderr,
                                 "xprobe: %s: its window was mapped before it was watched; map_ms and paint_ms "
                                 "are late\n",
                                 name.c_str());
                }
            } else if (event.type == MapNotify && program.window == 0 && candidates.count(event.xmap.window) != 0) {
                program.window = event.xmap.window;
                program.mapMs = millisecondsBetween(program.exec, now);
            } else if (event.type == m_damageEvent + XDamageNotify && program.window != 0) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damage.drawable == program.window) {
                    program.paintMs = millisecondsBetween(program.exec, now);
                }
            }
        }
        for (const auto& [window, damage] : candidates) {
            XDamageDestroy(m_display, damage);
            XSelectInput(m_display, window, NoEventMask);
        }
        XSync(m_display, False);
        return program;
    }

    void end(const Program& program)
    {
        g_children.erase(std::remove(g_children.begin(), g_children.end(), program.pid), g_children.end());
        kill(program.pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(program.pid, nullptr, WNOHANG) == program.pid) {
                return;
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        kill(program.pid, SIGKILL);
        waitpid(program.pid, nullptr, 0);
    }

    // Lets the programs run undisturbed while events go by unread.
    void settle(milliseconds time)
    {
        const auto deadline = Clock::now() + time;
        XEvent event;
        while (nextEvent(event, deadline)) { }
    }

    static double peakRssMb(pid_t pid)
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmHWM:", 0) == 0) {
                return std::strtod(line.c_str() + 6, nullptr) / 1024;
            }
        }
        return 0;
    }

    static long cpuTicks(pid_t pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name may hold spaces and parentheses; the fields after it are plain.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0;
        long stime = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) {
                utime = std::stol(field);
            } else if (index == 15) {
                stime = std::stol(field);
                break;
            }
        }
        return utime + stime;
    }

    struct Idle
    {
        double cpuPercent;
        double iconsPerSecond;
        // Different _NET_WM_ICON values seen, when they were read.
        std::size_t iconValues;
    };

    // Counts, over `seconds`, the CPU time of the programs and of the other processes watched, and
    // each program's icon changes. With readIcons, every new icon is read back from the server and
    // told apart from the others; that costs the server work, so it stays off where the server's
    // own CPU time is measured.
    std::vector<Idle> measureIdle(const std::vector<Program>& programs, const std::vector<pid_t>& watched,
                                  std::vector<double>& watchedPercent, double seconds, bool readIcons)
    {
        std::map<Window, std::size_t> index;
        std::vector<long> icons(programs.size(), 0);
        std::vector<std::set<std::vector<unsigned long>>> values(programs.size());
        std::vector<pid_t> pids;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            index[programs[i].window] = i;
            XSelectInput(m_display, programs[i].window, PropertyChangeMask);
            pids.push_back(programs[i].pid);
        }
        pids.insert(pids.end(), watched.begin(), watched.end());
        XSync(m_display, False);
        const auto start = Clock::now();
        std::vector<long> ticks;
        for (const pid_t pid : pids) {
            ticks.push_back(cpuTicks(pid));
        }
        const auto deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        XEvent event;
        while (nextEvent(event, deadline)) {
            if (event.type == PropertyNotify && event.xproperty.atom == m_netWmIcon &&
                event.xproperty.state == PropertyNewValue) {
                const auto it = index.find(event.xproperty.window);
                if (it != index.end()) {
                    ++icons[it->second];
                    if (readIcons) {
                        values[it->second].insert(iconValue(event.xproperty.window));
                    }
                }
            }
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        std::vector<double> percent;
        for (std::size_t i = 0; i < pids.size(); ++i) {
            percent.push_back(100 * static_cast<double>(cpuTicks(pids[i]) - ticks[i]) / tick / elapsed);
        }
        std::vector<Idle> result;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            result.push_back({percent[i], static_cast<double>(icons[i]) / elapsed, values[i].size()});
            XSelectInput(m_display, programs[i].window, NoEventMask);
        }
        watchedPercent.assign(percent.begin() + static_cast<long>(programs.size()), percent.end());
        return result;
    }

    // Median time from a key release in strVs to strS showing something new, over `samples` keys.
    double measureKeyRelease(const Program& program, const Fields& fields, int samples)
    {
        const Window window = program.window;
        XRaiseWindow(m_display, window);
        int left = 0;
        int top = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &left, &top, &child);
        XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
        click(left + fields.strD.centreX(), top + fields.strD.centreY());
        tap(XK_1);
        tap(XK_0);
        click(left + fields.strVs.centreX(), top + fields.strVs.centreY());
        tap(XK_1);
        settle(milliseconds(300));

        const Damage damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
        std::vector<double> times;
        for (int i = 0; i < samples; ++i) {
            const KeyCode key = XKeysymToKeycode(m_display, i % 2 == 0 ? XK_1 : XK_BackSpace);
            XTestFakeKeyEvent(m_display, key, True, 0);
            XSync(m_display, False);
            settle(milliseconds(60));
            const std::vector<char> before = pixels(window, fields.strS);
            const auto released = Clock::now();
            XTestFakeKeyEvent(m_display, key, False, 0);
            XFlush(m_display);
            const auto shown = waitForChange(window, fields.strS, before, released + std::chrono::seconds(2));
            if (!shown) {
                fail(program.name + ": strS did not change after a key release in strVs");
            }
            times.push_back(1000 * millisecondsBetween(released, *shown));
            settle(milliseconds(20));
        }
        XDamageDestroy(m_display, damage);
        return median(times);
    }

private:
    // The window's _NET_WM_ICON as the server holds it now.
    std::vector<unsigned long> iconValue(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> value;
        if (XGetWindowProperty(m_display, window, m_netWmIcon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr) {
            // Xlib hands 32-bit items over as longs.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            value.assign(items, items + count);
        }
        if (data != nullptr) {
            XFree(data);
        }
        return value;
    }

    bool nextEvent(XEvent& event, Clock::time_point deadline)
    {
        while (XPending(m_display) == 0) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return false;
            }
            pollfd fd {ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100)));
        }
        XNextEvent(m_display, &event);
        return true;
    }

    pid_t ownerPid(Window window)
    {
        XResClientIdSpec query {window, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* values = nullptr;
        pid_t pid = -1;
        if (XResQueryClientIds(m_display, 1, &query, &count, &values) == Success) {
            for (long i = 0; i < count; ++i) {
                if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID) {
                    pid = XResGetClientPid(&values[i]);
                }
            }
            XResClientIdsDestroy(count, values);
        }
        return pid;
    }

    void click(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XSync(m_display, False);
        settle(milliseconds(80));
    }

    void tap(KeySym symbol)
    {
        const KeyCode key = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, key, True, 0);
        XSync(m_display, False);
        settle(milliseconds(30));
        XTestFakeKeyEvent(m_display, key, False, 0);
        XSync(m_display, False);
        settle(milliseconds(60));
    }

    std::vector<char> pixels(Window window, const Rect& rect)
    {
        XImage* image = XGetImage(m_display, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                                  static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return {};
        }
        std::vector<char> data(image->data, image->data + image->bytes_per_line * image->height);
        XDestroyImage(image);
        return data;
    }

    // The arrival of the first damage over `rect` after which its pixels differ from `before`.
    std::optional<Clock::time_point> waitForChange(Window window, const Rect& rect, const std::vector<char>& before,
                                                   Clock::time_point deadline)
    {
        XEvent event;
        while (nextEvent(event, deadline)) {
            if (event.type != m_damageEvent + XDamageNotify) {
                continue;
            }
            const Clock::time_point now = Clock::now();
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const XRectangle& area = damage.area;
            const bool overlaps = damage.drawable == window && area.x < rect.x + rect.width &&
                rect.x < area.x + area.width && area.y < rect.y + rect.height && rect.y < area.y + area.height;
            if (overlaps && pixels(window, rect) != before) {
                return now;
            }
        }
        return std::nullopt;
    }

    Display* m_display = nullptr;
    // How late the probe reacts to a new window, as on a busy machine (--react-late-ms).
    milliseconds m_reactLate {0};
    Window m_root = 0;
    Atom m_netWmIcon = 0;
    int m_damageEvent = 0;
};

struct Options
{
    int settleMs = -1;
    int reactLateMs = 0;
    int keys = 0;
    double seconds = 10;
    bool readIcons = false;
    std::string fieldsFile;
    // --watch LABEL PID, in order.
    std::vector<std::pair<std::string, pid_t>> watched;
};

// Reads the leading options; returns the index of the first argument after them.
int readOptions(int argc, char** argv, int first, Options& options)
{
    int i = first;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--read-icons") {
            options.readIcons = true;
            --i;
        } else if (option == "--watch") {
            if (i + 2 >= argc) {
                fail("--watch needs a label and a process id");
            }
            options.watched.emplace_back(value, static_cast<pid_t>(std::atoi(argv[i + 2])));
            ++i;
        } else if (option == "--settle-ms") {
            options.settleMs = std::atoi(value);
        } else if (option == "--react-late-ms") {
            options.reactLateMs = std::atoi(value);
        } else if (option == "--fields") {
            options.fieldsFile = value;
        } else if (option == "--keys") {
            options.keys = std::atoi(value);
        } else if (option == "--seconds") {
            options.seconds = std::atof(value);
        } else {
            fail("unknown option " + option);
        }
    }
    return i;
}

int start(int argc, char** argv)
{
    Options options;
    int i = readOptions(argc, argv, 2, options);
    if (i < argc && std::strcmp(argv[i], "--") == 0) {
        ++i;
    }
    if (i >= argc) {
        fail("start: no command");
    }
    const std::vector<std::string> command(argv + i, argv + argc);
    Probe probe(milliseconds(options.reactLateMs));
    const Probe::Program program = probe.launch(command.front(), command);
    probe.settle(milliseconds(options.settleMs < 0 ? 1000 : options.settleMs));
    std::printf("map_ms\t%.3f\npaint_ms\t%.3f\nrss_mb\t%.2f\n", program.mapMs, program.paintMs,
                Probe::peakRssMb(program.pid));
    if (options.keys > 0) {
        if (options.fieldsFile.empty()) {
            fail("start: --keys needs --fields");
        }
        std::printf("key_us\t%.1f\n", probe.measureKeyRelease(program, readFields(options.fieldsFile), options.keys));
    }
    probe.end(program);
    return 0;
}

int idle(int argc, char** argv)
{
    Options options;
    int i = readOptions(argc, argv, 2, options);
    std::vector<std::pair<std::string, std::vector<std::string>>> commands;
    while (i < argc) {
        if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            continue;
        }
        std::pair<std::string, std::vector<std::string>> entry {argv[i++], {}};
        while (i < argc && std::strcmp(argv[i], "--") != 0) {
            entry.second.emplace_back(argv[i++]);
        }
        if (entry.second.empty()) {
            fail("idle: no command for " + entry.first);
        }
        commands.push_back(std::move(entry));
    }
    Probe probe(milliseconds(options.reactLateMs));
    std::vector<Probe::Program> programs;
    for (const auto& [name, command] : commands) {
        programs.push_back(probe.launch(name, command));
    }
    probe.settle(milliseconds(options.settleMs < 0 ? 2000 : options.settleMs));
    std::vector<pid_t> watched;
    for (const auto& [label, pid] : options.watched) {
        watched.push_back(pid);
    }
    std::vector<double> watchedPercent;
    const std::vector<Probe::Idle> figures =
        probe.measureIdle(programs, watched, watchedPercent, options.seconds, options.readIcons);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const char* name = programs[p].name.c_str();
        std::printf("%s\tidle_cpu_pct\t%.3f\n%s\ticon_per_s\t%.2f\n", name, figures[p].cpuPercent, name,
                    figures[p].iconsPerSecond);
        if (options.readIcons) {
            std::printf("%s\ticon_values\t%zu\n", name, figures[p].iconValues);
        }
    }
    for (std::size_t w = 0; w < watched.size(); ++w) {
        std::printf("%s\tidle_cpu_pct\t%.3f\n", options.watched[w].first.c_str(), watchedPercent[w]);
    }
    for (const Probe::Program& program : programs) {
        probe.end(program);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "start") {
        return start(argc, argv);
    }
    if (command == "idle") {
        return idle(argc, argv);
    }
    std::fprintf(
        stderr,
        "usage: xprobe start [--settle-ms N] [--react-late-ms N] [--keys N --fields FILE] -- COMMAND [ARGS...]\n"
        "       xprobe idle [--seconds S] [--settle-ms N] [--react-late-ms N] [--read-icons]\n"
        "                   [--watch LABEL PID]...\n"
        "                   NAME COMMAND [ARGS...] [-- NAME ...]\n");
    return 2;
}
