// What each room panel computes for its component, and where it takes products from.

#include "components/panel.h"

#include "acoustics/textutil.h"
#include "components/box.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/tees.h"
#include "library/product.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace zs {
namespace {

// Every band gets the same real level, so an expected attenuation or sound-point spectrum can be
// written as one number.
RealSpectrum Flat(double level)
{
    RealSpectrum bands;
    bands.fill(level);
    return bands;
}

// Integer counterpart of Flat, used for sound generation spectra that the cases compare with
// EXPECT_EQ.
WholeSpectrum FlatWhole(int level)
{
    WholeSpectrum bands;
    bands.fill(level);
    return bands;
}

// Fully open at 0.001 q², half open at 0.004 q², both from 100 to 400 l/s; sound
// points at 200 l/s on the two curves.
VHashProduct DamperProduct()
{
    VHashProduct damper;
    damper.ProductId = 9001;
    damper.ClassName = QStringLiteral("VCircDamper");
    damper.Curves = {test::SquareLawCurve(1, 0.001, 100, 400), test::SquareLawCurve(3, 0.004, 100, 400)};
    // The two sound points sit exactly on the two curves at 200 l/s: 0.001 × 200² = 40 Pa and
    // 0.004 × 200² = 160 Pa, with 40 and 52 dB in every band.
    damper.SoundPoints = {test::SoundPoint(200, 40, Flat(40)), test::SoundPoint(200, 160, Flat(52))};
    return damper;
}

// Curves from most open to most closed: 0.001 q² and 0.004 q² Pa, total 10 + 20 lg q dB.
VHashProduct DiffuserProduct()
{
    VHashProduct diffuser;
    diffuser.ProductId = 5001;
    diffuser.ClassName = QStringLiteral("VCircDiffusorCirc");
    // Both curves share CurveId 1 and differ only in coefficient; at 100 l/s they give 0.001 ×
    // 100² = 10 Pa and 0.004 × 100² = 40 Pa, the range the diffuser cases clamp to.
    for (const double k : {0.001, 0.004}) {
        TCurve curve;
        curve.CurveId = 1;
        curve.PressureCoefficient = k;
        curve.TotalIntercept = 10;
        curve.TotalSlope = 20;
        diffuser.Curves.push_back(curve);
    }
    return diffuser;
}

// A roof hood of 250 mm whose fully open curve gives 40 + 30 lg v dB in every band.
VHashProduct HoodProduct()
{
    VHashProduct hood;
    hood.ClassName = QStringLiteral("VCircRoofTop");
    hood.ConnectionSizeText = QStringLiteral("250");
    // Only band-wise intercepts and slopes are set here, where the diffuser sets the total ones;
    // no ProductId is given.
    TCurve curve;
    curve.CurveId = 1;
    curve.PressureCoefficient = 1.5;
    curve.BandIntercept.fill(40);
    curve.BandSlope.fill(30);
    hood.Curves = {curve};
    return hood;
}

using Maker = std::function<std::unique_ptr<VBaseComponent>()>;

// Builds a default T, lets the caller set its fields, and returns it; a unique_ptr<T> converts to
// the unique_ptr<VBaseComponent> a Maker returns.
template <class T> std::unique_ptr<T> Made(const std::function<void(T&)>& set)
{
    auto component = std::make_unique<T>();
    set(*component);
    return component;
}

// A component on its product (none for nullptr) at a flow and a pressure drop.
template <class T> Maker OnProduct(VHashProduct (*product)(), double flow, double pressure = 0)
{
    // Everything is captured by value, so each call builds a new component and calls product()
    // again for a new product value; a null product skips SetProduct entirely.
    return [=] {
        return Made<T>([=](T& component) {
            if (product)
                component.SetProduct(product());
            component.flow = flow;
            component.pressure = pressure;
        });
    };
}

// A 600 x 400 x 1000 mm box of lining kind 1 with a 250 mm branch and a baffle
// of the given size.
Maker BaffledBox(bool baffle, bool side, double width, double height)
{
    // The preset sound generation of 30 dB lets ExpectBaffle check that Recalculate clears it for
    // the box.
    return [=] {
        return Made<VBox>([=](VBox& b) {
            b.width = 600;
            b.height = 400;
            b.length = 1000;
            b.SelectLining(1);
            auto branch = std::make_unique<VConnCirc>();
            branch->diameter = 250;
            b.SetBranchConnection(std::move(branch));
            // The baffle fields are typed larger than the box on purpose, so the cases can see
            // which of them Recalculate cuts back.
            b.baffle = baffle;
            b.baffleside = side;
            b.bafflewidth = width;
            b.baffleheight = height;
            b.soundgeneration = FlatWhole(30);
        });
    };
}

void ExpectBaffle(const VBaseComponent& c, double width, double height)
{
    // Only valid for components made by BaffledBox; the static_cast does no type check. Besides
    // the baffle sizes it checks that sound generation is emptied and that an attenuation was
    // computed.
    const auto& box = static_cast<const VBox&>(c);
    EXPECT_EQ(box.bafflewidth, width);
    EXPECT_EQ(box.baffleheight, height);
    EXPECT_EQ(c.soundgeneration, WholeSpectrum{});
    EXPECT_NE(c.attenuation, RealSpectrum{});
}

PanelInputs Side(SystemSide side)
{
    // Only the system side is set; every other input keeps its default.
    PanelInputs inputs;
    inputs.side = side;
    return inputs;
}

PanelInputs GivenPressure()
{
    // Marks the pressure as typed by the user, which is what makes the diffuser cases report a
    // clamped pressure in the notices.
    PanelInputs inputs;
    inputs.pressureGiven = true;
    return inputs;
}

// One panel run: name labels the test, make gives a fresh component, inputs go to Recalculate, and
// expect inspects the component and the result afterwards.
struct PanelCase
{
    const char* name;
    Maker make;
    PanelInputs inputs;
    std::function<void(VBaseComponent&, const PanelResult&)> expect;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* out)
{
    *out << c.name;
}

// A duct part whose panel also computes its attenuation.
void ExpectAttenuationAndNoise(VBaseComponent& c, const PanelResult& r)
{
    EXPECT_NE(c.attenuation, RealSpectrum{});
    EXPECT_NE(c.soundgeneration, WholeSpectrum{});
    // Duct parts leave all three of the tee, damper and working-area results unset, and add no
    // notices.
    EXPECT_FALSE(r.branchAttenuation || r.damperPosition || r.insideWorkingArea);
    EXPECT_TRUE(r.notices.isEmpty());
}

// Each row is one Recalculate call; the expectations separate what the panel recomputes from what
// it keeps or clears.
const PanelCase PanelCases[] = {
    {"CircularStraightDuct",
     [] {
         return Made<VCircStraight>([](VCircStraight& d) {
             d.d1 = d.d2 = 200;
             d.length1 = 3000;
             d.flow = 100;
         });
     },
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         ExpectAttenuationAndNoise(c, r);
         // 3 m of the smallest diameter class.
         EXPECT_NEAR(c.attenuation[0], 0.3, 1e-12);
         // 0.3 dB over 3 m in the lowest band and 0.9 dB in band 7, that is 0.1 and 0.3 dB per
         // metre.
         EXPECT_NEAR(c.attenuation[7], 0.9, 1e-12);
     }},
    {"RectangularStraightDuct",
     [] {
         return Made<VRectStraight>([](VRectStraight& d) {
             d.length1 = 3000;
             d.flow = 500;
         });
     },
     {},
     ExpectAttenuationAndNoise},
    {"RectangularBend",
     [] { return Made<VRectBend>([](VRectBend& d) { d.flow = 500; }); },
     {},
     ExpectAttenuationAndNoise},
    {"CircularBendKeepsItsAttenuation",
     [] {
         return Made<VCircBend>([](VCircBend& d) {
             d.d1 = d.d2 = 200;
             d.flow = 200;
             // The preset attenuation must survive Recalculate while sound generation is still
             // computed.
             d.attenuation = Flat(2);
         });
     },
     {},
     [](VBaseComponent& c, const PanelResult&) {
         EXPECT_EQ(c.attenuation, Flat(2));
         EXPECT_NE(c.soundgeneration, WholeSpectrum{});
     }},
    {"TeeWithCompleteDimensions",
     [] {
         return Made<VTee>([](VTee& t) {
             t.dim3 = 160;
             t.imgindex = 13;
             t.flow1 = 200;
             t.flow2 = 100;
         });
     },
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         // Path 1 -> 3 with opening 2 as the other one.
         ASSERT_TRUE(r.branchAttenuation);
         // 160² / (160² + 200²) = 25600 / 65600 ≈ 0.390, so the branch attenuation is about 4.09
         // dB; the bands expect a flat 4.
         EXPECT_NEAR(*r.branchAttenuation, -10 * std::log10(160.0 * 160 / (160.0 * 160 + 200.0 * 200)), 1e-9);
         EXPECT_EQ(c.attenuation, Flat(4));
         EXPECT_NE(c.soundgeneration, WholeSpectrum{});
     }},
    {"TeeWithIncompleteDimensionsAndOneFlow",
     [] {
         return Made<VTee>([](VTee& t) {
             t.dim2 = 0;
             t.flow1 = 200;
             // Preset bands show that an incomplete tee clears them, and its branch attenuation is
             // set to 0 rather than left empty.
             t.attenuation = Flat(5);
             t.soundgeneration = FlatWhole(50);
         });
     },
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         EXPECT_EQ(r.branchAttenuation, 0.0);
         EXPECT_EQ(c.attenuation, RealSpectrum{});
         EXPECT_EQ(c.soundgeneration, WholeSpectrum{});
     }},
    {"RectangularTeeNeedsEveryOpening",
     [] {
         return Made<VRectTee>([](VRectTee& t) {
             // A single zero opening size is enough to give zero branch attenuation and empty
             // bands.
             t.height3 = 0;
             t.attenuation = Flat(5);
         });
     },
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         EXPECT_EQ(r.branchAttenuation, 0.0);
         EXPECT_EQ(c.attenuation, RealSpectrum{});
     }},
    {"DamperInsideItsCurves",
     OnProduct<VCircDamper>(DamperProduct, 200, 80),
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         // 100 + (50 - 100) lg 2 / lg 4 between the curves; two thirds from 52 to 40 dB.
         EXPECT_NEAR(r.damperPosition.value_or(-1), 75, 1e-9);
         EXPECT_EQ(r.insideWorkingArea, true);
         EXPECT_TRUE(r.notices.isEmpty());
         EXPECT_EQ(c.soundgeneration, FlatWhole(44));
     }},
    {"DamperBelowItsCurvesIsRaisedToThem",
     OnProduct<VCircDamper>(DamperProduct, 50),
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         // 50 l/s is below the curves' 100 l/s, so the flow itself is raised to 100, where the
         // fully open curve gives 0.001 × 100² = 10 Pa.
         EXPECT_EQ(c.flow, 100);
         EXPECT_NEAR(c.pressure, 10, 1e-9); // the smallest curve pressure
         EXPECT_EQ(r.notices, QStringList({"flow 50 l/s is outside the damper's curves (100 to 400 l/s); "
                                           "calculated at 100 l/s",
                                           "Warning: outside working area"}));
         EXPECT_EQ(r.insideWorkingArea, false);
         // Calculated on the most open curve, the position is 100.
         EXPECT_NEAR(r.damperPosition.value_or(-1), 100, 1e-9);
     }},
    {"DamperWithoutProduct",
     OnProduct<VCircDamper>(nullptr, 50),
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         // With no curves the flow is kept as typed, only the working-area warning is given and
         // the position is set to 0.
         EXPECT_EQ(c.flow, 50);
         EXPECT_EQ(r.notices, QStringList{"Warning: outside working area"});
         EXPECT_EQ(r.damperPosition, 0.0);
     }},
    {"BoxCutsAnEndWallBaffleToItsWidthAndHeight",
     BaffledBox(true, false, 800, 500),
     {},
     [](VBaseComponent& c, const PanelResult&) { ExpectBaffle(c, 600, 400); }},
    {"BoxCutsASideBaffleToItsLength",
     BaffledBox(true, true, 1200, 300),
     {},
     [](VBaseComponent& c, const PanelResult&) { ExpectBaffle(c, 1000, 300); }},
    {"BoxWithoutBaffleKeepsItsSizes",
     BaffledBox(false, false, 800, 500),
     {},
     [](VBaseComponent& c, const PanelResult&) { ExpectBaffle(c, 800, 500); }},
    {"DiffuserPressureTypedAboveItsCurves", OnProduct<VCircDiffusorCirc>(DiffuserProduct, 100, 60),
     GivenPressure(),
     [](VBaseComponent& c, const PanelResult& r) {
         // 60 Pa typed above the 40 Pa of the most closed curve at 100 l/s is lowered to 40, and
         // the notice reports the 10 to 40 Pa range.
         EXPECT_NEAR(c.pressure, 40, 1e-9);
         EXPECT_EQ(r.notices, QStringList{"pressure 60 Pa is outside the device's curves at this flow "
                                          "(10 to 40 Pa); calculated at 40 Pa"});
         EXPECT_NE(c.soundgeneration, WholeSpectrum{});
     }},
    {"DiffuserPressureTypedOnItsCurves", OnProduct<VCircDiffusorCirc>(DiffuserProduct, 100, 25),
     GivenPressure(),
     [](VBaseComponent& c, const PanelResult& r) {
         EXPECT_EQ(c.pressure, 25);
         EXPECT_TRUE(r.notices.isEmpty());
     }},
    {"DiffuserPressureNotTypedIsRaisedQuietly",
     OnProduct<VCircDiffusorCirc>(DiffuserProduct, 100),
     {},
     [](VBaseComponent& c, const PanelResult& r) {
         // Pressure 0 was not typed, so it is raised to the 10 Pa of the most open curve without
         // any notice.
         EXPECT_NEAR(c.pressure, 10, 1e-9);
         EXPECT_TRUE(r.notices.isEmpty());
     }},
    {"DiffuserWithoutCurvesHasNoPressure", OnProduct<VCircDiffusorCirc>(nullptr, 100, 30), GivenPressure(),
     [](VBaseComponent& c, const PanelResult& r) {
         // Without a product there are no curves, so even a typed 30 Pa becomes 0.
         EXPECT_EQ(c.pressure, 0);
         EXPECT_TRUE(r.notices.isEmpty());
     }},
    {"OwnDiffuserKeepsWhatWasTyped",
     [] {
         return Made<VGenericDiffusor>([](VGenericDiffusor& d) {
             d.flow = 100;
             d.pressure = 30;
             d.soundgeneration = FlatWhole(40);
         });
     },
     GivenPressure(),
     [](VBaseComponent& c, const PanelResult&) {
         // The generic diffuser keeps both the typed pressure and the typed bands.
         EXPECT_EQ(c.pressure, 30);
         EXPECT_EQ(c.soundgeneration, FlatWhole(40));
     }},
    {"HoodTakesTheAirDirectionOfTheSide", OnProduct<VCircRoofTop>(HoodProduct, 300),
     Side(SystemSide::Exhaust),
     [](VBaseComponent& c, const PanelResult&) {
         // The exhaust side gives air direction 2 when none was chosen.
         EXPECT_EQ(c.airdirection, 2);
         EXPECT_GT(c.attenuation[0], 0); // the end reflection
         EXPECT_NE(c.soundgeneration, WholeSpectrum{});
     }},
    {"HoodKeepsTheChosenAirDirection",
     [] {
         return Made<VCircRoofTop>([](VCircRoofTop& h) {
             h.SetProduct(HoodProduct());
             h.flow = 300;
             h.airdirection = 1;
         });
     },
     [] {
         // airDirectionGiven makes the hood keep the direction 1 set on it instead of taking the
         // side's.
         PanelInputs inputs = Side(SystemSide::Exhaust);
         inputs.airDirectionGiven = true;
         return inputs;
     }(),
     [](VBaseComponent& c, const PanelResult&) { EXPECT_EQ(c.airdirection, 1); }},
    {"OwnHoodKeepsItsBands",
     [] {
         return Made<VGenericHood>([](VGenericHood& h) {
             h.flow = 300;
             h.attenuation = Flat(3);
             h.soundgeneration = FlatWhole(45);
         });
     },
     Side(SystemSide::Exhaust),
     [](VBaseComponent& c, const PanelResult&) {
         // The generic hood still takes the side's air direction but keeps its own bands.
         EXPECT_EQ(c.airdirection, 2);
         EXPECT_EQ(c.attenuation, Flat(3));
         EXPECT_EQ(c.soundgeneration, FlatWhole(45));
     }},
    {"FanTakesTheAirDirectionOfTheSide", [] { return std::make_unique<VFanObject>(); },
     Side(SystemSide::Exhaust), [](VBaseComponent& c, const PanelResult&) { EXPECT_EQ(c.airdirection, 2); }},
};

