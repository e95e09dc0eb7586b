// SPDX-License-Identifier: MIT
// Number text both ways: the display of a stored value, and the value a cleaned field spells.
#pragma once

#include <string>
#include <string_view>

namespace millcalc {

// Cuts Number down to Order decimal places, toward minus infinity.
float NrmNum(float Number, float Order);

// The display text of NrmNum(Number, Order): at most seven significant digits, exponent form
// ("1.234568E+07") from 10^7 on, and always a period as decimal separator, whatever the locale.
std::u16string Formating(float Number, float Order);

// The number a cleaned field text spells: digits with at most one period (leading or trailing
// allowed) and an optional exponent such as "E+07". Empty text and a lone period read as 0.
double ReadValue(std::u16string_view text);

} // namespace millcalc
