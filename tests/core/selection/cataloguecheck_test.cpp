/*
 * Runs CheckCatalogue on library files written into a temporary settings folder. It covers
 * products that should pass, and folders with no library or no products, which must throw
 * LibraryError. It also plants one fault for each CheckProblem. Each fault case writes its records
 * into one library and runs the check. It then finds the flag whose problem matches and whose key
 * starts with the flagged id and a colon. Finally it checks that flag's reason, library, product
 * name and the family it points to.
 */
#include "selection/cataloguecheck.h"

#include "library/stores.h"
#include "project/settings.h"

#include "checkfixture.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace zs {
namespace {

using test::CheckedCircSilencer;
using test::CheckedCurve;
using test::CheckedTerminal;
using test::LongAttenuation;
using test::ShortAttenuation;

// A data folder the test writes libraries into; the check's silencer store is
// put back afterwards.
class CatalogueCheckTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    // Built from folder.root() after folder exists; members are destroyed in reverse, so settings
    // are restored before the folder is removed.
    ScopedSettingsFolder settings{folder.root()};
    ScopedStores stores;

    // Writes one library file under the folder's root, the same root CheckCatalogue reads
    // afterwards, so it must be called before the check.
    void Write(const char* fileName, const std::vector<VHashProduct>& records)
    {
        test::WriteCatalogue(folder, fileName, records);
    }
};

TEST_F(CatalogueCheckTest, PlausibleProductsPassAndMissingLibrariesAreNotChecked)
{
    // Two circular silencers of different lengths and one baffle silencer share one library, and
    // the report splits them into families by class.
    Write(SilencerFileName,
          {CheckedCircSilencer(30001, 600, ShortAttenuation),
           CheckedCircSilencer(30002, 900, LongAttenuation), test::CheckedBaffleSilencer(32002)});
    Write(TerminalFileName, {CheckedTerminal(40001)});

    const CheckReport report = CheckCatalogue(folder.root());
    EXPECT_TRUE(report.Passed());
    EXPECT_TRUE(report.flags.empty());
    // The damper and hood libraries were never written, so they are listed as not checked instead
    // of failing the report.
    EXPECT_EQ(report.notChecked, (QStringList{DamperFileName, HoodFileName}));

    // The library, class and product count of one family.
    struct Expected
    {
        const char* library;
        const char* className;
        int products;
    };
    // Compared by index, so the report must list families in exactly this order.
    const Expected expected[] = {
        {SilencerFileName, "VCircSilencer", 2},
        {SilencerFileName, "VRectSilencer", 1},
        {TerminalFileName, "VCircDiffusorCirc", 1},
    };
    ASSERT_EQ(report.families.size(), std::size(expected));
    for (std::size_t i = 0; i < report.families.size(); ++i) {
        const CheckFamily& f = report.families[i];
        // Tags every failure inside the loop with the family's class name.
        SCOPED_TRACE(f.className.toStdString());
        EXPECT_EQ(f.library, QLatin1String(expected[i].library));
        EXPECT_EQ(f.className, QLatin1String(expected[i].className));
        EXPECT_EQ(f.products, expected[i].products);
        // Each product yields at least one checked case, so cases never fall below products.
        EXPECT_GE(f.cases, f.products);
        EXPECT_EQ(f.flags, 0);
        EXPECT_TRUE(f.note.isEmpty());
        // Both the generation range and the pressure range must have recorded at least one value.
        EXPECT_TRUE(f.generation.any && f.pressure.any);
        EXPECT_GE(f.attenuation.lowest, 0);
        // These bounds are the 0 dB floor and 60 dB cap that the negativeAttenuation and
        // attenuationAboveCap cases below trip.
        EXPECT_LE(f.attenuation.highest, 60);
    }
    // The measured products at their own length, the terminal at three flows on its curve.
    EXPECT_EQ(report.families[0].cases, 2);
    // The lowest and highest bands over both circular silencers' attenuation spectra.
    EXPECT_EQ(report.families[0].attenuation.lowest, 3);
    EXPECT_EQ(report.families[0].attenuation.highest, 36);
    EXPECT_EQ(report.families[2].cases, 3);
    // The terminal's sound levels are compared within half a dB, not exactly.
    EXPECT_NEAR(report.families[2].generation.lowest, 31, 0.5);
    EXPECT_NEAR(report.families[2].generation.highest, 49, 0.5);
}

