// SPDX-License-Identifier: MIT
#include "ui/layout.h"

namespace millcalc::ui {

namespace {

constexpr bool wholePixels(const TwipRect& r)
{
    return r.left % kTwipsPerPixel == 0 && r.top % kTwipsPerPixel == 0 && r.width % kTwipsPerPixel == 0 &&
        r.height % kTwipsPerPixel == 0;
}

constexpr bool allWholePixels()
{
    for (const Control& control : kControls) {
        if (!wholePixels(control.geometry)) {
            return false;
        }
    }
    return true;
}

static_assert(allWholePixels(), "every position and size must fall on a whole pixel at 15 twips per pixel");

} // namespace

QRect toPixels(const TwipRect& twips)
{
    return {toPixels(twips.left), toPixels(twips.top), toPixels(twips.width), toPixels(twips.height)};
}

std::optional<Indicator> indicatorOf(Field field)
{
    switch (field) {
    case Field::Vs:
        return Indicator::Vs;
    case Field::S:
        return Indicator::S;
    case Field::Fz:
        return Indicator::Fz;
    case Field::F:
        return Indicator::F;
    case Field::D:
    case Field::N:
        break;
    }
    return std::nullopt;
}

} // namespace millcalc::ui
