#pragma once

#include "library/product.h"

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

// A library image holding this record as a version-1 record (without the
// sized circular duct rows). BaffleShapeText and KeyText must be empty.
QByteArray VersionOneLibrary(const VHashProduct& product);

} // namespace zs::test
