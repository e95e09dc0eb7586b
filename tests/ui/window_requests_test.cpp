// SPDX-License-Identifier: MIT
// The flush after each icon change (ui/platform/window_requests.h) works around Qt on X11: it sends an idle
// window's queued requests only once it next has events to read. This shows that the Qt the program
// is built with still does so, and that the flush sends the change; when the first check fails, Qt
// sends the change by itself and the flush can go. And every window's WM_NAME, which the program
// writes again after Qt so that it reads right in any locale, reads right after a title change.
#include "ui/platform/window_requests.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <cstdint>
#include <xcb/xcb.h>

class WindowSystemTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconChangeWaitsForTheFlush();
    void titleReadsRightAsItChanges_data();
    void titleReadsRightAsItChanges();
};

void WindowSystemTest::initTestCase()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        QSKIP("runs on X11 only (QT_QPA_PLATFORM=xcb on an X server of its own)");
    }
    millcalc::ui::keepTitlesReadableInAnyLocale();
}

void WindowSystemTest::iconChangeWaitsForTheFlush()
{
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    QWidget window;
    window.setFixedSize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Every event the window's making has caused is in and handled, so that none arrives later
    // and has Qt flush while it reads it.
    QGuiApplication::sync();
    QCoreApplication::processEvents();

    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    constexpr std::uint64_t kIconBytes = 32 * 32 * 4;
    millcalc::ui::flushWindowSystem();
    const std::uint64_t before = xcb_total_written(connection);
    window.setWindowIcon(QIcon(QPixmap::fromImage(picture)));
    // One turn of the event loop with nothing to read, as after a tick of the icon's timer.
    QCoreApplication::processEvents();
    QVERIFY2(xcb_total_written(connection) - before < kIconBytes,
             "Qt has sent the icon change by itself: the flush after each icon change is no longer needed");
    millcalc::ui::flushWindowSystem();
    QCOMPARE_GE(xcb_total_written(connection) - before, kIconBytes);
}

// The WM_NAME written after a title change, as xprop decodes it through Xlib in a UTF-8 locale,
// while the test itself runs in the C locale (ctest starts it so), where Qt alone writes WM_NAME
// in ASCII: every character set the title can need, and a change from each to the next.
void WindowSystemTest::titleReadsRightAsItChanges_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("ASCII") << QStringLiteral("millcalc 1.0");
    QTest::newRow("Latin-1") << QStringLiteral("Façade à 5 °");
    QTest::newRow("Cyrillic") << QStringLiteral("Расчет режимов резания");
    QTest::newRow("Cyrillic, then Latin-1") << QStringLiteral("Ёлка, façade");
    QTest::newRow("beyond both, then Cyrillic") << QStringLiteral("D — 10 мм");
    QTest::newRow("Cyrillic on both sides of a dash") << QStringLiteral("Ж — Ж");
    QTest::newRow("beyond both, at the end") << QStringLiteral("Ω ≈ №5");
}

void WindowSystemTest::titleReadsRightAsItChanges()
{
    QFETCH(QString, title);
    QWidget window;
    window.setWindowTitle(QStringLiteral("x"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowTitle(title);
    QGuiApplication::sync();
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("-notype"), QStringLiteral("WM_NAME")});
    QVERIFY(xprop.waitForFinished());
    QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(), QStringLiteral("WM_NAME = \"%1\"").arg(title));
}

QTEST_MAIN(WindowSystemTest)

#include "window_requests_test.moc"
