/*
 * Runs the `silencer` subcommand of the command-line tool against a small catalogue written into a
 * temporary data folder, then checks the JSON it prints for a measured product and a sized family,
 * and the exit code and message for bad input. SetUp writes Silencer.dlb before each test. Run
 * appends `--data` pointing at that folder unless asked not to. RunJson expects exit code 0 and
 * parses standard output. A parameterised suite drives a table of bad argument lists through the
 * same Run path. The last test overwrites the catalogue after SetUp to check that a file which is
 * not a library is named in the error.
 */
#include "clitest.h"

#include "library/libraryfile.h"

#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zs;

namespace {

using test::CliResult;

using test::CaseName;

// A small catalogue: a measured straight silencer, the sized family 112529,
// a product number used twice, a measured product without measure data and a
// rectangular bend.
QByteArray Catalogue()
{
    VHashProduct measured;
    measured.ProductId = 20001;
    measured.ClassName = QStringLiteral("VCircSilencer");
    measured.ModelName = QStringLiteral("CSA");
    measured.ProductName = QStringLiteral("CSA 315-900");
    // The half values check how the output rounds ties: the first test expects 2.5 and 3.5 to come
    // back as 2 and 4.
    measured.Attenuation = {2.5, 3.5, 9, 16, 22, 20, 14, 9};
    TMeasure m;
    // Unused slots are zero. Without `--diameter` the first size, 250, is taken, and a diameter
    // not listed here, such as 160, is refused.
    m.ConnectionSizes = {250, 315, 0, 0, 0, 0};
    m.OuterSizes1 = {400, 0, 0, 0, 0, 0};
    m.Lengths = {600, 900, 0, 0, 0, 0};
    measured.Measures = {m};
    // The 45 Pa the first test expects at 150 l/s equals 20·(150/100)², the power law through both
    // points (exponent log 4 / log 2 = 2). A straight line through the points would give 50.
    measured.FlowPoint1 = 100;
    measured.FlowPoint2 = 200;
    measured.PressurePoint1 = 20;
    measured.PressurePoint2 = 80;
    // Row 4 acts as the factor on lg of the velocity and row 5 as the intercepts. At 1.925 m/s, 20
    // + 10·lg 1.925 = 22.84, which is reported as 23 in the 63 Hz band.
    measured.CalcData.GenerationRows[4] = {10, 10, 10, 10, 10, 10, 10, 10};
    measured.CalcData.GenerationRows[5] = {20, 21, 22, 23, 24, 30, 31, 32};

    VHashProduct sized;
    sized.ProductId = 112529;
    sized.ClassName = QStringLiteral("VCircSilencer");
    sized.ModelName = QStringLiteral("KSU");
    sized.LengthOption = QStringLiteral("yes");
    // The lengths are deliberately out of order, so the longest-length test picks 1200 by value,
    // not by position in the list.
    sized.CalcData.StandardLengths = {600, 1200, 900};
    sized.CalcData.GenerationRows[4] = {10, 10, 10, 10, 10, 10, 10, 10};
    sized.CalcData.GenerationRows[5] = {20, 21, 22, 23, 24, 30, 31, 32};

    // twinA and twinB share product number 20002 and differ only in KeyPartA. The number alone is
    // therefore not unique, and with the measured product three entries carry the name "CSA
    // 315-900".
    VHashProduct twinA = measured;
    twinA.ProductId = 20002;
    VHashProduct twinB = twinA;
    twinB.KeyPartA = 1;

    VHashProduct bare = measured;
    bare.ProductId = 20003;
    bare.ProductName = QStringLiteral("CSB bare");
    // With its measures cleared, this product reaches the "No measure data" error instead of a
    // connection lookup.
    bare.Measures.clear();

    VHashProduct bend;
    bend.ProductId = 32101;
    // No sizes are set, so selecting it without `--width` and `--height` must fail.
    bend.ClassName = QStringLiteral("VRectBendSilencer");

    return WriteLibraryRecords({&measured, &sized, &twinA, &twinB, &bare, &bend});
}

struct SilencerCli : ::testing::Test
{
    test::TempFolder data;

    // Runs before each test, so a test that rewrites Silencer.dlb replaces this catalogue for that
    // test only.
    void SetUp() override { data.write(QStringLiteral("Silencer.dlb"), Catalogue()); }

    // `withData` is false for cases that pass their own `--data`, and for the one that must end on
    // a value-less `--flow`. Appending `--data` there would give `--flow` the word `--data` as its
    // value.
    CliResult Run(QStringList args, bool withData = true)
    {
        if (withData)
            args << QStringLiteral("--data") << data.root();
        return test::RunCli(QStringList{QStringLiteral("silencer")} + args);
    }

