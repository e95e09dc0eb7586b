// SPDX-License-Identifier: MIT
// The flush after each icon change (ui/window_system.h) works around Qt on X11: it sends an idle
// window's queued requests only once it next has events to read. This shows that the Qt the program
// is built with still does so, and that the flush sends the change; when the first check fails, Qt
// sends the change by itself and the flush can go.
#include "ui/window_system.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

#include <cstdint>
#include <xcb/xcb.h>

class WindowSystemTest : public QObject
{
    Q_OBJECT

private slots:
    void iconChangeWaitsForTheFlush();
};

void WindowSystemTest::iconChangeWaitsForTheFlush()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        QSKIP("runs on X11 only (QT_QPA_PLATFORM=xcb on an X server of its own)");
    }
    xcb_connection_t* connection = x11->connection();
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

QTEST_MAIN(WindowSystemTest)

#include "window_system_test.moc"
