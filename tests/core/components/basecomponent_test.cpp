/*
 * Tests the shared component base through a minimal subclass. It covers the level after
 * attenuation and regenerated sound, the weighted totals, taking input from the previous component
 * in the project chain, and product assignment with half-to-even rounding. It also covers copying,
 * the exchange record, XML writing and version-gated reading, and the owning component list. Each
 * fixture gives its test a temporary settings folder and makes its own project current for the
 * test's lifetime. The chain, flow-unit and copy steps read that project.
 */
#include "components/basecomponent.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <string>

using namespace zs;

namespace {

// Smallest concrete component: a fixed velocity of 2.5, which the exchange record prints as V12,
// and a calculation that does nothing.
class Plain : public VBaseComponent
{
public:
    Plain() { classtype = QStringLiteral("Plain"); }
    double Velocity() override { return 2.5; }
    void Calculate() override {}
};

// Member order matters: the settings scope is built from the folder, and the current-project scope
// from the project declared before it.
struct ProjectFixture : ::testing::Test
{
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

using ComponentTest = ProjectFixture;

// A component with every field the file keeps set, and its element.
struct ComponentXmlTest : ComponentTest
{
    XmlDocument doc;
    XmlElement element = doc.createElement(QStringLiteral("component"));
    Plain c;

