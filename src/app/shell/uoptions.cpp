/*
 * Runs the units dialog: two button groups for the flow and level units, and a stacked panel for
 * each level unit. The dB(A) and dB(C) panels show the weighting with a worked example table; the
 * NR and NC panels show rating curves. Charts and tables are filled once in the constructor, while
 * their texts and the selection are set from the document's project on every show. Choosing a
 * level unit writes it into the project at once. OK writes both units into the project and the
 * user's settings; neither step marks the project as changed.
 */
#include "shell/uoptions.h"

#include "ui_uoptions.h"

#include "acoustics/languagetext.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/settings.h"
#include "shell/appstate.h"
#include "shell/messagedialog.h"
#include "widgets/captions.h"
#include "widgets/spectrumchart.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include <array>

namespace zs {

namespace {

// The flow units offered, in the order of the group's items.
const std::array<QString, 2> FlowUnits{QStringLiteral("l/s"), QStringLiteral("m\u00B3/h")};

// The level group's items and the panels follow the order of LevelUnit: dB(A), dB(C), NR, NC.
constexpr int LevelUnitCount = 4;

// The worked example of the weighting panels: a measured spectrum, its weighted
// bands and their total.
constexpr RealSpectrum ExampleLevels{75, 72, 70, 68, 66, 63, 60, 55};

// The rating curves drawn on the NR and NC panels.
using Ratings = std::array<int, 6>;
// One curve per rating, drawn band by band from CurveLevel.
constexpr Ratings NrRatings{20, 30, 40, 50, 60, 70};
constexpr Ratings NcRatings{15, 25, 35, 45, 55, 65};

// Language texts of a weighting panel.
struct WeightingTexts
{
    // Row header of the measured levels; each member is a language text number.
    int level;
    // Row header of the weighting, also the chart's level axis title.
    int weight;
    // Row header of the weighted levels, also the table's accessible name.
    int values;
    // Header of the total column.
    int sum;
};
constexpr WeightingTexts ATexts{16690, 16730, 16700, 16720};
constexpr WeightingTexts CTexts{16740, 16760, 16750, 16770};
constexpr int FrequencyText = 16710;
constexpr int RatingLevelText = 16780;

// One decimal in the user's locale, so 72.5 shows as "72,5" under a German locale.
QString Decimal(double value)
{
    return QLocale().toString(value, 'f', 1);
}

// The item belongs to the table once setItem takes it.
QTableWidgetItem* NumberItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The example table: measured level, weighting and weighted level per band, the total at the end.
void FillExample(QTableWidget& table, LevelUnit unit, const RealSpectrum& weighting)
{
    // Three rows, and one column per band plus the total; in the total column only the last row is
    // filled.
    table.setRowCount(3);
    table.setColumnCount(BandCount + 1);
    // The weighted row comes from WeightedBands and the total from WeightedTotalReal, so the
    // example shows what the program itself computes for the unit.
    const std::array<RealSpectrum, 3> rows{ExampleLevels, weighting, WeightedBands(ExampleLevels, unit)};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < BandCount; ++k)
            table.setItem(r, k, NumberItem(Decimal(rows[r][k])));
    }
    QTableWidgetItem* total = NumberItem(Decimal(WeightedTotalReal(ExampleLevels, unit)));
    QFont bold = table.font();
    bold.setBold(true);
    total->setFont(bold);
    table.setItem(2, BandCount, total);
}

// The whole table shows, without scrolling.
void FitTable(QTableWidget& table)
{
    // Headers and cells need their final texts first, which is why SetExampleTexts calls this
    // last. Header lengths are the sums of the column widths and row heights.
    table.resizeColumnsToContents();
    table.resizeRowsToContents();
    const int frame = 2 * table.frameWidth();
    table.setMinimumWidth(table.verticalHeader()->sizeHint().width() + table.horizontalHeader()->length() +
                          frame);
    // The height is fixed but the width is only a minimum, so the table can grow sideways with the
    // dialog yet always shows every row.
    table.setFixedHeight(table.horizontalHeader()->sizeHint().height() + table.verticalHeader()->length() +
                         frame);
}

