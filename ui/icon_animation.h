// SPDX-License-Identifier: MIT
// The animated window icon: every kIconIntervalMs (20 ms) the window shows the next of the
// kIconFrameCount (24) frames (icon_settings.h), endlessly, wherever
// the window system can show a window's icon. Where it cannot (native Wayland without a protocol
// for it), the window shows the first frame and the timer never runs.
#pragma once

#include "ui/artwork.h"

#include <QIcon>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

class QWidget;

namespace millcalc::ui {

class IconAnimation : public QObject
{
    Q_OBJECT

public:
    // Starts at once where the icon can be seen; the animation lives as long as the window it is
    // parented to.
    explicit IconAnimation(QWidget* window);

    // Decodes the frames, once, and shows the first where the icon does not animate. The window
    // calls this as soon as it is shown, so that the decoding never delays its first appearance and
    // no tick ever decodes.
    void loadFrames();

    // One step, on each of the timer's timeouts: the current frame becomes the window's icon, then
    // the next frame is due. The window's tests step it themselves.
    void tick();

    // For the window's tests, which check the frames and their order without waiting for the
    // timer: the index of the frame the next tick shows, each frame's icon, and the timer.
    std::uint16_t iconFrame() const { return IconFrame; }
    const QIcon& image1(int index) const { return Image1[static_cast<std::size_t>(index)]; }
    const QTimer& timer() const { return Timer; }

private:
    QWidget* m_window;
    std::array<QIcon, kIconFrameCount> Image1;
    std::uint16_t IconFrame = 0;
    QTimer Timer;
};

} // namespace millcalc::ui