TEST_F(CatalogueCheckTest, AFolderWithoutAnyLibraryIsRefused)
{
    try {
        // Nothing was written to the folder, so the call must throw before returning; reaching
        // FAIL means it returned a report.
        CheckCatalogue(folder.root());
        FAIL() << "no library, no check";
    } catch (const LibraryError& e) {
        // The message lists every library file name the check looks for.
        EXPECT_TRUE(e.text().contains("no catalogue library there (Silencer.dlb, KLIMOR.dlb, Damper.dlb, "
                                      "Hood.dlb)"))
            << e.what();
    }
}

TEST_F(CatalogueCheckTest, ACatalogueWithoutProductsIsRefused)
{
    // A default record counts as no product, so this library is refused along with the empty hood
    // library, and both file names appear in the message.
    Write(SilencerFileName, {VHashProduct()}); // one empty record
    Write(HoodFileName, {});
    try {
        CheckCatalogue(folder.root());
        FAIL() << "an empty catalogue passed";
    } catch (const LibraryError& e) {
        EXPECT_TRUE(e.text().contains("the catalogue holds no products (Silencer.dlb, Hood.dlb)"))
            << e.what();
    }
}

// One planted fault: the problem and its name in a report, the library it is
// in, the product that carries it and the reason the flag gives (or its start).
struct FaultCase
{
    CheckProblem problem;
    const char* name;
    const char* library;
    // Written as the whole library, so a case can hold several products where the fault shows only
    // by comparing them.
    std::vector<VHashProduct> records;
    // Matched against the start of the flag key, which begins with this id followed by a colon.
    std::int32_t flagged;
    // Checked with contains, so the text may sit anywhere in the flag's reason.
    const char* reason;
    const char* variant = ""; // tells apart cases of one problem
};

// Joins name and variant into a unique test name; the two pressureTooHigh cases and the two
// thickerLiningNotHelping cases differ only by variant.
std::string CaseName(const FaultCase& c)
{
    return std::string(c.name) + c.variant;
}

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

// Starts from a passing 600 mm circular silencer and lets the case plant a single fault into it.
VHashProduct Circ(std::int32_t id, void (*plant)(VHashProduct&))
{
    VHashProduct p = CheckedCircSilencer(id, 600, ShortAttenuation);
    plant(p);
    return p;
}

// The same passing base silencer, but with the whole attenuation spectrum chosen by the case.
VHashProduct CircWith(std::int32_t id, const RealSpectrum& attenuation)
{
    return CheckedCircSilencer(id, 600, attenuation);
}

// A 250 mm silencer 600 mm long whose casing holds a lining of (outer - 250) / 2 mm.
VHashProduct Lined(std::int32_t id, double outer, const RealSpectrum& attenuation)
{
    VHashProduct p = CircWith(id, attenuation);
    // Only the first outer size changes; with the 250 mm connection, 360 mm gives a 55 mm lining
    // and 460 mm a 105 mm one, as the lining reasons state.
    p.Measures[0].OuterSizes1[0] = outer;
    return p;
}

VHashProduct Terminal(std::vector<TCurve> curves)
{
    // The given curves replace the terminal's own, so each case controls every curve the check
    // sees.
    VHashProduct p = CheckedTerminal(40002);
    p.Curves = std::move(curves);
    return p;
}

