// SPDX-License-Identifier: MIT
// What the program needs of the window system beyond Qt's own calls. The platform's half is chosen
// when the program is built: window_system_x11.cpp where Qt runs on X11, window_system_other.cpp
// elsewhere; which window system the program then runs on is Qt's choice, asked at run time.
#pragma once

namespace millcalc::ui {

// Sends the window changes Qt has queued for the window system now, instead of whenever Qt next
// has an event to read.
void flushWindowSystem();

} // namespace millcalc::ui
