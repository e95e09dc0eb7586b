// SPDX-License-Identifier: MIT
#include "core/formatting.h"

#include "core/narrowing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace millcalc {

namespace {

// Whether a number that std::from_chars found out of the double range is too large rather than
// too small: the decimal position of its first significant digit, shifted by its exponent.
bool beyondRange(std::string_view text)
{
    const std::size_t e = std::min(text.find('E'), text.size());
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false;
    }
    std::int64_t order =
        first < point ? static_cast<std::int64_t>(point - first) - 1 : -static_cast<std::int64_t>(first - point);
    std::int64_t exponent = 0;
    for (const char ch : text.substr(std::min(e + 2, text.size()))) {
        exponent = std::min<std::int64_t>(exponent * 10 + (ch - '0'), std::int64_t {1} << 40);
    }
    if (e + 1 < text.size() && text[e + 1] == '-') {
        exponent = -exponent;
    }
    order += exponent;
    return order > 0;
}

} // namespace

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

double ReadValue(std::u16string_view text)
{
    std::string ascii(text.size(), '\0');
    std::transform(text.begin(), text.end(), ascii.begin(),
                   [](char16_t ch) { return ch < 0x80 ? static_cast<char>(ch) : '\0'; });
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return beyondRange(ascii) ? std::numeric_limits<double>::max() : 0.0;
    }
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace millcalc
