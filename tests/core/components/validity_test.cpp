#include "components/validity.h"

#include "components/circsilencer.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "rectfixture.h"
#include "xml/xmltree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace zs {
namespace {

using test::Arrange;
using test::CaseName;

struct ValidityTest : test::RectFixture
{
};

template <typename Case> using ValidityCases = test::CasesOf<ValidityTest, Case>;

// "field: text" of every warning, one per line.
std::string Described(const std::vector<ValidityWarning>& warnings)
{
    QStringList lines;
    for (const ValidityWarning& w : warnings)
        lines.append(w.Field + QStringLiteral(": ") + w.Text);
    return lines.join(QLatin1Char('\n')).toStdString();
}

// ---- Silencers with measured points ----

struct FlowCase
{
    const char* name;
    double flow;
    const char* expected; // "" for no warning
};

using MeasuredSilencer = ValidityCases<FlowCase>;

// test::MeasuredCircularSilencer, 250 mm, is measured at 100 and 200 l/s: 2.04 and 4.07 m/s.
const FlowCase MeasuredCases[] = {
    {"NoFlow", 0, ""},
    {"JustBelowTheLowestPoint", 99.9,
     "flow: flow 99.9 l/s is below the lowest measured 100 l/s (2.0 m/s); pressure drop and flow noise "
     "extrapolated"},
    {"AtTheLowestPoint", 100, ""},
    {"Between", 150, ""},
    {"AtTheHighestPointAsShown", 200.04, ""},
    {"AboveTheHighestPoint", 250,
     "flow: flow 250 l/s is above the highest measured 200 l/s (4.1 m/s); pressure drop and flow noise "
     "extrapolated"},
};

TEST_P(MeasuredSilencer, WarnsOutsideTheMeasuredFlows)
{
    project.ConnectionDim = 250;
    const VHashProduct product = test::MeasuredCircularSilencer();
    VCircSilencer silencer;
    silencer.AssignProduct(&product);
    silencer.flow = GetParam().flow;
    EXPECT_EQ(Described(ComponentWarnings(silencer)), GetParam().expected);

    // A silencer read from a project file keeps its measured points.
    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("component"));
    silencer.WriteXml(document, element);
    VCircSilencer loaded;
    loaded.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(Described(ComponentWarnings(loaded)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, MeasuredSilencer, ::testing::ValuesIn(MeasuredCases), CaseName);

// ---- Silencers without measured points: the free-section velocity ----

struct VelocityCase
{
    const char* name;
    // Makes the silencer and returns the flow (l/s) that gives 20 m/s in its free section.
    double (*make)(std::unique_ptr<VBaseSilencer>& made, const VHashProduct*& record);
};

// 1200 x 600 mm with four 200 mm baffles: a third of the face is open, so
// 4800 l/s gives 20 m/s between the baffles.
double StraightRect(std::unique_ptr<VBaseSilencer>& made, const VHashProduct*&)
{
    auto s = std::make_unique<VRectSilencer>();
    Arrange(*s, 1200, 4, 200, 1500);
    s->height = 600;
    made = std::move(s);
    return 4800;
}

// The sized family with 100 mm gaps beside its 200 mm baffles: three times the
// face velocity, 20 m/s at 4800 l/s through 1200 x 600 mm, whatever the
// nominal arrangement says.
double SizedRect(std::unique_ptr<VBaseSilencer>& made, const VHashProduct*& record)
{
    static const VHashProduct product = test::SizedRectProduct();
    auto s = std::make_unique<VRectSilencer>();
    s->AssignProduct(&product);
    Arrange(*s, 1200, 2, 200, 1500);
    s->height = 600;
    s->baffledistance = 100;
    record = &product;
    made = std::move(s);
    return 4800;
}

// A sized circular family: the free section is the inner diameter.
double SizedCircular(std::unique_ptr<VBaseSilencer>& made, const VHashProduct*& record)
{
    static VHashProduct product;
    product.ProductId = 112530;
    product.ClassName = QStringLiteral("VCircSilencer");
    auto s = std::make_unique<VCircSilencer>();
    s->AssignProduct(&product);
    s->InnerDIM = 400;
    s->OuterDIM = 450;
    record = &product;
    made = std::move(s);
    return 20 * std::numbers::pi / 4 * 0.4 * 0.4 * 1000;
}

using UnmeasuredSilencer = ValidityCases<VelocityCase>;

TEST_P(UnmeasuredSilencer, WarnsAboveTheHighestVelocitySilencerDataCover)
{
    std::unique_ptr<VBaseSilencer> silencer;
    const VHashProduct* record = nullptr;
    const double limit = GetParam().make(silencer, record);

    silencer->flow = limit;
    EXPECT_EQ(Described(ComponentWarnings(*silencer)), "");
    silencer->flow = limit * 1.05;
    EXPECT_EQ(Described(ComponentWarnings(*silencer)),
              "velocity: velocity 21.0 m/s in the free section is above 20 m/s, the highest silencer data "
              "cover; flow noise extrapolated");
    // Far below there is nothing to say: the data carry no lowest velocity.
    silencer->flow = limit / 100;
    EXPECT_EQ(Described(ComponentWarnings(*silencer)), "");
}

INSTANTIATE_TEST_SUITE_P(, UnmeasuredSilencer,
                         ::testing::Values(VelocityCase{"StraightRect", StraightRect},
                                           VelocityCase{"SizedRect", SizedRect},
                                           VelocityCase{"SizedCircular", SizedCircular}),
                         CaseName);

// ---- Attenuation at the cap ----

// The sized family's 1000 Hz band: 60 e^(-0.009 c) (1.5 - 0.1) gives 53.6 dB at
// a 50 mm gap, above its 50 dB cap, and 34.2 dB at 100 mm.
TEST_F(ValidityTest, NamesTheBandsCutToTheCap)
{
    const VHashProduct product = test::SizedRectProduct();
    VRectSilencer silencer;
    silencer.AssignProduct(&product);
    Arrange(silencer, 1200, 4, 200, 1500);
    silencer.CalcAttenuation(&product, 50);
    EXPECT_EQ(silencer.attenuation[4], 50);
    const std::string capped =
        "attenuation: attenuation cut to the 50 dB cap at 1000 Hz; the calculation gives "
        "more there";
    EXPECT_EQ(Described(ComponentWarnings(silencer)), capped);

    // A copy, as the selection hands a candidate on, says the same.
    VRectSilencer copy;
    silencer.CopySilencerTo(copy);
    EXPECT_EQ(Described(ComponentWarnings(copy)), capped);

    silencer.CalcAttenuation(&product, 100);
    EXPECT_LT(silencer.attenuation[4], 50);
    EXPECT_EQ(Described(ComponentWarnings(silencer)), "");
}

TEST_F(ValidityTest, StraightBaffleSilencersAreCutAtSixty)
{
    // The default rows give more than 60 dB from 250 to 4000 Hz for a 3 m
    // silencer with 300 mm baffles and 50 mm gaps.
    VRectSilencer silencer;
    Arrange(silencer, 1050, 3, 300, 3000);
    const VHashProduct product = test::RectProduct();
    silencer.CalcAttenuation(&product);
    EXPECT_EQ(silencer.attenuation, (RealSpectrum{21, 49, 60, 60, 60, 60, 60, 52}));
    EXPECT_EQ(
        Described(ComponentWarnings(silencer)),
        "attenuation: attenuation cut to the 60 dB cap at 250 Hz, 500 Hz, 1000 Hz, 2000 Hz, 4000 Hz; the "
        "calculation gives more there");
}

// ---- Dampers ----

// Fully open: 2 Pa at 50 l/s to 32 Pa at 200 l/s (8 Pa at 100 l/s); half open four times that.
VHashProduct DamperProduct()
{
    VHashProduct p;
    p.ProductId = 50001;
    p.ClassName = QStringLiteral("VCircDamper");
    p.Curves = {test::SquareLawCurve(1, 0.0008, 50, 200), test::SquareLawCurve(3, 0.0032, 50, 200)};
    return p;
}

// A working point and the warnings it gives ("" for none).
struct WorkingPointCase
{
    const char* name;
    double flow;
    double pressure;
    const char* expected;
};

using DamperWarnings = ValidityCases<WorkingPointCase>;

const WorkingPointCase DamperCases[] = {
    {"BelowTheOpenCurve", 100, 7.9,
     "pressure: pressure drop 7.9 Pa is below 8 Pa, what the damper gives fully open at 100 l/s; no blade "
     "position gives it"},
    {"OnTheOpenCurve", 100, 8, ""},
    {"Throttled", 100, 20, ""},
    {"AboveTheCurvesFlows", 250, 100,
     "flow: flow 250 l/s is above the highest measured 200 l/s of the damper's curves; flow noise and blade "
     "position extrapolated"},
    {"NoPressureGiven", 100, 0, ""},
};

TEST_P(DamperWarnings, JudgeTheWorkingPointByTheCurves)
{
    VCircDamper damper;
    damper.SetProduct(DamperProduct());
    damper.flow = GetParam().flow;
    damper.pressure = GetParam().pressure;
    EXPECT_EQ(Described(ComponentWarnings(damper)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, DamperWarnings, ::testing::ValuesIn(DamperCases), CaseName);

// ---- Air terminal devices and hoods ----

TCurve FlowCurve(int id, double k, double lowest, double highest)
{
    TCurve curve;
    curve.CurveId = id;
    curve.PressureCoefficient = k;
    curve.PressureFactor = 1;
    curve.CurveFlow1 = lowest;
    curve.CurveFlow2 = highest;
    return curve;
}

using DeviceWarnings = ValidityCases<WorkingPointCase>;

// Open 40 to 200 l/s at k 0.001, throttled 60 to 180 l/s at k 0.004. At 100
// l/s the curves give 10 and 40 Pa.
const WorkingPointCase DeviceCases[] = {
    {"InsideBoth", 100, 20, ""},
    {"BelowTheThrottledCurve", 50, 5,
     "flow: flow 50 l/s is below the lowest measured 60 l/s of the device's curves at this pressure drop; "
     "flow noise extrapolated"},
    {"AtTheEnd", 180, 60, ""},
    {"AboveTheLastCurveOnly", 190, 500,
     "flow: flow 190 l/s is above the highest measured 180 l/s of the device's curve; flow noise "
     "extrapolated"},
};

TEST_P(DeviceWarnings, FlowOutsideTheCurvesInUse)
{
    VHashProduct product;
    product.ProductId = 4711;
    product.ClassName = QStringLiteral("VCircDiffusorCirc");
    product.CurveKind = 1;
    product.Curves = {FlowCurve(1, 0.001, 40, 200), FlowCurve(2, 0.004, 60, 180)};
    VCircDiffusorCirc device;
    device.SetProduct(product);
    device.flow = GetParam().flow;
    device.pressure = GetParam().pressure;
    EXPECT_EQ(Described(ComponentWarnings(device)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, DeviceWarnings, ::testing::ValuesIn(DeviceCases), CaseName);

TEST_F(ValidityTest, RoofHoodsByTheirReferenceCurve)
{
    VHashProduct product;
    product.ProductId = 60001;
    product.ClassName = QStringLiteral("VCircRoofTop");
    product.ConnectionSizeText = QStringLiteral("315");
    product.Curves = {FlowCurve(1, 1.2, 150, 600)};
    VCircRoofTop hood;
    hood.SetProduct(product);
    hood.flow = 600;
    EXPECT_EQ(Described(ComponentWarnings(hood)), "");
    hood.flow = 120;
    EXPECT_EQ(Described(ComponentWarnings(hood)),
              "flow: flow 120 l/s is below the lowest measured 150 l/s of the hood's curve; flow noise "
              "extrapolated");
}

TEST_F(ValidityTest, OwnDevicesAndDuctPartsHaveNothingToJudge)
{
    VGenericDiffusor own;
    own.flow = 5000;
    EXPECT_TRUE(ComponentWarnings(own).empty());
    VCircDamper withoutProduct;
    withoutProduct.flow = 100;
    withoutProduct.pressure = 1;
    EXPECT_TRUE(ComponentWarnings(withoutProduct).empty());
}

} // namespace
} // namespace zs
