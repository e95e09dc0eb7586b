// SPDX-License-Identifier: MIT
// What assistive technology finds of the window beyond Qt's defaults: the window as a window with
// a title, each text field with text attributes that cover its whole text, the credit label as a
// link with a Press action, and the announcer (announcer.h) as a notification.
#pragma once

namespace millcalc::ui {

// Installs the one accessibility factory for the window's widgets. Call it once, after the
// application object exists and before the window is built.
void installAccessibility();

} // namespace millcalc::ui