std::vector<FaultCase> FaultCases()
{
    RealSpectrum falling = LongAttenuation;
    // Band 4 is 1000 Hz; lowering it to 30 dB makes the 1200 mm product attenuate less there than
    // the 900 mm one at 36 dB.
    falling[4] = 30;
    // Finite in the record, but k q^2 overflows at the top of the range.
    TCurve endless = CheckedCurve(1, 0.001);
    // Only the upper flow bound changes; the coefficient stays that of a passing curve.
    endless.CurveFlow2 = 1e200;
    return {
        {CheckProblem::UnsupportedClass,
         "unsupportedClass",
         SilencerFileName,
         {Circ(30006, [](VHashProduct& p) { p.ClassName = QStringLiteral("VCircSilencr"); })},
         30006,
         "class \"VCircSilencr\" is not a silencer the program computes"},
        {CheckProblem::NotComputed,
         "notComputed",
         SilencerFileName,
         {Circ(30007, [](VHashProduct& p) { p.Measures.clear(); })},
         30007,
         "not computed: No measure data found on product CHK 250-600"},
        {CheckProblem::NonFiniteField,
         "nonFiniteField",
         SilencerFileName,
         {Circ(30005, [](VHashProduct& p) { p.Attenuation[2] = std::numeric_limits<double>::quiet_NaN(); })},
         30005,
         "record field Attenuation[2] is NaN"},
        {CheckProblem::NotFinite,
         "notFinite",
         TerminalFileName,
         {Terminal({endless})},
         40002,
         "pressure drop is infinity (curve 1 at "},
        {CheckProblem::NegativeAttenuation,
         "negativeAttenuation",
         SilencerFileName,
         {Circ(30004, [](VHashProduct& p) { p.Attenuation[0] = -2; })},
         30004,
         "negative attenuation -2 dB at 63 Hz"},
        {CheckProblem::AttenuationAboveCap,
         "attenuationAboveCap",
         SilencerFileName,
         {Circ(30008, [](VHashProduct& p) { p.Attenuation[3] = 70; })},
         30008,
         "attenuation 70 dB at 500 Hz above the 60 dB cap (250 mm, 600 mm long)"},
        {CheckProblem::LevelOutOfRange,
         "levelOutOfRange",
         SilencerFileName,
         {Circ(30009, [](VHashProduct& p) { p.CalcData.GenerationRows[5].fill(150); })},
         30009,
         "regenerated sound 185 dB at 63 Hz outside 0 to 100 dB (250 mm, 600 mm long)"},
        {CheckProblem::FallsWithLength,
         "attenuationFallsWithLength",
         SilencerFileName,
         {CheckedCircSilencer(30001, 600, ShortAttenuation), CheckedCircSilencer(30002, 900, LongAttenuation),
          CheckedCircSilencer(30003, 1200, falling)},
         30003,
         "attenuation falls with length at 1000 Hz: 36 dB at 900 mm, 30 dB at 1200 mm "
         "(shorter product 30002:0:0:0:0:0)"},
        {CheckProblem::PressureNotPositive,
         "pressureNotPositive",
         TerminalFileName,
         {Terminal({CheckedCurve(1, 0)})},
         40002,
         "pressure drop 0 Pa is not above 0 (curve 1 at 50 l/s)"},
        {CheckProblem::PressureTooHigh,
         "pressureTooHigh",
         SilencerFileName,
         {Circ(30010,
               [](VHashProduct& p) {
                   // Scaling both pressure points by 1000 keeps the curve's shape but lifts the
                   // loss coefficient far above the limit of 6.
                   p.PressurePoint1 *= 1000;
                   p.PressurePoint2 *= 1000;
               })},
         30010,
         "pressure drop 2462.26 Pa at 5 m/s in the free section is a loss coefficient of 164.15, above 6 "
         "(250 mm, 600 mm long)",
         "OfASilencer"},
        {CheckProblem::PressureTooHigh,
         "pressureTooHigh",
         TerminalFileName,
         {Terminal({CheckedCurve(1, 0.02)})},
         40002,
         "pressure drop 800 Pa above 300 Pa (curve 1 at 200 l/s)",
         "OfADevice"},
        {CheckProblem::PressureTooLow,
         "pressureTooLow",
         SilencerFileName,
         {Circ(30012,
               [](VHashProduct& p) {
                   // Dividing both points by 100 drives the coefficient below 0.05; the reason
                   // shows it rounded to 0.
                   p.PressurePoint1 /= 100;
                   p.PressurePoint2 /= 100;
               })},
         30012,
         "pressure drop 0.02 Pa at 5 m/s in the free section is a loss coefficient of 0, below 0.05"},
        {CheckProblem::BeyondFlankingLimit,
         "attenuationBeyondFlankingLimit",
         SilencerFileName,
         {Circ(30013, [](VHashProduct& p) { p.Attenuation[4] = 58; })},
         30013,
         "attenuation 58 dB at 1000 Hz beyond the 55 dB flanking limit (250 mm, 600 mm long)"},
        {CheckProblem::AttenuationPlateau,
         "attenuationPlateau",
         SilencerFileName,
         {CircWith(30014, {3, 6, 12, 50, 50, 50, 50, 30})},
         30014,
         "attenuation flat at 50 dB in 4 bands from 500 Hz to 4000 Hz"},
        {CheckProblem::NoBeaming,
         "highBandsNotFalling",
         SilencerFileName,
         {CircWith(30015, {3, 6, 12, 20, 26, 24, 22, 27})},
         30015,
         "attenuation 27 dB at 8000 Hz is no lower than the 26 dB peak at 1000 Hz"},
        {CheckProblem::LiningNotHelping,
         "thickerLiningNotHelping",
         SilencerFileName,
         {Lined(30016, 360, ShortAttenuation), Lined(30017, 460, {4, 8, 11, 24, 30, 24, 18, 12})},
         30017,
         "a 105 mm lining attenuates 11 dB at 250 Hz, the 55 mm lining of 30016:0:0:0:0:0 12 dB: a thicker "
         "lining must attenuate more from 125 Hz to 1 kHz (250 mm, 600 mm long)"},
        {CheckProblem::LiningNotHelping,
         "thickerLiningNotHelping",
         SilencerFileName,
         {Lined(30018, 360, ShortAttenuation), Lined(30019, 460, {4, 8, 14, 24, 26, 24, 18, 12})},
         30019,
         "a 105 mm lining attenuates 26 dB at 1000 Hz, the 55 mm lining of 30018:0:0:0:0:0 26 dB",
         "EvenWhenEqual"},
        {CheckProblem::UntestedVelocity,
         "untestedVelocity",
         SilencerFileName,
         {Circ(30020, [](VHashProduct& p) { p.FlowPoint2 = 1500; })},
         30020,
         "pressure points measured up to 1500 l/s, in the free section at 30.56 m/s, beyond the 20 m/s "
         "products are tested at (250 mm, 600 mm long)"},
        {CheckProblem::LevelNotRising,
         "levelNotRising",
         TerminalFileName,
         {Terminal({CheckedCurve(1, 0.001, 40, 0)})},
         40002,
         "sound does not rise with flow: 49.03 dB at 50 l/s, 49.03 dB at 200 l/s (curve 1)"},
        {CheckProblem::CurvesOutOfOrder,
         "curvesOutOfOrder",
         TerminalFileName,
         {Terminal({CheckedCurve(1, 0.002), CheckedCurve(4, 0.001)})},
         40002,
         "curve pressures do not rise along the list: "
         "curve 4 (k = 0.001) follows curve 1 (k = 0.002)"},
    };
}

