/*
 * Tests the decibel arithmetic: half-even rounding, energy sums of levels, A and C weighting of
 * octave-band spectra, NR and NC ratings from their curves, and the text form of level units.
 * Whole and real spectra are checked side by side. Whole-form totals are rounded ints and
 * real-form totals unrounded doubles, and the two treat 0 dB bands differently. Table-driven cases
 * use named parameter structs, so each row is listed under its own name.
 */
#include "acoustics/levels.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace zs {
namespace {

// Names a parameterised case after its name field.
using test::CaseName;

struct RoundingCase
{
    const char* name;
    double value;
    int expected;
};

using LevelsRounding = ::testing::TestWithParam<RoundingCase>;

// Exact halves go to the even integer, values beyond int clamp to its limits, and NaN gives 0.
TEST_P(LevelsRounding, HalvesGoToTheEvenNeighbour)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

const RoundingCase RoundingCases[] = {
    {"43_5", 43.5, 44},
    {"44_5", 44.5, 44},
    {"0_5", 0.5, 0},
    {"1_5", 1.5, 2},
    {"Minus0_5", -0.5, 0},
    {"Minus1_5", -1.5, -2},
    {"Minus2_5", -2.5, -2},
    {"2_49", 2.49, 2},
    {"2_51", 2.51, 3},
    {"Minus2_51", -2.51, -3},
    {"7", 7.0, 7},
    {"Minus7", -7.0, -7},
    {"HugeClampsToMax", 1e20, std::numeric_limits<int>::max()},
    {"HugeNegativeClampsToMin", -1e20, std::numeric_limits<int>::min()},
    {"NanGivesZero", std::nan(""), 0},
};
INSTANTIATE_TEST_SUITE_P(, LevelsRounding, ::testing::ValuesIn(RoundingCases), CaseName);

TEST(LevelsArithmetic, EnergySumPowerAndLogarithmGuards)
{
    // 10 lg(10^6 + 10^6) = 60 + 10 lg 2 = 63.0103; two equal levels always add 3.0103 dB.
    EXPECT_NEAR(AddLevels(60, 60), 63.0103, 1e-4);
    EXPECT_NEAR(AddLevels(0, 0), 3.0103, 1e-4);
    // 70 + 10 lg(1 + 10^-2) = 70.0432, so a level 20 dB down adds little.
    EXPECT_NEAR(AddLevels(70, 50), 70.0432, 1e-4);

    EXPECT_DOUBLE_EQ(PowerOf(2, 3), 8);
    // A base of zero or below gives 1 rather than a power.
    EXPECT_DOUBLE_EQ(PowerOf(0, 2), 1);
    EXPECT_DOUBLE_EQ(PowerOf(-2, 2), 1);

    EXPECT_DOUBLE_EQ(Log10OrZero(100), 2);
    // Zero and negative arguments give 0 instead of a logarithm error.
    EXPECT_DOUBLE_EQ(Log10OrZero(0), 0);
    EXPECT_DOUBLE_EQ(Log10OrZero(-5), 0);
}

TEST(LevelsArithmetic, EnergySumOfLevels)
{
    EXPECT_DOUBLE_EQ(EnergySum(std::array{57.0}), 57);
    EXPECT_NEAR(EnergySum(std::array{40.0, 40.0}), 43.0103, 1e-4);
    // Eight bands of 70 dB give 70 + 10 lg 8 = 79.0309.
    EXPECT_NEAR(EnergySum(RealSpectrum{70, 70, 70, 70, 70, 70, 70, 70}), 79.0309, 1e-4);
    // A source that is not there (-1000 dB) weighs nothing; no level at all gives -infinity.
    EXPECT_DOUBLE_EQ(EnergySum(std::array{62.5, -1000.0}), 62.5);
    EXPECT_EQ(EnergySum({}), -std::numeric_limits<double>::infinity());
}

TEST(LevelsWeightedTotal, ZeroBandsCountInWholeFormButNotInRealForm)
{
    // 10 lg(sum of 10^(w/10)) over the corrections: 6.99 dB(A), 8.50 dB(C).
    EXPECT_EQ(WeightedTotalWhole(WholeSpectrum{}, LevelUnit::dBA), 7);
    EXPECT_EQ(WeightedTotalWhole(WholeSpectrum{}, LevelUnit::dBC), 8);
    // With every band at 0 dB nothing is left to sum in real form, and the total is 0.
    EXPECT_DOUBLE_EQ(WeightedTotalReal(RealSpectrum{}, LevelUnit::dBA), 0);
    EXPECT_DOUBLE_EQ(WeightedTotalReal(RealSpectrum{}, LevelUnit::dBC), 0);
}

TEST(LevelsWeightedTotal, WeightedSums)
{
    const WholeSpectrum flat{60, 60, 60, 60, 60, 60, 60, 60};
    const RealSpectrum flatReal{60, 60, 60, 60, 60, 60, 60, 60};
    // 66.987 and 68.497 round to 67 and 68 in whole form below.
    EXPECT_NEAR(WeightedTotalReal(flatReal, LevelUnit::dBA), 66.987, 1e-3);
    EXPECT_NEAR(WeightedTotalReal(flatReal, LevelUnit::dBC), 68.497, 1e-3);
    EXPECT_EQ(WeightedTotalWhole(flat, LevelUnit::dBA), 67);
    EXPECT_EQ(WeightedTotalWhole(flat, LevelUnit::dBC), 68);

    // Real form: 20 dB at 63 Hz is below its A correction and is left out, so only 1 kHz counts.
    const RealSpectrum twoBands{20, 0, 0, 0, 30, 0, 0, 0};
    EXPECT_DOUBLE_EQ(WeightedTotalReal(twoBands, LevelUnit::dBA), 30);
    // In dB(C) the 63 Hz band counts: 10 lg(10^1.92 + 10^3) = 30.347.
    EXPECT_NEAR(WeightedTotalReal(twoBands, LevelUnit::dBC), 30.3470, 1e-4);
    // Whole form: the empty bands add a little but the total still rounds to 30.
    EXPECT_EQ(WeightedTotalWhole(WholeSpectrum{20, 0, 0, 0, 30, 0, 0, 0}, LevelUnit::dBA), 30);
}

TEST(LevelsWeightedTotal, WeightedBandsAddTheCorrectionOfTheUnit)
{
    const RealSpectrum levels{75, 72, 70, 68, 66, 63, 60, 55};
    const RealSpectrum a = WeightedBands(levels, LevelUnit::dBA);
    const RealSpectrum c = WeightedBands(levels, LevelUnit::dBC);
    for (int k = 0; k < BandCount; ++k) {
        EXPECT_DOUBLE_EQ(a[k], levels[k] + AWeighting[k]) << k;
        EXPECT_DOUBLE_EQ(c[k], levels[k] + CWeighting[k]) << k;
    }
    // 75 - 26.2 at 63 Hz in dB(A) and 55 - 3 at 8 kHz in dB(C).
    EXPECT_DOUBLE_EQ(a[0], 48.8);
    EXPECT_DOUBLE_EQ(c[7], 52);
    // The weighted total is the energy sum of the weighted bands.
    EXPECT_NEAR(EnergySum(a), WeightedTotalReal(levels, LevelUnit::dBA), 1e-9);
    // Ratings weight nothing.
    EXPECT_EQ(WeightedBands(levels, LevelUnit::NR), levels);
    EXPECT_EQ(WeightedBands(levels, LevelUnit::NC), levels);
}

TEST(LevelsWeightedTotal, RatingIsTheHighestBandAndNeverNegative)
{
    const WholeSpectrum quiet{-20, -20, -20, -20, -20, -20, -20, -20};
    const RealSpectrum quietReal{-20, -20, -20, -20, -20, -20, -20, -20};
    for (LevelUnit unit : {LevelUnit::NR, LevelUnit::NC}) {
        // Band ratings below 0 are lifted to 0.
        EXPECT_EQ(WeightedTotalWhole(quiet, unit), 0);
        EXPECT_DOUBLE_EQ(WeightedTotalReal(quietReal, unit), 0);
    }

    // An all-zero spectrum is not below NR 0: at 8 kHz the curve lies at -8 dB.
    EXPECT_EQ(WeightedTotalWhole(WholeSpectrum{}, LevelUnit::NR), 8);
    // (0 - (-8)) / 1.03 = 7.77 in real form, which rounds to 8 in whole form.
    EXPECT_NEAR(WeightedTotalReal(RealSpectrum{}, LevelUnit::NR), 8 / 1.03, 1e-9);

    // 63 Hz decides: (75 - 35.5) / 0.79 = 50 against 35 at 1 kHz.
    EXPECT_EQ(WeightedTotalWhole(WholeSpectrum{75, 0, 0, 0, 35, 0, 0, 0}, LevelUnit::NR), 50);
    // NC at 1 kHz: (40 - 2) / 0.981 = 38.74 -> 39, unrounded in real form.
    EXPECT_EQ(WeightedTotalWhole(WholeSpectrum{0, 0, 0, 0, 40, 0, 0, 0}, LevelUnit::NC), 39);
    EXPECT_NEAR(WeightedTotalReal(RealSpectrum{0, 0, 0, 0, 40, 0, 0, 0}, LevelUnit::NC), 38.7360, 1e-4);
}

TEST(LevelsCurve, CurveLevelsByBandAndRating)
{
    // A curve level is the band's intercept plus its slope times the rating: at 1 kHz, NR gives 0
    // + 1·35 and NC gives 2 + 0.981·35 = 36.335.
    EXPECT_DOUBLE_EQ(CurveLevel(4, 35, LevelUnit::NR), 35);
    EXPECT_DOUBLE_EQ(CurveLevel(4, 35, LevelUnit::NC), 36.335);
    // Every unit but NR uses the NC curve.
    EXPECT_DOUBLE_EQ(CurveLevel(4, 35, LevelUnit::dBA), 36.335);
    EXPECT_DOUBLE_EQ(CurveLevel(4, 35, LevelUnit::dBC), 36.335);
    EXPECT_DOUBLE_EQ(CurveLevel(0, 0, LevelUnit::NR), 35.5);
    EXPECT_DOUBLE_EQ(CurveLevel(7, 10, LevelUnit::NC), -4.296 + 1.027 * 10);
    // Bands outside 0 to 7 give 0.
    EXPECT_DOUBLE_EQ(CurveLevel(-1, 35, LevelUnit::NR), 0);
    EXPECT_DOUBLE_EQ(CurveLevel(8, 35, LevelUnit::NC), 0);
}

using LevelsCurveRating = ::testing::TestWithParam<std::tuple<LevelUnit, int>>;

TEST_P(LevelsCurveRating, ASpectrumOnTheCurveHasThatRating)
{
    const auto [unit, rating] = GetParam();
    RealSpectrum onCurve{};
    for (int k = 0; k < BandCount; ++k) {
        // Every band lies exactly on the curve, so every band rating equals the rating, and so
        // does the highest.
        onCurve[k] = CurveLevel(k, rating, unit);
    }
    EXPECT_NEAR(WeightedTotalReal(onCurve, unit), rating, 1e-9) << LevelUnitText(unit).toStdString();
}

// Names a case after its unit and rating, e.g. NR_35.
std::string CurveRatingName(const ::testing::TestParamInfo<std::tuple<LevelUnit, int>>& info)
{
    // Only NR and NC reach this name. The dB(A) and dB(C) texts hold parentheses, which gtest does
    // not accept in test names.
    const auto [unit, rating] = info.param;
    return LevelUnitText(unit).toStdString() + "_" + std::to_string(rating);
}

INSTANTIATE_TEST_SUITE_P(, LevelsCurveRating,
                         ::testing::Combine(::testing::Values(LevelUnit::NR, LevelUnit::NC),
                                            ::testing::Values(5, 35, 70)),
                         CurveRatingName);

TEST(LevelsUnitText, RoundTripAndExactTexts)
{
    for (LevelUnit unit : {LevelUnit::dBA, LevelUnit::dBC, LevelUnit::NR, LevelUnit::NC}) {
        // Each unit's text reads back to the same unit.
        EXPECT_EQ(LevelUnitFromText(LevelUnitText(unit)), unit);
    }
    EXPECT_EQ(LevelUnitText(LevelUnit::dBA), QStringLiteral("dB(A)"));
    EXPECT_EQ(LevelUnitText(LevelUnit::dBC), QStringLiteral("dB(C)"));
}

struct UnknownUnitCase
{
    const char* name;
    const char* text;
};

using LevelsUnknownUnitText = ::testing::TestWithParam<UnknownUnitCase>;

TEST_P(LevelsUnknownUnitText, HasNoUnit)
{
    const char* text = GetParam().text;
    // Unit texts must match exactly: case, parentheses and blanks all count.
    EXPECT_FALSE(LevelUnitFromText(QString::fromLatin1(text)).has_value()) << text;
}

const UnknownUnitCase UnknownUnitCases[] = {
    {"WithoutParentheses", "dBA"}, {"LowerCase", "db(a)"}, {"LowerCaseRating", "nr"}, {"Empty", ""},
    {"TrailingBlank", "NR "},
};
INSTANTIATE_TEST_SUITE_P(, LevelsUnknownUnitText, ::testing::ValuesIn(UnknownUnitCases), CaseName);

} // namespace
} // namespace zs
