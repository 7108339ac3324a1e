#pragma once

// How the program runs its modal dialogs and file dialogs. Tests install
// their own runner and chooser, so no test waits on a real modal loop.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace zs {

// Runs a modal dialog and returns its result (QDialog::Accepted, Rejected, ...).
using DialogRunner = std::function<int(QDialog&)>;
// Installs a runner and returns the previous one; an empty one restores exec().
DialogRunner SetDialogRunner(DialogRunner runner);
int RunDialog(QDialog& dialog);

// The file dialogs of the main window.
enum class FileDialogKind
{
    OpenProject, // "*.zs4" and "*.xml", the file must exist
    SaveProject, // "*.zs4", asks before overwriting
    SavePdf      // "*.pdf", asks before overwriting
};
// Returns the chosen path, or an empty text when the user cancelled.
using FileChooser =
    std::function<QString(FileDialogKind kind, const QString& folder, const QString& proposedName)>;
FileChooser SetFileChooser(FileChooser chooser);
QString ChooseFile(QWidget* parent, FileDialogKind kind, const QString& folder, const QString& proposedName);

} // namespace zs
