/*
 * Shows the candidates of a sound-power search as a Qt table model for the results window. The
 * rows come from ResultRows for the project and the accepted-or-rejected flag, and the columns
 * come from the chosen view. Each cell passes through Caption, SortValue, Text and Foreground
 * according to the role asked for. Text builds numbers from SortValue, so what is shown and what
 * is sorted stay the same value. The user's sort is kept in sortColumn_ and sortOrder_, and
 * Refresh applies it again. After a sort, persistent indexes are moved by matching each row's
 * Index field.
 */
#include "models/seekresultmodel.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "project/project.h"
#include "widgets/spectrumchart.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

#include <cmath>

namespace zs {

namespace {

// The band fields are the BandCount consecutive enum values that start at Band0.
bool IsBand(ResultField field)
{
    const int f = static_cast<int>(field);
    const int first = static_cast<int>(ResultField::Band0);
    return f >= first && f < first + BandCount;
}

// Gives the zero-based band, so Band0 + 3 gives 3. The result only means something when IsBand
// holds.
int BandOf(ResultField field)
{
    return static_cast<int>(field) - static_cast<int>(ResultField::Band0);
}

// These four fields are left-aligned and sorted as text. Every other field is sorted as a number.
bool IsText(ResultField field)
{
    return field == ResultField::Product || field == ResultField::Name || field == ResultField::Label ||
           field == ResultField::Notes;
}

// LwSeek puts 8 fixed columns before the bands and the other view puts 3. Both then add one column
// per band, followed by the margin and the notes.
QList<ResultField> ViewColumns(SeekResultModel::View view)
{
    QList<ResultField> columns;
    if (view == SeekResultModel::View::LwSeek)
        columns = {ResultField::Name,  ResultField::Width,    ResultField::Height,     ResultField::Length,
                   ResultField::Price, ResultField::Pressure, ResultField::AfterTotal, ResultField::Noise};
    else
        columns = {ResultField::Name, ResultField::Pressure, ResultField::Length};
    for (int k = 0; k < BandCount; ++k)
        columns << BandField(k);
    columns << ResultField::Margin << ResultField::Notes;
    return columns;
}

QString WithUnit(int textId, const QString& unit)
{
    return LanguageText(textId) + QStringLiteral(", ") + unit;
}

// Margins to a tenth of a dB, never "-0.0".
double Tenths(double value)
{
    // A value of -0.04 becomes -0.4 after scaling and rounds to -0.0. Adding 0.0 turns that into
    // +0.0, so it prints as "0.0".
    return std::round(value * 10) / 10 + 0.0;
}

QString Whole(double value)
{
    return QString::number(RoundHalfEven(value));
}

} // namespace

ResultField BandField(int band)
{
    // Inverse of BandOf. It does no range check, so callers pass 0 to BandCount - 1.
    return static_cast<ResultField>(static_cast<int>(ResultField::Band0) + band);
}

SeekResultModel::SeekResultModel(const VProject& project, QObject* parent)
    : QAbstractTableModel(parent), project_(project), columns_(ViewColumns(View::LwSeek))
{
    // sortColumn_ starts at -1, so the first read keeps the order ResultRows gives.
    rows_ = ResultRows(project_, SelectionWindow::SoundPower, rejected_);
}

void SeekResultModel::SetRejected(bool rejected)
{
    if (rejected == rejected_)
        return;
    rejected_ = rejected;
    Refresh();
    // The headers change too, because the Notes caption reads "Reasons" or "Warnings" depending on
    // rejected_.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SeekResultModel::Refresh()
{
    beginResetModel();
    rows_ = ResultRows(project_, SelectionWindow::SoundPower, rejected_);
    // Applies the user's sort again to the fresh rows. With no sort column, the rows keep the
    // ResultRows order.
    SortRows();
    endResetModel();
}

void SeekResultModel::SetView(View view)
{
    beginResetModel();
    view_ = view;
    columns_ = ViewColumns(view);
    // An old column index could point to a different field in the new view. So the sort is dropped
    // and the rows are read again in list order.
    sortColumn_ = -1;
    rows_ = ResultRows(project_, SelectionWindow::SoundPower, rejected_);
    endResetModel();
}

void SeekResultModel::SetBandDisplay(BandDisplay display)
{
    display_ = display;
    // Band values change with the display, so dataChanged is signalled for the whole table. The
    // check avoids calling index(-1, ...) when the table is empty.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // A band-column sort depends on the display, so the rows are sorted again.
    if (sortColumn_ >= 0 && IsBand(columns_.at(sortColumn_)))
        sort(sortColumn_, sortOrder_);
}

QStringList SeekResultModel::BandDisplayTexts()
{
    const QString a = QStringLiteral(" dB(A)");
    // Five texts, two of them with " dB(A)" appended.
    return {LanguageText(12440), LanguageText(12440) + a, LanguageText(3660), LanguageText(13070),
            LanguageText(13070) + a};
}

int SeekResultModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SeekResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString SeekResultModel::Caption(ResultField field) const
{
    if (IsBand(field))
        return QStringLiteral("%1 Hz").arg(BandFrequencies[static_cast<std::size_t>(BandOf(field))]);
    switch (field) {
    case ResultField::Index:
        return QStringLiteral("Index");
    case ResultField::Product:
        return LanguageText(8390);
    case ResultField::Name:
        return LanguageText(12950);
    case ResultField::AfterTotal:
        return WithUnit(12440, project_.NoiseUnit());
    case ResultField::AfterNR:
        return QStringLiteral("After NR");
    case ResultField::Pressure:
        return WithUnit(10340, project_.PressureUnit());
    case ResultField::Length:
        return LanguageText(12390);
    case ResultField::Price:
        return LanguageText(13280);
    case ResultField::Label:
        return LanguageText(2430);
    case ResultField::BeforeTotal:
        return QStringLiteral("Lw före dB(A)");
    case ResultField::Flow:
        return WithUnit(4510, project_.FlowUnit());
    case ResultField::Noise:
        return WithUnit(13070, project_.NoiseUnit());
    case ResultField::Height:
        return LanguageText(5220);
    case ResultField::Width:
        return LanguageText(2520);
    case ResultField::Margin:
        return QStringLiteral("Margin, dB");
    case ResultField::Notes:
        return rejected_ ? QStringLiteral("Reasons") : QStringLiteral("Warnings");
    // AfterNR and any field not listed get an empty caption.
    default:
        return {};
    }
}

QVariant SeekResultModel::SortValue(const ResultRow& row, ResultField field) const
{
    if (IsBand(field))
        return BandValues(row, display_)[static_cast<std::size_t>(BandOf(field))];
    // An empty optional becomes an invalid QVariant, which SortRows passes on as no value.
    const auto optional = [](std::optional<int> value) { return value ? QVariant(*value) : QVariant(); };
    switch (field) {
    case ResultField::Index:
        return row.Index;
    case ResultField::Product:
        return row.ProductCode;
    case ResultField::Name:
        return row.ProductName;
    case ResultField::AfterTotal:
        return row.TotalLwAfter;
    case ResultField::Pressure:
        return row.Pressure;
    case ResultField::Length:
        // Sorts by the total length, with a missing second length counted as 0. For example, 900 +
        // 600 sorts as 1500.
        return row.Length1 + row.Length2.value_or(0);
    case ResultField::Price:
        // A hidden price has no value, so it sorts with the other "-" cells.
        return row.PriceShown ? QVariant(row.RelativePrice) : QVariant();
    case ResultField::Label:
        return row.Label;
    case ResultField::BeforeTotal:
        return row.TotalLwBefore;
    case ResultField::Flow:
        return row.Flow;
    case ResultField::Noise:
        return row.TotalGeneration;
    case ResultField::Height:
        return optional(row.Height);
    case ResultField::Width:
        return optional(row.Width);
    case ResultField::Margin:
        return ListedMargin(row.Verdict);
    case ResultField::Notes:
        // Notes sort by the same joined text they show.
        return Text(row, field);
    default:
        return {};
    }
}

QString SeekResultModel::Text(const ResultRow& row, ResultField field) const
{
    const QString dash = QStringLiteral("-");
    if (IsBand(field))
        return Whole(SortValue(row, field).toDouble());
    switch (field) {
    case ResultField::Index:
    case ResultField::Length:
        // Length shows the sum from SortValue. The tooltip gives the two parts.
        return SortValue(row, field).toString();
    case ResultField::Product:
        return row.ProductCode;
    case ResultField::Name:
        return row.ProductName;
    case ResultField::Label:
        return row.Label;
    case ResultField::AfterTotal:
    case ResultField::Pressure:
    case ResultField::BeforeTotal:
    case ResultField::Noise:
        return Whole(SortValue(row, field).toDouble());
    case ResultField::Price:
        return row.PriceShown ? QString::number(row.RelativePrice, 'f', 1) : dash;
    case ResultField::Flow:
        // Shows at most 6 significant digits.
        return QString::number(row.Flow, 'g', 6);
    case ResultField::Height:
        return row.Height ? QString::number(*row.Height) : dash;
    case ResultField::Width:
        return row.Width ? QString::number(*row.Width) : dash;
    case ResultField::Margin:
        // The cell shows Tenths of the margin, while sorting uses the unrounded ListedMargin
        // value.
        return QString::number(Tenths(ListedMargin(row.Verdict)), 'f', 1);
    case ResultField::Notes:
        return (rejected_ ? row.Verdict.Reasons : row.Verdict.Warnings).join(QStringLiteral("; "));
    default:
        return {};
    }
}

// Red where the row is over its requirement or the pressure limit, the
// pressure green within a limit.
QVariant SeekResultModel::Foreground(const ResultRow& row, ResultField field) const
{
    // A band column or AfterTotal turns red when over. Pressure is coloured only when PressureOver
    // holds a value: red if true, dark green if false. Any other cell keeps the default colour.
    bool over = false;
    if (IsBand(field))
        over = row.BandOver[static_cast<std::size_t>(BandOf(field))];
    else if (field == ResultField::AfterTotal)
        over = row.TotalOver;
    else if (field == ResultField::Pressure && row.PressureOver)
        return QBrush(*row.PressureOver ? QColor(Qt::red) : QColor(Qt::darkGreen));
    return over ? QVariant(QBrush(Qt::red)) : QVariant();
}

QVariant SeekResultModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the current rows or columns get no data.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ResultRow& row = RowAt(index.row());
    const ResultField field = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return Text(row, field);
    case SortRole:
        return SortValue(row, field);
    case Qt::TextAlignmentRole:
        return IsText(field) ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return Foreground(row, field);
    case Qt::BackgroundRole:
        // The band that decides the verdict.
        if (IsBand(field) && BandOf(field) == row.Verdict.GoverningBand)
            return QBrush(QColor(255, 243, 205));
        return {};
    case Qt::ToolTipRole: {
        // The tooltip lists the reasons, then each warning prefixed with "! ". On a Length cell
        // with a second length, a line such as "900 + 600 mm" goes first. With no lines there is
        // no tooltip.
        QStringList lines = row.Verdict.Reasons;
        for (const QString& warning : row.Verdict.Warnings)
            lines << QStringLiteral("! ") + warning;
        if (row.Length2 && field == ResultField::Length)
            lines.prepend(QStringLiteral("%1 + %2 mm").arg(row.Length1).arg(*row.Length2));
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    default:
        return {};
    }
}

QVariant SeekResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ResultField field = columns_.at(section);
    if (role == Qt::DisplayRole)
        return Caption(field);
    if (role == Qt::TextAlignmentRole)
        return IsText(field) ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void SeekResultModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers change when the rows are sorted, so each persistent index first records the
    // Index of its row.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> indexes;
    for (const QModelIndex& i : before)
        indexes.push_back(RowAt(i.row()).Index);
    sortColumn_ = column;
    sortOrder_ = order;
    SortRows();
    QModelIndexList after;
    for (int k = 0; k < before.size(); ++k) {
        const int candidate = indexes[static_cast<std::size_t>(k)];
        // Uses the recorded Index to find each row again in the new order, keeping the original
        // column.
        const auto it = std::find_if(rows_.begin(), rows_.end(),
                                     [candidate](const ResultRow& r) { return r.Index == candidate; });
        after << index(static_cast<int>(it - rows_.begin()), before[k].column());
    }
    // Moves the views' selections and current index to the rows' new places.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SeekResultModel::SortRows()
{
    // With no sort column, rows stay in the order ResultRows gives.
    if (sortColumn_ < 0)
        return;
    const ResultField field = columns_.at(sortColumn_);
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    if (IsText(field)) {
        SortResultRowsBy(rows_,
                         TextResultKey([&](const ResultRow& r) { return SortValue(r, field).toString(); }),
                         descending);
    } else {
        // Non-text columns sort numerically. A cell with no value is passed as nullopt.
        SortResultRowsBy(rows_, NumericResultKey([&](const ResultRow& r) -> std::optional<double> {
                             const QVariant value = SortValue(r, field);
                             if (!value.isValid())
                                 return std::nullopt;
                             return value.toDouble();
                         }),
                         descending);
    }
}

// Copies the row's five spectra and its governing band into a chart's input.
SilencerSpectra SeekResultModel::Spectra(int row) const
{
    const ResultRow& r = RowAt(row);
    SilencerSpectra spectra;
    spectra.LwBefore = r.LwBefore;
    spectra.Attenuation = r.Attenuation;
    spectra.Noise = r.Noise;
    spectra.LwAfter = r.LwAfter;
    spectra.Requirement = r.RequiredLwAfter;
    spectra.DecidingBand = r.Verdict.GoverningBand;
    return spectra;
}

// Uses the same captions and Text as the window, so the CSV carries the shown rounding and the
// current row order.
QString SeekResultModel::Csv() const
{
    QStringList captions;
    for (const ResultField field : columns_)
        captions << Caption(field);
    QString csv = CsvLine(captions);
    for (const ResultRow& row : rows_) {
        QStringList cells;
        for (const ResultField field : columns_)
            cells << Text(row, field);
        csv += CsvLine(cells);
    }
    return csv;
}

} // namespace zs
