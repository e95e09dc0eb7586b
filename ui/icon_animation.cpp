// SPDX-License-Identifier: MIT
#include "ui/icon_animation.h"

#include "ui/platform/window_requests.h"
#include "ui/platform/window_session.h"

#include <QWidget>

namespace millcalc::ui {

IconAnimation::IconAnimation(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    Timer.setInterval(kIconIntervalMs);
    connect(&Timer, &QTimer::timeout, this, &IconAnimation::tick);
    if (windowIconIsShown()) {
        Timer.start();
    }
}

void IconAnimation::loadFrames()
{
    if (!Image1.front().isNull()) {
        return;
    }
    // At the sizes the platform's window system takes (ui/CMakeLists.txt chooses them).
    Image1 = loadIconFrames();
    if (!Timer.isActive()) {
        m_window->setWindowIcon(Image1.front());
    }
}

void IconAnimation::tick()
{
    // A window that was never shown has not loaded its frames yet.
    loadFrames();
    m_window->setWindowIcon(Image1[IconFrame]);
    flushWindowSystem();
    IconFrame = static_cast<std::uint16_t>((IconFrame + 1) % kIconFrameCount);
}

} // namespace millcalc::ui