// Every flag of the report, one a line.
std::string Listing(const CheckReport& report)
{
    // One line per flag, holding its key, problem name and reason; printed only when the expected
    // flag is missing.
    QString text;
    for (const CheckFlag& f : report.flags)
        text += QStringLiteral("%1 %2: %3\n").arg(f.key, CheckProblemName(f.problem), f.Reason());
    return text.toStdString();
}

// Adds a FaultCase parameter to the folder fixture, so every case starts from an empty library
// folder.
class PlantedFault : public CatalogueCheckTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(PlantedFault, IsFlaggedOnItsProductAndFamily)
{
    const FaultCase& c = GetParam();
    // First checks that the case's name is the name the report uses for this problem.
    EXPECT_EQ(CheckProblemName(c.problem), QLatin1String(c.name));
    Write(c.library, c.records);
    const CheckReport report = CheckCatalogue(folder.root());
    EXPECT_FALSE(report.Passed());

    // The colon after the id keeps a short id from matching a longer one, so 3001: does not match
    // a key starting 30010:.
    const auto flag = std::find_if(report.flags.begin(), report.flags.end(), [&](const CheckFlag& f) {
        return f.problem == c.problem && f.key.startsWith(QStringLiteral("%1:").arg(c.flagged));
    });
    // ASSERT stops before the end iterator is dereferenced below; the listing shows what was
    // flagged instead.
    ASSERT_NE(flag, report.flags.end()) << Listing(report);
    EXPECT_TRUE(flag->Reason().contains(QLatin1String(c.reason))) << flag->Reason().toStdString();

    // Every case's flagged id is one of its own records, so this search always finds a product.
    const VHashProduct& product = *std::find_if(
        c.records.begin(), c.records.end(), [&](const VHashProduct& p) { return p.ProductId == c.flagged; });
    EXPECT_EQ(flag->library, QLatin1String(c.library));
    EXPECT_EQ(flag->productName, product.ProductName);
    // flag->family indexes report.families, so it is range-checked before use.
    ASSERT_LT(flag->family, report.families.size());
    const CheckFamily& family = report.families[flag->family];
    EXPECT_EQ(family.library, QLatin1String(c.library));
    EXPECT_EQ(family.className, product.ClassName);
    EXPECT_EQ(family.modelName, product.ModelName);
    // A family with a flagged product must count at least that flag.
    EXPECT_GE(family.flags, 1);

    // The other products of the family stay unflagged.
    for (const CheckFlag& f : report.flags)
        EXPECT_TRUE(f.key.startsWith(QStringLiteral("%1:").arg(c.flagged))) << f.key.toStdString();
}

// Builds the case list once at instantiation; names come from CaseName so that repeated problems
// stay distinct.
INSTANTIATE_TEST_SUITE_P(EachProblem, PlantedFault, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return CaseName(info.param);
                         });

} // namespace
} // namespace zs
