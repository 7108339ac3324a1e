#pragma once

// Tables the tool prints for a person to read, or as CSV for a spreadsheet.

#include <QString>
#include <QStringList>

#include <vector>

namespace zs::cli {

class TextTable
{
public:
    struct Column
    {
        QString Title;
        // Cells are padded to this width in the text form; 0 leaves them as they are.
        int Width = 0;
        bool AlignLeft = false;
    };

    explicit TextTable(std::vector<Column> columns);

    // One row, a cell per column; missing cells are empty, extra ones are dropped.
    void AddRow(QStringList cells);
    int RowCount() const { return static_cast<int>(rows_.size()); }

    // The text form: the header and a line per row, cells padded to their
    // column and separated by a space, without trailing blanks.
    QString Text() const;
    // CSV as RFC 4180 quotes it, with lines ending in a line feed: a header
    // line of the titles, then the rows; a cell holding a comma, a quote or a
    // line break is quoted, its quotes doubled. Cells carry no padding.
    QString Csv() const;

    // Text() or Csv() on standard output.
    void Print(bool csv) const;

private:
    QStringList Titles() const;
    QString Line(const QStringList& cells) const;

    std::vector<Column> columns_;
    std::vector<QStringList> rows_;
};

} // namespace zs::cli
