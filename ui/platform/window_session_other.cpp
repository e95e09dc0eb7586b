// SPDX-License-Identifier: MIT
// Built without libwayland-client: no Wayland connection to settle, no frame callback to wait for,
// and no compositor to ask whether it shows a window's icon.
#include "ui/platform/window_session.h"

#include <QGuiApplication>

namespace millcalc::ui {

void endWindowSystemSession() { }

bool hideAfterLastFrame(QWidget&, const std::function<void()>&)
{
    return false;
}

bool windowIconIsShown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace millcalc::ui
