// SPDX-License-Identifier: MIT
#pragma once

#include "core/form.h"

#include <string_view>

namespace millcalc {

// Rebuilds a field's text from what may stand in an unsigned decimal number: ASCII digits and the
// first separator, which becomes a period whether it is a period, a comma or one of the Cyrillic
// letters on those keys ("ю", "Ю", "б", "Б"); everything else is dropped. A trailing exponent of
// the form the display writes ("E+07", "E-05") is kept when a mantissa digit precedes it, so a
// value the program wrote reads back unchanged. The caret keeps its index, clamped to the new text.
FieldState CheckInputErr(std::u16string_view text, std::size_t caret);

} // namespace millcalc
