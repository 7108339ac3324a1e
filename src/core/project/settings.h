#pragma once

#include <QString>

namespace zs {

// The program's stored settings, by the key paths the program has always used
// ("\SOFTWARE\Vornal\Zentrasound", "\Software\Vornal\Units", ...). They live in
// the platform's native settings store: per user for the current-user keys,
// machine-wide for the local-machine keys. Backslashes separate key levels; the
// leading "SOFTWARE" is matched without regard to case, as the registry does.
enum class SettingsRoot
{
    CurrentUser,
    LocalMachine
};

// The text of a value; empty when the key or the value is absent.
QString ReadSetting(SettingsRoot root, const QString& keyPath, const QString& valueName);

// True when the key holds at least one value.
bool SettingsKeyExists(SettingsRoot root, const QString& keyPath);

// Writes a value (creating the key). Returns false when the store cannot be written.
bool WriteSetting(SettingsRoot root, const QString& keyPath, const QString& valueName, const QString& value);

// Key paths the program uses.
QString ZentrasoundKey();  // current user: project and customer defaults
QString UnitsKey();        // current user: unit choices
QString InstallationKey(); // local machine: "...\<version>\InstallationData"
QString DirectoriesKey();  // local machine: "...\<version>\Directories"

// For tests: keeps every setting in this folder while it lives, never the user's.
class ScopedSettingsFolder
{
public:
    explicit ScopedSettingsFolder(const QString& folder);
    ~ScopedSettingsFolder();
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    QString previous_;
};

} // namespace zs
