// SPDX-License-Identifier: MIT
// The window's colours and style, fixed whatever the desktop's theme says. The window's grey is part
// of its design, so every colour drawn on it is fixed too: a dark theme would otherwise put its
// near-white text on that grey.
#pragma once

#include <QPalette>

namespace millcalc::ui {

// Every role of every colour group set: black on the window's grey, black on white in the fields,
// white on navy for a selection.
QPalette fixedPalette();

} // namespace millcalc::ui
