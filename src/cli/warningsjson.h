#pragma once

#include "components/validity.h"

#include <QJsonObject>

#include <vector>

namespace zs::cli {

// Adds "warnings": [{"field", "text"}, ...] to a result; nothing when there are none.
void InsertWarnings(QJsonObject& object, const std::vector<ValidityWarning>& warnings);

} // namespace zs::cli
