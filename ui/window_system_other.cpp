// SPDX-License-Identifier: MIT
// Without X11, Qt hands every window change to the window system as it makes it, and no X server
// can serve the window.
#include "ui/window_system.h"

namespace millcalc::ui {

void flushWindowSystem() { }

bool x11ServerAnswers(const QString&)
{
    return false;
}

void closeX11Probe() { }

} // namespace millcalc::ui
