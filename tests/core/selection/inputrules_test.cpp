// The rules every input check shares: plausible ranges, the air gap between
// baffles, numbers written with "." and the one conversion to int.

#include "selection/inputrules.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zs;
using test::CaseName;

namespace {

// Non-finite values are fed to the range check and to WholeNumber; NaN compares false with both
// bounds, yet the NotANumber cases expect a refusal.
constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");

// Nothing for an empty message; otherwise a refusal with the field and message.
void ExpectRefusal(const std::optional<InputProblem>& problem, const char* field, const char* message)
{
    if (!*message) {
        EXPECT_FALSE(problem) << problem->Message.toStdString();
        return;
    }
    // ASSERT_TRUE returns from this helper when nothing was refused, so the lines below never read
    // an empty optional.
    ASSERT_TRUE(problem) << message;
    EXPECT_EQ(problem->Type, InputProblem::Kind::Refused);
    EXPECT_EQ(problem->Field, QLatin1String(field));
    EXPECT_EQ(problem->Message.toStdString(), message);
}

struct RangeCase
{
    const char* name;
    double value;
    InputRange range;
    // Empty when the value is inside.
    const char* message;
};

using RangeTest = ::testing::TestWithParam<RangeCase>;

TEST_P(RangeTest, RefusesOutsideWithNameValueAndRange)
{
    const RangeCase& c = GetParam();
    // The field and the label are the same in every case: the field is reported in Field, and the
    // label opens the message, as in "--x: -0.5 is outside ...".
    ExpectRefusal(RangeProblem(QStringLiteral("EditFlow"), QStringLiteral("--x"), c.value, c.range),
                  "EditFlow", c.message);
}

// Both bounds count as inside: 0 and 100000 l/s pass while -0.5 and 1e308 fail. Values print in
// their shortest form, so 1e308 shows as 1e+308 and 2147483648 appears in full. BeyondInt shows
// the check works on the double before any conversion to int.
const RangeCase RangeCases[] = {
    {"NoFlow", 0, FlowRange, ""},
    {"LargestFlow", 100000, FlowRange, ""},
    {"HugeFlow", 1e308, FlowRange, "--x: 1e+308 is outside 0 to 100000 l/s"},
    {"NegativeFlow", -0.5, FlowRange, "--x: -0.5 is outside 0 to 100000 l/s"},
    {"InfiniteFlow", Inf, FlowRange, "--x: inf is outside 0 to 100000 l/s"},
    {"NotANumber", NaN, FlowRange, "--x: nan is outside 0 to 100000 l/s"},
    {"SmallestSize", 10, SizeRange, ""},
    {"TeeOfOneAndAHalfMillimetres", 1.5, SizeRange, "--x: 1.5 is outside 10 to 10000 mm"},
    {"ZeroLength", 0, LengthRange, "--x: 0 is outside 10 to 100000 mm"},
    {"BeyondInt", 2147483648.0, SizeRange, "--x: 2147483648 is outside 10 to 10000 mm"},
    {"QuietestLevel", -50, LevelRange, ""},
    {"LoudLevel", 201, LevelRange, "--x: 201 is outside -50 to 200 dB"},
    {"PlainNumber", 1000, BaffleCountRange, ""},
    {"TooManyBaffles", 1001, BaffleCountRange, "--x: 1001 is outside 1 to 1000"},
};
INSTANTIATE_TEST_SUITE_P(, RangeTest, ::testing::ValuesIn(RangeCases), CaseName);

TEST(InputRulesTest, RangeInTheUnitTheValueIsEnteredIn)
{
    // 100000 l/s are 360000 m³/h.
    const double m3h = 1 / 3.6;
    EXPECT_FALSE(
        RangeProblem(QString(), QStringLiteral("--flow"), 360000, FlowRange, m3h, QStringLiteral("m3/h")));
    const std::optional<InputProblem> problem =
        RangeProblem(QString(), QStringLiteral("--flow"), 360001, FlowRange, m3h, QStringLiteral("m3/h"));
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, QStringLiteral("--flow: 360001 is outside 0 to 360000 m3/h"));

