/*
 * Runs the command-line program's silencer and arrangements commands against a small library
 * written by the test, and checks the JSON each command prints. Catalogue builds the records,
 * mostly from the shared rectangular fixture. Every RectCli test, including the two parameterised
 * suites derived from it, writes those records as Silencer.dlb in SetUp. Run then appends --data
 * with that folder, so every invocation reads only this catalogue. Json and Silencer expect exit
 * code 0 and parse standard output as one object. The gap-sizing and bad-input suites reuse the
 * same fixture: one checks the sized family's gap, the other the exit code and message of refused
 * commands.
 */
#include "clitest.h"
#include "core/components/rectfixture.h"

#include "library/libraryfile.h"

#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

using namespace zs;

namespace {

using test::CliResult;

using test::CaseName;

// A baffle silencer of the shared fixture under another model, template and prefix.
VHashProduct Rect(std::int32_t id, const char* className, const char* model, const char* name,
                  const char* prefix)
{
    // Starts from the shared fixture's rectangular product for this id and class, so every field
    // not set here comes from there; only the model, the name template and the code prefix differ
    // between the products of this catalogue.
    VHashProduct p = test::RectProduct(id, QString::fromLatin1(className));
    p.ModelName = QString::fromLatin1(model);
    p.ProductName = QString::fromLatin1(name);
    p.CodePrefix = QString::fromLatin1(prefix);
    // With these three standard lengths, a silencer call that gives no --length is expected to
    // take the longest, 1500 mm.
    p.CalcData.StandardLengths = {500, 1000, 1500};
    return p;
}

// A straight, a round-inlet, an offset with side baffles, a bend and a sized
// rectangular product, and a circular one.
QByteArray Catalogue()
{
    const VHashProduct straight = Rect(32001, "VRectSilencer", "ZBS", "ZBS Bt/Bd W H L C", "A");

    VHashProduct roundInlet = Rect(18166, "VRectSilencer", "ZBA", "ZBA Bt/Bd W H L C", "R");
    // Only this product carries an inlet loss factor of its own; the round-inlet test expects
    // kinlet to report it without --round-inlet and 0.25 with that option.
    roundInlet.InletLossFactor = 0.85;

    VHashProduct offset = Rect(32004, "VRectOffsetSilencer", "ZOS", "ZOS Bt/Bd W H L", "O");
    // The offset expectations rest on this one side baffle. Three 100 mm baffles in 600 mm give a
    // gap of 75 instead of 100, and the arrangements whose gap is 50 mm drop out of its list.
    offset.SideBaffles = 1;
    offset.ProductGroup = 2277;

    VHashProduct bend = Rect(32101, "VRectBendSilencer", "ZKB", "ZKB Bt/Bd W H L1 L2 C", "B");
    // Clearing the rectangular model and filling only row 0 with 20.49 dB in every band gives the
    // bend a known attenuation; with two 150 mm legs the bend test expects exactly this row.
    bend.CalcData.RectModel = {};
    bend.CalcData.RectModel[0] = {20.49, 20.49, 20.49, 20.49, 20.49, 20.49, 20.49, 20.49};

    VHashProduct sized = Rect(111935, "VRectSilencer", "ZSA", "ZSA", "S");
    // Minimum, maximum and current thickness are all 200 mm, so the sized family has a single
    // thickness; the maximum gap of 200 mm is the widest gap the gap-sizing cases expect.
    sized.MinBaffleThickness = 200;
    sized.MaxBaffleThickness = 200;
    sized.BaffleThickness = 200;
    sized.CalcData.MaxGap = 200;
    // The sized rows hold eight values each, one per octave band; index 4, the 1000 Hz band, is
    // the column the sized test compares.
    TCalculationData& c = sized.CalcData;
    c.AttenuationLengthOffset = 0.1;
    c.FrictionLengthOffset = 0.2;
    c.InletWidthReduction = 40;
    c.SizedAttenuationRows[0] = {2, 4, 8, 16, 60, 50, 40, 30};
    c.SizedAttenuationRows[1] = {-0.25, -0.35, -0.5, -0.7, -0.009, -0.011, -0.013, -0.015};
    c.SizedAttenuationRows[2] = {0, 0, 0, 0, 0, 0.85, 0.8, 0.75};
    c.FrictionFactor = 3;
    c.FrictionExponent = -0.9;
    c.InletQuadratic = 0.5;
    c.InletLinear = -0.2;
    c.InletConstant = 0.1;
    c.SizedGenerationRows[0] = {10, 10, 10, 10, 10, 10, 10, 10};
    c.SizedGenerationRows[1] = {30, 29, 28, 27, 26, 25, 24, 23};

    // Built from scratch rather than from the rectangular fixture: the measures list connection
    // sizes 250 and 315 mm with lengths 600 and 900 mm, and zeros fill the unused places. The
    // bad-input cases use it to check that rectangular options and the arrangements command are
    // refused for a circular silencer.
    VHashProduct circular;
    circular.ProductId = 20001;
    circular.ClassName = QStringLiteral("VCircSilencer");
    circular.ModelName = QStringLiteral("CSA");
    TMeasure m;
    m.ConnectionSizes = {250, 315, 0, 0, 0, 0};
    m.Lengths = {600, 900, 0, 0, 0, 0};
    circular.Measures = {m};

    // Only an id and a class that is not a silencer; silencer --product 40001 must be refused with
    // a message naming this class.
    VHashProduct damper;
    damper.ProductId = 40001;
    damper.ClassName = QStringLiteral("VCircDamper");

    // The pointers refer to the locals above, which outlive the call; all seven records end up in
    // one library file.
    return WriteLibraryRecords({&straight, &roundInlet, &offset, &bend, &sized, &circular, &damper});
}

struct RectCli : ::testing::Test
{
    // The --data root of every run; gtest builds a new fixture for each test, so each test starts
    // with its own folder and a freshly written catalogue.
    test::TempFolder data;

