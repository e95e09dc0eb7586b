// SPDX-License-Identifier: MIT
#include "core/cutting_data.h"
#include "core/narrowing.h"
#include "support/named_cases.h"
#include "support/recording_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace millcalc {
namespace {

using support::PrintTo;
using support::RecordingView;
using ::testing::ElementsAre;

class CuttingDataTest : public ::testing::Test
{
protected:
    // The user leaves the field holding text with the caret at its end, and releases a key.
    std::vector<std::string> type(Field field, const std::u16string& text)
    {
        view.state(field) = {text, text.size()};
        return release(field);
    }

    // A key release that changes nothing, such as an arrow key or the Tab that arrives.
    std::vector<std::string> release(Field field)
    {
        view.calls.clear();
        model.ApplyEdit(field);
        return support::rows(view.calls);
    }

    std::string shown(Field field) { return support::ascii(view.state(field).text); }

    const CuttingData& data() const { return model.data(); }

    RecordingView view;
    CuttingDataModel model {view};
};

TEST_F(CuttingDataTest, SpeedThenFeedFromTypedCuttingSpeed)
{
    EXPECT_THAT(type(Field::D, u"10"), ElementsAre("ReadField D", "ReadField D"));
    EXPECT_THAT(type(Field::Vs, u"100"),
                ElementsAre("ReadField Vs", "ReadField Vs", "SetFieldText S 3183.098", "SetIndicator ImVs manual",
                            "SetIndicator ImS auto"));
    EXPECT_EQ(data().S, toSingle(100000 / (10 * kPi)));
    type(Field::N, u"4");
    EXPECT_THAT(type(Field::Fz, u"0.1"),
                ElementsAre("ReadField Fz", "ReadField Fz", "SetFieldText F 1273.239", "SetIndicator ImVs manual",
                            "SetIndicator ImS auto", "SetIndicator ImFz manual", "SetIndicator ImF auto"));
    // From the stored S, not from its display.
    EXPECT_EQ(data().F, toSingle((double {data().S} * 4) * double {0.1f}));
    EXPECT_FALSE(data().VsAuto);
    EXPECT_FALSE(data().FzAuto);
}

TEST_F(CuttingDataTest, CuttingSpeedAndFeedPerToothFromTypedMachineSettings)
{
    type(Field::D, u"10");
    EXPECT_THAT(type(Field::S, u"1000"),
                ElementsAre("ReadField S", "ReadField S", "SetFieldText Vs 31.415", "SetIndicator ImVs auto",
                            "SetIndicator ImS manual"));
    EXPECT_TRUE(data().VsAuto);
    type(Field::N, u"4");
    type(Field::F, u"800");
    EXPECT_EQ(shown(Field::Fz), "0.2");
    EXPECT_TRUE(data().FzAuto);
    EXPECT_EQ(view.picture(Indicator::Fz), Picture::Auto);
    EXPECT_EQ(view.picture(Indicator::F), Picture::Manual);
}

TEST_F(CuttingDataTest, TruncationWorksOnTheStoredValue)
{
    type(Field::S, u"1");
    type(Field::N, u"4");
    type(Field::F, u"2.8");
    EXPECT_EQ(data().Fz, 0.7f);
    EXPECT_EQ(shown(Field::Fz), "0.699");
}

TEST_F(CuttingDataTest, NothingIsDerivedUntilEveryInputIsPresent)
{
    EXPECT_THAT(type(Field::Vs, u"100"), ElementsAre("ReadField Vs", "ReadField Vs", "SetIndicator ImVs manual"));
    EXPECT_THAT(type(Field::Fz, u"0.1"),
                ElementsAre("ReadField Fz", "ReadField Fz", "SetIndicator ImVs manual", "SetIndicator ImFz manual"));
    EXPECT_EQ(shown(Field::S), "");
    EXPECT_EQ(shown(Field::F), "");
    EXPECT_FALSE(view.picture(Indicator::S).has_value());
}

TEST_F(CuttingDataTest, EditingDiameterFollowsTheGivenMemberOfTheSpeedPair)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    type(Field::D, u"20");
    EXPECT_EQ(shown(Field::S), "1591.549");
    type(Field::S, u"1000");
    EXPECT_THAT(type(Field::D, u"10"),
                ElementsAre("ReadField D", "ReadField D", "SetFieldText Vs 31.415", "SetIndicator ImVs auto",
                            "SetIndicator ImS manual"));
}

