/*
 * Checks VRectBendSilencer through a product whose model rows are set by hand and a helper that
 * arranges 600 mm bends of three 100 mm baffles. Attenuation comes from CalcAttenuation on the
 * silencer's own record: a bend term plus the straight legs beyond 300 mm, rounded to whole dB and
 * capped. Other tests check regenerated sound and pressure drop from the fixture's project values,
 * the product name filled in from a template, model and drawing text, and that the second leg
 * length survives the exchange record, XML and copying.
 */
#include "components/rectsilencer.h"
#include "xml/xmltree.h"

#include "project/project.h"

#include "rectfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zs;
using zs::test::Arrange;
using zs::test::RectProduct;

namespace {

using RectBendTest = zs::test::RectFixture;

// A bend whose 1000 Hz term is a constant 20.49 dB; the other bands follow
// thickness, gap and width.
VHashProduct BendProduct()
{
    VHashProduct p = RectProduct(32101, QStringLiteral("VRectBendSilencer"));
    p.ModelName = QStringLiteral("ZKB");
    p.ProductName = QStringLiteral("ZKB Bt/Bd W H L1 L2 C");
    p.CodePrefix = QStringLiteral("B");
    auto& rows = p.CalcData.RectModel;
    rows = {};
    // Row 0 gives each band a factor, 20.49 at 1000 Hz; rows 1 and 2 give exponents of 0.5 and
    // -0.5 in the first band, which cancel with 100 mm thickness and gap, and row 9 makes the
    // second band grow as the square root of the width.
    rows[0] = {1, 1, 1, 1, 20.49, 1, 1, 1};
    rows[1] = {0.5, 0, 0, 0, 0, 0, 0, 0};
    rows[2] = {-0.5, 0, 0, 0, 0, 0, 0, 0};
    rows[9] = {0, 0.5, 0, 0, 0, 0, 0, 0};
    return p;
}

std::unique_ptr<VRectBendSilencer> Bend(const VHashProduct& p, int width, int l1, int l2)
{
    auto s = std::make_unique<VRectBendSilencer>();
    s->AssignProduct(&p);
    // Width, three baffles of 100 mm and the first leg length go through the shared fixture
    // helper; the height, second leg and code are set here.
    Arrange(*s, width, 3, 100, l1);
    s->height = 500;
    s->Length2 = l2;
    s->code = QStringLiteral("B 01");
    return s;
}

// A parameterized test on the shared RectFixture, so TEST_P bodies can reach its project.
template <typename Case> using RectBendCases = test::CasesOf<RectBendTest, Case>;

// Names a case after its two leg lengths.
constexpr auto LegsName = [](const auto& info) {
    // Generic, so the leg and pressure cases share it through their l1 and l2 fields.
    return "Legs" + std::to_string(info.param.l1) + "And" + std::to_string(info.param.l2);
};

struct LegCase
{
    int l1;
    int l2;
    double at1000;
};

using RectBendLegs = RectBendCases<LegCase>;

TEST_P(RectBendLegs, BendTermAndTheStraightLegsBeyondThreeHundredMillimetres)
{
    // 600 mm, three 100 mm baffles, gap 100: the legs take the default table,
    // whose 1000 Hz value grows by 40.5/1400 dB per mm.
    const LegCase& c = GetParam();
    const VHashProduct p = BendProduct();
    const auto sOwner = Bend(p, 600, c.l1, c.l2);
    VRectBendSilencer& s = *sOwner;
    s.CalcAttenuation(s.OwnRecord());
    // Whole-dB result: 20.49 → 20, 20.519 → 21, and 700 mm beyond 300 adds 20.25 → 41.
    EXPECT_EQ(s.Attenuation(4), c.at1000) << c.l1 << "+" << c.l2;
    // 63 Hz: thickness and gap only, 100^0.5 100^-0.5 = 1.
    if (c.l1 + c.l2 <= 300) {
        EXPECT_EQ(s.Attenuation(0), 1);
    }
}

const LegCase LegCases[] = {
    {150, 150, 20},   // the bend alone: 20.49
    {151, 150, 21},   // 20.49 + 0.029
    {500, 500, 41},   // 20.49 + 20.25
    {1500, 1500, 60}, // capped
};
INSTANTIATE_TEST_SUITE_P(, RectBendLegs, ::testing::ValuesIn(LegCases), LegsName);

TEST_F(RectBendTest, AttenuationWithoutARecordIsNotComputed)
{
    // Without a record nothing is computed.
    const VHashProduct p = BendProduct();
    const auto noneOwner = Bend(p, 600, 500, 500);
    VRectBendSilencer& none = *noneOwner;
    none.SetAttenuation(4, 3.5);
    // The preset 3.5 must stay, showing the null record leaves the bands untouched.
    none.CalcAttenuation(nullptr);
    EXPECT_EQ(none.Attenuation(4), 3.5);
}

struct WidthCase
{
    int width;
    double at125;
};

using RectBendWidthTerm = RectBendCases<WidthCase>;

TEST_P(RectBendWidthTerm, StopsAtFifteenHundredMillimetres)
{
    const WidthCase& c = GetParam();
    const VHashProduct p = BendProduct();
    const auto sOwner = Bend(p, c.width, 150, 150);
    VRectBendSilencer& s = *sOwner;
    s.CalcAttenuation(s.OwnRecord());
    EXPECT_EQ(s.Attenuation(1), c.at125) << c.width;
}

// sqrt(1000) ≈ 31.6 → 32 and sqrt(1500) ≈ 38.7 → 39; wider bends keep the 1500 mm value.
const WidthCase WidthCases[] = {{1000, 32}, {1500, 39}, {2000, 39}, {3000, 39}}; // sqrt(1000), sqrt(1500)
INSTANTIATE_TEST_SUITE_P(, RectBendWidthTerm, ::testing::ValuesIn(WidthCases),
                         [](const auto& info) { return "Width" + std::to_string(info.param.width); });

struct SystemCase
{
    int system;
    int expected;
};

using RectBendRegeneratedSound = RectBendCases<SystemCase>;

TEST_P(RectBendRegeneratedSound, AtTheGapVelocity)
{
    // Gap velocity 6 m/s (v_1 would be 5) over 0.3 m2.
    const auto& [system, expected] = GetParam();
    const VHashProduct p = BendProduct();
    // The project values are set before the silencer is built and calculated.
    project.AirFlow = 900;
    project.System = static_cast<SystemSide>(system);
    const auto sOwner = Bend(p, 600, 150, 150);
    VRectBendSilencer& s = *sOwner;
    s.BaffleThicknessReduction = 10;
    s.Calculate();
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(s.SoundGeneration(k), expected) << "system " << system; // 10 lg 6 + 20 (25) - 5.23
}

// The two system sides differ by 5 dB in every band.
const SystemCase SystemCases[] = {{1, 23}, {2, 28}};
INSTANTIATE_TEST_SUITE_P(, RectBendRegeneratedSound, ::testing::ValuesIn(SystemCases),
                         [](const auto& info) { return "System" + std::to_string(info.param.system); });

struct PressureCase
{
    int l1;
    int l2;
    double expected;
};

using RectBendPressureDrop = RectBendCases<PressureCase>;

TEST_P(RectBendPressureDrop, AddsTheBendLossAndRubsOnlyOverTheLegs)
{
    const PressureCase& c = GetParam();
    const VHashProduct p = BendProduct();
    project.AirFlow = 900;
    project.PaFactor = 1.5;
    const auto sOwner = Bend(p, 600, c.l1, c.l2);
    VRectBendSilencer& s = *sOwner;
    // Project inputs are taken first; the flow, inlet loss and thickness reduction set afterwards
    // are what the drop is computed from.
    s.TakeProjectInputs();
    s.flow = 900;
    s.kinlet = 0.5;
    s.BaffleThicknessReduction = 10;
    EXPECT_NEAR(s.PressureDrop(), c.expected, 1e-8) << c.l1 << "+" << c.l2;
    // After the call the stored pressure equals the returned drop.
    EXPECT_DOUBLE_EQ(s.pressure, s.PressureDrop());
}

const PressureCase PressureCases[] = {
    {400, 500, 29.849777657}, // (0.45 0.6 6^2 + 5.4 + 2.4 + friction over 0.6 m) 1.5
    {150, 150, 26.28},        // no legs
    {100, 100, 26.28},        // shorter than the bend: still no legs
};
INSTANTIATE_TEST_SUITE_P(, RectBendPressureDrop, ::testing::ValuesIn(PressureCases), LegsName);

struct NameCase
{
    const char* name;
    const char* templ;
    const char* shape;
    bool changed;
    const char* expected;
};

using RectBendNames = RectBendCases<NameCase>;

TEST_P(RectBendNames, FromTheTemplate)
{
    const NameCase& c = GetParam();
    VHashProduct p = BendProduct();
    p.ProductName = QString::fromLatin1(c.templ);
    p.BaffleShapeText = QString::fromLatin1(c.shape);
    const auto sOwner = Bend(p, 600, 150, 200);
    VRectBendSilencer& s = *sOwner;
    s.baffleshapechanged = c.changed;
    // Bt/Bd become thickness and gap, W, H, L1 and L2 the sizes, and C the code; the shape text
    // follows after a blank unless the shape was changed.
    EXPECT_EQ(s.ProductName(), QString::fromLatin1(c.expected)) << c.templ;
    // Asking again, as the exchange record and the lists do, gives the same name.
    EXPECT_EQ(s.ProductName(), QString::fromLatin1(c.expected)) << c.templ;
}

const NameCase NameCases[] = {
    {"BaffleTemplateWithShape", "ZKB Bt/Bd W H L1 L2 C", "r", false, "ZKB 100/100 600 500 150 200 B 01 r"},
    {"BaffleTemplateShapeChanged", "ZKB Bt/Bd W H L1 L2 C", "r", true, "ZKB 100/100 600 500 150 200 B 01"},
    {"ShapeAfterTheCode", "ZKB W H L1 L2 Cr", "r", false, "ZKB 600 500 150 200 B 01r"},
    // The first W, H and C wherever they stand; the blank even without a shape text.
    {"FirstWHAndCWhereverTheyStand", "CHW W H L1 L2 C", "", false, "B 01500600 W H 150 200 C "},
};
INSTANTIATE_TEST_SUITE_P(, RectBendNames, ::testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectBendTest, ModelAndDrawingText)
{
    // The model text is the opposite of the straight silencer's.
    const VHashProduct p = BendProduct();
    const auto sOwner = Bend(p, 600, 150, 200);
    VRectBendSilencer& s = *sOwner;
    // Without a changed shape the model name carries the shape text; after the change it is the
    // plain model name.
    EXPECT_EQ(s.ModelText(), QStringLiteral("ZKBr"));
    s.BuildAcadText();
    // Model text, then thickness, gap, width, height and both leg lengths.
    EXPECT_EQ(s.acad, QStringLiteral("ZKBr 100 100 600 500 150 200"));
    s.baffleshapechanged = true;
    EXPECT_EQ(s.ModelText(), QStringLiteral("ZKB"));
}

TEST_F(RectBendTest, ExchangeXmlAndCopyCarryTheSecondLeg)
{
    const VHashProduct p = BendProduct();
    const auto sOwner = Bend(p, 600, 150, 250);
    VRectBendSilencer& s = *sOwner;
    const QStringList lines = zs::test::ExchangeLines(s.WriteExchangeRecord(QString()));
    const QStringList tail{"HID\t32101", "SET\t",   "GEOM\tR", "ICON\t#DMPB",
                           "OBJID\t73",  "A1\t600", "B1\t500"};
    // The record ends with the product id, the geometry and icon, and the width and height as A1
    // and B1.
    EXPECT_EQ(lines.mid(lines.size() - tail.size()), tail);

    XmlDocument doc;
    XmlElement element = doc.createElement(QStringLiteral("silencer"));
    s.WriteXml(doc, element);
    // The second leg is written as the last child, after the fields shared with the straight
    // silencer.
    EXPECT_EQ(element.lastChildElement().tagName(), QStringLiteral("Length2"));
    VRectBendSilencer back;
    back.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(back.Length2, 250);
    EXPECT_EQ(back.length1, 150);
    EXPECT_EQ(back.code, QStringLiteral("B 01"));

    VRectBendSilencer copy;
    // The copy carries the second leg and the common sizes and takes the bend's class name.
    s.CopySilencerTo(copy);
    EXPECT_EQ(copy.Length2, 250);
    EXPECT_EQ(copy.width, 600);
    EXPECT_EQ(copy.classtype, QStringLiteral("VRectBendSilencer"));
}

} // namespace