    // An input left out is not checked.
    EXPECT_FALSE(RangeProblem(QString(), QStringLiteral("--width"), std::optional<int>(), SizeRange));
    EXPECT_TRUE(RangeProblem(QString(), QStringLiteral("--width"), std::optional<int>(0), SizeRange));
}

TEST(InputRulesTest, SpectrumNamesTheFirstBandOutsideAndItsField)
{
    const WholeSpectrum levels{70, 72, 74, 72, 70, 68, 65, 60};
    EXPECT_FALSE(SpectrumProblem(QStringLiteral("LwB"), QStringLiteral("--lwbefore"), levels, LevelRange));

    WholeSpectrum loud = levels;
    // Two bands are now outside, but only the first, index 5, is reported. Its field is the prefix
    // plus the band name ("LwB" + "2k"), and its message gives the band in Hz.
    loud[5] = 1000;
    loud[7] = -1000;
    std::optional<InputProblem> problem =
        SpectrumProblem(QStringLiteral("LwB"), QStringLiteral("--lwbefore"), loud, LevelRange);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Field, QStringLiteral("LwB2k"));
    EXPECT_EQ(problem->Message, QStringLiteral("--lwbefore: 1000 dB at 2000 Hz is outside -50 to 200 dB"));

    // The NaN at index 7 comes after 1.5 at index 4 (1000 Hz), so only 1.5 is named. The empty
    // prefix leaves Field empty, and this range has no unit to print.
    const RealSpectrum absorption{0.1, 0.2, 0.4, 0.8, 1.5, 0.9, 0.9, NaN};
    problem = SpectrumProblem(QString(), QStringLiteral("\"alfa\""), absorption, AbsorptionRange);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->Field.isEmpty());
    EXPECT_EQ(problem->Message, QStringLiteral("\"alfa\": 1.5 at 1000 Hz is outside 0 to 1"));
}

TEST(InputRulesTest, AirThroughASilencerMovesAtMostFiftyMetresASecond)
{
    // 50 m/s through a 200 mm connection is 1570.8 l/s.
    EXPECT_FALSE(
        CircularFaceProblem(QString(), QStringLiteral("--flow"), QStringLiteral("1570 l/s"), 1570, 200));
    // 1580 l/s is 1.58 m³/s over π × 0.1² = 0.0314 m², which is 50.3 m/s; the Q field and the
    // --flow label both go into the refusal.
    std::optional<InputProblem> problem = CircularFaceProblem(QStringLiteral("Q"), QStringLiteral("--flow"),
                                                              QStringLiteral("1580 l/s"), 1580, 200);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Field, QStringLiteral("Q"));
    EXPECT_EQ(
        problem->Message.toStdString(),
        "--flow: 1580 l/s moves the air through the 200 mm connection at 50.3 m/s, outside 0 to 50 m/s");

    // Zero flow passes even through a 10 × 10 mm gap. The last two arguments are the gap's width
    // and height: 0.4 m³/s over 0.01 × 0.6 = 0.006 m² is 66.7 m/s.
    EXPECT_FALSE(BaffleFaceProblem(QString(), QStringLiteral("--flow"), QStringLiteral("0 l/s"), 0, 10, 10));
    problem = BaffleFaceProblem(QString(), QStringLiteral("--flow"), QStringLiteral("400 l/s"), 400, 10, 600);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message.toStdString(),
              "--flow: 400 l/s moves the air through the 10 × 600 mm left open "
              "between the baffles at 66.7 m/s, outside 0 to 50 m/s");
}

struct GapCase
{
    const char* name;
    int width;
    int count;
    int thickness;
    // Empty when the baffles leave a gap.
    const char* message;
};

using BaffleGapTest = ::testing::TestWithParam<GapCase>;

TEST_P(BaffleGapTest, BafflesMustLeaveAirBetweenThem)
{
    const GapCase& c = GetParam();
    ExpectRefusal(BaffleGapProblem(QStringLiteral("CmBaffleInfo"), c.width, c.count, c.thickness),
                  "CmBaffleInfo", c.message);
}

