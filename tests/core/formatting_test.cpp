// SPDX-License-Identifier: MIT
#include "core/formatting.h"
#include "core/narrowing.h"
#include "core/sanitiser.h"
#include "support/ascii.h"
#include "support/named_cases.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace millcalc {
namespace {

using support::PrintTo;

// Pins down how numbers become display text and how text becomes numbers again, comparing exactly
// almost throughout. Two parameterised tables drive Formating and ReadValue one case at a time,
// while plain tests cover NrmNum's truncation, a comma locale and the narrowing done by toSingle.
// The closing round trip joins them: a float is formatted, passed through CheckInputErr, parsed,
// then compared with both strtod and NrmNum.
constexpr float kMax = std::numeric_limits<float>::max();

struct FormatCase
{
    const char* name;
    float value;
    const char* text;
};

class FormatingTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatingTest, ShowsTruncatedValue)
{
    EXPECT_EQ(support::ascii(Formating(GetParam().value, 3)), GetParam().text);
}

// Two steps shape these texts: a cut to three decimals, then rounding to seven significant digits.
// 0.7f is stored as about 0.69999999, so the cut gives 0.699; 12345.678f is cut to about
// 12345.677, which seven digits turn into 12345.68. 10011.625 is exact in binary, so its seventh
// digit is a true tie and goes to the even 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatingTest,
    ::testing::Values(
        FormatCase {"zero", 0.0f, "0"}, FormatCase {"spindle_speed", 3183.0989f, "3183.098"},
        FormatCase {"feed", 1273.2396f, "1273.239"}, FormatCase {"cutting_speed", 31.415926f, "31.415"},
        FormatCase {"short_fraction", 0.2f, "0.2"}, FormatCase {"whole", 100.0f, "100"},
        FormatCase {"below_one_thousandth", 0.0009f, "0"},
        FormatCase {"smallest_subnormal", std::bit_cast<float>(1u), "0"},
        FormatCase {"just_below_point_seven", 0.7f, "0.699"}, FormatCase {"just_above_point_three", 0.3f, "0.3"},
        FormatCase {"seven_digits_undo_truncation", 12345.678f, "12345.68"},
        FormatCase {"tie_rounds_to_even", 10011.625f, "10011.62"}, FormatCase {"largest_fixed", 9999999.0f, "9999999"},
        FormatCase {"exponent_form", 12345678.9f, "1.234568E+07"}, FormatCase {"exponent_form_whole", 1e7f, "1E+07"},
        FormatCase {"largest_float", kMax, "3.402823E+38"}),
    support::CaseName());

TEST(NrmNumTest, TruncatesTheStoredValueTowardZero)
{
    EXPECT_EQ(std::bit_cast<std::uint32_t>(NrmNum(0.7f, 3)), std::bit_cast<std::uint32_t>(0.699f));
    EXPECT_EQ(NrmNum(3183.0989f, 3), 3183.098f);
    EXPECT_EQ(NrmNum(0.3f, 3), 0.3f);
    EXPECT_EQ(NrmNum(0.0009f, 3), 0.0f);
    EXPECT_EQ(NrmNum(2.5f, 0), 2.0f);
    // Scaling this value by 1000 in single precision would overflow to infinity, yet it must come
    // back unchanged.
    EXPECT_EQ(NrmNum(kMax, 3), kMax);
}

// A locale whose decimal separator is a comma, as the C runtime names it.
#ifdef _WIN32
constexpr char kCommaLocale[] = "Russian_Russia.1251";
#else
constexpr char kCommaLocale[] = "ru_RU.UTF-8";
#endif

TEST(FormatingTest, UsesAPeriodUnderACommaLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, kCommaLocale), nullptr) << "the " << kCommaLocale << " locale is not installed";
    char buffer[16];
    // Proves that the C library really writes a comma now; otherwise the period checks below would
    // pass without testing anything.
    std::snprintf(buffer, sizeof buffer, "%g", 1.5);
    EXPECT_STREQ(buffer, "1,5") << "the locale did not take effect";
    EXPECT_EQ(support::ascii(Formating(1.5f, 3)), "1.5");
    EXPECT_EQ(support::ascii(Formating(12345678.9f, 3)), "1.234568E+07");
    EXPECT_EQ(ReadValue(u"1.5"), 1.5);
    // The locale is process-wide, and the strtod call in the round trip needs a period. The checks
    // after the switch are EXPECT, not ASSERT, so a failure still reaches this reset.
    std::setlocale(LC_ALL, "C");
}

