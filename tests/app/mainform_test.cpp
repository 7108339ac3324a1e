/*
 * Tests the main window: the starting state of its actions, how a working window hides the action
 * toolbar and enables the project commands, and how open, save, recent files, close, print, help
 * and recovery behave. MainFormTest builds a fresh ProjectDocument and TMainForm for each test,
 * with settings and user data below a temporary folder. It replaces the file chooser and the
 * dialog runner with lambdas, so nothing waits for a user. File dialogs log their kind and
 * proposal in fileDialogs and answer from chosenFiles; modal dialogs log their object name and are
 * rejected. Message boxes are answered from the lists given to test::ScriptedMessages, which also
 * records their texts and captions.
 */
#include "shell/mainform.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/projectfile.h"
#include "project/recovery.h"
#include "project/settings.h"
#include "shell/appstate.h"
#include "shell/dialogs.h"
#include "shell/mainarea.h"
#include "shell/sessionsettings.h"

#include "apptest.h"
#include "screenshots.h"
#include "testutil.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zs;

namespace {

using test::Find;

// Records the manual the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every URL passed to open, in arrival order; compared against the manual's local file URL.
    QList<QUrl> opened;

public Q_SLOTS:
    // Must stay a slot named open, because setUrlHandler is given the method by that name and
    // QDesktopServices invokes it by name for each file URL.
    void open(const QUrl& url) { opened.append(url); }
};

// A main window over a project document of the test's own, with settings and
// user data in temporary folders; file dialogs and modal dialogs answer from the test.
struct MainFormTest : ::testing::Test
{
    // Declared first so it is built before, and destroyed after, the members that take paths below
    // it.
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    ScopedStores stores;
    // The form holds this document by reference, so the form must be destroyed first, as TearDown
    // does.
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<TMainForm> form;
    QStringList chosenFiles;                                     // answers of the file dialogs, in order
    std::vector<std::pair<FileDialogKind, QString>> fileDialogs; // what each file dialog proposed
    // Object names of the modal dialogs run, in order, for comparison with names such as
    // TProjektFrm.
    QStringList dialogsRun;

    // Texts, user folder and settings come before the form is built, so its captions and tooltips
    // come from the loaded language file. The hooks are installed before any action can ask for a
    // file or a dialog.
    void SetUp() override
    {
        // An assert here ends the test before a form is built without texts.
        ASSERT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
        SetUserDataFolder(folder.path(QStringLiteral("user")));
        // A market that offers the room calculation.
        WriteSetting(SettingsRoot::LocalMachine, InstallationKey(), QStringLiteral("Language"),
                     QStringLiteral("DE"));
        // Logs "start|proposed" for each file dialog. It then answers with the next queued path;
        // an empty queue answers an empty string, which the form takes as a cancel.
        SetFileChooser([this](FileDialogKind kind, const QString& start, const QString& proposed) {
            fileDialogs.emplace_back(kind, start + QLatin1Char('|') + proposed);
            return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
        });
        // Every modal dialog is logged and rejected without being shown, so no test blocks on it.
        SetDialogRunner([this](QDialog& dialog) {
            dialogsRun.append(dialog.objectName());
            return int(QDialog::Rejected);
        });
        // Keeps a new working window from running the project data dialog; a test that needs it
        // turns the option on itself.
        SetShowSettinsOnProjectStart(false);
        document = std::make_unique<ProjectDocument>();
        form = std::make_unique<TMainForm>(*document, RunMode::Normal);
        form->CreateLongLivedWindows();
    }
    void TearDown() override
    {
        // Form before document because of the reference. The hooks are cleared afterwards so no
        // lambda keeps the this of a destroyed fixture.
        form.reset();
        document.reset();
        SetFileChooser({});
        SetDialogRunner({});
        SetUserDataFolder(QString());
        LoadLanguageTexts(QString());
    }

