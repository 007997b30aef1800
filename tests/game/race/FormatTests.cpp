// The race screens' number formats and the speed needle, as tables of inputs and what the player
// reads.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/ui/GameInfoView.h"
#include "game/ui/TextFormat.h"

namespace {

// Calls the TextFormat functions and GameInfoView::NeedleAngle directly, with no scene or fixture,
// and compares the results with tables of expected values. FormatCase pairs an input with the
// exact text expected for it. The loops use EXPECT and print the input, so a failing row is named
// and the remaining rows still run.
struct FormatCase {
    float value;
    const char* shown;
};

TEST(TextFormat, SpeedIsAWholeNumberOfAtLeastTwoDigits) {
    // Halves round up here, unlike the one-decimal format: 2.5 gives 03, where ties to even would
    // give 02. Padding is a minimum width only, so 99.7 grows to 100.
    const FormatCase cases[] = {{7.6f, "08"},  {123.4f, "123"},    {4.6f, "05"}, {99.7f, "100"},
                                {0, "00"},     {28.000008f, "28"}, {0.5f, "01"}, {2.5f, "03"},
                                {9.49f, "09"}, {250, "250"}};
    for (const FormatCase& c : cases) EXPECT_EQ(TextFormat::FormatSpeed(c.value), c.shown) << c.value;
}

TEST(TextFormat, OneDecimalRoundsTiesToEvenAndDropsATrailingZero) {
    // In 3.25 the tie goes to the even 2, in 0.75 to the even 8. 2.451 is past the tie and rounds
    // up to 2.5, and -0.04 rounds to zero and loses its sign.
    const FormatCase cases[] = {{3.25f, "3.2"}, {4.0f, "4"},    {0.25f, "0.2"},  {0.75f, "0.8"},
                                {2.46f, "2.5"}, {2.0f, "2"},    {0, "0"},        {0.04f, "0"},
                                {9.96f, "10"},  {1.35f, "1.4"}, {2.45f, "2.4"},  {2.451f, "2.5"},
                                {12.05f, "12"}, {-0.04f, "0"},  {-1.25f, "-1.2"}};
    for (const FormatCase& c : cases) EXPECT_EQ(TextFormat::FormatOneDecimal(c.value), c.shown) << c.value;
}

TEST(TextFormat, TiesAreJudgedOnTheDecimalThePlayerReads) {
    // 2.45f is 2.4500000477 in binary, above the tie, yet it reads "2.45": it rounds as a tie.
    // 0.25f and 0.75f are exact, so both readings agree on them.
    ASSERT_GT(static_cast<double>(2.45f), 2.45);
    EXPECT_EQ(TextFormat::RoundDecimal(2.45f, 1, TextFormat::Tie::ToEven), "2.4");
    EXPECT_EQ(TextFormat::RoundDecimal(2.45f, 1, TextFormat::Tie::AwayFromZero), "2.5");
    // 0.125 lies between 12 and 13 hundredths and takes the even 12; 0.135 lies between 13 and 14
    // and takes 14.
    EXPECT_EQ(TextFormat::RoundDecimal(0.125f, 2, TextFormat::Tie::ToEven), "0.12");
    EXPECT_EQ(TextFormat::RoundDecimal(0.135f, 2, TextFormat::Tie::ToEven), "0.14");
}

TEST(TextFormat, FixedOneDecimalAlwaysShowsTheDecimal) {
    // Ties go away from zero here: 0.25 shows 0.3, where FormatOneDecimal shows 0.2.
    const FormatCase cases[] = {{2.345f, "2.3"}, {12, "12.0"},    {7, "7.0"},    {0, "0.0"},
                                {0.25f, "0.3"},  {9.96f, "10.0"}, {0.04f, "0.0"}};
    for (const FormatCase& c : cases) EXPECT_EQ(TextFormat::FormatFixedOne(c.value), c.shown) << c.value;
}

TEST(TextFormat, ShortestFormReadsBackAsTheSameNumber) {
    const FormatCase cases[] = {{7, "7"},   {0, "0"},      {2.5f, "2.5"},
                                {13, "13"}, {0.1f, "0.1"}, {1e7f, "10000000"}};
    for (const FormatCase& c : cases) EXPECT_EQ(TextFormat::FormatShortest(c.value), c.shown) << c.value;
}

// Each formatter falls back to zero written in its own style, so the width and decimals stay as
// usual.
TEST(TextFormat, NumbersThatAreNotFiniteShowAsZero) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        EXPECT_EQ(TextFormat::FormatSpeed(v), "00");
        EXPECT_EQ(TextFormat::FormatOneDecimal(v), "0");
        EXPECT_EQ(TextFormat::FormatFixedOne(v), "0.0");
        EXPECT_EQ(TextFormat::FormatShortest(v), "0");
    }
}

TEST(GameInfoViewNeedle, SweepsFrom165AtStandstillTo10At150) {
    // The angle is 165 - 155 * speed / 150, held between 10 and 165. A speed of 30 takes off 31
    // degrees and gives 134, while 200 and -20 stop at the ends.
    const struct {
        float speed, degrees;
    } cases[] = {{0, 165}, {75, 87.5f}, {150, 10}, {200, 10}, {-20, 165}, {30, 134}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GameInfoView::NeedleAngle(c.speed), c.degrees) << c.speed;
}

}  // namespace
