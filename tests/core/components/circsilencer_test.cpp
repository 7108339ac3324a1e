/*
 * Tests the circular silencer family (straight, bend, rectangular-circular and rectangular
 * low-build) against two kinds of product record. A measured record carries a measure table and
 * two pressure points. Sized families take attenuation and pressure drop from coefficient rows and
 * diameter tables chosen by product id. The tests cover velocities, the power-law pressure drop,
 * diameters, per-band attenuation, regenerated sound, product assignment, the length option,
 * placement texts, project inputs and the requirement tests down the chain. They also cover names
 * and drawing text, exchange records, XML and copying. Each test gets a temporary settings folder
 * and its own current project in sound power mode; text tests also load a language file.
 */
#include "components/circsilencer.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"
#include "xml/xmltree.h"

#include "testutil.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zs;

namespace {

// Minimal component whose class type can be chosen; the chain test uses VDummyLocal as the point
// where the requirement walk stops.
class Plain : public VBaseComponent
{
public:
    explicit Plain(const QString& type = QStringLiteral("Plain")) { classtype = type; }
    double Velocity() override { return 0; }
    void Calculate() override {}
};

struct CircSilencerTest : ::testing::Test
{
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};

    // Sound power is not a room mode, so RequirementTest judges a silencer by itself unless a test
    // changes the mode.
    void SetUp() override { project.CalcMode = CalculationMode::SoundPower; }
};

// A measured straight circular silencer: connection sizes 250/315, outer 400,
// lengths 600/900, pressure points 100 l/s / 20 Pa and 200 l/s / 80 Pa.
VHashProduct Measured(std::int32_t id = 20001)
{
    // GenerationRows 4 and 5 feed the regenerated sound. The measure table gives the connection
    // sizes AssignProduct accepts: 250 and 315.
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("CSA");
    p.ProductName = QStringLiteral("CSA 315-900");
    p.Description = QStringLiteral("circular silencer");
    p.Price = 420;
    // AssignProduct stores this as 52, rounded half to even.
    p.BaffleThickness = 52.5;
    p.Attenuation = {2.5, 3.5, 9.4, 15.6, 20, 18, 12, 8};
    TMeasure m;
    m.ConnectionSizes = {250, 315, 0, 0, 0, 0};
    m.OuterSizes1 = {400, 0, 0, 0, 0, 0};
    m.OuterSizes2 = {0, 500, 0, 0, 0, 0};
    m.Lengths = {600, 900, 0, 0, 0, 0};
    // Read into Width as 600.
    m.Widths = {600.4, 0, 0, 0, 0, 0};
    p.Measures = {m};
    p.FlowPoint1 = 100;
    p.FlowPoint2 = 200;
    p.PressurePoint1 = 20;
    p.PressurePoint2 = 80;
    p.CalcData.GenerationRows[4] = {10, 10, 10, 10, 10, 10, 10, 10};
    p.CalcData.GenerationRows[5] = {20, 21, 22, 23, 24, 30, 31, 32};
    return p;
}

// A sized circular family. Variant 25 carries distinct coefficients, variant 50
// all zero (linear model: L + 1, power model: 10 L).
VHashProduct Sized(std::int32_t id)
{
    // Id 112481 gets the model KSD and the other ids KSU; the names and drawing texts are built
    // from that model.
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = id == 112481 ? QStringLiteral("KSD") : QStringLiteral("KSU");
    p.ProductName = QStringLiteral("sized");
    // Only the first row set is filled, with values differing between rows. The all-zero variant
    // yields the L + 1 and 10 L results traced in the attenuation cases.
    DuctRowSet& v25 = p.CalcData.DuctRows[0];
    v25[0].assign(7, 0.5);
    v25[1].assign(7, 1.0);
    v25[2].assign(4, 0.4);
    v25[3].assign(4, 0.1);
    v25[4].assign(7, -0.3);
    v25[5].assign(7, 0.2);
    v25[6].assign(4, 0.2);
    v25[7].assign(4, 0.05);
    p.CalcData.GenerationRows[4] = {10, 10, 10, 10, 10, 10, 10, 10};
    p.CalcData.GenerationRows[5] = {20, 21, 22, 23, 24, 30, 31, 32};
    return p;
}

// A sized silencer as the selection makes it: inputs, product, diameters, length.
void Size(VBaseSilencer& s, const VHashProduct& p, int diameter, int length)
{
    // The length is set last, so it stands as passed: AssignProduct can change length1 through the
    // product's own length or its length option.
    s.TakeProjectInputs();
    s.AssignProduct(&p);
    s.SetInnerDiameter(diameter);
    s.SetOuterDiameter(diameter);
    s.SetLength(length);
}

QStringList ExchangeLines(const QString& record)
{
    // Every line ends with CR, so splitting leaves an empty last part; it is checked and dropped.
    QStringList lines = record.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR";
    lines.removeLast();
    return lines;
}

// Names a parameterised case after its name field.
using test::CaseName;

template <typename Case> using CircSilencerCases = test::CasesOf<CircSilencerTest, Case>;

// The measured product as a rectangular-circular silencer.
VHashProduct RectCircMeasured()
{
    // AssignProduct copies the class name from the record into classtype.
    VHashProduct p = Measured();
    p.ClassName = QStringLiteral("VRectCircSilencer");
    return p;
}

// Loads the texts of the placements and the label for one test.
struct CircSilencerTextTest : CircSilencerTest
{
    void SetUp() override
    {
        CircSilencerTest::SetUp();
        // The label and placement texts are looked up by these ids, so only the listed ids give
        // text.
        folder.write("texts.txt", "1610\tOut\n4530\tSupply\n4540\tExhaust\n5600\tIn\n7160\tSilencer\n");
        ASSERT_TRUE(LoadLanguageTexts(folder.path("texts.txt")));
    }
    // Loads with an empty path after each test, undoing the load made in SetUp.
    void TearDown() override { LoadLanguageTexts(QString()); }
};

template <typename Case> using CircSilencerTextCases = test::CasesOf<CircSilencerTextTest, Case>;

