/*
 * Tests for room devices. Diffusers take band and total levels by interpolating between the
 * product curves that bracket the working pressure, and roof hoods compute outlet velocity,
 * pressure drop, flow noise and end reflection. Own (generic) devices keep the typed values. Input
 * spectra pass to the room's or the surroundings' devices of the current side. Cloning, XML
 * writing and reading keep each class's fields, and only some classes count as room devices or
 * markers.
 */
#include "components/devices.h"

#include "project/project.h"
#include "project/settings.h"
#include "room/local.h"
#include "testutil.h"
#include "xml/xmlutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <typeinfo>

namespace zs {
namespace {

// A curve whose band levels (formula 1) and total level are `level` at every flow.
TCurve FlatCurve(int id, double k, double level, double f = 1)
{
    // The curve pressure is k·q² when bracketing: k = 0.001 at q = 100 l/s gives 10 Pa. f only
    // scales the pressure used for interpolation.
    TCurve curve;
    curve.CurveId = id;
    curve.PressureCoefficient = k;
    curve.PressureFactor = f;
    curve.TotalIntercept = level;
    curve.BandIntercept.fill(level);
    return curve;
}

// CurveKind selects the level formula. KeyPartA and FlowPatternId become the device's airside and
// idflowpattern. Nominal flow 100 and pressure 25 become its working point.
VHashProduct DiffuserProduct(std::vector<TCurve> curves, int formula = 1)
{
    VHashProduct p;
    p.ProductId = 4711;
    p.ClassName = QStringLiteral("VCircDiffusorCirc");
    p.ModelName = QStringLiteral("KDA");
    p.ProductName = QStringLiteral("KDA 160");
    p.CurveKind = static_cast<std::int16_t>(formula);
    p.KeyPartA = 1;
    p.FlowPatternId = 7;
    p.NominalFlow = 100;
    p.NominalPressure = 25;
    p.Curves = std::move(curves);
    return p;
}

class DeviceTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// Names a parameterised case after its name field.
using test::CaseName;

// Lets a parameterised test reuse any fixture, including DiffuserBracketing with its SetUp.
template <typename Fixture, typename Case> struct DeviceCases : Fixture, ::testing::WithParamInterface<Case>
{
};

// A plain function, so case tables can hold it as a function pointer.
template <typename T> std::unique_ptr<VBaseComponent> Make()
{
    return std::make_unique<T>();
}

// Three curves at q = 100 l/s: 10, 20 and 40 Pa with the levels 30, 35, 40 dB.
class DiffuserBracketing : public DeviceTest
{
protected:
    void SetUp() override
    {
        // The ids are not in pressure order: at 100 l/s, id 1 gives 10 Pa, id 4 gives 20 Pa and id
        // 3 gives 40 Pa.
        device.SetProduct(
            DiffuserProduct({FlatCurve(1, 0.001, 30), FlatCurve(4, 0.002, 35), FlatCurve(3, 0.004, 40)}));
        device.flow = 100;
    }
    // Maps no curve to 0, matching the case table's marker for none.
    int IdOf(const TCurve* curve) const { return curve ? curve->CurveId : 0; }

