// SPDX-License-Identifier: MIT
// How the fuzz targets turn bytes into what a line edit can hold. Inputs stay readable text files:
// bytes are read as UTF-8, widened so that every UTF-16 string is reachable and no input is
// rejected: a three-byte sequence may encode a lone surrogate (a QString can hold one), and a byte
// that starts no valid sequence becomes the single unit U+DC80..U+DCFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace millcalc::fuzz {

inline std::u16string decodeText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const auto continues = [&](std::size_t count) {
        for (std::size_t k = 1; k <= count; ++k) {
            if (i + k >= bytes.size() || (byteAt(k) & 0xC0) != 0x80) {
                return false;
            }
        }
        return true;
    };
    while (i < bytes.size()) {
        const unsigned char lead = byteAt(0);
        if (lead < 0x80) {
            text.push_back(lead);
            i += 1;
        } else if (lead >= 0xC2 && lead < 0xE0 && continues(1)) {
            text.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (byteAt(1) & 0x3F)));
            i += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && continues(2) && (lead > 0xE0 || byteAt(1) >= 0xA0)) {
            text.push_back(
                static_cast<char16_t>(((lead & 0x0F) << 12) | ((byteAt(1) & 0x3F) << 6) | (byteAt(2) & 0x3F)));
            i += 3;
        } else if (lead >= 0xF0 && lead < 0xF5 && continues(3) && (lead > 0xF0 || byteAt(1) >= 0x90) &&
                   (lead < 0xF4 || byteAt(1) < 0x90)) {
            const char32_t code =
                ((lead & 0x07) << 18) | ((byteAt(1) & 0x3F) << 12) | ((byteAt(2) & 0x3F) << 6) | (byteAt(3) & 0x3F);
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            i += 4;
        } else {
            text.push_back(static_cast<char16_t>(0xDC00 | lead));
            i += 1;
        }
    }
    return text;
}

// A caret from one selector byte: '$' is the natural place (given by the caller), a decimal digit
// is that index, any other byte a position spread over the text and one step past its end.
inline std::size_t caretFrom(unsigned char selector, std::size_t length, std::size_t natural)
{
    if (selector == '$') {
        return natural;
    }
    if (selector >= '0' && selector <= '9') {
        return selector - '0';
    }
    return selector * (length + 2) / 256;
}

} // namespace millcalc::fuzz
