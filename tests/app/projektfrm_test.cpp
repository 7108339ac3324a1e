/*
 * Tests the project data dialog, TProjektFrm. It checks which fields show the user's remembered
 * defaults and which show the project's own values. It checks which edits take effect while typing
 * and which only on OK, and how Cancel, the caption, the date picker, the four-line note and the
 * open-on-new-project box behave. Open writes the Defaults table as user settings and only then
 * builds the document and the dialog, so the dialog sees them. The key helpers send synthetic key
 * events straight to a widget, without focus. SettingsFile returns the raw settings file, so a
 * test can show that the dialog wrote nothing.
 */
#include "shell/projektfrm.h"

#include "acoustics/languagetext.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/settings.h"
#include "shell/appstate.h"

#include "apptest.h"
#include "screenshots.h"
#include "testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zs;

namespace {

// The defaults a user has remembered, by control and setting.
struct StoredDefault
{
    const char* control;
    const char* setting;
    const char* value;
};

// Written as settings by Open and read back from the matching edits.
const StoredDefault Defaults[] = {
    {"EditCustomer", "CNAME", "Acme Ventilation"},
    {"EditDepartment", "CDEPARTMENT", "Purchasing"},
    {"EditAddress", "CADDRESS", "1 Mill Road"},
    {"EditCity", "CCITY", "Leeds"},
    {"EditPhone", "CPHONE", "0113 496 0000"},
    {"EditFax", "CFAX", "0113 496 0001"},
    {"EditEmail", "CEMAIL", "buy@acme.example"},
    {"EditMadeBy", "NAME", "Ann Engineer"},
    {"EditCompany", "COMPANY", "Vornal Air"},
    {"EditStreet", "ADDRESS1", "Harbour Street 4"},
    {"EditZipCode", "ADDRESSE2", "8000"},
    {"EditSaleCity", "CITY", "Aarhus"},
    {"EditPhoneSale", "TELEPHONE", "+45 8612 0000"},
    {"EditFaxSale", "FAX", "+45 8612 0001"},
    {"EditEmailSale", "EMAIL", "ann@vornal.example"},
};

// Each character is one KeyPress with no key code and the character as text, which an edit inserts
// at its cursor.
void Type(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

// sendEvent delivers synchronously, so effects are visible when the call returns.
void PressKey(QWidget& widget, Qt::Key key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
}

void PressEnter(QWidget& widget)
{
    // Return with a carriage return as text, as a real keyboard sends it.
    PressKey(widget, Qt::Key_Return, QStringLiteral("\r"));
}

// A dialog on a project document of its own, with settings in a temporary folder.
struct ProjektFrmTest : ::testing::Test
{
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<TProjektFrm> dialog;

    void SetUp() override
    {
        ASSERT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
        SetShowSettinsOnProjectStart(false);
    }
    void TearDown() override
    {
        dialog.reset();
        document.reset();
        LoadLanguageTexts(QString());
        SetShowSettinsOnProjectStart(false);
    }
    // The document and the dialog, made after the settings a test wants.
    void Open(bool withDefaults = true)
    {
        for (const StoredDefault& d : Defaults) {
            if (withDefaults)
                WriteSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), QLatin1String(d.setting),
                             QString::fromUtf8(d.value));
        }
        document = std::make_unique<ProjectDocument>();
        dialog = std::make_unique<TProjektFrm>(*document);
    }
    VProject& Project() { return document->Project(); }
    QString Setting(const char* name) const
    {
        return ReadSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), QLatin1String(name));
    }
    // Raw bytes of the user settings file, compared before and after to prove nothing was written.
    QByteArray SettingsFile() const { return folder.read(QStringLiteral("settings/user.conf")); }
    QLineEdit& Edit(const char* name) { return *test::Find<QLineEdit>(*dialog, name); }
    TNoteEdit& Note() { return *test::Find<TNoteEdit>(*dialog, "EditNote"); }
    void Click(const char* button) { test::Find<QPushButton>(*dialog, button)->click(); }
    // Loads a project saved from one the test fills.
    void LoadFileProject(const std::function<void(VProject&)>& fill)
    {
        fill(Project());
        const QString path = folder.path(QStringLiteral("office.zs4"));
        // Saved and loaded back so the project counts as coming from a file.
        document->SaveAs(path);
        document->Load(path);
        ASSERT_TRUE(document->ProjectFromFile());
    }
};

