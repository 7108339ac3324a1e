#pragma once

// The manual: a Markdown source laid out on A4 pages and written as PDF,
// with a title page, a table of contents, running headers and page numbers.

#include <QHash>
#include <QString>

namespace zs::assetgen {

struct ManualJob
{
    QString source; // the Markdown source
    QString output; // the PDF to write
    // Values the source refers to: "version", the folders "drawings" (the
    // pictures' drawings) and "icons" (the toolbar icons), and "cli" (the
    // command-line tool, whose help text the manual quotes).
    QHash<QString, QString> values;
};

// Writes the manual; returns its page count.
int MakeManual(const ManualJob& job);

} // namespace zs::assetgen