void SetExampleTexts(QTableWidget& table, const WeightingTexts& texts)
{
    QStringList columns;
    for (int k = 0; k < BandCount; ++k)
        columns << BandLabel(k);
    // The last column header holds the total's text.
    columns << LanguageText(texts.sum);
    table.setHorizontalHeaderLabels(columns);
    table.setVerticalHeaderLabels(
        {LanguageText(texts.level), LanguageText(texts.weight), LanguageText(texts.values)});
    table.setAccessibleName(LanguageText(texts.values));
    FitTable(table);
}

void SetWeightingTexts(SpectrumChart& chart, QTableWidget& table, const WeightingTexts& texts)
{
    chart.SetFrequencyTitle(LanguageText(FrequencyText));
    chart.SetLevelTitle(LanguageText(texts.weight));
    SetExampleTexts(table, texts);
}

void SetRatingTexts(SpectrumChart& chart, int header)
{
    chart.SetTitle(LanguageText(header));
    chart.SetFrequencyTitle(LanguageText(FrequencyText));
    chart.SetLevelTitle(LanguageText(RatingLevelText));
}

// Each curve is named by the unit's text, a blank and its rating; rating 30 on the NR panel, for
// example, ends in " 30".
void AddRatingCurves(SpectrumChart& chart, LevelUnit unit, const Ratings& ratings)
{
    for (const int rating : ratings) {
        RealSpectrum levels{};
        for (int k = 0; k < BandCount; ++k)
            levels[k] = CurveLevel(k, rating, unit);
        chart.AddCurve(LevelUnitText(unit) + QLatin1Char(' ') + QString::number(rating), levels,
                       SpectrumChart::CurveLabels::Name);
    }
}

} // namespace

TuOptions::TuOptions(ProjectDocument& document, QWidget* parent)
    : QDialog(parent), document_(document), ui_(std::make_unique<Ui::TuOptions>()),
      flowButtons_(new QButtonGroup(this)), levelButtons_(new QButtonGroup(this))
{
    ui_->setupUi(this);
    // Shown as a tool window.
    setWindowFlag(Qt::Tool);

    const std::array<QAbstractButton*, 2> flowItems{ui_->RGFlow_0, ui_->RGFlow_1};
    // Button ids are indexes into FlowUnits, which Confirm reads back.
    for (int i = 0; i < 2; ++i) {
        flowItems[i]->setText(FlowUnits[i]);
        flowButtons_->addButton(flowItems[i], i);
    }
    const std::array<QAbstractButton*, LevelUnitCount> levelItems{ui_->RGLw_0, ui_->RGLw_1, ui_->RGLw_2,
                                                                  ui_->RGLw_3};
    // Ids are LevelUnit values cast to int; LevelUnitChosen, showEvent and the panel index all
    // rely on this.
    for (int i = 0; i < LevelUnitCount; ++i) {
        levelItems[i]->setText(LevelUnitText(static_cast<LevelUnit>(i)));
        levelButtons_->addButton(levelItems[i], i);
    }
    // The panel area keeps its place while every panel is hidden.
    QSizePolicy panels = ui_->Panels->sizePolicy();
    panels.setRetainSizeWhenHidden(true);
    ui_->Panels->setSizePolicy(panels);
    // Filled once because curves and example numbers do not depend on the language; their titles
    // are set in SetTexts on each show.
    FillCharts();

    // idToggled fires for the button losing its check as well as for the one gaining it. The flow
    // group has no handler: its choice is read only in Confirm.
    connect(levelButtons_, &QButtonGroup::idToggled, this, &TuOptions::LevelUnitChosen);
    connect(ui_->BtnOK, &QPushButton::clicked, this, &TuOptions::Confirm);
    // Cancel leaves in the project any level unit chosen in the meantime, because LevelUnitChosen
    // has already stored it.
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TuOptions::~TuOptions() = default;

void TuOptions::FillCharts()
{
    // Empty names: the weighting curves are labelled with their values instead.
    ui_->ChartA->AddCurve(QString(), AWeighting, SpectrumChart::CurveLabels::Values);
    ui_->ChartC->AddCurve(QString(), CWeighting, SpectrumChart::CurveLabels::Values);
    // One scale for both weightings, so the flat C curve reads against the A curve.
    for (SpectrumChart* chart : {ui_->ChartA, ui_->ChartC})
        chart->SetLevelRange(-30, 5, 5);
    FillExample(*ui_->TableA, LevelUnit::dBA, AWeighting);
    FillExample(*ui_->TableC, LevelUnit::dBC, CWeighting);

    AddRatingCurves(*ui_->ChartNR, LevelUnit::NR, NrRatings);
    ui_->ChartNR->SetLevelRange(0, 100, 10);
    AddRatingCurves(*ui_->ChartNC, LevelUnit::NC, NcRatings);
    ui_->ChartNC->SetLevelRange(0, 90, 10);
}

void TuOptions::SetTexts()
{
    SetCaptions(*this, {{"RGFlow", 3960}, {"RGLw", 15370}, {"BtnOK", 510}, {"BtnCancel", 320}});
    setWindowTitle(ApplicationTitle() + QLatin1Char(' ') + document_.Project().ProgramVersion +
                   QStringLiteral(" - ") + LanguageText(12330));
    SetWeightingTexts(*ui_->ChartA, *ui_->TableA, ATexts);
    SetWeightingTexts(*ui_->ChartC, *ui_->TableC, CTexts);
    SetRatingTexts(*ui_->ChartNR, 16790);
    SetRatingTexts(*ui_->ChartNC, 16800);
}

void TuOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Texts are set on every show, so a language change made while the dialog was closed appears
    // the next time.
    SetTexts();
    const VProject& project = document_.Project();
    // Hidden first, so that a project with an unknown level unit shows no panel left from an
    // earlier showing.
    ui_->Panels->hide();
    // Any flow text other than "l/s" selects the second button.
    flowButtons_->button(project.FlowUnit() == FlowUnits[0] ? 0 : 1)->setChecked(true);
    // An unknown level unit leaves the group as it is and every panel hidden.
    if (const std::optional<LevelUnit> unit = LevelUnitFromText(project.NoiseUnit())) {
        QAbstractButton* item = levelButtons_->button(static_cast<int>(*unit));
        // setChecked on a button that is already checked emits nothing, so the panel is shown
        // directly here.
        if (item->isChecked())
            ShowPanel(*unit);
        else
            item->setChecked(true); // a change of the selection: the handler shows the panel
    }
}