TEST_F(ProjektFrmTest, ANewProjectShowsTheRememberedDefaultsAndFillingChangesNothing)
{
    Open();
    Project().ProjectName = QStringLiteral("Office block");
    Project().ConstructionNr = QStringLiteral("B-17");
    Project().Customer->attention = QStringLiteral("Mr Hall");
    Project().Note =
        QStringLiteral("Two floors\nPlant room on the roof\nOffices on both floors\nDelivery in May");
    const QByteArray settingsBefore = SettingsFile();

    dialog->show();
    for (const StoredDefault& d : Defaults)
        EXPECT_EQ(Edit(d.control).text(), QString::fromUtf8(d.value)) << d.control;
    EXPECT_FALSE(Edit("EditZipCode").isVisible());
    EXPECT_EQ(Edit("EditAtt").text(), QStringLiteral("Mr Hall"));
    EXPECT_EQ(Edit("EditProjectName").text(), QStringLiteral("Office block"));
    EXPECT_EQ(Edit("EditPlantNum").text(), QStringLiteral("B-17"));
    EXPECT_EQ(Note().toPlainText(), Project().Note);
    EXPECT_EQ(test::Find<QDateEdit>(*dialog, "DateTime")->date(), QDate::currentDate());
    EXPECT_FALSE(test::Find<QCheckBox>(*dialog, "CBoxOpenOnNewProject")->isChecked());
    EXPECT_EQ(dialog->windowTitle(),
              QStringLiteral("Zentrasound ") + Project().ProgramVersion + QStringLiteral(" -  Project data"));
    EXPECT_EQ(Edit("EditCustomer").accessibleName(), LanguageText(6440));
    // The dialog must fit a 1280 by 800 screen.
    EXPECT_LE(dialog->width(), 1280);
    EXPECT_LE(dialog->height(), 800);

    EXPECT_FALSE(document->IsChanged());
    EXPECT_FALSE(Project().SettingsShown);
    EXPECT_EQ(SettingsFile(), settingsBefore);
    test::SaveScreenshot(*dialog, QStringLiteral("projektfrm-filled"));
}

