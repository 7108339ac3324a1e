/*
 * Checks the rectangular baffle silencers against hand-worked numbers: geometry and velocities,
 * the attenuation model with and without a product record, regenerated sound, pressure drop,
 * price, arrangement lists, product and drawing names, exchange records, XML round trips, copies
 * and the class factory. Every test runs on RectFixture, so each gets a fresh project in
 * sound-power mode with its own settings folder and store scope. Project values such as AirFlow,
 * System, InletCoefficient and BaffleAllowance reach the silencers through that current project.
 * Products from RectProduct or SizedRectProduct are passed by pointer and must outlive the calls
 * that use them. Parameterised suites pair a case struct with a const table, and the instantiation
 * names each case from its name field or a built string.
 */
#include "components/rectsilencer.h"
#include "xml/xmltree.h"

#include "acoustics/levels.h"
#include "project/project.h"

#include "rectfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace zs;
using zs::test::Arrange;
using zs::test::CaseName;
using zs::test::RectProduct;

namespace {

using RectSilencerTest = zs::test::RectFixture;

// Binds a case struct to the shared fixture, so each parameterised suite below still gets the
// project, settings and store scopes.
template <typename Case> using RectSilencerCases = test::CasesOf<RectSilencerTest, Case>;

// A system with no rows of its own.
constexpr SystemSide OtherSystem = static_cast<SystemSide>(3);

// One expected entry of an arrangement list: its number, its name, the baffle count and thickness,
// and the rounded gap in mm that the list reports.
struct ArrangementRow
{
    int id;
    const char* name;
    int count;
    int thickness;
    int gap;
};

// Compares entry by entry and in order, so both the set of arrangements and their numbering must
// match; every entry is expected to have a zero second-kind count and thickness.
void ExpectArrangements(const VCodeList& list, const std::vector<ArrangementRow>& expected)
{
    // ASSERT ends the test on a size mismatch, so the indexed loop never reads past either
    // container.
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Tags any failure inside the loop with the arrangement name, which makes a mismatch in
        // the long tables easy to locate.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(list[i].id, expected[i].id);
        EXPECT_EQ(list[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(list[i].count, expected[i].count);
        EXPECT_EQ(list[i].thickness, expected[i].thickness);
        EXPECT_EQ(list[i].gap, expected[i].gap);
        EXPECT_EQ(list[i].count2, 0);
        EXPECT_EQ(list[i].thickness2, 0);
    }
}

// Collects the tag names of the element's direct children in document order; the XML test compares
// the tail of this list to fix which fields are written and in what order.
QStringList ChildNames(const XmlElement& element)
{
    QStringList names;
    for (XmlElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    return names;
}

// Worked case: 600 mm wide with three 100 mm baffles leaves 300 mm of air over three 100 mm gaps;
// 900 through 0.6 m by 0.5 m matches the expected 3 m/s as 0.9/0.3.
TEST_F(RectSilencerTest, GeometryOfTheArrangement)
{
    VRectSilencer s;
    Arrange(s, 600, 3, 100);
    s.height = 500;
    s.flow = 900;
    EXPECT_DOUBLE_EQ(s.Velocity(), 3.0);
    EXPECT_EQ(s.BaffleThicknessOf(), 100);
    EXPECT_EQ(s.Gap(), 100);
    EXPECT_EQ(s.baffledistance, 100);
    EXPECT_DOUBLE_EQ(s.GapVelocity(), 6.0); // half the width is baffles

    // The thickness reduction thins the baffles and widens the gap; the
    // nominal values stay. phi_b = 1 - 100*3/600, phi_1 = 1 - 80*3/600, phi_2 = 1 - 94*3/600.
    s.BaffleThicknessReduction = 10;
    // With a 10 mm reduction each baffle counts as 90 mm, so 600 − 270 = 330 mm of air over three
    // gaps gives 110, while AverageThickness and NominalGap keep reporting the unreduced 100.
    EXPECT_EQ(s.BaffleThicknessOf(), 90);
    EXPECT_EQ(s.Gap(), 110);
    EXPECT_EQ(s.AverageThickness(), 100);
    EXPECT_EQ(s.NominalGap(), 100);
    EXPECT_DOUBLE_EQ(s.InletAreaRatio(), 0.5);
    EXPECT_DOUBLE_EQ(s.ExpansionAreaRatio(), 0.6);
    EXPECT_DOUBLE_EQ(s.FrictionAreaRatio(), 0.53);
    // The gap velocity stays 3/0.5 = 6 m/s even though the reduced gap is wider, and the expansion
    // velocity is 3/0.6 = 5 m/s.
    EXPECT_DOUBLE_EQ(s.GapVelocity(), 6.0);
    EXPECT_DOUBLE_EQ(s.ExpansionVelocity(), 5.0);
    EXPECT_NEAR(s.FrictionVelocity(), 3.0 / 0.53, 1e-12);
    // A library with the round-inlet product drops the 4 mm allowance.
    project.BaffleAllowance = 0;
    // With no allowance the friction thickness falls from 94 to 90 mm, giving 1 − 270/600 = 0.55;
    // restoring the allowance brings back 0.53, so the project value is read on each call.
    EXPECT_DOUBLE_EQ(s.FrictionAreaRatio(), 0.55);
    project.BaffleAllowance = BaffleAllowanceWithoutRoundInlet;
    EXPECT_DOUBLE_EQ(s.FrictionAreaRatio(), 0.53);

    // Side baffles add one gap; the gap is rounded halves to even.
    s.BaffleThicknessReduction = 0;
    s.numbaffleside = 1;
    // One side baffle spreads the 300 mm of air over four spaces: 300/4 = 75.
    EXPECT_EQ(s.Gap(), 75);
    EXPECT_EQ(s.NominalGap(), 75);
    s.numbaffleside = 0;
    Arrange(s, 650, 4, 100);
    // 650 − 400 = 250 mm over four gaps is 62.5, which rounds half to even down to 62.
    EXPECT_EQ(s.Gap(), 62); // 62.5

    // Two baffle kinds: the mean nominal thickness.
    s.bnum1 = 2;
    s.bwid1 = 100;
    s.bnum2 = 1;
    s.bwid2 = 160;
    // Two 100 mm baffles and one 160 mm baffle average (200 + 160)/3 = 120, and with no reduction
    // the effective thickness equals that mean.
    EXPECT_EQ(s.AverageThickness(), 120);
    EXPECT_EQ(s.BaffleThicknessOf(), 120);

    // Without baffles the product's smallest thickness counts and there is no gap.
    s.bnum1 = 0;
    s.bnum2 = 0;
    s.minthickness = 100;
    // With both counts zero the thickness falls back on minthickness, which AssignProduct normally
    // copies from the product, and Gap reports 0.
    EXPECT_EQ(s.BaffleThicknessOf(), 100);
    EXPECT_EQ(s.Gap(), 0);

    // No flow or no section: no velocity.
    VRectSilencer empty;
    Arrange(empty, 600, 3, 100);
    // flow defaults to zero and height is never set, so every velocity is 0; the later steps show
    // that a zero height or a zero width alone also gives 0 even with flow set.
    EXPECT_EQ(empty.Velocity(), 0);
    EXPECT_EQ(empty.GapVelocity(), 0);
    EXPECT_EQ(empty.ExpansionVelocity(), 0);
    empty.flow = 500;
    EXPECT_EQ(empty.Velocity(), 0); // height 0
    empty.width = 0;
    empty.height = 500;
    EXPECT_EQ(empty.Velocity(), 0);
    EXPECT_EQ(empty.GapVelocity(), 0);
}

// One point of the fallback attenuation table: silencer width and attenuating length in mm, a band
// index from 0 and the expected dB; every case uses three 100 mm baffles.
struct DefaultTableCase
{
    int width;
    int length;
    int band;
    double expected;
};

using RectSilencerDefaultTable = RectSilencerCases<DefaultTableCase>;

// A null product makes CalcAttenuation fall back on the default rows without rounding, hence the
// tolerance on fractional values such as 20.25.
TEST_P(RectSilencerDefaultTable, StraightModelWithoutARecordOrALibraryProduct)
{
    // Without a record and without a library product the default table holds.
    const DefaultTableCase& c = GetParam();
    VRectSilencer s;
    Arrange(s, c.width, 3, 100, c.length);
    s.CalcAttenuation(nullptr);
    EXPECT_NEAR(s.Attenuation(c.band), c.expected, 1e-9);
}

// Width 600 gives a 100 mm gap and width 450 a 50 mm gap with three 100 mm baffles, so the cases
// probe the gap-dependent branches of the rows.
const DefaultTableCase DefaultTableCases[] = {
    {600, 1200, 4, 40.5},                                            // 4050 / 100
    {600, 500, 4, 20.25},                                            // 40.5 + 40.5/1400 (500 - 1200)
    {450, 1200, 2, 23.76 * std::pow(100, 0.5) * std::pow(75, -0.6)}, // s = 50: 1000 -> power law at 75 mm
    {450, 1200, 6, 50 * -0.1875 + 43.375},                           // s = 50 below 66 mm: linear
    {450, 1200, 4, 50},                                              // flat below 83 mm
};
// Builds each instance name from width, length and band, since the case struct has no name field.
INSTANTIATE_TEST_SUITE_P(, RectSilencerDefaultTable, ::testing::ValuesIn(DefaultTableCases),
                         [](const auto& info) {
                             const DefaultTableCase& c = info.param;
                             return "Width" + std::to_string(c.width) + "Length" + std::to_string(c.length) +
                                    "Band" + std::to_string(c.band);
                         });

// Same arrangement as the fallback case, but with the record 40.5 rounds half to even to 40 and
// the 500 mm value 20.25 to 20.
TEST_F(RectSilencerTest, StraightModelWithTheRecordGivesWholeDecibels)
{
    // With the product's record the same rows give whole dB, halves to even.
    const VHashProduct p = RectProduct();
    VRectSilencer s;
    Arrange(s, 600, 3, 100, 1200);
    s.CalcAttenuation(&p);
    EXPECT_EQ(s.Attenuation(4), 40);
    s.SetLength(500);
    s.CalcAttenuation(&p);
    EXPECT_EQ(s.Attenuation(4), 20);
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(s.Attenuation(k), std::round(s.Attenuation(k)));
}

// The asserts force both silencers to the same 100 mm thickness and 75 mm gap, so the side-baffle
// factor is the only difference left between them.
TEST_F(RectSilencerTest, SideBafflesScaleTheAttenuationByTheirFactor)
{
    // Side baffles and four baffles in all: F = 6/4 = 1.5 with the 75 mm gap
    // across four spaces. Without side baffles F is 1 whatever the counts; a
    // width of 525 gives the same thickness and gap.
    VRectSilencer side;
    Arrange(side, 600, 3, 100);
    side.bnum2 = 1;
    side.bwid2 = 100;
    side.numbaffleside = 1;
    VRectSilencer plain;
    Arrange(plain, 525, 3, 100);
    plain.bnum2 = 1;
    plain.bwid2 = 100;
    ASSERT_EQ(side.Gap(), 75);
    ASSERT_EQ(plain.Gap(), 75);
    side.CalcAttenuation(nullptr);
    plain.CalcAttenuation(nullptr);

    // Band 0 of the plain silencer follows the first three rows directly, as 0.15 × 100^1.22 ×
    // 75^−0.7, with F = 1 adding nothing.
    EXPECT_NEAR(plain.Attenuation(0), 0.15 * std::pow(100, 1.22) * std::pow(75, -0.7), 1e-9);
    // Bands 0 to 3 have non-zero fourth-row exponents, so the side silencer differs by 1.5 raised
    // to them; from band 4 on that row is 0 and both agree exactly.
    for (int k = 0; k < 4; ++k) {
        const double exponent = std::array{-0.21, -0.141, -0.12, -0.76}[static_cast<std::size_t>(k)];
        EXPECT_NEAR(side.Attenuation(k) / plain.Attenuation(k), std::pow(1.5, exponent), 1e-9) << k;
    }
    for (int k = 4; k < BandCount; ++k)
        EXPECT_DOUBLE_EQ(side.Attenuation(k), plain.Attenuation(k)) << k;
}

// Scaling row 0 by 100 pushes every band far past the usual range, and every band reads 60, so
// results are capped at 60 dB.
TEST_F(RectSilencerTest, AttenuationIsCappedAndNeedsABaffleThickness)
{
    VHashProduct loud = RectProduct();
    for (double& k : loud.CalcData.RectModel[0])
        k *= 100;
    VRectSilencer s;
    Arrange(s, 600, 3, 100);
    s.CalcAttenuation(&loud);
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(s.Attenuation(k), 60) << k;

    // No baffles and no smallest thickness: nothing is computed.
    VRectSilencer none;
    Arrange(none, 600, 0, 0);
    none.SetAttenuation(3, 7.5);
    none.CalcAttenuation(&loud);
    EXPECT_EQ(none.Attenuation(3), 7.5);
}

// The lambda copies the product and sets band 4 of the first row, so each candidate gives a
// distinct 600 mm result (k/100): sized 81, bend 121.5, offset 162, straight 20.25 and 10.125.
TEST_F(RectSilencerTest, WithoutARecordTheLibrarysFirstStraightSilencerCounts)
{
    // Only straight VRectSilencer products other than 111935 qualify; of two,
    // the first in store order wins.
    auto withK = [](VHashProduct p, double k) {
        p.CalcData.RectModel[0][4] = k;
        return p;
    };
    const VHashProduct sized = withK(zs::test::SizedRectProduct(111935), 8100);
    const VHashProduct bend = withK(RectProduct(32101, QStringLiteral("VRectBendSilencer")), 12150);
    const VHashProduct offset = withK(RectProduct(32004, QStringLiteral("VRectOffsetSilencer")), 16200);
    const VHashProduct first = withK(RectProduct(32005), 2025);
    const VHashProduct second = withK(RectProduct(32002), 1012.5);
    LoadLibrary({&sized, &bend, &offset, &first, &second});

    double expected = 0;
    // Store order is whatever the loaded library yields, so the expectation is read from the store
    // with the filter named above, and the assert only confirms that one of the two straight
    // products was found.
    for (const VHashProduct* p : SilencerStore()->Products()) {
        if (p->ClassName == QLatin1String("VRectSilencer") && p->ProductId != 111935) {
            expected = p->CalcData.RectModel[0][4] / 100;
            break;
        }
    }
    ASSERT_TRUE(expected == 20.25 || expected == 10.125);

    VRectSilencer s;
    Arrange(s, 600, 3, 100);
    // No product is passed, so the library loaded above decides whether band 4 comes out as 20.25
    // or 10.125.
    s.CalcAttenuation(nullptr);
    EXPECT_DOUBLE_EQ(s.Attenuation(4), expected);
}

// The expected regenerated sound, one whole value that every band must equal.
struct SystemCase
{
    const char* name;
    SystemSide system;
    int expected;
};

using RectSilencerRegeneratedSound = RectSilencerCases<SystemCase>;

// flow is never set on the silencer, so the 900 reaches it through Calculate; rows 0 and 1 serve
// supply and rows 2 and 3 exhaust, and the 0.3 m² term comes from 0.6 m by 0.5 m.
TEST_P(RectSilencerRegeneratedSound, BySystem)
{
    // v_1 = 5 m/s for supply, the gap velocity 6 m/s for exhaust, over 0.3 m2.
    const SystemCase& c = GetParam();
    const VHashProduct p = RectProduct();
    project.AirFlow = 900;
    project.System = c.system;
    VRectSilencer s;
    Arrange(s, 600, 3, 100);
    s.height = 500;
    // The reduction is set after AssignProduct, which copies the product's ThicknessReduction into
    // BaffleThicknessReduction, as the assignment test shows.
    s.AssignProduct(&p);
    s.BaffleThicknessReduction = 10;
    s.Calculate();
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(s.SoundGeneration(k), c.expected) << "system " << c.name;
}

const SystemCase SystemCases[] = {
    {"Supply", SystemSide::Supply, 22},   // 10 lg 5 + 20 + 10 lg 0.3 = 21.76
    {"Exhaust", SystemSide::Exhaust, 28}, // 10 lg 6 + 25 + 10 lg 0.3 = 27.55
    {"OtherSystem", OtherSystem, 0},      // no rows for any other system
};
INSTANTIATE_TEST_SUITE_P(, RectSilencerRegeneratedSound, ::testing::ValuesIn(SystemCases), CaseName);

TEST_F(RectSilencerTest, NoRegeneratedSoundWithoutFlow)
{
    // Without flow nothing is computed.
    const VHashProduct p = RectProduct();
    project.System = SystemSide::Supply;
    project.AirFlow = 0;
    VRectSilencer still;
    Arrange(still, 600, 3, 100);
    still.height = 500;
    still.AssignProduct(&p);
    // The supply rows are present and a product is assigned, yet with AirFlow 0 band 0 stays 0.
    still.Calculate();
    EXPECT_EQ(still.SoundGeneration(0), 0);
}

// Inlet 5.4, expansion 2.4 and friction 4.7597 sum to 12.5597 Pa, and the 1.5 PaFactor scales that
// to 18.8396, so PressureDrop multiplies the summed losses by the factor taken in
// TakeProjectInputs.
TEST_F(RectSilencerTest, PressureDropOfInletExpansionAndFriction)
{
    const VHashProduct p = RectProduct();
    project.AirFlow = 900;
    project.PaFactor = 1.5;
    VRectSilencer s;
    s.TakeProjectInputs();
    Arrange(s, 600, 3, 100);
    s.height = 500;
    s.AssignProduct(&p);
    s.BaffleThicknessReduction = 10;
    // 0.5 * 0.5 * 0.6 * 6^2, 0.4^2 * 0.6 * 5^2, friction over 1.2 m.
    EXPECT_NEAR(s.InletLoss(), 5.4, 1e-12);
    EXPECT_NEAR(s.ExpansionLoss(), 2.4, 1e-12);
    EXPECT_NEAR(s.FrictionLoss(), 4.759703542, 1e-8);
    EXPECT_NEAR(s.PressureDrop(), 18.839555313, 1e-8);
    // PressureDrop also stores its result in pressure.
    EXPECT_DOUBLE_EQ(s.pressure, s.PressureDrop());
    project.BaffleAllowance = 0;
    // Dropping the allowance raises the friction ratio from 0.53 to 0.55, which lowers the
    // friction velocity and so the friction loss to about 4.2056 Pa.
    EXPECT_NEAR(s.FrictionLoss(), 4.205569876, 1e-8);
    project.BaffleAllowance = BaffleAllowanceWithoutRoundInlet;

    // Without a product the straight silencer has no pressure drop and keeps the stored one.
    VRectSilencer bare;
    Arrange(bare, 600, 3, 100);
    bare.height = 500;
    bare.flow = 900;
    bare.pressure = 12;
    // bare has no product, so PressureDrop returns 0 but leaves the stored 12 in pressure.
    EXPECT_EQ(bare.PressureDrop(), 0);
    EXPECT_EQ(bare.pressure, 12);

    // One read from a file keeps its stored value; the offset variant recomputes.
    XmlDocument doc;
    XmlElement element = doc.createElement(QStringLiteral("silencer"));
    s.pressure = 77;
    s.WriteXml(doc, element);
    VRectSilencer loaded;
    // ReadXml sets loaded, and a loaded straight silencer returns the stored 77 despite a product
    // and a flow; the offset class recomputes even when loaded.
    loaded.ReadXml(element, XmlReadContext{});
    loaded.AssignProduct(&p);
    loaded.flow = 900;
    EXPECT_TRUE(loaded.loaded);
    EXPECT_EQ(loaded.PressureDrop(), 77);
    VRectOffsetSilencer offset;
    offset.ReadXml(element, XmlReadContext{});
    EXPECT_TRUE(offset.loaded);
    EXPECT_NE(offset.PressureDrop(), 77);
}

// Project coefficient against product: kinlet is the value expected on the silencer, changed the
// expected shape flag, and roundInletProduct whether the id counts as the round-inlet product.
struct InletCase
{
    const char* name;
    std::int32_t id;
    double projectCoefficient;
    double kinlet;
    bool changed;
    bool roundInletProduct;
};

using RectSilencerInletCoefficient = RectSilencerCases<InletCase>;

TEST_P(RectSilencerInletCoefficient, TakenByAssignProduct)
{
    const InletCase& c = GetParam();
    project.InletCoefficient = c.projectCoefficient;
    VHashProduct p = RectProduct(c.id);
    // Only id 18166 gets 0.85, so a 0.85 project coefficient matches its own factor while 0.25
    // differs from it.
    p.InletLossFactor = c.id == 18166 ? 0.85 : 0.5;
    VRectSilencer s;
    s.AssignProduct(&p);
    EXPECT_DOUBLE_EQ(s.kinlet, c.kinlet) << c.id << " " << c.projectCoefficient;
    EXPECT_EQ(s.baffleshapechanged, c.changed) << c.id << " " << c.projectCoefficient;
    EXPECT_EQ(s.roundinletproduct, c.roundInletProduct) << c.id;
}

const InletCase InletCases[] = {
    {"RoundNosedBafflesChosen", 18166, 0.25, 0.25, true, true},
    {"TheProductsOwn", 18166, 0.85, 0.85, false, true},
    {"OtherProductsKeepTheirFactor", 32001, 0.25, 0.5, false, false},
};
INSTANTIATE_TEST_SUITE_P(, RectSilencerInletCoefficient, ::testing::ValuesIn(InletCases), CaseName);

// AssignProduct copies side baffles, reduction, prefix, shape text and thickness limits;
// afterwards SetLength subtracts the 100 mm LengthDeduction, turning 1200 into 1100 and 1500 into
// 1400.
TEST_F(RectSilencerTest, AssignProductTakesBaffleDataAndLengths)
{
    VHashProduct p = RectProduct();
    p.SideBaffles = 2;
    p.ThicknessReduction = 10;
    p.LengthDeduction = 100;
    p.CodePrefix = QStringLiteral("S");
    p.BaffleShapeText = QStringLiteral("x");
    p.MinBaffleThickness = 150;
    p.MaxBaffleThickness = 400;
    VRectSilencer s;
    s.SetLength(1200);
    EXPECT_EQ(s.calclength, 1200); // no record, no deduction
    s.AssignProduct(&p);
    EXPECT_EQ(s.numbaffleside, 2);
    EXPECT_EQ(s.BaffleThicknessReduction, 10);
    EXPECT_EQ(s.codeprefix, QStringLiteral("S"));
    EXPECT_EQ(s.baffleshapechar, QStringLiteral("x"));
    EXPECT_EQ(s.minthickness, 150);
    EXPECT_EQ(s.maxthickness, 400);
    EXPECT_EQ(s.calclength, 1100);
    s.SetLength(1500);
    EXPECT_EQ(s.calclength, 1400);

    // The length option lengthens the silencer and what attenuates with it,
    // also in a copy.
    p.LengthOption = QStringLiteral("yes");
    VRectSilencer longer;
    longer.SetLength(1200);
    longer.AssignProduct(&p);
    EXPECT_EQ(longer.length1, 1300);
    EXPECT_EQ(longer.calclength, 1200);
    VRectSilencer copy;
    longer.CopySilencerTo(copy);
    EXPECT_EQ(copy.length1, 1300);
    EXPECT_EQ(copy.calclength, 1200);
}

TEST_F(RectSilencerTest, Price)
{
    // Group 131, 600 x 600 x 1000 with three 100 mm baffles: 58.04 before
    // markup and margin, 191.39 as list price.
    VHashProduct p = RectProduct();
    VRectSilencer s;
    Arrange(s, 600, 3, 100, 1000);
    s.height = 600;
    // Without a product Price returns 1, distinct from the 0 it gives for a zero height.
    EXPECT_EQ(s.Price(), 1); // no product
    s.AssignProduct(&p);
    EXPECT_EQ(s.Price(), 191);
    // Price also writes its result into price.
    EXPECT_EQ(s.price, 191);
    s.height = 0;
    EXPECT_EQ(s.Price(), 0);

    // The sized family 111935 has its own price formula.
    const VHashProduct sized = zs::test::SizedRectProduct(111935);
    VRectSilencer z;
    Arrange(z, 1200, 4, 200, 1500);
    z.height = 600;
    z.AssignProduct(&sized);
    EXPECT_EQ(z.Price(), 10468); // 4 (600 1.9179 + 643.14) + 1.5 (1200 600 0.0015 + 1114.9)
}

TEST_F(RectSilencerTest, ArrangementsOfAProductForAWidth)
{
    // Thickness 50 is below the product's smallest (100) but uses up numbers 1 to 9.
    const VHashProduct p = RectProduct();
    VRectSilencer s;
    s.AssignProduct(&p);
    s.width = 1200;
    // The fewest baffles is the width over thickness plus the 250 mm largest gap: 1200/350 ≈ 3.43,
    // rounded away from zero to 4.
    EXPECT_EQ(s.MinBaffleCount(100), 4); // 1200 / 350 away from zero
    VCodeList list;
    s.BuildArrangements(list);
    // Each gap is (1200 − count × thickness)/count, rounded: 800/4 = 200 and 500/7 ≈ 71; eight 100
    // mm baffles at exactly 50 mm stay, nine at 33 mm fall below the smallest gap.
    ExpectArrangements(list, {{10, "A 10", 4, 100, 200},
                              {11, "A 11", 5, 100, 140},
                              {12, "A 12", 6, 100, 100},
                              {13, "A 13", 7, 100, 71},
                              {14, "A 14", 8, 100, 50},
                              {15, "A 15", 3, 150, 250},
                              {16, "A 16", 4, 150, 150},
                              {17, "A 17", 5, 150, 90},
                              {18, "A 18", 6, 150, 50},
                              {19, "A 19", 3, 200, 200},
                              {20, "A 20", 4, 200, 100},
                              {21, "A 21", 3, 250, 150},
                              {22, "A 22", 4, 250, 50},
                              {23, "A 23", 3, 300, 100}});
    // DisplayText shows the entry as thickness/gap.
    EXPECT_EQ(list.front().DisplayText(), QStringLiteral("100/200"));

    // Above the largest thickness: nothing, and the number starts again.
    VCodeList none;
    // 350 and 400 exceed the 300 mm largest thickness, so nothing is added and 0 comes back
    // whatever the starting number.
    EXPECT_EQ(s.AddArrangements(none, 350, 23), 0);
    EXPECT_EQ(s.AddArrangements(none, 400, 0), 0);
    EXPECT_TRUE(none.empty());

    // Numbers 1 to 9 have two digits.
    VHashProduct thin = p;
    thin.MinBaffleThickness = 50;
    VRectSilencer t;
    t.AssignProduct(&thin);
    t.width = 1500;
    VCodeList numbered;
    // Starting from 0, eleven 50 mm entries are added and 11 is returned; single-digit numbers are
    // zero-padded, so every name has two digits.
    EXPECT_EQ(t.AddArrangements(numbered, 50, 0), 11);
    QStringList names;
    for (const VCodeObj& a : numbered)
        names.append(a.name);
    EXPECT_EQ(names, (QStringList{"A 01", "A 02", "A 03", "A 04", "A 05", "A 06", "A 07", "A 08", "A 09",
                                  "A 10", "A 11"}));

    // Side baffles: a blank even without prefix, and a gap must exceed the smallest.
    VHashProduct sided = p;
    sided.SideBaffles = 1;
    sided.CodePrefix.clear();
    VRectSilencer u;
    u.AssignProduct(&sided);
    u.width = 1200;
    VCodeList withSides;
    // With a side baffle the entries whose gap is exactly the 50 mm smallest (14, 18, 22) are
    // dropped but their numbers stay taken, and an empty prefix still leaves a leading blank.
    u.BuildArrangements(withSides);
    ExpectArrangements(withSides, {{10, " 10", 4, 100, 200},
                                   {11, " 11", 5, 100, 140},
                                   {12, " 12", 6, 100, 100},
                                   {13, " 13", 7, 100, 71},
                                   {15, " 15", 3, 150, 250},
                                   {16, " 16", 4, 150, 150},
                                   {17, " 17", 5, 150, 90},
                                   {19, " 19", 3, 200, 200},
                                   {20, " 20", 4, 200, 100},
                                   {21, " 21", 3, 250, 150},
                                   {23, " 23", 3, 300, 100}});
    VHashProduct plainPrefixless = p;
    plainPrefixless.CodePrefix.clear();
    VRectSilencer v;
    v.AssignProduct(&plainPrefixless);
    v.width = 1200;
    VCodeList prefixless;
    // Without side baffles an empty prefix gives the bare number, here 23 as the next one after
    // 22.
    v.AddArrangements(prefixless, 300, 22);
    ASSERT_EQ(prefixless.size(), 1u);
    EXPECT_EQ(prefixless.front().name, QStringLiteral("23"));

    // Up to 400 mm: the fewest baffles start where the gaps with the walls stay within 300 mm.
    VHashProduct heavy = p;
    heavy.CodePrefix = QStringLiteral("H");
    heavy.MinBaffleThickness = 200;
    heavy.MaxBaffleThickness = 400;
    heavy.CalcData.MinGap = 80;
    heavy.CalcData.MaxGap = 300;
    VRectSilencer h;
    h.AssignProduct(&heavy);
    h.width = 1200;
    // Two 200 mm baffles would leave a 400 mm gap, over the 300 mm largest, so the list starts at
    // three; from 300 mm on, two baffles leave at most 300 mm and appear.
    EXPECT_EQ(h.MinBaffleCount(200), 2);
    VCodeList heavyList;
    h.BuildArrangements(heavyList);
    ExpectArrangements(heavyList, {{17, "H 17", 3, 200, 200},
                                   {18, "H 18", 4, 200, 100},
                                   {20, "H 20", 3, 250, 150},
                                   {21, "H 21", 2, 300, 300},
                                   {22, "H 22", 3, 300, 100},
                                   {23, "H 23", 2, 350, 250},
                                   {24, "H 24", 2, 400, 200}});

    // No width, no arrangements.
    h.width = 0;
    VCodeList empty;
    h.BuildArrangements(empty);
    EXPECT_TRUE(empty.empty());

    // A silencer takes an arrangement's code and baffles.
    VRectSilencer taker;
    // list[2] is "A 12"; TakeArrangement copies its name into code and its count and thickness
    // into bnum1 and bwid1.
    taker.TakeArrangement(list[2]);
    EXPECT_EQ(taker.code, QStringLiteral("A 12"));
    EXPECT_EQ(taker.bnum1, 6);
    EXPECT_EQ(taker.bwid1, 100);
}

// id selects products with their own naming, model and templ become ModelName and ProductName,
// cleanoption and shapeChanged are set on the silencer, and expected is the whole name.
struct NameCase
{
    const char* name;
    std::int32_t id;
    const char* model;
    const char* templ;
    const char* cleanoption;
    bool shapeChanged;
    const char* expected;
};

using RectSilencerProductNames = RectSilencerCases<NameCase>;

// In the first case Bt/Bd becomes thickness/gap and W H L C width, height, length and code, giving
// "100/100 600 500 1200 A 01"; the NoBlanks case shows the separators are kept as written.
TEST_P(RectSilencerProductNames, FromTheTemplates)
{
    const NameCase& c = GetParam();
    VHashProduct p = RectProduct(c.id);
    p.ModelName = QString::fromLatin1(c.model);
    p.ProductName = QString::fromLatin1(c.templ);
    VRectSilencer s;
    s.AssignProduct(&p);
    Arrange(s, 600, 3, 100, 1200);
    s.height = 500;
    s.code = QStringLiteral("A 01");
    s.cleanoption = QString::fromLatin1(c.cleanoption);
    s.baffleshapechanged = c.shapeChanged;
    // ProductName also stores its result in productname.
    EXPECT_EQ(s.ProductName(), QString::fromLatin1(c.expected)) << c.templ;
    EXPECT_EQ(s.productname, QString::fromLatin1(c.expected));
}

// Ids 18166, 97158, 97161 and 111936 ignore their "anything" templates; 97158 omits the shape
// character even when changed, and 111936 writes thickness and gap with a blank and no code.
const NameCase NameCases[] = {
    {"Baffles", 32001, "ZBS", "ZBS Bt/Bd W H L C", "", false, "ZBS 100/100 600 500 1200 A 01"},
    {"NoBlanks", 32003, "ZBH", "ZBH-WHLC", "", false, "ZBH-6005001200A 01"},
    {"Dashes", 32002, "ZBE", "ZBE Bt/Bd W-H-L-C", "", false, "ZBE 100/100 600-500-1200-A 01"},
    {"NoCode", 32004, "ZOS", "ZOS Bt/Bd W H L", "", false, "ZOS 100/100 600 500 1200"},
    {"NoPlaceholders", 32006, "KWMP", "KWMP 90 degrees", "", false, "KWMP 600 500 1200 A 01"},
    {"CleanOption", 32007, "ZBX", "ZBX-C W H L C", "C", false, "ZBX 600 500 1200 A 01 -C"},
    {"ShapeChanged", 32001, "ZBS", "ZBS Bt/Bd W H L C", "", true, "ZBS 100/100 600 500 1200 A 01 r"},
    {"ShapeChangedAfterTheCode", 32001, "ZBS", "ZBS W H L Cr", "", true, "ZBS 600 500 1200 A 01r"},
    // Products with a name of their own.
    {"Own18166ShapeChanged", 18166, "ZBA", "ZBA anything", "", true, "ZBA 100/100 600 500 1200 A 01 r"},
    {"Own18166", 18166, "ZBA", "ZBA anything", "", false, "ZBA 100/100 600 500 1200 A 01"},
    {"Own97158ShapeChanged", 97158, "ZMT", "ZMT anything", "", true, "ZMT 600 500 1200 A 01"},
    {"Own97161", 97161, "ZKM", "ZKM anything", "", false, "ZKM 600 500 1200 A 01"},
    {"Own111936", 111936, "ZSB", "ZSB", "", false, "ZSB 100 100 600 500 1200"},
};
INSTANTIATE_TEST_SUITE_P(, RectSilencerProductNames, ::testing::ValuesIn(NameCases), CaseName);

// A project coefficient equal to the product's own factor leaves the model text plain; 0.25 marks
// the inlet changed and r is appended with no blank.
TEST_F(RectSilencerTest, ModelTextCarriesTheShapeCharacter)
{
    // The model text carries the shape character when the inlet was changed.
    const VHashProduct p = RectProduct(18166);
    VRectSilencer s;
    project.InletCoefficient = p.InletLossFactor;
    s.AssignProduct(&p);
    EXPECT_EQ(s.ModelText(), QStringLiteral("ZBS"));
    project.InletCoefficient = 0.25;
    s.AssignProduct(&p);
    EXPECT_EQ(s.ModelText(), QStringLiteral("ZBSr"));
}

// acad holds the model, thickness, gap, W, H and L; with a side baffle the offset gap becomes
// 300/4 = 75 and the text adds spare 5, count 3 and outer width 600 + 200 = 800.
TEST_F(RectSilencerTest, DrawingTexts)
{
    const VHashProduct p = RectProduct();
    VRectSilencer s;
    s.AssignProduct(&p);
    Arrange(s, 600, 3, 100, 1200);
    s.height = 500;
    s.BuildAcadText();
    EXPECT_EQ(s.baffletxt, QStringLiteral("100 100"));
    EXPECT_EQ(s.acad, QStringLiteral("ZBS 100 100 600 500 1200"));

    VRectOffsetSilencer o;
    o.AssignProduct(&p);
    Arrange(o, 600, 3, 100, 1200);
    o.height = 500;
    o.BuildAcadText();
    EXPECT_EQ(o.acad, QStringLiteral("ZBS 100 100 600 500 1200"));
    // With side baffles: spare value, baffle count and an outer width 200 mm over W.
    o.numbaffleside = 1;
    o.spare = 5;
    o.BuildAcadText();
    EXPECT_EQ(o.baffletxt, QStringLiteral("100 75"));
    EXPECT_EQ(o.acad, QStringLiteral("ZBS 100 75 5 3 800 600 500 1200"));

    // The model text without blanks starts the drawing text.
    VRectSilencer r;
    VHashProduct spaced = RectProduct(18166);
    spaced.ModelName = QStringLiteral("ZB A");
    // A project 0.85 against the product's 0.5 marks the inlet changed, so the drawing text starts
    // with "ZBAr", the blank of "ZB A" removed.
    project.InletCoefficient = 0.85;
    spaced.InletLossFactor = 0.5;
    r.AssignProduct(&spaced);
    Arrange(r, 600, 3, 100, 900);
    r.height = 300;
    r.BuildAcadText();
    EXPECT_EQ(r.acad, QStringLiteral("ZBAr 100 100 600 300 900"));
}

// A factory whose address fits ExchangeCase::make, so each case builds a fresh silencer of its own
// class.
template <typename Silencer> std::unique_ptr<VBaseRectSilencer> Make()
{
    return std::make_unique<Silencer>();
}

struct ExchangeCase
{
    const char* name;
    std::unique_ptr<VBaseRectSilencer> (*make)();
    int sideBaffles;
    QStringList tail;
};

using RectSilencerExchangeRecord = RectSilencerCases<ExchangeCase>;

// The record is split at CR; its last lines must equal the tail, a V12 line must carry the 3 m/s
// face velocity, and the first line is "#NEW", a tab and the product name.
TEST_P(RectSilencerExchangeRecord, LinesByClass)
{
    const ExchangeCase& c = GetParam();
    const VHashProduct p = RectProduct();
    project.RequestedSet = QStringLiteral("B");
    const auto silencer = c.make();
    VBaseRectSilencer& s = *silencer;
    s.AssignProduct(&p);
    Arrange(s, 600, 3, 100, 1200);
    s.height = 500;
    s.numbaffleside = c.sideBaffles;
    s.flow = 900;
    const QStringList lines = zs::test::ExchangeLines(s.WriteExchangeRecord(QStringLiteral("file")));
    EXPECT_EQ(lines.mid(lines.size() - c.tail.size()), c.tail) << s.classtype.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("V12\t3"))) << "face velocity";
    EXPECT_EQ(lines.first(), QStringLiteral("#NEW \t") + s.ProductName());
}

// Only OBJID differs: the offset class with side baffles writes 74, the straight and plain offset
// classes 72.
const ExchangeCase ExchangeCases[] = {
    {"Straight",
     Make<VRectSilencer>,
     0,
     {"HID\t32001", "SET\tB", "GEOM\tR", "ICON\t#DMP", "OBJID\t72", "A1\t600", "B1\t500"}},
    {"Offset",
     Make<VRectOffsetSilencer>,
     0,
     {"HID\t32001", "SET\tB", "GEOM\tR", "ICON\t#DMP", "OBJID\t72", "A1\t600", "B1\t500"}},
    {"OffsetWithSideBaffles",
     Make<VRectOffsetSilencer>,
     2,
     {"HID\t32001", "SET\tB", "GEOM\tR", "ICON\t#DMP", "OBJID\t74", "A1\t600", "B1\t500"}},
};
INSTANTIATE_TEST_SUITE_P(, RectSilencerExchangeRecord, ::testing::ValuesIn(ExchangeCases), CaseName);

// An offset silencer with side baffles, a code, a clean option and a changed
// inlet, taking its product's thickness reduction.
void FillOffsetSilencer(VRectOffsetSilencer& s, VHashProduct& p)
{
    // AssignProduct takes the product's 10 mm reduction; the later 7 on the silencer is not what
    // WriteXml writes, since the round trip reads 10 back.
    p.ThicknessReduction = 10;
    s.AssignProduct(&p);
    s.BaffleThicknessReduction = 7; // the record's value is written
    Arrange(s, 600, 3, 100, 1200);
    s.height = 500;
    s.bnum2 = 1;
    s.bwid2 = 50;
    s.numbaffleside = 1;
    s.code = QStringLiteral("A 07");
    s.codeType = QStringLiteral("std");
    s.cleanoption = QStringLiteral("C");
    s.baffleshapechanged = true;
    s.outerwidth = 800;
    // Gap is called for baffledistance, which the geometry test checks right after a Gap call, and
    // BuildAcadText fills baffletxt, so both have values to write.
    s.Gap();
    s.BuildAcadText();
    s.pressure = 42;
}

TEST_F(RectSilencerTest, XmlRoundTrip)
{
    VHashProduct p = RectProduct();
    VRectOffsetSilencer s;
    FillOffsetSilencer(s, p);

    XmlDocument doc;
    XmlElement element = doc.createElement(QStringLiteral("silencer"));
    s.WriteXml(doc, element);
    const QStringList names = ChildNames(element);
    const QStringList tail{"IsInserted",      "BaffleThicknessReduction",
                           "width",           "height",
                           "baffledistance",  "baffletxt",
                           "cleanoption",     "numbaffleside",
                           "bnum1",           "bnum2",
                           "bwid1",           "bwid2",
                           "calclength",      "code",
                           "codeType",        "baffleshapechanged",
                           "baffleshapechar", "outerwidth"};
    // Only the tail of the child names is compared, which fixes the order of these rectangular
    // fields after the earlier elements.
    EXPECT_EQ(names.mid(names.size() - tail.size()), tail);
    EXPECT_EQ(element.firstChildElement(QStringLiteral("BaffleThicknessReduction")).text(),
              QStringLiteral("10"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("baffleshapechanged")).text(), QStringLiteral("yes"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("baffleshapechar")).text(), QStringLiteral("r"));

    VRectOffsetSilencer back;
    back.ReadXml(element, XmlReadContext{});
    EXPECT_TRUE(back.loaded);
    EXPECT_EQ(back.BaffleThicknessReduction, 10);
    EXPECT_EQ(back.width, 600);
    EXPECT_EQ(back.height, 500);
    EXPECT_EQ(back.baffledistance, s.baffledistance);
    EXPECT_EQ(back.baffletxt, s.baffletxt);
    EXPECT_EQ(back.cleanoption, QStringLiteral("C"));
    EXPECT_EQ(back.numbaffleside, 1);
    EXPECT_EQ(back.bnum1, 3);
    EXPECT_EQ(back.bnum2, 1);
    EXPECT_EQ(back.bwid1, 100);
    EXPECT_EQ(back.bwid2, 50);
    EXPECT_EQ(back.calclength, 1200);
    EXPECT_EQ(back.code, QStringLiteral("A 07"));
    EXPECT_EQ(back.codeType, QStringLiteral("std"));
    EXPECT_TRUE(back.baffleshapechanged);
    // baffleshapechar is written but not read, so it stays empty after the round trip.
    EXPECT_TRUE(back.baffleshapechar.isEmpty()); // written only
    EXPECT_EQ(back.outerwidth, 800);
    EXPECT_EQ(back.pressure, 42);

    // Without a record there is no reduction element.
    VRectSilencer bare;
    XmlElement bareElement = doc.createElement(QStringLiteral("silencer"));
    bare.WriteXml(doc, bareElement);
    // A silencer without a product record writes no BaffleThicknessReduction element but still
    // writes baffleshapechanged.
    EXPECT_TRUE(bareElement.firstChildElement(QStringLiteral("BaffleThicknessReduction")).isNull());
    EXPECT_FALSE(bareElement.firstChildElement(QStringLiteral("baffleshapechanged")).isNull());
}

struct VersionCase
{
    int version;
    const char* flagText;
    bool codeType;
    bool flag;
};

using RectSilencerXmlVersions = RectSilencerCases<VersionCase>;

TEST_P(RectSilencerXmlVersions, CodeTypeAndShapeFlagOfOlderFiles)
{
    // Older files: the code type from 1.3, the shape flag from 1.4 ("yes" only).
    const VersionCase& c = GetParam();
    VHashProduct p = RectProduct();
    VRectOffsetSilencer s;
    FillOffsetSilencer(s, p);
    XmlDocument doc;
    XmlElement element = doc.createElement(QStringLiteral("silencer"));
    s.WriteXml(doc, element);

    // The written flag text is replaced so each case controls exactly what ReadXml sees.
    element.firstChildElement("baffleshapechanged").setText(QString::fromLatin1(c.flagText));
    VRectSilencer old;
    old.codeType = QStringLiteral("before");
    // These presets must survive when the file version predates the field: version 12 keeps
    // codeType "before" and the true flag; at 19 "Yes" reads false because only "yes" counts.
    old.baffleshapechanged = true;
    old.ReadXml(element, XmlReadContext{c.version});
    EXPECT_EQ(old.codeType, c.codeType ? QStringLiteral("std") : QStringLiteral("before")) << c.version;
    EXPECT_EQ(old.baffleshapechanged, c.flag) << c.version << " " << c.flagText;
}

const VersionCase VersionCases[] = {
    {12, "yes", false, true}, {13, "yes", true, true},  {14, "yes", true, true},
    {14, "no", true, false},  {19, "Yes", true, false},
};
INSTANTIATE_TEST_SUITE_P(, RectSilencerXmlVersions, ::testing::ValuesIn(VersionCases), [](const auto& info) {
    return "Version" + std::to_string(info.param.version) + "Flag" + info.param.flagText;
});

TEST_F(RectSilencerTest, CopyKeepsTheArrangementButNotTheLoadedFlag)
{
    const VHashProduct p = RectProduct(32004, QStringLiteral("VRectOffsetSilencer"));
    project.AirFlow = 500;
    VRectOffsetSilencer s;
    s.AssignProduct(&p);
    Arrange(s, 700, 4, 150, 1500);
    s.height = 400;
    s.bnum2 = 1;
    s.bwid2 = 100;
    s.code = QStringLiteral("A 17");
    s.codeType = QStringLiteral("x");
    s.cleanoption = QStringLiteral("C");
    s.outerwidth = 900;
    s.spare = 3;
    s.flow = 750;
    s.loaded = true;
    s.Gap();

    VRectOffsetSilencer copy;
    // The copy takes the arrangement, texts, lengths, flow and product id, but gets a record of
    // its own and loaded false.
    s.CopySilencerTo(copy);
    EXPECT_EQ(copy.classtype, QStringLiteral("VRectOffsetSilencer"));
    EXPECT_EQ(copy.width, 700);
    EXPECT_EQ(copy.height, 400);
    EXPECT_EQ(copy.bnum1, 4);
    EXPECT_EQ(copy.bwid1, 150);
    EXPECT_EQ(copy.bnum2, 1);
    EXPECT_EQ(copy.bwid2, 100);
    EXPECT_EQ(copy.code, QStringLiteral("A 17"));
    EXPECT_EQ(copy.codeType, QStringLiteral("x"));
    EXPECT_EQ(copy.cleanoption, QStringLiteral("C"));
    EXPECT_EQ(copy.baffledistance, s.baffledistance);
    EXPECT_EQ(copy.outerwidth, 900);
    EXPECT_EQ(copy.spare, 3);
    EXPECT_EQ(copy.length1, 1500);
    EXPECT_EQ(copy.calclength, 1500);
    EXPECT_EQ(copy.flow, 750);
    EXPECT_EQ(copy.AssignedProductId(), 32004);
    EXPECT_NE(copy.OwnRecord(), s.OwnRecord());
    EXPECT_FALSE(copy.loaded);
}

struct FactoryCase
{
    const char* name;
    const char* classtype;
};

using RectSilencerFactory = RectSilencerCases<FactoryCase>;

TEST_P(RectSilencerFactory, MakesTheRectangularClasses)
{
    const FactoryCase& c = GetParam();
    const auto s = CreateRectSilencer(QString::fromLatin1(c.name));
    // ASSERT stops before the null pointer would be dereferenced on the next lines.
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->classtype, QString::fromLatin1(c.classtype));
    EXPECT_EQ(s->geometry, QStringLiteral("R"));
    EXPECT_EQ(s->pafactor, 1);
}

// "VRectBendOffsetSilencer" yields a silencer whose classtype is VRectBendSilencer; every made
// silencer has geometry R and pafactor 1.
const FactoryCase FactoryCases[] = {
    {"VRectSilencer", "VRectSilencer"},
    {"VRectOffsetSilencer", "VRectOffsetSilencer"},
    {"VRectBendSilencer", "VRectBendSilencer"},
    {"VRectBendOffsetSilencer", "VRectBendSilencer"},
};
INSTANTIATE_TEST_SUITE_P(, RectSilencerFactory, ::testing::ValuesIn(FactoryCases), CaseName);

TEST_F(RectSilencerTest, FactoryMakesTheBendClassAndRefusesOtherNames)
{
    // dynamic_cast checks the real type of the object, not only its classtype text.
    EXPECT_NE(dynamic_cast<VRectBendSilencer*>(CreateRectSilencer(QStringLiteral("VRectBendSilencer")).get()),
              nullptr);
    // Names match case-sensitively, and other classes or an empty name yield nullptr.
    for (const char* name : {"VCircSilencer", "vrectsilencer", ""})
        EXPECT_EQ(CreateRectSilencer(QString::fromLatin1(name)), nullptr) << name;
}

} // namespace