    // Find returns nullptr when no child has that object name; the parameterised test asserts
    // against that before use.
    QAction* Action(const char* name) { return Find<QAction>(*form, name); }
    // isVisibleTo judges visibility relative to the form, so it works while the form itself is
    // never shown.
    bool ActionToolBarShown() { return Find<QToolBar>(*form, "ActionToolBar")->isVisibleTo(form.get()); }
    // Enabled state of Save, Save as, Print and PDF, in that order, for comparison with AllOff or
    // AllOn.
    std::vector<bool> ProjectCommands()
    {
        return {Action("ActFileSave")->isEnabled(), Action("ActFileSaveAs")->isEnabled(),
                Action("ActPrint")->isEnabled(), Action("ActPDFtoFile")->isEnabled()};
    }
    // Working windows still in the workspace once closed ones are gone.
    int WorkingWindows()
    {
        // Closing a subwindow only schedules its deletion; flushing DeferredDelete removes it from
        // subWindowList before counting.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(form->MainArea().subWindowList().size());
    }
    // Writes a project holding just a name and a calculation mode to name.zs4 in the temporary
    // root and returns the path.
    QString SavedProject(const QString& name, CalculationMode mode)
    {
        VProject project;
        project.ProjectName = name;
        project.CalcMode = mode;
        const QString path = folder.path(name + QStringLiteral(".zs4"));
        WriteProjectFile(project, path);
        return path;
    }
};

const std::vector<bool> AllOff{false, false, false, false};
const std::vector<bool> AllOn{true, true, true, true};

// Expected starting state of one action. An empty shortcut means none, and a null hint skips the
// tooltip check.
struct ActionCase
{
    const char* name;
    const char* shortcut;
    bool enabled;
    bool visible;
    const char* hint;
};

class MainFormActions : public test::CasesOf<MainFormTest, ActionCase>
{
};

TEST_P(MainFormActions, StartWithTheirShortcutHintAndState)
{
    const ActionCase& c = GetParam();
    QAction* action = Action(c.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(c.shortcut));
    EXPECT_EQ(action->isEnabled(), c.enabled);
    EXPECT_EQ(action->isVisible(), c.visible);
    if (c.hint) {
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.hint));
    }
}

// Open and Save have shortcuts. The project commands start disabled until a working window exists,
// and the import starts hidden and disabled.
const ActionCase ActionCases[] = {
    {"ActFileOpen", "Ctrl+O", true, true, "Open a project file"},
    {"ActFileSave", "Ctrl+S", false, true, "Save"},
    {"ActFileSaveAs", "", false, true, "Save as"},
    {"ActPrint", "", false, true, "Print the current report"},
    {"ActPDFtoFile", "", false, true, "Save as PDF"},
    {"ActFileExit", "", true, true, nullptr},
    {"ActSeekSilencer", "", true, true, "Lw: Silencer selection"},
    {"ActSeekCatalog", "", true, true, "Attenuation: Silencer selection"},
    {"ActState", "", true, true, "Quick selection"},
    {"ActRoom", "", true, true, "Room calculation"},
    {"ActProjectData", "", true, true, "Project data"},
    {"ActImportData", "", false, false, nullptr},
    {"ActHelpAbout", "", true, true, "About"},
};
// Each row becomes its own test instance of MainFormActions.
INSTANTIATE_TEST_SUITE_P(, MainFormActions, ::testing::ValuesIn(ActionCases), test::CaseName);

TEST_F(MainFormTest, StartsWithTheActionToolbarAndNamedButtons)
{
    // The title carries the version text and Qt's [*] placeholder, which shows the modified mark
    // only while windowModified is set.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zentrasound %1[*]").arg(FileVersionText()));
    EXPECT_TRUE(ActionToolBarShown());
    EXPECT_EQ(ProjectCommands(), AllOff);
    // Each of these actions must have a toolbar button with the same object name.
    for (const char* name : {"ActSeekSilencer", "ActSeekCatalog", "ActState", "ActRoom", "ActFileOpen",
                             "ActFileSave", "ActFileSaveAs", "ActPrint", "ActProjectData", "ActHelpAbout"})
        EXPECT_NE(Find<QToolButton>(*form, name), nullptr);
    EXPECT_EQ(Find<QMenu>(*form, "MenuFile")->title(), QStringLiteral("&File"));
    EXPECT_EQ(form->WorkingWindow(), nullptr);
    // A fixed size keeps the saved screenshot the same from run to run.
    form->resize(1100, 700);
    test::SaveScreenshot(*form, QStringLiteral("mainform-start"));
}