// The baffles' total thickness must stay strictly below the width: 10 × 100 = 1000 leaves 1 mm in
// a width of 1001 but nothing in 1000.
const GapCase GapCases[] = {
    {"OneMillimetreLeft", 1001, 10, 100, ""},
    {"NoGapLeft", 1000, 10, 100,
     "10 baffles of 100 mm take 1000 mm of the width of 1000 mm and leave no air gap; --baffles × "
     "--thickness must stay below --width"},
    {"WiderThanTheSilencer", 100, 1000, 10000,
     "1000 baffles of 10000 mm take 10000000 mm of the width of 100 mm and leave no air gap; --baffles × "
     "--thickness must stay below --width"},
    // The baffles' share is taken as a real: it may lie beyond int.
    {"ProductBeyondInt", 10000, 1000000, 1000000,
     "1000000 baffles of 1000000 mm take 1000000000000 mm of the width of 10000 mm and leave no air gap; "
     "--baffles × --thickness must stay below --width"},
};
INSTANTIATE_TEST_SUITE_P(, BaffleGapTest, ::testing::ValuesIn(GapCases), CaseName);

struct NumberCase
{
    const char* name;
    const char* text;
    std::optional<double> number;
    bool separator; // refused for its ","
};

using NumberTest = ::testing::TestWithParam<NumberCase>;

// Both functions read the same text. Only a comma draws the separator refusal; plain text,
// overflow, inf and nan give no number from PlainNumber but no separator message either.
TEST_P(NumberTest, PointIsTheOnlyDecimalSeparator)
{
    const NumberCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(PlainNumber(text), c.number);
    const std::optional<InputProblem> problem = SeparatorProblem(QString(), QStringLiteral("--flow"), text);
    EXPECT_EQ(problem.has_value(), c.separator);
    if (problem) {
        EXPECT_EQ(problem->Message, QStringLiteral("--flow: \"%1\" is not a number; write a decimal number "
                                                   "with \".\" and without thousands separators")
                                        .arg(text));
    }
}

// Blanks around a number are accepted. 1e309 exceeds the double range and, like inf and nan, gives
// no number.
const NumberCase NumberCases[] = {
    {"Point", "1.5", 1.5, false},
    {"Blanks", " 1500 ", 1500, false},
    {"Exponent", "1e308", 1e308, false},
    {"DecimalComma", "1,5", std::nullopt, true},
    {"ThousandsComma", "1,500", std::nullopt, true},
    {"Text", "lots", std::nullopt, false},
    {"Overflow", "1e309", std::nullopt, false},
    {"Infinity", "inf", std::nullopt, false},
    {"NotANumber", "nan", std::nullopt, false},
};
INSTANTIATE_TEST_SUITE_P(, NumberTest, ::testing::ValuesIn(NumberCases), CaseName);

// WholeNumber returns a value only for finite whole doubles inside int: both int limits convert,
// -0.0 becomes 0, and 2.5 or -0.5 are refused rather than rounded.
TEST(InputRulesTest, WholeNumberNeverConvertsOutsideInt)
{
    constexpr int Largest = std::numeric_limits<int>::max();
    constexpr int Smallest = std::numeric_limits<int>::min();
    EXPECT_EQ(WholeNumber(2147483647.0), Largest);
    EXPECT_EQ(WholeNumber(-2147483648.0), Smallest);
    EXPECT_EQ(WholeNumber(-0.0), 0);
    for (const double refused : {2147483648.0, -2147483649.0, 1e308, -1e308, Inf, -Inf, NaN, 2.5, -0.5})
        EXPECT_FALSE(WholeNumber(refused)) << refused;
    // The bounded form includes both bounds: 23 passes in 12 to 23, while 24 and 11 do not.
    EXPECT_EQ(WholeNumber(23, 12, 23), 23);
    EXPECT_FALSE(WholeNumber(24, 12, 23));
    EXPECT_FALSE(WholeNumber(11, 12, 23));
}

} // namespace
