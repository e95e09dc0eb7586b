// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace millcalc {

// Cuts Number down to Order decimal places, toward minus infinity.
float NrmNum(float Number, float Order);

// The display text of NrmNum(Number, Order): at most seven significant digits, exponent form
// ("1.234568E+07") from 10^7 on, and always a period as decimal separator, whatever the locale.
std::u16string Formating(float Number, float Order);

} // namespace millcalc
