/*
 * Runs the command-line tool's component command on JSON descriptions of single duct components
 * and compares the computed attenuation, regenerated sound, pressure and levels with values the
 * test works out from the same formulas. The ComponentCli fixture writes small damper, terminal
 * and hood libraries into a temporary folder before each test, and its Run overloads write the
 * component JSON there and pass the folder as --data. Parameterised suites cover damper working
 * points, hood placements, malformed input that must exit with 1 and wrong usage that must exit
 * with 2. A second part asks for each keyed class's template, runs its example against the shipped
 * catalogue and checks that every input key comes back unchanged.
 */
#include "clitest.h"

#include "components/componentkeys.h"
#include "library/libraryfile.h"

#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

using namespace zs;

namespace {

// Octave band centres in Hz, indexed like the eight-number spectra; the hood test uses them in its
// reflection formula.
constexpr std::array<double, 8> Frequencies{63, 125, 250, 500, 1000, 2000, 4000, 8000};

using test::CliResult;

using test::CaseName;

// Δp = k q² through the flows 100 and 400 l/s.
TCurve SquareLawCurve(int id, double k)
{
    // Fixing the span at 100 l/s means a flow of 50 l/s lies below every damper curve, which the
    // BelowTheSmallestCurveFlow case relies on.
    return test::SquareLawCurve(id, k, 100, 400);
}

TSoundPoint Point(double flow, double pressure, double level)
{
    // The same level in all eight bands, so the damper's generation can be compared as one number
    // repeated.
    RealSpectrum spectrum;
    spectrum.fill(level);
    return test::SoundPoint(flow, pressure, spectrum);
}

// Fully open (100 %) at 0.001 q², half open (50 %) at 0.004 q²; two sound
// points at 200 l/s on these curves.
QByteArray DamperLibrary()
{
    VHashProduct damper;
    damper.ProductId = 9001;
    damper.ClassName = QStringLiteral("VCircDamper");
    damper.ModelName = QStringLiteral("SPI");
    damper.ProductName = QStringLiteral("SPI 200");
    damper.NominalFlow = 150;
    damper.NominalPressure = 60;
    // Ids 1 and 3 with 0.001 and 0.004 give 0.001·200² = 40 Pa and 0.004·200² = 160 Pa at 200 l/s,
    // the pressures of the two sound points.
    damper.Curves = {SquareLawCurve(1, 0.001), SquareLawCurve(3, 0.004)};
    damper.SoundPoints = {Point(200, 40, 40), Point(200, 160, 52)};

    // A copy under class VIrisDamper and id 9002, giving the bad-input cases a known product whose
    // class the damper calculation refuses.
    VHashProduct other = damper;
    other.ProductId = 9002;
    other.ClassName = QStringLiteral("VIrisDamper");
    return WriteLibraryRecords({&damper, &other});
}

// A diffuser with one curve: 0.004 q² Pa, total 10 + 20 lg q dB; and a low-impulse device.
QByteArray TerminalLibrary()
{
    VHashProduct diffuser;
    diffuser.ProductId = 5001;
    diffuser.KeyPartA = 1;
    diffuser.ClassName = QStringLiteral("VCircDiffusorCirc");
    diffuser.ModelName = QStringLiteral("TDC");
    diffuser.ProductName = QStringLiteral("TDC 160");
    diffuser.NominalFlow = 80;
    diffuser.NominalPressure = 5;
    TCurve curve;
    curve.CurveId = 1;
    curve.PressureCoefficient = 0.004;
    curve.TotalIntercept = 10;
    curve.TotalSlope = 20;
    // Added to the total per band: at 100 l/s the total 10 + 20 lg 100 = 50 dB gives 48, 49, 50,
    // 47, 44, 41, 38, 35, as the diffuser test expects.
    curve.BandCorrection = {-2, -1, 0, -3, -6, -9, -12, -15};
    diffuser.Curves = {curve};

    // Same data under class VLowImpulsCirc and id 5002, so asking for it as a diffuser must fail
    // with a class mismatch.
    VHashProduct lowImpulse = diffuser;
    lowImpulse.ProductId = 5002;
    lowImpulse.ClassName = QStringLiteral("VLowImpulsCirc");
    return WriteLibraryRecords({&diffuser, &lowImpulse});
}

// A roof hood of 315 mm with ptal 1.5 and its fully open band curve.
QByteArray HoodLibrary()
{
    VHashProduct hood;
    hood.ProductId = 7001;
    hood.KeyPartA = 1;
    hood.ClassName = QStringLiteral("VCircRoofTop");
    hood.ModelName = QStringLiteral("RH");
    hood.ProductName = QStringLiteral("RH 315");
    hood.ConnectionSizeText = QStringLiteral("315");
    TCurve curve;
    curve.CurveId = 1;
    curve.PressureCoefficient = 1.5;
    // Each band's generation is intercept + slope·lg v + 10 lg S, the formula the hood test
    // reproduces.
    curve.BandIntercept = {52, 50, 48, 46, 44, 42, 40, 38};
    curve.BandSlope = {30, 30, 32, 32, 34, 34, 36, 36};
    hood.Curves = {curve};
    return WriteLibraryRecords({&hood});
}

std::vector<double> Numbers(const QJsonValue& value)
{
    // A value that is not an array gives an empty vector, which the size assertions then catch.
    std::vector<double> numbers;
    for (const QJsonValue v : value.toArray())
        numbers.push_back(v.toDouble());
    return numbers;
}

QJsonArray Flat(double level)
{
    // Eight equal band levels, the shape every lwbefore and soundgeneration input takes here.
    QJsonArray bands;
    for (int k = 0; k < 8; ++k)
        bands.append(level);
    return bands;
}

double CircleArea(double diameterMm)
{
    // Area in m² from a diameter in mm; 200 mm gives π/4·0.2² ≈ 0.0314 m².
    return std::numbers::pi / 4 * diameterMm / 1000 * diameterMm / 1000;
}

// Lw before less the attenuation, with the regenerated sound added where there is some.
double LevelAfter(double before, double attenuation, int generation)
{
    // Energies are summed: 60 dB before, 0.3 dB attenuation and 20 dB regenerated give 10
    // lg(10^5.97 + 10^2) ≈ 59.7 dB; a generation of 0 counts as no source at all, not as a 0 dB
    // one.
    const double passed = std::pow(10.0, (before - attenuation) / 10);
    return 10 * std::log10(passed + (generation == 0 ? 0.0 : std::pow(10.0, generation / 10.0)));
}

struct ComponentCli : ::testing::Test
{
    // A fresh temporary folder per test; tests that need other files write them into it beside the
    // libraries.
    test::TempFolder data;

