// SPDX-License-Identifier: MIT
// The window's geometry as one table, in twips (1440 to the inch), so the numbers read as they
// were drawn; toPixels is the only place they become Qt's logical pixels.
#pragma once

#include "core/form.h"

#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace millcalc::ui {

inline constexpr int kTwipsPerPixel = 15;

constexpr int toPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

struct TwipRect
{
    int left, top, width, height;
};

QRect toPixels(const TwipRect& twips);

inline constexpr QSize kClientSize {toPixels(4215), toPixels(4740)};

enum class ControlKind { Group, Caption, Unit, TextField, Indicator, Credit };

// Where a control lives: the window itself or one of the three group boxes Frm0..Frm2.
inline constexpr int kInWindow = -1;

struct Control
{
    const char* name;
    ControlKind kind;
    int container;
    TwipRect geometry;
    const char16_t* text = nullptr; // captions and units
    std::optional<Field> field = std::nullopt; // text fields, and the indicator beside one
};

// Group boxes first, so every later row finds its container.
inline constexpr std::array kControls {
    Control {"Frm0", ControlKind::Group, kInWindow, {240, 120, 3735, 1215}},
    Control {"Frm1", ControlKind::Group, kInWindow, {240, 1440, 3735, 1215}},
    Control {"Frm2", ControlKind::Group, kInWindow, {240, 2760, 3735, 1335}},

    Control {"Label54", ControlKind::Caption, 0, {840, 240, 1215, 255}, u"Диаметр фрезы", Field::D},
    Control {"strD", ControlKind::TextField, 0, {2160, 240, 855, 285}, nullptr, Field::D},
    Control {"Label53", ControlKind::Unit, 0, {3120, 240, 255, 255}, u"мм", Field::D},
    Control {"Label57", ControlKind::Caption, 0, {960, 720, 1215, 255}, u"Кол-во зубьев", Field::N},
    Control {"strN", ControlKind::TextField, 0, {2160, 720, 855, 285}, nullptr, Field::N},
    Control {"Label58", ControlKind::Unit, 0, {3120, 720, 255, 255}, u"шт", Field::N},

    Control {"Label64", ControlKind::Caption, 1, {330, 240, 1455, 255}, u"Скорость резания", Field::Vs},
    Control {"ImVs", ControlKind::Indicator, 1, {1800, 225, 360, 360}, nullptr, Field::Vs},
    Control {"strVs", ControlKind::TextField, 1, {2145, 240, 855, 285}, nullptr, Field::Vs},
    Control {"Label65", ControlKind::Unit, 1, {3090, 240, 615, 255}, u"м/мин", Field::Vs},
    Control {"Label66", ControlKind::Caption, 1, {330, 720, 1215, 255}, u"Подача на зуб", Field::Fz},
    Control {"ImFz", ControlKind::Indicator, 1, {1800, 705, 360, 360}, nullptr, Field::Fz},
    Control {"strFz", ControlKind::TextField, 1, {2145, 720, 855, 285}, nullptr, Field::Fz},
    Control {"Label67", ControlKind::Unit, 1, {3090, 720, 255, 255}, u"мм", Field::Fz},

    Control {"Label69", ControlKind::Caption, 2, {240, 360, 1695, 255}, u"Обороты шпинделя", Field::S},
    Control {"ImS", ControlKind::Indicator, 2, {1800, 345, 360, 360}, nullptr, Field::S},
    Control {"strS", ControlKind::TextField, 2, {2160, 360, 855, 285}, nullptr, Field::S},
    Control {"Label70", ControlKind::Unit, 2, {3120, 360, 615, 255}, u"об/мин", Field::S},
    Control {"Label71", ControlKind::Caption, 2, {360, 840, 1575, 255}, u"Подача минутная", Field::F},
    Control {"ImF", ControlKind::Indicator, 2, {1800, 825, 360, 360}, nullptr, Field::F},
    Control {"strF", ControlKind::TextField, 2, {2160, 840, 855, 285}, nullptr, Field::F},
    Control {"Label72", ControlKind::Unit, 2, {3120, 840, 735, 255}, u"мм/мин", Field::F},

    Control {"Logo", ControlKind::Credit, kInWindow, {1920, 4440, 2055, 255}},
};

// Keyboard focus walks the fields in this order.
inline constexpr std::array kTabOrder {Field::D, Field::N, Field::Fz, Field::Vs, Field::S, Field::F};

// The row of a field's caption or unit label; every field has both (checked in layout.cpp).
const Control& labelOf(Field field, ControlKind kind);

} // namespace millcalc::ui
