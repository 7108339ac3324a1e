#pragma once

// A chart of octave-band spectra: levels against the eight bands 63 Hz ... 8 kHz,
// one curve per spectrum, with titles, a level range and labels on the curves.
// The legend starts hidden (chart()->legend() shows it).

#include "acoustics/levels.h"

#include <QChartView>
#include <QString>

class QLineSeries;
class QValueAxis;
class QBarCategoryAxis;

namespace zs {

class SpectrumChart : public QChartView
{
    Q_OBJECT

public:
    // What a curve shows beside its points.
    enum class CurveLabels
    {
        None,
        Values, // each band's level, in the user's locale
        Name    // the curve's name at its 8 kHz end
    };

    explicit SpectrumChart(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetFrequencyTitle(const QString& title);
    void SetLevelTitle(const QString& title);
    // The level axis from `min` to `max`, with a grid line every `step` dB.
    void SetLevelRange(double min, double max, double step);

    // Adds a curve through the eight band levels (band 0 = 63 Hz).
    QLineSeries* AddCurve(const QString& name, const RealSpectrum& levels,
                          CurveLabels labels = CurveLabels::None);
    // Removes every curve.
    void Clear();

    QString Title() const;
    QString FrequencyTitle() const;
    QString LevelTitle() const;
    // The curves in the order they were added.
    QList<QLineSeries*> Curves() const;

private:
    QBarCategoryAxis* frequencyAxis_;
    QValueAxis* levelAxis_;
};

} // namespace zs