    void SetUp() override
    {
        data.write(QStringLiteral("Damper.dlb"), DamperLibrary());
        data.write(QStringLiteral("KLIMOR.dlb"), TerminalLibrary());
        data.write(QStringLiteral("Hood.dlb"), HoodLibrary());
    }

    CliResult Run(const QStringList& args) { return test::RunCli(args); }

    CliResult Run(const QJsonObject& component)
    {
        // Always overwrites component.json, so successive runs in one test reuse the same file
        // name.
        data.write(QStringLiteral("component.json"), QJsonDocument(component).toJson());
        return Run({"component", data.path(QStringLiteral("component.json")), "--data", data.root()});
    }

    QJsonObject RunJson(const QJsonObject& component)
    {
        const CliResult r = Run(component);
        // A non-zero exit is recorded but not fatal; the test then works on whatever the output
        // parses to, possibly an empty object.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
};

TEST_F(ComponentCli, StraightDuctTakesOneDiameterAndComputesAsThePanel)
{
    const QJsonObject r = RunJson({{"classtype", "VCircStraight"},
                                   {"d1", 200},
                                   {"length1", 3000},
                                   {"flow", 100},
                                   {"lwbefore", Flat(60)}});
    EXPECT_EQ(r.value("classtype").toString(), QStringLiteral("VCircStraight"));
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("ZV 200 3000"));
    EXPECT_EQ(r.value("d2").toInt(), 200);