struct ReadCase
{
    const char* name;
    // Owns its characters because some cases are built at run time, such as the run of 400 nines.
    std::u16string text;
    double value;
};

class ReadValueTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadValueTest, ReadsCleanedText)
{
    EXPECT_EQ(ReadValue(GetParam().text), GetParam().value);
}

// Results beyond the double range become the largest finite double, not infinity, and those too
// small become 0. The whole number decides, not the exponent alone: 0.001E+400 is 1E+397 and
// saturates, while 0E+999999 stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadValueTest,
    ::testing::Values(ReadCase {"empty", u"", 0}, ReadCase {"lone_period", u".", 0},
                      ReadCase {"leading_period", u".5", 0.5}, ReadCase {"trailing_period", u"5.", 5},
                      ReadCase {"leading_zeros", u"007.25", 7.25}, ReadCase {"exponent", u"1.234568E+07", 12345680},
                      ReadCase {"negative_exponent", u"25E-01", 2.5},
                      ReadCase {"overflow_saturates", u"1E+400", std::numeric_limits<double>::max()},
                      ReadCase {"huge_exponent", u"1E+99999999999999999999999", std::numeric_limits<double>::max()},
                      ReadCase {"many_digits_overflow", std::u16string(400, u'9'), std::numeric_limits<double>::max()},
                      ReadCase {"underflow_is_zero", u"1E-400", 0},
                      ReadCase {"tiny_fraction_is_zero", u"." + std::u16string(400, u'0') + u"1", 0},
                      ReadCase {"overflowing_fraction", u"0.001E+400", std::numeric_limits<double>::max()},
                      ReadCase {"zero_with_huge_exponent", u"0E+999999", 0}),
    support::CaseName());

TEST(ReadValueTest, RoundsToDoubleBeforeSingle)
{
    // Rounded straight to float this is 1 + 2^-23; through the double 1 + 2^-24 it ties to 1.
    const std::u16string text = u"1.000000059604644775390625000000001";
    EXPECT_EQ(ReadValue(text), 1.0 + std::ldexp(1.0, -24));
    EXPECT_EQ(toSingle(ReadValue(text)), 1.0f);
    // 1E+39 fits a double but exceeds the largest float, about 3.4E+38, so the narrowing
    // saturates.
    EXPECT_EQ(toSingle(ReadValue(u"1E+39")), kMax);
}

// Whatever the display shows must survive the next key release in its field: the sanitiser keeps
// it as it is, and it reads back as the number it shows.
TEST(RoundTripTest, DisplayedTextReadsBackAsShown)
{
    std::vector<float> values {0.0f, 0.7f, 0.3f, 1e7f, 12345678.9f, 9999999.5f, kMax, std::bit_cast<float>(1u)};
    std::mt19937 random(20261222);
    // Non-negative floats sort like their bit patterns, so this range covers every finite one from
    // zero through the subnormals to kMax, spread evenly over the exponents.
    std::uniform_int_distribution<std::uint32_t> bits(0, std::bit_cast<std::uint32_t>(kMax));
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::bit_cast<float>(bits(random)));
    }
    std::uniform_real_distribution<float> everyday(0.0f, 100000.0f);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(everyday(random));
    }
    for (const float value : values) {
        const std::u16string text = Formating(value, 3);
        const std::string shown = support::ascii(text);
        ASSERT_EQ(CheckInputErr(text, text.size()).text, text) << shown;
        const double read = ReadValue(text);
        ASSERT_EQ(read, std::strtod(shown.c_str(), nullptr)) << shown;
        // Seven significant digits of what was stored, cut to three decimals.
        const double stored = NrmNum(value, 3);
        // Seven-digit rounding errs by at most half a unit in the last digit, 5e-7 of the value:
        // 12345.677 shown as 12345.68 is off by 0.003, within about 0.006.
        ASSERT_LE(std::abs(read - stored), stored * 5e-7 + 1e-300) << shown << " for " << value;
    }
}

} // namespace
} // namespace millcalc
