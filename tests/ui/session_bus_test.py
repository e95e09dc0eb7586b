# SPDX-License-Identifier: MIT
"""Without a session bus the program starts none: started with no bus address, in an empty home
and with no user bus, on the test's own X server, then closed as a window manager closes a
window. Where libdbus finds no bus it launches one with dbus-launch, which writes under $HOME and
leaves itself and a dbus-daemon running; the home must stay empty and nothing the program started
may outlive it. The test is the reaper of its orphans, so whatever the program leaves behind comes
to it, and is ended by its id. With the session's bus at $XDG_RUNTIME_DIR/bus and still no
address, the program must take that bus: a screen reader finds it there.

Usage: session_bus_test.py PATH_TO_MILLCALC"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import desktop_session as session

PR_SET_CHILD_SUBREAPER = 36


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    # Xlib's XEvent is 24 longs whatever its kind.
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(window):
    """Asks the window to close with WM_DELETE_WINDOW, as a window manager's close button does."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = int(window)
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def orphans():
    """The processes that have come to this one as their reaper: none of them did it start itself."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        if int(fields[1]) == os.getpid() and fields[0] != "Z":
            found[int(pid)] = command
    return found


def start_window(binary, env):
    """Starts the program and waits for its window; returns the process and the window's id."""
    program = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def window():
        if program.poll() is not None:
            raise AssertionError(f"the program exited with {program.returncode}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid), "--name",
                                session.TITLE], capture_output=True, text=True, timeout=10,
                               check=False).stdout.split()
        return found[0] if found else None

    try:
        return program, session.wait_for("the window", window)
    except BaseException:
        program.kill()
        program.wait(timeout=5)
        raise


def folders(scratch):
    home, runtime = os.path.join(scratch, "home"), os.path.join(scratch, "runtime")
    os.mkdir(home, 0o700)
    os.mkdir(runtime, 0o700)
    env = {key: value for key, value in os.environ.items()
           if key not in ("DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "NO_AT_BRIDGE")}
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
    return env


def without_a_bus(binary):
    """No bus address and no user bus: nothing written, nothing left running once it has closed."""
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        program, window = start_window(binary, folders(scratch))
        try:
            close_window(window)
            _, errors = program.communicate(timeout=15)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait(timeout=5)
        print(f"the program exited with {program.returncode}")
        if program.returncode != 0 or errors:
            failures.append(f"closed, the program exited with {program.returncode}, printing {errors!r}")
        written = sorted(os.path.relpath(os.path.join(folder, name), scratch)
                         for folder, folders, files in os.walk(scratch) for name in folders + files)
        # Not the program's: fontconfig keeps in the user's cache what the system's cache lacks, as
        # on a fresh Debian machine, where a font package links fonts into /usr/share/fonts/X11/Type1
        # after the system cache of that folder was made.
        written = [path for path in written
                   if path not in ("home", "runtime", "home/.cache") and not path.startswith("home/.cache/fontconfig")]
        print("written in its home and runtime folder:", written or "nothing")
        if written:
            failures.append(f"the program wrote {written}")
    left = orphans()
    for pid, command in left.items():
        print(f"left running: {pid} {command}")
        os.kill(pid, signal.SIGKILL)
    if left:
        failures.append(f"the program left {len(left)} processes running")
    return failures


def on_the_user_bus(binary):
    """No bus address, but the session's bus at $XDG_RUNTIME_DIR/bus, where libdbus finds it
    without one: the program takes it, and a screen reader finds the window on it (else this
    fails, waiting for it)."""
    with tempfile.TemporaryDirectory() as scratch:
        env = folders(scratch)
        bus = os.path.join(env["XDG_RUNTIME_DIR"], "bus")
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}",
                                   "--print-address=1"], stdout=subprocess.PIPE, text=True, start_new_session=True)
        try:
            if not daemon.stdout.readline().strip():
                raise AssertionError("dbus-daemon printed no address")
            # This process is the screen reader's side: the AT-SPI library reads the address here.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
            with session.started(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], dict(os.environ)):
                program, window = start_window(binary, dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
                try:
                    app = session.application(session.atspi(), program.pid)
                    print("on the user bus, a screen reader finds:", app.get_name())
                    close_window(window)
                    program.communicate(timeout=15)
                finally:
                    if program.poll() is None:
                        program.kill()
                        program.wait(timeout=5)
        finally:
            session.stop(daemon)
            daemon.stdout.close()


def main():
    session.require_private_display()
    binary = sys.argv[1]
    if shutil.which("dbus-launch") is None:
        print("skipped: without dbus-launch libdbus cannot launch a bus, so there is nothing to catch")
        sys.exit(session.SKIP)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")
    # First: orphans the second case's buses leave would count against the program.
    failures = without_a_bus(binary)
    on_the_user_bus(binary)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
