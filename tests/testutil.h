#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zs::test {

// A private temporary folder for files a test writes.
class TempFolder
{
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString root() const { return dir_.path(); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

} // namespace zs::test
