/*
 * Tests for the round and rectangular dampers. For the round damper, the position comes from the
 * product's pressure curves that bracket the working point. SetProduct fills the curve count, the
 * ranges and the key, and flow noise is interpolated from measured sound points. For the
 * rectangular damper, the tests cover the blockage factor, velocity, flow noise by blade kind and
 * the XML round trip. Fixture tests run inside a temporary settings folder with a current project
 * installed, and table-driven cases are named after their name field.
 */
#include "components/dampers.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/product.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/settings.h"
#include "xml/xmltree.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace zs;

namespace {

// Members are built in declaration order: the temporary folder exists before the settings guard
// points at it, and the project exists before it is installed as current. Destruction runs in
// reverse, so the guards are undone before the folder goes away.
class DamperTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// Δp = K q² through (q1, K q1²) and (q2, K q2²).
TCurve SquareLawCurve(int id, double k, double q1 = 5, double q2 = 20)
{
    // Example: K = 0.2 gives 5 Pa at 5 l/s, 80 Pa at 20 l/s and 20 Pa at 10 l/s, which is why
    // setting 50 (id 3, K 0.2) meets 20 Pa at the tests' flow of 10.
    return test::SquareLawCurve(id, k, q1, q2);
}

TSoundPoint Point(double flow, double pressure, const RealSpectrum& spectrum)
{
    return test::SoundPoint(flow, pressure, spectrum);
}

// base, base + 1, ..., base + 7.
RealSpectrum Ramp(double base)
{
    RealSpectrum bands{};
    for (std::size_t k = 0; k < BandCount; ++k)
        bands[k] = base + static_cast<double>(k);
    return bands;
}

// Integer twin of Ramp, used for expected spectra after Calculate has rounded the interpolated
// levels.
WholeSpectrum WholeRamp(int base)
{
    WholeSpectrum bands{};
    for (std::size_t k = 0; k < BandCount; ++k)
        bands[k] = base + static_cast<int>(k);
    return bands;
}

// The product key is 9001 with part A = 1, which later shows up as the hkey "9001:1:0:0:0:0".
// Nominal flow 10 and pressure 40 become the damper's flow and pressure after SetProduct.
VHashProduct DamperProduct(std::vector<TCurve> curves, TSoundPointArray points = {})
{
    VHashProduct p;
    p.ProductId = 9001;
    p.KeyPartA = 1;
    p.ClassName = QStringLiteral("VCircDamper");
    p.ModelName = QStringLiteral("SPI");
    p.ProductName = QStringLiteral("SPI 160");
    p.Manufacturer = QStringLiteral("Maker");
    p.NominalFlow = 10;
    p.NominalPressure = 40;
    p.Curves = std::move(curves);
    p.SoundPoints = std::move(points);
    return p;
}

// Names a parameterised case after its name field.
using test::CaseName;

template <typename Case> using DamperCases = test::CasesOf<DamperTest, Case>;

struct PositionCase
{
    const char* name;
    double pressure;
    double position;
};

using DamperPosition = DamperCases<PositionCase>;

// Checks both the returned value and the position field, so DamperPosition must also store its
// result.
TEST_P(DamperPosition, BetweenTheBracketingCurves)
{
    // At 10 l/s the setting-50 curve gives 20 Pa and the setting-75 curve 80 Pa.
    const PositionCase& c = GetParam();
    VCircDamper damper;
    damper.SetProduct(DamperProduct({SquareLawCurve(3, 0.2), SquareLawCurve(4, 0.8)}));
    damper.flow = 10;
    damper.pressure = c.pressure;
    EXPECT_NEAR(damper.DamperPosition(), c.position, 1e-9) << c.pressure;
    EXPECT_NEAR(damper.position, c.position, 1e-9) << c.pressure;
}

// Worked example at 40 Pa: the bracket is 20 Pa (setting 50) to 80 Pa (setting 75), so 50 +
// 25·ln(40/20)/ln(80/20) = 50 + 12.5 = 62.5. The measured range spans 5 Pa (0.2·5²) to 320 Pa
// (0.8·20²). That is why 400 and 4.4 lie outside it, while 100, 10 and 0 lie inside it but outside
// 20–80 Pa at this flow.
const PositionCase PositionCases[] = {
    {"Pressure40", 40, 62.5}, // 50 + 25 ln 2 / ln 4
    {"Pressure30", 30, 50 + 25 * std::log(1.5) / std::log(4.0)},
    // Outside the measured pressures (above the largest p2, below the
    // smallest p1): no position rather than the first curve's setting.
    {"AboveTheMeasuredPressures", 400, 0},
    {"BelowTheMeasuredPressures", 4.4, 0},
    // Inside the measured range, but no curve at this flow reaches it from above or below.
    {"NoCurveReaches100", 100, 0},
    {"NoCurveReaches10", 10, 0},
    {"NoCurveReaches0", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(, DamperPosition, ::testing::ValuesIn(PositionCases), CaseName);

// 40 Pa lies between the two curves' 20 and 80 Pa, yet with one setting on both sides there is
// nothing to interpolate.
TEST_F(DamperTest, CurvesOfTheSameSettingGiveThatSetting)
{
    // Curve ids 1 and 20 are both the open setting (100).
    VCircDamper damper;
    damper.SetProduct(DamperProduct({SquareLawCurve(1, 0.2), SquareLawCurve(20, 0.8)}));
    damper.flow = 10;
    damper.pressure = 40;
    EXPECT_EQ(damper.DamperPosition(), 100);
}

// With no product at all, the position is 0 rather than an error.
TEST_F(DamperTest, PositionWithoutProductOrCurves)
{
    VCircDamper damper;
    damper.flow = 10;
    damper.pressure = 40;
    EXPECT_EQ(damper.DamperPosition(), 0);
    // A curve whose setting code is unknown is no curve.
    damper.SetProduct(DamperProduct({SquareLawCurve(16, 0.4)}));
    damper.pressure = 40;
    EXPECT_EQ(damper.curvecount, 0);
    EXPECT_EQ(damper.DamperPosition(), 0);
}

// Before any product, the bracket indices are -1 and the ranges hold the sentinels 10000 (minimum)
// and 0 (maximum).
TEST_F(DamperTest, ProductCurvesCountAndRanges)
{
    VCircDamper damper;
    EXPECT_EQ(damper.lowercurve, -1);
    EXPECT_EQ(damper.uppercurve, -1);
    EXPECT_EQ(damper.MinCurvePressure(), 10000);
    EXPECT_EQ(damper.MaxCurvePressure(), 0);
    EXPECT_EQ(damper.MinCurveFlow(), 10000);
    EXPECT_EQ(damper.MaxCurveFlow(), 0);

    damper.SetProduct(DamperProduct({SquareLawCurve(3, 0.2), SquareLawCurve(16, 1, 2, 40),
                                     SquareLawCurve(1, 0.8), SquareLawCurve(20, 0.1)}));
    // The ranges still include curve 16 even though it is not counted: 1600 = 1·40² and the flows
    // 2 and 40 come from it. The minimum 2.5 comes from id 20 at 5 l/s.
    EXPECT_EQ(damper.curvecount, 3); // id 16 has no setting
    EXPECT_TRUE(damper.hasopencurve);
    EXPECT_EQ(damper.MinCurvePressure(), 0.1 * 25);
    EXPECT_EQ(damper.MaxCurvePressure(), 1600);
    EXPECT_EQ(damper.MinCurveFlow(), 2);
    EXPECT_EQ(damper.MaxCurveFlow(), 40);
    EXPECT_EQ(damper.hkey, QStringLiteral("9001:1:0:0:0:0"));
    EXPECT_EQ(damper.modelname, QStringLiteral("SPI"));
    EXPECT_EQ(damper.flow, 10);
    EXPECT_EQ(damper.pressure, 40);

    damper.flow = 10;
    EXPECT_NEAR(damper.CurvePressureAtFlow(SquareLawCurve(3, 0.2)), 20, 1e-9);
    // A p1 of 0 counts as 0.0001 Pa in the pressure law.
    TCurve zeroStart = SquareLawCurve(3, 0.2);
    zeroStart.CurvePressure1 = 0;
    // With p1 taken as 0.0001, the law is p = p1·(q/q1)^n with n = ln(p1/p2)/ln(q1/q2). At q = 10,
    // q/q1 = 2.
    const double n = std::log(0.0001 / 80) / std::log(5.0 / 20);
    EXPECT_NEAR(damper.CurvePressureAtFlow(zeroStart), 0.0001 * std::pow(2.0, n), 1e-12);
    damper.flow = 0;
    EXPECT_EQ(damper.CurvePressureAtFlow(SquareLawCurve(3, 0.2)), 0);

    VCircDamper closedOnly;
    closedOnly.SetProduct(DamperProduct({SquareLawCurve(20, 0.2)}));
    EXPECT_FALSE(closedOnly.hasopencurve); // only id 1 counts as the open curve
}

// Writes a damper library holding the two-curve record, plus empty silencer, terminal and hood
// files, so that startup finds every store file.
TEST_F(DamperTest, SetProductKeepsTheDamperStoreRecord)
{
    ScopedStores stores;
    VHashProduct stored = DamperProduct({SquareLawCurve(3, 0.2), SquareLawCurve(4, 0.8)});
    const std::vector<const VHashProduct*> damperRecords{&stored};
    folder.write(QLatin1String(DamperFileName), WriteLibraryRecords(damperRecords));
    for (const char* name : {SilencerFileName, TerminalFileName, HoodFileName})
        folder.write(QLatin1String(name), WriteLibraryRecords({}));
    CreateStartupStores(false, folder.root() + QStringLiteral("/"));
    ASSERT_NE(DamperStore()->FindProduct(ProductKey(stored)), nullptr);

    VCircDamper damper;
    // The given record has no curves, yet the two curves that follow come from the store record
    // under the same key.
    damper.SetProduct(DamperProduct({})); // same key, no curves of its own
    ASSERT_NE(damper.Product(), nullptr);
    EXPECT_EQ(damper.Product()->Curves.size(), 2u);
    EXPECT_EQ(damper.curvecount, 2);
    // A copy, not the store's record.
    EXPECT_NE(damper.Product(), DamperStore()->FindProduct(ProductKey(stored)));
}

// inside is the expected result of InsideWorkingArea for the case's flow and pressure; expected is
// the rounded spectrum.
struct SoundPointCase
{
    const char* name;
    TSoundPointArray points;
    double flow;
    double pressure;
    WholeSpectrum expected;
    bool inside;
};

using DamperFlowNoise = DamperCases<SoundPointCase>;

TEST_P(DamperFlowNoise, FromTheSoundPoints)
{
    const SoundPointCase& c = GetParam();
    VCircDamper damper;
    damper.SetProduct(DamperProduct({}, c.points));
    damper.flow = c.flow;
    damper.pressure = c.pressure;
    // Prefilling with 99 makes the all-zero expectations prove that Calculate overwrote every
    // band.
    damper.soundgeneration.fill(99);
    EXPECT_EQ(damper.InsideWorkingArea(), c.inside) << c.name;
    damper.Calculate();
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(damper.SoundGeneration(k), c.expected[static_cast<std::size_t>(k)])
            << c.name << ", band " << k;
}

// First case: the working point sits on the point at (100, 50), whose levels round half to even
// (40.5→40, 41.5→42, 42.5→42, 43.5→44) and otherwise to nearest (44.4→44, 44.6→45). The SameFlow
// case interpolates between 60 + k and 20 + k: 60 + k − 15/40·40 = 45 + k.
const SoundPointCase SoundPointCases[] = {
    {"OnAMeasuredPointRoundedHalvesToEven",
     {Point(120, 50, Ramp(0)), Point(100, 50, {40.5, 41.5, 42.5, 43.5, 44.4, 44.6, 45, 46})},
     100,
     50,
     {40, 42, 42, 44, 44, 45, 45, 46},
     true},
    // Nearest points above and below at the same flow: t = 15 / 40. Points at the
    // same pressure on both sides do not count once the same-flow pair exists.
    {"SameFlow",
     {Point(100, 90, Ramp(0)), Point(100, 60, Ramp(60)), Point(100, 20, Ramp(20)), Point(80, 45, Ramp(0)),
      Point(130, 45, Ramp(0))},
     100,
     45,
     WholeRamp(45),
     true},
    // Nearest points left and right at the same pressure: t = 20 / 100.
    {"SamePressure",
     {Point(50, 40, Ramp(99)), Point(80, 40, Ramp(30)), Point(180, 40, Ramp(50))},
     100,
     40,
     WholeRamp(34),
     true},
    // tx = 20 / 100, ty = 20 / 30: upper 44 + k, lower 22 + k, 44 + k - 2/3 * 22.
    {"FourQuadrants",
     {Point(10, 90, Ramp(0)), Point(80, 60, Ramp(40)), Point(180, 60, Ramp(60)), Point(80, 30, Ramp(20)),
      Point(140, 0, Ramp(30))},
     100,
     40,
     WholeRamp(29),
     true},
    {"ThreeQuadrantsOnly",
     {Point(80, 60, Ramp(40)), Point(180, 60, Ramp(60)), Point(80, 30, Ramp(20))},
     100,
     40,
     {},
     false},
    {"OneSideOnly", {Point(100, 60, Ramp(60)), Point(120, 40, Ramp(20))}, 100, 40, {}, false},
};
INSTANTIATE_TEST_SUITE_P(, DamperFlowNoise, ::testing::ValuesIn(SoundPointCases), CaseName);

// With no product there are no sound points, so the point counts as outside and the prefilled 40
// dB becomes zero.
TEST_F(DamperTest, WithoutSoundPointsTheFlowNoiseIsZero)
{
    VCircDamper damper; // read from a file: no product
    damper.soundgeneration.fill(40);
    damper.flow = 100;
    damper.pressure = 40;
    EXPECT_FALSE(damper.InsideWorkingArea());
    damper.Calculate();
    EXPECT_EQ(damper.soundgeneration, WholeSpectrum{});
}

// CopyInto moves the computed state and the label, but the target's own one-curve product
// survives. Copy keeps the class type.
TEST_F(DamperTest, CopyIntoKeepsTheTargetsProduct)
{
    VCircDamper source;
    source.position = 62.5;
    source.lowercurve = 1;
    source.uppercurve = 2;
    source.curvecount = 3;
    source.hasopencurve = true;
    source.flow = 77;
    source.label = QStringLiteral("D1");

    VCircDamper working;
    working.SetProduct(DamperProduct({SquareLawCurve(3, 0.2)}));
    source.CopyInto(working);
    EXPECT_EQ(working.position, 62.5);
    EXPECT_EQ(working.lowercurve, 1);
    EXPECT_EQ(working.uppercurve, 2);
    EXPECT_EQ(working.curvecount, 3);
    EXPECT_TRUE(working.hasopencurve);
    EXPECT_EQ(working.flow, 77);
    EXPECT_EQ(working.label, QStringLiteral("D1"));
    ASSERT_NE(working.Product(), nullptr);
    EXPECT_EQ(working.Product()->Curves.size(), 1u);
    EXPECT_EQ(source.Copy()->classtype, QStringLiteral("VCircDamper"));
}

struct BlockageCase
{
    const char* name;
    int blade;
    double width;
    double height;
    double flow;
    double pressure;
    double blockage;
};

using RectDamperBlockage = DamperCases<BlockageCase>;

// The expected velocity mirrors flow / (blockage·width·height)·1003.09 and drops to 0 when the
// blockage is 0, as for blade kind 3.
TEST_P(RectDamperBlockage, CoefficientAndBlockage)
{
    const BlockageCase& c = GetParam();
    VRectDamper damper;
    damper.bladeoption = c.blade;
    damper.width = c.width;
    damper.height = c.height;
    damper.flow = c.flow;
    damper.pressure = c.pressure;
    EXPECT_NEAR(damper.BlockageFactor(), c.blockage, 1e-12) << c.blade << " " << c.pressure;
    const double expectedVelocity =
        c.blockage > 0 ? c.flow / (c.blockage * c.width * c.height) * 1003.09 : 0.0;
    EXPECT_NEAR(damper.Velocity(), expectedVelocity, 1e-9) << c.blade << " " << c.pressure;
    EXPECT_NEAR(damper.velocity, expectedVelocity, 1e-9);
}

// The coefficient is C = p·1.64602e-6·(w·h/q)². Here 500·300/1000 = 150, giving C ≈ 1.85; with
// flow 100 it is 1500, giving C ≈ 1111. The names follow these values.
const double c185 = 50 * 1.64602e-6 * 150.0 * 150.0;
const double c1111 = 300 * 1.64602e-6 * 1500.0 * 1500.0;
const BlockageCase BlockageCases[] = {
    {"Blade1C185", 1, 500, 300, 1000, 50, (std::sqrt(c185) - 1) / (c185 - 1)},
    {"Blade2C185", 2, 500, 300, 1000, 50, (std::sqrt(c185) - 1) / (c185 - 1)},
    {"Blade1C1111", 1, 500, 300, 100, 300, 0.68 * std::pow(c1111, -0.15) - 0.22},
    {"Blade2C1111", 2, 500, 300, 100, 300, (std::sqrt(c1111) - 1) / (c1111 - 1)},
    // C = 1 exactly: the limit 1/2 for both blade kinds.
    {"Blade1CIsOne", 1, 100, 10, 1000, 1 / 1.64602e-6, 0.5},
    {"Blade2CIsOne", 2, 100, 10, 1000, 1 / 1.64602e-6, 0.5},
    {"Blade3", 3, 500, 300, 1000, 50, 0},
};
INSTANTIATE_TEST_SUITE_P(, RectDamperBlockage, ::testing::ValuesIn(BlockageCases), CaseName);

// Without flow, w·h/q cannot be formed, and both the coefficient and the velocity come out as 0.
TEST_F(DamperTest, RectangularDamperWithoutFlow)
{
    VRectDamper noFlow;
    noFlow.width = 500;
    noFlow.height = 300;
    noFlow.pressure = 50;
    EXPECT_EQ(noFlow.DamperPressureCoefficient(), 0);
    EXPECT_EQ(noFlow.Velocity(), 0);
}

struct RectNoiseCase
{
    const char* name;
    int blade;
    double flow;
    double pressure;
    double dh;
    WholeSpectrum expected;
};

using RectDamperFlowNoise = DamperCases<RectNoiseCase>;

TEST_P(RectDamperFlowNoise, ByBladeFlowAndPressure)
{
    const RectNoiseCase& c = GetParam();
    VRectDamper damper;
    damper.bladeoption = c.blade;
    damper.width = 500;
    damper.height = 300;
    damper.dh = c.dh;
    damper.flow = c.flow;
    damper.pressure = c.pressure;
    // Prefilling with 99 makes the empty expectations of the NoDh and NoBladeKind cases prove
    // every band was reset.
    damper.soundgeneration.fill(99);
    damper.Calculate();
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(damper.SoundGeneration(k), c.expected[static_cast<std::size_t>(k)])
            << "blade " << c.blade << ", flow " << c.flow << ", band " << k;
}

const RectNoiseCase RectNoiseCases[] = {
    {"Blade1At50Pa", 1, 1000, 50, 100, {51, 50, 50, 50, 50, 50, 49, 42}},
    {"Blade1At2Pa", 1, 1000, 2, 100, {34, 34, 34, 34, 33, 33, 26, 19}},
    // Strouhal numbers above 25 in the upper bands.
    {"Blade1HighStrouhal", 1, 100, 300, 2000, {73, 73, 73, 72, 64, 57, 49, 41}},
    {"Blade2HighStrouhal", 2, 100, 300, 2000, {60, 59, 59, 53, 45, 38, 30, 22}},
    // 0.98 rounds to 1 and stays; below 1 gives 0.
    {"Blade2LowBands", 2, 250, 2, 50, {11, 11, 11, 10, 10, 9, 1, 0}},
    // No dh or no blade kind: no flow noise.
    {"NoDh", 1, 1000, 50, 0, {}},
    {"NoBladeKind", 0, 1000, 50, 100, {}},
};
INSTANTIATE_TEST_SUITE_P(, RectDamperFlowNoise, ::testing::ValuesIn(RectNoiseCases), CaseName);

TEST_F(DamperTest, RectangularDamperXmlRoundTripAndCopy)
{
    VRectDamper damper;
    EXPECT_EQ(damper.classtype, QStringLiteral("VRectDamper"));
    EXPECT_TRUE(damper.productname.endsWith(QLatin1String(" (R)")));
    damper.bladeoption = 2;
    damper.width = 612.5;
    damper.height = 300;
    damper.dh = 87.25;
    damper.flow = 900;

    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("e_component"));
    document.appendChild(element);
    damper.WriteXml(document, element);
    QStringList names;
    for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    // The rectangular fields follow the common keys in exactly this order, height before width.
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("SystemTypeEx")) + 1),
              QStringList({"bladeoption", "height", "width", "dh"}));

    VRectDamper read;
    // Starting from blade kind 0 shows that ReadXml really read the value 2.
    read.bladeoption = 0;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.bladeoption, 2);
    EXPECT_EQ(read.width, 612.5);
    EXPECT_EQ(read.height, 300);
    EXPECT_EQ(read.dh, 87.25);
    EXPECT_EQ(read.flow, 900);

    // The copy keeps all four rectangular fields.
    const auto copy = read.Copy();
    EXPECT_EQ(copy->bladeoption, 2);
    EXPECT_EQ(copy->width, 612.5);
    EXPECT_EQ(copy->height, 300);
    EXPECT_EQ(copy->dh, 87.25);
}

} // namespace
