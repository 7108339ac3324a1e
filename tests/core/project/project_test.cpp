/*
 * Tests VProject: the defaults it reads from settings at construction, conversions between stored
 * and shown values, derived requirement spectra, defaults taken from the silencer store, and the
 * scoped current-project pointer that the state, chain and level-unit accessors follow. Every test
 * first points settings at its own empty temporary folder, so values written there are seen only
 * by projects constructed afterwards.
 */
#include "components/rectsilencer.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include <gtest/gtest.h>

using namespace zs;

namespace {

// Writes under the current-user root and fails the test at once if the write is refused.
void WriteUser(const QString& key, const QString& name, const QString& value)
{
    ASSERT_TRUE(WriteSetting(SettingsRoot::CurrentUser, key, name, value));
}

} // namespace

TEST(Project, DefaultsWithEmptySettings)
{
    test::TempFolder folder;
    // Settings are read from an empty folder, so every value checked below is the built-in
    // default.
    ScopedSettingsFolder settings(folder.root());
    VProject p;
    EXPECT_EQ(p.FlowUnit(), QStringLiteral("l/s"));
    EXPECT_EQ(p.FlowFactor(), 1);
    EXPECT_EQ(p.PressureUnit(), QStringLiteral("Pa"));
    EXPECT_EQ(p.NoiseUnit(), QStringLiteral("dB(A)"));
    EXPECT_EQ(p.MarketCode, QStringLiteral("DK"));
    EXPECT_TRUE(p.RoomCommandVisible());
    EXPECT_EQ(p.CalcMode, CalculationMode::None);
    EXPECT_EQ(p.System, SystemSide::Supply);
    EXPECT_EQ(p.SystemTypeEx, 1);
    EXPECT_EQ(p.PositionIndex, -1);
    EXPECT_EQ(p.PaFactor, 1.0);
    EXPECT_EQ(p.InletCoefficient, 0.25);
    EXPECT_EQ(p.SilencerKind, QStringLiteral("Circ"));
    EXPECT_EQ(p.DialogKind, QStringLiteral("SEEK"));
    EXPECT_EQ(p.RectWidth, 900);
    EXPECT_EQ(p.RectHeight, 800);
    EXPECT_EQ(p.CircLength, 1500);
    EXPECT_TRUE(p.RoomWindowOption);
    EXPECT_FALSE(p.Changed);
    EXPECT_FALSE(p.ProjectDate.isEmpty());
    EXPECT_TRUE(p.MadeBy.isEmpty());
    EXPECT_EQ(p.Surroundings->scount, 1);
    EXPECT_EQ(p.Room->scount, 0);
}

TEST(Project, ReadsUnitsMarketAndPersonalDefaults)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    WriteUser(QStringLiteral("\\Software\\Vornal\\Units"), QStringLiteral("Flow"), QStringLiteral("m3/h"));
    WriteUser(QStringLiteral("\\SOFTWARE\\Vornal\\Zentrasound"), QStringLiteral("NAME"),
              QStringLiteral("A. Engineer"));
    WriteUser(QStringLiteral("\\SOFTWARE\\Vornal\\Zentrasound"), QStringLiteral("CNAME"),
              QStringLiteral("Client Ltd"));
    // The market code comes from the machine-wide installation key, not from the user key.
    ASSERT_TRUE(WriteSetting(SettingsRoot::LocalMachine, InstallationKey(), QStringLiteral("Language"),
                             QStringLiteral("US")));
    VProject p;
    EXPECT_EQ(p.FlowUnit(), QStringLiteral("m3/h"));
    // The m3/h factor is 0.278: a stored AirFlow of 278 shows as 278 / 0.278 = 1000, and entering
    // 500 stores 500 × 0.278 = 139.
    EXPECT_DOUBLE_EQ(p.FlowFactor(), 0.278);
    p.AirFlow = 278;
    EXPECT_NEAR(p.FlowShown(), 1000, 1e-9);
    p.SetFlowShown(500);
    EXPECT_NEAR(p.AirFlow, 139, 1e-9);
    // The US market switches the noise unit to NC and hides the room command.
    EXPECT_EQ(p.MarketCode, QStringLiteral("US"));
    EXPECT_EQ(p.NoiseUnit(), QStringLiteral("NC"));
    EXPECT_FALSE(p.RoomCommandVisible());
    EXPECT_EQ(p.MadeBy, QStringLiteral("A. Engineer"));
    EXPECT_EQ(p.Customer->name, QStringLiteral("Client Ltd"));

    WriteUser(QStringLiteral("\\Software\\Vornal\\Units"), QStringLiteral("Lw"), QStringLiteral("NR"));
    WriteUser(QStringLiteral("\\Software\\Vornal\\Units"), QStringLiteral("Pressure"),
              QStringLiteral("In WG"));
    // A new project is needed to see settings written after the first project was built.
    VProject q;
    EXPECT_EQ(q.NoiseUnit(), QStringLiteral("NR"));
    q.SetMaxPressureShown(0.5);
    // 0.5 In WG is stored as 0.5 × 249 = 124.5 Pa.
    EXPECT_DOUBLE_EQ(q.MaxPressure, 124.5);
    // What is shown is what was entered, in the user's unit.
    EXPECT_DOUBLE_EQ(q.MaxPressureShown(), 0.5);
    q.SetFlowShown(2);
    // The flow unit is still m3/h here, and the shown value round-trips.
    EXPECT_DOUBLE_EQ(q.FlowShown(), 2);
}