// Members are constructed in declaration order and destroyed in reverse: a temporary settings
// folder, scoped stores, '.' as decimal separator and this project as current, all undone after
// each case.
class PanelCalculation : public ::testing::TestWithParam<PanelCase>
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    ScopedStores stores;
    ScopedDecimalSeparator point{QLatin1Char('.')};
    VProject project;
    ScopedCurrentProject current{project};
};

TEST_P(PanelCalculation, ComputesAsThePanel)
{
    const PanelCase& c = GetParam();
    // A fresh component per case; Recalculate may change it in place as well as fill the result.
    const std::unique_ptr<VBaseComponent> component = c.make();
    PanelResult result;
    component->Recalculate(c.inputs, result);
    c.expect(*component, result);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelCalculation, ::testing::ValuesIn(PanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a class's panel takes its products from, and the openings it fills from one diameter.
struct ClassCase
{
    const char* className;
    // With a file, the panel offers products from it; capacity and required are only compared when
    // there is a source.
    const char* file; // nullptr: no products
    int capacity;
    bool required;
    // Pairs of opening fields in the order the panel returns them, where the second takes its
    // diameter from the first.
    QList<std::pair<QString, QString>> shared;
};

void PrintTo(const ClassCase& c, std::ostream* out)
{
    *out << c.className;
}

class PanelClass : public ::testing::TestWithParam<ClassCase>
{
};

TEST_P(PanelClass, ProductSourceAndSharedDiameters)
{
    const ClassCase& c = GetParam();
    // Components are built by class name from an empty element, as when a panel opens a new one.
    const auto component = CreateComponent(QLatin1String(c.className), XmlElement());
    ASSERT_TRUE(component);
    const std::optional<ProductSource> source = component->PanelProductSource();
    // A product source must exist exactly when the case names a file.
    ASSERT_EQ(source.has_value(), c.file != nullptr);
    if (source) {
        EXPECT_STREQ(source->file, c.file);
        EXPECT_EQ(source->capacity, c.capacity);
        EXPECT_EQ(source->required, c.required);
    }
    QList<std::pair<QString, QString>> shared;
    for (const SharedDiameter& s : component->PanelSharedDiameters())
        shared.append({QLatin1String(s.from), QLatin1String(s.to)});
    EXPECT_EQ(shared, c.shared);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, PanelClass,
    ::testing::Values(ClassCase{"VCircDamper", "Damper.dlb", 1500, true, {}},
                      ClassCase{"VCircBalancingDamper", "Damper.dlb", 1500, true, {}},
                      ClassCase{"VRectDamper", nullptr, 0, false, {}},
                      ClassCase{"VCircDiffusorCirc", "KLIMOR.dlb", 2000, true, {}},
                      ClassCase{"VLowImpulsCirc", "KLIMOR.dlb", 2000, true, {}},
                      ClassCase{"VGenericDiffusor", "own.dlb", 2000, false, {}},
                      ClassCase{"VCircRoofTop", "Hood.dlb", 1500, true, {}},
                      ClassCase{"VGenericHood", "own.dlb", 2000, false, {}},
                      ClassCase{"VFanObject", "fan.dlb", 2000, false, {}},
                      ClassCase{"VGeneric", "generic.dlb", 1500, false, {}},
                      ClassCase{"VBox", nullptr, 0, false, {}},
                      ClassCase{"VCircStraight", nullptr, 0, false, {{"d1", "d2"}}},
                      ClassCase{"VCircBend", nullptr, 0, false, {{"d1", "d2"}}},
                      ClassCase{"VRectStraight", nullptr, 0, false, {}},
                      ClassCase{"VTee", nullptr, 0, false, {{"dim1", "dim3"}}},
                      ClassCase{"VXTee", nullptr, 0, false, {{"dim1", "dim3"}, {"dim2", "dim4"}}},
                      ClassCase{"VRectTee", nullptr, 0, false, {}},
                      ClassCase{"VRectXTee", nullptr, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.className); });

} // namespace
} // namespace zs
