// SPDX-License-Identifier: MIT
// What the program needs of the window system beyond Qt's own calls. The platform's half is chosen
// when the program is built: window_system_x11.cpp where Qt runs on X11, window_system_other.cpp
// elsewhere.
#pragma once

class QString;

namespace millcalc::ui {

// Sends the window changes Qt has queued for the window system now, instead of whenever Qt next
// has an event to read.
void flushWindowSystem();

// Whether an X server takes a connection at the display name, as DISPLAY or Qt's -display give it;
// asked before the application object exists, so that no window system is open yet. The connection
// stays open until closeX11Probe(): an X server whose last client leaves resets, and refuses the
// clients that come while it does, so closing it before Qt has connected could cost the window its
// display.
bool x11ServerAnswers(const QString& display);

// Closes the connection x11ServerAnswers() left open; call it once the application has its own.
void closeX11Probe();

} // namespace millcalc::ui