TEST(Project, RequirementsAndTotals)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    VProject p;
    p.LwBefore = {70, 72, 74, 76, 78, 76, 74, 72};
    p.AttenuationReq = {5, 10, 15, 20, 25, 20, 15, 10};
    p.LwAfterReq = {1, 1, 1, 1, 1, 1, 1, 1};
    // With ReqPerBand false, DeriveLwAfter leaves the entered requirement unchanged.
    p.DeriveLwAfter();
    EXPECT_EQ(p.LwAfterReq, (WholeSpectrum{1, 1, 1, 1, 1, 1, 1, 1}));
    p.ReqPerBand = true;
    p.DeriveLwAfter();
    // Per band the requirement is LwBefore minus AttenuationReq, for example 70 − 5 = 65 and 72 −
    // 10 = 62.
    EXPECT_EQ(p.LwAfterReq, (WholeSpectrum{65, 62, 59, 56, 53, 56, 59, 62}));
    EXPECT_EQ(p.WeightedLwBefore(), WeightedTotalWhole(p.LwBefore, LevelUnit::dBA));
    p.SetNoiseUnit(QStringLiteral("NR"));
    // The weighted total follows the project's noise unit.
    EXPECT_EQ(p.WeightedLwBefore(), WeightedTotalWhole(p.LwBefore, LevelUnit::NR));
}

TEST(Project, RememberedDefaultsComeFromTheSilencerStore)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    VHashProduct sized;
    sized.ProductId = 112481;
    sized.ClassName = QStringLiteral("VCircSilencer");
    sized.CalcData.StandardLengths = {1000, 3000, 2000};
    VHashProduct rect;
    rect.ProductId = 18166;
    rect.ClassName = QStringLiteral("VRectSilencer");
    rect.CalcData.StandardLengths = {900, 1800, 1200};
    // Only the silencer file holds products. The three other start-up files are written empty so
    // that start-up can load them.
    folder.write("Silencer.dlb", WriteLibraryRecords({&sized, &rect}));
    for (const char* name : {"KLIMOR.dlb", "Damper.dlb", "Hood.dlb"})
        folder.write(name, WriteLibraryRecords({}));
    ScopedStores stores;
    CreateStartupStores(false, folder.root() + QLatin1Char('/'));
    CreateTextLists();

    // A project built after the stores exist takes its default lengths from them, and the same
    // lengths appear in the text lists.
    VProject p;
    EXPECT_EQ(p.CircLength, 3000);
    EXPECT_EQ(p.RectLength, 1800);
    EXPECT_TRUE(p.RoundInletOffered);
    EXPECT_TRUE(CircSilencerLengths().contains(QStringLiteral("3000")));
    EXPECT_TRUE(RectSilencerLengths().contains(QStringLiteral("1800")));
}