// A new diameter changes S, and the feed follows the new S whichever member of its pair is given.
TEST_F(CuttingDataTest, EditingDiameterRecomputesTheFeedPair)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    type(Field::N, u"4");
    type(Field::Fz, u"0.1");
    EXPECT_THAT(type(Field::D, u"20"),
                ElementsAre("ReadField D", "ReadField D", "SetFieldText S 1591.549", "SetFieldText F 636.619",
                            "SetIndicator ImVs manual", "SetIndicator ImS auto", "SetIndicator ImFz manual",
                            "SetIndicator ImF auto"));
    EXPECT_EQ(data().F, toSingle((double {data().S} * 4) * double {0.1f}));
    type(Field::F, u"800");
    type(Field::D, u"10");
    EXPECT_EQ(shown(Field::S), "3183.098");
    EXPECT_EQ(shown(Field::Fz), "0.062");
    type(Field::N, u"2");
    EXPECT_EQ(shown(Field::Fz), "0.125");
}

TEST_F(CuttingDataTest, SanitiserCleansTheFieldAndPutsTheCaretBack)
{
    view.state(Field::D) = {u"1a,5x", 2};
    EXPECT_THAT(release(Field::D),
                ElementsAre("ReadField D", "SetFieldText D 1.5", "SetFieldCaret D 2", "ReadField D"));
    EXPECT_EQ(data().D, 1.5f);
    EXPECT_EQ(view.state(Field::D).caret, 2u);
}

// Writing the field back would collapse a selection (Tab's select-all, Ctrl+A, Shift+arrows), and
// typing would then insert in front of the old value instead of replacing it.
TEST_F(CuttingDataTest, ReleaseThatCleansNothingLeavesTheFieldAlone)
{
    view.state(Field::Vs) = {u"12.5", 1};
    EXPECT_THAT(release(Field::Vs), ElementsAre("ReadField Vs", "ReadField Vs", "SetIndicator ImVs manual"));
    EXPECT_EQ(data().Vs, 12.5f);

    view.state(Field::Vs) = {u"12.5.3", 6};
    EXPECT_THAT(release(Field::Vs),
                ElementsAre("ReadField Vs", "SetFieldText Vs 12.53", "SetFieldCaret Vs 5", "ReadField Vs",
                            "SetIndicator ImVs manual"));
}

// A typed S or F stays the given member even while its derivation still lacks an input; before,
// a later edit derived it and overwrote what the user typed.
TEST_F(CuttingDataTest, TypedFeedPerMinuteIsNeverOverwritten)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    type(Field::N, u"4");
    type(Field::Fz, u"0.1");
    type(Field::S, u"");
    type(Field::F, u"500");
    EXPECT_TRUE(data().FzAuto);
    EXPECT_THAT(type(Field::S, u"2000"),
                ElementsAre("ReadField S", "ReadField S", "SetFieldText Vs 62.831", "SetFieldText Fz 0.062",
                            "SetIndicator ImVs auto", "SetIndicator ImS manual", "SetIndicator ImFz auto",
                            "SetIndicator ImF manual"));
    EXPECT_EQ(shown(Field::F), "500");
}

TEST_F(CuttingDataTest, TypedSpindleSpeedShowsTheHandBeforeDiameterIsKnown)
{
    EXPECT_THAT(type(Field::S, u"1000"), ElementsAre("ReadField S", "ReadField S", "SetIndicator ImS manual"));
    type(Field::D, u"10");
    EXPECT_EQ(shown(Field::Vs), "31.415");
    EXPECT_EQ(view.picture(Indicator::Vs), Picture::Auto);
    EXPECT_EQ(view.picture(Indicator::S), Picture::Manual);
}

