// SPDX-License-Identifier: MIT
// Qt on Windows speaks to no session bus and so launches none.
#include "ui/platform/session_bus.h"

namespace millcalc::ui {

void refuseSessionBusLaunch() { }

} // namespace millcalc::ui