TEST_F(CircSilencerTest, VelocitiesAndReferenceFlow)
{
    VCircSilencer s;
    s.flow = 250;
    s.InnerDIM = 315;
    // 0.25 m³/s over π/4 · 0.315² = 0.07793 m² gives 3.208 m/s. The reference flow is 10 m/s over
    // that area: 779.3 l/s.
    EXPECT_NEAR(s.Velocity(), 3.208, 0.0005);
    EXPECT_NEAR(s.GapVelocity(), 3.208, 0.0005);
    EXPECT_NEAR(s.ReferenceFlow(), 779.31, 0.01);
    s.bafflethickness = 50;
    EXPECT_NEAR(s.GapVelocity(), 4.020512, 1e-6); // 0.25 / (pi/4 0.315^2 - 0.05 * 0.315)
    EXPECT_NEAR(s.Velocity(), 3.208, 0.0005);     // the face velocity ignores the baffle

    // Product 112481 is connected by its outer diameter.
    const VHashProduct large = Sized(112481);
    // 112481 maps 400 to an inner 300 and is connected by its outer diameter, so the face velocity
    // uses 315 and stays 3.208.
    s.AssignProduct(&large);
    s.flow = 250;
    s.SetInnerDiameter(400); // -> inner 300
    s.SetOuterDiameter(315);
    EXPECT_EQ(s.InnerDIM, 300);
    EXPECT_EQ(s.ConnectionDiameter(), 315);
    EXPECT_NEAR(s.Velocity(), 3.208, 0.0005);

    // A zero diameter or zero flow gives 0 for each velocity and for the reference flow.
    VCircSilencer empty;
    EXPECT_EQ(empty.Velocity(), 0);
    EXPECT_EQ(empty.GapVelocity(), 0);
    EXPECT_EQ(empty.ReferenceFlow(), 0);
    empty.flow = 100;
    EXPECT_EQ(empty.Velocity(), 0);
    empty.InnerDIM = 100;
    empty.flow = 0;
    EXPECT_EQ(empty.GapVelocity(), 0);
}

struct PressureCase
{
    const char* name;
    double flow, q2, dp1, dp2, expected;
};

using CircSilencerMeasuredPressureDrop = CircSilencerCases<PressureCase>;

// q1 comes from the product's FlowPoint1 of 100; the result is also stored in pressure, replacing
// 99.
TEST_P(CircSilencerMeasuredPressureDrop, FollowsThePowerLawThroughTwoPoints)
{
    const PressureCase& c = GetParam();
    const VHashProduct p = Measured();
    // AssignProduct takes the inner diameter from this connection size. Without an inner diameter
    // the drop would be 0.
    project.ConnectionDim = 315;
    VCircSilencer s;
    s.AssignProduct(&p);
    s.flow = c.flow;
    s.Pressure_q2 = c.q2;
    s.Pressure_dp1 = c.dp1;
    s.Pressure_dp2 = c.dp2;
    s.pressure = 99;
    EXPECT_NEAR(s.PressureDrop(), c.expected, 1e-9) << c.flow << " " << c.q2 << " " << c.dp1 << " " << c.dp2;
    EXPECT_NEAR(s.pressure, c.expected, 1e-9);
}

// SquareLaw: the exponent is ln(80/20) / ln(200/100) = 2, so 20 · (150/100)² = 45. A zero first
// pressure, zero flow, a negative ratio or equal flow points each give 0.
const PressureCase PressureCases[] = {
    {"SquareLaw", 150, 200, 20, 80, 45},
    {"AtTheFirstPoint", 100, 200, 20, 80, 20},
    {"NoFirstPointNoPressureDrop", 150, 200, 0, 80, 0},
    {"NoFlow", 0, 200, 20, 80, 0},
    {"LogarithmOfANegativeValue", 150, 200, 20, -80, 0},
    {"BothPointsAtOneFlowNoExponent", 150, 100, 20, 80, 0},
};
INSTANTIATE_TEST_SUITE_P(, CircSilencerMeasuredPressureDrop, ::testing::ValuesIn(PressureCases), CaseName);

TEST_F(CircSilencerTest, PressureDropNeedsAnInnerDiameterOrAProduct)
{
    // Without an inner diameter there is no pressure drop.
    VCircBendSilencer bend;
    // A bend uses its own four pressure fields with no product, once InnerDIM is set.
    bend.flow = 150;
    bend.Pressure_q1 = 100;
    bend.Pressure_q2 = 200;
    bend.Pressure_dp1 = 20;
    bend.Pressure_dp2 = 80;
    EXPECT_EQ(bend.PressureDrop(), 0);
    bend.InnerDIM = 200;
    EXPECT_NEAR(bend.PressureDrop(), 45, 1e-9);

    // A straight silencer without a product reports 0 and keeps its stored value.
    VCircSilencer loaded;
    // Without a product a straight silencer reports 0 and leaves its stored pressure of 33 alone.
    loaded.flow = 150;
    loaded.InnerDIM = 200;
    loaded.Pressure_q1 = 100;
    loaded.Pressure_q2 = 200;
    loaded.Pressure_dp1 = 20;
    loaded.Pressure_dp2 = 80;
    loaded.pressure = 33;
    EXPECT_EQ(loaded.PressureDrop(), 0);
    EXPECT_EQ(loaded.pressure, 33);
}

struct DiameterCase
{
    std::int32_t id;
    int inner; // passed to SetInnerDiameter
    int outer; // passed to SetOuterDiameter
    int innerDim, outerDim;
};

using CircSilencerDiameterTables = CircSilencerCases<DiameterCase>;

// The passed outer size is only used where the family's table has no entry for the inner size.
TEST_P(CircSilencerDiameterTables, OfTheSizedFamilies)
{
    const DiameterCase& c = GetParam();
    const VHashProduct p = c.id == 20001 ? Measured() : Sized(c.id);
    VCircSilencer s;
    s.AssignProduct(&p);
    s.SetInnerDiameter(c.inner);
    s.SetOuterDiameter(c.outer);
    EXPECT_EQ(s.InnerDIM, c.innerDim) << c.id << " " << c.inner;
    EXPECT_EQ(s.OuterDIM, c.outerDim) << c.id << " " << c.inner;
}

// 112481 turns the passed size into inner and outer from its table: 315 → 250/315. 112529 and
// 112530 keep the inner size and take the outer from their table, ignoring the passed one: 999
// still gives 355.
const DiameterCase DiameterCases[] = {
    {112481, 125, 125, 80, 125},  {112481, 315, 315, 250, 315}, {112481, 630, 630, 500, 630},
    {112481, 355, 355, 355, 355}, // not in the table: unchanged
    {112529, 100, 100, 100, 200}, {112529, 250, 999, 250, 355}, {112529, 500, 1, 500, 600},
    {112530, 125, 125, 125, 180}, {112530, 315, 315, 315, 400}, {112530, 500, 500, 500, 560},
    {112529, 111, 222, 111, 222}, // inner not in the table: the passed outer diameter
    {20001, 250, 400, 250, 400},  // measured products take both as given
};
INSTANTIATE_TEST_SUITE_P(, CircSilencerDiameterTables, ::testing::ValuesIn(DiameterCases),
                         [](const auto& info) {
                             return "Product" + std::to_string(info.param.id) + "Inner" +
                                    std::to_string(info.param.inner) + "Outer" +
                                    std::to_string(info.param.outer);
                         });

