// SPDX-License-Identifier: MIT
// What the program needs of the window system beyond Qt's own calls. The platform's halves are
// chosen when the program is built: window_system_x11.cpp where Qt runs on X11,
// window_system_other.cpp elsewhere, and window_system_wayland.cpp where libwayland-client is there
// to link, window_system_no_wayland.cpp elsewhere; which window system the program then runs on is
// Qt's choice, asked at run time.
#pragma once

namespace millcalc::ui {

// Sends the window changes Qt has queued for the window system now, instead of whenever Qt next
// has an event to read.
void flushWindowSystem();

// Makes the end of the window system's connection safe, once the event loop is done and the
// program's own windows are gone; nothing may process events after it, up to the QApplication's
// end. On Wayland it deletes the windows left and waits for the compositor to have answered every
// request: Qt 6.4's Wayland client can otherwise hang for good as the QApplication closes the
// connection (see window_system_wayland.cpp).
void endWindowSystemSession();

} // namespace millcalc::ui
