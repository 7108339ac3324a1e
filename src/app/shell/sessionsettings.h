#pragma once

// What the program remembers of the user's sessions besides the remembered
// folders: the recently used project files and the main window's place.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zs {

inline constexpr int MaxRecentFiles = 8;

// The recently used project files, the latest first.
QStringList ReadRecentFiles();
void WriteRecentFiles(const QStringList& files);
// The list with `path` moved to the front, without duplicates, at most MaxRecentFiles long.
QStringList WithRecentFile(QStringList files, const QString& path);
QStringList WithoutRecentFile(QStringList files, const QString& path);

// The main window's geometry as QWidget::saveGeometry gives it; empty when none was kept.
QByteArray ReadWindowGeometry();
void WriteWindowGeometry(const QByteArray& geometry);

} // namespace zs
