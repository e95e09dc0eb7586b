// SPDX-License-Identifier: MIT
// What the fuzz targets assert. A broken property aborts, which libFuzzer reports as a crash and
// saves the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace millcalc::fuzz {

inline void require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", property);
        std::abort();
    }
}

inline bool isAsciiDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Whether text has the shape of what Formating writes for a finite value that is not negative:
// "0"; a plain number below 10^7 with at most three decimals, at most seven significant digits
// and no trailing zero after the point; or, from 10^7 on, one digit, up to six decimals without a
// trailing zero and an exponent "E+07" to "E+38".
inline bool isDisplayText(std::u16string_view text)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isAsciiDigit(text[i])) {
            ++i;
        }
        return text.substr(start, i - start);
    };
    const std::u16string_view whole = digits();
    std::u16string_view fraction;
    const bool point = i < text.size() && text[i] == u'.';
    if (point) {
        ++i;
        fraction = digits();
    }
    if (whole.empty() || (point && (fraction.empty() || fraction.back() == u'0'))) {
        return false;
    }
    if (i == text.size()) {
        if (whole.size() > 1 && whole.front() == u'0') {
            return false;
        }
        const std::size_t significant = whole == u"0" ? fraction.size() : whole.size() + fraction.size();
        return whole.size() <= 7 && fraction.size() <= 3 && significant <= 7;
    }
    if (whole.size() != 1 || whole.front() == u'0' || fraction.size() > 6 || text.substr(i, 2) != u"E+") {
        return false;
    }
    i += 2;
    const std::u16string_view exponent = digits();
    if (i != text.size() || exponent.size() != 2) {
        return false;
    }
    const int value = (exponent[0] - u'0') * 10 + (exponent[1] - u'0');
    return value >= 7 && value <= 38;
}

} // namespace millcalc::fuzz
