// Project reader: any bytes either load or fail with ProjectFileError; nothing
// crashes, and whatever loads can be written again.

#include "acoustics/messagesink.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static zs::ScopedSettingsFolder settings(folder.path());
    static zs::CapturedMessages messages;
    messages.texts.clear();

    // Old files are converted in place, so every input gets a file of its own.
    const QString path = folder.filePath(QStringLiteral("input.zs4"));
    QFile::remove(path + QStringLiteral(".bak"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        std::unique_ptr<zs::VProject> project = zs::LoadProjectFile(path);
        zs::ProjectDocument(*project);
    } catch (const zs::ProjectFileError&) {
    }
    return 0;
}
