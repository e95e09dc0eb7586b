// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace millcalc::support {

// A field text as a test prints it. Non-ASCII characters show as '?': enough to read a log or a
// failure message; a check that must see every UTF-16 unit compares the text itself.
inline std::string ascii(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t ch : text) {
        out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    return out;
}

} // namespace millcalc::support
