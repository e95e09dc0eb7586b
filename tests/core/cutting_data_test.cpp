// SPDX-License-Identifier: MIT
#include "core/cutting_data.h"
#include "core/narrowing.h"
#include "support/named_cases.h"
#include "support/recording_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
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

TEST_F(CuttingDataTest, ClearingAFieldKeepsWhatWasDerivedFromIt)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    EXPECT_THAT(type(Field::D, u""),
                ElementsAre("ReadField D", "ReadField D", "SetIndicator ImVs manual", "SetIndicator ImS auto"));
    EXPECT_EQ(data().D, 0.0f);
    EXPECT_EQ(shown(Field::S), "3183.098");
    type(Field::Vs, u"200");
    EXPECT_EQ(shown(Field::S), "3183.098");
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

    view.state(Field::Vs) = {u"12.5.", 5};
    EXPECT_THAT(release(Field::Vs),
                ElementsAre("ReadField Vs", "SetFieldText Vs 12.5", "SetFieldCaret Vs 4", "ReadField Vs",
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

// Re-reading a truncated display used to shave a derived value on every key release.
TEST_F(CuttingDataTest, KeyReleaseInADerivedFieldKeepsItsFullPrecision)
{
    type(Field::D, u"10");
    type(Field::Vs, u"100");
    const float s = data().S;
    EXPECT_THAT(release(Field::S),
                ElementsAre("ReadField S", "ReadField S", "SetFieldText Vs 100", "SetIndicator ImVs auto",
                            "SetIndicator ImS manual"));
    EXPECT_EQ(data().S, s);
    EXPECT_TRUE(data().VsAuto);

    // Tabbing on through the form changes nothing either.
    for (int round = 0; round < 3; ++round) {
        for (Field field : {Field::D, Field::N, Field::Fz, Field::Vs, Field::S, Field::F}) {
            release(field);
        }
    }
    EXPECT_EQ(data().S, s);
    EXPECT_EQ(shown(Field::Vs), "100");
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
    EXPECT_FALSE(data().FzAuto);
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
    EXPECT_THAT(type(Field::Vs, u""), ElementsAre("ReadField Vs", "ReadField Vs", "SetIndicator ImS auto"));
    EXPECT_EQ(view.picture(Indicator::Vs), Picture::Manual);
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
