/*
 * Tests the units dialog TuOptions over a project document of the test's own. On show it checks
 * the flow and level radio items that match the current project's units and shows only the panel
 * of that level unit, without changing the document or writing settings. A level click goes to the
 * project at once, and each change to dB(C) brings a note box. Cancel keeps the level already
 * applied but writes nothing. OK sets both units, signals dataChanged and writes the user's Units
 * settings, which new projects then start from. The last test checks the curves and the worked
 * table the panels draw.
 */
#include "shell/uoptions.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/settings.h"
#include "widgets/spectrumchart.h"

#include "apptest.h"
#include "screenshots.h"
#include "testutil.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zs;

namespace {

using test::Find;

// These are the object names of the four level panels. ShownPanel looks them up in the dialog and
// tests each one's visibility.
const char* const PanelNames[] = {"PanelA", "PanelC", "PanelNR", "PanelNC"};

// A dialog over a project document of the test's own, with settings in a temporary folder.
struct UnitsDialog : ::testing::Test
{
    // Members are built in declaration order. The settings folder and stores are in place before
    // the document exists, and the dialog is built last because it takes the document.
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    ScopedStores stores;
    ProjectDocument document;
    TuOptions dialog{document};

    // The language texts are loaded once for the whole suite, because the titles and the dB(C)
    // note are compared with LanguageText values.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
    }
    static void TearDownTestSuite() { LoadLanguageTexts(QString()); }

    QRadioButton& Item(const char* name) { return *Find<QRadioButton>(dialog, name); }
    bool Checked(const char* name) { return Item(name).isChecked(); }

    // The name of the one panel shown; empty when none is, a failure when more are.
    QString ShownPanel()
    {
        QString shown;
        for (const char* name : PanelNames) {
            if (Find<QWidget>(dialog, name)->isVisible()) {
                EXPECT_TRUE(shown.isEmpty()) << "two panels shown: " << shown.toStdString() << ", " << name;
                shown = QString::fromLatin1(name);
            }
        }
        return shown;
    }

    // This checks only whether the user's Units key exists. Showing the dialog or pressing Cancel
    // must not create it.
    static bool UnitsWritten() { return SettingsKeyExists(SettingsRoot::CurrentUser, UnitsKey()); }
};

// flowItem and levelItem are the object names of the radio buttons expected to be checked, and
// panel is the panel expected to be shown.
struct ShowCase
{
    const char* name;
    const char* flowUnit;
    const char* levelUnit;
    const char* flowItem;
    const char* levelItem;
    const char* panel;
    bool message; // the dB(C) note
};

using UnitsDialogShowing = test::CasesOf<UnitsDialog, ShowCase>;

TEST_P(UnitsDialogShowing, SelectsTheProjectsUnitsAndShowsOnlyTheirPanel)
{
    const ShowCase& c = GetParam();
    document.Project().SetFlowUnit(QString::fromUtf8(c.flowUnit));
    document.Project().SetNoiseUnit(QString::fromUtf8(c.levelUnit));
    // Only the dB(C) case gets one scripted OK, for the note that showing the dialog brings up.
    test::ScriptedMessages messages(c.message ? std::vector{DialogResult::OK} : std::vector<DialogResult>{});

    dialog.show();

    EXPECT_TRUE(Checked(c.flowItem));
    EXPECT_TRUE(Checked(c.levelItem));
    EXPECT_EQ(ShownPanel(), QString::fromLatin1(c.panel));
    if (c.message) {
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], LanguageText(15740));
    }
    // The title is the fixed program name, the file version text, " - " and a language text.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zentrasound ") + FileVersionText() +
                                        QStringLiteral(" - ") + LanguageText(12330));
    EXPECT_EQ(Find<QGroupBox>(dialog, "RGFlow")->title(), LanguageText(3960));
    EXPECT_EQ(Find<QGroupBox>(dialog, "RGLw")->title(), LanguageText(15370));
    EXPECT_TRUE(Find<QPushButton>(dialog, "BtnOK")->isDefault());
    // Filling from the project changes nothing.
    EXPECT_EQ(document.Project().NoiseUnit(), QString::fromUtf8(c.levelUnit));
    // Filling the items from the project must not change the unit, mark the document as changed or
    // write the Units key.
    EXPECT_FALSE(document.IsChanged());
    EXPECT_FALSE(UnitsWritten());
    QApplication::processEvents(); // the layout takes the captions set while showing
    test::SaveScreenshot(dialog, QStringLiteral("uoptions-") + QString::fromLatin1(c.name));
}