void TuOptions::LevelUnitChosen(int id, bool checked)
{
    // Skips the toggle of the button losing its check.
    if (!checked)
        return;
    const auto unit = static_cast<LevelUnit>(id);
    // The dB(C) notice appears each time dB(C) becomes checked, including when showEvent checks it
    // for a project.
    if (unit == LevelUnit::dBC)
        ShowMessageDialog(QString(), LanguageText(15740), MessageKind::Information, 0, DialogResult::OK,
                          {DialogResult::OK});
    ShowPanel(unit);
    VProject& project = document_.Project();
    const QString text = LevelUnitText(unit);
    if (project.NoiseUnit() != text) {
        // The unit is no part of the project file: the change tells the windows but marks nothing.
        project.SetNoiseUnit(text);
        document_.NotifyChanged(ProjectPart::Data(), false);
    }
}

void TuOptions::ShowPanel(LevelUnit unit)
{
    // The page index is the unit's value.
    ui_->Panels->setCurrentIndex(static_cast<int>(unit));
    ui_->Panels->show();
}

void TuOptions::Confirm()
{
    // checkedId is the FlowUnits index given in the constructor.
    const QString flow = FlowUnits[static_cast<std::size_t>(flowButtons_->checkedId())];
    const QString level = LevelUnitText(static_cast<LevelUnit>(levelButtons_->checkedId()));
    VProject& project = document_.Project();
    project.SetFlowUnit(flow);
    project.SetNoiseUnit(level);
    // Written to the user's units key as the units for new projects.
    WriteSetting(SettingsRoot::CurrentUser, UnitsKey(), QStringLiteral("Flow"), flow);
    WriteSetting(SettingsRoot::CurrentUser, UnitsKey(), QStringLiteral("Lw"), level);
    document_.NotifyChanged(ProjectPart::Data(), false);
    accept();
}

} // namespace zs