    // EXPECT rather than ASSERT lets parsing go ahead on failure. Output that is not JSON yields
    // an empty object, so the later value checks fail instead of crashing.
    QJsonObject RunJson(const QStringList& args)
    {
        const CliResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
};

// A value that is not an array yields an empty vector, and non-numeric elements become 0.
std::vector<double> Numbers(const QJsonValue& value)
{
    std::vector<double> numbers;
    for (const QJsonValue v : value.toArray())
        numbers.push_back(v.toDouble());
    return numbers;
}

} // namespace

TEST_F(SilencerCli, MeasuredProductByNumber)
{
    // At 150 l/s through a 315 mm connection the velocity is 0.15 / (π·0.1575²) ≈ 1.925 m/s, the
    // value checked below.
    const QJsonObject r = RunJson({"--product", "20001", "--flow", "150", "--diameter", "315", "--lwbefore",
                                   "70,72,74,76,78,80,82,84", "--unit", "dB(A)"});
    EXPECT_EQ(r.value("classtype").toString(), QStringLiteral("VCircSilencer"));
    EXPECT_EQ(r.value("key").toString(), QStringLiteral("20001:0:0:0:0:0"));
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("CSA 315-900"));
    EXPECT_EQ(r.value("acad").toString(), QStringLiteral("CSA 315 400 900"));
    EXPECT_EQ(r.value("InnerDIM").toInt(), 315);
    EXPECT_EQ(r.value("OuterDIM").toInt(), 400);
    EXPECT_EQ(r.value("length1").toInt(), 900);
    // The measured attenuation comes back rounded to whole dB.
    EXPECT_EQ(Numbers(r.value("attenuation")), (std::vector<double>{2, 4, 9, 16, 22, 20, 14, 9}));
    EXPECT_EQ(Numbers(r.value("lwbefore")), (std::vector<double>{70, 72, 74, 76, 78, 80, 82, 84}));
    EXPECT_NEAR(r.value("velocity").toDouble(), 1.925, 0.0005);
    EXPECT_NEAR(r.value("pressure").toDouble(), 45, 1e-9);
    // 10 lg 1.925 = 2.84 over the intercepts, the area term from 2000 Hz up.
    EXPECT_EQ(Numbers(r.value("soundgeneration")), (std::vector<double>{23, 24, 25, 26, 27, 22, 23, 24}));
    const std::vector<double> after = Numbers(r.value("lwafter"));
    ASSERT_EQ(after.size(), 8u);
    // The 63 Hz level after the silencer is the energy sum of 70 − 2 = 68 dB passed through and
    // the 23 dB it generates.
    EXPECT_NEAR(after[0], 10 * std::log10(std::pow(10.0, 6.8) + std::pow(10.0, 2.3)), 1e-9);
    EXPECT_GT(r.value("sumlwbefore").toDouble(), r.value("sumlwafter").toDouble());
    EXPECT_GT(r.value("totalgeneration").toDouble(), 0);

    const QString record = r.value("exchangeRecord").toString();
    // The exchange record starts with a name line, then holds tab-separated key and value lines,
    // each ended by a carriage return.
    EXPECT_TRUE(record.startsWith(QStringLiteral("#NEW \tCSA 315-900\r"))) << record.toStdString();
    for (const char* line : {"HID\t20001\r", "GEOM\tC\r", "D1\t315\r", "OBJID\t13\r", "V10\t10\r"})
        EXPECT_TRUE(record.contains(QLatin1String(line))) << line;

    // Without --diameter the product's first connection size is taken.
    const QJsonObject first = RunJson({"--product", "20001:0:0:0:0:0", "--flow", "0"});
    EXPECT_EQ(first.value("InnerDIM").toInt(), 250);
    // With zero flow the velocity is exactly 0, not merely small.
    EXPECT_EQ(first.value("velocity").toDouble(), 0);

    // NR rates the levels instead of summing them.
    const QJsonObject nr = RunJson(
        {"--product", "20001", "--flow", "0", "--lwbefore", "70,72,74,76,78,80,82,84", "--unit", "NR"});
    EXPECT_EQ(nr.value("sumlwbefore").toDouble(), 89); // 8 kHz: (84 + 8) / 1.03 = 89.3
    EXPECT_EQ(r.value("sumlwbefore").toDouble(), 88);  // dB(A): 87.9
}

TEST_F(SilencerCli, SizedFamilyTakesDiameterThroughItsTableAndTheLengthAfterAssignment)
{
    const QJsonObject r =
        RunJson({"--product", "112529", "--flow", "300", "--diameter", "250", "--length", "1200"});
    EXPECT_EQ(r.value("InnerDIM").toInt(), 250);
    // The outer size comes from the family's own table (355 for 250 here, 280 for 160 below),
    // since the product has no measures.
    EXPECT_EQ(r.value("OuterDIM").toInt(), 355);
    // The length option's 100 mm go to the length before the assignment; the selection sets it afterwards.
    EXPECT_EQ(r.value("length1").toInt(), 1200);
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("KSU50 250 355 1200"));
    EXPECT_NEAR(r.value("pressure").toDouble(), 3.362150, 1e-5);
    // Variant 50 with zero rows: linear L + 1 below 1000 Hz, power 10 L at 8 kHz.
    const std::vector<double> attenuation = Numbers(r.value("attenuation"));
    ASSERT_EQ(attenuation.size(), 8u);
    EXPECT_NEAR(attenuation[0], 2.2, 1e-9);
    EXPECT_NEAR(attenuation[7], 12, 1e-9);
    EXPECT_TRUE(r.value("exchangeRecord").toString().contains(QStringLiteral("D1\t250\r")));

    // By its model name, ignoring case.
    const QJsonObject byModel =
        RunJson({"--product", "ksu", "--flow", "300", "--diameter", "250", "--length", "1200"});
    EXPECT_EQ(byModel.value("key").toString(), r.value("key").toString());

    // Without --length the largest standard length.
    const QJsonObject longest = RunJson({"--product", "112529", "--diameter", "160", "--flow", "0"});
    EXPECT_EQ(longest.value("length1").toInt(), 1200);
    EXPECT_EQ(longest.value("OuterDIM").toInt(), 280);
}

