#pragma once

// The program's one project document: owns the current project, keeps it the
// current project of the core, loads and saves it, holds the changed flag and
// the undo history, and tells windows when the project is replaced or a part
// of it changed. Windows receive the document; they never keep a pointer to a
// project or its components across a replacement.

#include "project/codes.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace zs {

class VProject;

// The lists of a project a window shows (chains are named by mode and side).
enum class ProjectList
{
    Silencers,
    Accepted,
    Rejected
};

// What a change touched, so the document can tell the windows that show it.
struct ProjectPart
{
    enum class Kind
    {
        Data, // descriptive data, units, requirements: no list, chain or room
        List,
        Chain,
        Room
    };
    Kind kind = Kind::Data;
    ProjectList list = ProjectList::Silencers;
    CalculationMode mode = CalculationMode::Room;
    SystemSide side = SystemSide::Supply;

    static ProjectPart Data() { return {}; }
    static ProjectPart OfList(ProjectList list)
    {
        return {Kind::List, list, CalculationMode::Room, SystemSide::Supply};
    }
    static ProjectPart OfChain(CalculationMode mode, SystemSide side)
    {
        return {Kind::Chain, ProjectList::Silencers, mode, side};
    }
    static ProjectPart OfRoom(CalculationMode mode)
    {
        return {Kind::Room, ProjectList::Silencers, mode, SystemSide::Supply};
    }
};

// One undoable change of the project. Shaped like a Qt undo command (text,
// redo, undo, an id and merging for changes typed in one field), so a window
// layer that prefers QUndoStack can wrap it one to one.
class ProjectCommand
{
public:
    virtual ~ProjectCommand() = default;
    // What the change is called in the Undo and Redo commands.
    virtual QString Text() const = 0;
    virtual void Redo(VProject& project) = 0;
    virtual void Undo(VProject& project) = 0;
    // What the change touches.
    virtual ProjectPart Part() const { return ProjectPart::Data(); }
    // Commands with the same id >= 0 may merge with the one before them.
    virtual int Id() const { return -1; }
    // Takes the effect of `next` (already done) into this command; true when it did.
    virtual bool MergeWith(const ProjectCommand& next)
    {
        (void)next;
        return false;
    }
};

class ProjectDocument : public QObject
{
    Q_OBJECT

public:
    // Starts with a new project, made current.
    explicit ProjectDocument(QObject* parent = nullptr);
    ~ProjectDocument() override;

    VProject& Project() { return *project_; }
    const VProject& Project() const { return *project_; }

    // Replaces the project with a new one; the undo history is emptied and the
    // project no longer counts as loaded from a file.
    void NewProject();
    // Replaces the project with the file's. An old outdoor-room file is
    // converted on disk first, its original kept beside it; where the
    // converted file cannot be saved the project is converted in memory only
    // and counts as changed. Throws ProjectFileError and keeps the current
    // project when the file cannot be read.
    void Load(const QString& path);
    // Replaces the project with a recovered copy: it takes back the file name
    // it had and counts as changed, since it was never saved there.
    void Recover(const QString& copyPath, const QString& originalFileName);
    // Saves under the project's file name, or under `path`; the previous file
    // survives a failed save, which throws ProjectFileError and changes nothing.
    void Save();
    void SaveAs(const QString& path);
    QString FileName() const;

    // The current project was loaded from a file; the project data and room
    // windows then take the made-by and customer values from the project.
    bool ProjectFromFile() const { return projectFromFile_; }

    // The changed flag (the project's own): set by every change, cleared by
    // saving, and by undoing or redoing back to the state last saved.
    bool IsChanged() const;
    void SetChanged(bool changed);

    // Runs the command and keeps it for undo; redo history after it is dropped.
    void Execute(std::unique_ptr<ProjectCommand> command);
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < commands_.size(); }
    QString UndoText() const;
    QString RedoText() const;
    void Undo();
    void Redo();
    void ClearUndo();

    // For changes made without a command (a search filling the candidate
    // lists, a window recomputing a chain): tells the windows and, with
    // `marksChanged`, sets the changed flag.
    void NotifyChanged(const ProjectPart& part, bool marksChanged = true);

Q_SIGNALS:
    // The project was replaced: every window reads it anew.
    void projectReplaced();
    void dataChanged();
    void listChanged(zs::ProjectList list);
    void chainChanged(zs::CalculationMode mode, zs::SystemSide side);
    void roomChanged(zs::CalculationMode mode);
    void changedFlagChanged(bool changed);
    void undoStateChanged();

private:
    void Replace(std::unique_ptr<VProject> project);
    void Emit(const ProjectPart& part);
    void UpdateChanged(bool changed);

    std::unique_ptr<VProject> project_;
    std::vector<std::unique_ptr<ProjectCommand>> commands_;
    std::size_t index_ = 0;         // the commands before it are done
    std::ptrdiff_t cleanIndex_ = 0; // index_ when last saved; -1 when no undo leads back there
    bool projectFromFile_ = false;
};

} // namespace zs
