// SPDX-License-Identifier: MIT
// What the program needs of the window system beyond Qt's own calls. The platform's halves are
// chosen when the program is built: window_system_x11.cpp where Qt runs on X11,
// window_system_other.cpp elsewhere, and window_system_wayland.cpp where libwayland-client is there
// to link (the Wayland questions: the connection's end, the window icon),
// window_system_no_wayland.cpp elsewhere; which window system the program then runs on is
// Qt's choice, asked at run time.
#pragma once

namespace millcalc::ui {

// Sends the window changes Qt has queued for the window system now, instead of whenever Qt next
// has an event to read.
void flushWindowSystem();

// Has every window's title written so that it reads right in any locale: Qt writes a window's
// old-style X11 title (WM_NAME, which window managers without the newer _NET_WM_NAME read) in the
// locale's encoding, which in the C locale mangles every non-ASCII character. Done once, at
// start-up; on X11 each window's WM_NAME is then written again as COMPOUND_TEXT whenever Qt has
// written it.
void keepTitlesReadableInAnyLocale();

// Makes the end of the window system's connection safe, once the event loop is done and the
// program's own windows are gone; nothing may process events after it, up to the QApplication's
// end. On Wayland it deletes the windows left and waits for the compositor to have answered every
// request: Qt 6.4's Wayland client can otherwise hang for good as the QApplication closes the
// connection (see window_system_wayland.cpp).
void endWindowSystemSession();

// Whether the window system Qt runs on shows a window's own icon anywhere. X11 window managers and
// panels (XWayland's too) do, and so does Windows. Native Wayland has had no request for it before
// xdg-toplevel-icon-v1, which Qt sends from 6.10 on where the compositor offers it; without it only
// Qt's own title bar would draw a frame now and then, not worth 50 wake-ups a second.
bool windowIconIsShown();

} // namespace millcalc::ui