namespace {

using test::BadInputCase;

// Combines the catalogue fixture with one BadInputCase per instance.
struct SilencerCliBadInput : SilencerCli, ::testing::WithParamInterface<BadInputCase>
{
};

// Each bad input must give the expected exit code, print nothing to standard output, and put one
// message with the tool's prefix and the expected text on standard error.
TEST_P(SilencerCliBadInput, FailsWithOneClearMessage)
{
    const BadInputCase& c = GetParam();
    const CliResult r = Run(c.args, c.withData);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zentrasound-cli: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.expected))) << r.err.toStdString();
}

// Each case gives a name, the arguments, the exit code, a substring of the message and, for two
// cases, withData false. Exit code 2 appears for unknown options, a missing product, a missing
// value and a missing flow; 1 for every other case.
const BadInputCase BadInputCases[] = {
    {"UnknownProduct", {"--product", "99999"}, 1, "unknown product \"99999\""},
    {"NumberNotUnique", {"--product", "20002"}, 1, "not unique"},
    {"BendWithoutSize", {"--product", "32101"}, 1, "--width W and --height H"},
    {"NoMeasureData", {"--product", "20003"}, 1, "No measure data found on product CSB bare"},
    {"NoConnectionOfDiameter",
     {"--product", "20001", "--diameter", "160"},
     1,
     "no connection of diameter 160"},
    {"SizedWithoutDiameter", {"--product", "112529"}, 1, "--diameter"},
    {"SizedNotBuiltInDiameter",
     {"--product", "112529", "--diameter", "630"},
     1,
     "not built in diameter 630; it is built in 100, 125, 160, 200, 250, 315, 400, 500"},
    {"NoFlow", {"--product", "20001"}, 2, "silencer needs the flow: --flow Q"},
    // Three products carry this name (ignoring case), two of them the same number.
    {"ProductNameOfSeveral",
     {"--product", "csa 315-900", "--flow", "100"},
     1,
     "\"csa 315-900\" names 3 products; give a key or a product name: "},
    {"UnknownName", {"--product", "CSA 400", "--flow", "100"}, 1, "unknown product \"CSA 400\""},
    {"SevenLevels", {"--product", "20001", "--lwbefore", "1,2,3,4,5,6,7"}, 1, "eight levels"},
    {"LevelNotANumber", {"--product", "20001", "--lwbefore", "1,2,3,4,5,6,7,x"}, 1, "8000 Hz"},
    {"FlowNotANumber", {"--product", "20001", "--flow", "lots"}, 1, "--flow"},
    {"NegativeFlow", {"--product", "20001", "--flow", "-5"}, 1, "--flow: -5 is outside 0 to 100000 l/s"},
    {"UnknownUnit", {"--product", "20001", "--unit", "dB"}, 1, "--unit"},
    {"UnknownSystem", {"--product", "20001", "--system", "3"}, 1, "--system"},
    {"MissingDataFolder", {"--product", "20001", "--data", "/nonexistent/folder"}, 1, "cannot open", false},
    {"UnknownOption", {"--product", "20001", "--colour", "red"}, 2, "unexpected argument \"--colour\""},
    {"NoProduct", {"--flow", "100"}, 2, "--product"},
    {"OptionWithoutValue", {"--product", "20001", "--flow"}, 2, "option --flow needs a value", false},
};
// The empty prefix leaves the test names to CaseName, built from each case.
INSTANTIATE_TEST_SUITE_P(, SilencerCliBadInput, ::testing::ValuesIn(BadInputCases), CaseName);

} // namespace

TEST_F(SilencerCli, DataFileThatIsNotALibraryIsNamed)
{
    // Replaces the catalogue SetUp wrote; the error must name the file it could not read.
    data.write(QStringLiteral("Silencer.dlb"), "not a library");
    const CliResult corrupt = Run({"--product", "20001"});
    EXPECT_EQ(corrupt.exitCode, 1) << corrupt.err.toStdString();
    EXPECT_TRUE(corrupt.err.contains(QStringLiteral("Silencer.dlb"))) << corrupt.err.toStdString();
}
