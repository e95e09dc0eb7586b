// SPDX-License-Identifier: MIT
// Reading and writing numbers. Input: four bytes of a float's bits (little-endian), then a text.
// The cleaned text must read as a stored value can be; the float's display must survive the next
// key release in its field and read back as the number it shows.
#include "checks.h"
#include "core/formatting.h"
#include "core/narrowing.h"
#include "core/sanitiser.h"
#include "input_decoding.h"
#include "reference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace millcalc;
using namespace millcalc::fuzz;

namespace {

using reference::ascii;

void checkReading(std::u16string_view typed)
{
    const std::u16string cleaned = CheckInputErr(typed, typed.size()).text;
    const double read = ReadValue(cleaned);
    require(std::isfinite(read) && !std::signbit(read), "a cleaned text reads as a finite, non-negative number");
    const float stored = toSingle(read);
    require(std::isfinite(stored) && !std::signbit(stored), "what is stored is finite and not negative");
    require(stored == reference::stored(reference::read(cleaned)), "the stored value is the text's number, rounded");
}

void checkDisplay(float value)
{
    const float shown = NrmNum(value, 3);
    require(shown >= 0 && shown <= value, "truncation never rounds up");
    const std::u16string text = Formating(value, 3);
    require(isDisplayText(text), "the display is a well-formed number");
    require(CheckInputErr(text, text.size()).text == text, "the sanitiser keeps the display as it is");
    const double read = ReadValue(text);
    require(read == std::strtod(ascii(text).c_str(), nullptr), "the display reads as the number it spells");
    require(std::abs(read - double {shown}) <= double {shown} * 5e-7, "the display keeps seven significant digits");
    require(read == reference::displayedValue(value),
            "the display is the value cut to three decimals, to seven digits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t bits = 0;
    std::size_t k = 0;
    for (; k < 4 && k < size; ++k) {
        bits |= std::uint32_t {data[k]} << (8 * k);
    }
    // Only values a quantity can hold: never negative, never infinite or NaN.
    bits &= 0x7FFFFFFF;
    if (!std::isfinite(std::bit_cast<float>(bits))) {
        bits &= 0x7F7FFFFF;
    }
    checkDisplay(std::bit_cast<float>(bits));
    checkReading(decodeText(std::string_view(reinterpret_cast<const char*>(data) + k, size - k)));
    return 0;
}
