// Project reader: any bytes either load or fail with ProjectFileError; nothing
// crashes, and whatever loads can be written again. The element tree under it
// must write any document it reads so that reading that text gives the same
// text again.

#include "acoustics/messagesink.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "xml/xmltree.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static zs::ScopedSettingsFolder settings(folder.path());
    static zs::CapturedMessages messages;
    messages.texts.clear();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zs::XmlDocument document;
    if (document.setContent(bytes)) {
        const QByteArray written = document.toByteArray();
        zs::XmlDocument reread;
        if (!reread.setContent(written) || reread.toByteArray() != written)
            std::abort();
    }

    // Old files are converted in place, so every input gets a file of its own.
    const QString path = folder.filePath(QStringLiteral("input.zs4"));
    QFile::remove(path + QStringLiteral(".bak"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    try {
        std::unique_ptr<zs::VProject> project = zs::LoadProjectFile(path);
        zs::ProjectFileBytes(*project);
    } catch (const zs::ProjectFileError&) {
    }
    return 0;
}