    void SetUp() override { data.write(QStringLiteral("Silencer.dlb"), Catalogue()); }

    // Takes the arguments by value so that appending --data does not touch the caller's list; the
    // command name goes first, the options after it.
    CliResult Run(const QString& command, QStringList args)
    {
        args << QStringLiteral("--data") << data.root();
        return test::RunCli(QStringList{command} + args);
    }

    QJsonObject Json(const QString& command, const QStringList& args)
    {
        const CliResult r = Run(command, args);
        // EXPECT rather than ASSERT lets the test go on after a failed run. Standard output that
        // is not a JSON object then parses to an empty object, and the key checks that follow read
        // empty or zero values.
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
    QJsonObject Silencer(const QStringList& args) { return Json(QStringLiteral("silencer"), args); }
};

std::vector<double> Numbers(const QJsonValue& value)
{
    std::vector<double> numbers;
    // A value that is not an array yields an empty vector.
    for (const QJsonValue v : value.toArray())
        numbers.push_back(v.toDouble());
    return numbers;
}

QStringList RecordLines(const QJsonObject& r)
{
    // The exchange record is one string with records separated by carriage returns; each piece is
    // a KEY TAB VALUE line, which the tests look up as whole lines.
    return r.value("exchangeRecord").toString().split(QLatin1Char('\r'));
}

// 1200 x 600 with four baffles of the sized family.
const QStringList SizedBase{
    "--product", "111935",   "--width", "1200",   "--height", "600",        "--baffles",
    "4",         "--length", "1500",    "--flow", "1440",     "--lwbefore", "80,80,80,80,80,80,80,80"};

} // namespace

TEST_F(RectCli, StraightSilencerByArrangementCode)
{
    // 600 x 600 x 1000 with three 100 mm baffles ("A 07" at this width), 720 l/s.
    const QJsonObject r =
        Silencer({"--product", "32001", "--width", "600", "--height", "600", "--length", "1000",
                  "--arrangement", "A 07", "--flow", "720", "--lwbefore", "70,72,74,76,78,80,82,84"});
    EXPECT_EQ(r.value("classtype").toString(), QStringLiteral("VRectSilencer"));
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("ZBS 100/100 600 600 1000 A 07"));
    EXPECT_EQ(r.value("acad").toString(), QStringLiteral("ZBS 100 100 600 600 1000"));
    EXPECT_EQ(r.value("width").toInt(), 600);
    EXPECT_EQ(r.value("height").toInt(), 600);
    EXPECT_EQ(r.value("length1").toInt(), 1000);
    EXPECT_EQ(r.value("calclength").toInt(), 1000);
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("A 07"));
    EXPECT_EQ(r.value("bnum1").toInt(), 3);
    EXPECT_EQ(r.value("bafflethickness").toInt(), 100);
    EXPECT_EQ(r.value("gap").toInt(), 100);
    EXPECT_EQ(r.value("baffledistance").toInt(), 100);
    EXPECT_EQ(r.value("price").toInt(), 191);
    // Products chosen by arrangement code carry no gapsized key at all; the sized family reports
    // it as true or false.
    EXPECT_FALSE(r.contains("gapsized"));
    // 720 l/s through 600 × 600 mm (0.36 m²) is 2.0 m/s. The three baffles take 300 mm, leaving
    // 0.3 × 0.6 = 0.18 m² open, hence 4.0 m/s between them.
    EXPECT_DOUBLE_EQ(r.value("velocity").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(r.value("gapVelocity").toDouble(), 4.0);
    // 1000 Hz: 40.5 + 40.5/1400 (1000 - 1200) = 34.7.
    EXPECT_EQ(Numbers(r.value("attenuation"))[4], 35);
    // Kept to compare with the same layout at a safety factor of 1.5 below.
    const double pressure = r.value("pressure").toDouble();
    EXPECT_GT(pressure, 0);
    const QStringList lines = RecordLines(r);
    // Each key and value must appear as a whole line of the record, so a value with extra text
    // after it would not match.
    for (const char* line : {"HID\t32001", "GEOM\tR", "ICON\t#DMP", "OBJID\t72", "A1\t600", "B1\t600"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;

    // The same baffles by count and thickness find the code; the safety factor scales the drop.
    const QJsonObject same =
        Silencer({"--product", "32001", "--width", "600", "--height", "600", "--length", "1000", "--baffles",
                  "3", "--thickness", "100", "--flow", "720", "--pafactor", "1.5"});
    // Three baffles of 100 mm at width 600 are exactly the layout of A 07, so the code is looked
    // up from the count and thickness.
    EXPECT_EQ(same.value("code").toString(), QStringLiteral("A 07"));
    // The drop scales linearly with --pafactor: 1.5 times the drop of the first run, within 1e-9.
    EXPECT_NEAR(same.value("pressure").toDouble(), 1.5 * pressure, 1e-9);

    // Baffles the product does not offer at this width are computed without a code;
    // the thickness defaults to the product's, the length to its longest.
    const QJsonObject own = Silencer(
        {"--product", "32001", "--width", "600", "--height", "600", "--baffles", "5", "--flow", "0"});
    // Five baffles are not among the arrangements offered at 600 mm, so the code is empty; the gap
    // comes out as (600 − 5 × 100) / 5 = 20 mm.
    EXPECT_EQ(own.value("code").toString(), QString());
    EXPECT_EQ(own.value("bwid1").toInt(), 100);
    EXPECT_EQ(own.value("gap").toInt(), 20);
    EXPECT_EQ(own.value("length1").toInt(), 1500);
}

TEST_F(RectCli, RoundInletAndOffsetWithSideBaffles)
{
    const QStringList size{"--width", "600",       "--height", "500",    "--length",
                           "1000",    "--baffles", "3",        "--flow", "600"};
    const QJsonObject standard = Silencer(QStringList{"--product", "18166"} + size);
    // Without --round-inlet the product's own 0.85 is used, and the shape and name stay as listed.
    EXPECT_DOUBLE_EQ(standard.value("kinlet").toDouble(), 0.85);
    EXPECT_FALSE(standard.value("baffleshapechanged").toBool());
    EXPECT_FALSE(standard.value("productname").toString().endsWith(QLatin1String(" r")));
    const QJsonObject rounded = Silencer(QStringList{"--product", "18166", "--round-inlet"} + size);
    // With --round-inlet the inlet factor drops to 0.25, the shape is flagged as changed and the
    // name gets a trailing " r"; the lower factor must give a lower pressure drop.
    EXPECT_DOUBLE_EQ(rounded.value("kinlet").toDouble(), 0.25);
    EXPECT_TRUE(rounded.value("baffleshapechanged").toBool());
    EXPECT_EQ(rounded.value("productname").toString(), QStringLiteral("ZBA 100/100 600 500 1000 R 07 r"));
    EXPECT_LT(rounded.value("pressure").toDouble(), standard.value("pressure").toDouble());

    // The same size on the offset product, which has one side baffle in the catalogue.
    const QJsonObject offset = Silencer(QStringList{"--product", "32004"} + size);
    EXPECT_EQ(offset.value("classtype").toString(), QStringLiteral("VRectOffsetSilencer"));
    EXPECT_EQ(offset.value("numbaffleside").toInt(), 1);
    EXPECT_EQ(offset.value("gap").toInt(), 75);
    EXPECT_EQ(offset.value("code").toString(), QStringLiteral("O 07"));
    EXPECT_EQ(offset.value("acad").toString(), QStringLiteral("ZOS 100 75 0 3 800 600 500 1000"));
    EXPECT_TRUE(RecordLines(offset).contains(QStringLiteral("OBJID\t74")));
}

TEST_F(RectCli, BendWithTwoLegs)
{
    const QStringList base{"--product", "32101",         "--width", "600",    "--height",
                           "500",       "--arrangement", "B 07",    "--flow", "0"};
    // Both legs at 150 mm: the attenuation is expected to be exactly the bend row of the
    // catalogue.
    const QJsonObject bendOnly = Silencer(base + QStringList{"--length", "150", "--length2", "150"});
    EXPECT_EQ(bendOnly.value("classtype").toString(), QStringLiteral("VRectBendSilencer"));
    // The second leg is reported under Length2, with a capital L, unlike length1.
    EXPECT_EQ(bendOnly.value("Length2").toInt(), 150);
    EXPECT_EQ(bendOnly.value("productname").toString(), QStringLiteral("ZKB 100/100 600 500 150 150 B 07 r"));
    EXPECT_EQ(Numbers(bendOnly.value("attenuation"))[4], 20); // 20.49
    const QStringList lines = RecordLines(bendOnly);
    for (const char* line : {"GEOM\tR", "ICON\t#DMPB", "OBJID\t73", "A1\t600", "B1\t500"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;

    // One millimetre of leg: the library's straight model adds 0.029 dB.
    const QJsonObject withLeg = Silencer(base + QStringList{"--length", "151", "--length2", "150"});
    // 20.49 + 0.029 = 20.519 crosses 20.5, so the 1000 Hz value rounds to 21 instead of 20.
    EXPECT_EQ(Numbers(withLeg.value("attenuation"))[4], 21);
}

TEST_F(RectCli, SizedFamilyTakesAGap)
{
    // A gap given with --gap is taken as it is, so gapsized stays false.
    const QJsonObject fixed = Silencer(SizedBase + QStringList{"--gap", "100"});
    EXPECT_EQ(fixed.value("gap").toInt(), 100);
    EXPECT_FALSE(fixed.value("gapsized").toBool());
    EXPECT_EQ(fixed.value("productname").toString(), QStringLiteral("ZSA 200 100 1200 600 1500"));
    // The code is derived for a given gap too, starting with the product's code prefix S.
    EXPECT_EQ(fixed.value("code").toString(), QStringLiteral("S 18"));
    EXPECT_EQ(Numbers(fixed.value("attenuation"))[4], 34); // e^-0.9 1.4 60 = 34.15
    EXPECT_EQ(fixed.value("price").toInt(), 10468);
}

namespace {

// One gap-sizing case: the options added to SizedBase and the outcome expected.
struct GapCase
{
    // Becomes the test name through CaseName.
    const char* name;
    QStringList args;
    int gap; // -1: between the limits
    // Whether the output should flag the gap as sized to the requirement.
    bool sized;
};

struct RectCliSizedGap : RectCli, ::testing::WithParamInterface<GapCase>
{
};

TEST_P(RectCliSizedGap, SizesTheGapToTheRequirement)
{
    const GapCase& c = GetParam();
    const QJsonObject r = Silencer(SizedBase + c.args);
    const int gap = r.value("gap").toInt();
    // A positive expectation is checked exactly; -1, or any value not above 0, only requires a gap
    // strictly between 50 and 200 mm, the narrowest and widest the other cases reach.
    if (c.gap > 0)
        EXPECT_EQ(gap, c.gap) << c.args.join(' ').toStdString();
    else
        EXPECT_TRUE(gap > 50 && gap < 200) << gap;
    EXPECT_EQ(r.value("gapsized").toBool(), c.sized) << c.args.join(' ').toStdString();
    // For the sized family the reported baffle distance must equal the gap.
    EXPECT_EQ(r.value("baffledistance").toInt(), gap);
}

// Total requirements use --requirement; band requirements use mode 4 with eight --reqatt levels.
// When a requirement cannot be met, the narrowest gap of 50 mm is kept with gapsized false;
// otherwise the gap is sized and flagged.
const GapCase GapCases[] = {
    {"TotalOutOfReachKeepsTheNarrowestGap", {"--requirement", "40"}, 50, false},
    {"TotalMetAtTheWidestGap", {"--requirement", "90"}, 200, true},
    {"TotalSizedBetweenTheLimits", {"--requirement", "80"}, -1, true},
    {"BandsSizedBetweenTheLimits", {"--mode", "4", "--reqatt", "2,0,0,0,5,5,5,5"}, -1, true},
    {"BandOutOfReachKeepsTheNarrowestGap", {"--mode", "4", "--reqatt", "0,0,0,0,60,0,0,0"}, 50, false},
};
// The empty prefix leaves the suite named RectCliSizedGap, and CaseName supplies each test's name.
INSTANTIATE_TEST_SUITE_P(, RectCliSizedGap, ::testing::ValuesIn(GapCases), CaseName);

} // namespace

TEST_F(RectCli, ArrangementsInTheOrderTheyAreBuilt)
{
    const QJsonObject r = Json(QStringLiteral("arrangements"), {"--product", "32001", "--width", "600"});
    EXPECT_EQ(r.value("key").toString(), QStringLiteral("32001:0:0:0:0:0"));
    EXPECT_EQ(r.value("width").toInt(), 600);
    struct Row
    {
        int id;
        const char* name;
        int count;
        int thickness;
        int gap;
    };
    // Ordered by thickness, then count. Each gap is (600 − count × thickness) / count, e.g. A 10:
    // (600 − 3 × 150) / 3 = 50 mm.
    const Row expected[] = {{6, "A 06", 2, 100, 200}, {7, "A 07", 3, 100, 100}, {8, "A 08", 4, 100, 50},
                            {9, "A 09", 2, 150, 150}, {10, "A 10", 3, 150, 50}, {11, "A 11", 2, 200, 100},
                            {12, "A 12", 2, 250, 50}};
    const QJsonArray list = r.value("arrangements").toArray();
    // An ASSERT, so the loop below never reads past either list.
    ASSERT_EQ(list.size(), std::size(expected));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject a = list[i].toObject();
        const Row& e = expected[i];
        EXPECT_EQ(a.value("id").toInt(), e.id);
        EXPECT_EQ(a.value("name").toString(), QString::fromLatin1(e.name));
        EXPECT_EQ(a.value("count").toInt(), e.count);
        EXPECT_EQ(a.value("thickness").toInt(), e.thickness);
        EXPECT_EQ(a.value("gap").toInt(), e.gap);
    }

    // Side baffles need a gap above the smallest; bends and the sized family list theirs too.
    const QJsonArray sided = Json(QStringLiteral("arrangements"), {"--product", "32004", "--width", "600"})
                                 .value("arrangements")
                                 .toArray();
    QStringList names;
    for (const QJsonValue v : sided)
        names.append(v.toObject().value("name").toString());
    // Against the A list, the offset product keeps only the arrangements whose gap is above 50 mm.
    EXPECT_EQ(names, (QStringList{"O 06", "O 07", "O 09", "O 11"}));
    EXPECT_EQ(Json(QStringLiteral("arrangements"), {"--product", "111935", "--width", "1200"})
                  .value("arrangements")
                  .toArray()
                  .size(),
              2);
    // At width 100 no arrangement fits, and the command still exits with 0 and an empty list.
    EXPECT_TRUE(Json(QStringLiteral("arrangements"), {"--product", "32101", "--width", "100"})
                    .value("arrangements")
                    .toArray()
                    .isEmpty());
}

namespace {

// Shared width and height for the bad-input cases that must get past the size check.
const QStringList WidthAndHeight{"--width", "600", "--height", "500"};

// One refused command: its name, the command, the arguments, the exit code expected (1 or 2) and a
// fragment the message must contain.
struct BadInputCase
{
    const char* name;
    const char* command;
    QStringList args;
    int exitCode;
    const char* expected;
};

struct RectCliBadInput : RectCli, ::testing::WithParamInterface<BadInputCase>
{
};

TEST_P(RectCliBadInput, FailsWithOneClearMessage)
{
    const BadInputCase& c = GetParam();
    // Goes through Run, so --data is appended here too.
    const CliResult r = Run(QString::fromLatin1(c.command), c.args);
    const std::string what = std::string(c.command) + " " + c.args.join(' ').toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << what << ": " << r.err.toStdString();
    // A refusal prints nothing on standard output; standard error starts with the program's name
    // and a colon, and must contain the expected fragment.
    EXPECT_TRUE(r.out.isEmpty()) << what;
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zentrasound-cli: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.expected))) << what << ": " << r.err.toStdString();
}

// NoArrangement gives width and height but neither --arrangement nor --baffles.
// UnknownArrangementCode expects the list of codes offered at 600 mm to start with A 06 and A 07.
const BadInputCase BadInputCases[] = {
    {"NoWidthOrHeight", "silencer", {"--product", "32001", "--baffles", "3"}, 1, "--width W and --height H"},
    {"NoArrangement", "silencer", QStringList{"--product", "32001"} + WidthAndHeight, 1,
     "--arrangement CODE"},
    {"UnknownArrangementCode", "silencer",
     QStringList{"--product", "32001", "--arrangement", "Z 99"} + WidthAndHeight, 1,
     "no arrangement \"Z 99\" for width 600; it offers \"A 06\", \"A 07\""},
    {"NoArrangementForTheWidth",
     "silencer",
     {"--product", "32001", "--width", "10", "--height", "500", "--arrangement", "A 01"},
     1,
     "offers no arrangement for width 10"},
    {"BendWithoutSecondLeg", "silencer",
     QStringList{"--product", "32101", "--baffles", "3", "--length", "150"} + WidthAndHeight, 1, "--length2"},
    {"SecondLegOfAStraightSilencer", "silencer",
     QStringList{"--product", "32001", "--baffles", "3", "--length2", "150"} + WidthAndHeight, 1,
     "second leg of a bend"},
    {"GapOutsideTheSizedFamily", "silencer",
     QStringList{"--product", "32001", "--baffles", "3", "--gap", "80"} + WidthAndHeight, 1,
     "--gap is for the sized family"},
    {"SizedWithoutRequirement", "silencer",
     QStringList{"--product", "111935", "--baffles", "3"} + WidthAndHeight, 1, "--requirement TOTAL"},
    {"SizedWithoutBandRequirement", "silencer",
     QStringList{"--product", "111935", "--baffles", "3", "--mode", "4"} + WidthAndHeight, 1, "--reqatt"},
    {"ZeroSafetyFactor", "silencer",
     QStringList{"--product", "32001", "--baffles", "3", "--pafactor", "0"} + WidthAndHeight, 1,
     "must be above 0"},
    {"DiameterOfARectangularSilencer", "silencer",
     QStringList{"--product", "32001", "--baffles", "3", "--diameter", "315"} + WidthAndHeight, 1,
     "--diameter is for circular silencers"},
    {"SizeOfACircularSilencer", "silencer", QStringList{"--product", "20001"} + WidthAndHeight, 1,
     "are for rectangular silencers"},
    {"NotASilencer", "silencer", {"--product", "40001"}, 1, "is a VCircDamper, not a silencer"},
    {"ThreeBandRequirements", "silencer",
     QStringList{"--product", "111935", "--baffles", "3", "--reqatt", "1,2,3"} + WidthAndHeight, 1,
     "eight levels"},
    {"ArrangementAndBaffles", "silencer",
     QStringList{"--product", "32001", "--arrangement", "A 07", "--baffles", "3"} + WidthAndHeight, 2,
     "either as --arrangement CODE or as --baffles"},
    {"ThicknessWithoutBaffles", "silencer",
     QStringList{"--product", "32001", "--thickness", "100"} + WidthAndHeight, 2,
     "--thickness needs --baffles"},
    {"ArrangementsOfACircularSilencer",
     "arrangements",
     {"--product", "20001", "--width", "600"},
     1,
     "not a rectangular silencer"},
    {"ArrangementsOfWidthZero", "arrangements", {"--product", "32001", "--width", "0"}, 1, "--width"},
    {"ArrangementsWithoutWidth", "arrangements", {"--product", "32001"}, 2, "arrangements needs --width W"},
    {"ArrangementsWithoutProduct", "arrangements", {"--width", "600"}, 2, "arrangements needs --product KEY"},
    {"ArrangementsWithHeight",
     "arrangements",
     {"--product", "32001", "--width", "600", "--height", "5"},
     2,
     "unexpected argument"},
};
// Shares CaseName with the gap suite, so each case's name field must be unique within this list.
INSTANTIATE_TEST_SUITE_P(, RectCliBadInput, ::testing::ValuesIn(BadInputCases), CaseName);

} // namespace