    // Sets every stored field to a distinct value, then writes it once; each test reads that
    // element. Pressure 45.4 is written rounded as 45, while flow 333.5 keeps its fraction.
    void SetUp() override
    {
        c.productname = QStringLiteral("P \u00e4");
        c.modelname = QStringLiteral("M");
        c.hkey = QStringLiteral("1:2:3:4:5:6");
        c.manufacturer = QStringLiteral("maker");
        c.attenuation = {1.25, 2, 3, 4, 5, 6, 7, 8};
        c.soundgeneration = {40, 41, 42, 43, 44, 45, 46, 47};
        c.lwbefore = {80, 80, 80, 80, 80, 80, 80, 80};
        c.reqlwafter = {1, 2, 3, 4, 5, 6, 7, 8};
        c.length1 = 1200;
        c.flow = 333.5;
        c.pressure = 45.4;
        c.velocity = 4.25;
        c.label = QStringLiteral("label");
        c.airdirection = 3;
        c.SystemTypeEx = 2;

        doc.appendChild(element);
        c.WriteXml(doc, element);
    }
};

// Attenuation alone: 60 − 10 = 50. Adding 50 dB of generation sums energies: 10 lg(10^5 + 10^5) =
// 53.0103, which is also stored in lwafter.
TEST_F(ComponentTest, LevelAfterAddsRegeneratedSound)
{
    Plain c;
    c.lwbefore[0] = 60;
    c.attenuation[0] = 10;
    EXPECT_NEAR(c.LwAfter(0), 50.0, 1e-9);
    c.soundgeneration[0] = 50;
    EXPECT_NEAR(c.LwAfter(0), 53.0103, 1e-4);
    EXPECT_NEAR(c.lwafter[0], 53.0103, 1e-4);
    // The requirement test's form lets an empty band add 10^0.
    c.soundgeneration[1] = 0;
    c.lwbefore[1] = 0;
    // Both inputs 0: 10 lg(10^0 + 10^0) = 3.0103, whereas LwAfter leaves an empty band at 0.
    EXPECT_NEAR(c.LwAfterKeepingEmptyBands(1), 10 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(c.LwAfter(1), 0.0, 1e-9);
}

TEST_F(ComponentTest, Totals)
{
    Plain c;
    // Bands of 0 and −3 give a total of 0, not a sum of 10^0 terms.
    c.soundgeneration = {0, -3, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(c.TotalGeneration(), 0);
    c.soundgeneration = {40, 40, 40, 40, 40, 40, 40, 40};
    EXPECT_EQ(c.TotalGeneration(), WeightedTotalWhole(c.soundgeneration, LevelUnit::dBA));
    c.lwbefore = {70, 70, 70, 70, 70, 70, 70, 70};
    c.soundgeneration = {};
    // The total before is the A-weighted real sum rounded half to even, and it is stored in
    // sumlwbefore. With no attenuation or generation, the total after equals it.
    const double before = c.TotalLwBefore();
    EXPECT_EQ(before, RoundHalfEven(WeightedTotalReal(c.lwbefore, LevelUnit::dBA)));
    EXPECT_EQ(c.sumlwbefore, before);
    EXPECT_EQ(c.TotalLwAfter(), before);
    EXPECT_EQ(c.sumlwafter, before);
}

TEST_F(ComponentTest, TakeInputAtFollowsTheProjectChain)
{
    project.CalcMode = CalculationMode::Room;
    project.System = SystemSide::Exhaust;
    // Append returns a raw pointer to the component the chain now owns.
    auto* first = static_cast<Plain*>(project.ExhaustChain.Append(std::make_unique<Plain>()));
    first->lwbefore.fill(60);
    first->attenuation.fill(5);
    first->flow = 120;
    auto* second = static_cast<Plain*>(project.ExhaustChain.Append(std::make_unique<Plain>()));
    // Takes the output of chain position 0: 60 − 5 = 55 in each band. The flow 120 is taken too,
    // because this component had none.
    second->TakeInputAt(0);
    EXPECT_NEAR(second->lwbefore[3], 55, 1e-9);
    EXPECT_EQ(second->flow, 120);
    second->flow = 80;
    // A flow already set (80) is kept.
    second->TakeInputAt(0);
    EXPECT_EQ(second->flow, 80);
    // A negative position clears the input spectrum.
    second->TakeInputAt(-1);
    EXPECT_EQ(second->lwbefore, RealSpectrum{});

    // Another mode has no chain: nothing to take from.
    project.CalcMode = CalculationMode::SoundPower;
    Plain lone;
    lone.lwbefore.fill(40);
    lone.TakeInputAt(0);
    EXPECT_EQ(lone.lwbefore, RealSpectrum{});
    EXPECT_EQ(lone.flow, 0);

    // Recalculating from a position carries the chain through.
    project.CalcMode = CalculationMode::Room;
    first->lwbefore.fill(70);
    // Recalculating from position 1 feeds the first component's new output, 70 − 5 = 65, into the
    // second.
    project.RecalculateChainFrom(1);
    EXPECT_NEAR(second->lwbefore[0], 65, 1e-9);
}

TEST_F(ComponentTest, SetProductAndCopy)
{
    VHashProduct record;
    record.ProductId = 500;
    record.KeyPartA = 1;
    record.ModelName = QStringLiteral("Fan X");
    record.ProductName = QStringLiteral("Fan X 400");
    record.Description = QStringLiteral("desc");
    record.Manufacturer = QStringLiteral("maker");
    record.Attenuation = {1.5, 2.5, 3.4, 0, 0, 0, 0, 0};
    record.SoundGeneration = {50.5, 51.5, 0, 0, 0, 0, 0, 0};
    record.NominalFlow = 250;
    record.NominalPressure = 80;
    Plain c;
    // The key is built from ProductId and KeyPartA with the other parts 0. Values are rounded half
    // to even: 1.5 → 2, 2.5 → 2, 50.5 → 50, 51.5 → 52.
    c.SetProduct(record);
    EXPECT_EQ(c.hkey, QStringLiteral("500:1:0:0:0:0"));
    EXPECT_EQ(c.attenuation[0], 2);
    EXPECT_EQ(c.attenuation[1], 2);
    EXPECT_EQ(c.soundgeneration[0], 50);
    EXPECT_EQ(c.soundgeneration[1], 52);
    EXPECT_EQ(c.flow, 250);
    EXPECT_EQ(c.pressure, 80);

    c.label = QStringLiteral("S1");
    c.sumlwafter = 44;
    // The copy carries the project's current flow unit. FlowShown divides the flow by that unit's
    // factor: 250 / 0.278.
    project.SetFlowUnit(QStringLiteral("m3/h"));
    Plain copy;
    c.CopyTo(copy);
    EXPECT_EQ(copy.hkey, c.hkey);
    EXPECT_EQ(copy.label, QStringLiteral("S1"));
    EXPECT_EQ(copy.attenuation, c.attenuation);
    EXPECT_EQ(copy.sumlwafter, 0); // totals are not copied
    EXPECT_EQ(copy.currentflowunit, QStringLiteral("m3/h"));
    EXPECT_NEAR(copy.FlowShown(), 250 / 0.278, 1e-9);
}

TEST_F(ComponentTest, ExchangeRecordLines)
{
    Plain c;
    c.productname = QStringLiteral("CS 250-900");
    c.modelname = QStringLiteral("CS 250");
    c.acad = QStringLiteral("CS250 250 350 900");
    c.length1 = 900;
    c.pressure = 12.5;
    c.attenuation = {5.4, 112, -5, 0, 0, 0, 0, 0};
    // The record is CR-separated; TYP is the first word of acad. FDMP packs each attenuation band
    // rounded into three characters: 5.4 → 005, 112 → 112, −5 → 0-5, 0 → 000.
    const QString record = c.WriteExchangeRecord(QStringLiteral("duct.dwg"));
    const QStringList lines = record.split(QLatin1Char('\r'));
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("#NEW \tCS 250-900"));
    EXPECT_EQ(lines[1], QStringLiteral("ACAD\t(\"3d-vlyd\"(CS250 250 350 900))"));
    EXPECT_EQ(lines[3], QStringLiteral("FIL\tduct.dwg"));
    EXPECT_EQ(lines[4], QStringLiteral("TYP\tCS250"));
    EXPECT_EQ(lines[11], QStringLiteral("DP12\t12.5"));
    EXPECT_EQ(lines[12], QStringLiteral("V12\t2.5"));
    EXPECT_EQ(lines[13], QStringLiteral("FDMP\t0051120-5000000000000000"));
    EXPECT_EQ(lines[15], QStringLiteral("DIMENSIONID\tCS 250-900"));
}

TEST_F(ComponentXmlTest, RoundTrip)
{
    QStringList names;
    // Collects child tag names in written order, which the file format fixes.
    for (XmlElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    EXPECT_EQ(
        names.join(' '),
        QStringLiteral("classtype productname modelname attenuation reqattenuation reqsoundgeneration "
                       "reqlwafter velocity length1 lwafter lwbefore soundgeneration pressure productdesc "
                       "flow sumlwafter sumlwbefore currentnoiseunit currentflowunit currentpaunit "
                       "imgmeasurepath imgphotopath label hkey airdirection manufacturer SystemTypeEx"));
    EXPECT_EQ(element.firstChildElement("pressure").text(), QStringLiteral("45"));

    Plain back;
    // A default context reads as the current version, so the key and the maker come back too.
    back.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(back.productname, c.productname);
    EXPECT_EQ(back.attenuation, c.attenuation);
    EXPECT_EQ(back.soundgeneration, c.soundgeneration);
    EXPECT_EQ(back.reqlwafter, c.reqlwafter);
    EXPECT_EQ(back.length1, 1200);
    EXPECT_EQ(back.flow, 333.5);
    EXPECT_EQ(back.pressure, 45);
    EXPECT_EQ(back.hkey, c.hkey);
    EXPECT_EQ(back.manufacturer, c.manufacturer);
    EXPECT_EQ(back.airdirection, 3);
    EXPECT_EQ(back.SystemTypeEx, 2);

    // A zero pressure is still written, as "0".
    c.pressure = 0;
    XmlElement zero = doc.createElement(QStringLiteral("component"));
    c.WriteXml(doc, zero);
    EXPECT_EQ(zero.firstChildElement("pressure").text(), QStringLiteral("0"));
}

struct VersionCase
{
    int version;
    bool hkey;
    bool manufacturer;
};

// Reuses the element written by ComponentXmlTest, with the file version as the parameter.
struct ComponentXmlVersions : ComponentXmlTest, ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(ComponentXmlVersions, ReadTheKeyAndTheMakerFromTheirVersionOn)
{
    const VersionCase& v = GetParam();
    Plain old;
    old.ReadXml(element, XmlReadContext{v.version});
    EXPECT_EQ(old.hkey.isEmpty(), !v.hkey) << v.version;
    EXPECT_EQ(old.manufacturer.isEmpty(), !v.manufacturer) << v.version;
}

// hkey is read from version 13 on and manufacturer from 17 on; older versions leave them empty.
const VersionCase VersionCases[] = {{12, false, false}, {13, true, false}, {17, true, true}};
INSTANTIATE_TEST_SUITE_P(, ComponentXmlVersions, ::testing::ValuesIn(VersionCases),
                         [](const auto& info) { return "Version" + std::to_string(info.param.version); });

TEST(ComponentList, OwnsAndOrdersItsComponents)
{
    // Insert at 1 pushes b to index 2. At past the end gives nullptr. Take hands the removed
    // component's ownership back to the caller.
    VBaseList list;
    auto* a = list.Append(std::make_unique<Plain>());
    auto* b = list.Append(std::make_unique<Plain>());
    auto* c = list.Insert(1, std::make_unique<Plain>());
    EXPECT_EQ(list.IndexOf(a), 0);
    EXPECT_EQ(list.IndexOf(c), 1);
    EXPECT_EQ(list.IndexOf(b), 2);
    list.Remove(c);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(1), b);
    EXPECT_EQ(list.At(5), nullptr);
    auto taken = list.Take(0);
    EXPECT_EQ(taken.get(), a);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