    VCircDiffusorCirc device;
};

struct BracketCase
{
    const char* name;
    double p;
    int lower, upper; // curve ids, 0 for none
    double level;
};

using DiffuserBracketingCase = DeviceCases<DiffuserBracketing, BracketCase>;

TEST_P(DiffuserBracketingCase, InterpolatesBetweenTheBracketingCurves)
{
    const BracketCase& c = GetParam();
    device.pressure = c.p;
    EXPECT_EQ(IdOf(device.LowerCurve(c.p)), c.lower) << c.p;
    EXPECT_EQ(IdOf(device.UpperCurve(c.p)), c.upper) << c.p;
    // With flat curves, band 3 and the total must give the same interpolated level.
    EXPECT_NEAR(device.DiffusorBandLevel(3), c.level, 1e-9) << c.p;
    EXPECT_NEAR(device.DiffusorTotalLevel(), c.level, 1e-9) << c.p;
}

// Brackets take a lower curve at or below p and an upper curve strictly above it. At 15 Pa this
// gives 30 + 5·5/10 = 32.5, and at 30 Pa 35 + 5·10/20 = 37.5. Below 10 Pa both sides are curve 1.
// From 40 Pa on there is no bracket and the level is the 40 dB of the highest curve.
const BracketCase BracketCases[] = {
    {"BelowTheFirstCurveTheFirstCurveAlone", 5, 1, 1, 30},
    {"AtTheLowerCurvesPressureItsLevel", 10, 1, 4, 30},
    {"OnTheLineThroughBothPoints", 15, 1, 4, 32.5},
    {"Pressure20", 20, 4, 3, 35},
    {"Pressure30", 30, 4, 3, 37.5},
    {"AtTheLastCurveNothingLiesAbove", 40, 0, 0, 40},
    {"AboveTheLastCurve", 60, 0, 0, 40},
};
INSTANTIATE_TEST_SUITE_P(, DiffuserBracketingCase, ::testing::ValuesIn(BracketCases), CaseName);

TEST_F(DiffuserBracketing, CurvePressuresOfTheFirstAndLastCurve)
{
    EXPECT_NEAR(device.DiffusorCurvePressure(device.FirstCurve()), 10, 1e-12);
    EXPECT_NEAR(device.DiffusorCurvePressure(device.LastCurve()), 40, 1e-12);
    // A null curve gives 0 rather than being dereferenced.
    EXPECT_EQ(device.DiffusorCurvePressure(nullptr), 0);
}

using DeviceOneCurve = DeviceCases<DeviceTest, double>;

TEST_P(DeviceOneCurve, ServesEveryPressure)
{
    // A single curve serves as both bracket at 0, 20 and 500 Pa, so the level is always its own 33
    // dB.
    const double p = GetParam();
    VCircDiffusorCirc device;
    device.SetProduct(DiffuserProduct({FlatCurve(1, 0.002, 33)}));
    device.flow = 100;
    device.pressure = p;
    EXPECT_EQ(device.LowerCurve(p), device.FirstCurve()) << p;
    EXPECT_EQ(device.UpperCurve(p), device.FirstCurve()) << p;
    EXPECT_DOUBLE_EQ(device.DiffusorBandLevel(0), 33) << p;
}

INSTANTIATE_TEST_SUITE_P(, DeviceOneCurve, ::testing::Values(0.0, 20.0, 500.0), [](const auto& info) {
    return "Pressure" + std::to_string(static_cast<int>(info.param));
});

struct FactorCase
{
    const char* name;
    double f;
    double level;
};

using DevicePressureFactor = DeviceCases<DeviceTest, FactorCase>;

TEST_P(DevicePressureFactor, BracketingIgnoresItButInterpolationUsesIt)
{
    // With f = 2 the bracket is found at k q^2 (10 and 20 Pa) but the line runs
    // through k f q^2 (20 and 40 Pa): P = 10 Pa is no longer the lower curve's
    // point (35 + 5/20 * (10 - 40)). f = -1 counts as 1.
    const FactorCase& c = GetParam();
    VCircDiffusorCirc device;
    device.SetProduct(DiffuserProduct({FlatCurve(1, 0.001, 30, c.f), FlatCurve(4, 0.002, 35, c.f)}));
    device.flow = 100;
    device.pressure = 10;
    EXPECT_NEAR(device.DiffusorBandLevel(0), c.level, 1e-9) << c.f;
}

const FactorCase FactorCases[] = {{"Factor2", 2, 27.5}, {"FactorMinus1", -1, 30}, {"Factor1", 1, 30}};
INSTANTIATE_TEST_SUITE_P(, DevicePressureFactor, ::testing::ValuesIn(FactorCases), CaseName);

// Formula 1 ignores the band corrections: 10·lg 100 = 20, plus a_k = 1..8, gives 21..28.
TEST_F(DeviceTest, CalculateUsesTheCurveFormula)
{
    TCurve curve = FlatCurve(1, 0.001, 0);
    curve.TotalIntercept = 20;
    curve.TotalSlope = 10;                          // 40 dB at 100 l/s
    curve.BandIntercept = {1, 2, 3, 4, 5, 6, 7, 8}; // formula 1: 10 lg q + a_k
    curve.BandSlope.fill(10);
    curve.BandCorrection = {-1.4, -0.6, 0.5, 1.5, 2.49, 0, -3, -9};

    VCircDiffusorCirc bands;
    bands.SetProduct(DiffuserProduct({curve}, 1));
    bands.flow = 100;
    bands.Calculate();
    EXPECT_EQ(bands.soundgeneration, (WholeSpectrum{21, 22, 23, 24, 25, 26, 27, 28}));

    // Formulas 2 and 3: the rounded total plus the rounded band corrections.
    VCircDiffusorCirc total;
    total.SetProduct(DiffuserProduct({curve}, 2));
    total.flow = 100;
    total.Calculate();
    // The corrections round half to even (0.5→0, 1.5→2) or to nearest (-1.4→-1, -0.6→-1, 2.49→2).
    // Each band is then the 40 dB total plus its correction.
    EXPECT_EQ(total.bandcorrection, (WholeSpectrum{-1, -1, 0, 2, 2, 0, -3, -9}));
    EXPECT_EQ(total.soundgeneration, (WholeSpectrum{39, 39, 40, 42, 42, 40, 37, 31}));

    // No flow, or no curves: no flow noise.
    total.flow = 0;
    total.Calculate();
    EXPECT_EQ(total.soundgeneration, WholeSpectrum{});
    VCircDiffusorCirc bare;
    bare.SetProduct(DiffuserProduct({}));
    bare.flow = 100;
    // Prefilling shows that a product without curves clears the levels rather than keeping old
    // ones.
    bare.soundgeneration.fill(50);
    bare.Calculate();
    EXPECT_EQ(bare.soundgeneration, WholeSpectrum{});
    EXPECT_EQ(bare.DiffusorBandLevel(0), 0);
}

struct GroupCase
{
    int group;
    WholeSpectrum expected;
};

using DeviceGroupCorrection = DeviceCases<DeviceTest, GroupCase>;

TEST_P(DeviceGroupCorrection, LowersSomeGroups)
{
    // A single flat curve leaves only the band corrections, rounded (-2.5→-2, -3.5→-4), to tell
    // the groups apart.
    const GroupCase& c = GetParam();
    TCurve curve = FlatCurve(1, 0.001, 30);
    curve.BandCorrection = {0.4, 1.6, 2, 0, -1, -2.5, -3.5, 5};
    VHashProduct product = DiffuserProduct({curve});
    product.ProductGroup = c.group;
    VRectDiffusorCircBox device;
    device.SetProduct(product);
    EXPECT_EQ(device.bandcorrection, c.expected) << c.group;
}

// Groups 790 and 2294 keep the rounded corrections; 99, 791 and 2293 lower every band by 4 dB.
const GroupCase GroupCases[] = {
    {790, {0, 2, 2, 0, -1, -2, -4, 5}},    {791, {-4, -2, -2, -4, -5, -6, -8, 1}},
    {99, {-4, -2, -2, -4, -5, -6, -8, 1}}, {2293, {-4, -2, -2, -4, -5, -6, -8, 1}},
    {2294, {0, 2, 2, 0, -1, -2, -4, 5}},
};
INSTANTIATE_TEST_SUITE_P(, DeviceGroupCorrection, ::testing::ValuesIn(GroupCases),
                         [](const auto& info) { return "Group" + std::to_string(info.param.group); });

TEST_F(DeviceTest, DiffuserTakesItsProduct)
{
    // Two curves share setting id 3 (31 and 32 dB), to show which one Setting3Curve picks.
    VHashProduct product = DiffuserProduct(
        {FlatCurve(1, 0.001, 30), FlatCurve(3, 0.002, 31), FlatCurve(3, 0.003, 32), FlatCurve(2, 0.004, 33)},
        2);
    product.ClassName = QStringLiteral("VLowImpulsBulgeRect");
    product.Attenuation.fill(1.6);

    VLowImpulsDiffusor device;
    EXPECT_EQ(device.classtype, QStringLiteral("VLowImpulsDiffusor"));
    device.SetProduct(product);
    // The product's class name replaces the device's class type, and the attenuation 1.6 rounds to
    // 2.
    EXPECT_EQ(device.classtype, QStringLiteral("VLowImpulsBulgeRect"));
    EXPECT_EQ(device.geometry, QStringLiteral("C"));
    EXPECT_EQ(device.curveformula, 2);
    EXPECT_EQ(device.airside, 1);
    EXPECT_EQ(device.idflowpattern, 7);
    EXPECT_EQ(device.flow, 100);
    EXPECT_EQ(device.pressure, 25);
    EXPECT_EQ(device.attenuation[0], 2);
    EXPECT_EQ(device.productname, QStringLiteral("KDA 160"));
    ASSERT_NE(device.Setting3Curve(), nullptr);
    EXPECT_EQ(device.Setting3Curve()->TotalIntercept, 32); // the last curve of setting 3
    EXPECT_EQ(device.ReferenceCurve(), device.FirstCurve());

    // The device keeps its own copy of the record.
    ASSERT_NE(device.Product(), nullptr);
    EXPECT_NE(device.Product(), &product);
    // Clearing the caller's record leaves the device's four curves, so the device holds its own
    // copy.
    product.Curves.clear();
    EXPECT_EQ(device.Product()->Curves.size(), 4u);
}

TEST_F(DeviceTest, CurveLookupWithoutAProduct)
{
    VCircDiffusorCirc device;
    EXPECT_EQ(device.CurveByKey(1), nullptr);
}

struct KeyCase
{
    int key;
    double level; // 0 for none
};

using DeviceCurveLookup = DeviceCases<DeviceTest, KeyCase>;

TEST_P(DeviceCurveLookup, ByKey)
{
    const KeyCase& c = GetParam();
    VCircDiffusorCirc device;
    // Key 4 appears twice (32 and 33 dB) and key 3 not at all.
    device.SetProduct(DiffuserProduct({FlatCurve(20, 0.001, 30), FlatCurve(1, 0.001, 31),
                                       FlatCurve(4, 0.002, 32), FlatCurve(4, 0.003, 33)}));
    const TCurve* curve = device.CurveByKey(c.key);
    // For a repeated key the later curve (33 dB) is returned; a missing key gives null.
    EXPECT_EQ(curve ? curve->TotalIntercept : 0, c.level) << c.key;
}

const KeyCase KeyCases[] = {{1, 31}, {20, 30}, {4, 33}, {3, 0}};
INSTANTIATE_TEST_SUITE_P(, DeviceCurveLookup, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return "Key" + std::to_string(info.param.key); });

class RoofHood : public DeviceTest
{
protected:
    void SetUp() override
    {
        VHashProduct product;
        product.ProductId = 900;
        product.ClassName = QStringLiteral("VCircJetRoofTop");
        product.ConnectionSizeText = QStringLiteral("315");
        product.KeyPartA = 2;
        // Only the open curve (id 1, k 1.5) has band slopes, and only in its first three bands;
        // the other curves carry k 9 and 3.
        TCurve open = FlatCurve(1, 1.5, 0);
        open.BandIntercept = {40, 30, 20, 0, 0, 0, 0, 0};
        open.BandSlope = {50, 20, 0, 0, 0, 0, 0, 0};
        product.Curves = {FlatCurve(20, 9, 0), open, FlatCurve(2, 3, 0)};
        hood.SetProduct(product);
        hood.flow = 400;
    }