TEST_F(MainFormTest, AWorkingWindowHidesTheActionsAndItsCloseResetsThem)
{
    // The sound power selection sets the project to the supply side before its window opens.
    Action("ActSeekSilencer")->trigger();
    TWorkingWindow* window = form->WorkingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lw: Silencer selection"));
    const VProject& project = document->Project();
    EXPECT_EQ(project.CalcMode, CalculationMode::SoundPower);
    EXPECT_EQ(project.System, SystemSide::Supply);
    EXPECT_EQ(project.Placement, PlacementCode::Supply);
    EXPECT_FALSE(ActionToolBarShown());
    EXPECT_EQ(ProjectCommands(), AllOn);
    form->resize(1100, 700);
    test::SaveScreenshot(*form, QStringLiteral("mainform-working-window"));

    // Unchanged: it closes without a question and the project stays.
    window->parentWidget()->close();
    EXPECT_EQ(form->WorkingWindow(), nullptr);
    // Comparing addresses shows the document kept the same project object rather than building a
    // new one.
    EXPECT_EQ(&document->Project(), &project);
    EXPECT_TRUE(ActionToolBarShown());
    EXPECT_EQ(ProjectCommands(), AllOff);
    EXPECT_EQ(WorkingWindows(), 0);
}

TEST_F(MainFormTest, AnotherActionAsksTheOpenWindowEvenWithoutChanges)
{
    Action("ActSeekSilencer")->trigger();
    {
        // Cancel to the question keeps the sound power window; the question and caption are
        // checked against the language text and the program's name.
        test::ScriptedMessages boxes({DialogResult::Cancel});
        Action("ActRoom")->trigger();
        EXPECT_EQ(boxes.texts, std::vector<QString>{LanguageText(13350)});
        EXPECT_EQ(boxes.captions, std::vector<QString>{QStringLiteral("Zentrasound")});
    }
    ASSERT_NE(form->WorkingWindow(), nullptr);
    EXPECT_EQ(form->WorkingWindow()->Mode(), CalculationMode::SoundPower);
    {
        // No discards the old window, so the room window replaces it and the count stays one.
        test::ScriptedMessages boxes({DialogResult::No});
        Action("ActRoom")->trigger();
    }
    ASSERT_NE(form->WorkingWindow(), nullptr);
    EXPECT_EQ(form->WorkingWindow()->Mode(), CalculationMode::Room);
    EXPECT_EQ(WorkingWindows(), 1);
    // The import starts hidden; shown by hand here so the test can check that the room window
    // enabled it.
    Action("ActImportData")->setVisible(true);
    EXPECT_TRUE(Action("ActImportData")->isEnabled()); // a room window enables the import
    EXPECT_FALSE(document->IsChanged());
}

TEST_F(MainFormTest, ANewWorkingWindowKeepsOnlyTheLevelUnit)
{
    // The unit and name are set before any window exists; starting one keeps the unit but clears
    // the name.
    document->Project().SetNoiseUnit(QStringLiteral("NR"));
    document->Project().ProjectName = QStringLiteral("Old");
    Action("ActState")->trigger();
    EXPECT_EQ(document->Project().NoiseUnit(), QStringLiteral("NR"));
    EXPECT_TRUE(document->Project().ProjectName.isEmpty());
}

TEST_F(MainFormTest, TheProjectDataDialogOpensWithANewWindowOnlyWithTheGoAhead)
{
    // With the option on, the first window runs the project data dialog. The second start is
    // cancelled at the question, so the dialog is not run again.
    SetShowSettinsOnProjectStart(true);
    Action("ActSeekSilencer")->trigger();
    EXPECT_EQ(dialogsRun, QStringList{QStringLiteral("TProjektFrm")});
    {
        test::ScriptedMessages boxes({DialogResult::Cancel});
        Action("ActSeekCatalog")->trigger();
    }
    EXPECT_EQ(dialogsRun.size(), 1);
    SetShowSettinsOnProjectStart(false);
}

TEST_F(MainFormTest, ACancelledOpenChangesNothing)
{
    Action("ActSeekSilencer")->trigger();
    document->SetChanged(true);
    const VProject* project = &document->Project();
    // The file is chosen before any save question, so a cancelled choice asks nothing and leaves
    // the changed flag set.
    Action("ActFileOpen")->trigger(); // the test's chooser cancels; no question comes
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].first, FileDialogKind::OpenProject);
    EXPECT_EQ(&document->Project(), project);
    EXPECT_TRUE(document->IsChanged());
    EXPECT_NE(form->WorkingWindow(), nullptr);
}

