/*
 * Supplies the start-up and shutdown steps outside the windows. It reads the run mode and the
 * project file from the arguments. It loads and saves the process-wide library data, turning a
 * LibraryError into a message. It also reads and writes the remembered folders and the
 * project-dialog flag. A returned message means failure; nullopt means success.
 */
#include "shell/startup.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/settings.h"
#include "shell/messagedialog.h"

#include <QDir>

namespace zs {

namespace {

const QString DefaultDirName = QStringLiteral("DefaultDir");
const QString DefaultDirPdfName = QStringLiteral("DefaultDirPDF");

} // namespace

RunMode RunModeOf(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return RunMode::Normal;
    if (arguments.first() == QLatin1String("-Embedding"))
        return RunMode::Automation;
    if (arguments.first() == QLatin1String("-planora"))
        return RunMode::Planora;
    return RunMode::Normal;
}

QString ProjectFileArgument(const QStringList& arguments)
{
    if (RunModeOf(arguments) == RunMode::Automation)
        return QString();
    // For example, {"My", "Project.zps"} gives "My Project.zps", and {"a", "", "b"} gives "a".
    QString joined;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            break;
        joined += QLatin1Char(' ') + argument;
    }
    return joined.trimmed();
}

std::optional<QString> LoadProgramData(const QString& dataFolder, RunMode mode)
{
    // Without the texts every caption is empty, but the program still starts.
    LoadLanguageTexts(QDir(dataFolder).filePath(QStringLiteral("kelvalang.txt")));
    LoadButtonCaptions();
    // A LibraryError from any of the four steps frees whatever stores were built and returns its
    // text.
    try {
        CreateStartupStores(mode == RunMode::Planora, dataFolder);
        CreateTextLists();
        ComputeAvailability();
        FillSilencerNames();
    } catch (const LibraryError& e) {
        FreeStores();
        return e.text();
    }
    return std::nullopt;
}

std::optional<QString> SaveProgramData()
{
    try {
        SaveAndFreeStores();
    } catch (const LibraryError& e) {
        FreeStores();
        return e.text();
    }
    return std::nullopt;
}

RememberedFolders ReadRememberedFolders()
{
    // What this user's sessions wrote comes first, then what the installation set.
    for (const SettingsRoot root : {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine}) {
        // The first root whose directories key exists wins, even when its values are empty.
        if (SettingsKeyExists(root, DirectoriesKey()))
            return {ReadSetting(root, DirectoriesKey(), DefaultDirName),
                    ReadSetting(root, DirectoriesKey(), DefaultDirPdfName)};
    }
    return {ProgramFolder(), ProgramFolder()};
}

bool WriteRememberedFolders(const RememberedFolders& folders)
{
    // Both values are written before the results are combined, so a failed first write does not
    // skip the second.
    const bool pdf =
        WriteSetting(SettingsRoot::CurrentUser, DirectoriesKey(), DefaultDirPdfName, folders.pdf);
    const bool projects =
        WriteSetting(SettingsRoot::CurrentUser, DirectoriesKey(), DefaultDirName, folders.projects);
    return pdf && projects;
}

bool ReadShowSettinsOnProjectStart()
{
    // Anything but exactly "yes", a missing value included, reads as false.
    return ReadSetting(SettingsRoot::CurrentUser, ZentrasoundKey(),
                       QStringLiteral("ShowSettinsOnProjectStart")) == QLatin1String("yes");
}

} // namespace zs
