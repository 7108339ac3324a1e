/*
 * Tests the circular, rectangular and cross tee components: how the path configuration in imgindex
 * picks the inlet, outlet and other openings, and how opening areas, velocities, branch
 * attenuation and flow-noise spectra follow from it. Further tests cover taking levels and flow
 * from a project chain, product names, flows in the display unit, XML writing and reading, and
 * Copy. Every test runs in TeeTest, which holds a project that is current for the test's lifetime.
 * Parameterised suites are driven by case tables through CasesOf.
 */
#include "components/fan.h"
#include "components/tees.h"
#include "project/project.h"
#include "project/settings.h"
#include "xml/xmltree.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

using namespace zs;

namespace {

// Member order matters: settings is built from folder.root(), so folder must come first, and
// current must be built after project and destroyed before it, as C++ reverse destruction order
// ensures.
class TeeTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// Area in square metres of a circle whose diameter is given in millimetres. For example, 250 mm
// gives pi/4 × 0.25² = 0.049087 m².
double Circle(double mm)
{
    return std::numbers::pi / 4 * (mm / 1000) * (mm / 1000);
}

void SetDims(VTee& tee, double d1, double d2, double d3)
{
    tee.dim1 = d1;
    tee.dim2 = d2;
    tee.dim3 = d3;
}

// Width and height in millimetres of the three rectangular openings, in pairs.
void SetOpenings(VRectTee& tee, int w1, int h1, int w2, int h2, int w3, int h3)
{
    tee.width1 = w1;
    tee.height1 = h1;
    tee.width2 = w2;
    tee.height2 = h2;
    tee.width3 = w3;
    tee.height3 = h3;
}

// Appends an s_component element to the document and has the component write itself into it, so a
// test can inspect the written children.
XmlElement Written(VBaseComponent& component, XmlDocument& document)
{
    XmlElement element = document.createElement(QStringLiteral("s_component"));
    document.appendChild(element);
    component.WriteXml(document, element);
    return element;
}

// Child tag names in document order, keeping only those after SystemTypeEx, so the list holds just
// the class-specific keys. If SystemTypeEx is absent, indexOf gives -1 and the whole list is
// returned.
QStringList KeysAfterCommonOnes(const XmlElement& element)
{
    QStringList names;
    for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names.mid(names.indexOf(QStringLiteral("SystemTypeEx")) + 1);
}

template <typename Case> using TeeCases = test::CasesOf<TeeTest, Case>;

// Expected diameters in mm of the opening serving as inlet, outlet and other. A zero means that
// area is expected to be zero. outletFt is the expected outlet diameter in feet.
struct OpeningCase
{
    int imgindex;
    double inlet;
    double outlet;
    double other;
    double outletFt;
};

using TeeOpenings = TeeCases<OpeningCase>;

// The cases show the mapping. Path 12 uses openings 1, 2, 3 as inlet, outlet and other. Path 13
// uses 1, 3, 2, and path 23 uses 2, 3, 1. Path 31 closes all of them.
TEST_P(TeeOpenings, FollowThePathConfiguration)
{
    const OpeningCase& c = GetParam();
    VTee tee;
    SetDims(tee, 250, 200, 160);
    tee.imgindex = c.imgindex;
    EXPECT_NEAR(tee.InletArea(), c.inlet ? Circle(c.inlet) : 0, 1e-12) << c.imgindex;
    EXPECT_NEAR(tee.OutletArea(), c.outlet ? Circle(c.outlet) : 0, 1e-12) << c.imgindex;
    EXPECT_NEAR(tee.OtherArea(), c.other ? Circle(c.other) : 0, 1e-12) << c.imgindex;
    EXPECT_NEAR(tee.OutletDiameterFt(), c.outletFt, 1e-12) << c.imgindex;
}

// f equals 1 / 0.304, so the 200 mm outlet of path 12 is expected as 0.2 × f ≈ 0.658 ft.
const double f = 3.2894736842105263;
const OpeningCase OpeningCases[] = {
    {12, 250, 200, 160, 0.200 * f},
    {13, 250, 160, 200, 0.160 * f},
    {23, 200, 160, 250, 0.160 * f},
    {31, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(, TeeOpenings, ::testing::ValuesIn(OpeningCases),
                         [](const auto& info) { return "Path" + std::to_string(info.param.imgindex); });

// With path 13 the outlet is opening 3: 200 × 100 mm = 0.02 m². Its diameter in feet is that of a
// circle with the same area, with 0.0929 converting m² to ft².
TEST_F(TeeTest, RectangularOpeningsFollowThePathConfiguration)
{
    VRectTee rect;
    SetOpenings(rect, 400, 300, 300, 200, 200, 100);
    rect.imgindex = 13;
    EXPECT_NEAR(rect.InletArea(), 0.12, 1e-12);
    EXPECT_NEAR(rect.OutletArea(), 0.02, 1e-12);
    EXPECT_NEAR(rect.OtherArea(), 0.06, 1e-12);
    EXPECT_NEAR(rect.OutletDiameterFt(), std::sqrt(4 * 0.02 / (std::numbers::pi * 0.0929)), 1e-12);
}

// Velocity is flow in l/s over 1000, divided by the opening area. For the inlet, 0.3 / 0.049087 ≈
// 6.11 m/s. A zero flow, or path 0 with no openings, gives 0.
TEST_F(TeeTest, VelocitiesUseInletAndOutletFlows)
{
    VTee tee;
    SetDims(tee, 250, 200, 160);
    tee.imgindex = 12;
    tee.flow = 999; // the chain flow plays no part
    tee.flow1 = 300;
    tee.flow2 = 200;
    EXPECT_NEAR(tee.InletVelocity(), 0.3 / Circle(250), 1e-9);
    EXPECT_NEAR(tee.OutletVelocity(), 0.2 / Circle(200), 1e-9);
    tee.flow2 = 0;
    EXPECT_EQ(tee.OutletVelocity(), 0);
    tee.imgindex = 0;
    EXPECT_EQ(tee.InletVelocity(), 0);
}

std::unique_ptr<VTee> CircTee(int imgindex, double d1, double d2, double d3)
{
    auto tee = std::make_unique<VTee>();
    SetDims(*tee, d1, d2, d3);
    tee->imgindex = imgindex;
    return tee;
}

// All three rectangular openings are 200 mm high, so the area ratios depend only on the widths.
std::unique_ptr<VTee> RectTee(int imgindex, int w1, int w2, int w3)
{
    auto tee = std::make_unique<VRectTee>();
    SetOpenings(*tee, w1, 200, w2, 200, w3, 200);
    tee->imgindex = imgindex;
    return tee;
}

std::unique_ptr<VTee> CrossTee(int imgindex, double d4)
{
    auto tee = std::make_unique<VXTee>();
    SetDims(*tee, 250, 200, 160);
    tee->dim4 = d4;
    tee->imgindex = imgindex;
    return tee;
}

// Opening 1 is 400 × 200 and openings 2 and 3 are 200 × 200. Only width4 is set here; height4 is
// left as the class leaves it.
std::unique_ptr<VTee> RectCrossTee(int imgindex, int w4)
{
    auto tee = std::make_unique<VRectXTee>();
    SetOpenings(*tee, 400, 200, 200, 200, 200, 200);
    tee->width4 = w4;
    tee->imgindex = imgindex;
    return tee;
}

// make builds a fresh tee for each run. expected is the unrounded value that BranchAttenuation
// returns, and bands is the whole number it must leave in every attenuation band.
struct BranchCase
{
    const char* name;
    std::function<std::unique_ptr<VTee>()> make;
    double expected; // returned, unrounded
    double bands;    // every attenuation band
};

using TeeBranchAttenuation = TeeCases<BranchCase>;

// BranchAttenuation both returns the value and fills all bands with its rounded value.
TEST_P(TeeBranchAttenuation, ByConfiguration)
{
    const BranchCase& c = GetParam();
    const std::unique_ptr<VTee> tee = c.make();
    EXPECT_NEAR(tee->BranchAttenuation(), c.expected, 1e-9) << c.name;
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(tee->Attenuation(k), c.bands) << c.name << ", band " << k;
}

// For path 12, split12 = 10 lg(0.031416 / 0.051522) ≈ -2.148, so 2.148 is expected and 2 in the
// bands. cross12 adds opening 3 twice: 10 lg 0.4386 ≈ -3.58, which rounds to 4.
const double split12 = 10 * std::log10(Circle(200) / (Circle(200) + Circle(160)));
const double cross12 = 10 * std::log10(Circle(200) / (Circle(200) + 2 * Circle(160)));
// The rectangular values round as 10 lg 3 = 4.77 → 5, 10 lg 2 = 3.01 → 3, 10 lg 1.5 = 1.76 → 2 and
// 10 lg 4 = 6.02 → 6. Circular path 23 gives 3 regardless of size.
const BranchCase BranchCases[] = {
    {"CircularTee23", [] { return CircTee(23, 250, 200, 160); }, 3, 3},
    {"CircularTee12", [] { return CircTee(12, 250, 200, 160); }, -split12, 2},
    // Outlet 3 against other opening 1: 10 lg(0.04 / 0.12).
    {"RectangularTee23Opening1TwiceAsWide", [] { return RectTee(23, 400, 200, 200); }, 10 * std::log10(3.0),
     5},
    {"RectangularTee23EqualOpenings", [] { return RectTee(23, 200, 200, 200); }, 10 * std::log10(2.0), 3},
    {"RectangularTee12", [] { return RectTee(12, 200, 400, 200); }, 10 * std::log10(1.5), 2},
    {"CircularCrossTee23", [] { return CrossTee(23, 160); }, 3, 3},
    {"CircularCrossTee12", [] { return CrossTee(12, 160); }, -cross12, 4},
    {"RectangularCrossTee23", [] { return RectCrossTee(23, 200); }, 10 * std::log10(4.0), 6},
};
INSTANTIATE_TEST_SUITE_P(, TeeBranchAttenuation, ::testing::ValuesIn(BranchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a needed opening closed, the result is 0 and the earlier bands (7) are left untouched
// rather than overwritten.
TEST_F(TeeTest, BranchAttenuationNeedsItsOpenings)
{
    std::unique_ptr<VTee> tees[] = {std::make_unique<VTee>(), std::make_unique<VRectTee>(),
                                    std::make_unique<VXTee>(), std::make_unique<VRectXTee>()};
    // No outlet: configuration 13 with opening 3 closed.
    tees[0]->dim3 = 0;
    static_cast<VRectTee&>(*tees[1]).width3 = 0;
    // Cross tees without a fourth opening, even in configuration 23.
    static_cast<VXTee&>(*tees[2]).dim4 = 0;
    static_cast<VRectXTee&>(*tees[3]).height4 = 0;
    for (auto& tee : tees) {
        // Cross tees, recognised by an X in classtype, are checked in path 23; the plain tees are
        // checked in path 13.
        tee->imgindex = tee->classtype.contains(QLatin1String("X")) ? 23 : 13;
        tee->attenuation.fill(7);
        EXPECT_EQ(tee->BranchAttenuation(), 0) << tee->classtype.toStdString();
        EXPECT_EQ(tee->attenuation, RealSpectrum({7, 7, 7, 7, 7, 7, 7, 7})) << tee->classtype.toStdString();
    }
}

// The rectangular tees whose flow noise is computed: 400x300, 300x200, 200x200.
std::unique_ptr<VTee> NoiseRectTee()
{
    auto tee = std::make_unique<VRectTee>();
    SetOpenings(*tee, 400, 300, 300, 200, 200, 200);
    tee->imgindex = 13;
    return tee;
}

// Same openings as NoiseRectTee, but as a cross tee in path 23.
std::unique_ptr<VTee> NoiseRectCrossTee()
{
    auto tee = std::make_unique<VRectXTee>();
    SetOpenings(*tee, 400, 300, 300, 200, 200, 200);
    tee->imgindex = 23;
    return tee;
}

// flow1 and flow2 are in l/s. expected holds the whole-number sound generation per band after
// Calculate.
struct FlowNoiseCase
{
    const char* name;
    std::function<std::unique_ptr<VTee>()> make;
    double flow1;
    double flow2;
    WholeSpectrum expected;
};

using TeeFlowNoise = TeeCases<FlowNoiseCase>;

TEST_P(TeeFlowNoise, ByConfigurationAndFlows)
{
    const FlowNoiseCase& c = GetParam();
    const std::unique_ptr<VTee> tee = c.make();
    tee->flow1 = c.flow1;
    tee->flow2 = c.flow2;
    tee->Calculate();
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(tee->SoundGeneration(k), c.expected[static_cast<std::size_t>(k)])
            << c.name << ", band " << k;
}

// The cases also show the range. Very low flows give strongly negative levels that are kept, not
// clipped. The fast case gives 85 in every band.
const FlowNoiseCase FlowNoiseCases[] = {
    // Configuration 23 adds 3 dB; a negative level is kept.
    {"CircularTee23", [] { return CircTee(23, 250, 200, 160); }, 150, 60, {36, 33, 28, 22, 16, 9, 0, -9}},
    {"CircularTee12", [] { return CircTee(12, 250, 200, 160); }, 300, 200, {51, 47, 42, 36, 29, 21, 12, 2}},
    {"CircularTeeSlow",
     [] { return CircTee(12, 250, 200, 160); },
     10,
     5,
     {-71, -80, -89, -99, -110, -122, -135, -149}},
    {"CircularTeeFast",
     [] { return CircTee(12, 250, 200, 160); },
     3000,
     2500,
     {85, 85, 85, 85, 85, 85, 85, 85}},
    {"RectangularTee13", NoiseRectTee, 400, 100, {26, 21, 15, 9, 1, -7, -17, -27}},
    // Here the rounding term of rectangular tees (RD = 1/144) tells in three bands.
    {"RectangularTee13OtherFlows", NoiseRectTee, 300, 160, {31, 25, 18, 10, 1, -9, -20, -33}},
    {"CircularCrossTee12", [] { return CrossTee(12, 160); }, 300, 150, {50, 46, 42, 36, 29, 22, 13, 4}},
    {"RectangularCrossTee23", NoiseRectCrossTee, 300, 120, {40, 36, 31, 25, 18, 11, 2, -7}},
};
INSTANTIATE_TEST_SUITE_P(, TeeFlowNoise, ::testing::ValuesIn(FlowNoiseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With flow2 at zero, Calculate leaves the earlier spectrum (9 in every band) unchanged.
TEST_F(TeeTest, NoFlowNoCalculation)
{
    VTee tee;
    tee.imgindex = 12;
    tee.soundgeneration.fill(9);
    tee.flow1 = 300;
    tee.flow2 = 0;
    tee.Calculate();
    EXPECT_EQ(tee.soundgeneration, WholeSpectrum({9, 9, 9, 9, 9, 9, 9, 9}));
}

// In room mode with the exhaust system, the input comes from ExhaustChain. Index -1 changes
// nothing. Index 0 takes element 0's level after it, 50 ⊕ 50 = 53.01 dB rounded to 53, together
// with its flow of 420.
TEST_F(TeeTest, TakesRoundedLevelAndFlowFromTheChain)
{
    project.CalcMode = CalculationMode::Room;
    project.System = SystemSide::Exhaust;
    auto* source = project.ExhaustChain.Append(std::make_unique<VGeneric>());
    source->lwbefore.fill(50);
    source->soundgeneration.fill(50); // 53.01 dB after
    source->flow = 420;

    VTee tee;
    tee.lwbefore.fill(11);
    tee.flow = 5;
    tee.TakeInputAt(-1);
    EXPECT_EQ(tee.lwbefore, RealSpectrum({11, 11, 11, 11, 11, 11, 11, 11}));
    EXPECT_EQ(tee.flow, 5);

    tee.TakeInputAt(0);
    EXPECT_EQ(tee.lwbefore, RealSpectrum({53, 53, 53, 53, 53, 53, 53, 53}));
    EXPECT_EQ(tee.flow, 420);
}

// The circular name uses dim1 and dim2 with the decimal kept. The expectations also show a default
// path of 23 and 200 mm defaults for the cross tee.
TEST_F(TeeTest, NamesAndLabels)
{
    VTee tee;
    EXPECT_EQ(tee.productname, QStringLiteral("-"));
    SetDims(tee, 250, 200.5, 160);
    EXPECT_EQ(tee.ProductName(), QStringLiteral("ZQTY-250-200.5"));
    VXTee xtee;
    EXPECT_EQ(xtee.ProductName(), QStringLiteral("ZQY-200-200"));
    VRectTee rect;
    EXPECT_EQ(rect.ProductName(), QStringLiteral("PXCQW"));
    VRectXTee rectx;
    EXPECT_EQ(rectx.ProductName(), QStringLiteral("PXDQW"));
    EXPECT_EQ(tee.imgindex, 23);
    EXPECT_EQ(rectx.classtype, QStringLiteral("VRectXTee"));
    EXPECT_EQ(xtee.classtype, QStringLiteral("VXTee"));
}

// Flows are stored in l/s, rounded to whole numbers: 1000 m³/h / 3.6 = 277.8 becomes 278, and 500
// becomes 139. Yet reading back in the display unit yields exactly 1000 and 500, not 278 × 3.6.
TEST_F(TeeTest, FlowsInTheDisplayUnit)
{
    project.SetFlowUnit(QStringLiteral("m3/h"));
    VTee tee;
    tee.SetFlow1Shown(1000);
    tee.SetFlow2Shown(500);
    EXPECT_NEAR(tee.flow1, 278, 1e-9);
    EXPECT_NEAR(tee.flow2, 139, 1e-9);
    EXPECT_NEAR(tee.Flow1Shown(), 1000, 1e-9);
    EXPECT_NEAR(tee.Flow2Shown(), 500, 1e-9);
}

// The expected key order is the written order: class keys follow SystemTypeEx, and dim4 comes
// after the flows.
TEST_F(TeeTest, CrossTeeXmlRoundTrip)
{
    VXTee tee;
    SetDims(tee, 250, 200, 160.5);
    tee.dim4 = 125;
    tee.flow1 = 300.25;
    tee.flow2 = 150;
    tee.flow3 = 75.5;
    tee.imgindex = 12;
    tee.flow = 300;
    tee.label = QStringLiteral("XT-1");
    tee.lwbefore = {60, 61, 62, 63, 64, 65, 66, 67};
    tee.soundgeneration = {50, 46, 42, 36, 29, 22, 13, -4};
    tee.reqlwafter = {1, 2, 3, 4, 5, 6, 7, 8};
    tee.hkey = QStringLiteral("1:2:3");
    tee.manufacturer = QStringLiteral("Maker");
    tee.airdirection = 2;

    XmlDocument document;
    const XmlElement element = Written(tee, document);
    EXPECT_EQ(KeysAfterCommonOnes(element), QStringList({"attenuationBranch", "imgindex", "dim1", "dim2",
                                                         "dim3", "flow1", "flow2", "flow3", "dim4"}));
    // Saving refreshes the branch attenuation, bands included.
    const double branch = tee.BranchAttenuation();
    EXPECT_NEAR(element.firstChildElement(QStringLiteral("attenuationBranch")).text().toDouble(), branch,
                1e-9);
    // Writing refreshed the bands too: band 0 of the tee itself now holds 3.
    EXPECT_EQ(tee.Attenuation(0), 3);

    VXTee read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.classtype, QStringLiteral("VXTee"));
    EXPECT_EQ(read.dim1, 250);
    EXPECT_EQ(read.dim2, 200);
    EXPECT_EQ(read.dim3, 160.5);
    EXPECT_EQ(read.dim4, 125);
    EXPECT_EQ(read.flow1, 300.25);
    EXPECT_EQ(read.flow2, 150);
    EXPECT_EQ(read.flow3, 75.5);
    EXPECT_EQ(read.imgindex, 12);
    EXPECT_NEAR(read.attenuationBranch, branch, 1e-9);
    EXPECT_EQ(read.flow, 300);
    EXPECT_EQ(read.label, QStringLiteral("XT-1"));
    EXPECT_EQ(read.lwbefore, tee.lwbefore);
    EXPECT_EQ(read.soundgeneration, tee.soundgeneration);
    EXPECT_EQ(read.reqlwafter, tee.reqlwafter);
    EXPECT_EQ(read.attenuation, tee.attenuation);
    EXPECT_EQ(read.hkey, QStringLiteral("1:2:3"));
    EXPECT_EQ(read.manufacturer, QStringLiteral("Maker"));
    EXPECT_EQ(read.airdirection, 2);
    EXPECT_EQ(read.productname, tee.productname);
}

// The rectangular cross tee still writes dim1 to dim3 and the flows, followed by the eight width
// and height keys in opening order.
TEST_F(TeeTest, RectangularCrossTeeXmlRoundTrip)
{
    VRectXTee tee;
    SetOpenings(tee, 410, 310, 320, 220, 230, 130);
    tee.width4 = 240;
    tee.height4 = 140;
    tee.imgindex = 13;
    tee.flow2 = 88;
    XmlDocument document;
    const XmlElement element = Written(tee, document);
    EXPECT_EQ(
        KeysAfterCommonOnes(element),
        QStringList({"attenuationBranch", "imgindex", "dim1", "dim2", "dim3", "flow1", "flow2", "flow3",
                     "width1", "height1", "width2", "height2", "width3", "height3", "width4", "height4"}));
    VRectXTee read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.width1, 410);
    EXPECT_EQ(read.height1, 310);
    EXPECT_EQ(read.width2, 320);
    EXPECT_EQ(read.height2, 220);
    EXPECT_EQ(read.width3, 230);
    EXPECT_EQ(read.height3, 130);
    EXPECT_EQ(read.width4, 240);
    EXPECT_EQ(read.height4, 140);
    EXPECT_EQ(read.imgindex, 13);
    EXPECT_EQ(read.flow2, 88);
}

// Copy keeps the concrete class. Its result is used as a VRectXTee, with openings, dims, flows,
// path and label all carried over.
TEST_F(TeeTest, CopyCarriesOpeningsFlowsAndPath)
{
    VRectXTee tee;
    SetOpenings(tee, 410, 310, 320, 220, 230, 130);
    tee.width4 = 240;
    tee.height4 = 140;
    tee.dim1 = 111;
    tee.flow1 = 10;
    tee.flow2 = 20;
    tee.flow3 = 30;
    tee.imgindex = 12;
    tee.label = QStringLiteral("copy me");
    const auto copy = tee.Copy();
    EXPECT_EQ(copy->classtype, QStringLiteral("VRectXTee"));
    EXPECT_EQ(copy->width1, 410);
    EXPECT_EQ(copy->height3, 130);
    EXPECT_EQ(copy->width4, 240);
    EXPECT_EQ(copy->height4, 140);
    EXPECT_EQ(copy->dim1, 111);
    EXPECT_EQ(copy->flow1, 10);
    EXPECT_EQ(copy->flow2, 20);
    EXPECT_EQ(copy->flow3, 30);
    EXPECT_EQ(copy->imgindex, 12);
    EXPECT_EQ(copy->label, QStringLiteral("copy me"));

    VXTee xtee;
    xtee.dim4 = 99;
    EXPECT_EQ(xtee.Copy()->dim4, 99);
}

} // namespace
