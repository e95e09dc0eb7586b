// SPDX-License-Identifier: MIT
// Soak test of the real window: thousands of random key events sent through the X server with
// XTest, spread over every field by Tab and Shift+Tab, with pastes of random text (one of 100,000
// characters, which the field cuts to its 32,767, among the first 1,000 events). Afterwards every
// field must hold a well-formed number or nothing, and (unless --no-memory-check) the resident
// memory must not have grown by more than 2 MB since the first 1,000 events. A QLineEdit keeps
// memory from its largest edit, so the one huge paste belongs to the warm-up: the check is for
// growth over time. Then 100 cycles of pasting the longest text a field holds and clearing it with
// Ctrl+Backspace: resident memory may grow by at most 5 MB after the first 10 (a field's undo
// history would otherwise keep every character of every cycle). Last, the window must still
// calculate.
//
// Usage: soak_test [EVENTS] [--no-memory-check]. It types only into an X server of its own run:
// DISPLAY must be the MILLCALC_PRIVATE_DISPLAY that tests/hermetic.sh --x11 started, else it skips.

#include "soak/x_keyboard.h"
#include "ui/announcer.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>

#include <X11/keysym.h>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// How long the window may take over one event, or to become active, before it counts as hung: far
// beyond what the largest paste takes under the sanitizers on a machine with every core busy (past
// 5 s there); the test's own timeout bounds the whole run.
constexpr qint64 kHungAfterMs = 60000;

// Counts key releases that reach a line edit, so the test knows when its events have arrived.
class ReleaseCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && qobject_cast<QLineEdit*>(watched)) {
            ++count;
        }
        return false;
    }
};

// Sends keys and waits until the window has seen every release.
class Keyboard
{
public:
    explicit Keyboard(ReleaseCounter& counter)
        : m_counter(counter)
    {
    }

    bool open() const { return m_keyboard.open(); }
    void focus(const QWidget& window) { m_keyboard.focus(window.winId()); }

    // Returns false when the events did not arrive in time.
    bool tap(unsigned long key, std::initializer_list<unsigned long> modifiers = {})
    {
        m_keyboard.tap(key, modifiers);
        m_expected += 1 + static_cast<int>(modifiers.size());
        QElapsedTimer timer;
        timer.start();
        while (m_counter.count < m_expected) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (timer.elapsed() > kHungAfterMs) {
                return false;
            }
        }
        return true;
    }

private:
    XKeyboard m_keyboard;
    ReleaseCounter& m_counter;
    int m_expected = 0;
};

// Resident memory once the window has settled and the allocator has handed back what it holds
// free, so the figure follows what the program keeps: what a pause would announce is announced
// first (whether the announcer's pause fell between two figures is chance), and the allocator's
// caching is left out.
long residentKiB(millcalc::ui::Announcer& announcer)
{
    announcer.settleNow();
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QString randomText(std::mt19937& random, int length)
{
    static const QString alphabet = QStringLiteral("0123456789.,,..-+eEабв xyz\u0661\U0001F600");
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        text.append(alphabet.at(pick(random)));
    }
    return text;
}

// Sends one random key event of the mix a user (or a cat) might produce.
bool randomEvent(Keyboard& keyboard, std::mt19937& random)
{
    static constexpr unsigned long kDigits[] = {XK_0, XK_1, XK_2, XK_3, XK_4, XK_5, XK_6, XK_7, XK_8, XK_9};
    static constexpr unsigned long kLetters[] = {XK_a, XK_e, XK_x, XK_minus, XK_space, XK_equal};
    static constexpr unsigned long kMoves[] = {XK_Left, XK_Right, XK_Home, XK_End};
    const auto choose = [&random](const auto& keys) {
        return keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(random)];
    };
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    if (roll < 30) {
        return keyboard.tap(choose(kDigits));
    }
    if (roll < 35) {
        return keyboard.tap(choose(kLetters),
                            roll % 2 ? std::initializer_list<unsigned long> {XK_Shift_L}
                                     : std::initializer_list<unsigned long> {});
    }
    if (roll < 45) {
        return keyboard.tap(roll % 2 ? XK_comma : XK_period);
    }
    if (roll < 55) {
        return keyboard.tap(XK_BackSpace);
    }
    if (roll < 60) {
        return keyboard.tap(XK_Delete);
    }
    if (roll < 70) {
        return keyboard.tap(choose(kMoves));
    }
    if (roll < 78) {
        return keyboard.tap(XK_Tab);
    }
    if (roll < 80) {
        return keyboard.tap(XK_Tab, {XK_Shift_L});
    }
    if (roll < 85) {
        return keyboard.tap(choose(kMoves), {XK_Shift_L});
    }
    if (roll < 90) {
        return keyboard.tap(XK_a, {XK_Control_L});
    }
    if (roll < 93) {
        return keyboard.tap(XK_c, {XK_Control_L});
    }
    if (roll < 95) {
        QGuiApplication::clipboard()->setText(randomText(random, 1 + roll % 12));
    } else if (roll < 96) {
        QGuiApplication::clipboard()->setText(randomText(random, std::uniform_int_distribution<int>(1, 200)(random)));
    }
    return keyboard.tap(XK_v, {XK_Control_L});
}

bool pasteLargeText(Keyboard& keyboard, std::mt19937& random)
{
    QGuiApplication::clipboard()->setText(randomText(random, 100000));
    return keyboard.tap(XK_v, {XK_Control_L});
}

// ctest's SKIP_RETURN_CODE for this test.
constexpr int skipped = 77;