TEST_F(CuttingDataTest, ToolEditsRefreshThePictures)
{
    type(Field::S, u"1000");
    type(Field::Fz, u"0.1");
    EXPECT_THAT(type(Field::N, u"4"),
                ElementsAre("ReadField N", "ReadField N", "SetFieldText F 400", "SetIndicator ImS manual",
                            "SetIndicator ImFz manual", "SetIndicator ImF auto"));
}

TEST_F(CuttingDataTest, EditedDerivedFieldIsReadAsTyped)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    type(Field::S, u"5000");
    // Typing the old derived text again means that number, not the earlier full-precision value.
    type(Field::S, u"3183.098");
    EXPECT_EQ(data().S, 3183.098f);
    EXPECT_EQ(shown(Field::Vs), "99.999");
}

TEST_F(CuttingDataTest, FeedBelowDisplayPrecisionSurvivesAKeyRelease)
{
    type(Field::S, u"1000");
    type(Field::N, u"4");
    type(Field::F, u"1");
    EXPECT_EQ(shown(Field::Fz), "0");
    release(Field::Fz);
    EXPECT_EQ(data().Fz, toSingle(1.0 / 4000));
    EXPECT_EQ(shown(Field::F), "1");
    EXPECT_TRUE(data().FzAuto);
}

TEST_F(CuttingDataTest, LargeValuesReadBackThroughTheirExponentForm)
{
    type(Field::D, u"1");
    type(Field::Vs, u"40000000");
    EXPECT_EQ(shown(Field::S), "1.27324E+10");
    type(Field::F, u"1.234568E+07");
    EXPECT_EQ(data().F, 12345680.0f);
    type(Field::Vs, u"1E+05");
    EXPECT_EQ(data().Vs, 100000.0f);
}

TEST_F(CuttingDataTest, OutOfRangeValuesSaturate)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    type(Field::D, u"1E-40");
    type(Field::Vs, u"1" + std::u16string(50, u'0'));
    EXPECT_EQ(data().Vs, kMax);
    EXPECT_EQ(data().S, kMax);
    EXPECT_EQ(shown(Field::S), "3.402823E+38");
    type(Field::N, u"1E+30");
    type(Field::Fz, u"1E+30");
    EXPECT_EQ(data().F, kMax);
    EXPECT_THAT(shown(Field::F), ::testing::Not(::testing::HasSubstr("inf")));
}

TEST_F(CuttingDataTest, IndicatorOfAZeroQuantityKeepsItsPicture)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    EXPECT_THAT(type(Field::Vs, u""), ElementsAre("ReadField Vs", "ReadField Vs", "SetFieldText S "));
    EXPECT_EQ(view.picture(Indicator::Vs), Picture::Manual);
    EXPECT_EQ(view.picture(Indicator::S), Picture::Auto);
}

// The set-up of a job: the tool, the cutting speed and the feed per tooth typed, so that S shows
// 9549.296 and F 1909.859.
const std::vector<std::pair<Field, std::u16string>> kJob {
    {Field::D, u"10"}, {Field::N, u"4"}, {Field::Vs, u"300"}, {Field::Fz, u"0.05"}};

// A release that leaves the text the field held (once cleaned) is no edit: before, each made its
// field the given member and re-derived its pair, so that a Tab round turned S and F into typed
// values and the next D changed the cutting speed instead of S.
struct NoEditCase
{
    const char* name;
    Field field;
    std::optional<std::u16string> left; // what the release leaves in the field; none: its text
    std::size_t caret;
    std::vector<std::string> calls;
};

class KeyReleaseThatEditsNothingTest : public CuttingDataTest, public ::testing::WithParamInterface<NoEditCase>
{
};

TEST_P(KeyReleaseThatEditsNothingTest, OnlyReadsAndCleans)
{
    const NoEditCase& row = GetParam();
    for (const auto& [field, text] : kJob) {
        type(field, text);
    }
    ASSERT_EQ(shown(Field::S), "9549.296");
    ASSERT_EQ(shown(Field::F), "1909.859");
    const CuttingData before = data();
    const auto texts = view.fields;
    const auto pictures = view.indicators;
    view.state(row.field) = {row.left.value_or(view.state(row.field).text), row.caret};

    EXPECT_THAT(release(row.field), ::testing::ElementsAreArray(row.calls));
    EXPECT_EQ(data(), before);
    for (const Field field : kFields) {
        EXPECT_EQ(view.state(field).text, texts[indexOf(field)].text) << support::name(field);
    }
    EXPECT_EQ(view.indicators, pictures);
}

