#pragma once

// The working windows: the one MDI child of the main window that holds the
// current work (a selection list, a room). They share one close protocol: a
// changed project is offered for saving, and closing it resets the project.

#include "project/codes.h"

#include <QWidget>

namespace zs {

class ProjectDocument;

// What a working window needs of the main window.
class WorkingWindowHost
{
public:
    virtual ~WorkingWindowHost() = default;
    // Saves the project (save as when it has no file name); true when it was written.
    virtual bool SaveProject(bool saveAs) = 0;
    // The working window has closed.
    virtual void WorkingWindowClosed() = 0;
};

// Asks whether the current work may be given up: a changed project is
// offered for saving (Yes saves, No discards, Cancel keeps it). When it may,
// a project that was offered is replaced by a fresh one. A save that does not
// complete keeps the work.
bool QueryCloseProject(ProjectDocument& document, WorkingWindowHost& host);

class TWorkingWindow : public QWidget
{
    Q_OBJECT

public:
    TWorkingWindow(ProjectDocument& document, WorkingWindowHost& host, CalculationMode mode,
                   QWidget* parent = nullptr);

    CalculationMode Mode() const { return mode_; }

    // The close query: true when the window may close. Once it agreed,
    // closing the window asks nothing more.
    bool CloseQuery();

    // Shows the project just loaded from a file.
    virtual void ShowLoadedProject() {}
    // Starts the window's first task on a new project (a new search).
    virtual void StartNewWork() {}

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

    ProjectDocument& document_;
    WorkingWindowHost& host_;

private:
    CalculationMode mode_;
    bool agreed_ = false;
};

// Holds the place of a working window that is still to come, and says what it will hold.
class TPlaceholderWindow : public TWorkingWindow
{
    Q_OBJECT

public:
    TPlaceholderWindow(ProjectDocument& document, WorkingWindowHost& host, CalculationMode mode,
                       QWidget* parent = nullptr);
};

} // namespace zs
