/*
 * Tests the fan selection dialog TFanFrm over a fan store that each test fills itself, with a
 * library file in a temporary data folder. The fixture builds the dialog on a fresh
 * ProjectDocument and looks up its controls by object name. Tests drive the dialog with synthetic
 * key presses and button clicks. Helpers read the tree back as text and re-read the library file
 * from disk, so checks see what was really written. ScriptedMessages answers each message box and
 * records its text, so every expected prompt is checked.
 */
#include "selection/fanfrm.h"

#include "acoustics/languagetext.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/settings.h"
#include "shell/appstate.h"

#include "apptest.h"
#include "screenshots.h"
#include "testutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace zs;

namespace {

// Sends one KeyPress per character, carrying the character as event text and no key code, so the
// field's validator and length limit filter input as they would for typing. No key release is
// sent.
void Type(QWidget& widget, const QString& text)
{
    widget.setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

// Clears a field and types into it, as a user would.
void Retype(QLineEdit& field, const QString& text)
{
    // Selecting everything before Delete removes the whole current text, so the typed text
    // replaces the old value instead of being appended to it.
    field.selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&field, &erase);
    Type(field, text);
}

// The dialog over a fan library of the test's own, on a project in m³/h.
struct FanFrmTest : ::testing::Test
{
    // Members initialise in declaration order. The stores and settings folder therefore exist
    // before the dialog is constructed, and the control pointers are looked up only after the
    // dialog exists.
    test::EmptyStartupStores data;
    ScopedSettingsFolder settings{data.folder.path(QStringLiteral("settings"))};
    ProjectDocument document;
    TFanFrm dialog{document};
    QTreeWidget* tree = test::Find<QTreeWidget>(dialog, "FanTree");
    QLineEdit* manufacturer = test::Find<QLineEdit>(dialog, "EditManufacturer");
    QLineEdit* productName = test::Find<QLineEdit>(dialog, "EditProductName");
    QLineEdit* flowIn = test::Find<QLineEdit>(dialog, "EditFanFlowIN");
    QLineEdit* flowOut = test::Find<QLineEdit>(dialog, "EditFanFlowOUT");

    // Language texts are loaded so that LanguageText(n) yields the real strings that titles and
    // message texts are compared with. The m3/h unit makes the dialog convert the l/s values
    // stored for each fan.
    FanFrmTest()
    {
        EXPECT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
        document.Project().SetFlowUnit(QStringLiteral("m3/h"));
        document.Project().ProjectName = QStringLiteral("Harbour Hall");
    }
    // Unloads the texts so that a later test does not inherit them.
    ~FanFrmTest() override { LoadLanguageTexts(QString()); }

    // A fan with flows in l/s (1000 and 500 m³/h) whose supply spectrum starts at `level` and whose
    // other spectra are 10, 20 and 30 dB above it.
    static void AddFan(const QString& key, const QString& maker, const QString& name, int side = 3,
                       double flow = 278, double flowFromRoom = 139, int level = 60)
    {
        auto fan = std::make_unique<VHashProduct>();
        fan->ProductId = 1;
        fan->KeyPartA = static_cast<std::int16_t>(side);
        fan->KeyText = key;
        fan->Manufacturer = maker;
        fan->ProductName = name;
        fan->NominalFlow = flow;
        fan->SecondFlow = flowFromRoom;
        // Spectrum s, band k holds level + 10*s + k. With level 60, spectrum 3 band 7 is 60 + 30 +
        // 7 = 97, the value the tests expect in "E8K".
        for (std::size_t s = 0; s < fan->Spectra.size(); ++s)
            for (std::size_t k = 0; k < BandCount; ++k)
                fan->Spectra[s][k] = level + 10 * static_cast<int>(s) + static_cast<int>(k);
        // The fan goes straight into the global store and is not written to the library file. The
        // side given in KeyPartA decides where the fan appears: the tests list side 1 only on
        // supply, side 2 only on exhaust and side 3 on both.
        FanStore()->Add(key, std::move(fan));
    }

    QLineEdit* Band(const char* name) { return test::Find<QLineEdit>(dialog, name); }
    void Click(const char* button) { test::Find<QPushButton>(dialog, button)->click(); }

    // The tree below its root as "manufacturer: product, product" lines.
    QStringList TreeLines() const
    {
        // Only the first top-level item is walked. A manufacturer without products yields
        // "Nordvent: " with a trailing space, as the delete test expects.
        QStringList lines;
        const QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int m = 0; m < root->childCount(); ++m) {
            QStringList products;
            for (int p = 0; p < root->child(m)->childCount(); ++p)
                products << root->child(m)->child(p)->text(0);
            lines << root->child(m)->text(0) + QStringLiteral(": ") + products.join(QStringLiteral(", "));
        }
        return lines;
    }

