// SPDX-License-Identifier: MIT
#pragma once

#include "core/form.h"

#include <cstddef>
#include <string>

namespace millcalc {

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