TEST_F(ProjektFrmTest, AFileProjectShowsItsOwnCustomerAndOkKeepsTheMakersDefaults)
{
    Open();
    LoadFileProject([](VProject& p) {
        p.Customer->name = QStringLiteral("Harbour Hotel");
        p.Customer->attention = QStringLiteral("Ms Berg");
        p.MadeBy = QStringLiteral("Bo Planner");
        p.Firm = QStringLiteral("Planner & Co");
        p.Note = QStringLiteral("From the file");
    });
    const QByteArray settingsBefore = SettingsFile();

    dialog->show();
    EXPECT_EQ(Edit("EditCustomer").text(), QStringLiteral("Harbour Hotel"));
    EXPECT_EQ(Edit("EditAtt").text(), QStringLiteral("Ms Berg"));
    EXPECT_EQ(Edit("EditMadeBy").text(), QStringLiteral("Bo Planner"));
    EXPECT_EQ(Edit("EditCompany").text(), QStringLiteral("Planner & Co"));
    EXPECT_EQ(Note().toPlainText(), QStringLiteral("From the file"));
    EXPECT_FALSE(document->IsChanged());
    EXPECT_EQ(SettingsFile(), settingsBefore);

    Click("BtnOK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(SettingsFile(), settingsBefore);
    // OK on a file project keeps the remembered maker and the file's own maker apart.
    EXPECT_EQ(Setting("NAME"), QStringLiteral("Ann Engineer"));
    EXPECT_EQ(Project().MadeBy, QStringLiteral("Bo Planner"));
    EXPECT_EQ(Project().Customer->name, QStringLiteral("Harbour Hotel"));
    EXPECT_TRUE(document->IsChanged());
    EXPECT_TRUE(Project().SettingsShown);
}

TEST_F(ProjektFrmTest, OkOnANewProjectRemembersTheMakerAndStoresEveryField)
{
    Open();
    dialog->show();
    Type(Edit("EditPlantNum"), QStringLiteral("B-17"));
    Type(Edit("EditEmailSale"), QStringLiteral(".dk"));
    // These two take effect on OK only.
    EXPECT_TRUE(Project().ConstructionNr.isEmpty());
    EXPECT_EQ(Setting("EMAIL"), QStringLiteral("ann@vornal.example"));
    EXPECT_FALSE(document->IsChanged());
    // Set directly, without typing, so it too is stored only on OK.
    Edit("EditZipCode").setText(QStringLiteral("8200"));

    Click("BtnOK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Project().ConstructionNr, QStringLiteral("B-17"));
    // The typed text is appended to the default already in the field.
    EXPECT_EQ(Project().Email, QStringLiteral("ann@vornal.example.dk"));
    EXPECT_EQ(Setting("EMAIL"), QStringLiteral("ann@vornal.example.dk"));
    EXPECT_EQ(Setting("ADDRESSE2"), QStringLiteral("8200"));
    EXPECT_EQ(Project().Customer->name, QStringLiteral("Acme Ventilation"));
    EXPECT_TRUE(document->IsChanged());
    EXPECT_TRUE(Project().SettingsShown);
}

// A field that takes effect while typing: its project value and setting, and
// whether an edit counts as filling in the project data.
struct LiveField
{
    const char* control;
    const char* setting; // nullptr: none
    // Reads the field's value from the project.
    QString (*value)(const VProject&);
    bool marksShown;
};

// The project name and attention have no setting and do not mark the data as shown.
const LiveField LiveFields[] = {
    {"EditProjectName", nullptr, [](const VProject& p) { return p.ProjectName; }, false},
    {"EditCustomer", "CNAME", [](const VProject& p) { return p.Customer->name; }, true},
    {"EditDepartment", "CDEPARTMENT", [](const VProject& p) { return p.Customer->department; }, true},
    {"EditAddress", "CADDRESS", [](const VProject& p) { return p.Customer->address; }, true},
    {"EditCity", "CCITY", [](const VProject& p) { return p.Customer->city; }, true},
    {"EditAtt", nullptr, [](const VProject& p) { return p.Customer->attention; }, false},
    {"EditPhone", "CPHONE", [](const VProject& p) { return p.Customer->phone; }, true},
    {"EditFax", "CFAX", [](const VProject& p) { return p.Customer->fax; }, true},
    {"EditEmail", "CEMAIL", [](const VProject& p) { return p.Customer->email; }, true},
    {"EditMadeBy", "NAME", [](const VProject& p) { return p.MadeBy; }, true},
    {"EditCompany", "COMPANY", [](const VProject& p) { return p.Firm; }, true},
    {"EditStreet", "ADDRESS1", [](const VProject& p) { return p.Street; }, true},
    {"EditSaleCity", "CITY", [](const VProject& p) { return p.City; }, true},
    {"EditPhoneSale", "TELEPHONE", [](const VProject& p) { return p.Phone; }, true},
    {"EditFaxSale", "FAX", [](const VProject& p) { return p.Fax; }, true},
};

TEST_F(ProjektFrmTest, TypingUpdatesTheProjectAndTheDefaultAtOnce)
{
    Open();
    dialog->show();
    for (const LiveField& f : LiveFields) {
        SCOPED_TRACE(f.control);
        // Reset before each field, so each pass checks only its own edit.
        document->SetChanged(false);
        Project().SettingsShown = false;
        Type(Edit(f.control), QStringLiteral("X"));
        const QString typed = Edit(f.control).text();
        EXPECT_TRUE(typed.endsWith(QLatin1Char('X')));
        EXPECT_EQ(f.value(Project()), typed);
        if (f.setting) {
            EXPECT_EQ(Setting(f.setting), typed);
        }
        EXPECT_TRUE(document->IsChanged());
        EXPECT_EQ(Project().SettingsShown, f.marksShown);
    }
}

TEST_F(ProjektFrmTest, ACustomerNameTypedStaysRememberedWhenCancelled)
{
    Open();
    dialog->show();
    Type(Edit("EditCustomer"), QStringLiteral(" Ltd"));
    EXPECT_EQ(Setting("CNAME"), QStringLiteral("Acme Ventilation Ltd"));

    Click("BtnCancel");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Setting("CNAME"), QStringLiteral("Acme Ventilation Ltd"));
    EXPECT_EQ(Project().Customer->name, QStringLiteral("Acme Ventilation Ltd"));
    EXPECT_TRUE(Project().SettingsShown);
}

TEST_F(ProjektFrmTest, CancelOnlyCountsTheDataAsShown)
{
    Open();
    dialog->show();
    // The plant number takes effect only on OK, so Cancel drops it and leaves the document
    // unchanged while still marking the data shown.
    Type(Edit("EditPlantNum"), QStringLiteral("B-17"));
    Click("BtnCancel");
    EXPECT_TRUE(Project().ConstructionNr.isEmpty());
    EXPECT_FALSE(document->IsChanged());
    EXPECT_TRUE(Project().SettingsShown);
}

TEST_F(ProjektFrmTest, TheProjectNameRetitlesTheDialogByCalculationMode)
{
    Open();
    const QString shown = QStringLiteral("Zentrasound ") + Project().ProgramVersion + QStringLiteral(" -  ") +
                          LanguageText(8550);
    Project().CalcMode = CalculationMode::Attenuation;
    dialog->show();
    Type(Edit("EditProjectName"), QStringLiteral("Office"));
    // With a mode set, typing the name puts the mode's text and the name in brackets into the
    // caption.
    EXPECT_EQ(dialog->windowTitle(),
              QStringLiteral("Zentrasound - Delta L ") + LanguageText(12780) + QStringLiteral(" [Office]"));

    // Shown again, the caption starts over; a project without a mode keeps it.
    dialog->hide();
    // With no mode, the caption shown stays put while the name is typed.
    Project().CalcMode = CalculationMode::None;
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), shown);
    Type(Edit("EditProjectName"), QStringLiteral(" 2"));
    EXPECT_EQ(dialog->windowTitle(), shown);
    EXPECT_EQ(Project().ProjectName, QStringLiteral("Office 2"));
}

