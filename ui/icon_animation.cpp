// SPDX-License-Identifier: MIT
#include "ui/icon_animation.h"

#include "ui/window_system.h"

#include <QPixmap>
#include <QWidget>

namespace millcalc::ui {

IconAnimation::IconAnimation(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    Timer.setInterval(kIntervalMs);
    connect(&Timer, &QTimer::timeout, this, &IconAnimation::tick);
    Timer.start();
}

void IconAnimation::loadFrames()
{
    if (!Image1.front().isNull()) {
        return;
    }
    std::array<FrameImages, kIconFrameCount> frames = loadIconFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The window system takes icons in its own pixels: the 32-pixel twin is the 32 x 32 icon a
        // panel at 200 % shows, not a 16 x 16 one of twice the density, which Qt would skip and
        // send the 16-pixel picture twice.
        frames[i].doubled.setDevicePixelRatio(1);
        Image1[i].addPixmap(QPixmap::fromImage(frames[i].normal));
        Image1[i].addPixmap(QPixmap::fromImage(frames[i].doubled));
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