    // 3 m of the smallest diameter class; flow noise 10 + 50 lg v + 10 lg S on the duct shape.
    const std::array<double, 8> perMetre{0.1, 0.1, 0.15, 0.15, 0.3, 0.3, 0.3, 0.3};
    const std::array<double, 8> shape{-4, -5, -6, -8, -9, -10, -20, -30};
    const double area = CircleArea(200);
    // 100 l/s is 0.1 m³/s; over 0.0314 m² that is about 3.18 m/s.
    const double v = 0.1 / area;
    // 10 + 50·0.503 + 10·(−1.503) ≈ 20.1 dB before the band shape is added.
    const double level = 10 + 50 * std::log10(v) + 10 * std::log10(area);
    const std::vector<double> attenuation = Numbers(r.value("attenuation"));
    const std::vector<double> generation = Numbers(r.value("soundgeneration"));
    const std::vector<double> after = Numbers(r.value("lwafter"));
    ASSERT_EQ(after.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        // Rounded to whole dB and clamped to 0..85: 63 Hz gives 20.1 − 4 ≈ 16 dB, while 8 kHz
        // gives 20.1 − 30 ≈ −10 and becomes 0.
        const int expected = std::clamp(static_cast<int>(std::nearbyint(level + shape[k])), 0, 85);
        EXPECT_NEAR(attenuation[k], 3 * perMetre[k], 1e-9) << k;
        EXPECT_EQ(generation[k], expected) << k;
        EXPECT_NEAR(after[k], LevelAfter(60, 3 * perMetre[k], expected), 1e-9) << k;
    }
    EXPECT_NEAR(r.value("velocity").toDouble(), v, 1e-9);
    EXPECT_EQ(r.value("sumlwbefore").toDouble(), 67); // 60 in every band, A-weighted
    EXPECT_EQ(r.value("sumlwafter").toDouble(), 66);
    EXPECT_GT(r.value("totalgeneration").toDouble(), 0);
    // A straight duct reports no pressure drop in this output.
    EXPECT_EQ(r.value("pressure").toDouble(), 0);

    // The level unit of the context: NR rates the bands, here 8 kHz: (60 + 8) / 1.03 = 66.0.
    const QJsonObject nr = RunJson({{"classtype", "VCircStraight"},
                                    {"d1", 200},
                                    {"lwbefore", Flat(60)},
                                    {"context", QJsonObject{{"unit", "NR"}}}});
    EXPECT_EQ(nr.value("currentnoiseunit").toString(), QStringLiteral("NR"));
    EXPECT_EQ(nr.value("sumlwbefore").toDouble(), 66);
}

TEST_F(ComponentCli, TeeGivesTheUnroundedBranchAttenuationAndNoNoiseWithoutBothFlows)
{
    // Path 1 -> 3 with opening 2 as the other one: 10 lg(160² / (160² + 200²)).
    QJsonObject tee{{"classtype", "VTee"}, {"dim1", 200},          {"dim2", 200},
                    {"dim3", 160},         {"imgindex", 13},       {"flow1", 200},
                    {"flow2", 100},        {"lwbefore", Flat(60)}, {"soundgeneration", Flat(50)}};
    // 25600 / 65600 ≈ 0.390, so about 4.09 dB unrounded, while the band attenuations come out as
    // the rounded 4.
    const double branch = std::abs(10 * std::log10(160.0 * 160 / (160.0 * 160 + 200.0 * 200)));
    const QJsonObject r = RunJson(tee);
    EXPECT_NEAR(r.value("attenuationBranch").toDouble(), branch, 1e-9);
    EXPECT_EQ(Numbers(r.value("attenuation")), std::vector<double>(8, 4));
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("ZQTY-200-200"));
    // The velocity uses flow1 of 200 l/s through the 200 mm opening.
    EXPECT_NEAR(r.value("velocity").toDouble(), 0.2 / CircleArea(200), 1e-9);
    const std::vector<double> generation = Numbers(r.value("soundgeneration"));
    EXPECT_NE(generation, std::vector<double>(8, 50)); // computed, not the value given
    EXPECT_NE(generation, std::vector<double>(8, 0));

