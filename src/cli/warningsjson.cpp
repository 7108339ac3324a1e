/*
 * Adds the validity warnings to a result object as an array under "warnings". Each element holds
 * the warning's field and text, in the list's order.
 */
#include "warningsjson.h"

#include <QJsonArray>

namespace zs::cli {

void InsertWarnings(QJsonObject& object, const std::vector<ValidityWarning>& warnings)
{
    // An empty list adds no key at all, so the key's presence alone shows that there are warnings.
    if (warnings.empty())
        return;
    QJsonArray array;
    for (const ValidityWarning& warning : warnings)
        array.append(
            QJsonObject{{QStringLiteral("field"), warning.Field}, {QStringLiteral("text"), warning.Text}});
    object.insert(QStringLiteral("warnings"), array);
}

} // namespace zs::cli
