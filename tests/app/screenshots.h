#pragma once

// With ZS_SCREENSHOTS=DIR set, window tests save pictures of the windows they
// drive into DIR, so anyone can look at them.

#include <QDir>
#include <QWidget>

namespace zs::test {

inline void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZS_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.show();
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    window.hide();
}

} // namespace zs::test
