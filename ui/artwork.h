// SPDX-License-Identifier: MIT
// Our pictures, embedded as Qt resources from assets/.
#pragma once

#include "core/view.h"
#include "ui/icon_settings.h"

#include <QIcon>
#include <QPixmap>

#include <array>

namespace millcalc::ui {

// The small dot-matrix panel the window shows until the animation's first tick.
QIcon startupIcon();

// The auto (pocket calculator) or manual (hand) picture, sharp at the given device pixel ratio.
QPixmap loadPicture(Picture picture, qreal devicePixelRatio);

// The animation frames, each at every size of kIconFrameSizes, decoded now so that showing one
// later costs no decoding.
std::array<QIcon, kIconFrameCount> loadIconFrames();

} // namespace millcalc::ui