    VCircRoofTop hood;
};

TEST_F(RoofHood, VelocityPressureAndNoise)
{
    EXPECT_EQ(hood.classtype, QStringLiteral("VCircJetRoofTop"));
    // The connection size text "315" becomes the dimension 315. The outlet area matches π/4·0.315²
    // ≈ 0.0779 m², so 0.4 m³/s over it gives about 5.13 m/s.
    EXPECT_EQ(hood.connectiondim, 315);
    EXPECT_EQ(hood.airside, 2);
    EXPECT_EQ(hood.ptal, 1.5); // the fully open curve listed last
    EXPECT_NEAR(hood.OutletArea(), 0.0779, 5e-5);
    EXPECT_NEAR(hood.Velocity(), 5.13, 5e-3);
    EXPECT_NEAR(hood.PressureDrop(), 23.71, 5e-3);
    // Computing the pressure drop also stores it in the pressure field.
    EXPECT_NEAR(hood.pressure, 23.71, 5e-3);

    hood.Calculate();
    // lg v * b + a + 10 lg A: 64.43, 33.12, 8.92, then -11.08 for the empty bands.
    EXPECT_EQ(hood.soundgeneration, (WholeSpectrum{64, 33, 9, -11, -11, -11, -11, -11}));
}

TEST_F(RoofHood, NoFlowKeepsPressureAndNoise)
{
    // Without flow the hood keeps the entered 12 Pa and the old noise; unlike the diffusers,
    // Calculate does not clear it.
    hood.flow = 0;
    hood.pressure = 12;
    hood.soundgeneration.fill(7);
    EXPECT_EQ(hood.Velocity(), 0);
    EXPECT_EQ(hood.PressureDrop(), 12);
    hood.Calculate();
    EXPECT_EQ(hood.soundgeneration[0], 7);

    // A hood without a size computes nothing either.
    hood.flow = 400;
    hood.connectiondim = 0;
    EXPECT_EQ(hood.Velocity(), 0);
    hood.Calculate();
    EXPECT_EQ(hood.soundgeneration[0], 7);
}

TEST_F(RoofHood, EndReflectionGrowsTowardLowBandsAndSmallPlacements)
{
    // Placement 2 gives 12.08 dB in band 0 and 0.25 dB in band 4.
    hood.HoodEndReflection(2);
    EXPECT_NEAR(hood.attenuation[0], 12.08, 5e-3);
    EXPECT_NEAR(hood.attenuation[4], 0.25, 5e-3);
    const RealSpectrum q2 = hood.attenuation;
    hood.HoodEndReflection(1);
    const RealSpectrum q1 = hood.attenuation;
    for (std::size_t k = 0; k < BandCount; ++k) {
        if (k > 0) {
            EXPECT_LT(q2[k], q2[k - 1]) << k;
        }
        EXPECT_GT(q1[k], q2[k]) << k;
    }

    // Without a placement factor the placement of the surroundings' side counts.
    project.Surroundings->splacement = 1;
    project.Surroundings->eplacement = 2;
    // The references point at q1 and q2, which outlive the loop.
    struct Case
    {
        int airdirection;
        const RealSpectrum& expected;
    };
    for (const Case& c : {Case{1, q1}, Case{2, q2}}) {
        hood.airdirection = c.airdirection;
        hood.HoodEndReflection();
        for (std::size_t k = 0; k < BandCount; ++k)
            EXPECT_DOUBLE_EQ(hood.attenuation[k], c.expected[k]) << c.airdirection << " " << k;
    }
}

TEST_F(DeviceTest, OwnDevicesKeepTheTypedFlow)
{
    // With the m³/h unit, the typed 360 is stored as 360·0.278 and shown again as 360.
    project.SetFlowUnit(QStringLiteral("m3/h"));
    VHashProduct product;
    product.ProductId = 1;
    product.KeyText = QStringLiteral("{own}");
    product.KeyPartA = 3;
    product.ClassName = QStringLiteral("Whatever");
    product.ProductName = QStringLiteral("My valve");
    product.Manufacturer = QStringLiteral("Me");
    product.NominalFlow = 360;
    product.NominalPressure = 40;
    product.Attenuation.fill(2.5);
    product.SoundGeneration.fill(33.5);

    VGenericDiffusor diffuser;
    VGenericHood hood;
    for (VLocalObj* device : {static_cast<VLocalObj*>(&diffuser), static_cast<VLocalObj*>(&hood)}) {
        const QString before = device->classtype;
        device->SetProduct(product);
        // The product's class name "Whatever" is ignored: own devices keep their own class type
        // and take the key text as hkey.
        EXPECT_EQ(device->classtype, before);
        EXPECT_EQ(device->hkey, QStringLiteral("{own}"));
        EXPECT_EQ(device->airside, 3);
        EXPECT_EQ(device->productname, QStringLiteral("My valve"));
        EXPECT_EQ(device->manufacturer, QStringLiteral("Me"));
        EXPECT_NEAR(device->flow, 360 * 0.278, 1e-9);
        EXPECT_NEAR(device->FlowShown(), 360, 1e-9);
        EXPECT_EQ(device->PressureDrop(), 40);
        EXPECT_EQ(device->attenuation[3], 2);
        // Own devices keep the typed noise.
        device->Calculate();
        // The typed 33.5 dB rounds half to even to 34, and the attenuation 2.5 to 2.
        EXPECT_EQ(device->soundgeneration[3], 34);
    }
    EXPECT_EQ(diffuser.classtype, QStringLiteral("VGenericDiffusor"));
    EXPECT_EQ(hood.classtype, QStringLiteral("VGenericHood"));
}

TEST_F(DeviceTest, InputReachesTheRoomDevicesOfTheCurrentSide)
{
    auto source = std::make_unique<VLocalObj>();
    source->soundgeneration.fill(50);
    source->flow = 80;
    // The single upstream source carries 50 dB in every band and 80 l/s; the room gets two supply
    // devices and one exhaust device.
    project.SupplyChain.Append(std::move(source));
    VLocal& room = *project.Room;
    room.scount = 2;
    room.ecount = 1;
    VCircDiffusorCirc model;
    room.SetSupplyDevices(model);
    room.SetExhaustDevices(model);

    project.CalcMode = CalculationMode::Room;
    project.System = SystemSide::Supply;
    VCircDiffusorCirc device;
    // In room mode on the supply side, index 0 copies the chain's spectrum into this device and
    // into every room supply device, but not into the exhaust devices.
    device.TakeInputAt(0);
    EXPECT_NEAR(device.lwbefore[2], 50, 1e-3);
    EXPECT_EQ(device.flow, 0); // the flow is not taken over
    for (const auto& d : room.SupplyDevices())
        EXPECT_EQ(d->lwbefore, device.lwbefore);
    EXPECT_EQ(room.ExhaustDevices()[0]->lwbefore, RealSpectrum{});

    // A negative index clears the input, also of the room's devices.
    device.TakeInputAt(-1);
    EXPECT_EQ(room.SupplyDevices()[1]->lwbefore, RealSpectrum{});

    // System 2 feeds the exhaust devices; TakeInputFrom does the same.
    project.System = SystemSide::Exhaust;
    device.TakeInputFrom(*project.SupplyChain.At(0));
    EXPECT_NEAR(room.ExhaustDevices()[0]->lwbefore[0], 50, 1e-3);
    EXPECT_EQ(room.SupplyDevices()[0]->lwbefore[0], 0);

    // The surroundings mode feeds the surroundings, not the room.
    project.CalcMode = CalculationMode::Surroundings;
    project.System = SystemSide::Supply;
    project.Surroundings->SetSupplyDevices(model);
    // Clears the exhaust device again so the surroundings step starts from a known state.
    room.ExhaustDevices()[0]->lwbefore.fill(0);
    device.TakeInputFrom(*project.SupplyChain.At(0));
    EXPECT_NEAR(project.Surroundings->SupplyDevices()[0]->lwbefore[0], 50, 1e-3);
    EXPECT_EQ(room.SupplyDevices()[0]->lwbefore[0], 0);
}

TEST_F(DeviceTest, CopiesKeepClassAndFields)
{
    VHashProduct product = DiffuserProduct({FlatCurve(1, 0.001, 30), FlatCurve(4, 0.002, 35)}, 1);
    product.ClassName = QStringLiteral("VGrillCircBoxTop");
    VRectDiffusorCircBox diffuser;
    diffuser.SetProduct(product);
    diffuser.dim = 160;
    diffuser.numofdevice = 3;
    diffuser.flow = 100;
    diffuser.pressure = 16;
    diffuser.bandcorrection.fill(-2);

    // Clone returns the base type; the dynamic_cast checks that the concrete class survives along
    // with the product's class name.
    const std::unique_ptr<VLocalObj> copy = diffuser.Clone();
    auto* c = dynamic_cast<VRectDiffusorCircBox*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->classtype, QStringLiteral("VGrillCircBoxTop"));
    EXPECT_EQ(c->dim, 160);
    EXPECT_EQ(c->idflowpattern, 7);
    EXPECT_EQ(c->numofdevice, 3);
    EXPECT_EQ(c->bandcorrection, diffuser.bandcorrection);
    // The copy has its own product and computes the same noise.
    ASSERT_NE(c->Product(), nullptr);
    EXPECT_NE(c->Product(), diffuser.Product());
    diffuser.Calculate();
    c->Calculate();
    EXPECT_EQ(c->soundgeneration, diffuser.soundgeneration);
    // 33 dB is the interpolation at 16 Pa between 30 dB at 10 Pa and 35 dB at 20 Pa: 30 + 5·6/10.
    EXPECT_EQ(c->soundgeneration[0], 33);