TEST_F(CircSilencerTest, DiametersStayWithoutAProduct)
{
    // Without a product neither setter changes anything.
    VCircSilencer none;
    none.InnerDIM = 7;
    none.OuterDIM = 8;
    none.SetInnerDiameter(250);
    none.SetOuterDiameter(355);
    EXPECT_EQ(none.InnerDIM, 7);
    EXPECT_EQ(none.OuterDIM, 8);
}

struct SizedAttenuationCase
{
    std::int32_t id;
    int diameter, length;
    int band;
    double expected;
};

using CircSilencerSizedAttenuation = CircSilencerCases<SizedAttenuationCase>;

// Size supplies the flow, the product, both diameters and the length before the attenuation is
// calculated from the silencer's own record.
TEST_P(CircSilencerSizedAttenuation, UsesTheVariantAndModelOfEachBand)
{
    const SizedAttenuationCase& c = GetParam();
    const VHashProduct p = Sized(c.id);
    VCircSilencer s;
    Size(s, p, c.diameter, c.length);
    s.CalcAttenuation(s.OwnRecord());
    EXPECT_NEAR(s.attenuation[static_cast<std::size_t>(c.band)], c.expected, 1e-5)
        << c.id << " d" << c.diameter << " L" << c.length << " band " << c.band;
}

// In the all-zero variant, with L in metres, the linear model gives L + 1 and the power model 10
// L. At 1.2 m that is 2.2 and 12. At 10 m it is 11 and 100, capped at 60.
const SizedAttenuationCase SizedAttenuationCases[] = {
    // 112481 at 315: inner 250, outer 315 -> variant 25.
    {112481, 315, 1200, 0, 8.402249},
    {112481, 315, 1200, 4, 8.402249}, // inner below 300: linear
    {112481, 315, 1200, 5, 8.083212}, // inner 250 is not below 250: power
    {112481, 315, 1200, 7, 8.083212},
    // 112481 at 400: inner 300, outer 400 -> variant 50.
    {112481, 400, 1200, 3, 2.2},
    {112481, 400, 1200, 4, 12},
    // 112530 is always variant 25; inner 200 keeps bands 5 and 6 linear.
    {112530, 200, 1200, 5, 7.935131},
    {112530, 200, 1200, 6, 7.935131},
    {112530, 200, 1200, 7, 7.338044},
    // 112529 is always variant 50; results above 60 dB are capped.
    {112529, 250, 1200, 0, 2.2},
    {112529, 250, 10000, 0, 11},
    {112529, 250, 10000, 7, 60},
};
INSTANTIATE_TEST_SUITE_P(, CircSilencerSizedAttenuation, ::testing::ValuesIn(SizedAttenuationCases),
                         [](const auto& info) {
                             const SizedAttenuationCase& c = info.param;
                             return "Product" + std::to_string(c.id) + "D" + std::to_string(c.diameter) +
                                    "L" + std::to_string(c.length) + "Band" + std::to_string(c.band);
                         });

TEST_F(CircSilencerTest, AttenuationOfMeasuredBendAndRectangularCircularSilencers)
{
    // Measured products take the record's values rounded halves to even.
    const VHashProduct measured = Measured();
    // Half to even: 2.5 → 2, 3.5 → 4, 9.4 → 9, 15.6 → 16.
    VCircSilencer m;
    m.AssignProduct(&measured);
    m.CalcAttenuation(m.OwnRecord());
    EXPECT_EQ(m.attenuation, (RealSpectrum{2, 4, 9, 16, 20, 18, 12, 8}));
    // So do bend and rectangular-circular silencers, whatever the product.
    const VHashProduct sized = Sized(112529);
    // The sized record carries no Attenuation values, so the bend ends at zeros, overwriting band
    // 0. A null record also leaves zeros.
    VCircBendSilencer bend;
    bend.attenuation[0] = 5;
    bend.CalcAttenuation(&sized);
    EXPECT_EQ(bend.attenuation, RealSpectrum{});
    bend.CalcAttenuation(nullptr);
    EXPECT_EQ(bend.attenuation, RealSpectrum{});
}

TEST_F(CircSilencerTest, SizedPressureDropIsTheSumOfItsParts)
{
    // Size takes the flow 300 from AirFlow through TakeProjectInputs.
    project.AirFlow = 300;
    const VHashProduct small = Sized(112529);
    VCircSilencer s;
    Size(s, small, 250, 1200);
    EXPECT_NEAR(s.FrictionLoss(), 3.362150, 1e-5);
    EXPECT_NEAR(s.PressureDrop(), 3.362150, 1e-5);
    EXPECT_NEAR(s.pressure, 3.362150, 1e-5);

    const VHashProduct large = Sized(112481);
    VCircSilencer l;
    Size(l, large, 315, 1200); // inner 250, outer 315
    EXPECT_NEAR(l.InletLoss(), 7.050397, 1e-5);
    EXPECT_NEAR(l.ExpansionLoss(), 3.069979, 1e-5);
    // 7.050397 inlet + 3.069979 expansion + 3.362150 friction = 13.482526; the friction matches
    // the 250 mm silencer above.
    EXPECT_NEAR(l.PressureDrop(), 13.482526, 1e-5);

    // At another flow the flow is restored afterwards.
    const double atTen = l.DuctPressureDrop(l.ReferenceFlow());
    EXPECT_GT(atTen, l.pressure);
    EXPECT_EQ(l.flow, 300);

    // Measured products have no duct pressure drop.
    const VHashProduct measured = Measured();
    VCircSilencer m;
    m.AssignProduct(&measured);
    // A measured product gives 0 here; its pressure drop follows the two-point power law instead.
    EXPECT_EQ(m.DuctPressureDrop(300), 0);
}

