// SPDX-License-Identifier: MIT
#include "ui/icon_animation.h"

#include "ui/platform/window_requests.h"
#include "ui/platform/window_session.h"

#include <QPixmap>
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
    // Only the 32-pixel picture: the window system sends the icon at every size it holds, and of
    // the sizes that stay sharp on a panel at 200 % this is the one the desktop redraws cheapest
    // (./dev bench, "what the desktop pays").
    const std::array<QImage, kIconFrameCount> frames = loadIconFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Image1[i] = QIcon(QPixmap::fromImage(frames[i]));
    }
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