    VGenericHood hood;
    hood.connectiondim = 250;
    hood.ptal = 2.5;
    hood.hasdata = true;
    const std::unique_ptr<VLocalObj> hoodCopy = hood.Clone();
    auto* h = dynamic_cast<VGenericHood*>(hoodCopy.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->connectiondim, 250);
    EXPECT_EQ(h->ptal, 2.5);
    EXPECT_TRUE(h->hasdata);
}

// Collects the tag names of the direct child elements in document order.
QStringList ChildNames(const XmlElement& element)
{
    QStringList names;
    for (XmlElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

struct XmlKeysCase
{
    const char* name;
    std::unique_ptr<VBaseComponent> (*make)();
    QStringList tail;
};

using DeviceXmlKeys = DeviceCases<DeviceTest, XmlKeysCase>;

TEST_P(DeviceXmlKeys, FollowTheCommonKeys)
{
    const XmlKeysCase& c = GetParam();
    const std::unique_ptr<VBaseComponent> device = c.make();
    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("s_device"));
    device->WriteXml(document, element);
    const QStringList names = ChildNames(element);
    // Every class writes classtype first; the tail pins the keys that each class appends after the
    // common ones.
    EXPECT_EQ(names.first(), QStringLiteral("classtype"));
    EXPECT_EQ(names.mid(names.size() - c.tail.size()), c.tail) << device->classtype.toStdString();
}

const XmlKeysCase XmlKeysCases[] = {
    {"VLocalObj", &Make<VLocalObj>, {"SystemTypeEx", "numofdevice", "dirfactor"}},
    {"VLowImpulsDiffusor", &Make<VLowImpulsDiffusor>, {"dirfactor", "dim", "idflowpattern"}},
    {"VGenericDiffusor", &Make<VGenericDiffusor>, {"dim", "idflowpattern", "hasdata"}},
    {"VCircRoofTop", &Make<VCircRoofTop>, {"dirfactor", "connectiondim", "ptal"}},
    {"VGenericHood", &Make<VGenericHood>, {"connectiondim", "ptal", "hasdata"}},
};
INSTANTIATE_TEST_SUITE_P(, DeviceXmlKeys, ::testing::ValuesIn(XmlKeysCases), CaseName);

TEST_F(DeviceTest, XmlRoundTripOfDevices)
{
    VGenericHood hood;
    hood.numofdevice = 4;
    hood.dirfactor = 8;
    hood.connectiondim = 400;
    hood.ptal = 1.25;
    hood.hasdata = true;
    hood.flow = 250;
    hood.soundgeneration.fill(44);

    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("e_device"));
    hood.WriteXml(document, element);

    VGenericHood back;
    back.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(back.classtype, QStringLiteral("VGenericHood"));
    EXPECT_EQ(back.numofdevice, 4);
    EXPECT_EQ(back.dirfactor, 8);
    EXPECT_EQ(back.connectiondim, 400);
    EXPECT_EQ(back.ptal, 1.25);
    EXPECT_TRUE(back.hasdata);
    EXPECT_EQ(back.flow, 250);
    EXPECT_EQ(back.soundgeneration, hood.soundgeneration);

    // "hasdata" is set only by exactly "yes"; "ptal" is read only when present.
    element.removeChild(element.firstChildElement(QStringLiteral("ptal")));
    element.removeChild(element.firstChildElement(QStringLiteral("hasdata")));
    element.appendChild(AddXmlElement(document, QStringLiteral("hasdata"), QStringLiteral("Yes")));
    VGenericHood other;
    // Preset values show that a missing ptal leaves the field alone, while hasdata is set false by
    // any text other than "yes".
    other.ptal = 9;
    other.hasdata = true;
    other.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(other.ptal, 9);
    EXPECT_FALSE(other.hasdata);
}