    // Chooses a node as a user clicking it: the root, a manufacturer or "maker/product".
    void Choose(const QString& path)
    {
        QTreeWidgetItem* node = tree->topLevelItem(0);
        // An empty path has no parts once empty ones are skipped, so the root itself is chosen. A
        // failed ASSERT here returns only from Choose, not from the calling test.
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
            QTreeWidgetItem* child = nullptr;
            for (int i = 0; i < node->childCount() && !child; ++i)
                if (node->child(i)->text(0) == part)
                    child = node->child(i);
            ASSERT_NE(child, nullptr) << path.toStdString();
            node = child;
        }
        tree->setCurrentItem(node);
    }

    // The fans the library file holds, by product name.
    std::map<QString, VHashProduct> FanFile() const
    {
        // Reads the file from disk instead of the store, so tests see what saving actually wrote.
        // Records that share a product name collapse to the last one read.
        QFile file(data.folder.path(FanFileName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::map<QString, VHashProduct> fans;
        for (VHashProduct& fan : ReadLibraryRecords(file.readAll()))
            fans[fan.ProductName] = fan;
        return fans;
    }
};

TEST_F(FanFrmTest, ShowsTheSidesFansAndChoosingOneFillsTheFieldsInTheProjectFlowUnit)
{
    AddFan("k1", "Nordvent", "RX 10");
    AddFan("k2", "airline", "AX 100");
    AddFan("k3", "airline", "ax 20", 1);
    AddFan("k4", "airline", "AX 9", 2); // exhaust only
    // The side is set before show because showing builds the tree for the project's current side.
    document.Project().System = SystemSide::Supply;
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(),
              ApplicationTitle() + QStringLiteral(" Harbour Hall - ") + LanguageText(13390));
    EXPECT_EQ(test::Find<QLabel>(dialog, "LblFlow")->text(), LanguageText(4510) + QStringLiteral(", m3/h"));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), LanguageText(8390));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    // Manufacturers and products sort without regard to case, and numbers compare by value.
    // "airline" comes before "Nordvent", and "ax 20" comes before "AX 100".
    EXPECT_EQ(TreeLines(), QStringList({"airline: ax 20, AX 100", "Nordvent: RX 10"}));
    EXPECT_EQ(flowIn->text(), "0");
    EXPECT_EQ(Band("E8K")->text(), "0");

    Choose("airline/AX 100");
    EXPECT_EQ(manufacturer->text(), "airline");
    EXPECT_EQ(productName->text(), "AX 100");
    EXPECT_EQ(flowIn->text(), "1000");
    EXPECT_EQ(flowOut->text(), "500");
    // The prefixes S, I, O and E pick spectra 0 to 3. For example, I8k is 60 + 10 + 7 = 77 and O1K
    // is 60 + 20 + 4 = 84.
    EXPECT_EQ(Band("S63")->text(), "60");
    EXPECT_EQ(Band("I8k")->text(), "77");
    EXPECT_EQ(Band("O1K")->text(), "84");
    EXPECT_EQ(Band("E8K")->text(), "97");

    // A manufacturer only fills its name; OK then still has no fan.
    Choose("Nordvent");
    EXPECT_EQ(manufacturer->text(), "Nordvent");
    EXPECT_TRUE(productName->text().isEmpty());
    EXPECT_EQ(flowIn->text(), "0");
    {
        // The block ends the scripted answerer before the next step. Its destructor checks that
        // the one expected box came and restores the previous answerer.
        test::ScriptedMessages messages({DialogResult::OK});
        Click("BtnOK");
        EXPECT_EQ(messages.texts, std::vector<QString>{LanguageText(13340)});
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.ChosenFan());

    // OK hands over the fields as they stand with the chosen fan's name.
    Choose("Nordvent/RX 10");
    Retype(*Band("S63"), "55");
    Retype(*flowIn, "1000.5");
    Click("BtnOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.ChosenFan());
    EXPECT_EQ(dialog.ChosenFan()->ProductName, "RX 10");
    // Values come from the fields as edited: 55 is the retyped S63, while 97 is the untouched E8K
    // value of spectrum 3.
    EXPECT_EQ(dialog.ChosenFan()->Spectrum(FanSpectrum::PressureSideRoom)[0], 55);
    EXPECT_EQ(dialog.ChosenFan()->Spectrum(FanSpectrum::SuctionSideRoom)[7], 97);
    // FlowIn takes the retyped field value. FlowOut keeps the 500 the fan filled in.
    EXPECT_DOUBLE_EQ(dialog.ChosenFan()->FlowIn, 1000.5);
    EXPECT_DOUBLE_EQ(dialog.ChosenFan()->FlowOut, 500);

    // The exhaust side lists its own fans; a new showing forgets the last choice.
    document.Project().System = SystemSide::Exhaust;
    dialog.show();
    EXPECT_FALSE(dialog.ChosenFan());
    EXPECT_EQ(TreeLines(), QStringList({"airline: AX 9, AX 100", "Nordvent: RX 10"}));
    EXPECT_TRUE(manufacturer->text().isEmpty());
    EXPECT_EQ(Band("S63")->text(), "0");
}