// Both "m³/h" and "m3/h" select RGFlow_1, so either spelling in a project is recognised.
const ShowCase ShowCases[] = {
    {"dBA", "l/s", "dB(A)", "RGFlow_0", "RGLw_0", "PanelA", false},
    {"dBC", "m\u00B3/h", "dB(C)", "RGFlow_1", "RGLw_1", "PanelC", true},
    {"NR", "m3/h", "NR", "RGFlow_1", "RGLw_2", "PanelNR", false},
    {"NC", "cfm", "NC", "RGFlow_1", "RGLw_3", "PanelNC", false},
};
INSTANTIATE_TEST_SUITE_P(, UnitsDialogShowing, ::testing::ValuesIn(ShowCases), test::CaseName);

// Noise is dB(C) before the first show, so that show brings the note and its caption is checked.
TEST_F(UnitsDialog, TheDbCNoteComesWithEachChangeToDbCAndNotWhenShownAgainUnchanged)
{
    document.Project().SetNoiseUnit(QStringLiteral("dB(C)"));
    {
        test::ScriptedMessages messages({DialogResult::OK});
        dialog.show(); // the group still shows dB(A)
        EXPECT_EQ(messages.captions.at(0), QStringLiteral("Zentrasound"));
    }
    dialog.hide();
    {
        // The second show is given no answers, so it must bring no note because the unit is
        // unchanged. Two clicks on RGLw_2 change the unit only once.
        test::ScriptedMessages none;
        dialog.show();
        EXPECT_EQ(ShownPanel(), QStringLiteral("PanelC"));
        Item("RGLw_2").click();
        Item("RGLw_2").click(); // a click on the chosen item is no change
    }
    // Going back to dB(C) by a click is a change again, so it brings the note a second time.
    test::ScriptedMessages again({DialogResult::OK});
    Item("RGLw_1").click();
    EXPECT_EQ(ShownPanel(), QStringLiteral("PanelC"));
}