TEST_F(MainFormTest, OpeningOverAChangedProjectAnsweredNoLeavesOneWindow)
{
    const QString file = SavedProject(QStringLiteral("Office"), CalculationMode::Attenuation);
    Action("ActSeekSilencer")->trigger();
    document->SetChanged(true);
    chosenFiles = {file};
    {
        // No drops the unsaved changes; the opened project replaces the window instead of adding a
        // second one.
        test::ScriptedMessages boxes({DialogResult::No});
        Action("ActFileOpen")->trigger();
    }
    EXPECT_EQ(WorkingWindows(), 1);
    ASSERT_NE(form->WorkingWindow(), nullptr);
    EXPECT_EQ(form->WorkingWindow()->Mode(), CalculationMode::Attenuation);
    EXPECT_EQ(form->WorkingWindow()->windowTitle(), LanguageText(12780));
    EXPECT_EQ(document->Project().ProjectName, QStringLiteral("Office"));
    EXPECT_TRUE(document->ProjectFromFile());
    EXPECT_EQ(ProjectCommands(), AllOn);
    EXPECT_FALSE(ActionToolBarShown());
    // After a file opens, the title ends with " - ", the path and the [*] placeholder.
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - ") + file + QStringLiteral("[*]")));
    // Opening through the dialog moves the remembered project folder to the file's folder; the
    // command line test shows the opposite.
    EXPECT_EQ(form->Folders().projects, folder.root());
    EXPECT_EQ(ReadRecentFiles(), QStringList{file});
}

TEST_F(MainFormTest, AFileThatIsNoProjectLeavesAFreshProjectAndNoWindow)
{
    // A file with the project extension but other content.
    folder.write(QStringLiteral("notes.zs4"), "these are notes");
    chosenFiles = {folder.path(QStringLiteral("notes.zs4"))};
    Action("ActSeekSilencer")->trigger();
    {
        // One message naming the file, acknowledged with OK.
        test::ScriptedMessages boxes({DialogResult::OK});
        Action("ActFileOpen")->trigger();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("notes.zs4")));
    }
    // The old window is gone and a fresh project without a file is left; the failed file is not
    // added to the recent list.
    EXPECT_EQ(form->WorkingWindow(), nullptr);
    EXPECT_FALSE(document->ProjectFromFile());
    EXPECT_TRUE(ReadRecentFiles().isEmpty());
}

TEST_F(MainFormTest, RecentFilesOpenAndAMissingOneLeavesTheList)
{
    const QString first = SavedProject(QStringLiteral("First"), CalculationMode::QuickList);
    const QString second = SavedProject(QStringLiteral("Second"), CalculationMode::SoundPower);
    // Each successful open returns true and moves its file to the front of the recent list, so the
    // newer one comes first.
    EXPECT_TRUE(form->OpenProjectFile(first));
    EXPECT_TRUE(form->OpenProjectFile(second));
    EXPECT_EQ(ReadRecentFiles(), (QStringList{second, first}));

    // Project data typed in before any work is offered for saving too.
    document->Project().ProjectName = QStringLiteral("Typed");
    document->SetChanged(true);
    {
        test::ScriptedMessages boxes({DialogResult::Cancel});
        // The second recent entry is the first file at this point; Cancel at the save question
        // stops the open and keeps the typed name.
        Action("ActRecent2")->trigger();
    }
    EXPECT_EQ(document->Project().ProjectName, QStringLiteral("Typed"));

    QFile::remove(first);
    {
        // No discards the typed data. OK acknowledges the message about the deleted file, which is
        // then dropped from the list.
        test::ScriptedMessages boxes({DialogResult::No, DialogResult::OK});
        Action("ActRecent2")->trigger();
    }
    EXPECT_EQ(ReadRecentFiles(), QStringList{second});
    QStringList entries;
    for (const QAction* entry : Find<QMenu>(*form, "MenuRecent")->actions())
        entries.append(entry->objectName());
    // One remaining entry, an unnamed separator and the clear entry.
    EXPECT_EQ(entries,
              (QStringList{QStringLiteral("ActRecent1"), QString(), QStringLiteral("ActRecentClear")}));
}