TEST_F(ProjektFrmTest, TheDatePickerShowsTheProjectDateOrToday)
{
    Open();
    const struct
    {
        const char* text;
        QDate shown;
    } cases[] = {
        {"3 Feb 2019", QDate(2019, 2, 3)},
        {"2019-02-03", QDate::currentDate()},
        {"", QDate::currentDate()},
    };
    auto* picker = test::Find<QDateEdit>(*dialog, "DateTime");
    EXPECT_TRUE(picker->calendarPopup());
    for (const auto& c : cases) {
        Project().ProjectDate = QString::fromLatin1(c.text);
        dialog->show();
        EXPECT_EQ(picker->date(), c.shown) << c.text;
        dialog->hide();
    }

    dialog->show();
    picker->setDate(QDate(2020, 5, 6));
    // The picker's date is stored only on OK, in the same day-month-year form the first case
    // reads.
    EXPECT_EQ(Project().ProjectDate, QString());
    Click("BtnOK");
    EXPECT_EQ(Project().ProjectDate, QStringLiteral("6 May 2020"));
}

TEST_F(ProjektFrmTest, TheNoteRefusesAFifthLine)
{
    Open();
    Project().Note = QStringLiteral("a\nb\nc\nd");
    dialog->show();
    // Cursor at the end of four lines, so Enter would start a fifth.
    Note().moveCursor(QTextCursor::End);
    {
        test::ScriptedMessages messages({DialogResult::OK});
        PressEnter(Note());
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], LanguageText(15330));
        // Guards against both sides being empty, which would make the comparison prove nothing.
        EXPECT_FALSE(messages.texts[0].isEmpty());
    }
    EXPECT_EQ(Note().toPlainText(), QStringLiteral("a\nb\nc\nd"));
    EXPECT_FALSE(document->IsChanged());

    // Removing a line makes room for one again, without a message.
    test::ScriptedMessages none;
    // "a\nb\nc\nd": the first Backspace removes d, the second removes the newline before it,
    // leaving three lines.
    PressKey(Note(), Qt::Key_Backspace);
    PressKey(Note(), Qt::Key_Backspace);
    EXPECT_EQ(Project().Note, QStringLiteral("a\nb\nc"));
    EXPECT_TRUE(document->IsChanged());
    // Note edits change the document but do not mark the data as shown.
    EXPECT_FALSE(Project().SettingsShown);
    PressEnter(Note());
    Type(Note(), QStringLiteral("e"));
    EXPECT_EQ(Project().Note, QStringLiteral("a\nb\nc\ne"));
}

