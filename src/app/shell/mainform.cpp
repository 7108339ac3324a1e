/*
 * The main window: it hosts at most one working window in a TMainArea and runs the file, print,
 * help and dialog commands. Starting a calculation mode, opening a file and accepting a recovery
 * copy all end in OpenWorkingWindow, which prepares the project and creates the window; the
 * window's closed signal clears working_ and shows the action toolbar again. Every change signal
 * from the document restarts a single-shot timer whose timeout writes or discards the recovery
 * copy. The dialog commands do nothing until CreateLongLivedWindows has run, and closeEvent asks
 * the working window first before storing folders and geometry and ending recovery.
 */
#include "shell/mainform.h"

#include "ui_mainform.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/projectfile.h"
#include "project/recovery.h"
#include "shell/aboutbox.h"
#include "shell/appstate.h"
#include "shell/dialogs.h"
#include "shell/importdatafrm.h"
#include "shell/mainarea.h"
#include "shell/messagedialog.h"
#include "shell/projektfrm.h"
#include "shell/sessionsettings.h"
#include "shell/uoptions.h"
#include "widgets/captions.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QUrl>

namespace zs {

namespace {

// How long after a change the recovery copy is written.
constexpr int RecoveryDelayMs = 3000;

// A fixed prefix joined to a language text; the same text serves as the action's caption and as
// its hint.
QString SeekSilencerCaption()
{
    return QStringLiteral("Lw: ") + LanguageText(12780);
}

QString SeekCatalogCaption()
{
    return LanguageText(3510) + QStringLiteral(": ") + LanguageText(12780);
}

// The report a print of this mode runs; empty when the mode has none.
QString ReportOfMode(const VProject& project)
{
    // In sound power mode, per-band requirements pick the frequency report; any mode not listed
    // gets an empty name, which makes Print return at once.
    switch (project.CalcMode) {
    case CalculationMode::SoundPower:
        return project.ReqPerBand ? QStringLiteral("SeekSilencerFreq") : QStringLiteral("SeekSilencerSum");
    case CalculationMode::QuickList:
        return QStringLiteral("SilencerPerformance");
    case CalculationMode::DraftixRequest:
        return QStringLiteral("SeekSilencerSum");
    case CalculationMode::Attenuation:
        return QStringLiteral("ReplaceSilencer");
    case CalculationMode::Room:
    case CalculationMode::Surroundings:
        return QStringLiteral("LocalCalc");
    default:
        return QString();
    }
}

} // namespace

// The document is held by reference and recovery may be null; every use of recovery_ below checks
// it first.
TMainForm::TMainForm(ProjectDocument& document, RunMode mode, RecoveryFile* recovery, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()), document_(document), mode_(mode),
      recovery_(recovery)
{
    ui_->setupUi(this);
    // The placeholder from the form is deleted and the workspace takes its place as the central
    // widget.
    area_ = new TMainArea(this);
    area_->setViewMode(QMdiArea::SubWindowView);
    delete ui_->CentralPlace;
    setCentralWidget(area_);
    // The action toolbar is placed before the main toolbar.
    insertToolBar(ui_->MainToolBar, ui_->ActionToolBar);

    // Toolbar buttons carry their action's name, and every action its picture.
    for (QAction* action : findChildren<QAction*>()) {
        // Only actions named with the Act prefix get a picture; the manual action uses the help
        // picture.
        if (!action->objectName().startsWith(QLatin1String("Act")))
            continue;
        const QString name = action == ui_->ActHelpManual ? QStringLiteral("ActHelp") : action->objectName();
        action->setIcon(ProgramIcon(name));
        for (QToolBar* bar : {ui_->MainToolBar, ui_->ActionToolBar}) {
            // A toolbar button gets the same object name as its action; an action not on that bar
            // has no button and is skipped.
            if (QWidget* button = bar->widgetForAction(action))
                button->setObjectName(action->objectName());
        }
    }
    setWindowIcon(ProgramIcon(QStringLiteral("zentrasound")));

    // The background picture: a double click on the workspace reveals the data import.
    area_->SetBackgroundPicture(QDir(ImagesDir()).filePath(QStringLiteral("bkg.jpg")));
    // The background picture's load result is not checked; without a picture the workspace shows
    // only its dark fill.
    connect(area_, &TMainArea::backgroundDoubleClicked, this,
            [this] { ui_->ActImportData->setVisible(true); });

    // Whether the room command is visible comes from the project at start.
    ui_->ActRoom->setVisible(document_.Project().RoomCommandVisible());
    // Remembered folders and the show-settings flag are read from the settings before any command
    // can use them.
    folders_ = ReadRememberedFolders();
    SetShowSettinsOnProjectStart(ReadShowSettinsOnProjectStart());

    SetCaptions();
    ConnectActions();
    UpdateRecentMenu();
    UpdateCaption();

    // Single shot: each project change restarts the timer, so the copy is written RecoveryDelayMs
    // after the last of a burst of changes.
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(RecoveryDelayMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, &TMainForm::WriteRecoveryCopy);
    // The modified flag drives the [*] marker that UpdateCaption puts in the title.
    connect(&document_, &ProjectDocument::changedFlagChanged, this, [this](bool changed) {
        setWindowModified(changed);
        ProjectTouched();
    });
    // A replaced project gets a new caption, because its file name and version may differ.
    connect(&document_, &ProjectDocument::projectReplaced, this, [this] {
        UpdateCaption();
        ProjectTouched();
    });
    connect(&document_, &ProjectDocument::dataChanged, this, &TMainForm::ProjectTouched);
    connect(&document_, &ProjectDocument::listChanged, this, &TMainForm::ProjectTouched);
    connect(&document_, &ProjectDocument::chainChanged, this, &TMainForm::ProjectTouched);
    connect(&document_, &ProjectDocument::roomChanged, this, &TMainForm::ProjectTouched);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateLongLivedWindows()
{
    // The dialogs are children of the main window and are reused for each opening; until this runs
    // their pointers are null and their commands do nothing.
    aboutBox_ = new TAboutBox(this);
    aboutBox_->setObjectName(QStringLiteral("TAboutBox"));
    projektFrm_ = new TProjektFrm(document_, this);
    projektFrm_->setObjectName(QStringLiteral("TProjektFrm"));
    uOptions_ = new TuOptions(document_, this);
    uOptions_->setObjectName(QStringLiteral("TuOptions"));
    importDataFrm_ = new TImportDataFrm(this);
    importDataFrm_->setObjectName(QStringLiteral("TImportDataFrm"));
}

void TMainForm::ShowAtStart()
{
    // Saved geometry is used only when it restores; with none, or when restoring fails, the window
    // opens maximized.
    const QByteArray geometry = ReadWindowGeometry();
    if (!geometry.isEmpty() && restoreGeometry(geometry))
        show();
    else
        showMaximized();
}

void TMainForm::SetCaptions()
{
    // Captions are looked up by object name from language texts; the composed captions below are
    // set directly.
    zs::SetCaptions(*this, {{"MenuFile", 360},
                            {"ActFileOpen", 5100},
                            {"ActFileSave", 4800},
                            {"ActFileSaveAs", 4790},
                            {"ActPrint", 10700},
                            {"ActFileExit", 1630},
                            {"MenuActions", 11690},
                            {"ActState", 14820},
                            {"ActRoom", 21440},
                            {"MenuOptions", 8200},
                            {"ActUnits", 12330},
                            {"MenuHelp", 5120},
                            {"ActHelpAbout", 8160},
                            {"ActProjectData", 8550}});
    ui_->ActSeekSilencer->setText(SeekSilencerCaption());
    ui_->ActSeekCatalog->setText(SeekCatalogCaption());
    ui_->ActPDFtoFile->setText(LanguageText(10630) + QStringLiteral(" PDF"));
    ui_->ActImportData->setText(QStringLiteral("Data import"));
    // The ampersand mnemonic marker is removed from the help text before it is joined to the
    // title.
    ui_->ActHelpManual->setText(ApplicationTitle() + QLatin1Char(' ') +
                                LanguageText(5120).remove(QLatin1Char('&')));

    // Hints: the Part's language texts, or the caption itself.
    const std::pair<QAction*, QString> hints[] = {
        {ui_->ActFileOpen, LanguageText(5090)},
        {ui_->ActFileSave, LanguageText(4800)},
        {ui_->ActFileSaveAs, LanguageText(4790)},
        {ui_->ActPrint, LanguageText(13720)},
        {ui_->ActPDFtoFile, LanguageText(10630) + QStringLiteral(" PDF")},
        {ui_->ActSeekSilencer, SeekSilencerCaption()},
        {ui_->ActSeekCatalog, SeekCatalogCaption()},
        {ui_->ActState, LanguageText(14820)},
        {ui_->ActRoom, LanguageText(21440)},
        {ui_->ActProjectData, LanguageText(8550)},
        {ui_->ActHelpAbout, LanguageText(8160)},
    };
    // Each action gets the same text as both its tooltip and its status tip.
    for (const auto& [action, hint] : hints) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

void TMainForm::ConnectActions()
{
    connect(ui_->ActFileOpen, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(ui_->ActFileSave, &QAction::triggered, this, [this] { SaveProject(false); });
    connect(ui_->ActFileSaveAs, &QAction::triggered, this, [this] { SaveProject(true); });
    connect(ui_->ActPrint, &QAction::triggered, this, [this] { Print(false); });
    connect(ui_->ActPDFtoFile, &QAction::triggered, this, [this] { Print(true); });
    connect(ui_->ActFileExit, &QAction::triggered, this, &QWidget::close);
    // Each mode action goes through StartWork with its own mode and passes its caption on to the
    // working window.
    connect(ui_->ActSeekSilencer, &QAction::triggered, this,
            [this] { StartWork(ui_->ActSeekSilencer, CalculationMode::SoundPower); });
    connect(ui_->ActSeekCatalog, &QAction::triggered, this,
            [this] { StartWork(ui_->ActSeekCatalog, CalculationMode::Attenuation); });
    connect(ui_->ActState, &QAction::triggered, this,
            [this] { StartWork(ui_->ActState, CalculationMode::QuickList); });
    connect(ui_->ActRoom, &QAction::triggered, this,
            [this] { StartWork(ui_->ActRoom, CalculationMode::Room); });
    // RunDialog lets tests answer these dialogs without a modal loop.
    connect(ui_->ActProjectData, &QAction::triggered, this, [this] {
        if (projektFrm_)
            RunDialog(*projektFrm_);
    });
    connect(ui_->ActUnits, &QAction::triggered, this, [this] {
        if (uOptions_)
            RunDialog(*uOptions_);
    });
    connect(ui_->ActImportData, &QAction::triggered, this, [this] {
        if (!importDataFrm_)
            return;
        importDataFrm_->SetStartFolder(folders_.projects);
        RunDialog(*importDataFrm_);
    });
    connect(ui_->ActHelpManual, &QAction::triggered, this, &TMainForm::OpenManual);
    connect(ui_->ActHelpAbout, &QAction::triggered, this, [this] {
        if (aboutBox_)
            RunDialog(*aboutBox_);
    });
    // Units only while no working window is open.
    connect(ui_->MenuOptions, &QMenu::aboutToShow, this, [this] { ui_->ActUnits->setEnabled(!working_); });
}

QString TMainForm::CaptionOfMode(CalculationMode mode)
{
    // The caption of a window opened from a file follows the mode stored in the project; modes
    // without a caption give an empty title.
    switch (mode) {
    case CalculationMode::SoundPower:
        return SeekSilencerCaption();
    case CalculationMode::QuickList:
        return LanguageText(14820);
    case CalculationMode::Room:
    case CalculationMode::Surroundings:
        return LanguageText(21440);
    case CalculationMode::Attenuation:
        return LanguageText(12780);
    default:
        return QString();
    }
}

void TMainForm::UpdateCaption()
{
    const VProject& project = document_.Project();
    // An unsaved project shows the program's file version; a saved one shows the version stored in
    // it and its native path. The [*] shows only while the window is marked modified.
    QString caption = ApplicationTitle() + QLatin1Char(' ');
    if (project.FileName.isEmpty())
        caption += FileVersionText();
    else
        caption +=
            project.ProgramVersion + QStringLiteral(" - ") + QDir::toNativeSeparators(project.FileName);
    setWindowTitle(caption + QStringLiteral("[*]"));
    setWindowModified(document_.IsChanged());
}

QStringList TMainForm::RecentFiles() const
{
    return ReadRecentFiles();
}

void TMainForm::AddRecentFile(const QString& path)
{
    // The path is made absolute before WithRecentFile merges it, so the stored list holds absolute
    // paths.
    WriteRecentFiles(WithRecentFile(ReadRecentFiles(), QFileInfo(path).absoluteFilePath()));
    UpdateRecentMenu();
}

void TMainForm::UpdateRecentMenu()
{
    QMenu* menu = ui_->MenuRecent;
    // An entry may be the one whose command is running: it goes once that has returned.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    const QStringList files = ReadRecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // Entries are numbered from 1 as mnemonics, and ampersands in file names are doubled so
        // they show literally; A&B.zs4 as the second entry becomes "&2  A&&B.zs4".
        QAction* action = menu->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(
            QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"))));
        action->setObjectName(QStringLiteral("ActRecent%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so each entry opens its own file.
        connect(action, &QAction::triggered, this, [this, path] { OpenProjectFile(path); });
    }
    if (!files.isEmpty()) {
        menu->addSeparator();
        QAction* clear = menu->addAction(QStringLiteral("&Clear list"));
        clear->setObjectName(QStringLiteral("ActRecentClear"));
        connect(clear, &QAction::triggered, this, [this] {
            WriteRecentFiles({});
            UpdateRecentMenu();
        });
    }
    // With no recent files the submenu holds nothing and is disabled.
    menu->setEnabled(!files.isEmpty());
}

void TMainForm::SetProjectCommandsEnabled(bool enabled)
{
    for (QAction* action : {ui_->ActFileSave, ui_->ActFileSaveAs, ui_->ActPrint, ui_->ActPDFtoFile})
        action->setEnabled(enabled);
}

void TMainForm::StartWork(QAction* action, CalculationMode mode)
{
    // The toolbar is hidden first and shown again only when no window was opened and none is left
    // open.
    ui_->ActionToolBar->hide();
    if (!OpenWorkingWindow(action->text(), mode, false) && !working_)
        ui_->ActionToolBar->show();
}

bool TMainForm::OpenWorkingWindow(const QString& caption, CalculationMode mode, bool fromFile)
{
    // Go-ahead: the loaded project, or the current work given up.
    bool goAhead = true;
    // Without a file and with no working window, a new project is created but keeps the old noise
    // unit. With a working window open, the project is first marked changed and then the window's
    // CloseQuery decides; a refusal leaves goAhead false and the old window stays.
    if (!fromFile) {
        if (!working_) {
            const QString levelUnit = document_.Project().NoiseUnit();
            document_.NewProject();
            document_.Project().SetNoiseUnit(levelUnit);
        } else {
            document_.SetChanged(true);
            goAhead = working_->CloseQuery();
            if (goAhead)
                CloseWorkingWindow();
        }
    }
    // When the user asked for it, the project data dialog runs before the mode is stored.
    if (goAhead && ShowSettinsOnProjectStart() && projektFrm_)
        RunDialog(*projektFrm_);
    // The mode is stored and side and placement are set to supply, for new work and for a loaded
    // project alike.
    if (goAhead) {
        VProject& project = document_.Project();
        project.CalcMode = mode;
        project.System = SystemSide::Supply;
        project.Placement = PlacementCode::Supply;
    }
    switch (mode) {
    case CalculationMode::SoundPower:
    case CalculationMode::QuickList:
    case CalculationMode::Attenuation:
    case CalculationMode::Room:
    case CalculationMode::Surroundings: {
        // Room modes enable the import command even when the user gave up opening the window.
        if (IsRoomMode(mode))
            ui_->ActImportData->setEnabled(true);
        if (!goAhead)
            break;
        // The subwindow deletes itself on close, and the window's closed signal resets the main
        // window's state through WorkingWindowClosed.
        auto* window = new TPlaceholderWindow(document_, *this, mode);
        window->setWindowTitle(caption);
        QMdiSubWindow* sub = area_->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(QStringLiteral("WorkingWindowFrame"));
        connect(window, &TWorkingWindow::closed, this, &TMainForm::WorkingWindowClosed);
        working_ = window;
        ui_->ActionToolBar->hide();
        sub->showMaximized();
        // A loaded project is shown as it is; otherwise new work starts.
        if (fromFile)
            window->ShowLoadedProject();
        else
            window->StartNewWork();
        break;
    }
    default:
        break;
    }
    SetProjectCommandsEnabled(true);
    return goAhead;
}

void TMainForm::CloseWorkingWindow()
{
    if (!working_)
        return;
    // working_ is not cleared here; WorkingWindowClosed does that when the window reports it has
    // closed.
    TWorkingWindow* window = working_;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void TMainForm::WorkingWindowClosed()
{
    // The action toolbar comes back and the project commands are disabled until the next window
    // opens.
    working_ = nullptr;
    ui_->ActionToolBar->show();
    SetProjectCommandsEnabled(false);
    UpdateCaption();
}

void TMainForm::FileOpen()
{
    // The file first: a cancelled dialog changes nothing.
    const QString path = ChooseFile(this, FileDialogKind::OpenProject, folders_.projects, QString());
    if (path.isEmpty())
        return;
    if (!MayGiveUpProject())
        return;
    // The folder is remembered only once the user has agreed to give up the current project.
    folders_.projects = QFileInfo(path).absolutePath();
    LoadProject(path);
}

bool TMainForm::MayGiveUpProject()
{
    // An unchanged project can be given up without asking.
    if (!document_.IsChanged())
        return true;
    // The working window asks; without one (project data edited before any work) the main window does.
    return working_ ? working_->CloseQuery() : QueryCloseProject(document_, *this);
}

bool TMainForm::OpenProjectFile(const QString& path)
{
    if (!MayGiveUpProject())
        return false;
    LoadProject(path);
    // LoadProject reports failures only by message, so success is read back from the document.
    return document_.ProjectFromFile();
}

void TMainForm::LoadProject(const QString& path)
{
    // The project is replaced and the working window closed before loading, so a failed load ends
    // with a new project and no working window.
    document_.NewProject();
    CloseWorkingWindow();
    try {
        document_.Load(path);
    } catch (const ProjectFileError& e) {
        // A file that no longer exists is dropped from the recent list; other load errors keep it
        // there.
        if (!QFileInfo::exists(path)) {
            WriteRecentFiles(WithoutRecentFile(ReadRecentFiles(), QFileInfo(path).absoluteFilePath()));
            UpdateRecentMenu();
        }
        ShowErrorMessage(e.text());
        return;
    }
    AddRecentFile(path);
    UpdateCaption();
    const CalculationMode mode = document_.Project().CalcMode;
    // The window opens in the mode stored in the loaded file.
    OpenWorkingWindow(CaptionOfMode(mode), mode, true);
}

bool TMainForm::OfferRecovery()
{
    // Without a recovery object or a kept copy there is nothing to offer.
    if (!recovery_ || !recovery_->HasCopy())
        return false;
    const QString name = recovery_->CopyOriginalName();
    // A copy with no original name comes from a project that was never saved.
    const QString what = name.isEmpty() ? QStringLiteral("a project that was never saved")
                                        : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(name));
    const QString text =
        QStringLiteral("%1 did not close normally last time. Unsaved changes to %2 from %3 were kept.\n\n"
                       "Open them now? No discards them.")
            .arg(ApplicationTitle(), what, QLocale().toString(recovery_->CopyTime(), QLocale::ShortFormat));
    // Any answer but Yes, closing the box included, discards the copy.
    if (ShowMessageDialog(ApplicationTitle(), text, MessageKind::Confirmation, 0, DialogResult::OK,
                          {DialogResult::Yes, DialogResult::No}) != DialogResult::Yes) {
        recovery_->Discard();
        return false;
    }
    try {
        document_.Recover(recovery_->CopyPath(), name);
    } catch (const ProjectFileError& e) {
        // A copy that fails to load is discarded as well.
        ShowErrorMessage(e.text());
        recovery_->Discard();
        return false;
    }
    UpdateCaption();
    const CalculationMode mode = document_.Project().CalcMode;
    OpenWorkingWindow(CaptionOfMode(mode), mode, true);
    return true;
}

bool TMainForm::SaveProject(bool saveAs)
{
    VProject& project = document_.Project();
    QString path = project.FileName;
    // A project never saved has no file name; its project name becomes the proposed name and the
    // save dialog is forced.
    if (path.isEmpty()) {
        path = project.ProjectName;
        saveAs = true;
    }
    if (saveAs) {
        path = ChooseFile(this, FileDialogKind::SaveProject, folders_.projects, path);
        if (path.isEmpty())
            return false;
        // The folder is remembered only when the user chose a path.
        folders_.projects = QFileInfo(path).absolutePath();
    }
    try {
        document_.SaveAs(path);
    } catch (const ProjectFileError& e) {
        ShowErrorMessage(e.text());
        return false;
    }
    AddRecentFile(path);
    UpdateCaption();
    // After a successful save the kept changes are in the file, so the recovery copy is discarded.
    if (recovery_)
        recovery_->Discard();
    return true;
}

void TMainForm::Print(bool toPdf)
{
    // Modes without a report make Print return without any message.
    const QString report = ReportOfMode(document_.Project());
    if (report.isEmpty())
        return;
    Q_UNUSED(toPdf);
    ShowMessageDialog(
        ApplicationTitle(),
        QStringLiteral("Printing is not available in this version yet.\n"
                       "The report \"%1\" of this project will be printed and written to PDF here.")
            .arg(report),
        MessageKind::Information, 0, DialogResult::OK, {DialogResult::OK});
}

void TMainForm::OpenManual()
{
    // The manual is looked for as the program folder directly followed by the file name.
    const QString manual = ProgramFolder() + QStringLiteral("Manual.pdf");
    if (!QFileInfo::exists(manual)) {
        ShowErrorMessage(
            QStringLiteral("The manual \"%1\" is missing.").arg(QDir::toNativeSeparators(manual)));
        return;
    }
    // openUrl fails when no program on the system opens the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ShowErrorMessage(
            QStringLiteral("No program is set up to show \"%1\".").arg(QDir::toNativeSeparators(manual)));
}

void TMainForm::ProjectTouched()
{
    // Only an active recovery restarts the timer; each call pushes the write RecoveryDelayMs
    // further away.
    if (recovery_ && recovery_->Active())
        recoveryTimer_.start();
}

void TMainForm::WriteRecoveryCopy()
{
    if (!recovery_)
        return;
    // When the project was saved in the meantime, its copy is discarded instead of written.
    if (document_.IsChanged())
        recovery_->Write(document_.Project());
    else
        recovery_->Discard();
}

void TMainForm::SaveWindowState()
{
    WriteWindowGeometry(saveGeometry());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // If the working window's CloseQuery refuses, the main window stays open and nothing is
    // stored.
    if (working_) {
        if (!working_->CloseQuery()) {
            event->ignore();
            return;
        }
        CloseWorkingWindow();
    }
    // Folders, geometry and recovery are handled only once closing is certain; the timer is
    // stopped before End, so no write fires after it.
    WriteRememberedFolders(folders_);
    SaveWindowState();
    recoveryTimer_.stop();
    if (recovery_)
        recovery_->End();
    event->accept();
}

} // namespace zs
