// SPDX-License-Identifier: MIT
// Built without libwayland-client: no Wayland connection to settle, and no compositor to ask
// whether it shows a window's icon.
#include "ui/platform/window_session.h"

#include <QGuiApplication>

namespace millcalc::ui {

void endWindowSystemSession() { }

bool windowIconIsShown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace millcalc::ui
