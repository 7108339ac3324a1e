/*
 * Reads and writes settings by registry-style key paths. Store opens a new QSettings object for
 * every call: INI files in the override folder while a ScopedSettingsFolder sets one, otherwise
 * the native store in user or system scope. SettingsKey turns backslash key paths into
 * slash-separated QSettings keys, and the key functions build the paths the program uses.
 */
#include "project/settings.h"

#include "acoustics/textutil.h"

#include <QSettings>
#include <QStringList>

#include <memory>

namespace zs {

namespace {

QString& SettingsFolderOverride()
{
    // This is one static string shared by every call; while it is empty, the native store is used.
    static QString folder;
    return folder;
}

std::unique_ptr<QSettings> Store(SettingsRoot root)
{
    const QString& folder = SettingsFolderOverride();
    const auto scope = root == SettingsRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope;
    if (!folder.isEmpty()) {
        const QString file = folder + (root == SettingsRoot::CurrentUser ? QStringLiteral("/user.conf")
                                                                         : QStringLiteral("/machine.conf"));
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::NativeFormat, scope, QStringLiteral("Vornal"),
                                       QStringLiteral("Zentrasound"));
}

// "\Software\Vornal\Units" -> "SOFTWARE/Vornal/Units/<value>"
QString SettingsKey(const QString& keyPath, const QString& valueName)
{
    // SkipEmptyParts drops the empty part before the leading backslash. For example,
    // "\Software\A\Units" with value "Unit" becomes "SOFTWARE/A/Units/Unit".
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("software"), Qt::CaseInsensitive) == 0)
        parts.first() = QStringLiteral("SOFTWARE");
    parts.append(valueName);
    return parts.join(QLatin1Char('/'));
}

QString VersionKey(const QString& leaf)
{
    // The file version text sits between the program key and the leaf, so each version has its own
    // installation and directory keys.
    return QStringLiteral("\\SOFTWARE\\Vornal\\Zentrasound\\") + FileVersionText() + QLatin1Char('\\') + leaf;
}

} // namespace

QString ReadSetting(SettingsRoot root, const QString& keyPath, const QString& valueName)
{
    return Store(root)->value(SettingsKey(keyPath, valueName)).toString();
}

bool SettingsKeyExists(SettingsRoot root, const QString& keyPath)
{
    auto store = Store(root);
    QString group = SettingsKey(keyPath, QString());
    // An empty key path gives an empty group, so any stored value at the root counts.
    group.chop(1); // the separator before the empty value name
    store->beginGroup(group);
    return !store->allKeys().isEmpty();
}

bool WriteSetting(SettingsRoot root, const QString& keyPath, const QString& valueName, const QString& value)
{
    auto store = Store(root);
    store->setValue(SettingsKey(keyPath, valueName), value);
    // The write is synced at once so that status() reports whether it reached storage.
    store->sync();
    return store->status() == QSettings::NoError;
}

QString ZentrasoundKey()
{
    return QStringLiteral("\\SOFTWARE\\Vornal\\Zentrasound");
}

QString UnitsKey()
{
    return QStringLiteral("\\Software\\Vornal\\Units");
}

QString InstallationKey()
{
    return VersionKey(QStringLiteral("InstallationData"));
}

QString DirectoriesKey()
{
    return VersionKey(QStringLiteral("Directories"));
}

// The previous folder is saved and put back in the destructor, so nested scopes unwind in order.
ScopedSettingsFolder::ScopedSettingsFolder(const QString& folder) : previous_(SettingsFolderOverride())
{
    SettingsFolderOverride() = folder;
}

ScopedSettingsFolder::~ScopedSettingsFolder()
{
    SettingsFolderOverride() = previous_;
}

} // namespace zs
