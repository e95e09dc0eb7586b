// SPDX-License-Identifier: MIT
// On X11 Qt queues its requests and sends them when it next reads events from the server. An idle
// window has none to read, so a changed icon could sit in the queue for a good part of a second.
#include "ui/window_system.h"

#include <QGuiApplication>
#include <QString>

#include <xcb/xcb.h>

namespace millcalc::ui {

void flushWindowSystem()
{
    // Other platforms answer to the X11 interface too (offscreen, with no connection), or not at all.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
        xcb_flush(connection);
    }
}

bool x11ServerAnswers(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

} // namespace millcalc::ui