    // With flow2 at 0 the regenerated sound drops to zero in every band, while the branch
    // attenuation stays the same.
    tee.insert("flow2", 0);
    const QJsonObject still = RunJson(tee);
    EXPECT_EQ(Numbers(still.value("soundgeneration")), std::vector<double>(8, 0));
    EXPECT_NEAR(still.value("attenuationBranch").toDouble(), branch, 1e-9);
    const std::vector<double> after = Numbers(still.value("lwafter"));
    ASSERT_EQ(after.size(), 8u);
    // 60 dB less the rounded 4 dB with nothing regenerated gives exactly 56.
    EXPECT_NEAR(after[0], 56, 1e-9);
}

// One working point: input flow and pressure, the flow and pressure the tool settles on, the
// position in percent, whether the point is in the working area, the flat generation level and a
// text standard error must hold, null for none.
struct DamperCase
{
    const char* name;
    double flow, pressure;
    double expectedFlow, expectedPressure, position;
    bool inside;
    double generation;
    const char* notice;
};

struct ComponentCliDamper : ComponentCli, ::testing::WithParamInterface<DamperCase>
{
};

TEST_P(ComponentCliDamper, FromTheLibraryGivesPositionAndWorkingArea)
{
    const DamperCase& c = GetParam();
    const CliResult run = Run(QJsonObject{{"classtype", "VCircDamper"},
                                          {"hkey", "9001:0:0:0:0:0"},
                                          {"flow", c.flow},
                                          {"pressure", c.pressure},
                                          {"lwbefore", Flat(60)}});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject r = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("SPI 200"));
    EXPECT_EQ(r.value("flow").toDouble(), c.expectedFlow) << c.flow;
    EXPECT_NEAR(r.value("pressure").toDouble(), c.expectedPressure, 1e-9) << c.flow;
    EXPECT_NEAR(r.value("position").toDouble(), c.position, 1e-9) << c.flow;
    EXPECT_EQ(r.value("insideworkingarea"), QJsonValue(c.inside)) << c.flow;
    EXPECT_EQ(Numbers(r.value("soundgeneration")), std::vector<double>(8, c.generation)) << c.flow;
    // A null notice requires standard error to be empty, so an unexpected warning fails the case.
    if (c.notice)
        EXPECT_TRUE(run.err.contains(QLatin1String(c.notice))) << run.err.toStdString();
    else
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// In the last case the raised point is 100 l/s at 0.001·100² = 10 Pa on the fully open curve; both
// outside cases report generation 0.
const DamperCase DamperCases[] = {
    // Between the curves at 200 l/s (40 and 160 Pa): 100 + (50 - 100) lg 2 / lg 4 = 75 %, and
    // two thirds of the way from the 160 Pa point to the 40 Pa point: 52 - 12 * 2/3.
    {"BetweenTheCurves", 200, 80, 200, 80, 75, true, 44, nullptr},
    // Above every sound point at this flow.
    {"AboveEverySoundPoint", 200, 200, 200, 200, 0, false, 0, "Warning: outside working area"},
    // Raised to the smallest curve flow; no pressure becomes the smallest curve pressure.
    {"BelowTheSmallestCurveFlow", 50, 0, 100, 10, 100, false, 0, "outside the damper's curves"},
};
INSTANTIATE_TEST_SUITE_P(, ComponentCliDamper, ::testing::ValuesIn(DamperCases), CaseName);

TEST_F(ComponentCli, DamperWithoutPressureWorksAtItsNominalPoint)
{
    // Without flow or pressure the damper takes the product's NominalFlow 150 and NominalPressure
    // 60.
    const QJsonObject nominal = RunJson({{"classtype", "VCircDamper"}, {"hkey", "9001:0:0:0:0:0"}});
    EXPECT_EQ(nominal.value("flow").toDouble(), 150);
    EXPECT_EQ(nominal.value("pressure").toDouble(), 60);
}

