// SPDX-License-Identifier: MIT
// Built without X11: Qt hands every window change to the window system as it makes it.
#include "ui/platform/window_requests.h"

namespace millcalc::ui {

void flushWindowSystem() { }

void keepTitlesReadableInAnyLocale() { }

} // namespace millcalc::ui
