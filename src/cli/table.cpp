/*
 * Lays out rows of text cells under column titles, either as padded, space-separated columns or as
 * CSV. AddRow fits each row to the column count, so Line can index a cell per column without
 * checks. Text and Csv both write the title line first, then the rows in the order they were
 * added. Print sends either form to standard output in the local 8-bit encoding.
 */
#include "table.h"

#include "acoustics/textutil.h"

#include <cstdio>

namespace zs::cli {

TextTable::TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

void TextTable::AddRow(QStringList cells)
{
    // Resizing pads a short row with empty cells and drops extra cells; Line's unchecked cells[i]
    // relies on this.
    cells.resize(static_cast<qsizetype>(columns_.size()));
    rows_.push_back(std::move(cells));
}

QString TextTable::Line(const QStringList& cells) const
{
    QString line;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        const QString& cell = cells[static_cast<qsizetype>(i)];
        if (i > 0)
            line += QLatin1Char(' ');
        // Justification pads but never cuts. A cell longer than its Width widens its line and
        // shifts every later column.
        line += column.AlignLeft ? cell.leftJustified(column.Width) : cell.rightJustified(column.Width);
    }
    // Trailing blanks from a padded left-aligned or empty last cell are removed before the line
    // feed.
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == QLatin1Char(' '))
        --end;
    line.truncate(end);
    return line + QLatin1Char('\n');
}

QStringList TextTable::Titles() const
{
    QStringList titles;
    for (const Column& column : columns_)
        titles << column.Title;
    return titles;
}

QString TextTable::Text() const
{
    QString text = Line(Titles());
    for (const QStringList& row : rows_)
        text += Line(row);
    return text;
}

QString TextTable::Csv() const
{
    // Cells are trimmed before quoting, so spaces inside a cell's text reach the CSV only where
    // they sit between other characters.
    const auto line = [](const QStringList& cells) {
        QStringList trimmed;
        for (const QString& cell : cells)
            trimmed << cell.trimmed();
        return CsvLine(trimmed);
    };
    QString text = line(Titles());
    for (const QStringList& row : rows_)
        text += line(row);
    return text;
}

void TextTable::Print(bool csv) const
{
    const QByteArray bytes = (csv ? Csv() : Text()).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

} // namespace zs::cli