int fail(const char* what)
{
    std::fprintf(stderr, "soak: FAILED: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() || display != qgetenv("MILLCALC_PRIVATE_DISPLAY")) {
        std::puts("skipped: the soak sends real key events, so it runs only on an X server its own run started"
                  " (run it through tests/hermetic.sh --x11, as ctest does)");
        return skipped;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int events = args.size() > 1 ? args.at(1).toInt() : 10000;
    const bool checkMemory = !args.contains(QStringLiteral("--no-memory-check"));

    ReleaseCounter counter;
    app.installEventFilter(&counter);
    Keyboard keyboard(counter);
    if (!keyboard.open()) {
        return fail("cannot open the X display");
    }

    millcalc::ui::FrmMain window;
    auto& announcer = *window.findChild<millcalc::ui::Announcer*>();
    window.show();
    QElapsedTimer mapping;
    mapping.start();
    while (!window.isActiveWindow() && mapping.elapsed() < kHungAfterMs) {
        keyboard.focus(window);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!window.isActiveWindow()) {
        return fail("the window never became active");
    }

    std::mt19937 random(1234567);
    long afterWarmUp = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < events; ++i) {
        const bool arrived = i == 500 ? pasteLargeText(keyboard, random) : randomEvent(keyboard, random);
        if (!arrived) {
            std::fprintf(stderr, "soak: event %d did not reach the window\n", i);
            return fail("the window stopped answering");
        }
        if (i + 1 == 1000) {
            afterWarmUp = residentKiB(announcer);
        }
    }
    const long atEnd = residentKiB(announcer);
    std::printf("soak: %d key events in %.1f s; resident memory after 1000 events %ld KiB, at the end %ld KiB (%+ld "
                "KiB)\n",
                events, clock.elapsed() / 1000.0, afterWarmUp, atEnd, atEnd - afterWarmUp);

    const QRegularExpression wellFormed(
        QStringLiteral("^(?:[0-9]*\\.?[0-9]*|(?=\\.?[0-9])[0-9]*\\.?[0-9]*E[+-][0-9]+)$"));
    int failures = 0;
    for (const char* name : {"strD", "strN", "strVs", "strFz", "strS", "strF"}) {
        const QString text = window.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        std::printf("soak: %s holds %lld characters\n", name, static_cast<long long>(text.size()));
        if (!wellFormed.match(text).hasMatch()) {
            std::fprintf(stderr, "soak: %s holds %s\n", name, qPrintable(text.left(60)));
            ++failures;
        }
    }

    // A sanitizer build keeps freed memory on purpose and runs slowly: fewer cycles, no figure.
    const int cycles = checkMemory ? 100 : 10;
    auto* strF = window.findChild<QLineEdit*>(QStringLiteral("strF"));
    strF->clear();
    strF->setFocus();
    QGuiApplication::clipboard()->setText(QString(strF->maxLength(), QLatin1Char('7')));
    long afterFirstCycles = 0;
    clock.restart();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (!keyboard.tap(XK_v, {XK_Control_L}) || strF->text().size() != strF->maxLength() ||
            !keyboard.tap(XK_BackSpace, {XK_Control_L}) || !strF->text().isEmpty()) {
            std::fprintf(stderr, "soak: paste and clear cycle %d: strF holds %lld characters\n", cycle,
                         static_cast<long long>(strF->text().size()));
            return fail("pasting the longest text and clearing it failed");
        }
        if (cycle + 1 == 10) {
            afterFirstCycles = residentKiB(announcer);
        }
    }
    const long afterCycles = residentKiB(announcer);
    std::printf("soak: %d cycles of pasting %d characters and clearing them in %.1f s; resident memory after 10 "
                "cycles %ld KiB, at the end %ld KiB (%+ld KiB)\n",
                cycles, strF->maxLength(), clock.elapsed() / 1000.0, afterFirstCycles, afterCycles,
                afterCycles - afterFirstCycles);

    // The window still calculates: D = 10 and Vs = 100 typed for real over the whole text.
    const auto typeInto = [&](const char* name, std::initializer_list<unsigned long> keys) {
        window.findChild<QLineEdit*>(QString::fromLatin1(name))->setFocus();
        bool ok = keyboard.tap(XK_a, {XK_Control_L});
        for (const unsigned long key : keys) {
            ok = ok && keyboard.tap(key);
        }
        return ok;
    };
    if (!typeInto("strD", {XK_1, XK_0}) || !typeInto("strVs", {XK_1, XK_0, XK_0})) {
        return fail("the window stopped answering at the end");
    }
    const QString spindle = window.findChild<QLineEdit*>(QStringLiteral("strS"))->text();
    if (spindle != QStringLiteral("3183.098")) {
        std::fprintf(stderr, "soak: strS shows %s after D = %s, Vs = %s\n", qPrintable(spindle),
                     qPrintable(window.findChild<QLineEdit*>(QStringLiteral("strD"))->text()),
                     qPrintable(window.findChild<QLineEdit*>(QStringLiteral("strVs"))->text()));
        ++failures;
    }
    if (checkMemory && atEnd - afterWarmUp > 2048) {
        return fail("resident memory grew by more than 2 MB");
    }
    if (checkMemory && afterCycles - afterFirstCycles > 5120) {
        return fail("resident memory grew by more than 5 MB while pasting and clearing");
    }
    if (failures > 0) {
        return fail("fields are not well-formed or the result is wrong");
    }
    std::printf("soak: passed\n");
    return 0;
}
