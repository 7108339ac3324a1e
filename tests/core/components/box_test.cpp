/*
 * Tests the plenum box: its surface, baffle and connection areas, the three fixed lining
 * absorption tables and a user lining, and the attenuation chosen by where the connections sit and
 * whether a baffle is fitted. It also covers XML writing and reading of the box keys after the
 * common component keys, and deep copying. StandardBox builds the box most cases start from. Each
 * test runs with a temporary settings folder and its own current project.
 */
#include "components/box.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include "xml/xmlutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace zs;

namespace {

class BoxTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// Builds connections through the VConnection base so a box can own either shape; side puts the
// connection in a side wall.
std::unique_ptr<VConnection> Circular(double diameter, bool side = false)
{
    auto connection = std::make_unique<VConnCirc>();
    connection->diameter = diameter;
    connection->side = side;
    return connection;
}

// Rectangular sizes are in millimetres; ConnectionArea reports m², so 400 × 250 gives 0.1.
std::unique_ptr<VConnection> Rectangular(double width, double height, bool side = false)
{
    auto connection = std::make_unique<VConnRect>();
    connection->width = width;
    connection->height = height;
    connection->side = side;
    return connection;
}

// 1000 x 500 end walls, 800 long: 3.4 m² of surface; lining kind 0.
std::unique_ptr<VBox> StandardBox()
{
    // Surface in m²: 2·(1·0.5) + 2·(1·0.8) + 2·(0.5·0.8) = 3.4. The main connection keeps its
    // default.
    auto box = std::make_unique<VBox>();
    box->width = 1000;
    box->height = 500;
    box->length = 800;
    box->SelectLining(0);
    box->SetBranchConnection(Circular(200));
    return box;
}

// Attaches the element to the document before writing, so the written children belong to a rooted
// tree.
XmlElement Written(VBaseComponent& component, XmlDocument& document)
{
    XmlElement element = document.createElement(QStringLiteral("s_component"));
    document.appendChild(element);
    component.WriteXml(document, element);
    return element;
}

// Keeps only the keys after SystemTypeEx, the last common component key. If that key is absent,
// indexOf gives −1 and the whole list is returned.
QStringList KeysAfterCommonOnes(const XmlElement& element)
{
    QStringList names;
    for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names.mid(names.indexOf(QStringLiteral("SystemTypeEx")) + 1);
}

} // namespace

TEST_F(BoxTest, AreasAndLiningTables)
{
    const auto box = StandardBox();
    // Baffle 0.8 m × 0.5 m = 0.4 m².
    EXPECT_NEAR(box->SurfaceArea(), 3.4, 1e-12);
    box->bafflewidth = 800;
    box->baffleheight = 500;
    EXPECT_NEAR(box->BaffleArea(), 0.4, 1e-12);
    // A 200 mm diameter gives π·0.1² m².
    EXPECT_NEAR(Circular(200)->ConnectionArea(), std::numbers::pi * 0.01, 1e-12);
    EXPECT_NEAR(Rectangular(400, 250)->ConnectionArea(), 0.1, 1e-12);
    EXPECT_TRUE(Circular(0)->Circular());
    EXPECT_FALSE(Rectangular(1, 1)->Circular());

    EXPECT_EQ(LiningTable(0), RealSpectrum({0.05, 0.09, 0.23, 0.53, 0.72, 0.75, 0.77, 0.5}));
    EXPECT_EQ(LiningTable(1), RealSpectrum({0.1, 0.2, 0.53, 0.74, 0.78, 0.75, 0.77, 0.5}));
    EXPECT_EQ(LiningTable(2), RealSpectrum({0.34, 0.68, 0.84, 0.82, 0.78, 0.75, 0.77, 0.5}));
    // Kind 3 has no table; it is the user lining, whose values stay zero until SetLiningAlfa sets
    // them.
    EXPECT_FALSE(LiningTable(3));
    box->SelectLining(3);
    EXPECT_EQ(box->isoindex, 3);
    EXPECT_EQ(box->LiningAlfa(), RealSpectrum{});

    // A default box has two circular connections, the branch with zero area.
    VBox fresh;
    EXPECT_TRUE(fresh.MainConnection().Circular());
    EXPECT_TRUE(fresh.BranchConnection().Circular());
    EXPECT_EQ(fresh.BranchConnection().ConnectionArea(), 0);
    EXPECT_EQ(fresh.classtype, QStringLiteral("VBox"));
}

struct AttenuationCase
{
    const char* name;
    bool mainSide;
    bool branchSide;
    bool baffle;
    bool bothSides;
    RealSpectrum expected;
};

class BoxAttenuation : public BoxTest, public ::testing::WithParamInterface<AttenuationCase>
{
};

