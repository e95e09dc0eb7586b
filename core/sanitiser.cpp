// SPDX-License-Identifier: MIT
#include "core/sanitiser.h"

#include <algorithm>

namespace millcalc {

namespace {

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The Russian layout puts "ю" and "б" on the keys that carry "." and "," in a Latin one: a user
// who forgot to switch layouts still means a decimal separator.
bool isSeparator(char16_t ch)
{
    return ch == u',' || ch == u'.' || ch == u'\u044E' || ch == u'\u042E' || ch == u'\u0431' || ch == u'\u0411';
}

// Where a trailing "E+<digits>" or "E-<digits>" starts, or npos.
std::size_t exponentStart(std::u16string_view text)
{
    std::size_t i = text.size();
    while (i > 0 && isDigit(text[i - 1])) {
        --i;
    }
    if (i == text.size() || i < 2 || (text[i - 1] != u'+' && text[i - 1] != u'-') || text[i - 2] != u'E') {
        return std::u16string_view::npos;
    }
    return i - 2;
}

} // namespace

FieldState CheckInputErr(std::u16string_view text, std::size_t caret)
{
    FieldState cleaned;
    cleaned.text.reserve(text.size());
    bool separatorSeen = false;
    bool digitSeen = false;
    const auto keep = [&](std::u16string_view part) {
        for (const char16_t ch : part) {
            if (isDigit(ch)) {
                cleaned.text.push_back(ch);
                digitSeen = true;
            } else if (isSeparator(ch)) {
                if (!separatorSeen) {
                    cleaned.text.push_back(u'.');
                }
                separatorSeen = true;
            }
        }
    };

    const std::size_t exponent = exponentStart(text);
    keep(text.substr(0, exponent));
    if (exponent != std::u16string_view::npos) {
        if (digitSeen) {
            cleaned.text.append(text.substr(exponent));
        } else {
            keep(text.substr(exponent));
        }
    }
    cleaned.caret = std::min(caret, cleaned.text.size());
    return cleaned;
}

} // namespace millcalc
