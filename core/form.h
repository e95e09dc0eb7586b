// SPDX-License-Identifier: MIT
// The calculator's form as the core names it: the six fields, the four indicators and their
// pictures, and what a field holds. Arrays over fields or indicators are indexed with indexOf.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace millcalc {

// The six input fields, named after their quantities.
enum class Field : std::uint8_t { D, N, Vs, Fz, S, F };

// The auto/manual indicators beside the four fields that can be derived.
enum class Indicator : std::uint8_t { Vs, S, Fz, F };

// Auto: the value was derived. Manual: the user typed it.
enum class Picture : std::uint8_t { Auto, Manual };

// Every field and every indicator, in the order of their enums.
inline constexpr std::array kFields {Field::D, Field::N, Field::Vs, Field::Fz, Field::S, Field::F};
inline constexpr std::array kIndicators {Indicator::Vs, Indicator::S, Indicator::Fz, Indicator::F};
inline constexpr std::size_t kFieldCount = kFields.size();
inline constexpr std::size_t kIndicatorCount = kIndicators.size();

constexpr std::size_t indexOf(Field field)
{
    return static_cast<std::size_t>(field);
}

constexpr std::size_t indexOf(Indicator indicator)
{
    return static_cast<std::size_t>(indicator);
}

// The field an indicator stands beside.
constexpr Field fieldOf(Indicator indicator)
{
    constexpr std::array<Field, kIndicatorCount> fields {Field::Vs, Field::S, Field::Fz, Field::F};
    return fields[indexOf(indicator)];
}

// The indicator beside a field, if it has one (D and N have none).
constexpr std::optional<Indicator> indicatorOf(Field field)
{
    for (const Indicator indicator : kIndicators) {
        if (fieldOf(indicator) == field) {
            return indicator;
        }
    }
    return std::nullopt;
}

namespace detail {

// Each list names every enumerator once, at its own index, and no two indicators share a field.
constexpr bool listsMatchTheEnums()
{
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (indexOf(kFields[i]) != i) {
            return false;
        }
    }
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        if (indexOf(kIndicators[i]) != i || indicatorOf(fieldOf(kIndicators[i])) != kIndicators[i]) {
            return false;
        }
    }
    return indexOf(Field::F) + 1 == kFieldCount && indexOf(Indicator::F) + 1 == kIndicatorCount;
}

} // namespace detail

static_assert(detail::listsMatchTheEnums(), "kFields and kIndicators must list their enums in order");

// A field's text and its caret, a UTF-16 index (the selection's start when text is selected).
struct FieldState
{
    std::u16string text;
    std::size_t caret = 0;

    bool operator==(const FieldState&) const = default;
};

} // namespace millcalc
