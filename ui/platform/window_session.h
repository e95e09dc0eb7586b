// SPDX-License-Identifier: MIT
// The questions of the window system's session: how its connection ends, when a window may hide
// and whether it shows a window's icon. Built as window_session_wayland.cpp where
// libwayland-client is there to link, window_session_other.cpp elsewhere; which window system the
// program runs on is Qt's choice, asked at run time.
#pragma once

#include <functional>

class QWidget;

namespace millcalc::ui {

// Makes the end of the window system's connection safe, once the event loop is done and the
// program's own windows are gone; nothing may process events after it, up to the QApplication's
// end. On Wayland it deletes the windows left and waits for the compositor to have answered every
// request: Qt 6.4's Wayland client can otherwise hang for good as the QApplication closes the
// connection (see window_session_wayland.cpp).
void endWindowSystemSession();

// Lets a shown window hide only once the window system has answered the last frame it drew: hide
// is called then, from the event loop, and true returned; false when the window may hide at once
// (not on Wayland, or not shown), and hide is not called. Qt 6.4's Wayland client destroys a
// window's frame callback as the window hides, without the lock under which its event thread
// handles that callback's answer: when the two meet, the callback is destroyed twice, or the thread
// goes on with a window that is being deleted (see window_session_wayland.cpp). hide must not
// delete the window.
bool hideAfterLastFrame(QWidget& window, const std::function<void()>& hide);

// Whether the window system Qt runs on shows a window's own icon anywhere. X11 window managers and
// panels (XWayland's too) do, and so does Windows. Native Wayland has had no request for it before
// xdg-toplevel-icon-v1, which Qt sends from 6.10 on where the compositor offers it; without it only
// Qt's own title bar would draw a frame now and then, not worth 50 wake-ups a second.
bool windowIconIsShown();

} // namespace millcalc::ui
