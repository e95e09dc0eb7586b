// SPDX-License-Identifier: MIT
// Any text and caret through CheckInputErr. Input: one caret selector byte, then the text.
#include "checks.h"
#include "core/sanitiser.h"
#include "input_decoding.h"
#include "reference.h"

#include <algorithm>
#include <cstdint>

using namespace millcalc;
using namespace millcalc::fuzz;

namespace {

// Only ASCII digits and at most one period, then at most one exponent "E+<digits>" or
// "E-<digits>" at the very end, and that only after a mantissa digit.
bool isCleanText(std::u16string_view text)
{
    std::size_t i = 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isAsciiDigit(text[i])) {
            digit = true;
        } else if (text[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i == text.size()) {
        return true;
    }
    if (!digit || text[i] != u'E' || i + 2 >= text.size() || (text[i + 1] != u'+' && text[i + 1] != u'-')) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i + 2), text.end(), isAsciiDigit);
}

std::u16string asciiDigits(std::u16string_view text)
{
    std::u16string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isAsciiDigit);
    return digits;
}

// Whether every unit of cleaned stands in text in the same order, a period also for another
// separator.
bool keepsOrder(std::u16string_view text, std::u16string_view cleaned)
{
    std::size_t j = 0;
    for (std::size_t i = 0; i < text.size() && j < cleaned.size(); ++i) {
        if (text[i] == cleaned[j] || (reference::isSeparator(text[i]) && cleaned[j] == u'.')) {
            ++j;
        }
    }
    return j == cleaned.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = decodeText(bytes.substr(std::min<std::size_t>(1, size)));
    const std::size_t caret = size == 0 ? 0 : caretFrom(data[0], text.size(), text.size());

    const FieldState cleaned = CheckInputErr(text, caret);
    require(cleaned.text == reference::cleaned(text),
            "the cleaned text is the typed digits, the first separator a period");
    require(isCleanText(cleaned.text), "the cleaned text holds only a number's characters");
    require(cleaned.text.size() <= text.size(), "cleaning never lengthens the text");
    require(cleaned.caret == std::min(caret, cleaned.text.size()), "the caret keeps its index within the text");
    require(asciiDigits(cleaned.text) == asciiDigits(text), "no digit is lost or invented");
    require(keepsOrder(text, cleaned.text), "the cleaned text is drawn from the typed one in order");
    require(CheckInputErr(cleaned.text, cleaned.caret) == cleaned, "cleaning twice changes nothing");
    return 0;
}
