// SPDX-License-Identifier: MIT
// What the program sets up once, after the application object and before its window: its names,
// the window's font, a style that draws from the palette alone, and the toolkit's own texts in
// Russian.
#pragma once

class QApplication;

namespace millcalc::ui {

void setUpApplication(QApplication& app);

} // namespace millcalc::ui