TEST_F(ComponentCli, BoxAttenuatesByItsLiningAndCutsTheBaffle)
{
    // Lining kind 1, branch of 250 mm in the end wall.
    const std::array<double, 8> alfa{0.1, 0.2, 0.53, 0.74, 0.78, 0.75, 0.77, 0.5};
    // Area of the 250 mm connection, the divisor of the baffled formula below.
    const double branchArea = CircleArea(250);
    QJsonObject box{{"classtype", "VBox"},
                    {"Width", 600},
                    {"height", 400},
                    {"lenght", 1000},
                    {"isoindex", 1},
                    {"h_circ", true},
                    {"c_circ", true},
                    {"c_side", false},
                    {"c_dim", 250},
                    {"lwbefore", Flat(70)},
                    {"soundgeneration", Flat(30)}};
    const QJsonObject plain = RunJson(box);
    std::vector<double> expected;
    for (const double a : alfa) // end-wall formula: 1.05 a^1.4 P / A of the end wall
        expected.push_back(std::nearbyint(1.05 * std::pow(a, 1.4) * 2.0 / 0.24));
    EXPECT_EQ(Numbers(plain.value("attenuation")), expected);
    // The given soundgeneration of 30 dB is not kept: the box regenerates nothing.
    EXPECT_EQ(Numbers(plain.value("soundgeneration")), std::vector<double>(8, 0));
    EXPECT_EQ(plain.value("baffle"), QJsonValue(false));
    EXPECT_EQ(plain.value("c_circ"), QJsonValue(true));

    // A double-sided baffle, end wall to end wall, wider than the box: cut to its width.
    box.insert("baffle", true);
    box.insert("baffleside", false);
    box.insert("baffleIso", true);
    box.insert("bafflewidth", 800);
    box.insert("baffleheight", 300);
    const QJsonObject baffled = RunJson(box);
    EXPECT_EQ(baffled.value("baffle"), QJsonValue(true));
    EXPECT_EQ(baffled.value("baffleIso"), QJsonValue(true));
    EXPECT_EQ(baffled.value("bafflewidth").toDouble(), 600);
    // The box walls give 2·(0.4 + 0.6 + 0.24) = 2.48 m², and both faces of the baffle cut to 0.6 ×
    // 0.3 m add 0.36 m², 2.84 m² in all.
    const double lined = 2 * (1.0 * 0.4 + 1.0 * 0.6 + 0.4 * 0.6) + 2 * 0.6 * 0.3;
    expected.clear();
    for (const double a : alfa)
        expected.push_back(std::max(0.0, std::nearbyint(10 * std::log10(a * lined / branchArea))));
    EXPECT_EQ(Numbers(baffled.value("attenuation")), expected);
    const std::vector<double> after = Numbers(baffled.value("lwafter"));
    ASSERT_EQ(after.size(), 8u);
    // The box adds nothing to the 30 dB input here, so the level after is the plain difference.
    EXPECT_NEAR(after[7], 70 - expected[7], 1e-9);
}

struct ComponentCliHood : ComponentCli, ::testing::WithParamInterface<int>
{
};

TEST_P(ComponentCliHood, FromTheLibraryReflectsByThePlacement)
{
    const int placement = GetParam();
    const double area = CircleArea(315);
    // 0.3 m³/s over about 0.0779 m² is roughly 3.85 m/s.
    const double v = 0.3 / area;
    const std::array<double, 8> intercept{52, 50, 48, 46, 44, 42, 40, 38};
    const std::array<double, 8> slope{30, 30, 32, 32, 34, 34, 36, 36};
    QJsonObject hood{{"classtype", "VCircRoofTop"}, {"hkey", "7001:1:0:0:0:0"}, {"flow", 300}};
    if (placement != 2) // 2 is the default
        hood.insert("context", QJsonObject{{"placement", placement}});
    const QJsonObject r = RunJson(hood);
    EXPECT_EQ(r.value("connectiondim").toInt(), 315);
    // With no airdirection in the input the output reports 1.
    EXPECT_EQ(r.value("airdirection").toInt(), 1);
    EXPECT_NEAR(r.value("velocity").toDouble(), v, 1e-9);
    // v²·0.6 times the curve's coefficient 1.5: about 14.8·0.6·1.5 ≈ 13.3 Pa.
    EXPECT_NEAR(r.value("pressure").toDouble(), v * v * 0.6 * 1.5, 1e-9);
    const std::vector<double> attenuation = Numbers(r.value("attenuation"));
    const std::vector<double> generation = Numbers(r.value("soundgeneration"));
    ASSERT_EQ(attenuation.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        // x is √S over 343 m/s times 4πf; the reflection is 10 lg(4π / (placement·x²) + 1), so the
        // larger placement value 8 gives less attenuation than 2.
        const double x = std::sqrt(area) / 343 * 4 * std::numbers::pi * Frequencies[k];
        EXPECT_NEAR(attenuation[k], 10 * std::log10(4 * std::numbers::pi / placement / (x * x) + 1), 1e-9)
            << placement << " " << k;
        EXPECT_EQ(generation[k],
                  std::nearbyint(std::log10(v) * slope[k] + intercept[k] + 10 * std::log10(area)))
            << k;
    }
}