TEST_F(MainFormTest, ASplitFileNameOnTheCommandLineOpens)
{
    const QString file = SavedProject(QStringLiteral("Office block east"), CalculationMode::Room);
    // Splitting at spaces imitates a shell passing a path with spaces as several arguments;
    // ProjectFileArgument joins them back, as the successful open shows.
    const QStringList arguments = file.split(QLatin1Char(' '));
    ASSERT_GT(arguments.size(), 1);
    EXPECT_TRUE(form->OpenProjectFile(ProjectFileArgument(arguments)));
    ASSERT_NE(form->WorkingWindow(), nullptr);
    EXPECT_EQ(form->WorkingWindow()->windowTitle(), LanguageText(21440));
    EXPECT_EQ(form->Folders().projects, ProgramFolder()); // the command line leaves the folder
}

TEST_F(MainFormTest, SavingANewProjectProposesItsNameAndCancelKeepsTheOldName)
{
    Action("ActSeekSilencer")->trigger();
    document->Project().ProjectName = QStringLiteral("Office");
    document->SetChanged(true);
    const QString title = form->windowTitle();
    // No chosen file is queued, so the save dialog is cancelled; it proposed the program folder
    // and the project name.
    Action("ActFileSave")->trigger(); // cancelled
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].first, FileDialogKind::SaveProject);
    EXPECT_EQ(fileDialogs[0].second, ProgramFolder() + QStringLiteral("|Office"));
    EXPECT_TRUE(document->FileName().isEmpty());
    EXPECT_EQ(form->windowTitle(), title);
    // The cancelled save leaves the window marked modified.
    EXPECT_TRUE(form->isWindowModified());

    const QString path = folder.path(QStringLiteral("Office.zs4"));
    chosenFiles = {path};
    Action("ActFileSave")->trigger();
    EXPECT_EQ(document->FileName(), path);
    EXPECT_FALSE(document->IsChanged());
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_TRUE(form->windowTitle().contains(path));

    // Save as, then cancel: the file name and the caption stay.
    const QString saved = form->windowTitle();
    Action("ActFileSaveAs")->trigger();
    // Once saved, Save as proposes the file's own folder and its full path.
    EXPECT_EQ(fileDialogs.back().second, folder.root() + QStringLiteral("|") + path);
    EXPECT_EQ(document->FileName(), path);
    EXPECT_EQ(form->windowTitle(), saved);
}

TEST_F(MainFormTest, YesWithACancelledSaveKeepsTheWindowOpen)
{
    Action("ActSeekSilencer")->trigger();
    document->SetChanged(true);
    {
        test::ScriptedMessages boxes({DialogResult::Yes});
        // Yes asks for a save, and the save dialog is cancelled, so the close is refused and
        // returns false.
        EXPECT_FALSE(form->close());
    }
    EXPECT_NE(form->WorkingWindow(), nullptr);
    EXPECT_TRUE(document->IsChanged());
}

TEST_F(MainFormTest, ClosingWritesTheRememberedFolders)
{
    // Takes the project folder and the PDF folder, in that order.
    form->SetFolders({folder.path(QStringLiteral("projects")), folder.path(QStringLiteral("pdf"))});
    form->show();
    EXPECT_TRUE(form->close());
    const RememberedFolders back = ReadRememberedFolders();
    EXPECT_EQ(back.projects, folder.path(QStringLiteral("projects")));
    EXPECT_EQ(back.pdf, folder.path(QStringLiteral("pdf")));
    // The window geometry is written on close as well.
    EXPECT_FALSE(ReadWindowGeometry().isEmpty());
}

TEST_F(MainFormTest, ADoubleClickOnTheWorkspaceRevealsTheImport)
{
    QWidget* viewport = form->MainArea().viewport();
    // A left double click on the empty workspace viewport, with local and global positions given
    // as Qt expects.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &click);
    EXPECT_TRUE(Action("ActImportData")->isVisible());
    // Revealed, but disabled while no room window exists.
    EXPECT_FALSE(Action("ActImportData")->isEnabled());
}