TEST_F(CircSilencerTest, RegeneratedSoundFromTheCircularRows)
{
    project.AirFlow = 250;
    project.ConnectionDim = 315;
    VHashProduct p = Measured();

    VCircSilencer s;
    s.TakeProjectInputs();
    s.AssignProduct(&p);
    ASSERT_EQ(s.InnerDIM, 315);
    // Without the product's 52.5 mm baffle the gap velocity equals the face velocity of 3.208 m/s.
    s.bafflethickness = 0;
    // Bands 0–4: 20..24 + 5.06 rounds to 25..29. Bands 5–7: 30..32 + 5.06 − 11.08 rounds to
    // 24..26.
    s.Calculate();
    // 10 lg 3.208 = 5.06; from 2000 Hz up the area term 10 lg 0.0779 = -11.08 is added.
    EXPECT_EQ(s.soundgeneration, (WholeSpectrum{25, 26, 27, 28, 29, 24, 25, 26}));

    // Product group 264 adds 5 dB in every band.
    p.ProductGroup = 264;
    VCircSilencer loud;
    loud.TakeProjectInputs();
    loud.AssignProduct(&p);
    loud.bafflethickness = 0;
    loud.Calculate();
    for (std::size_t k = 0; k < BandCount; ++k)
        EXPECT_EQ(loud.soundgeneration[k], s.soundgeneration[k] + 5) << k;

    // A bend uses neither the area term nor the addition.
    p.ClassName = QStringLiteral("VCircBendSilencer");
    VCircBendSilencer bend;
    bend.TakeProjectInputs();
    bend.AssignProduct(&p);
    bend.bafflethickness = 0;
    bend.Calculate();
    // Without the area term, bands 5–7 give 30..32 + 5.06 → 35..37.
    EXPECT_EQ(bend.soundgeneration, (WholeSpectrum{25, 26, 27, 28, 29, 35, 36, 37}));

    // Sized families: no area term, and never the group's addition.
    VHashProduct sized = Sized(112530);
    sized.ProductGroup = 264;
    VCircSilencer family;
    Size(family, sized, 315, 1200);
    // The group's addition is not taken over for a sized family, so the result matches the bend's.
    EXPECT_EQ(family.generationaddition, 0);
    family.Calculate();
    EXPECT_EQ(family.soundgeneration, (WholeSpectrum{25, 26, 27, 28, 29, 35, 36, 37}));

    // Nothing is computed without flow or outside the two systems.
    VCircSilencer idle;
    idle.AssignProduct(&p);
    // With zero flow, Calculate leaves the earlier generation of 7 in place.
    idle.flow = 0;
    idle.soundgeneration.fill(7);
    idle.Calculate();
    EXPECT_EQ(idle.soundgeneration[0], 7);
    idle.flow = 250;
    project.System = static_cast<SystemSide>(3);
    idle.Calculate();
    EXPECT_EQ(idle.soundgeneration[0], 7);
    project.System = SystemSide::Exhaust;
    idle.Calculate();
    EXPECT_NE(idle.soundgeneration[0], 7);
}

using CircSilencerAssignedConnection = CircSilencerCases<int>;

// The class is rectangular-circular, so the outer diameter, width and length come from the record
// whatever the connection size.
TEST_P(CircSilencerAssignedConnection, TakesTheMeasuredSize)
{
    const int connection = GetParam();
    project.AirFlow = 180;
    const VHashProduct p = RectCircMeasured();
    project.ConnectionDim = connection;
    VRectCircSilencer s;
    s.InnerDIM = 1;
    s.AssignProduct(&p);
    // 315 and 250 are in the measured connection sizes and become InnerDIM. 160 is not, so the 1
    // set beforehand stays.
    EXPECT_EQ(s.InnerDIM, connection == 160 ? 1 : connection) << connection;
    EXPECT_EQ(s.OuterDIM, 500); // the rectangular-circular part overrides OuterSizes1
    EXPECT_EQ(s.Width, 600);
    EXPECT_EQ(s.length1, 900);
}

INSTANTIATE_TEST_SUITE_P(, CircSilencerAssignedConnection, ::testing::Values(315, 250, 160),
                         [](const auto& info) { return "Connection" + std::to_string(info.param); });

TEST_F(CircSilencerTest, AssignProductTakesTheProductData)
{
    project.AirFlow = 180;
    const VHashProduct p = RectCircMeasured();
    VCircSilencer s;
    s.AssignProduct(&p);
    EXPECT_EQ(s.productkey, QStringLiteral("20001:0:0:0:0:0"));
    EXPECT_EQ(s.AssignedProductId(), 20001);
    EXPECT_EQ(s.classtype, QStringLiteral("VRectCircSilencer"));
    EXPECT_EQ(s.modelname, QStringLiteral("CSA"));
    EXPECT_EQ(s.productname, QStringLiteral("CSA 315-900"));
    EXPECT_EQ(s.productdesc, QStringLiteral("circular silencer"));
    EXPECT_EQ(s.Price(), 420);
    // 52.5 rounds half to even to 52. The flow is taken from AirFlow. The object is a straight
    // silencer, so OuterSizes1 gives 400, though classtype now reads VRectCircSilencer.
    EXPECT_EQ(s.bafflethickness, 52);
    EXPECT_EQ(s.flow, 180);
    EXPECT_EQ(s.OuterDIM, 400);
    EXPECT_EQ(s.Pressure_q1, 100);
    EXPECT_EQ(s.Pressure_q2, 200);
    EXPECT_EQ(s.Pressure_dp1, 20);
    EXPECT_EQ(s.Pressure_dp2, 80);
    EXPECT_EQ(s.generationaddition, 0);
    // The silencer holds its own copy of the record: another address, equal content.
    EXPECT_NE(s.OwnRecord(), &p);
    EXPECT_EQ(*s.OwnRecord(), p);

    // No record, or a product without measure data, changes no dimension.
    VCircSilencer untouched;
    // A null record leaves no product assigned, reported as id −1.
    untouched.AssignProduct(nullptr);
    EXPECT_EQ(untouched.AssignedProductId(), -1);
    VHashProduct bare = Measured();
    bare.Measures.clear();
    untouched.InnerDIM = 123;
    // The product is still assigned, but with no measures no dimension is touched.
    untouched.AssignProduct(&bare);
    EXPECT_EQ(untouched.InnerDIM, 123);
    EXPECT_EQ(untouched.AssignedProductId(), 20001);
}

struct LengthOptionCase
{
    const char* name;
    const char* option;
    int mode;
    std::int32_t id;
    int expectedLength;
    bool flag;
};

using CircSilencerLengthOption = CircSilencerCases<LengthOptionCase>;