TEST_F(ProjektFrmTest, TheNoteRefusesAPasteThatAddsAFifthLine)
{
    Open();
    Project().Note = QStringLiteral("a\nb");
    dialog->show();
    Note().moveCursor(QTextCursor::End);
    // Pasted at the end of "a\nb", this would give a, bw, x, y and z: five lines.
    QApplication::clipboard()->setText(QStringLiteral("w\nx\ny\nz"));
    {
        test::ScriptedMessages messages({DialogResult::OK});
        Note().paste();
        EXPECT_EQ(messages.texts.size(), 1u);
    }
    EXPECT_EQ(Note().toPlainText(), QStringLiteral("a\nb"));

    test::ScriptedMessages none;
    QApplication::clipboard()->setText(QStringLiteral("x\ny"));
    Note().paste();
    // "x\ny" pasted after b gives three lines, so it is accepted without a message.
    EXPECT_EQ(Project().Note, QStringLiteral("a\nbx\ny"));
}

TEST_F(ProjektFrmTest, ThePreviousProjectsValuesNeverShow)
{
    // Nothing remembered, so only the file's values could appear.
    Open(false);
    LoadFileProject([](VProject& p) {
        p.ProjectName = QStringLiteral("Old");
        p.ConstructionNr = QStringLiteral("P1");
        p.Note = QStringLiteral("Old note");
        p.Customer->name = QStringLiteral("Old customer");
        p.Customer->attention = QStringLiteral("Old attention");
        p.MadeBy = QStringLiteral("Old maker");
    });
    dialog->show();
    ASSERT_EQ(Edit("EditCustomer").text(), QStringLiteral("Old customer"));
    Click("BtnOK");

    // A new project with nothing remembered.
    document->NewProject();
    const QByteArray settingsBefore = SettingsFile();
    dialog->show();
    for (const char* control : {"EditProjectName", "EditPlantNum", "EditCustomer", "EditAtt", "EditMadeBy"})
        EXPECT_TRUE(Edit(control).text().isEmpty()) << control;
    EXPECT_TRUE(Note().toPlainText().isEmpty());
    EXPECT_FALSE(document->IsChanged());
    EXPECT_EQ(SettingsFile(), settingsBefore);

    Click("BtnOK");
    EXPECT_TRUE(Project().Customer->name.isEmpty());
    EXPECT_TRUE(Project().Note.isEmpty());
}

TEST_F(ProjektFrmTest, TheCheckBoxSetsTheOptionAtOnce)
{
    Open();
    // Set before show, so the box starts checked; the setting itself has not been written yet.
    SetShowSettinsOnProjectStart(true);
    dialog->show();
    auto* box = test::Find<QCheckBox>(*dialog, "CBoxOpenOnNewProject");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(Setting("ShowSettinsOnProjectStart").isEmpty());

    // Each click writes the option at once as no or yes, without OK, and leaves the document
    // unchanged.
    box->click();
    EXPECT_FALSE(ShowSettinsOnProjectStart());
    EXPECT_EQ(Setting("ShowSettinsOnProjectStart"), QStringLiteral("no"));
    box->click();
    EXPECT_TRUE(ShowSettinsOnProjectStart());
    EXPECT_EQ(Setting("ShowSettinsOnProjectStart"), QStringLiteral("yes"));
    EXPECT_FALSE(document->IsChanged());
}

} // namespace
