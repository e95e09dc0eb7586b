// SPDX-License-Identifier: MIT
// Qt 6.4's Wayland client reads the connection in two threads of its own, one on behalf of the main
// thread: the main thread prepares a read, and that thread polls and reads for it. When the
// QApplication ends just after the main thread prepared one and before that thread took it up, the
// thread quits without ever reading or cancelling it; libwayland then holds every other reader until
// it does, and the second thread, reading the compositor's answers to the last requests, waits
// forever while the QApplication waits for that thread (a hang at exit seen about once in a hundred
// runs on a busy machine). A roundtrip made here by the main thread completes only once every
// prepared read was read, the thread's included; with no event processed afterwards, the main thread
// prepares none again, and the threads end cleanly.
#include "ui/window_system.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

#include <wayland-client.h>

namespace millcalc::ui {

namespace {

wl_display* waylandDisplay()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return nullptr;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Before 6.5 Qt names its display only through the platform's native interface.
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
#else
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#endif
}

} // namespace

void endWindowSystemSession()
{
    wl_display* display = waylandDisplay();
    if (display == nullptr) {
        return;
    }
    // The QApplication would delete these only after the roundtrip, sending requests it never
    // waits for; a window with a parent goes with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window != nullptr && window->parentWidget() == nullptr) {
            delete window.data();
        }
    }
    wl_display_roundtrip(display);
}

} // namespace millcalc::ui
