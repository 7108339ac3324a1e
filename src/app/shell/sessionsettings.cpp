/*
 * Keeps the recent project files and the main window's geometry in the current user's settings,
 * under subkeys of the program key. The recent list is stored as numbered values File1 to File8.
 * The With and Without helpers only change a list in memory, so callers must write it back.
 */
#include "shell/sessionsettings.h"

#include "project/settings.h"

#include <QDir>

namespace zs {

namespace {

QString RecentKey()
{
    return ZentrasoundKey() + QStringLiteral("\\RecentFiles");
}

QString WindowKey()
{
    return ZentrasoundKey() + QStringLiteral("\\MainWindow");
}

QString RecentValue(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

QStringList ReadRecentFiles()
{
    QStringList files;
    for (int i = 0; i < MaxRecentFiles; ++i) {
        const QString file = ReadSetting(SettingsRoot::CurrentUser, RecentKey(), RecentValue(i));
        // Empty and repeated entries are skipped, so gaps close up.
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    return files;
}

void WriteRecentFiles(const QStringList& files)
{
    // Every slot is written; value(i) gives an empty string past the list's end, which clears the
    // slots a longer list left.
    for (int i = 0; i < MaxRecentFiles; ++i)
        WriteSetting(SettingsRoot::CurrentUser, RecentKey(), RecentValue(i), files.value(i));
}

QStringList WithRecentFile(QStringList files, const QString& path)
{
    // Cleaned so that "a/./b.zps" and "a/b.zps" count as one entry.
    const QString clean = QDir::cleanPath(path);
    files.removeAll(clean);
    files.prepend(clean);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    return files;
}

QStringList WithoutRecentFile(QStringList files, const QString& path)
{
    files.removeAll(QDir::cleanPath(path));
    return files;
}

QByteArray ReadWindowGeometry()
{
    // A missing value decodes to an empty array.
    return QByteArray::fromBase64(
        ReadSetting(SettingsRoot::CurrentUser, WindowKey(), QStringLiteral("Geometry")).toLatin1());
}

void WriteWindowGeometry(const QByteArray& geometry)
{
    WriteSetting(SettingsRoot::CurrentUser, WindowKey(), QStringLiteral("Geometry"),
                 QString::fromLatin1(geometry.toBase64()));
}

} // namespace zs
