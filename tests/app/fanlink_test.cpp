/*
 * Tests LinkFanDialog, which connects the sound-power search window to the fan dialog so that the
 * fan picked there sets the project's source spectrum and airflow. SetUp loads the shipped
 * catalogue and language texts and adds one fan. It also swaps in a dialog runner that picks the
 * first fan and accepts with no user input. TearDown restores the previous runner and destroys the
 * windows before unloading the texts and clearing the program folder.
 */
#include "selection/fanlink.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/settings.h"
#include "selection/fanfrm.h"
#include "selection/seeklwfrm.h"
#include "shell/dialogs.h"

#include "apptest.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace zs;

namespace {

// The search window and the fan dialog on the shipped catalogue and a fan
// library of the test's own with one fan: flows 300 and 150 l/s, the supply,
// inlet, outlet and exhaust spectra starting at 60, 70, 80 and 90 dB.
struct FanLinkTest : ::testing::Test
{
    test::EmptyStartupStores data;
    ScopedSettingsFolder settings{data.folder.path(QStringLiteral("settings"))};
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<TSeekLwFrm> search;
    std::unique_ptr<TFanFrm> fans;
    DialogRunner previousRunner;

    void SetUp() override
    {
        SetProgramFolder(QStringLiteral(ZS_PROGRAM_DIR));
        ASSERT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
        LoadSilencerStore(QStringLiteral(ZS_PROGRAM_DIR "/Data/") + QLatin1String(SilencerFileName));
        CreateTextLists();
        ComputeAvailability();
        ExtendLengthLists();
        auto fan = std::make_unique<VHashProduct>();
        fan->ProductId = 1;
        fan->KeyPartA = 3;
        fan->KeyText = QStringLiteral("fan-1");
        fan->Manufacturer = QStringLiteral("Aerotest");
        fan->ProductName = QStringLiteral("AX 400");
        fan->NominalFlow = 300;
        fan->SecondFlow = 150;
        // Spectrum s starts at 60 + 10*s. Supply is therefore Spectrum(60) and exhaust, s = 3, is
        // Spectrum(90).
        for (std::size_t s = 0; s < fan->Spectra.size(); ++s)
            for (std::size_t k = 0; k < BandCount; ++k)
                fan->Spectra[s][k] = 60 + 10 * static_cast<int>(s) + static_cast<int>(k);
        FanStore()->Add(QStringLiteral("fan-1"), std::move(fan));

        document = std::make_unique<ProjectDocument>();
        document->Project().CalcMode = CalculationMode::SoundPower;
        search = std::make_unique<TSeekLwFrm>(*document);
        fans = std::make_unique<TFanFrm>(*document);
        LinkFanDialog(*search, *fans);
        // The user picks the fan in the tree and presses OK.
        previousRunner = SetDialogRunner([](QDialog& dialog) {
            dialog.show();
            auto* tree = test::Find<QTreeWidget>(dialog, "FanTree");
            // The path is root, then the first manufacturer, then its first product. With one fan
            // in the store, that product is "AX 400".
            QTreeWidgetItem* maker = tree->topLevelItem(0)->child(0);
            tree->setCurrentItem(maker->child(0));
            dialog.accept();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        SetDialogRunner(previousRunner);
        // The windows hold the document they were built on, so they are destroyed before it.
        fans.reset();
        search.reset();
        document.reset();
        LoadLanguageTexts(QString());
        SetProgramFolder(QString());
    }

    // Bands rise by one from `first`, matching the fan's spectra: Spectrum(60) holds 60 to 67.
    WholeSpectrum Spectrum(int first) const
    {
        WholeSpectrum lw{};
        for (int k = 0; k < BandCount; ++k)
            lw[static_cast<std::size_t>(k)] = first + k;
        return lw;
    }
    void Click(const char* button) { test::Find<QAbstractButton>(*search, button)->click(); }
};

} // namespace

TEST_F(FanLinkTest, TheChosenFanFollowsThePlacement)
{
    search->show();
    Click("BtnSupply");
    Click("BtnSupplyFan");
    VProject& project = document->Project();
    EXPECT_EQ(test::Find<QLineEdit>(*search, "EditSelectedFan")->text(), QStringLiteral("AX 400"));
    EXPECT_EQ(project.LwBefore, Spectrum(60));
    // The supply airflow is the fan's NominalFlow of 300 l/s.
    EXPECT_EQ(project.AirFlow, 300);

    // Exhaust takes the exhaust spectrum and the flow from the room.
    Click("BtnExhaust");
    // Switching to exhaust reuses the chosen fan without running the dialog again. It takes
    // spectrum 3 and the SecondFlow of 150.
    EXPECT_EQ(project.LwBefore, Spectrum(90));
    EXPECT_EQ(project.AirFlow, 150);
}

TEST_F(FanLinkTest, ACancelledFanDialogChangesNothing)
{
    // This runner replaces the picking one from SetUp, so the dialog closes rejected.
    SetDialogRunner([](QDialog& dialog) {
        dialog.show();
        dialog.reject();
        return dialog.result();
    });
    search->show();
    const WholeSpectrum before = document->Project().LwBefore;
    Click("BtnSupplyFan");
    // With no fan chosen, switching sides leaves the source spectrum unchanged.
    Click("BtnExhaust");
    EXPECT_EQ(document->Project().LwBefore, before);
    EXPECT_TRUE(test::Find<QLineEdit>(*search, "EditSelectedFan")->text().isEmpty());
}
