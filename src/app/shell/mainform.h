#pragma once

// The main window: the workspace for the one working window, the menus and
// toolbars, the file commands, and the dialogs that live as long as it does.

#include "project/codes.h"
#include "shell/startup.h"
#include "shell/workingwindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace Ui {
class TMainForm;
}

namespace zs {

class ProjectDocument;
class RecoveryFile;
class TAboutBox;
class TImportDataFrm;
class TMainArea;
class TProjektFrm;
class TuOptions;

class TMainForm : public QMainWindow, public WorkingWindowHost
{
    Q_OBJECT

public:
    // `recovery` (may be null) receives a copy of the unsaved project a few seconds after each change.
    TMainForm(ProjectDocument& document, RunMode mode, RecoveryFile* recovery = nullptr,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // Creates the dialogs that live as long as the main window.
    void CreateLongLivedWindows();
    // Shows the window as it was left last time, maximised the first time.
    void ShowAtStart();

    ProjectDocument& Document() { return document_; }
    TMainArea& MainArea() { return *area_; }
    // The working window, or nullptr when none is open.
    TWorkingWindow* WorkingWindow() const { return working_; }

    // Opens the working window of a calculation mode (on the loaded project
    // when `fromFile`, otherwise after closing the current work). False when
    // the current work may not be given up.
    bool OpenWorkingWindow(const QString& caption, CalculationMode mode, bool fromFile);
    // Opens a project file without asking for it (command line, recent files):
    // a changed project is offered for saving first.
    bool OpenProjectFile(const QString& path);
    // Offers the copy an interrupted session left; true when it was opened.
    bool OfferRecovery();

    bool SaveProject(bool saveAs) override;
    void WorkingWindowClosed() override;

    // The working window's caption for a project of this mode read from a file.
    static QString CaptionOfMode(CalculationMode mode);

    const RememberedFolders& Folders() const { return folders_; }
    void SetFolders(const RememberedFolders& folders) { folders_ = folders; }
    QStringList RecentFiles() const;
    // How long after a change the recovery copy is written.
    void SetRecoveryDelay(int milliseconds) { recoveryTimer_.setInterval(milliseconds); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetCaptions();
    void ConnectActions();
    void UpdateCaption();
    void UpdateRecentMenu();
    void AddRecentFile(const QString& path);
    void FileOpen();
    // Asks to save a changed project before it is replaced; false when the user keeps it.
    bool MayGiveUpProject();
    void LoadProject(const QString& path);
    void Print(bool toPdf);
    void OpenManual();
    void StartWork(QAction* action, CalculationMode mode);
    void CloseWorkingWindow();
    void SetProjectCommandsEnabled(bool enabled);
    void ProjectTouched();
    void WriteRecoveryCopy();
    void SaveWindowState();

    std::unique_ptr<Ui::TMainForm> ui_;
    ProjectDocument& document_;
    RunMode mode_;
    RecoveryFile* recovery_;
    TMainArea* area_ = nullptr;
    QPointer<TWorkingWindow> working_;
    RememberedFolders folders_;
    QTimer recoveryTimer_;
    TAboutBox* aboutBox_ = nullptr;
    TProjektFrm* projektFrm_ = nullptr;
    TuOptions* uOptions_ = nullptr;
    TImportDataFrm* importDataFrm_ = nullptr;
};

} // namespace zs