// The 1200 set before AssignProduct becomes 1300 when the option reads yes in any letter case,
// except in mode 1. The flag is set either way. A measured product replaces the length with its
// own 900.
TEST_P(CircSilencerLengthOption, AddsHundredMillimetresOutsideModeOne)
{
    const LengthOptionCase& c = GetParam();
    project.CalcMode = static_cast<CalculationMode>(c.mode);
    VHashProduct p = c.id == 20001 ? Measured() : Sized(c.id);
    p.LengthOption = QString::fromLatin1(c.option);
    VCircSilencer s;
    s.SetLength(1200);
    s.AssignProduct(&p);
    EXPECT_EQ(s.length1, c.expectedLength) << c.option << " mode " << c.mode << " " << c.id;
    EXPECT_EQ(s.lengthoption, c.flag) << c.option;
}

// "YES, 100" counts as yes while "Ye" does not.
const LengthOptionCase LengthOptionCases[] = {
    {"Yes", "yes", 0, 112481, 1300, true},
    {"CapitalisedYesInMode4", "Yes", 4, 112481, 1300, true},
    {"UpperCaseYesWithTextInMode2", "YES, 100", 2, 112481, 1300, true},
    {"YesInMode1", "yes", 1, 112481, 1200, true},
    {"No", "no", 0, 112481, 1200, false},
    {"Empty", "", 0, 112481, 1200, false},
    {"Ye", "Ye", 0, 112481, 1200, false},
    {"MeasuredProductsOwnLengthWins", "yes", 0, 20001, 900, true},
};
INSTANTIATE_TEST_SUITE_P(, CircSilencerLengthOption, ::testing::ValuesIn(LengthOptionCases), CaseName);

struct PlacementCase
{
    int placement;
    const char* text;
};

using CircSilencerPlacementText = CircSilencerTextCases<PlacementCase>;

// The label is set at construction from the loaded texts; the placement text only when project
// inputs are taken.
TEST_P(CircSilencerPlacementText, FollowsThePlacement)
{
    const PlacementCase& c = GetParam();
    project.Placement = static_cast<PlacementCode>(c.placement);
    VCircSilencer s;
    // Comes from the language file loaded in SetUp.
    EXPECT_EQ(s.label, QStringLiteral("Silencer"));
    s.TakeProjectInputs();
    EXPECT_EQ(s.placementtxt, QString::fromLatin1(c.text));
}

const PlacementCase PlacementCases[] = {{11, "Exhaust"}, {12, "Supply"}, {21, "In"}, {22, "Out"}};
INSTANTIATE_TEST_SUITE_P(, CircSilencerPlacementText, ::testing::ValuesIn(PlacementCases),
                         [](const auto& info) {
                             return "Placement" + std::to_string(info.param.placement) + info.param.text;
                         });

TEST_F(CircSilencerTextTest, TakeProjectInputs)
{
    project.SetFlowUnit(QStringLiteral("m3/h"));
    project.SetNoiseUnit(QStringLiteral("NR"));
    project.FanName = QStringLiteral("Fan 7");
    project.PaFactor = 1.3;
    project.AirFlow = 420;
    project.LwBefore = {70, 72, 74, 76, 78, 80, 82, 84};
    project.AttenuationReq = {1, 2, 3, 4, 5, 6, 7, 8};
    project.LwAfterReq = {60, 61, 62, 63, 64, 65, 66, 67};
    project.GenerationReq = {30, 31, 32, 33, 34, 35, 36, 37};
    project.MaxPressure = 80;
    project.TotalLwAfterReq = 35;

    // A placement code outside the four known ones leaves the placement text as it was.
    project.Placement = static_cast<PlacementCode>(5);
    VCircSilencer s;
    s.placementtxt = QStringLiteral("kept");
    s.TakeProjectInputs();
    EXPECT_EQ(s.placementtxt, QStringLiteral("kept"));
    EXPECT_EQ(s.currentflowunit, QStringLiteral("m3/h"));
    EXPECT_EQ(s.currentnoiseunit, QStringLiteral("NR"));
    // The pressure unit is Pa. The fan name, pafactor, flow, spectra and requirements are copied
    // from the project, and reqnoisesum is the project's weighted level before.
    EXPECT_EQ(s.currentpaunit, QStringLiteral("Pa"));
    EXPECT_EQ(s.selectedfan, QStringLiteral("Fan 7"));
    EXPECT_EQ(s.pafactor, 1.3);
    EXPECT_EQ(s.flow, 420);
    EXPECT_EQ(s.lwbefore, (RealSpectrum{70, 72, 74, 76, 78, 80, 82, 84}));
    EXPECT_EQ(s.reqattenuation, project.AttenuationReq);
    EXPECT_EQ(s.reqlwafter, project.LwAfterReq);
    EXPECT_EQ(s.reqsoundgeneration, project.GenerationReq);
    EXPECT_EQ(s.ReqPressureDrop, 80);
    EXPECT_EQ(s.ReqLwAfterTotal, 35);
    EXPECT_EQ(s.reqnoisesum, project.WeightedLwBefore());
    EXPECT_GT(s.reqnoisesum, 0);

    // In quick list mode there is no pressure requirement, and the total requirement becomes 999.
    project.CalcMode = CalculationMode::QuickList;
    VCircSilencer quick;
    quick.TakeProjectInputs();
    EXPECT_EQ(quick.ReqPressureDrop, 0);
    EXPECT_EQ(quick.ReqLwAfterTotal, 999);
}

TEST_F(CircSilencerTest, AttenuationAndGenerationRequirements)
{
    project.AttenuationReq = {5, 5, 10, 10, 10, 10, 5, 5};
    project.GenerationReq = {40, 40, 40, 40, 40, 40, 40, 40};
    VCircSilencer s;
    s.attenuation = {5, 5, 10, 10, 10, 10, 5, 5};
    s.soundgeneration = {40, 40, 40, 40, 40, 40, 40, 40};
    // Attenuation must reach the requirement and generation stay at or below it in every band;
    // equality passes, 4.9 against 5 or 41 against 40 fails.
    EXPECT_TRUE(s.AttenuationMet());
    EXPECT_TRUE(s.GenerationMet());
    s.attenuation[7] = 4.9;
    s.soundgeneration[0] = 41;
    EXPECT_FALSE(s.AttenuationMet());
    EXPECT_FALSE(s.GenerationMet());
}

using CircSilencerRequirementOnTheCurve = CircSilencerCases<int>;