TEST_F(FanFrmTest, AFanMissingFromTheLibraryIsNotChosen)
{
    AddFan("k1", "Nordvent", "RX 10");
    dialog.show();
    // The fan is removed after the tree is built, so its node is still listed while the store
    // lookup fails. Choosing it therefore fills nothing, and OK prompts as it does with no fan.
    FanStore()->RemoveProduct(QStringLiteral("k1"));
    Choose("Nordvent/RX 10");
    EXPECT_TRUE(productName->text().isEmpty());
    test::ScriptedMessages messages({DialogResult::OK});
    Click("BtnOK");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FanFrmTest, SavesANewFanToTheLibraryFileInWholeLitresPerSecond)
{
    AddFan("k1", "Nordvent", "RX 10");
    dialog.show();
    Choose("Nordvent");
    Type(*productName, "RX 12");
    Retype(*flowIn, "100");
    Retype(*flowOut, "240");
    Retype(*Band("S63"), "71");
    Retype(*Band("E8K"), "64");
    Click("BtnSave");

    const std::map<QString, VHashProduct> fans = FanFile();
    ASSERT_EQ(fans.size(), 2u);
    const VHashProduct& saved = fans.at("RX 12");
    EXPECT_EQ(saved.ProductId, 1);
    EXPECT_EQ(saved.KeyPartA, 3);
    EXPECT_EQ(saved.Manufacturer, "Nordvent");
    // Saving rounds to whole l/s.
    EXPECT_EQ(saved.NominalFlow, 28); // 100 m³/h = 27.8 l/s
    EXPECT_EQ(saved.SecondFlow, 67);  // 240 m³/h = 66.7 l/s
    EXPECT_EQ(saved.Spectra[0][0], 71);
    EXPECT_EQ(saved.Spectra[3][7], 64);
    // A new fan receives a fresh brace-wrapped key and does not reuse the selected manufacturer's
    // fan key.
    EXPECT_NE(saved.KeyText, "k1");
    EXPECT_TRUE(saved.KeyText.startsWith(u'{'));

    // The saved fan is selected and chosen, its flows as stored.
    EXPECT_EQ(TreeLines(), QStringList({"Nordvent: RX 10, RX 12"}));
    EXPECT_EQ(tree->currentItem()->text(0), "RX 12");
    // The stored 28 l/s reads back as 100.7 rather than the 100 typed, because saving kept only
    // whole l/s.
    EXPECT_EQ(flowIn->text(), "100.7");
    test::SaveScreenshot(dialog, QStringLiteral("fan_saved"));
    Click("BtnOK");
    ASSERT_TRUE(dialog.ChosenFan());
    EXPECT_EQ(dialog.ChosenFan()->ProductName, "RX 12");
}

TEST_F(FanFrmTest, SavingUnderTheSelectedNameUpdatesThatFanAndANewNameAddsOne)
{
    AddFan("k1", "Nordvent", "RX 10");
    dialog.show();
    Choose("Nordvent/RX 10");
    Retype(*Band("I250"), "33");
    Click("BtnSave");
    ASSERT_EQ(FanFile().size(), 1u);
    // Saving while a fan is selected under an unchanged name keeps its key "k1" and rewrites that
    // same record.
    EXPECT_EQ(FanFile().at("RX 10").KeyText, "k1");
    EXPECT_EQ(FanFile().at("RX 10").Spectra[1][2], 33);

    Retype(*productName, "RX 10 B");
    Click("BtnSave");
    EXPECT_EQ(FanFile().size(), 2u);
    // After renaming and saving, a second record is added, and "k1" keeps its old name.
    EXPECT_EQ(FanStore()->FindProduct(QStringLiteral("k1"))->ProductName, "RX 10");

    // A name the manufacturer already shows updates that fan instead of hiding it.
    Choose("Nordvent");
    Type(*productName, "RX 10");
    Retype(*Band("S63"), "44");
    Click("BtnSave");
    EXPECT_EQ(FanFile().size(), 2u);
    EXPECT_EQ(FanFile().at("RX 10").Spectra[0][0], 44);
}

