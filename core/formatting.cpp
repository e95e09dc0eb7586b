// SPDX-License-Identifier: MIT
#include "core/formatting.h"

#include "core/single.h"

#include <charconv>
#include <cmath>

namespace millcalc {

float NrmNum(float Number, float Order)
{
    const double p = std::pow(10.0, static_cast<double>(Order));
    // floor in double, never through an integer type: the product may exceed any integer's range.
    const double q = std::floor(p * static_cast<double>(Number));
    return toSingle(q / p);
}

std::u16string Formating(float Number, float Order)
{
    // std::to_chars ignores the locale, so the separator is always a period. Its general form with
    // precision 7 is printf's "%.7G" in the C locale, except for the case of the exponent letter.
    char buffer[32];
    const auto result =
        std::to_chars(std::begin(buffer), std::end(buffer), NrmNum(Number, Order), std::chars_format::general, 7);
    std::u16string text(buffer, result.ptr);
    for (char16_t& ch : text) {
        if (ch == u'e') {
            ch = u'E';
        }
    }
    return text;
}

} // namespace millcalc
