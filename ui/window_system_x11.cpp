// SPDX-License-Identifier: MIT
// On X11 Qt queues its requests and sends them when it next reads events from the server. An idle
// window has none to read, so a changed icon could sit in the queue for a good part of a second
// (tests/ui/window_system_test.cpp shows whether the Qt in use still does that).
#include "ui/window_system.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace millcalc::ui {

void flushWindowSystem()
{
    // Asked of the platform Qt runs on: Wayland has no X11 interface, offscreen one without a
    // connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
        xcb_flush(connection);
    }
}

} // namespace millcalc::ui
