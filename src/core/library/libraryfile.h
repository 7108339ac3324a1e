#pragma once

#include "library/product.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zs {

class tStringHash;

// A library file that cannot be opened, read or written; what() names the file
// and what is wrong.
class LibraryError : public std::runtime_error
{
public:
    explicit LibraryError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// The most records a library may claim. The largest store is laid out for
// 2,000 products and real catalogues hold a few thousand; a count above this
// is damage, refused before any record is read.
inline constexpr std::int32_t MaxLibraryRecords = 100000;

// Hands every record of a library image to `take` in file order; an empty
// record comes as a record with ProductId 0. Throws LibraryError (with `what`
// naming the source) when the bytes are not a library, the record count is
// above MaxLibraryRecords or more than the data block can hold, a count or
// length inside a record runs past the data block, or bytes are left in the
// block after the counted records.
void ForEachLibraryRecord(const QByteArray& bytes, const QString& what,
                          const std::function<void(VHashProduct&)>& take);
// Every record of a library image in file order, read as ForEachLibraryRecord.
std::vector<VHashProduct> ReadLibraryRecords(const QByteArray& bytes,
                                             const QString& what = QStringLiteral("library"));

// A complete library image holding these records (written as version 2; a
// record with ProductId 0 is written as an empty record).
QByteArray WriteLibraryRecords(const std::vector<const VHashProduct*>& records);

// One record in file layout, for copies and tests.
QByteArray WriteProduct(const VHashProduct& product);

// A new record equal to the given one, through the file layout (so a version-1
// record becomes version 2 with zero duct rows).
std::unique_ptr<VHashProduct> CopyProduct(const VHashProduct& product);

// Loads a library file into the store: every record but the empty ones, under
// its product key. Nothing is added when the file is unreadable or corrupt.
void ReadLibrary(tStringHash& store, const QString& fileName);
// A new store of `capacity` buckets holding the file's products.
std::unique_ptr<tStringHash> ReadLibraryStore(const QString& fileName, int capacity);

// Writes the store in its iteration order. The file is replaced only when the
// whole image has been written.
void WriteLibrary(const tStringHash& store, const QString& fileName);

} // namespace zs
