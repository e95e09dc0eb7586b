// SPDX-License-Identifier: MIT
// Built without libwayland-client: no Wayland connection to settle.
#include "ui/window_system.h"

namespace millcalc::ui {

void endWindowSystemSession() { }

} // namespace millcalc::ui
