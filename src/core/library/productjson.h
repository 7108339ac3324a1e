#pragma once

#include "library/libraryfile.h"
#include "library/product.h"

#include <QJsonObject>

namespace zs {

// The JSON form of a record: every field under its own name, lists as arrays,
// the calculation data as an object, and "key" (the product key). An empty
// record is {"ProductId": 0}. Non-finite reals are written as the texts "NaN",
// "Infinity" and "-Infinity".
QJsonObject ProductToJson(const VHashProduct& product);

// The record described by a JSON object. Missing fields keep their zero
// defaults, "key" and "Version" are ignored; an unknown field, a value of the
// wrong type or an array of the wrong length throws LibraryError naming the
// field (`where` prefixes the message).
VHashProduct ProductFromJson(const QJsonObject& object, const QString& where);

} // namespace zs