TEST_P(CircSilencerRequirementOnTheCurve, TotalIsTheRating)
{
    // NR 30 on the curve in every band: the total is exactly the requirement.
    const int rating = GetParam();
    // Every band sits on the NR curve of the rating, so the total after is the rating itself.
    // Against 30, NR 30 passes and NR 31 fails, while RequirementTest(false) passes for both.
    project.SetNoiseUnit(QStringLiteral("NR"));
    project.TotalLwAfterReq = 30;
    VCircSilencer s;
    for (int k = 0; k < BandCount; ++k)
        s.lwbefore[static_cast<std::size_t>(k)] = CurveLevel(k, rating, LevelUnit::NR);
    EXPECT_EQ(s.RequirementTest(true), rating == 30) << rating;
    EXPECT_EQ(s.sumlwafter, rating);
    EXPECT_TRUE(s.RequirementTest(false));
}

INSTANTIATE_TEST_SUITE_P(, CircSilencerRequirementOnTheCurve, ::testing::Values(30, 31),
                         [](const auto& info) { return "NR" + std::to_string(info.param); });

TEST_F(CircSilencerTest, RequirementTestOfTheSilencerItself)
{
    // Per band: the unrounded level against the whole-dB requirement, equality passes.
    project.SetNoiseUnit(QStringLiteral("dB(A)"));
    project.ReqPerBand = true;
    project.LwAfterReq.fill(50);
    project.TotalLwAfterReq = 0;
    VCircSilencer s;
    s.lwbefore.fill(60);
    s.attenuation.fill(10);
    // 60 − 10 = 50 meets 50 exactly; 60 − 9.99 = 50.01 fails.
    EXPECT_TRUE(s.RequirementTest(true));
    s.attenuation[3] = 9.99;
    EXPECT_FALSE(s.RequirementTest(true));

    // A level unit outside the four passes everything.
    project.SetNoiseUnit(QStringLiteral("dB"));
    EXPECT_TRUE(s.RequirementTest(true));
}

struct ChainCase
{
    const char* name;
    int mode, system;
    // A member pointer picks which of the project's chains a case fills.
    VBaseList VProject::*chain;
};

using CircSilencerRequirementDownTheChain = CircSilencerCases<ChainCase>;

TEST_P(CircSilencerRequirementDownTheChain, CarriesTheOutput)
{
    const ChainCase& c = GetParam();
    VProject room;
    // A second project is made current for this test's scope only, replacing the fixture's.
    ScopedCurrentProject inRoom(room);
    room.CalcMode = static_cast<CalculationMode>(c.mode);
    room.System = static_cast<SystemSide>(c.system);
    room.TotalLwAfterReq = 45;
    // Position 0 is where the candidate stands; the walk feeds its output to index 1 onward.
    room.PositionIndex = 0;
    VBaseList& chain = room.*c.chain;
    // The position the candidate is selected for: the walk starts behind it.
    chain.Append(std::make_unique<Plain>())->attenuation.fill(20);
    auto* duct = chain.Append(std::make_unique<Plain>());
    duct->attenuation.fill(15);
    auto* next = static_cast<VCircSilencer*>(chain.Append(std::make_unique<VCircSilencer>()));
    next->attenuation.fill(15);
    next->soundgeneration = {0, 0, 0, 0, 20, 0, 0, 0};
    auto* marker = chain.Append(std::make_unique<Plain>(QStringLiteral("VDummyLocal")));
    auto* beyond = chain.Append(std::make_unique<Plain>());

    VCircSilencer candidate;
    candidate.lwbefore.fill(60);
    // By itself the candidate fails; 30 dB further down the chain it passes.
    EXPECT_GT(candidate.TotalLwAfter(), 45);
    EXPECT_TRUE(candidate.RequirementTest(true)) << c.mode;
    // The candidate's 60 enters the duct, and 60 − 15 = 45 enters the next silencer, which gives
    // out 30 in most bands.
    EXPECT_NEAR(duct->lwbefore[0], 60, 1e-9);
    EXPECT_NEAR(next->lwbefore[0], 45, 1e-9);
    // roomresults[0] holds the total of the last component walked before the marker.
    EXPECT_EQ(candidate.roomresults[0], next->TotalLwAfter());
    EXPECT_LT(candidate.roomresults[0], 45);
    EXPECT_EQ(marker->lwbefore, RealSpectrum{}); // the walk stops before the room
    EXPECT_EQ(beyond->lwbefore, RealSpectrum{});

    // Judged per band, the last component passed counts.
    room.ReqPerBand = true;
    room.LwAfterReq.fill(40);
    EXPECT_TRUE(candidate.RequirementTest(true));
    room.LwAfterReq[4] = 30; // band 4 carries 20 dB of regenerated sound: 30.41
    EXPECT_FALSE(candidate.RequirementTest(true));
    // The argument false lets the same per-band failure pass.
    EXPECT_TRUE(candidate.RequirementTest(false));
}

// Mode 2 walks the supply chain on system 1; mode 5 walks the inlet chain on system 2.
const ChainCase ChainCases[] = {{"SupplyChainInMode2", 2, 1, &VProject::SupplyChain},
                                {"InletChainInMode5", 5, 2, &VProject::InletChain}};
INSTANTIATE_TEST_SUITE_P(, CircSilencerRequirementDownTheChain, ::testing::ValuesIn(ChainCases), CaseName);

TEST_F(CircSilencerTest, RequirementTestOutsideTheRoomModesJudgesTheSilencerAlone)
{
    // Outside the room modes the candidate is judged by itself.
    project.TotalLwAfterReq = 45;
    project.SupplyChain.Append(std::make_unique<Plain>());
    project.SupplyChain.At(0)->attenuation.fill(30);
    VCircSilencer alone;
    alone.lwbefore.fill(60);
    EXPECT_FALSE(alone.RequirementTest(true));
    // The chain is not walked, so its first component gets no input.
    EXPECT_EQ(project.SupplyChain.At(0)->lwbefore, RealSpectrum{});
}

struct NameCase
{
    const char* name;
    std::int32_t id;
    const char* model;
    int diameter;
    const char* modelName;
    const char* productName;
    const char* acad;
};

using CircSilencerNames = CircSilencerCases<NameCase>;

