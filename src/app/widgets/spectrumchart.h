#pragma once

// A chart of octave-band spectra: levels against the eight bands 63 Hz ... 8 kHz,
// one curve per spectrum, with titles, a level range and labels on the curves.
// The legend starts hidden (chart()->legend() shows it).

#include "acoustics/levels.h"

#include <QChartView>
#include <QString>

#include <optional>

class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QBarCategoryAxis;

namespace zs {

// One silencer's spectra: what enters, its attenuation and flow noise, what
// leaves, and what the requirement allows to leave, with the band that
// decides the verdict.
struct SilencerSpectra
{
    RealSpectrum LwBefore{};
    RealSpectrum Attenuation{};
    RealSpectrum Noise{};
    RealSpectrum LwAfter{};
    std::optional<RealSpectrum> Requirement;
    // 0 (63 Hz) to 7 (8 kHz); -1: none.
    int DecidingBand = -1;
};

// The curve names of a silencer's chart.
struct SilencerCurveNames
{
    QString LwBefore;
    QString Attenuation;
    QString Noise;
    QString LwAfter;
    QString Requirement;
};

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
    // Removes every curve and the band mark.
    void Clear();

    // Replaces the curves by a silencer's spectra in the order of
    // SilencerCurveNames (the requirement dashed, without a requirement no
    // such curve), marks the deciding band on the Lw after curve, shows the
    // legend and fits the level range to the values.
    void ShowSilencer(const SilencerSpectra& spectra, const SilencerCurveNames& names);
    // The marked band, -1 when none is.
    int MarkedBand() const;

    QString Title() const;
    QString FrequencyTitle() const;
    QString LevelTitle() const;
    // The curves in the order they were added.
    QList<QLineSeries*> Curves() const;

private:
    QBarCategoryAxis* frequencyAxis_;
    QValueAxis* levelAxis_;
    // Owned by the chart; null without a mark.
    QScatterSeries* bandMark_ = nullptr;
};

} // namespace zs
