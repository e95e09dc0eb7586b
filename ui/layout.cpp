// SPDX-License-Identifier: MIT
#include "ui/layout.h"

namespace millcalc::ui {

namespace {

// toPixels divides integers and drops any remainder, so 1215 twips give exactly 81 pixels, but
// 1220 would silently give 81 as well.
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

constexpr bool everyFieldInOrder()
{
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // captionOf and unitOf pick their row of kQuantities by indexOf(field), so two swapped
        // rows would label a field with another's caption and unit.
        if (kQuantities[i].field != kFields[i]) {
            return false;
        }
    }
    return true;
}

static_assert(everyFieldInOrder(), "kQuantities must hold the controls of every field, in the order of Field");

// Evaluating quantityOf and indicatorShownBy here turns a row without its quantity, or an indicator
// beside a quantity that has none, into a compile error.
constexpr bool everyRowOfAQuantityHasIt()
{
    for (const Control& control : kControls) {
        switch (control.kind) {
        case ControlKind::Caption:
        case ControlKind::TextField:
        case ControlKind::Unit:
            // The result is dropped on purpose: a throw reached during constant evaluation stops
            // the compilation, so failure never shows as a false return.
            quantityOf(control);
            break;
        case ControlKind::Indicator:
            // This goes through quantityOf first, so a missing quantity is caught here too.
            indicatorShownBy(control);
            break;
        // These rows are built with no field, and quantityOf would throw on them.
        case ControlKind::Group:
        case ControlKind::Credit:
            break;
        }
    }
    return true;
}

static_assert(everyRowOfAQuantityHasIt(), "every row of a quantity names it; indicators only where it has one");

} // namespace

} // namespace millcalc::ui
