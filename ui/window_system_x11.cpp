// SPDX-License-Identifier: MIT
// On X11 Qt queues its requests and sends them when it next reads events from the server. An idle
// window has none to read, so a changed icon could sit in the queue for a good part of a second.
#include "ui/window_system.h"

#include <QGuiApplication>
#include <QString>

#include <xcb/xcb.h>

namespace millcalc::ui {

namespace {

xcb_connection_t* probe = nullptr;

} // namespace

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
    closeX11Probe();
    probe = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(probe) != 0) {
        closeX11Probe();
        return false;
    }
    return true;
}

void closeX11Probe()
{
    if (probe != nullptr) {
        xcb_disconnect(probe);
        probe = nullptr;
    }
}

} // namespace millcalc::ui
