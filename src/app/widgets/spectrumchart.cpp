#include "widgets/spectrumchart.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

namespace zs {

SpectrumChart::SpectrumChart(QWidget* parent)
    : QChartView(parent), frequencyAxis_(new QBarCategoryAxis), levelAxis_(new QValueAxis)
{
    auto* c = new QChart;
    c->setLocalizeNumbers(true);
    c->legend()->hide();
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setBackgroundRoundness(0);
    QFont titleFont = c->titleFont();
    titleFont.setBold(true);
    c->setTitleFont(titleFont);

    QStringList bands;
    for (int k = 0; k < BandCount; ++k)
        bands << BandLabel(k);
    frequencyAxis_->setCategories(bands);
    frequencyAxis_->setGridLineVisible(false);
    levelAxis_->setTickType(QValueAxis::TicksDynamic);
    levelAxis_->setTickAnchor(0);
    levelAxis_->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(frequencyAxis_, Qt::AlignBottom);
    c->addAxis(levelAxis_, Qt::AlignLeft);

    setChart(c); // the view owns the chart, the chart its axes and curves
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus); // a picture, nothing to operate
    setMinimumSize(420, 300);
    SetLevelRange(0, 100, 10);
}

void SpectrumChart::SetTitle(const QString& title)
{
    chart()->setTitle(title);
    setAccessibleName(title);
}

void SpectrumChart::SetFrequencyTitle(const QString& title)
{
    frequencyAxis_->setTitleText(title);
}

void SpectrumChart::SetLevelTitle(const QString& title)
{
    levelAxis_->setTitleText(title);
    if (chart()->title().isEmpty())
        setAccessibleName(title);
}

void SpectrumChart::SetLevelRange(double min, double max, double step)
{
    levelAxis_->setRange(min, max);
    levelAxis_->setTickInterval(step);
}

QLineSeries* SpectrumChart::AddCurve(const QString& name, const RealSpectrum& levels, CurveLabels labels)
{
    auto* curve = new QLineSeries;
    curve->setName(name);
    // Points sit on the band categories 0 .. 7.
    for (int k = 0; k < BandCount; ++k)
        curve->append(k, levels[static_cast<std::size_t>(k)]);
    curve->setPointsVisible(true);
    chart()->addSeries(curve);
    curve->attachAxis(frequencyAxis_);
    curve->attachAxis(levelAxis_);

    if (labels != CurveLabels::None) {
        curve->setPointLabelsColor(curve->color());
        curve->setPointLabelsClipping(false);
        if (labels == CurveLabels::Values) {
            curve->setPointLabelsFormat(QStringLiteral("@yPoint"));
        } else {
            curve->setPointLabelsFormat(name);
            for (int k = 0; k + 1 < BandCount; ++k)
                curve->setPointConfiguration(k, QXYSeries::PointConfiguration::LabelVisibility, false);
        }
        curve->setPointLabelsVisible(true);
    }
    return curve;
}

void SpectrumChart::Clear()
{
    chart()->removeAllSeries();
}

QString SpectrumChart::Title() const
{
    return chart()->title();
}

QString SpectrumChart::FrequencyTitle() const
{
    return frequencyAxis_->titleText();
}

QString SpectrumChart::LevelTitle() const
{
    return levelAxis_->titleText();
}

QList<QLineSeries*> SpectrumChart::Curves() const
{
    QList<QLineSeries*> curves;
    for (QAbstractSeries* series : chart()->series()) {
        if (auto* curve = qobject_cast<QLineSeries*>(series))
            curves << curve;
    }
    return curves;
}

} // namespace zs