// The silencer library decides the extra baffle thickness of the rectangular
// friction model; a silencer reads it through the current project.
TEST(Project, TheBaffleAllowanceFollowsTheSilencerLibrary)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    ScopedStores stores;
    VRectSilencer silencer;
    silencer.width = 600;
    silencer.bnum1 = 3;
    silencer.bwid1 = 100;
    // 1 - (100 + allowance) * 3 / 600
    EXPECT_DOUBLE_EQ(silencer.FrictionAreaRatio(), 0.48);
    {
        // A project made without a loaded library uses allowance 4 and offers no round inlet. The
        // ratio above, taken with no current project, also matches 4: 1 − 104 × 3 / 600 = 0.48.
        VProject withoutLibrary;
        EXPECT_FALSE(withoutLibrary.RoundInletOffered);
        EXPECT_EQ(withoutLibrary.BaffleAllowance, 4);
    }

    // Ids 18166 and 18585 give no allowance and a ratio of 1 − 300 / 600 = 0.5, while id 32001
    // keeps 4. RoundInletOffered holds exactly when the allowance is 0.
    const struct
    {
        int productId;
        int allowance;
        double ratio;
    } cases[] = {{18166, 0, 0.5}, {18585, 0, 0.5}, {32001, 4, 0.48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        VHashProduct rect;
        rect.ProductId = c.productId;
        rect.ClassName = QStringLiteral("VRectSilencer");
        folder.write("Silencer.dlb", WriteLibraryRecords({&rect}));
        // Each row reloads the silencer store with a single product, and the VProject built next
        // reads it at construction.
        LoadSilencerStore(folder.path("Silencer.dlb"));
        VProject project;
        EXPECT_EQ(project.RoundInletOffered, c.allowance == 0);
        EXPECT_EQ(project.BaffleAllowance, c.allowance);
        // The silencer reads the allowance through the current project, so the expected ratio
        // applies only while this scope is active.
        ScopedCurrentProject current(project);
        EXPECT_DOUBLE_EQ(silencer.FrictionAreaRatio(), c.ratio);
    }
}

TEST(Project, CurrentProjectIsScoped)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    EXPECT_EQ(CurrentProject(), nullptr);
    {
        VProject p;
        ScopedCurrentProject current(p);
        EXPECT_EQ(CurrentProject(), &p);
        p.SetNoiseUnit(QStringLiteral("NC"));
        EXPECT_EQ(ProjectLevelUnit(), LevelUnit::NC);
    }
    EXPECT_EQ(CurrentProject(), nullptr);
    // Outside any scope the level unit falls back to dBA.
    EXPECT_EQ(ProjectLevelUnit(), LevelUnit::dBA);
}

TEST(Project, StateAndChainFollowTheCurrentProject)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    EXPECT_EQ(CurrentState(), nullptr);
    EXPECT_EQ(CurrentChain(), nullptr);
    EXPECT_EQ(CurrentSurroundings(), nullptr);
    VProject outer;
    outer.CalcMode = CalculationMode::Room;
    outer.System = SystemSide::Exhaust;
    ScopedCurrentProject current(outer);
    EXPECT_EQ(CurrentState(), &outer);
    // A room calculation on the exhaust side uses the exhaust chain.
    EXPECT_EQ(CurrentChain(), &outer.ExhaustChain);
    {
        VProject inner;
        inner.CalcMode = CalculationMode::Surroundings;
        // The nested scope replaces the outer project and restores it on exit, as the checks after
        // the block show.
        ScopedCurrentProject nested(inner);
        EXPECT_EQ(CurrentState(), &inner);
        // Surroundings mode uses the outlet chain.
        EXPECT_EQ(CurrentChain(), &inner.OutletChain);
        EXPECT_EQ(CurrentSurroundings(), inner.Surroundings.get());
        inner.CalcMode = CalculationMode::SoundPower;
        // SoundPower mode has no chain.
        EXPECT_EQ(CurrentChain(), nullptr);
    }
    EXPECT_EQ(CurrentState(), &outer);
    EXPECT_EQ(CurrentChain(), &outer.ExhaustChain);
    EXPECT_EQ(CurrentSurroundings(), outer.Surroundings.get());
}