struct RoomDeviceCase
{
    const char* name;
    std::unique_ptr<VBaseComponent> (*make)();
    bool device;
    bool marker;
};

using RoomDeviceKind = ::testing::TestWithParam<RoomDeviceCase>;

TEST_P(RoomDeviceKind, DiffusersAndHoodsAreRoomDevices)
{
    const RoomDeviceCase& c = GetParam();
    const std::unique_ptr<VBaseComponent> component = c.make();
    // Only VDummyLocal is a room marker, and it is not a room device; a plain VLocalObj is
    // neither.
    EXPECT_EQ(component->IsRoomDevice(), c.device) << component->classtype.toStdString();
    EXPECT_EQ(IsRoomMarker(*component), c.marker) << component->classtype.toStdString();
}

const RoomDeviceCase RoomDeviceCases[] = {
    {"VCircDiffusorCirc", &Make<VCircDiffusorCirc>, true, false},
    {"VLowImpulsDiffusor", &Make<VLowImpulsDiffusor>, true, false},
    {"VGenericDiffusor", &Make<VGenericDiffusor>, true, false},
    {"VCircRoofTop", &Make<VCircRoofTop>, true, false},
    {"VGenericHood", &Make<VGenericHood>, true, false},
    {"VLocalObj", &Make<VLocalObj>, false, false}, // an other-noise source
    {"VDummyLocal", &Make<VDummyLocal>, false, true},
};
INSTANTIATE_TEST_SUITE_P(, RoomDeviceKind, ::testing::ValuesIn(RoomDeviceCases), CaseName);

TEST(RoomDeviceKinds, DummyLocalClassType)
{
    EXPECT_EQ(VDummyLocal().classtype, QStringLiteral("VDummyLocal"));
}

} // namespace
} // namespace zs
