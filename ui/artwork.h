// SPDX-License-Identifier: MIT
// Our pictures, embedded as Qt resources from assets/.
#pragma once

#include "core/view.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <array>

namespace millcalc::ui {

inline constexpr int kIconFrameCount = 24;

// One animation frame: the 16 × 16 picture and its 32 × 32 twin, which carries a device pixel
// ratio of 2.
struct FrameImages
{
    QImage normal;
    QImage doubled;
};

// The small dot-matrix panel the window shows until the animation's first tick.
QIcon startupIcon();

// The auto (pocket calculator) or manual (hand) picture, sharp at the given device pixel ratio.
QPixmap loadPicture(Picture picture, qreal devicePixelRatio);

// The animation frames, decoded now so that showing one later costs no decoding.
std::array<FrameImages, kIconFrameCount> loadIconFrames();

} // namespace millcalc::ui