INSTANTIATE_TEST_SUITE_P(, ComponentCliHood, ::testing::Values(2, 8),
                         [](const auto& info) { return "Placement" + std::to_string(info.param); });

TEST_F(ComponentCli, DiffuserTakesTheJsonOverItsProductAndKeepsThePressureOnItsCurve)
{
    const CliResult run = Run(QJsonObject{
        {"classtype", "VCircDiffusorCirc"}, {"hkey", "5001:1:0:0:0:0"}, {"flow", 100}, {"pressure", 10}});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject r = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(r.value("productname").toString(), QStringLiteral("TDC 160"));
    EXPECT_EQ(r.value("flow").toDouble(), 100); // not the product's 80
    // The only curve gives 0.004 * 100² Pa, and 10 + 20 lg 100 = 50 dB on its band corrections.
    EXPECT_NEAR(r.value("pressure").toDouble(), 40, 1e-9);
    // The run still succeeds, with the warning about the curves on standard error.
    EXPECT_TRUE(run.err.contains(QStringLiteral("outside the device's curves"))) << run.err.toStdString();
    EXPECT_EQ(Numbers(r.value("soundgeneration")), (std::vector<double>{48, 49, 50, 47, 44, 41, 38, 35}));
}

// A malformed input: the raw file text and a fragment its single error message must contain.
struct BadJsonCase
{
    const char* name;
    const char* json;
    const char* expected;
};

struct ComponentCliBadInput : ComponentCli, ::testing::WithParamInterface<BadJsonCase>
{
};

TEST_P(ComponentCliBadInput, FailsWithOneClearMessage)
{
    const BadJsonCase& c = GetParam();
    data.write(QStringLiteral("bad.json"), c.json);
    const CliResult r = Run({"component", data.path(QStringLiteral("bad.json")), "--data", data.root()});
    // Every failure must exit with 1, print nothing on standard output and begin its message with
    // the tool's name prefix.
    EXPECT_EQ(r.exitCode, 1) << c.json << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << c.json;
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zentrasound-cli: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expected))) << c.json << ": " << r.err.toStdString();
}

