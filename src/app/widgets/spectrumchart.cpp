/*
 * Draws octave-band spectra in a chart view, with a category axis of band labels and a value axis
 * of levels. The constructor builds the chart and both axes once, and AddCurve attaches each new
 * line series to them. Clear drops every series, and ShowSilencer rebuilds the whole picture from
 * one silencer's spectra, fitting the level range to the values. bandMark_ points at the scatter
 * series that circles the deciding band and is reset to null whenever the chart removes and
 * deletes its series.
 */
#include "widgets/spectrumchart.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zs {

SpectrumChart::SpectrumChart(QWidget* parent)
    : QChartView(parent), frequencyAxis_(new QBarCategoryAxis), levelAxis_(new QValueAxis)
{
    auto* c = new QChart;
    c->setLocalizeNumbers(true);
    // The legend starts hidden; ShowSilencer shows it, while AddCurve alone does not.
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
    // With dynamic ticks anchored at 0, grid lines fall on multiples of the interval, for example
    // 0, 10, 20 dB with a step of 10.
    levelAxis_->setTickAnchor(0);
    levelAxis_->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(frequencyAxis_, Qt::AlignBottom);
    c->addAxis(levelAxis_, Qt::AlignLeft);

    setChart(c); // the view owns the chart, the chart its axes and curves
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus); // a picture, nothing to operate
    setMinimumSize(420, 300);
    // The axis starts at 0 to 100 dB with a line every 10 dB, until ShowSilencer or a caller sets
    // another range.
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
    // The level title serves as the accessible name only while the chart has no title; a later
    // SetTitle overrides it.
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
            // For Name labels every point's label is hidden except the last one (band 7), so the
            // name appears once, at the 8 kHz end.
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
    bandMark_ = nullptr;
}

void SpectrumChart::ShowSilencer(const SilencerSpectra& spectra, const SilencerCurveNames& names)
{
    Clear();
    double low = 0;
    double high = 0;
    // low and high start at 0, so the fitted range always includes 0 dB; they track the extremes
    // over every added curve, the requirement included.
    const auto add = [&](const QString& name, const RealSpectrum& levels) {
        for (const double v : levels) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
        return AddCurve(name, levels);
    };
    add(names.LwBefore, spectra.LwBefore);
    add(names.Attenuation, spectra.Attenuation);
    add(names.Noise, spectra.Noise);
    QLineSeries* after = add(names.LwAfter, spectra.LwAfter);
    QPen afterPen = after->pen();
    afterPen.setWidth(3);
    after->setPen(afterPen);
    if (spectra.Requirement) {
        QLineSeries* required = add(names.Requirement, *spectra.Requirement);
        QPen pen = required->pen();
        pen.setStyle(Qt::DashLine);
        required->setPen(pen);
    }
    // A deciding band outside 0 .. 7, including -1 for none, draws no mark, and bandMark_ stays
    // null after Clear.
    if (spectra.DecidingBand >= 0 && spectra.DecidingBand < BandCount) {
        bandMark_ = new QScatterSeries;
        bandMark_->setName(QString());
        bandMark_->setMarkerSize(18);
        bandMark_->setColor(Qt::transparent);
        bandMark_->setBorderColor(Qt::red);
        QPen pen(Qt::red);
        pen.setWidth(2);
        bandMark_->setPen(pen);
        bandMark_->append(spectra.DecidingBand,
                          spectra.LwAfter[static_cast<std::size_t>(spectra.DecidingBand)]);
        chart()->addSeries(bandMark_);
        bandMark_->attachAxis(frequencyAxis_);
        bandMark_->attachAxis(levelAxis_);
        // The mark has no entry in the legend.
        for (QLegendMarker* marker : chart()->legend()->markers(bandMark_))
            marker->setVisible(false);
    }
    chart()->legend()->show();
    // Rounds outward to tens and adds 10 dB on top: levels from -3 to 87 give -10 .. 100, and
    // levels from 0 to 90 give 0 .. 100.
    SetLevelRange(std::floor(low / 10) * 10, std::ceil(high / 10) * 10 + 10, 10);
}

int SpectrumChart::MarkedBand() const
{
    if (!bandMark_ || bandMark_->count() == 0)
        return -1;
    // The mark's single point has the band index as its x, as ShowSilencer set it.
    return static_cast<int>(bandMark_->at(0).x());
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
    // The scatter band mark is left out because it is not a line series.
    for (QAbstractSeries* series : chart()->series()) {
        if (auto* curve = qobject_cast<QLineSeries*>(series))
            curves << curve;
    }
    return curves;
}

} // namespace zs
