// SPDX-License-Identifier: MIT
#include "ui/icon_animation.h"

#include "ui/x11_window_icon.h"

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

IconAnimation::~IconAnimation() = default;

void IconAnimation::loadFrames()
{
    if (!Image1.front().isNull()) {
        return;
    }
    const std::array<FrameImages, kIconFrameCount> frames = loadIconFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Image1[i].addPixmap(QPixmap::fromImage(frames[i].normal));
        Image1[i].addPixmap(QPixmap::fromImage(frames[i].doubled));
    }
    m_x11 = X11WindowIcon::forApplication(frames);
}

void IconAnimation::tick()
{
    // A window that was never shown has not loaded its frames yet.
    loadFrames();
    const WId window = m_window->internalWinId();
    if (m_x11 != nullptr && window != 0) {
        m_x11->show(window, IconFrame);
    } else {
        m_window->setWindowIcon(Image1[IconFrame]);
    }
    IconFrame = static_cast<std::uint16_t>((IconFrame + 1) % kIconFrameCount);
}

} // namespace millcalc::ui