// Cases run from JSON syntax through value types and ranges to context keys and product lookup;
// the last names own.dlb, a library the fixture never writes.
const BadJsonCase BadJsonCases[] = {
    {"NotAnObject", R"([1, 2])", "expected one JSON object"},
    {"NotJson", R"({"classtype": "VCircStraight", "d1": )", "not JSON"},
    {"NoClassType", R"({"d1": 200})", "\"classtype\" must name"},
    {"UnknownClass", R"({"classtype": "VFlexHose"})", "unknown component class \"VFlexHose\""},
    {"CircularSilencer", R"({"classtype": "VCircSilencer"})", "silencer command"},
    {"RectangularBendSilencer", R"({"classtype": "VRectBendSilencer"})", "silencer command"},
    {"RoomMarker", R"({"classtype": "VDummyLocal"})", "room marker"},
    {"TextForANumber", R"({"classtype": "VCircBend", "d1": "wide"})", "\"d1\": \"wide\" is not a number"},
    {"FractionForAWholeNumber", R"({"classtype": "VCircBend", "d1": 125.5})",
     "\"d1\": \"125.5\" is not a whole number"},
    {"NegativeFlow", R"({"classtype": "VCircBend", "flow": -10})", "must not be negative"},
    {"ThreeLevels", R"({"classtype": "VCircBend", "lwbefore": [1, 2, 3]})", "eight numbers"},
    {"ObjectAsAValue", R"({"classtype": "VCircBend", "label": {"a": 1}})", "\"label\": a value must be"},
    {"UnknownTeePath", R"({"classtype": "VTee", "imgindex": 14})", "not one of 12, 13, 23"},
    {"UnknownCalculationMode", R"({"classtype": "VCircBend", "context": {"calcmode": 3}})",
     "context.calcmode"},
    {"UnknownUnit", R"({"classtype": "VCircBend", "context": {"unit": "dB"}})", "context.unit"},
    {"UnknownContextKey", R"({"classtype": "VCircBend", "context": {"room": 1}})", "unknown key \"room\""},
    {"ProductOfAPlainDuctPart", R"({"classtype": "VCircBend", "hkey": "9001:0:0:0:0:0"})",
     "VCircBend takes no product"},
    {"DamperWithoutProduct", R"({"classtype": "VCircDamper"})", "give its key as \"hkey\""},
    {"UnknownProduct", R"({"classtype": "VCircDamper", "hkey": "1234:0:0:0:0:0"})",
     "unknown product \"1234:0:0:0:0:0\""},
    {"UnsupportedDamperClass", R"({"classtype": "VCircDamper", "hkey": "9002:0:0:0:0:0"})",
     "VIrisDamper not supported"},
    {"ProductOfAnotherClass", R"({"classtype": "VCircDiffusorCirc", "hkey": "5002:1:0:0:0:0"})",
     "is a VLowImpulsCirc, not a"},
    {"OwnLibraryMissing", R"({"classtype": "VGenericHood", "hkey": "x"})", "own.dlb: cannot open"},
};
INSTANTIATE_TEST_SUITE_P(, ComponentCliBadInput, ::testing::ValuesIn(BadJsonCases), CaseName);

struct UsageCase
{
    const char* name;
    QStringList args;
};

using ComponentCliUsage = ::testing::TestWithParam<UsageCase>;

