// SPDX-License-Identifier: MIT
// What the calculator must compute, written here from its rules alone: no core function is called,
// so a wrong formula, constant or rule in the core cannot hide behind itself. The fuzz targets hold
// the core's results against these.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace millcalc::fuzz::reference {

constexpr double kPi = 3.14159265358979;

// Rounded to the nearest float; beyond the float range, the largest float.
inline float stored(double value)
{
    return value > FLT_MAX ? FLT_MAX : static_cast<float>(value);
}

// The four relations, in double precision on the stored operands.
inline float spindleSpeed(float Vs, float D)
{
    return stored((double {Vs} * 1000) / (double {D} * kPi));
}
inline float cuttingSpeed(float S, float D)
{
    return stored(((double {S} * kPi) * double {D}) / 1000);
}
inline float feedPerMinute(float S, float N, float Fz)
{
    return stored((double {S} * double {N}) * double {Fz});
}
inline float feedPerTooth(float F, float S, float N)
{
    return stored(double {F} / (double {S} * double {N}));
}

inline std::string ascii(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

// The number a cleaned text spells, by strtod (correctly rounded; the fuzzers never leave the C
// locale): a number beyond the double range counts as the largest double.
inline double read(std::u16string_view text)
{
    return std::min(std::strtod(ascii(text).c_str(), nullptr), DBL_MAX);
}

inline bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// A period, a comma, or the Russian layout's letters on those keys ("ю", "Ю", "б", "Б").
inline bool isSeparator(char16_t ch)
{
    return std::u16string_view(u".,\u044E\u042E\u0431\u0411").find(ch) != std::u16string_view::npos;
}

// The input's ASCII digits in order, a period where the first separator stood. A trailing
// exponent as the display writes it ("E+07", "E-05") stays when a digit stands before it.
inline std::u16string cleaned(std::u16string_view text)
{
    std::size_t digitsFrom = text.size();
    while (digitsFrom > 0 && isDigit(text[digitsFrom - 1])) {
        --digitsFrom;
    }
    const bool exponentShape = digitsFrom < text.size() && digitsFrom >= 2 &&
        (text[digitsFrom - 1] == u'+' || text[digitsFrom - 1] == u'-') && text[digitsFrom - 2] == u'E';
    const std::u16string_view mantissa = exponentShape ? text.substr(0, digitsFrom - 2) : text;
    const bool exponentKept = exponentShape && std::any_of(mantissa.begin(), mantissa.end(), isDigit);

    std::u16string result;
    bool separatorSeen = false;
    for (const char16_t ch : exponentKept ? mantissa : text) {
        if (isDigit(ch)) {
            result += ch;
        } else if (isSeparator(ch) && !separatorSeen) {
            result += u'.';
            separatorSeen = true;
        }
    }
    if (exponentKept) {
        result += text.substr(digitsFrom - 2);
    }
    return result;
}

// The value a display text must show: the stored value truncated toward zero to three decimals
// (for a float the product with 1000 is exact), then rounded to seven significant digits.
inline double displayedValue(float value)
{
    const float truncated = stored(std::floor(double {value} * 1000) / 1000);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6e", double {truncated});
    return std::strtod(digits, nullptr);
}

} // namespace millcalc::fuzz::reference
