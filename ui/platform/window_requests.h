// SPDX-License-Identifier: MIT
// What the program sends the window system beyond Qt's own calls. Built as
// window_requests_x11.cpp where Qt has X11 and libxcb is there to link, window_requests_other.cpp
// elsewhere; both calls do something only when Qt runs on X11, which is Qt's choice at run time.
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

} // namespace millcalc::ui
