/*
 * Checks VPriceCalc, which prices a silencer from a product group, its sizes and its baffles, all
 * set as plain fields. The partial results (sheet price, frame and baffle minutes, labour, casing,
 * baffle and side-baffle costs, group and markup factors) are checked one by one and then combined
 * through CalculatePrice, whose kinds 1 to 3 give prices and any other kind gives 0. Missing sizes
 * and unknown groups give 0 with a message, which the next usable call clears.
 */
#include "components/pricecalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zs {
namespace {

// sideLayers defaults to 0, which gives no side-baffle cost.
VPriceCalc Calculator(int group, int width, int height, int length, int baffles, int thickness,
                      int sideLayers = 0)
{
    VPriceCalc calc;
    calc.ProductGroup = group;
    calc.Width = width;
    calc.Height = height;
    calc.Length = length;
    calc.BaffleCount = baffles;
    calc.BaffleThickness = thickness;
    calc.SideBaffleLayers = sideLayers;
    return calc;
}

TEST(PriceCalc, WorkedExampleGroupB)
{
    VPriceCalc calc = Calculator(131, 600, 600, 1000, 3, 100);
    EXPECT_DOUBLE_EQ(calc.SheetPrice(), 3.0);
    EXPECT_NEAR(calc.FrameMinutes(), 18, 1e-12);
    // Baffle minutes 10 + 3 × 15 = 55; with frame minutes 18 that is 73 minutes, and labour 14.6
    // works out to 0.2 per minute.
    EXPECT_NEAR(calc.BaffleMinutes(), 55, 1e-12);
    EXPECT_NEAR(calc.LabourCost(), 14.6, 1e-12);
    // Casing 3 × 2 × (600 + 600) × 1000 / 1e6 × 1.2 = 8.64, with the sheet price of 3.
    EXPECT_NEAR(calc.CasingCost(), 8.64, 1e-12);
    EXPECT_NEAR(calc.BaffleCost(), 45.2304, 1e-12);
    EXPECT_NEAR(calc.SideBaffleCost(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(calc.GroupFactor(), 0.8);
    EXPECT_NEAR(calc.MarkupFactor(), 0.76087, 1e-5);

    // (14.6 + 8.64 + 45.2304 + 4.08 frame) × 0.8 = 58.04032; kind 2 adds the markup on top of
    // this.
    EXPECT_NEAR(calc.CalculatePrice(1), 58.04032, 1e-9);
    EXPECT_NEAR(calc.CalculatePrice(2), 58.04032 * (1 + calc.MarkupFactor()), 1e-9);
    const double price = calc.CalculatePrice(3);
    EXPECT_NEAR(price, 191.39, 0.005);
    EXPECT_EQ(std::lround(price), 191);
    EXPECT_TRUE(calc.Message().isEmpty());

    // Kinds outside 1 to 3 give 0, including 0 and negative kinds.
    for (int kind : {0, 4, -1}) {
        EXPECT_DOUBLE_EQ(calc.CalculatePrice(kind), 0) << kind;
    }
}

TEST(PriceCalc, WorkedExampleGroupA)
{
    // Frame minutes 18 + 10, baffle minutes 25 + 3 * 15: labour 19.6; casing
    // 1600 * 2400 / 1e6 * 3 * 1.3 = 14.976; baffles 57.672 + 12.0744; frame 4.08.
    VPriceCalc calc = Calculator(133, 600, 600, 1000, 3, 100);
    // At 0.2 per minute the 98 minutes give 19.6.
    EXPECT_NEAR(calc.LabourCost(), 19.6, 1e-12);
    EXPECT_NEAR(calc.CasingCost(), 14.976, 1e-12);
    EXPECT_NEAR(calc.BaffleCost(), 69.7464, 1e-12);
    EXPECT_NEAR(calc.CalculatePrice(1), 108.4024 * 0.8, 1e-9);
}

struct SheetCase
{
    int width;
    int height;
    double sheet;
};

using PriceCalcSheet = ::testing::TestWithParam<SheetCase>;

TEST_P(PriceCalcSheet, SheetPriceSwitchesAtLargeSheets)
{
    const SheetCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Calculator(131, c.width, c.height, 1000, 3, 100).SheetPrice(), c.sheet)
        << c.width << "x" << c.height;
}

// A larger sheet costs 4 once the width reaches 1600 or the height 2000; both thresholds are
// inclusive.
const SheetCase SheetCases[] = {
    {1599, 600, 3.0}, {1600, 600, 4.0}, {600, 1999, 3.0}, {600, 2000, 4.0}, {2400, 2400, 4.0}};
INSTANTIATE_TEST_SUITE_P(, PriceCalcSheet, ::testing::ValuesIn(SheetCases), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

TEST(PriceCalc, SheetPriceScalesTheCasing)
{
    // The sheet price scales the casing: 1600 wide costs 4/3 of what 1599 would at sheet price 4.
    const VPriceCalc wide = Calculator(131, 1600, 600, 1000, 3, 100);
    // 4 × 2 × (1600 + 600) × 1000 / 1e6 × 1.2, the casing formula of the worked example at the
    // higher sheet price.
    EXPECT_NEAR(wide.CasingCost(), 4.0 * (1000.0 * 2200 * 2 / 1e6) * 1.2, 1e-12);
}

struct MinutesCase
{
    int width;
    int length;
    double perBaffle;
};

using PriceCalcMinutes = ::testing::TestWithParam<MinutesCase>;

TEST_P(PriceCalcMinutes, MinutesPerBaffleByWidthAndLength)
{
    const MinutesCase& c = GetParam();
    // The base is 10 minutes in group 131 and 25 in group 2277; each baffle adds the tabled
    // minutes.
    EXPECT_DOUBLE_EQ(Calculator(131, c.width, 600, c.length, 2, 100).BaffleMinutes(), 10 + 2 * c.perBaffle)
        << c.width << "/" << c.length;
    EXPECT_DOUBLE_EQ(Calculator(2277, c.width, 600, c.length, 2, 100).BaffleMinutes(), 25 + 2 * c.perBaffle)
        << c.width << "/" << c.length;
}

// Each of width and length above 1850 raises the minutes per baffle: neither gives 15, one gives
// 22, both give 29; 1850 itself still counts as not above.
const MinutesCase MinutesCases[] = {
    {2000, 2000, 29}, {2000, 1000, 22}, {1000, 2000, 22}, {1850, 1850, 15}, {1851, 1851, 29}};
INSTANTIATE_TEST_SUITE_P(, PriceCalcMinutes, ::testing::ValuesIn(MinutesCases), [](const auto& info) {
    return "Width" + std::to_string(info.param.width) + "Length" + std::to_string(info.param.length);
});

struct GroupCase
{
    int group;
    double factor;
};

using PriceCalcGroup = ::testing::TestWithParam<GroupCase>;

TEST_P(PriceCalcGroup, GroupFactor)
{
    const GroupCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Calculator(c.group, 600, 600, 1000, 3, 100).GroupFactor(), c.factor) << c.group;
}

// Unknown group 999 still has factor 1.0, although it has no price.
const GroupCase GroupCases[] = {{131, 0.8},  {133, 0.8},  {1720, 1.0}, {1721, 1.0}, {1722, 1.0},
                                {1723, 1.0}, {2276, 0.9}, {2277, 0.9}, {999, 1.0}};
INSTANTIATE_TEST_SUITE_P(, PriceCalcGroup, ::testing::ValuesIn(GroupCases),
                         [](const auto& info) { return "Group" + std::to_string(info.param.group); });

TEST(PriceCalc, Group1721CarriesAnExtraCasingFactor)
{
    // Group 1721 carries an extra 1.3 on the casing.
    EXPECT_NEAR(Calculator(1721, 600, 600, 1000, 3, 100).CasingCost(),
                Calculator(1720, 600, 600, 1000, 3, 100).CasingCost() * 1.3, 1e-12);
}

TEST(PriceCalc, BaffleThicknessRates)
{
    // Group B, H = 1000, L = 1050, n = 1: material 1.2 * e, frame 3 * (2 + 2) * d * 1.2.
    const double p = 8.9;
    const double q = 4.96;
    const double r = 2.48;
    EXPECT_NEAR(Calculator(131, 600, 1000, 1050, 1, 250).BaffleCost(),
                1.2 * (2 * p + q + r / 3) + 14.4 * 0.31, 1e-12);
    EXPECT_NEAR(Calculator(131, 600, 1000, 1050, 1, 400).BaffleCost(),
                1.2 * (2 * p + 2 * q + 4 * r / 3) + 14.4 * 0.46, 1e-12);
    EXPECT_NEAR(Calculator(131, 600, 1000, 1050, 1, 150).BaffleCost(), 1.2 * (p + 12.7) + 14.4 * 0.26, 1e-12);
}

TEST(PriceCalc, UnlistedThicknessDropsMaterialAndInGroupBTheFrame)
{
    // Thickness 120 has no rate, so in group B the whole baffle cost is 0.
    EXPECT_DOUBLE_EQ(Calculator(131, 600, 600, 1000, 3, 120).BaffleCost(), 0);
    // Group A keeps the frame part ((1600 - 50) * 2 / 1000 + 1.2) * 0.26 * 1.2 * 3 * 3.
    EXPECT_NEAR(Calculator(133, 600, 600, 1000, 3, 120).BaffleCost(), 12.0744, 1e-12);
}

TEST(PriceCalc, SideBaffles)
{
    const VPriceCalc withSides = Calculator(131, 600, 600, 1000, 3, 100, 2);
    // 0.6 × 0.95 × 2 layers × 1.2 × 12.7 = 17.3736, added inside the group factor.
    EXPECT_NEAR(withSides.SideBaffleCost(), 0.6 * 0.95 * 2 * 1.2 * 12.7, 1e-12);
    VPriceCalc calc = withSides;
    EXPECT_NEAR(calc.CalculatePrice(1), 58.04032 + 0.8 * 17.3736, 1e-9);
}

struct MissingCase
{
    const char* name;
    int group;
    int height;
    int length;
    const char* message;
};

using PriceCalcMissingInput = ::testing::TestWithParam<MissingCase>;

TEST_P(PriceCalcMissingInput, GivesZeroWithMessage)
{
    const MissingCase& c = GetParam();
    VPriceCalc calc = Calculator(c.group, 600, c.height, c.length, 3, 100);
    // Any height or length of zero or below gives a price of 0 and sets the message.
    EXPECT_DOUBLE_EQ(calc.CalculatePrice(3), 0);
    EXPECT_EQ(calc.Message(), QString::fromLatin1(c.message)) << c.height << "/" << c.length;
}

const MissingCase MissingCases[] = {
    {"NoHeight", 131, 0, 1000, "You need to state a silencer height to calculate the price..."},
    {"NoHeightNorLength", 131, 0, 0, "You need to state a silencer height to calculate the price..."},
    {"NegativeHeight", 131, -5, 1000, "You need to state a silencer height to calculate the price..."},
    {"NoLength", 131, 600, 0, "You need to state a silencer length to calculate the price..."},
    {"NegativeLengthInGroupA", 133, 600, -1, "You need to state a silencer length to calculate the price..."},
};
INSTANTIATE_TEST_SUITE_P(, PriceCalcMissingInput, ::testing::ValuesIn(MissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PriceCalc, UnknownGroupHasNoPrice)
{
    VPriceCalc calc = Calculator(999, 600, 600, 1000, 3, 100);
    EXPECT_DOUBLE_EQ(calc.FrameMinutes(), 0);
    EXPECT_DOUBLE_EQ(calc.BaffleMinutes(), 0);
    EXPECT_DOUBLE_EQ(calc.CasingCost(), 0);
    EXPECT_DOUBLE_EQ(calc.BaffleCost(), 0);
    EXPECT_DOUBLE_EQ(calc.CalculatePrice(3), 0);
    // The message names the unknown group.
    EXPECT_TRUE(calc.Message().contains(QStringLiteral("999")));

    // A later call with usable inputs clears the message.
    calc.ProductGroup = 131;
    EXPECT_GT(calc.CalculatePrice(3), 0);
    EXPECT_TRUE(calc.Message().isEmpty());
}

} // namespace
} // namespace zs