// Names give the connection diameter, then the other diameter, then the length. KSD is connected
// by its 315 mm outer; KSU by its 250 mm inner.
TEST_P(CircSilencerNames, AndDrawingTextOfTheSizedFamilies)
{
    const NameCase& c = GetParam();
    project.ConnectionDim = 315;
    VHashProduct p = c.id == 20001 ? Measured() : Sized(c.id);
    p.ModelName = QString::fromLatin1(c.model);
    VCircSilencer s;
    Size(s, p, c.diameter, 1200);
    // Size set the length to 1200; assigning again restores the product's 900 and its outer 400.
    if (c.id == 20001) {
        s.AssignProduct(&p);
        EXPECT_EQ(s.length1, 900);
    }
    s.BuildAcadText();
    EXPECT_EQ(s.ModelName(), QString::fromLatin1(c.modelName)) << c.id;
    EXPECT_EQ(s.ProductName(), QString::fromLatin1(c.productName)) << c.id;
    EXPECT_EQ(s.productname, QString::fromLatin1(c.productName)) << c.id;
    EXPECT_EQ(s.acad, QString::fromLatin1(c.acad)) << c.id;
}

// A KSU model without a space gets its variant, 50 or 25, appended. The drawing text takes the
// model with spaces removed and never the suffix. A measured product keeps the record's product
// name.
const NameCase NameCases[] = {
    {"KSD", 112481, "KSD", 315, "KSD", "KSD 315 250 1200", "KSD 315 250 1200"},
    {"KSU50", 112529, "KSU", 250, "KSU50", "KSU50 250 355 1200", "KSU 250 355 1200"},
    {"KSU50ModelWithSpace", 112529, "KSU 50", 250, "KSU 50", "KSU 50 250 355 1200", "KSU50 250 355 1200"},
    {"KSU25", 112530, "KSU", 250, "KSU25", "KSU25 250 300 1200", "KSU 250 300 1200"},
    {"Measured", 20001, "CS A", 315, "CS A", "CSA 315-900", "CSA 315 400 900"},
};
INSTANTIATE_TEST_SUITE_P(, CircSilencerNames, ::testing::ValuesIn(NameCases), CaseName);

struct ExchangeCase
{
    const char* className;
    QStringList tail;
};

using CircSilencerExchangeRecord = CircSilencerCases<ExchangeCase>;

TEST_P(CircSilencerExchangeRecord, LinesByClass)
{
    const ExchangeCase& c = GetParam();
    // Only the record's tail is compared: DIMENSIONID, HID with the product id, the requested set,
    // the geometry, D1 as the connection diameter, then the lines of the class.
    project.RequestedSet = QStringLiteral("Safe");
    project.ConnectionDim = 315;
    const VHashProduct measured = Measured();
    auto s = CreateCircSilencer(QString::fromLatin1(c.className));
    ASSERT_TRUE(s) << c.className;
    EXPECT_EQ(s->classtype, QString::fromLatin1(c.className));
    EXPECT_EQ(s->geometry, QStringLiteral("C"));
    s->AssignProduct(&measured);
    const QStringList lines = ExchangeLines(s->WriteExchangeRecord(QStringLiteral("drawing.dwg")));
    const QStringList expected =
        QStringList{"DIMENSIONID\t" + s->ProductName(), "HID\t20001", "SET\tSafe", "GEOM\tC", "D1\t315"} +
        c.tail;
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected) << c.className;
    EXPECT_TRUE(lines.contains(QStringLiteral("FIL\tdrawing.dwg")));
}

// A measured straight silencer writes DP10 as 0 and V10 as 10, the velocity at the reference flow.
const ExchangeCase ExchangeCases[] = {
    {"VCircSilencer", {"ICON\t#DMP", "OBJID\t13", "DP10\t0", "V10\t10"}},
    {"VRectLowBuildSilencer", {"ICON\t#DMP", "OBJID\t13", "DP10\t0", "V10\t10", "ICON\t#DMP", "OBJID\t13"}},
    {"VCircBendSilencer", {"ICON\t#DMPB", "OBJID\t14"}},
    {"VRectCircSilencer", {"ICON\t#DMP", "OBJID\t721"}},
};
INSTANTIATE_TEST_SUITE_P(, CircSilencerExchangeRecord, ::testing::ValuesIn(ExchangeCases),
                         [](const auto& info) { return std::string(info.param.className); });

TEST_F(CircSilencerTest, ExchangeRecordOfOtherClassesAndSizedFamilies)
{
    // The factory gives null for a class outside this family.
    EXPECT_FALSE(CreateCircSilencer(QStringLiteral("VRectSilencer")));

    // Without a product: HID -1. A sized family's DP10 is its pressure drop at 10 m/s.
    VCircSilencer none;
    EXPECT_TRUE(ExchangeLines(none.WriteExchangeRecord(QString())).contains(QStringLiteral("HID\t-1")));
    const VHashProduct small = Sized(112529);
    VCircSilencer sized;
    Size(sized, small, 250, 1200);
    const QStringList lines = ExchangeLines(sized.WriteExchangeRecord(QString()));
    EXPECT_TRUE(lines.contains(QStringLiteral("D1\t250")));
    const qsizetype dp10 = lines.indexOf(QRegularExpression(QStringLiteral("^DP10\t.*")));
    ASSERT_GE(dp10, 0);
    // mid(5) skips "DP10" and its tab; for a sized family DP10 is the duct pressure drop at the 10
    // m/s reference flow.
    EXPECT_NEAR(ParseReal(lines[dp10].mid(5)), 8.879858, 1e-5);
}