std::vector<NoEditCase> noEditRows()
{
    using enum Field;
    const auto reads = [](Field field) {
        const std::string read = std::string("ReadField ") + support::name(field);
        return std::vector<std::string> {read, read};
    };
    // Tab selects the text of the field it lands in: the caret is at the selection's start.
    return {
        {"tab_into_D", D, std::nullopt, 0, reads(D)},
        {"tab_into_N", N, std::nullopt, 0, reads(N)},
        {"tab_into_Fz", Fz, std::nullopt, 0, reads(Fz)},
        {"tab_into_Vs", Vs, std::nullopt, 0, reads(Vs)},
        {"tab_into_S", S, std::nullopt, 0, reads(S)},
        {"tab_into_F", F, std::nullopt, 0, reads(F)},
        {"arrow_in_S", S, std::nullopt, 4, reads(S)},
        {"cleaning_restores_D", D, u"10a", 3, {"ReadField D", "SetFieldText D 10", "SetFieldCaret D 2", "ReadField D"}},
        {"cleaning_restores_Fz",
         Fz,
         u"0.0,5",
         5,
         {"ReadField Fz", "SetFieldText Fz 0.05", "SetFieldCaret Fz 4", "ReadField Fz"}},
        {"cleaning_restores_F",
         F,
         u"1909.859x",
         9,
         {"ReadField F", "SetFieldText F 1909.859", "SetFieldCaret F 8", "ReadField F"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyReleaseThatEditsNothingTest, ::testing::ValuesIn(noEditRows()), support::CaseName());

// At start every field holds the empty text: releases there leave both pairs as they are.
TEST_F(CuttingDataTest, ReleasesInTheEmptyFormChangeNothing)
{
    for (const Field field : kFields) {
        const std::string read = std::string("ReadField ") + support::name(field);
        EXPECT_THAT(release(field), ElementsAre(read, read));
    }
    EXPECT_EQ(data(), CuttingData {});
}

// The round that measured +20 % cutting speed: after it, D and N still derive S and F.
TEST_F(CuttingDataTest, TabRoundKeepsTheGivenMembers)
{
    for (const auto& [field, text] : kJob) {
        type(field, text);
    }
    const float s = data().S;
    // Tab from strFz, the last field typed in, lands in strVs, strS, strF and strD.
    for (const Field field : {Field::Vs, Field::S, Field::F, Field::D}) {
        release(field);
    }
    EXPECT_EQ(data().S, s);
    type(Field::D, u"12");
    EXPECT_EQ(shown(Field::S), "7957.747");
    EXPECT_EQ(shown(Field::Vs), "300");
    EXPECT_EQ(shown(Field::F), "1591.549");
    type(Field::N, u"2");
    EXPECT_EQ(shown(Field::F), "795.774");
    EXPECT_EQ(shown(Field::Fz), "0.05");
    EXPECT_FALSE(data().VsAuto);
    EXPECT_FALSE(data().FzAuto);
}

// A derivation whose guard fails sets what it derives to 0 and empties its field (writing it only
// when it is not empty), so that no result stands beside inputs that do not give it; the picture
// stays, as for any quantity of 0. Before, the old text and value stood.
struct FailedGuardCase
{
    const char* name;
    std::vector<std::pair<Field, std::u16string>> typed; // the set-up, in this order
    std::pair<Field, std::u16string> edit;
    std::vector<std::string> calls;
    std::vector<Field> emptied;
};

class FailedGuardTest : public CuttingDataTest, public ::testing::WithParamInterface<FailedGuardCase>
{
};

TEST_P(FailedGuardTest, EmptiesWhatItWouldDerive)
{
    const FailedGuardCase& row = GetParam();
    for (const auto& [field, text] : row.typed) {
        type(field, text);
    }
    const auto pictures = view.indicators;
    EXPECT_THAT(type(row.edit.first, row.edit.second), ::testing::ElementsAreArray(row.calls));
    for (const Field field : row.emptied) {
        EXPECT_EQ(shown(field), "") << support::name(field);
        EXPECT_EQ(data().quantity(field), 0.0F) << support::name(field);
        const std::size_t indicator = indexOf(*indicatorOf(field));
        EXPECT_EQ(view.indicators[indicator], pictures[indicator]) << support::name(field);
    }
}

std::vector<FailedGuardCase> failedGuardRows()
{
    using enum Field;
    const std::vector<std::pair<Field, std::u16string>> speed {{D, u"10"}, {Vs, u"100"}};
    const std::vector<std::pair<Field, std::u16string>> spindle {{D, u"10"}, {S, u"1000"}};
    const std::vector<std::pair<Field, std::u16string>> toothFeed {{S, u"1000"}, {N, u"4"}, {Fz, u"0.1"}};
    const std::vector<std::pair<Field, std::u16string>> minuteFeed {{S, u"1000"}, {N, u"4"}, {F, u"800"}};
    return {
        {"CalcS_D_cleared",
         speed,
         {D, u""},
         {"ReadField D", "ReadField D", "SetFieldText S ", "SetIndicator ImVs manual"},
         {S}},
        {"CalcS_Vs_zero", speed, {Vs, u"0"}, {"ReadField Vs", "ReadField Vs", "SetFieldText S "}, {S}},
        {"CalcS_S_already_empty",
         {{D, u"10"}, {Vs, u"100"}, {D, u""}},
         {Vs, u"200"},
         {"ReadField Vs", "ReadField Vs", "SetIndicator ImVs manual"},
         {S}},
        {"CalcVs_D_cleared",
         spindle,
         {D, u""},
         {"ReadField D", "ReadField D", "SetFieldText Vs ", "SetIndicator ImS manual"},
         {Vs}},
        {"CalcVs_S_cleared", spindle, {S, u""}, {"ReadField S", "ReadField S", "SetFieldText Vs "}, {Vs}},
        {"CalcF_Fz_cleared",
         toothFeed,
         {Fz, u""},
         {"ReadField Fz", "ReadField Fz", "SetFieldText F ", "SetIndicator ImS manual"},
         {F}},
        {"CalcF_N_cleared",
         toothFeed,
         {N, u""},
         {"ReadField N", "ReadField N", "SetFieldText F ", "SetIndicator ImS manual", "SetIndicator ImFz manual"},
         {F}},
        {"CalcFz_F_cleared",
         minuteFeed,
         {F, u""},
         {"ReadField F", "ReadField F", "SetFieldText Fz ", "SetIndicator ImS manual"},
         {Fz}},
        {"CalcFz_N_zero",
         minuteFeed,
         {N, u"0"},
         {"ReadField N", "ReadField N", "SetFieldText Fz ", "SetIndicator ImS manual", "SetIndicator ImF manual"},
         {Fz}},
        // Through S the feed pair follows.
        {"D_cleared_empties_S_and_F",
         kJob,
         {D, u""},
         {"ReadField D", "ReadField D", "SetFieldText S ", "SetFieldText F ", "SetIndicator ImVs manual",
          "SetIndicator ImFz manual"},
         {S, F}},
        {"D_cleared_empties_S_and_Fz",
         {{D, u"10"}, {N, u"4"}, {Vs, u"300"}, {F, u"1000"}},
         {D, u""},
         {"ReadField D", "ReadField D", "SetFieldText S ", "SetFieldText Fz ", "SetIndicator ImVs manual",
          "SetIndicator ImF manual"},
         {S, Fz}},
        {"typed_Vs_cleared_empties_S_and_F",
         kJob,
         {Vs, u""},
         {"ReadField Vs", "ReadField Vs", "SetFieldText S ", "SetFieldText F ", "SetIndicator ImFz manual"},
         {S, F}},
        // Clearing S makes it the given member: Vs is derived from nothing.
        {"S_cleared_empties_Vs_and_F",
         kJob,
         {S, u""},
         {"ReadField S", "ReadField S", "SetFieldText Vs ", "SetFieldText F ", "SetIndicator ImFz manual"},
         {Vs, F}},
    };
}

INSTANTIATE_TEST_SUITE_P(Rows, FailedGuardTest, ::testing::ValuesIn(failedGuardRows()), support::CaseName());

// Clearing the tool is how the next job starts; the inputs typed again derive everything anew, and
// a cleared typed Vs stays the given member.
TEST_F(CuttingDataTest, ClearedInputsTypedAgainDeriveEverythingAnew)
{
    for (const auto& [field, text] : kJob) {
        type(field, text);
    }
    type(Field::D, u"");
    EXPECT_THAT(type(Field::D, u"12"),
                ElementsAre("ReadField D", "ReadField D", "SetFieldText S 7957.747", "SetFieldText F 1591.549",
                            "SetIndicator ImVs manual", "SetIndicator ImS auto", "SetIndicator ImFz manual",
                            "SetIndicator ImF auto"));

    type(Field::S, u"1000");
    type(Field::Vs, u"300");
    type(Field::Vs, u"");
    EXPECT_FALSE(data().VsAuto);
    EXPECT_EQ(shown(Field::S), "");
    EXPECT_EQ(shown(Field::F), "");
    type(Field::Vs, u"300");
    EXPECT_EQ(shown(Field::S), "7957.747");
    EXPECT_EQ(shown(Field::F), "1591.549");
    EXPECT_EQ(view.picture(Indicator::S), Picture::Auto);
}

// Every derivation works on the stored single-precision values in double precision and rounds once,
// at the end. In these rows a derivation done in single precision lands on the other side of a
// thousandth and shows another text (given after each row).
struct PrecisionCase
{
    const char* name;
    std::vector<std::pair<Field, std::u16string>> typed; // in this order
    Field derived;
    const char* shown;
};

class DerivationPrecisionTest : public CuttingDataTest, public ::testing::WithParamInterface<PrecisionCase>
{
};

TEST_P(DerivationPrecisionTest, ShowsTheDoublePrecisionResult)
{
    for (const auto& [field, text] : GetParam().typed) {
        type(field, text);
    }
    EXPECT_EQ(shown(GetParam().derived), GetParam().shown);
}

std::vector<PrecisionCase> precisionRows()
{
    using enum Field;
    return {
        {"S_D20_7_Vs205", {{D, u"20.7"}, {Vs, u"205"}}, S, "3152.344"}, // 3152.343
        {"S_D6_5_Vs160", {{D, u"6.5"}, {Vs, u"160"}}, S, "7835.32"}, // 7835.319
        {"Vs_D21_5_S21608", {{D, u"21.5"}, {S, u"21608"}}, Vs, "1459.495"}, // 1459.496
        {"Vs_D9_S3000", {{D, u"9"}, {S, u"3000"}}, Vs, "84.822"}, // 84.823
        {"F_D6_Vs120_N3_Fz0_14", {{D, u"6"}, {Vs, u"120"}, {N, u"3"}, {Fz, u"0.14"}}, F, "2673.802"}, // 2673.803
        {"F_D6_Vs80_N5_Fz0_1", {{D, u"6"}, {Vs, u"80"}, {N, u"5"}, {Fz, u"0.1"}}, F, "2122.065"}, // 2122.066
        {"Fz_D8_6_Vs215_N3_F1695", {{D, u"8.6"}, {Vs, u"215"}, {N, u"3"}, {F, u"1695"}}, Fz, "0.071"}, // 0.07
        {"Fz_D9_6_Vs355_N3_F1130", {{D, u"9.6"}, {Vs, u"355"}, {N, u"3"}, {F, u"1130"}}, Fz, "0.031"}, // 0.032
    };
}

INSTANTIATE_TEST_SUITE_P(Rows, DerivationPrecisionTest, ::testing::ValuesIn(precisionRows()), support::CaseName());

} // namespace
} // namespace millcalc