// A fitted baffle picks the side-wall form even with both connections in end walls. The result is
// also stored in attenuation.
TEST_P(BoxAttenuation, ByLiningConnectionsAndBaffle)
{
    const AttenuationCase& c = GetParam();
    auto box = StandardBox();
    box->MainConnection().side = c.mainSide;
    box->BranchConnection().side = c.branchSide;
    box->baffle = c.baffle;
    box->baffleIso = c.bothSides;
    box->bafflewidth = 800;
    box->baffleheight = 500;
    EXPECT_EQ(box->BoxAttenuation(), c.expected) << c.name;
    EXPECT_EQ(box->attenuation, c.expected) << c.name;
}

// Side wall at 63 Hz: 10 lg(0.05 · 3.4 / (π·0.01)) = 10 lg 5.41 = 7.3 → 7. Ac is the 200 mm branch
// in both side cases. The baffle adds 0.4 m² once or 0.8 m² when lined on both sides. At 8 kHz: 10
// lg(0.5 · 4.2 / 0.0314) = 18.25 → 18.
const AttenuationCase AttenuationCases[] = {
    // 1.05 a^1.4 Pg / Ag; the 8 kHz band (a = 0.5) is 2.39 -> 2 dB.
    {"EndWalls", false, false, false, false, {0, 0, 1, 3, 4, 4, 4, 2}},
    // 10 lg(a S / Ac).
    {"MainConnectionInASideWall", true, false, false, false, {7, 10, 14, 18, 19, 19, 19, 17}},
    {"BranchConnectionInASideWall", false, true, false, false, {7, 10, 14, 18, 19, 19, 19, 17}},
    // 10 lg(a (S + baffle) / Ac) and with the baffle counted twice.
    {"Baffle", false, false, true, false, {8, 10, 14, 18, 19, 20, 20, 18}},
    {"BaffleLinedOnBothSides", true, false, true, true, {8, 11, 15, 19, 20, 20, 20, 18}},
};
INSTANTIATE_TEST_SUITE_P(, BoxAttenuation, ::testing::ValuesIn(AttenuationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxTest, AttenuationEdgeCases)
{
    // A large branch opening makes the side-wall level negative in the low bands: 0 there.
    auto wide = StandardBox();
    // The branch is 0.5 m². At 63 Hz, 10 lg(0.05 · 3.4 / 0.5) = −4.7 is clamped to 0; at 8 kHz, 10
    // lg 3.4 = 5.3 → 5.
    wide->SetBranchConnection(Rectangular(1000, 500, true));
    EXPECT_EQ(wide->BoxAttenuation(), RealSpectrum({0, 0, 2, 6, 7, 7, 7, 5}));

    auto noBranch = StandardBox();
    // A zero-area branch gives all zeros and overwrites the attenuation set before, rather than
    // keeping it.
    noBranch->attenuation.fill(9);
    noBranch->SetBranchConnection(Circular(0));
    EXPECT_EQ(noBranch->BoxAttenuation(), RealSpectrum{});
    EXPECT_EQ(noBranch->attenuation, RealSpectrum{});

    // A box without dimensions gives zero attenuation even with a lining and a branch.
    VBox empty;
    empty.SelectLining(2);
    empty.SetBranchConnection(Circular(200));
    EXPECT_EQ(empty.BoxAttenuation(), RealSpectrum{});

    // User lining with a zero band.
    auto user = StandardBox();
    user->SelectLining(3);
    // Band 1 with a = 0.5 follows the end-wall form, as the 8 kHz band of EndWalls does: 2.39 → 2.
    // Zero absorption gives 0.
    user->SetLiningAlfa({0, 0.5, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(user->BoxAttenuation(), RealSpectrum({0, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(BoxTest, XmlRoundTripWithBaffle)
{
    auto box = StandardBox();
    box->SelectLining(3);
    box->SetLiningAlfa({0.1, 0.25, 0.5, 0.75, 0.9, 0.95, 0.8, 0.6});
    box->SetMainConnection(Rectangular(600, 300, true));
    box->SetBranchConnection(Circular(250));
    box->baffle = true;
    box->baffleside = true;
    box->bafflewidth = 700.5;
    box->baffleheight = 450;
    box->baffleIso = true;
    box->label = QStringLiteral("Box 1");
    // Fills attenuation so the read-back can be compared with it.
    box->BoxAttenuation();

    XmlDocument document;
    const XmlElement element = Written(*box, document);
    // The user lining writes alfa. The rectangular main connection writes h_width and h_height
    // where a circular one writes H_dim. The fitted baffle writes its four values.
    EXPECT_EQ(KeysAfterCommonOnes(element),
              QStringList({"Width", "height", "lenght", "isoindex", "alfa", "H_side", "h_circ", "h_width",
                           "h_height", "c_side", "c_circ", "c_dim", "baffle", "baffleside", "bafflewidth",
                           "baffleheight", "baffleIso"}));
    // The two boolean keys are spelled differently: baffle in lower case, h_circ capitalised.
    EXPECT_EQ(element.firstChildElement(QStringLiteral("baffle")).text(), QStringLiteral("true"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("h_circ")).text(), QStringLiteral("False"));

    VBox read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.width, 1000);
    EXPECT_EQ(read.height, 500);
    EXPECT_EQ(read.length, 800);
    EXPECT_EQ(read.isoindex, 3);
    EXPECT_EQ(read.LiningAlfa(), box->LiningAlfa());
    ASSERT_FALSE(read.MainConnection().Circular());
    const auto& main = dynamic_cast<const VConnRect&>(read.MainConnection());
    EXPECT_EQ(main.width, 600);
    EXPECT_EQ(main.height, 300);
    EXPECT_TRUE(main.side);
    ASSERT_TRUE(read.BranchConnection().Circular());
    EXPECT_EQ(dynamic_cast<const VConnCirc&>(read.BranchConnection()).diameter, 250);
    EXPECT_FALSE(read.BranchConnection().side);
    EXPECT_TRUE(read.baffle);
    EXPECT_TRUE(read.baffleside);
    EXPECT_EQ(read.bafflewidth, 700.5);
    EXPECT_EQ(read.baffleheight, 450);
    EXPECT_TRUE(read.baffleIso);
    EXPECT_EQ(read.label, QStringLiteral("Box 1"));
    EXPECT_EQ(read.attenuation, box->attenuation);
    EXPECT_EQ(read.BoxAttenuation(), box->BoxAttenuation());
}

TEST_F(BoxTest, XmlWithoutBaffleOrUserLining)
{
    auto box = StandardBox();
    box->SelectLining(1);
    box->bafflewidth = 300; // not fitted: not written
    XmlDocument document;
    XmlElement element = Written(*box, document);
    const QStringList keys = KeysAfterCommonOnes(element);
    // A fixed lining and no fitted baffle: neither alfa nor the baffle sizes are written, and the
    // circular main connection writes H_dim.
    EXPECT_EQ(keys, QStringList({"Width", "height", "lenght", "isoindex", "H_side", "h_circ", "H_dim",
                                 "c_side", "c_circ", "c_dim", "baffle"}));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("baffle")).text(), QStringLiteral("false"));

    // Baffle values in a file without a fitted baffle are not read.
    element.appendChild(AddXmlElement(document, QStringLiteral("bafflewidth"), QStringLiteral("555")));
    VBox read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_FALSE(read.baffle);
    EXPECT_EQ(read.bafflewidth, 0);
    // The fixed lining kinds are not stored; they come from their table.
    EXPECT_EQ(read.isoindex, 1);
    // The branch diameter read back is the 200 of StandardBox.
    EXPECT_EQ(read.LiningAlfa(), *LiningTable(1));
    EXPECT_TRUE(read.MainConnection().Circular());
    EXPECT_EQ(dynamic_cast<const VConnCirc&>(read.BranchConnection()).diameter, 200);
}

TEST_F(BoxTest, CopyKeepsConnectionKindsAndTheFittedBaffle)
{
    auto box = StandardBox();
    box->SetMainConnection(Rectangular(600, 300, true));
    box->baffle = true;
    box->bafflewidth = 400;
    box->baffleheight = 200;
    box->baffleIso = true;
    // Copy builds new connection objects, so the copy's main connection has its own address.
    const auto copy = box->Copy();
    EXPECT_EQ(copy->width, 1000);
    EXPECT_EQ(copy->length, 800);
    EXPECT_EQ(copy->LiningAlfa(), *LiningTable(0));
    ASSERT_FALSE(copy->MainConnection().Circular());
    EXPECT_EQ(dynamic_cast<const VConnRect&>(copy->MainConnection()).width, 600);
    EXPECT_TRUE(copy->MainConnection().side);
    // A shared pointer here would let a change to one box's connection show in the other.
    EXPECT_NE(&copy->MainConnection(), &box->MainConnection());
    EXPECT_EQ(dynamic_cast<const VConnCirc&>(copy->BranchConnection()).diameter, 200);
    EXPECT_TRUE(copy->baffle);
    EXPECT_EQ(copy->bafflewidth, 400);
    EXPECT_TRUE(copy->baffleIso);

    box->baffle = false;
    EXPECT_EQ(box->Copy()->bafflewidth, 0); // baffle values travel only with a fitted baffle
}
