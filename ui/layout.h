// SPDX-License-Identifier: MIT
// The window's geometry as one table, in twips (1440 to the inch), so the numbers read as they
// were drawn; toPixels is the only place they become Qt's logical pixels. The table, toPixels and
// the labels' texts are header-only: the benchmarks' bare window builds its copy of the window from
// them.
#pragma once

#include "core/form.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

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

constexpr QRect toPixels(const TwipRect& twips)
{
    return {toPixels(twips.left), toPixels(twips.top), toPixels(twips.width), toPixels(twips.height)};
}

inline constexpr QSize kClientSize {toPixels(4215), toPixels(4740)};

// A control's object name and place; captions and units also carry their text.
struct Placed
{
    const char* name;
    TwipRect geometry;
    const char16_t* text = nullptr;
};

// The controls of one quantity, all in one group box: its caption, the indicator beside its field
// (only where the quantity can be derived: no name beside D and N), the text field and its unit.
struct QuantityControls
{
    Field field;
    int group;
    Placed caption;
    Placed indicator;
    Placed edit;
    Placed unit;
};

// The group boxes Frm0..Frm2, in the window.
inline constexpr std::array kGroups {
    Placed {"Frm0", {240, 120, 3735, 1215}},
    Placed {"Frm1", {240, 1440, 3735, 1215}},
    Placed {"Frm2", {240, 2760, 3735, 1335}},
};

// In the order of Field; each place is within the quantity's group box. Two lines a quantity:
// field, group, caption and indicator; then the text field and the unit.
// clang-format off
inline constexpr std::array<QuantityControls, kFieldCount> kQuantities {{
    {Field::D, 0, {"Label54", {840, 240, 1215, 255}, u"Диаметр фрезы"}, {},
        {"strD", {2160, 240, 855, 285}}, {"Label53", {3120, 240, 255, 255}, u"мм"}},
    {Field::N, 0, {"Label57", {960, 720, 1215, 255}, u"Кол-во зубьев"}, {},
        {"strN", {2160, 720, 855, 285}}, {"Label58", {3120, 720, 255, 255}, u"шт"}},
    {Field::Vs, 1, {"Label64", {330, 240, 1455, 255}, u"Скорость резания"}, {"ImVs", {1800, 225, 360, 360}},
        {"strVs", {2145, 240, 855, 285}}, {"Label65", {3090, 240, 615, 255}, u"м/мин"}},
    {Field::Fz, 1, {"Label66", {330, 720, 1215, 255}, u"Подача на зуб"}, {"ImFz", {1800, 705, 360, 360}},
        {"strFz", {2145, 720, 855, 285}}, {"Label67", {3090, 720, 255, 255}, u"мм"}},
    {Field::S, 2, {"Label69", {240, 360, 1695, 255}, u"Обороты шпинделя"}, {"ImS", {1800, 345, 360, 360}},
        {"strS", {2160, 360, 855, 285}}, {"Label70", {3120, 360, 615, 255}, u"об/мин"}},
    {Field::F, 2, {"Label71", {360, 840, 1575, 255}, u"Подача минутная"}, {"ImF", {1800, 825, 360, 360}},
        {"strF", {2160, 840, 855, 285}}, {"Label72", {3120, 840, 735, 255}, u"мм/мин"}},
}};
// clang-format on

inline constexpr Placed kCredit {"Logo", {1920, 4440, 2055, 255}};

enum class ControlKind : std::uint8_t { Group, Caption, Unit, TextField, Indicator, Credit };

// Where a control lives: the window itself or one of the group boxes.
inline constexpr int kInWindow = -1;

struct Control
{
    const char* name;
    ControlKind kind;
    int container;
    TwipRect geometry;
    const char16_t* text = nullptr; // captions and units
    std::optional<Field> field = std::nullopt; // a quantity's controls
};

namespace detail {

constexpr std::size_t controlCount()
{
    std::size_t count = kGroups.size() + 1;
    for (const QuantityControls& quantity : kQuantities) {
        count += quantity.indicator.name != nullptr ? 4 : 3;
    }
    return count;
}

constexpr std::array<Control, controlCount()> allControls()
{
    std::array<Control, controlCount()> all {};
    std::size_t i = 0;
    const auto add = [&](const Placed& placed, ControlKind kind, int container, std::optional<Field> field) {
        all[i++] = {placed.name, kind, container, placed.geometry, placed.text, field};
    };
    for (const Placed& group : kGroups) {
        add(group, ControlKind::Group, kInWindow, std::nullopt);
    }
    for (const QuantityControls& quantity : kQuantities) {
        add(quantity.caption, ControlKind::Caption, quantity.group, quantity.field);
        if (quantity.indicator.name != nullptr) {
            add(quantity.indicator, ControlKind::Indicator, quantity.group, quantity.field);
        }
        add(quantity.edit, ControlKind::TextField, quantity.group, quantity.field);
        add(quantity.unit, ControlKind::Unit, quantity.group, quantity.field);
    }
    add(kCredit, ControlKind::Credit, kInWindow, std::nullopt);
    return all;
}

} // namespace detail

// Every control in the order the window creates them: the group boxes first, so every later row
// finds its container; then each quantity's caption, indicator, field and unit; the credit last.
inline constexpr std::array kControls = detail::allControls();

// The quantity a row of a quantity (caption, indicator, text field, unit) belongs to, and the
// indicator an indicator row shows. layout.cpp checks at compile time that every such row of
// kControls has them, so for kControls neither throws.
constexpr Field quantityOf(const Control& control)
{
    if (!control.field) {
        throw std::logic_error("the control belongs to no quantity");
    }
    return *control.field;
}

constexpr Indicator indicatorShownBy(const Control& control)
{
    const std::optional<Indicator> indicator = indicatorOf(quantityOf(control));
    if (!indicator) {
        throw std::logic_error("the control's quantity has no indicator");
    }
    return *indicator;
}

// Keyboard focus walks the fields in this order.
inline constexpr std::array kTabOrder {Field::D, Field::N, Field::Fz, Field::Vs, Field::S, Field::F};

// The texts of a field's caption and unit labels.
inline QString captionOf(Field field)
{
    return QString::fromUtf16(kQuantities[indexOf(field)].caption.text);
}

inline QString unitOf(Field field)
{
    return QString::fromUtf16(kQuantities[indexOf(field)].unit.text);
}

} // namespace millcalc::ui