// The fixture is not used and a.json and b.json are never created, so the exit code alone must
// show the usage error.
TEST_P(ComponentCliUsage, WrongUsageExitsWithTwo)
{
    const QStringList& args = GetParam().args;
    const CliResult r = test::RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

const UsageCase UsageCases[] = {
    {"NoFile", {"component"}},
    {"TwoFiles", {"component", "a.json", "b.json"}},
    {"DataWithoutFolder", {"component", "a.json", "--data"}},
};
INSTANTIATE_TEST_SUITE_P(, ComponentCliUsage, ::testing::ValuesIn(UsageCases), CaseName);

TEST_F(ComponentCli, BadFilesFailAndUnusedKeysAreNamed)
{
    // A library that is not one, a file that is not there.
    data.write(QStringLiteral("Damper.dlb"), "not a library");
    const CliResult corrupt = Run(QJsonObject{{"classtype", "VCircDamper"}, {"hkey", "9001:0:0:0:0:0"}});
    EXPECT_EQ(corrupt.exitCode, 1);
    EXPECT_TRUE(corrupt.err.contains(QStringLiteral("Damper.dlb"))) << corrupt.err.toStdString();
    // This file is never written; the message must say it cannot be opened.
    const CliResult missing = Run({"component", data.path(QStringLiteral("none.json"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot open"))) << missing.err.toStdString();

    // A key the class does not use is named, and the rest computed.
    const CliResult unused = Run(QJsonObject{{"classtype", "VBox"}, {"length", 1000}});
    EXPECT_EQ(unused.exitCode, 0) << unused.err.toStdString();
    EXPECT_TRUE(unused.err.contains(QStringLiteral("VBox does not use \"length\"")))
        << unused.err.toStdString();
}

} // namespace

namespace {

const QString ShippedData = QStringLiteral(ZS_PROGRAM_DIR "/Data");

// Values a class reads only with others: the alternatives the examples leave
// out (null: a key of the example the alternative leaves out).
const std::map<QString, QJsonObject> Alternatives{
    {QStringLiteral("VBox"),
     {{"h_circ", true},
      {"H_dim", 250},
      {"h_width", QJsonValue()},
      {"h_height", QJsonValue()},
      {"c_circ", false},
      {"c_width", 400},
      {"c_height", 300},
      {"c_dim", QJsonValue()}}},
    {QStringLiteral("VFanObject"), {{"airdirection", 2}}},
    {QStringLiteral("VCircRoofTop"), {{"airdirection", 2}}},
    {QStringLiteral("VGenericHood"), {{"airdirection", 2}}},
};

// The output gives these as results, not as they were read; the class is the product's.
const QStringList Results{"attenuation", "soundgeneration", "pressure", "flow", "classtype"};

class ComponentTemplate : public ::testing::TestWithParam<QString>
{
};

// Every key the template lists must have a meaning; the example and any listed alternative must
// then compute without an ignored-key warning and return each input key, except the result keys,
// with the value read.
TEST_P(ComponentTemplate, TheExampleComputesAndEveryKeyIsRead)
{
    test::TempFolder folder;
    const QString className = GetParam();
    const CliResult shown = test::RunCli({"component", "--template", className, "--data", ShippedData});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QJsonObject described = QJsonDocument::fromJson(shown.out).object();
    EXPECT_EQ(described.value("classtype").toString(), className);
    for (const QJsonValue key : described.value("keys").toArray())
        EXPECT_FALSE(key.toObject().value("meaning").toString().isEmpty())
            << key.toObject().value("key").toString().toStdString();

    std::vector<QJsonObject> inputs{described.value("example").toObject()};
    // A null value removes that key from the copy and any other value sets it, so the alternative
    // swaps one group of keys for another, as VBox trades a circular end-wall connection for a
    // rectangular one.
    if (const auto it = Alternatives.find(className); it != Alternatives.end()) {
        QJsonObject other = inputs.front();
        for (auto v = it->second.begin(); v != it->second.end(); ++v) {
            if (v.value().isNull())
                other.remove(v.key());
            else
                other.insert(v.key(), v.value());
        }
        inputs.push_back(other);
    }
    for (const QJsonObject& input : inputs) {
        SCOPED_TRACE(QJsonDocument(input).toJson(QJsonDocument::Compact).toStdString());
        folder.write(QStringLiteral("c.json"), QJsonDocument(input).toJson());
        const CliResult run =
            test::RunCli({"component", folder.path(QStringLiteral("c.json")), "--data", ShippedData});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Any "does not use" warning means the example carries a key its class ignores.
        EXPECT_FALSE(run.err.contains(QStringLiteral("does not use"))) << run.err.toStdString();
        const QJsonObject output = QJsonDocument::fromJson(run.out).object();
        for (auto it = input.begin(); it != input.end(); ++it) {
            if (Results.contains(it.key()))
                continue;
            // A key absent from the output gives an undefined value and so fails against the value
            // given.
            EXPECT_EQ(output.value(it.key()).toVariant(), it.value().toVariant())
                << it.key().toStdString() << ": " << QJsonDocument(output).toJson().toStdString();
        }
    }
}

// One instance per class that KeyedComponentClasses() returns, named after the class.
INSTANTIATE_TEST_SUITE_P(, ComponentTemplate, ::testing::ValuesIn(KeyedComponentClasses()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(ComponentTemplateRefusal, AClassWithoutKeysListsTheClasses)
{
    // An unknown class, a silencer and a room marker all fail with 1, and the message must list
    // keyed classes such as VCircBend and VCircDamper.
    for (const char* name : {"VFlexHose", "VCircSilencer", "VDummyLocal"}) {
        const CliResult r = test::RunCli({"component", "--template", name, "--data", ShippedData});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_TRUE(r.err.contains(QStringLiteral("VCircBend, VCircDamper"))) << r.err.toStdString();
    }
}

} // namespace
