/*
 * Owns the VProject and keeps it registered as the current project. It runs a linear undo stack:
 * commands_ holds done and undone commands, and index_ splits them. cleanIndex_ records index_ at
 * the last save or load, so Execute, Undo and Redo can recompute the changed flag by comparing the
 * two. Replace resets the history and flag and emits the replacement signals. UpdateChanged emits
 * only on a real change of the flag.
 */
#include "project/projectdocument.h"

#include "project/project.h"
#include "project/projectfile.h"

namespace zs {

ProjectDocument::ProjectDocument(QObject* parent) : QObject(parent)
{
    project_ = std::make_unique<VProject>();
    SetCurrentProject(project_.get());
}

ProjectDocument::~ProjectDocument()
{
    if (CurrentProject() == project_.get())
        SetCurrentProject(nullptr);
}

void ProjectDocument::NewProject()
{
    projectFromFile_ = false;
    Replace(std::make_unique<VProject>());
}

void ProjectDocument::Load(const QString& path)
{
    std::unique_ptr<VProject> loaded = LoadProjectFile(path, OldFileConversion::InPlace);
    // The flag is read before Replace, because Replace clears it.
    const bool differsFromFile = loaded->Changed; // converted in memory only
    projectFromFile_ = true;
    Replace(std::move(loaded));
    if (differsFromFile)
        SetChanged(true);
}

void ProjectDocument::Recover(const QString& copyPath, const QString& originalFileName)
{
    std::unique_ptr<VProject> recovered = LoadProjectFile(copyPath);
    recovered->FileName = originalFileName;
    projectFromFile_ = true;
    Replace(std::move(recovered));
    SetChanged(true);
}

void ProjectDocument::Save()
{
    SaveAs(project_->FileName);
}

void ProjectDocument::SaveAs(const QString& path)
{
    const bool wasChanged = IsChanged();
    // If writing throws, cleanIndex_ is not updated and no signal is sent.
    WriteProjectFile(*project_, path); // clears the project's changed flag
    cleanIndex_ = static_cast<std::ptrdiff_t>(index_);
    // WriteProjectFile clears the flag directly, bypassing UpdateChanged, so the signal is sent
    // here, and only when the flag was set before.
    if (wasChanged)
        Q_EMIT changedFlagChanged(false);
}

QString ProjectDocument::FileName() const
{
    return project_->FileName;
}

bool ProjectDocument::IsChanged() const
{
    return project_->Changed;
}

void ProjectDocument::SetChanged(bool changed)
{
    // -1 matches no index, so no Undo or Redo can return the document to the unchanged state.
    cleanIndex_ = changed ? -1 : static_cast<std::ptrdiff_t>(index_);
    UpdateChanged(changed);
}

void ProjectDocument::Execute(std::unique_ptr<ProjectCommand> command)
{
    command->Redo(*project_);
    const ProjectPart part = command->Part();
    // Truncating to index_ drops the undone commands. If the saved state lay among them, it can no
    // longer be reached. For example, saved at 3, undone to 1, then a new command sets cleanIndex_
    // to -1.
    commands_.resize(index_); // the redo history is gone
    if (cleanIndex_ > static_cast<std::ptrdiff_t>(index_))
        cleanIndex_ = -1;
    ProjectCommand* previous = index_ > 0 ? commands_[index_ - 1].get() : nullptr;
    // Merging is refused when the previous command ends exactly at the saved state. Merging there
    // would alter that command's effect while index_ still equals cleanIndex_, so undoing back
    // would wrongly count as unchanged.
    const bool merged = previous && command->Id() >= 0 && previous->Id() == command->Id() &&
                        cleanIndex_ != static_cast<std::ptrdiff_t>(index_) && previous->MergeWith(*command);
    // A merged command is not stored and is destroyed at the end of the call, and index_ stays the
    // same.
    if (!merged) {
        commands_.push_back(std::move(command));
        ++index_;
    }
    Emit(part);
    UpdateChanged(static_cast<std::ptrdiff_t>(index_) != cleanIndex_);
    Q_EMIT undoStateChanged();
}

QString ProjectDocument::UndoText() const
{
    return CanUndo() ? commands_[index_ - 1]->Text() : QString();
}

QString ProjectDocument::RedoText() const
{
    return CanRedo() ? commands_[index_]->Text() : QString();
}

void ProjectDocument::Undo()
{
    if (!CanUndo())
        return;
    // The pre-decrement selects the last done command, and index_ then points at it as the first
    // redoable one.
    ProjectCommand& command = *commands_[--index_];
    command.Undo(*project_);
    Emit(command.Part());
    UpdateChanged(static_cast<std::ptrdiff_t>(index_) != cleanIndex_);
    Q_EMIT undoStateChanged();
}

void ProjectDocument::Redo()
{
    if (!CanRedo())
        return;
    // The post-increment redoes the first undone command and then counts it as done.
    ProjectCommand& command = *commands_[index_++];
    command.Redo(*project_);
    Emit(command.Part());
    UpdateChanged(static_cast<std::ptrdiff_t>(index_) != cleanIndex_);
    Q_EMIT undoStateChanged();
}

void ProjectDocument::ClearUndo()
{
    commands_.clear();
    index_ = 0;
    // A project marked changed has no clean index. Otherwise, the empty history at 0 is the saved
    // state.
    cleanIndex_ = project_->Changed ? -1 : 0;
    Q_EMIT undoStateChanged();
}

void ProjectDocument::NotifyChanged(const ProjectPart& part, bool marksChanged)
{
    Emit(part);
    if (marksChanged)
        SetChanged(true);
}

void ProjectDocument::Replace(std::unique_ptr<VProject> project)
{
    // The old project lives until every window has let go of it.
    std::unique_ptr<VProject> old = std::exchange(project_, std::move(project));
    // The new project is made current before the old one is destroyed. The old project's
    // destructor then sees a different current project and leaves the pointer untouched.
    SetCurrentProject(project_.get());
    commands_.clear();
    index_ = 0;
    cleanIndex_ = 0;
    project_->Changed = false;
    Q_EMIT projectReplaced();
    Q_EMIT changedFlagChanged(false);
    Q_EMIT undoStateChanged();
}

void ProjectDocument::Emit(const ProjectPart& part)
{
    switch (part.kind) {
    case ProjectPart::Kind::Data:
        Q_EMIT dataChanged();
        break;
    case ProjectPart::Kind::List:
        Q_EMIT listChanged(part.list);
        break;
    case ProjectPart::Kind::Chain:
        Q_EMIT chainChanged(part.mode, part.side);
        break;
    case ProjectPart::Kind::Room:
        Q_EMIT roomChanged(part.mode);
        break;
    }
}

void ProjectDocument::UpdateChanged(bool changed)
{
    // Returning early avoids emitting changedFlagChanged when the value stays the same.
    if (project_->Changed == changed)
        return;
    project_->Changed = changed;
    Q_EMIT changedFlagChanged(changed);
}

} // namespace zs