TEST_F(UnitsDialog, ChoosingNrThenCancelKeepsNrInTheProjectAndWritesNothing)
{
    test::ScriptedMessages none;
    dialog.show();
    Item("RGFlow_1").click();
    Item("RGLw_2").click();
    EXPECT_EQ(ShownPanel(), QStringLiteral("PanelNR"));
    // The level is applied to the project as soon as it is clicked. The flow click is not, so
    // after Cancel the flow stays l/s while NR remains.
    EXPECT_EQ(document.Project().NoiseUnit(), QStringLiteral("NR")); // at once
    EXPECT_EQ(document.Project().Unit(), LevelUnit::NR);

    Find<QPushButton>(dialog, "BtnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(document.Project().NoiseUnit(), QStringLiteral("NR"));
    EXPECT_EQ(document.Project().FlowUnit(), QStringLiteral("l/s"));
    EXPECT_FALSE(UnitsWritten());
    EXPECT_FALSE(document.IsChanged());
}

TEST_F(UnitsDialog, OkSetsBothUnitsAndNewProjectsStartWithThem)
{
    test::ScriptedMessages none;
    bool told = false;
    // told records that OK emits dataChanged on the document.
    QObject::connect(&document, &ProjectDocument::dataChanged, [&] { told = true; });
    dialog.show();
    Item("RGFlow_1").click();
    Item("RGLw_3").click();
    Find<QPushButton>(dialog, "BtnOK")->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(told);
    EXPECT_EQ(document.Project().FlowUnit(), QStringLiteral("m\u00B3/h"));
    // For m³/h the project's flow factor is 0.278. A fresh VProject takes the written units, so
    // SetFlowShown(1000) stores AirFlow = 1000 × 0.278 = 278.
    EXPECT_DOUBLE_EQ(document.Project().FlowFactor(), 0.278);
    EXPECT_EQ(document.Project().NoiseUnit(), QStringLiteral("NC"));
    EXPECT_EQ(ReadSetting(SettingsRoot::CurrentUser, UnitsKey(), QStringLiteral("Flow")),
              QStringLiteral("m\u00B3/h"));
    EXPECT_EQ(ReadSetting(SettingsRoot::CurrentUser, UnitsKey(), QStringLiteral("Lw")), QStringLiteral("NC"));

    VProject fresh;
    EXPECT_EQ(fresh.FlowUnit(), QStringLiteral("m\u00B3/h"));
    EXPECT_EQ(fresh.NoiseUnit(), QStringLiteral("NC"));
    fresh.SetFlowShown(1000);
    EXPECT_DOUBLE_EQ(fresh.AirFlow, 278);

    // Back to l/s: the factor follows the name.
    dialog.show();
    Item("RGFlow_0").click();
    Find<QPushButton>(dialog, "BtnOK")->click();
    EXPECT_EQ(document.Project().FlowUnit(), QStringLiteral("l/s"));
    EXPECT_DOUBLE_EQ(document.Project().FlowFactor(), 1);
}

TEST_F(UnitsDialog, ReadsTheProjectThatIsCurrentWhenShown)
{
    test::ScriptedMessages none;
    dialog.show();
    EXPECT_TRUE(Checked("RGLw_0"));
    dialog.hide();

    // NewProject replaces the document's project. The second show must read that new project, not
    // the one the dialog saw first.
    document.NewProject();
    document.Project().SetNoiseUnit(QStringLiteral("NR"));
    document.Project().SetFlowUnit(QStringLiteral("m3/h"));
    dialog.show();
    EXPECT_TRUE(Checked("RGFlow_1"));
    EXPECT_TRUE(Checked("RGLw_2"));
    EXPECT_EQ(ShownPanel(), QStringLiteral("PanelNR"));
    Item("RGLw_0").click();
    EXPECT_EQ(document.Project().NoiseUnit(), QStringLiteral("dB(A)"));
}

TEST_F(UnitsDialog, AnUnknownLevelUnitLeavesTheGroupAndShowsNoPanel)
{
    test::ScriptedMessages none;
    document.Project().SetNoiseUnit(QStringLiteral("NR"));
    dialog.show();
    dialog.hide();
    // "dB" matches no item, so the group keeps NR from the previous show and no panel is shown.
    // The project keeps "dB" until OK writes the group's NR.
    document.Project().SetNoiseUnit(QStringLiteral("dB"));
    dialog.show();
    EXPECT_TRUE(Checked("RGLw_2"));
    EXPECT_EQ(ShownPanel(), QString());
    EXPECT_EQ(document.Project().NoiseUnit(), QStringLiteral("dB"));
    // OK takes the unit the group shows.
    Find<QPushButton>(dialog, "BtnOK")->click();
    EXPECT_EQ(document.Project().NoiseUnit(), QStringLiteral("NR"));
}

TEST_F(UnitsDialog, PanelsDrawTheProgramsWeightingsAndRatingCurves)
{
    test::ScriptedMessages none;
    dialog.show();

    // The A chart holds a single curve with its point labels shown. Only its first point's value
    // is checked.
    auto& chartA = *Find<SpectrumChart>(dialog, "ChartA");
    EXPECT_EQ(chartA.FrequencyTitle(), LanguageText(16710));
    EXPECT_EQ(chartA.LevelTitle(), LanguageText(16730));
    ASSERT_EQ(chartA.Curves().size(), 1);
    EXPECT_DOUBLE_EQ(chartA.Curves()[0]->at(0).y(), -26.2);
    EXPECT_TRUE(chartA.Curves()[0]->pointLabelsVisible());

    // The worked example: measured level, weighting, weighted level and its total.
    auto& tableC = *Find<QTableWidget>(dialog, "TableC");
    // The table has nine columns: the eight bands from 63 onwards and a total column. Its three
    // rows are checked by their header texts and two sample cells.
    ASSERT_EQ(tableC.columnCount(), 9);
    EXPECT_EQ(tableC.horizontalHeaderItem(0)->text(), QStringLiteral("63"));
    EXPECT_EQ(tableC.horizontalHeaderItem(8)->text(), LanguageText(16770));
    EXPECT_EQ(tableC.verticalHeaderItem(0)->text(), LanguageText(16740));
    EXPECT_EQ(tableC.verticalHeaderItem(1)->text(), LanguageText(16760));
    EXPECT_EQ(tableC.verticalHeaderItem(2)->text(), LanguageText(16750));
    EXPECT_EQ(tableC.item(1, 7)->text(), QStringLiteral("-3.0"));
    EXPECT_EQ(tableC.item(2, 0)->text(), QStringLiteral("74.2"));

    struct Family
    {
        const char* chart;
        int header;
        QStringList names;
        double level1k; // the lowest curve at 1 kHz
    };
    // Point 4 is the fifth band, 1 kHz when counting from 63 Hz. For NC its expected value is 2 +
    // 0.981 × 15 = 16.715, and for NR it is 20.
    const Family families[] = {
        {"ChartNR", 16790, {"NR 20", "NR 30", "NR 40", "NR 50", "NR 60", "NR 70"}, 20},
        {"ChartNC", 16800, {"NC 15", "NC 25", "NC 35", "NC 45", "NC 55", "NC 65"}, 2 + 0.981 * 15},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.chart);
        auto& chart = *Find<SpectrumChart>(dialog, f.chart);
        EXPECT_EQ(chart.Title(), LanguageText(f.header));
        EXPECT_EQ(chart.LevelTitle(), LanguageText(16780));
        EXPECT_EQ(chart.FrequencyTitle(), LanguageText(16710));
        QStringList names;
        for (const QLineSeries* curve : chart.Curves())
            names << curve->name();
        EXPECT_EQ(names, f.names);
        EXPECT_DOUBLE_EQ(chart.Curves()[0]->at(4).y(), f.level1k);
    }
}

} // namespace
