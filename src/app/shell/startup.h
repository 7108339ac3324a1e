#pragma once

// What the program does between starting and showing its main window, and
// again when it closes, apart from the windows themselves: the run mode, the
// project file named on the command line, the process-wide data, the
// remembered folders and the project-data flag.

#include <QString>
#include <QStringList>

#include <optional>

namespace zs {

enum class RunMode
{
    Normal,     // a user started the program, perhaps with a project file
    Automation, // "-Embedding": the duct-design program's server, no window shown
    Planora     // "-planora FOLDER": the CAD program's request, no window shown
};

// The run mode from the first argument after the program's name, compared exactly.
RunMode RunModeOf(const QStringList& arguments);

// The project file named on the command line: the arguments from the first up
// to the first empty one, joined with blanks and trimmed, so that a name with
// blanks split into several arguments arrives whole. Empty in the automation
// mode and without arguments.
QString ProjectFileArgument(const QStringList& arguments);

// Loads the language texts, the product stores, the text lists, the
// availability flags and the silencer names from the data folder. Nothing is
// half-built on failure: the stores are freed again and the message names the
// file and the reason.
std::optional<QString> LoadProgramData(const QString& dataFolder, RunMode mode);
// At close: writes the user's own stores (fans, own devices, generic sources)
// back to their files and frees every store. The message names what could not be written.
std::optional<QString> SaveProgramData();

// The folders the file dialogs start in: read from the machine's settings
// (the program folder when there are none), written back to the user's, which
// a normal user can write.
struct RememberedFolders
{
    QString projects; // "DefaultDir"
    QString pdf;      // "DefaultDirPDF"
};
RememberedFolders ReadRememberedFolders();
bool WriteRememberedFolders(const RememberedFolders& folders);

// Reads from the settings whether the project data dialog opens with every new working window.
bool ReadShowSettinsOnProjectStart();

} // namespace zs
