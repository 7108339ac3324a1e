#pragma once

// The candidates of a search by sound power as the results window lists them:
// the project's accepted or rejected list, one row per candidate, the columns
// of the chosen view, the band columns as the band display chooses.

#include "selection/resultlist.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <vector>

namespace zs {

class VProject;
struct SilencerSpectra;

// The fields a results list can show; the band fields follow one another
// from 63 Hz (Band0) to 8 kHz (Band0 + 7).
enum class ResultField
{
    Index,
    Product,
    Name,
    AfterTotal,
    AfterNR, // declared, never filled
    Pressure,
    Length,
    Price,
    Label,
    BeforeTotal,
    Flow,
    Band0,
    Noise = Band0 + BandCount,
    Height,
    Width,
    Margin, // to the requirement, dB
    Notes   // a rejected row's reasons, an accepted row's warnings
};
ResultField BandField(int band);

class SeekResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The raw value of a cell: a number, a text, or nothing for "-".
    static constexpr int SortRole = Qt::UserRole;

    enum class View
    {
        LwSeek,  // name, width, height, length, price, pressure, totals, bands
        AttSeek, // name, pressure, length, bands
    };

    // Lists the project's accepted candidates in the view LwSeek.
    explicit SeekResultModel(const VProject& project, QObject* parent = nullptr);

    // Lists the rejected rather than the accepted candidates.
    void SetRejected(bool rejected);
    bool Rejected() const { return rejected_; }
    // Reads the list again (after a new search), in the window's order:
    // widest first.
    void Refresh();

    void SetView(View view);
    // The view's columns; both end in the margin and the notes.
    QList<ResultField> Columns() const { return columns_; }
    int ColumnOf(ResultField field) const { return static_cast<int>(columns_.indexOf(field)); }

    void SetBandDisplay(BandDisplay display);
    BandDisplay CurrentBandDisplay() const { return display_; }
    // The texts of the band display choices, in BandDisplay order.
    static QStringList BandDisplayTexts();

    const ResultRow& RowAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // A row's spectra for SpectrumChart::ShowSilencer.
    SilencerSpectra Spectra(int row) const;

    // What the model shows, as CSV: a header line of the column captions,
    // then a line per row in the shown order.
    QString Csv() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Numbers by value, texts ignoring case; "-" last either way, equal keys
    // in list order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QString Caption(ResultField field) const;
    QString Text(const ResultRow& row, ResultField field) const;
    QVariant SortValue(const ResultRow& row, ResultField field) const;
    QVariant Foreground(const ResultRow& row, ResultField field) const;
    void SortRows();

    const VProject& project_;
    bool rejected_ = false;
    View view_ = View::LwSeek;
    QList<ResultField> columns_;
    BandDisplay display_ = BandDisplay::LwAfter;
    std::vector<ResultRow> rows_;
    // The column the user sorted by; -1: the window's order.
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace zs