TEST_F(MainFormTest, UnitsAreOfferedOnlyWithoutAWorkingWindow)
{
    QMenu* options = Find<QMenu>(*form, "MenuOptions");
    // The test emits aboutToShow as the menu would before opening, then reads ActUnits' enabled
    // state.
    Q_EMIT options->aboutToShow();
    EXPECT_TRUE(Action("ActUnits")->isEnabled());
    Action("ActUnits")->trigger();
    EXPECT_EQ(dialogsRun, QStringList{QStringLiteral("TuOptions")});
    // A working window is now open, so units are no longer offered.
    Action("ActState")->trigger();
    Q_EMIT options->aboutToShow();
    EXPECT_FALSE(Action("ActUnits")->isEnabled());
}

TEST_F(MainFormTest, PrintNamesTheReportOfTheMode)
{
    Action("ActSeekSilencer")->trigger();
    // Per-band requirements select the report. Print and PDF each show one message naming it, and
    // the two texts match.
    document->Project().ReqPerBand = true;
    test::ScriptedMessages boxes({DialogResult::OK, DialogResult::OK});
    Action("ActPrint")->trigger();
    Action("ActPDFtoFile")->trigger();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("\"SeekSilencerFreq\"")));
    EXPECT_EQ(boxes.texts[1], boxes.texts[0]);
}

TEST_F(MainFormTest, HelpOpensTheManualAndAboutShowsTheVersion)
{
    UrlCatcher catcher;
    // Routes file URLs to catcher.open instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // Without the manual in the program folder, a message is expected instead and answered with
    // OK.
    const bool manual = QFile::exists(ProgramFolder() + QStringLiteral("Manual.pdf"));
    test::ScriptedMessages boxes(manual ? std::vector<DialogResult>{}
                                        : std::vector<DialogResult>{DialogResult::OK});
    Action("ActHelpManual")->trigger();
    // Unset at once, so the handler never points at the catcher once it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (manual) {
        EXPECT_EQ(catcher.opened,
                  QList<QUrl>{QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("Manual.pdf"))});
    }

    // A runner for the About dialog that shows it, checks its labels against the version texts,
    // saves a screenshot and accepts it.
    SetDialogRunner([](QDialog& about) {
        about.show();
        EXPECT_EQ(about.windowTitle(), QStringLiteral("Zentrasound"));
        EXPECT_EQ(Find<QLabel>(about, "VersionText")->text(), FileVersionText());
        EXPECT_EQ(Find<QLabel>(about, "BuildText")->text(), FileBuildText());
        EXPECT_EQ(Find<QLabel>(about, "lblVersion")->text(), LanguageText(16970));
        test::SaveScreenshot(about, QStringLiteral("aboutbox"));
        return int(QDialog::Accepted);
    });
    Action("ActHelpAbout")->trigger();
}

TEST_F(MainFormTest, AChangedProjectIsCopiedForRecoveryAndTheCopyIsOffered)
{
    // Begin must report a clean start, with no copy left from before.
    RecoveryFile recovery(folder.path(QStringLiteral("recovery")));
    ASSERT_EQ(recovery.Begin(), RecoveryFile::Start::Clean);
    // A second form over the same document, built with the recovery file.
    TMainForm withRecovery(*document, RunMode::Normal, &recovery);
    // A short delay, so a copy is written well within the 200 ms wait below.
    withRecovery.SetRecoveryDelay(10);
    document->Project().ProjectName = QStringLiteral("Unsaved work");
    document->Project().CalcMode = CalculationMode::QuickList;
    document->SetChanged(true);
    // The event loop runs so the form's timers can fire and write the copy.
    QEventLoop wait;
    QTimer::singleShot(200, &wait, &QEventLoop::quit);
    wait.exec();
    ASSERT_TRUE(recovery.HasCopy());

    // The project is replaced first, so the restored name shows the copy was read back.
    document->NewProject();
    {
        test::ScriptedMessages boxes({DialogResult::Yes});
        EXPECT_TRUE(withRecovery.OfferRecovery());
        // The offer says the work was never saved, since the project had no file.
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("never saved")));
    }
    EXPECT_EQ(document->Project().ProjectName, QStringLiteral("Unsaved work"));
    EXPECT_TRUE(document->IsChanged());
    ASSERT_NE(withRecovery.WorkingWindow(), nullptr);
    EXPECT_EQ(withRecovery.WorkingWindow()->Mode(), CalculationMode::QuickList);
    // Ends the recovery session the test began.
    recovery.End();
}

} // namespace

#include "mainform_test.moc"
