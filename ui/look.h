// SPDX-License-Identifier: MIT
// The window's colours, fixed whatever the desktop's theme says (the style that draws them, Fusion,
// is set once for the application, application.cpp). The window's grey is part of its design, so
// every colour drawn on it is fixed too: a dark theme would otherwise put its near-white text on
// that grey.
#pragma once

#include <QColor>
#include <QPalette>

namespace millcalc::ui {

// Every role of every colour group set: black on the window's grey, black on white in the fields,
// white on navy for a selection.
QPalette fixedPalette();

// The window's grey, which the palette is built around.
inline constexpr QColor kWindowColour(204, 204, 204);
// Drawn on the grey beside the palette's black: the captions in navy, and the credit label in the
// light blue of a link.
inline constexpr QColor kCaptionColour(0, 0, 64);
inline constexpr QColor kCreditColour(128, 128, 255);

} // namespace millcalc::ui
