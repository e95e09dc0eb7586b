// SPDX-License-Identifier: MIT
// Qt away from Windows gives its fatal message to the message handler alone.
#include "ui/platform/error_box.h"

namespace millcalc::ui {

void refuseErrorBoxes(void (*)()) { }

void allowErrorBoxes() { }

} // namespace millcalc::ui
