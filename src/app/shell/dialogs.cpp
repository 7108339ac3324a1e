/*
 * Routes modal dialogs and file dialogs through replaceable hooks kept in function-local statics.
 * RunDialog and ChooseFile call the installed runner or chooser when one is set, and otherwise
 * fall back to exec() or to a real QFileDialog built by ShowFileDialog. Each Set function swaps
 * its hook and hands back the previous one, so a caller can put it back afterwards.
 */
#include "shell/dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>

namespace zs {

namespace {

DialogRunner& Runner()
{
    static DialogRunner runner;
    return runner;
}

FileChooser& Chooser()
{
    static FileChooser chooser;
    return chooser;
}

// The kind picks the accept mode, default suffix and filters, and the dialog runs through
// RunDialog, so an installed runner also decides these dialogs.
QString ShowFileDialog(QWidget* parent, FileDialogKind kind, const QString& folder,
                       const QString& proposedName)
{
    QFileDialog dialog(parent);
    dialog.setDirectory(folder);
    dialog.setOption(QFileDialog::ReadOnly, false);
    switch (kind) {
    case FileDialogKind::OpenProject:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("zs4"));
        dialog.setNameFilters(
            {QStringLiteral("Zentrasound projects (*.zs4)"), QStringLiteral("XML files (*.xml)")});
        break;
    case FileDialogKind::SaveProject:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("zs4"));
        dialog.setNameFilter(QStringLiteral("Zentrasound projects (*.zs4)"));
        break;
    case FileDialogKind::SavePdf:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
        break;
    }
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    // A cancelled dialog, or an accepted one with nothing selected, gives an empty text; otherwise
    // the first selection is returned with redundant separators and dot segments removed.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::cleanPath(dialog.selectedFiles().first());
}

} // namespace

DialogRunner SetDialogRunner(DialogRunner runner)
{
    // std::exchange stores the new runner and returns the old one; installing an empty function
    // makes RunDialog use exec() again.
    return std::exchange(Runner(), std::move(runner));
}

int RunDialog(QDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

FileChooser SetFileChooser(FileChooser chooser)
{
    // Same exchange as for the runner; an empty chooser brings back the real file dialog.
    return std::exchange(Chooser(), std::move(chooser));
}

QString ChooseFile(QWidget* parent, FileDialogKind kind, const QString& folder, const QString& proposedName)
{
    if (Chooser())
        return Chooser()(kind, folder, proposedName);
    return ShowFileDialog(parent, kind, folder, proposedName);
}

} // namespace zs
