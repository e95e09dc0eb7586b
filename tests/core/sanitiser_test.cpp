// SPDX-License-Identifier: MIT
#include "core/sanitiser.h"
#include "support/ascii.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

namespace millcalc {
namespace {

using support::PrintTo;

// Feeds raw field text and a caret through CheckInputErr, checks the cleaned text and the new
// caret, then cleans the result again to show that it no longer changes. The table fixes the
// rules: ASCII digits stay, the first separator becomes a period, an exponent survives only in one
// strict form, and the rest is dropped.
struct SanitiserCase
{
    const char* name;
    std::u16string text;
    // Counted in UTF-16 code units, so the emoji in surrogate_pair takes two; it may lie past the
    // end.
    std::size_t caret;
    std::u16string cleaned;
    // The old index capped at the cleaned length, not shifted by what was dropped before it: in
    // caret_after_letter, 1a2 with caret 2 becomes 12 with caret still 2, now behind the last
    // digit.
    std::size_t cleanedCaret;
};

class SanitiserTest : public ::testing::TestWithParam<SanitiserCase>
{
};

TEST_P(SanitiserTest, CleansTextAndKeepsCaret)
{
    const SanitiserCase& c = GetParam();
    const FieldState result = CheckInputErr(c.text, c.caret);
    EXPECT_EQ(support::ascii(result.text), support::ascii(c.cleaned));
    EXPECT_EQ(result.caret, c.cleanedCaret);
    // Cleaning is idempotent: a second key release changes nothing more.
    EXPECT_EQ(CheckInputErr(result.text, result.caret), result);
}

// An exponent stays only as capital E, a sign and digits at the very end of the raw text, after a
// mantissa with a digit. Otherwise its E and sign go and its digits join the number: 1E+07x
// becomes 107. U+044E, U+0431 and their capitals sit on the period and comma keys of the Russian
// layout, so they count as separators.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitiserTest,
    ::testing::Values(
        SanitiserCase {"letter_at_end", u"12a", 3, u"12", 2}, SanitiserCase {"comma_to_period", u"1,5", 3, u"1.5", 3},
        SanitiserCase {"second_period_dropped", u"1.2.3", 5, u"1.23", 4},
        SanitiserCase {"comma_then_period", u"1,2.3", 5, u"1.23", 4},
        SanitiserCase {"leading_period", u".5", 2, u".5", 2}, SanitiserCase {"trailing_period", u"5.", 2, u"5.", 2},
        SanitiserCase {"lone_comma", u",", 1, u".", 1}, SanitiserCase {"minus_sign", u"-5", 2, u"5", 1},
        SanitiserCase {"plus_sign", u"+5", 0, u"5", 0}, SanitiserCase {"lower_case_exponent", u"1e5", 3, u"15", 2},
        SanitiserCase {"spaces", u" 7 ", 3, u"7", 1}, SanitiserCase {"empty", u"", 0, u"", 0},
        SanitiserCase {"caret_after_letter", u"1a2", 2, u"12", 2}, SanitiserCase {"caret_inside", u"123", 1, u"123", 1},
        SanitiserCase {"caret_past_end", u"12", 9, u"12", 2},
        SanitiserCase {"cyrillic_letters", u"1\u0430\u0432\u043c2", 5, u"12", 2},
        SanitiserCase {"cyrillic_period_key", u"0\u044E1", 3, u"0.1", 3},
        SanitiserCase {"cyrillic_comma_key", u"1\u04315", 3, u"1.5", 3},
        SanitiserCase {"cyrillic_capitals", u"1\u042E5\u04112", 5, u"1.52", 4},
        SanitiserCase {"cyrillic_after_period", u"1.2\u044E3", 5, u"1.23", 4},
        SanitiserCase {"leading_cyrillic_separator", u"\u044E5", 2, u".5", 2},
        SanitiserCase {"cyrillic_then_comma", u"3\u0431,4", 4, u"3.4", 3},
        SanitiserCase {"other_scripts_digits", u"\u0661\uFF112\u0967", 4, u"2", 1},
        SanitiserCase {"surrogate_pair", u"1\U0001F600\u002C5", 5, u"1.5", 3},
        SanitiserCase {"exponent_kept", u"1.234568E+07", 12, u"1.234568E+07", 12},
        SanitiserCase {"negative_exponent_kept", u"2E-05", 5, u"2E-05", 5},
        SanitiserCase {"exponent_after_comma", u"1,5E+07", 7, u"1.5E+07", 7},
        SanitiserCase {"exponent_needs_mantissa_digit", u"E+07", 4, u"07", 2},
        SanitiserCase {"exponent_after_lone_period", u".E+07", 5, u".07", 3},
        SanitiserCase {"exponent_not_at_end", u"1E+07x", 6, u"107", 3},
        SanitiserCase {"exponent_without_sign", u"1E07", 4, u"107", 3},
        SanitiserCase {"exponent_without_digits", u"1E+", 3, u"1", 1},
        SanitiserCase {"lower_case_e_with_sign", u"1.5e+07", 7, u"1.507", 5},
        SanitiserCase {"only_last_exponent_kept", u"1E+07E+08", 9, u"107E+08", 7}),
    support::CaseName());

} // namespace
} // namespace millcalc