TEST_F(FanFrmTest, DeleteAsksFirstAndRemovesTheFanFromTheFile)
{
    AddFan("k1", "Nordvent", "RX 10");
    AddFan("k2", "Nordvent", "RX 12");
    // Writes both fans to the library file first, so the deletion can be seen in the file.
    SaveFanStore();
    dialog.show();
    Choose("Nordvent/RX 10");
    {
        // Answering No leaves both the file and the tree as they were.
        test::ScriptedMessages messages({DialogResult::No});
        Click("BtnDeleteFan");
        EXPECT_EQ(messages.texts, std::vector<QString>{LanguageText(21671).arg("RX 10", "Nordvent")});
    }
    EXPECT_EQ(FanFile().size(), 2u);
    EXPECT_EQ(TreeLines(), QStringList({"Nordvent: RX 10, RX 12"}));

    {
        test::ScriptedMessages messages({DialogResult::Yes});
        Click("BtnDeleteFan");
    }
    EXPECT_EQ(FanFile().count("RX 10"), 0u);
    EXPECT_EQ(FanStore()->ProductCount(), 1);
    // After a deletion the selection moves up to the manufacturer, whose name stays in the field.
    EXPECT_EQ(tree->currentItem()->text(0), "Nordvent");
    EXPECT_EQ(manufacturer->text(), "Nordvent");

    // The last fan goes; its manufacturer stays until the tree is built again.
    Choose("Nordvent/RX 12");
    {
        test::ScriptedMessages messages({DialogResult::Yes});
        Click("BtnDeleteFan");
    }
    EXPECT_TRUE(FanFile().empty());
    EXPECT_EQ(TreeLines(), QStringList({"Nordvent: "}));

    // A manufacturer is left alone; without a selection the dialog says so.
    Click("BtnDeleteFan");
    // With nothing selected, Delete shows message 13340, the same text as OK with no fan.
    tree->clearSelection();
    test::ScriptedMessages messages({DialogResult::OK});
    Click("BtnDeleteFan");
    EXPECT_EQ(messages.texts, std::vector<QString>{LanguageText(13340)});
}

TEST_F(FanFrmTest, RefusesEntriesOutsideTheirLimits)
{
    dialog.show();
    // Bands hold whole numbers of up to three digits, flows numbers of 0 or more.
    Retype(*Band("S63"), "-1x2.5");
    EXPECT_EQ(Band("S63")->text(), "125");
    Retype(*Band("S125"), "1000");
    EXPECT_EQ(Band("S125")->text(), "100");
    // Flows refuse the minus sign and letters but accept a point, so "-12a.5" becomes "12.5".
    Retype(*flowIn, "-12a.5");
    EXPECT_EQ(flowIn->text(), "12.5");
    Type(*manufacturer, QString(60, u'M'));
    // Of 60 typed characters, only 55 are kept.
    EXPECT_EQ(manufacturer->text().size(), 55);

    // Saving needs both names; the empty one gets the focus.
    {
        test::ScriptedMessages messages({DialogResult::OK});
        Click("BtnSave");
        EXPECT_EQ(messages.texts, std::vector<QString>{LanguageText(14470)});
    }
    // Saving moves the focus to the empty product name.
    EXPECT_EQ(dialog.focusWidget(), productName);
    Type(*productName, "RX 1");
    // Without a selected node nothing is saved.
    tree->clearSelection();
    Click("BtnSave");
    // The store stays empty, so no fan was saved.
    EXPECT_EQ(FanStore()->ProductCount(), 0);
    test::SaveScreenshot(dialog, QStringLiteral("fan_entry"));
}

TEST_F(FanFrmTest, AFailedWriteIsShownAndTheFanKept)
{
    // A folder where the library file belongs cannot be replaced.
    ASSERT_TRUE(QFile::remove(data.folder.path(FanFileName)));
    ASSERT_TRUE(QDir(data.folder.root()).mkdir(FanFileName));
    dialog.show();
    Choose("");
    Type(*manufacturer, "Nordvent");
    Type(*productName, "RX 1");
    test::ScriptedMessages messages({DialogResult::OK});
    Click("BtnSave");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].startsWith(LanguageText(21672)));
    EXPECT_TRUE(dialog.isVisible());
    // The fan stays in the store and in the tree even though the file write failed.
    EXPECT_EQ(FanStore()->ProductCount(), 1);
    EXPECT_EQ(TreeLines(), QStringList({"Nordvent: RX 1"}));
}

} // namespace