TEST_F(CircSilencerTest, XmlRoundTripAndVersionRules)
{
    VRectCircSilencer s;
    s.acad = QStringLiteral("CSA 315 400 900");
    s.selectedfan = QStringLiteral("Fan");
    s.placementtxt = QStringLiteral("Supply");
    s.bafflethickness = 50;
    s.FireclassE = 1;
    s.FireClassEI = 2;
    s.FireClassEISafe = 3;
    s.FireClassESafe = 4;
    s.ReqLwAfterTotal = 35;
    s.ReqPressureDrop = 80.5;
    s.kinlet = 0.85;
    s.reqnoisesum = 77;
    s.pafactor = 1.2;
    s.IsInserted = 1;
    s.InnerDIM = 315;
    s.OuterDIM = 400;
    s.Pressure_dp1 = 20;
    s.Pressure_dp2 = 80.25;
    s.Pressure_q1 = 100;
    s.Pressure_q2 = 200;
    s.Width = 600;
    s.length1 = 900;

    XmlDocument doc;
    XmlElement element = doc.createElement(QStringLiteral("silencers"));
    // The silencer keys are written after every common component key, ending at SystemTypeEx.
    s.WriteXml(doc, element);

    // The silencer keys follow the component content in this order.
    QStringList names;
    for (XmlElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    const QStringList tail{"SystemTypeEx",    "acad",         "selectedfan",     "placementtxt",
                           "bafflethickness", "FireclassE",   "FireClassEI",     "FireClassEISafe",
                           "FireClassESafe",  "ReqLwAfter",   "ReqPressureDrop", "kinlet",
                           "reqnoisesum",     "pafactor",     "IsInserted",      "InnerDIM",
                           "OuterDIM",        "Pressure_dp1", "Pressure_dp2",    "Pressure_q1",
                           "Pressure_q2",     "Width"};
    // ReqLwAfterTotal is written under the key ReqLwAfter.
    EXPECT_EQ(names.mid(names.size() - tail.size()), tail);
    EXPECT_EQ(names.first(), QStringLiteral("classtype"));

    VRectCircSilencer back;
    back.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(back.classtype, QStringLiteral("VRectCircSilencer"));
    EXPECT_EQ(back.acad, s.acad);
    EXPECT_EQ(back.selectedfan, s.selectedfan);
    EXPECT_EQ(back.placementtxt, s.placementtxt);
    EXPECT_EQ(back.bafflethickness, 50);
    EXPECT_EQ(back.FireclassE, 1);
    EXPECT_EQ(back.FireClassEI, 2);
    EXPECT_EQ(back.FireClassEISafe, 3);
    EXPECT_EQ(back.FireClassESafe, 4);
    EXPECT_EQ(back.ReqLwAfterTotal, 35);
    EXPECT_EQ(back.ReqPressureDrop, 80.5);
    EXPECT_EQ(back.kinlet, 0.85);
    EXPECT_EQ(back.reqnoisesum, 77);
    EXPECT_EQ(back.pafactor, 1.2);
    EXPECT_EQ(back.IsInserted, 1);
    EXPECT_EQ(back.InnerDIM, 315);
    EXPECT_EQ(back.OuterDIM, 400);
    EXPECT_EQ(back.Pressure_dp1, 20);
    EXPECT_EQ(back.Pressure_dp2, 80.25);
    EXPECT_EQ(back.Pressure_q1, 100);
    EXPECT_EQ(back.Pressure_q2, 200);
    EXPECT_EQ(back.Width, 600);
    EXPECT_EQ(back.length1, 900);

    // "IsInserted" counts from version 1.9 on.
    {
        VRectCircSilencer old;
        // A file of version 18 predates IsInserted, which then stays 0; Width is still read.
        old.ReadXml(element, XmlReadContext{18});
        EXPECT_EQ(old.IsInserted, 0);
        EXPECT_EQ(old.Width, 600);
    }
    // "pafactor" absent or 0 reads as 1.
    element.firstChildElement("pafactor").setText(QStringLiteral("0"));
    VRectCircSilencer zero;
    zero.pafactor = 3;
    zero.ReadXml(element, XmlReadContext{});
    // Read as 1 over the 3 set before.
    EXPECT_EQ(zero.pafactor, 1);
    element.removeChild(element.firstChildElement(QStringLiteral("pafactor")));
    VRectCircSilencer absent;
    absent.pafactor = 3;
    absent.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(absent.pafactor, 1);

    // A bad number is reported, not taken.
    element.firstChildElement("InnerDIM").setText(QStringLiteral("wide"));
    VRectCircSilencer bad;
    EXPECT_THROW(bad.ReadXml(element, XmlReadContext{}), NumberConversionError);
}

TEST_F(CircSilencerTest, CopySilencerToGivesTheTargetItsOwnRecord)
{
    project.AirFlow = 250;
    project.ConnectionDim = 999; // the copied inner diameter stays
    auto source = std::make_unique<VRectCircSilencer>();
    const VHashProduct p = Measured();
    source->AssignProduct(&p);
    source->InnerDIM = 315;
    source->Width = 640;
    source->ReqLwAfterTotal = 33;
    source->ReqPressureDrop = 70;
    source->selectedfan = QStringLiteral("Fan");
    source->placementtxt = QStringLiteral("Supply");
    source->kinlet = 0.25;
    source->reqnoisesum = 80;
    source->pafactor = 1.4;
    source->IsInserted = 1;
    source->FireClassEI = 60;
    source->label = QStringLiteral("S1");
    source->attenuation = {1, 2, 3, 4, 5, 6, 7, 8};
    source->flow = 180;
    source->length1 = 1234;

    VRectCircSilencer target;
    // The record is copied into the target and assigned again. The copied flow, length and inner
    // diameter stay, but Width (640 → 600), the outer diameter and the pressure points come from
    // the record.
    source->CopySilencerTo(target);
    // Assigning the record again keeps the copied flow and length.
    EXPECT_EQ(target.flow, 180);
    EXPECT_EQ(target.length1, 1234);
    ASSERT_TRUE(target.OwnRecord());
    EXPECT_NE(target.OwnRecord(), source->OwnRecord());
    EXPECT_EQ(*target.OwnRecord(), *source->OwnRecord());
    EXPECT_EQ(target.InnerDIM, 315);
    EXPECT_EQ(target.OuterDIM, 500);
    EXPECT_EQ(target.Width, 600); // assigned again from the record
    EXPECT_EQ(target.ReqLwAfterTotal, 33);
    EXPECT_EQ(target.ReqPressureDrop, 70);
    EXPECT_EQ(target.selectedfan, QStringLiteral("Fan"));
    EXPECT_EQ(target.placementtxt, QStringLiteral("Supply"));
    EXPECT_EQ(target.kinlet, 0.25);
    EXPECT_EQ(target.reqnoisesum, 80);
    EXPECT_EQ(target.pafactor, 1.4);
    EXPECT_EQ(target.IsInserted, 1);
    EXPECT_EQ(target.FireClassEI, 60);
    EXPECT_EQ(target.label, QStringLiteral("S1"));
    EXPECT_EQ(target.attenuation, source->attenuation);
    EXPECT_EQ(target.Pressure_dp2, 80);

    // The copy outlives its source.
    source.reset();
    target.flow = 150;
    // 150 l/s on the copied record's points: 20 · (150/100)² = 45.
    EXPECT_NEAR(target.PressureDrop(), 45, 1e-9);
    EXPECT_EQ(target.AssignedProductId(), 20001);

    // A source without a record leaves the target's record alone.
    VCircSilencer empty;
    empty.InnerDIM = 160;
    // Without a record the target's record stays, while the inner diameter 160 is still copied.
    empty.CopySilencerTo(target);
    EXPECT_EQ(target.AssignedProductId(), 20001);
    EXPECT_EQ(target.InnerDIM, 160);
}

} // namespace
