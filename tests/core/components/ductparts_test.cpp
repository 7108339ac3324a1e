/*
 * Checks the duct parts' acoustic and geometric behaviour. It covers straight and bend attenuation
 * per octave band, flow-generated sound clamped to 0–85 dB, areas and velocities, default product
 * names, input taken from the project chain, copying and XML round trips. Each test builds a
 * component, sets its sizes and flow, calls CalcAttenuation or Calculate, then compares all eight
 * bands. Tests that need a current project use the DuctPartTest fixture, which sets up a scratch
 * settings folder and a current project before any component is made. Parameterised suites pair a
 * case struct with a static table and a name generator.
 */
#include "components/ductparts.h"
#include "components/fan.h"
#include "project/project.h"
#include "project/settings.h"
#include "xml/xmltree.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace zs;

namespace {

// Members are constructed in declaration order, so the temp folder exists before the settings
// point at it and the project exists before it is made current. Destruction runs in reverse, so
// the project stops being current before it is destroyed.
class DuctPartTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// Real-valued bands are compared with a 1e-9 tolerance because attenuation comes from scaling by
// lengths such as 1.875 m. The message names the case and the failing band.
void ExpectBands(const RealSpectrum& actual, const RealSpectrum& expected, const std::string& what)
{
    for (std::size_t k = 0; k < BandCount; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << what << ", band " << k;
}

// Whole-decibel bands, such as generated sound, must match exactly.
void ExpectBands(const WholeSpectrum& actual, const WholeSpectrum& expected, const std::string& what)
{
    for (std::size_t k = 0; k < BandCount; ++k)
        EXPECT_EQ(actual[k], expected[k]) << what << ", band " << k;
}

// Builds the expected attenuation for a length from a per-metre table, e.g. upTo400 over 6 m gives
// {0.36, 0.6, 0.6, 0.9, 1.2, ...}.
RealSpectrum Scaled(const RealSpectrum& perMetre, double metres)
{
    RealSpectrum result{};
    for (std::size_t k = 0; k < BandCount; ++k)
        result[k] = perMetre[k] * metres;
    return result;
}

// Writes the component into a fresh s_component root attached to the document, so the returned
// element can be inspected by tag order or read back.
XmlElement Written(VBaseComponent& component, XmlDocument& document)
{
    XmlElement element = document.createElement(QStringLiteral("s_component"));
    document.appendChild(element);
    component.WriteXml(document, element);
    return element;
}

// Collects the direct child tag names in document order, which the XML tests compare against the
// expected field order.
QStringList ChildNames(const XmlElement& element)
{
    QStringList names;
    for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names;
}

template <typename Case> using DuctPartCases = test::CasesOf<DuctPartTest, Case>;

// A plain function pointer to this template lets a static case table say which duct type to build,
// while each test run still gets its own fresh object.
template <typename T> std::unique_ptr<VDuctComponent> Make()
{
    return std::make_unique<T>();
}

// Per-metre attenuation rows for circular ducts by diameter class, as the cases below use them: up
// to 200 mm, up to 400, up to 800, and above.
const RealSpectrum upTo200{0.1, 0.1, 0.15, 0.15, 0.3, 0.3, 0.3, 0.3};
const RealSpectrum upTo400{0.06, 0.1, 0.1, 0.15, 0.2, 0.2, 0.2, 0.2};
const RealSpectrum upTo800{0.03, 0.06, 0.06, 0.1, 0.15, 0.15, 0.15, 0.15};
const RealSpectrum larger{0.03, 0.03, 0.03, 0.06, 0.06, 0.06, 0.06, 0.06};

struct CircStraightCase
{
    int d1;
    int length;
    RealSpectrum expected;
};

using CircStraightAttenuation = DuctPartCases<CircStraightCase>;

TEST_P(CircStraightAttenuation, ByDiameterClass)
{
    const CircStraightCase& c = GetParam();
    VCircStraight duct;
    // Both ends get the same diameter, so the diameter class is unambiguous.
    duct.d1 = duct.d2 = c.d1;
    duct.SetLength(c.length);
    duct.CalcAttenuation();
    ExpectBands(duct.attenuation, c.expected, "d1 " + std::to_string(c.d1));
}

// The cases sit on the class edges: 200 still uses upTo200 while 201 switches to upTo400, and 800
// uses upTo800 while 801 uses larger. Over 3 m the 125 mm duct gives upTo200 × 3, e.g. 0.15 × 3 =
// 0.45, and a zero length gives all zeros.
const CircStraightCase CircStraightCases[] = {
    {125, 3000, {0.3, 0.3, 0.45, 0.45, 0.9, 0.9, 0.9, 0.9}},
    {200, 1000, upTo200},
    {201, 6000, Scaled(upTo400, 6)},
    {400, 1000, upTo400},
    {800, 3000, Scaled(upTo800, 3)},
    {801, 1000, larger},
    {125, 0, {}},
};
// Names like D125L3000 need both fields, because the two 125 mm cases differ only by length.
INSTANTIATE_TEST_SUITE_P(, CircStraightAttenuation, ::testing::ValuesIn(CircStraightCases),
                         [](const auto& info) {
                             return "D" + std::to_string(info.param.d1) + "L" +
                                    std::to_string(info.param.length);
                         });

struct RectStraightCase
{
    int a;
    int b;
    int length;
    RealSpectrum expected;
};

using RectStraightAttenuation = DuctPartCases<RectStraightCase>;

TEST_P(RectStraightAttenuation, OverTheEffectiveLength)
{
    const RectStraightCase& c = GetParam();
    VRectStraight duct;
    duct.a = c.a;
    duct.b = c.b;
    duct.SetLength(c.length);
    duct.CalcAttenuation();
    ExpectBands(duct.attenuation, c.expected, std::to_string(c.a) + "x" + std::to_string(c.b));
}

// Worked case: dh = 2 × 0.5 × 0.3 / 0.8 = 0.375 m. The row {0.6, 0.6, 0.45, 0.3, 0.2, ...} times
// 1.25 m then gives {0.75, 0.75, 0.5625, 0.375, 0.25, ...}.
const RectStraightCase RectStraightCases[] = {
    // dh 0.375 m, Le 1.25 m below 5 dh.
    {500, 300, 1250, {0.75, 0.75, 0.5625, 0.375, 0.25, 0.25, 0.25, 0.25}},
    // Le limited to 5 dh = 1.875 m.
    {500, 300, 4000, Scaled({0.6, 0.6, 0.45, 0.3, 0.2, 0.2, 0.2, 0.2}, 1.875)},
    // dh 0.2 m exactly: the smallest class; Le 1 m.
    {200, 200, 1000, {0.6, 0.6, 0.45, 0.3, 0.3, 0.3, 0.3, 0.3}},
    // dh 0.8 m.
    {800, 800, 2000, Scaled({0.6, 0.6, 0.3, 0.15, 0.15, 0.15, 0.15, 0.15}, 2)},
    // dh 1.2 m.
    {1200, 1200, 3000, Scaled({0.45, 0.3, 0.15, 0.1, 0.06, 0.06, 0.06, 0.06}, 3)},
    // No cross-section, no length to count.
    {0, 0, 3000, {}},
};
INSTANTIATE_TEST_SUITE_P(, RectStraightAttenuation, ::testing::ValuesIn(RectStraightCases),
                         [](const auto& info) {
                             return std::to_string(info.param.a) + "x" + std::to_string(info.param.b) + "L" +
                                    std::to_string(info.param.length);
                         });

struct RectBendCase
{
    int a2;
    int b;
    RealSpectrum expected;
};

using RectBendAttenuation = DuctPartCases<RectBendCase>;

// Bend attenuation is in whole decibels, chosen by the outlet's hydraulic diameter. For these
// square outlets dh equals the side. As dh grows the 0-to-3 dB ramp starts one band earlier.
TEST_P(RectBendAttenuation, FollowsTheOutlet)
{
    const RectBendCase& c = GetParam();
    VRectBend bend;
    bend.a1 = 3000; // the inlet plays no part
    bend.a2 = c.a2;
    bend.b = c.b;
    bend.CalcAttenuation();
    ExpectBands(bend.attenuation, c.expected, "a2 " + std::to_string(c.a2));
}

const RectBendCase RectBendCases[] = {
    {250, 250, {0, 0, 0, 1, 2, 3, 3, 3}},   // dh 0.25
    {400, 400, {0, 0, 1, 2, 3, 3, 3, 3}},   // dh 0.4
    {1000, 1000, {0, 1, 2, 3, 3, 3, 3, 3}}, // dh 1.0
    {1200, 1200, {1, 2, 3, 3, 3, 3, 3, 3}}, // dh 1.2
};
INSTANTIATE_TEST_SUITE_P(, RectBendAttenuation, ::testing::ValuesIn(RectBendCases), [](const auto& info) {
    return "Outlet" + std::to_string(info.param.a2) + "x" + std::to_string(info.param.b);
});

struct StraightNoiseCase
{
    const char* name;
    std::unique_ptr<VDuctComponent> (*make)();
    double flow;
    WholeSpectrum expected;
};

using StraightDuctFlowNoise = DuctPartCases<StraightNoiseCase>;

// Flow noise of straight ducts is clamped per band. A flow of 5000 in the default 125 mm duct
// gives 85 in every band, and a flow of 1 gives 0.
TEST_P(StraightDuctFlowNoise, IsLimitedTo0And85)
{
    const StraightNoiseCase& c = GetParam();
    // Make runs once per case, so the duct keeps its default sizes, 125 mm circular or 500×300
    // rectangular, and only the flow varies.
    const std::unique_ptr<VDuctComponent> duct = c.make();
    duct->flow = c.flow;
    duct->Calculate();
    ExpectBands(duct->soundgeneration, c.expected, c.name);
}

// The two unclamped rows have the same shape: each band is the first band minus {0, 1, 2, 4, 5, 6,
// 16, 26}. Only the overall level differs.
const StraightNoiseCase StraightNoiseCases[] = {
    {"Circular125At100", &Make<VCircStraight>, 100, {32, 31, 30, 28, 27, 26, 16, 6}},
    {"Rectangular500x300At2000", &Make<VRectStraight>, 2000, {54, 53, 52, 50, 49, 48, 38, 28}},
    {"Above85dB", &Make<VCircStraight>, 5000, {85, 85, 85, 85, 85, 85, 85, 85}},
    {"Below0dB", &Make<VCircStraight>, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(, StraightDuctFlowNoise, ::testing::ValuesIn(StraightNoiseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calculate fills soundgeneration from flow and size for both bend kinds. The rectangular bend
// narrows from 500 to 400 mm wide at the same 300 mm depth.
TEST_F(DuctPartTest, BendFlowNoise)
{
    VCircBend circ;
    circ.d1 = circ.d2 = 315;
    circ.flow = 400;
    circ.Calculate();
    ExpectBands(circ.soundgeneration, {31, 27, 23, 17, 11, 4, 0, 0}, "circular bend 315");
    EXPECT_EQ(circ.attenuation, RealSpectrum{}); // a circular bend never attenuates

    // A narrowing bend: m = 0.8, so the turbulence term counts.
    VRectBend rect;
    // The outlet 400×300 over the inlet 500×300 gives the ratio 0.12 / 0.15 = 0.8. With a flow of
    // 600 this means 4 m/s in and 5 m/s out, as AreasAndVelocities shows.
    rect.a1 = 500;
    rect.b = 300;
    rect.a2 = 400;
    rect.flow = 600;
    rect.Calculate();
    ExpectBands(rect.soundgeneration, {31, 26, 20, 14, 6, 0, 0, 0}, "rectangular bend");
}

// Calculate leaves an earlier soundgeneration in place when the flow or a needed size is zero,
// rather than zeroing it. Each part is preset to 7 dB to make this visible.
TEST_F(DuctPartTest, CalculationWithoutItsInputsLeavesTheSoundGeneration)
{
    const WholeSpectrum kept{7, 7, 7, 7, 7, 7, 7, 7};
    VCircBend bend;
    bend.soundgeneration = kept;
    bend.Calculate(); // no flow
    ExpectBands(bend.soundgeneration, kept, "bend without flow");

    VRectBend rect;
    rect.soundgeneration = kept;
    rect.flow = 500;
    rect.a2 = 0;
    rect.Calculate();
    ExpectBands(rect.soundgeneration, kept, "bend with a zero width");

    VCircStraight duct;
    duct.soundgeneration = kept;
    duct.flow = 100;
    duct.d1 = 0; // left to us: no area, no level
    duct.Calculate();
    ExpectBands(duct.soundgeneration, kept, "duct without diameter");
    // Velocity is 0 when the diameter is 0, so there is no division by a zero area.
    EXPECT_EQ(duct.Velocity(), 0);
}

// Flow is in litres per second and sizes are in millimetres: 600 / 1000 / (0.5 × 0.3) = 4 m/s at
// the inlet, and 0.6 / 0.12 = 5 m/s at the 400×300 outlet. The outlet diameter is that of a circle
// of equal area.
TEST_F(DuctPartTest, AreasAndVelocities)
{
    VRectBend bend;
    bend.a1 = 500;
    bend.b = 300;
    bend.a2 = 400;
    bend.flow = 600;
    EXPECT_NEAR(bend.InletArea(), 0.15, 1e-12);
    EXPECT_NEAR(bend.OutletArea(), 0.12, 1e-12);
    EXPECT_NEAR(bend.OutletDiameter(), std::sqrt(4 * 0.12 / std::numbers::pi), 1e-12);
    EXPECT_NEAR(bend.InletVelocity(), 4.0, 1e-12);
    EXPECT_NEAR(bend.OutletVelocity(), 5.0, 1e-12);

    VCircStraight duct;
    duct.d1 = 200;
    duct.d2 = 100;
    duct.flow = 100;
    // The inlet velocity uses d1 = 0.2 m: 0.1 m³/s over π/4 × 0.04 m² ≈ 3.18 m/s. Velocity of a
    // straight duct equals this, even though d2 is smaller.
    EXPECT_NEAR(duct.InletVelocity(), 0.1 / (std::numbers::pi / 4 * 0.04), 1e-9);
    EXPECT_NEAR(duct.OutletDiameter(), 0.1, 1e-12);
    EXPECT_NEAR(duct.Velocity(), duct.InletVelocity(), 1e-12);
    // A negative flow gives an inlet velocity of 0.
    duct.flow = -100;
    EXPECT_EQ(duct.InletVelocity(), 0);
}

// Freshly built parts carry their default sizes in the product name: 125 mm circular parts, a 3000
// mm circular length, and 500×300 rectangular parts with a 1250 mm straight length. The
// productname field is filled on construction as well.
TEST_F(DuctPartTest, DefaultsAndProductNames)
{
    VCircBend circBend;
    VCircStraight circStraight;
    VRectBend rectBend;
    VRectStraight rectStraight;
    EXPECT_EQ(circBend.ProductName(), QStringLiteral("ZK 125 90"));
    EXPECT_EQ(circStraight.ProductName(), QStringLiteral("ZV 125 3000"));
    EXPECT_EQ(rectBend.ProductName(), QStringLiteral("PXBQ 500 300 500"));
    EXPECT_EQ(rectStraight.ProductName(), QStringLiteral("PXA 500 300 1250"));
    EXPECT_EQ(rectStraight.productname, QStringLiteral("PXA 500 300 1250"));

    // ProductName is built from the current sizes, so changing d1 and the length changes it.
    circStraight.d1 = 160;
    circStraight.SetLength(6000);
    EXPECT_EQ(circStraight.ProductName(), QStringLiteral("ZV 160 6000"));

    EXPECT_EQ(circBend.classtype, QStringLiteral("VCircBend"));
    EXPECT_EQ(circStraight.classtype, QStringLiteral("VCircStraight"));
    EXPECT_EQ(rectBend.classtype, QStringLiteral("VRectBend"));
    EXPECT_EQ(rectStraight.classtype, QStringLiteral("VRectStraight"));
}

// TakeInputAt reads the level after the given chain index. The source's 60 dB minus its 10 dB
// attenuation gives 50 dB in every band. The duct keeps its own flow of 80 rather than taking the
// source's 250.
TEST_F(DuctPartTest, TakesTheLevelButNotTheFlowFromTheChain)
{
    // The mode and system side choose which chain TakeInputAt reads; with these settings it reads
    // SupplyChain, where the source is appended.
    project.CalcMode = CalculationMode::Room;
    project.System = SystemSide::Supply;
    auto* source = static_cast<VGeneric*>(project.SupplyChain.Append(std::make_unique<VGeneric>()));
    source->lwbefore.fill(60);
    source->attenuation.fill(10);
    source->flow = 250;

    VRectStraight duct;
    duct.flow = 80;
    duct.TakeInputAt(0);
    ExpectBands(duct.lwbefore, {50, 50, 50, 50, 50, 50, 50, 50}, "after the source");
    EXPECT_EQ(duct.flow, 80);

    // An index outside the chain clears lwbefore to zeros. The fill to 40 before index 5 shows an
    // earlier value is overwritten, not kept.
    duct.TakeInputAt(-1);
    ExpectBands(duct.lwbefore, {}, "negative index");
    duct.lwbefore.fill(40);
    duct.TakeInputAt(5); // past the end of the chain
    ExpectBands(duct.lwbefore, {}, "past the end");
}

// Copy keeps the concrete class type and carries the size fields, the common fields and the
// calculated attenuation. The length given to SetLength comes back as length1.
TEST_F(DuctPartTest, CopyCarriesSizesAndCommonFields)
{
    VRectBend bend;
    bend.d1 = 11;
    bend.d2 = 12;
    bend.a1 = 600;
    bend.b = 250;
    bend.a2 = 450;
    bend.flow = 321;
    bend.label = QStringLiteral("B-1");
    bend.CalcAttenuation();
    const auto copy = bend.Copy();
    EXPECT_EQ(copy->classtype, QStringLiteral("VRectBend"));
    EXPECT_EQ(copy->d1, 11);
    EXPECT_EQ(copy->d2, 12);
    EXPECT_EQ(copy->a1, 600);
    EXPECT_EQ(copy->b, 250);
    EXPECT_EQ(copy->a2, 450);
    EXPECT_EQ(copy->flow, 321);
    EXPECT_EQ(copy->label, QStringLiteral("B-1"));
    EXPECT_EQ(copy->attenuation, bend.attenuation);

    VRectStraight duct;
    duct.a = 700;
    duct.b = 150;
    duct.SetLength(2500);
    const auto ductCopy = duct.Copy();
    EXPECT_EQ(ductCopy->a, 700);
    EXPECT_EQ(ductCopy->b, 150);
    EXPECT_EQ(ductCopy->length1, 2500);
}

// WriteXml puts classtype first and the size fields after SystemTypeEx in a fixed order: d1 d2 a1
// b a2 for bends, d1 d2 a b for straights. ReadXml restores these along with flow, label and
// attenuation, and the straight's length comes back as length1.
TEST_F(DuctPartTest, XmlRoundTripOfRectangularParts)
{
    VRectBend bend;
    bend.d1 = 3;
    bend.d2 = 4;
    bend.a1 = 610;
    bend.b = 220;
    bend.a2 = 480;
    bend.flow = 512.5;
    bend.label = QStringLiteral("bend");
    bend.CalcAttenuation();
    XmlDocument document;
    const XmlElement element = Written(bend, document);
    const QStringList names = ChildNames(element);
    EXPECT_EQ(names.first(), QStringLiteral("classtype"));
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("SystemTypeEx")) + 1),
              QStringList({"d1", "d2", "a1", "b", "a2"}));

    VRectBend read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.d1, 3);
    EXPECT_EQ(read.d2, 4);
    EXPECT_EQ(read.a1, 610);
    EXPECT_EQ(read.b, 220);
    EXPECT_EQ(read.a2, 480);
    EXPECT_EQ(read.flow, 512.5);
    EXPECT_EQ(read.label, QStringLiteral("bend"));
    EXPECT_EQ(read.attenuation, bend.attenuation);

    VRectStraight duct;
    duct.a = 900;
    duct.b = 350;
    duct.SetLength(4200);
    XmlDocument ductDocument;
    const XmlElement ductElement = Written(duct, ductDocument);
    const QStringList ductNames = ChildNames(ductElement);
    EXPECT_EQ(ductNames.mid(ductNames.indexOf(QStringLiteral("SystemTypeEx")) + 1),
              QStringList({"d1", "d2", "a", "b"}));
    VRectStraight ductRead;
    ductRead.ReadXml(ductElement, XmlReadContext{});
    EXPECT_EQ(ductRead.a, 900);
    EXPECT_EQ(ductRead.b, 350);
    EXPECT_EQ(ductRead.length1, 4200);
}

// Checks single terms of the fitting-noise formula at points where the logarithms are simple.
TEST_F(DuctPartTest, FittingFormulaTerms)
{
    // m = 1: no turbulence term, K = 12.388 - 21.61 - 16.482 lg St - 5.407 lg² St.
    EXPECT_NEAR(TurbulenceCorrection(1), 0, 1e-12);
    // At St = 10, lg St = 1 and lg² St = 1, so each coefficient appears once with its sign.
    EXPECT_NEAR(CharacteristicSpectrum(1, 10), 12.388 - 21.61 - 16.482 - 5.407, 1e-12);
    EXPECT_NEAR(RoundingCorrection(10, 0.075), (6.793 - 1.86) * 0.5, 1e-12);
    // The Strouhal number is f × d / v: 1000 × 0.5 / 20 = 25.
    EXPECT_NEAR(StrouhalNumber(1000, 0.5, 20), 25, 1e-12);
}

} // namespace
