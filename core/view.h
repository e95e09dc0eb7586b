// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace millcalc {

// The six input fields, named after their quantities.
enum class Field { D, N, Vs, Fz, S, F };
inline constexpr std::size_t kFieldCount = 6;

// The auto/manual indicators beside the four fields that can be derived.
enum class Indicator { Vs, S, Fz, F };

// Auto: the value was derived. Manual: the user typed it.
enum class Picture { Auto, Manual };

// A field's text and its caret, a UTF-16 index (the selection's start when text is selected).
struct FieldState
{
    std::u16string text;
    std::size_t caret = 0;

    bool operator==(const FieldState&) const = default;
};

// What the core needs of the window. The core keeps no widget; every call goes through here.
class View
{
public:
    virtual ~View() = default;

    virtual FieldState ReadField(Field field) = 0;
    virtual void SetFieldText(Field field, const std::u16string& text) = 0;
    // Clamps the position to the text's length and collapses any selection.
    virtual void SetFieldCaret(Field field, std::size_t position) = 0;
    virtual void SetIndicator(Indicator indicator, Picture picture) = 0;
};

} // namespace millcalc
