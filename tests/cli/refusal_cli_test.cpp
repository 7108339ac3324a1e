// Impossible input is refused at the edge: baffle layouts without an air gap,
// values outside their plausible range, numbers written with "," and the same
// in a component's JSON. Each refusal exits with 1 and one message naming the
// option or key, the value and what it may be, and prints nothing on standard
// output.

#include "clitest.h"
#include "testutil.h"

#include <gtest/gtest.h>

using namespace zs;
using test::CaseName;
using test::CliResult;

namespace {

// The program's shipped data folder, not a catalogue written by the test; products 18166 and
// 30110, and the sizes quoted in the messages, come from there.
const QString ShippedData = QStringLiteral(ZS_PROGRAM_DIR "/Data");

// Exit code 1, nothing on standard output and exactly the message on standard error.
void ExpectRefused(const CliResult& r, const char* message, const std::string& what)
{
    EXPECT_EQ(r.exitCode, 1) << what << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << what << ": " << r.out.toStdString();
    // The whole of standard error is compared, with its trailing newline, so a second line or any
    // extra word fails the case.
    EXPECT_EQ(r.err.toStdString(), std::string("zentrasound-cli: ") + message + "\n") << what;
}

// One refused command line, without --data, and the exact message after the program name.
struct RefusalCase
{
    const char* name;
    QStringList args;
    const char* message;
};

using CliRefusal = ::testing::TestWithParam<RefusalCase>;

TEST_P(CliRefusal, ExitsWithOneAndItsMessage)
{
    const RefusalCase& c = GetParam();
    // --data is added after the case's own arguments; the arguments joined with spaces identify a
    // failing case.
    ExpectRefused(test::RunCli(c.args + QStringList{QStringLiteral("--data"), ShippedData}), c.message,
                  c.args.join(' ').toStdString());
}

// A rectangular silencer call without width and baffles, which each case supplies.
const QStringList Rect18166{"silencer", "--product", "18166",  "--height", "600",
                            "--length", "1500",      "--flow", "2000"};

// The baffles must leave width − baffles × thickness above 0. 10 × 100 = 1000 leaves exactly 0 and
// is refused like a negative result. 1000 × 10000 = 10000000 is printed in full. Without
// --thickness the product's 200 mm counts: 5 × 200 = 1000.
const RefusalCase BaffleLayoutCases[] = {
    {"GapOfZero", Rect18166 + QStringList{"--width", "1000", "--baffles", "10", "--thickness", "100"},
     "10 baffles of 100 mm take 1000 mm of the width of 1000 mm and leave no air gap; --baffles × "
     "--thickness "
     "must stay below --width"},
    {"NegativeGap", Rect18166 + QStringList{"--width", "100", "--baffles", "1000", "--thickness", "10000"},
     "1000 baffles of 10000 mm take 10000000 mm of the width of 100 mm and leave no air gap; --baffles × "
     "--thickness must stay below --width"},
    // The product's own baffles are 200 mm thick.
    {"ProductThicknessFillsTheWidth", Rect18166 + QStringList{"--width", "1000", "--baffles", "5"},
     "5 baffles of 200 mm take 1000 mm of the width of 1000 mm and leave no air gap; --baffles × "
     "--thickness must stay below --width"},
};
INSTANTIATE_TEST_SUITE_P(BaffleLayout, CliRefusal, ::testing::ValuesIn(BaffleLayoutCases), CaseName);

// A circular silencer of the shipped data; its 125 mm connection appears in the velocity message.
const QStringList Circ30110{"silencer", "--product", "30110"};
// A select lw call for circular silencers at 315 mm with a requirement, to which the cases add the
// refused value.
const QStringList SelectCirc{"select", "lw", "--kind", "Circ", "--diameter", "315", "--lwafter", "55"};

const RefusalCase RangeCases[] = {
    {"LengthZero", Circ30110 + QStringList{"--length", "0"}, "--length: 0 is outside 10 to 100000 mm"},
    {"NegativeLength", Circ30110 + QStringList{"--length", "-900"},
     "--length: -900 is outside 10 to 100000 mm"},
    {"NegativeDiameter", Circ30110 + QStringList{"--diameter", "-125"},
     "--diameter: -125 is outside 10 to 10000 mm"},
    {"WidthBeyondInt", Rect18166 + QStringList{"--width", "2147483648", "--baffles", "4"},
     "--width: 2147483648 is outside 10 to 10000 mm"},
    {"HeightOfAHugeNumber",
     QStringList{"silencer", "--product", "18166", "--width", "1200", "--baffles", "4", "--height", "1e308"},
     "--height: 1e+308 is outside 10 to 10000 mm"},
    {"FlowOfAHugeNumber", Circ30110 + QStringList{"--flow", "1e308"},
     "--flow: 1e+308 is outside 0 to 100000 l/s"},
    {"NegativeFlow", Circ30110 + QStringList{"--flow", "-5"}, "--flow: -5 is outside 0 to 100000 l/s"},
    {"FlowTooFastForTheConnection", Circ30110 + QStringList{"--flow", "1000"},
     "--flow: 1000 l/s moves the air through the 125 mm connection at 81.5 m/s, outside 0 to 50 m/s"},
    {"LevelAboveAnySound", Circ30110 + QStringList{"--lwbefore", "70,72,74,72,70,68,65,1000"},
     "--lwbefore: 1000 dB at 8000 Hz is outside -50 to 200 dB"},
    // 10 baffles of 99 mm leave 10 mm of the 1000 mm.
    {"AirTooFastBetweenTheBaffles",
     QStringList{"silencer", "--product", "18166", "--height", "600", "--flow", "400", "--width", "1000",
                 "--baffles", "10", "--thickness", "99"},
     "--flow: 400 l/s moves the air through the 10 × 600 mm left open between the baffles at 66.7 m/s, "
     "outside "
     "0 to 50 m/s"},
    {"HugePaFactor",
     Rect18166 + QStringList{"--width", "1200", "--arrangement", "A 13", "--pafactor", "1e300"},
     "--pafactor: 1e+300 is outside 0 to 100"},
    {"ModeBeyondInt", Circ30110 + QStringList{"--mode", "1e308"}, "--mode: 1e+308 is outside 0 to 6"},
    {"ArrangementsOfAOneMillimetreWidth",
     {"arrangements", "--product", "18166", "--width", "1"},
     "--width: 1 is outside 10 to 10000 mm"},
    {"SelectFlowOfAHugeNumber", SelectCirc + QStringList{"--flow", "1e308"},
     "--flow: 1e+308 is outside 0 to 100000 l/s"},
    {"SelectFlowInCubicMetresAnHour", SelectCirc + QStringList{"--flow", "400000", "--flow-unit", "m3/h"},
     "--flow: 400000 is outside 0 to 359712 m3/h"},
    {"SelectPressureOfAHugeNumber", SelectCirc + QStringList{"--flow", "500", "--pressure", "1e300"},
     "--pressure: 1e+300 is outside 0 to 10000 Pa"},
    {"SelectFlowTooFastForTheConnection", SelectCirc + QStringList{"--flow", "5000"},
     "--flow: 5000 l/s moves the air through the 315 mm connection at 64.2 m/s, outside 0 to 50 m/s"},
    {"SelectDiameterOfOneMillimetre",
     {"select", "att", "--kind", "Circ", "--diameter", "1", "--flow", "500", "--pressure", "100"},
     "--diameter: 1 is outside 10 to 10000 mm"},
    {"SelectNegativeRequirement",
     {"select", "lw", "--kind", "Circ", "--diameter", "315", "--lwafter", "-5"},
     "--lwafter: -5 is outside 0 to 200 dB"},
};
// The same test runs under three prefixes, BaffleLayout, Range and Separator, so equal case names
// in different lists do not clash.
INSTANTIATE_TEST_SUITE_P(Range, CliRefusal, ::testing::ValuesIn(RangeCases), CaseName);

// A comma is refused whether it reads as a decimal or a thousands separator, and for whole-number
// options such as --length as well as for decimal ones.
const RefusalCase SeparatorCases[] = {
    {"FlowWithADecimalComma", Circ30110 + QStringList{"--flow", "1,5"},
     "--flow: \"1,5\" is not a number; write a decimal number with \".\" and without thousands separators"},
    {"FlowWithAThousandsComma", Circ30110 + QStringList{"--flow", "1,500"},
     "--flow: \"1,500\" is not a number; write a decimal number with \".\" and without thousands separators"},
    {"WholeNumberWithAComma", Circ30110 + QStringList{"--length", "1,200"},
     "--length: \"1,200\" is not a number; write a decimal number with \".\" and without thousands "
     "separators"},
    {"SelectPressureWithAComma", SelectCirc + QStringList{"--flow", "500", "--pressure", "80,5"},
     "--pressure: \"80,5\" is not a number; write a decimal number with \".\" and without thousands "
     "separators"},
};
INSTANTIATE_TEST_SUITE_P(Separator, CliRefusal, ::testing::ValuesIn(SeparatorCases), CaseName);

// One component JSON written to a file, and the exact message its refusal must print.
struct ComponentCase
{
    const char* name;
    const char* json;
    const char* message;
};

using ComponentRefusal = ::testing::TestWithParam<ComponentCase>;

TEST_P(ComponentRefusal, ExitsWithOneAndItsMessage)
{
    const ComponentCase& c = GetParam();
    // A fresh folder per case holds only component.json, while the product data still comes from
    // the shipped folder.
    test::TempFolder folder;
    folder.write(QStringLiteral("component.json"), c.json);
    // The JSON itself labels a failing case.
    ExpectRefused(
        test::RunCli({"component", folder.path(QStringLiteral("component.json")), "--data", ShippedData}),
        c.message, c.json);
}

// Keys are checked against the same ranges as the options. Tee velocities are flow / area: 400 l/s
// through 10 mm is 5093.0 m/s. 400 l/s through 200 mm is 12.7 m/s and 150 l/s through 10000 mm is
// 0.0019 m/s, a ratio far beyond 50. A flow written as the text "1e308" is read as a number and
// refused by its range. Band values name their band: index 0 is 63 Hz, index 3 is 500 Hz.
const ComponentCase ComponentCases[] = {
    {"TeeOfOneAndAHalfMillimetres",
     R"({"classtype": "VTee", "dim1": 315, "dim2": 1.5, "dim3": 315, "flow1": 400, "flow2": 150})",
     "\"dim2\": 1.5 is outside 10 to 10000 mm"},
    {"TeeWithSupersonicAir",
     R"({"classtype": "VTee", "dim1": 315, "dim2": 10, "dim3": 315, "flow1": 400, "flow2": 150})",
     "VTee: the air moves through its inlet at 5093.0 m/s, outside 0 to 50 m/s; check its flows and sizes"},
    {"TeeWithATenMetreOutlet",
     R"({"classtype": "VTee", "dim1": 315, "dim2": 200, "dim3": 10000, "flow1": 400, "flow2": 150})",
     "VTee: the air enters at 12.7 m/s and leaves at 0.0019 m/s, one more than 50 times the other; check its "
     "flows "
     "and "
     "sizes"},
    {"BoxWidthNextToNothing", R"({"classtype": "VBox", "Width": 1e-300, "height": 600, "lenght": 1000})",
     "\"Width\": 1e-300 is outside 10 to 10000 mm"},
    {"FlowOfAHugeNumber", R"({"classtype": "VCircStraight", "d1": 250, "flow": 1e308})",
     "\"flow\": 1e+308 is outside 0 to 100000 l/s"},
    {"FlowTextOfAHugeNumber", R"({"classtype": "VCircStraight", "d1": 250, "flow": "1e308"})",
     "\"flow\": 1e+308 is outside 0 to 100000 l/s"},
    {"StraightOfLengthZero", R"({"classtype": "VCircStraight", "d1": 250, "length1": 0})",
     "\"length1\": 0 is outside 10 to 100000 mm"},
    {"DiameterBeyondInt", R"({"classtype": "VCircStraight", "d1": 2147483648})",
     "\"d1\": 2147483648 is outside 10 to 10000 mm"},
    {"TeePathBeyondInt", R"({"classtype": "VTee", "imgindex": 2147483648})",
     "\"imgindex\": 2147483648 is not one of 12, 13, 23"},
    {"TeePathOfAHugeNumber", R"({"classtype": "VTee", "imgindex": 1e308})",
     "\"imgindex\": 1e+308 is not one of 12, 13, 23"},
    {"PlacementBeyondInt", R"({"classtype": "VCircStraight", "context": {"placement": 2147483648}})",
     "context.placement takes a whole number from 1 to 100"},
    {"LevelOfAHugeNumber", R"({"classtype": "VCircStraight", "lwbefore": [1e308, 1, 1, 1, 1, 1, 1, 1]})",
     "\"lwbefore\": 1e+308 dB at 63 Hz is outside -50 to 200 dB"},
    {"LiningAbsorbingTwice",
     R"({"classtype": "VBox", "isoindex": 3, "alfa": [0.5, 0.5, 0.5, 2, 0.5, 0.5, 0.5, 0.5]})",
     "\"alfa\": 2 at 500 Hz is outside 0 to 1"},
    {"FlowWithADecimalComma", R"({"classtype": "VCircStraight", "d1": 250, "flow": "1,5"})",
     "\"flow\": \"1,5\" is not a number; write a decimal number with \".\" and without thousands separators"},
};
INSTANTIATE_TEST_SUITE_P(, ComponentRefusal, ::testing::ValuesIn(ComponentCases), CaseName);

} // namespace
