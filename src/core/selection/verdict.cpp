/*
 * Judges one candidate silencer against the project's requirement and turns the outcome into short
 * sentences. ExplainCandidate takes a Finding from AttenuationFinding in the attenuation window,
 * or from RequirementFinding in any other window. It copies the per-band and total margins and
 * names the band with the smallest margin. It then gathers rejection reasons in a fixed order:
 * requirement misses (for a gap-sized rectangular candidate, the gap-sizing outcome instead), the
 * length limit, the proportion of a sized record, and the pressure drop. Warnings come from the
 * gap sizing and from ComponentWarnings; BandMisses, Number and Excess format the sentences.
 */
#include "selection/verdict.h"

#include "acoustics/levels.h"
#include "components/rectsilencer.h"
#include "components/validity.h"
#include "project/project.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zs {

namespace {

// One decimal at most, without a trailing ".0".
QString Number(double value)
{
    // Rounding to tenths and then adding 0.0 turns a rounded negative zero into 0. For example,
    // -0.04 gives -0.0, then 0.0, "0.0" and finally "0"; 12.34 gives "12.3"; 5.0 gives "5".
    QString text = QString::number(std::round(value * 10) / 10 + 0.0, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// An amount over or short, never shown as 0.
QString Excess(double value)
{
    // Rounds to tenths and lifts anything below 0.1 to 0.1, so a miss of 0.03 dB reads "0.1"
    // rather than "0"; 2.46 reads "2.5".
    return Number(std::max(std::round(value * 10) / 10, 0.1));
}

// The band must lie within 0 to BandCount - 1 because it indexes BandFrequencies unchecked;
// frequencies of 1000 and above use integer division, so 8000 becomes "8 kHz" and 63 stays "63
// Hz".
QString BandText(int band)
{
    const int f = BandFrequencies[static_cast<std::size_t>(band)];
    return f >= 1000 ? QStringLiteral("%1 kHz").arg(f / 1000) : QStringLiteral("%1 Hz").arg(f);
}

// The bands that miss by how much, as one sentence: "attenuation 63 Hz 2 dB,
// 500 Hz 1 dB short"; nothing when no band misses.
class BandMisses
{
public:
    // what_ is the leading word (may be empty) and how_ the closing word, such as "short" or
    // "over"; parts_ collects one "<band> <amount> dB" per Add call.
    BandMisses(QString what, QString how) : what_(std::move(what)), how_(std::move(how)) {}

    void Add(int band, double amount)
    {
        parts_ << QStringLiteral("%1 %2 dB").arg(BandText(band), Excess(amount));
    }
    void AppendTo(QStringList& sentences) const
    {
        if (parts_.isEmpty())
            return;
        const QString bands = parts_.join(QStringLiteral(", "));
        // With an empty what_ the sentence starts at the first band, as in "63 Hz 2 dB, 500 Hz 1
        // dB over".
        sentences << (what_.isEmpty() ? bands : what_ + QLatin1Char(' ') + bands) + QLatin1Char(' ') + how_;
    }

private:
    QString what_;
    QString how_;
    QStringList parts_;
};

// How the candidate stands against its requirement, flow noise included.
struct Finding
{
    // Requirement minus result per band; TotalMargin stays empty when no total is judged, as in
    // the attenuation window.
    RealSpectrum Margin{};
    std::optional<double> TotalMargin;
    // What misses the requirement; empty when it is met.
    QStringList Misses;
};

// The Lw after requirement, as the requirement test judges it: the
// candidate's own output, or what it passed down the chain to the room.
Finding RequirementFinding(const VProject& project, VBaseSilencer& c)
{
    // An unreadable noise unit returns the default Finding: zero margins, no total and no misses,
    // so nothing is reported against the requirement.
    Finding f;
    const std::optional<LevelUnit> unit = LevelUnitFromText(project.NoiseUnit());
    if (!unit)
        return f;
    // A candidate that carries passed levels is judged on those instead of its own LwAfter, and
    // its total is then taken from roomresults[0].
    const bool passed = c.passedlevels.has_value();
    RealSpectrum levels{};
    for (int k = 0; k < BandCount; ++k)
        levels[static_cast<std::size_t>(k)] =
            passed ? (*c.passedlevels)[static_cast<std::size_t>(k)] : c.LwAfter(k);
    const QString unitText = project.NoiseUnit();
    // Per-band requirement: margin is the required level minus the result in each band, every
    // negative band is listed as "over", and the total margin compares the two weighted totals.
    if (project.ReqPerBand) {
        RealSpectrum required{};
        BandMisses over({}, QStringLiteral("over"));
        for (int k = 0; k < BandCount; ++k) {
            const auto b = static_cast<std::size_t>(k);
            required[b] = project.LwAfterReqAt(k);
            f.Margin[b] = required[b] - levels[b];
            if (f.Margin[b] < 0)
                over.Add(k, -f.Margin[b]);
        }
        over.AppendTo(f.Misses);
        f.TotalMargin = WeightedTotalReal(required, *unit) - WeightedTotalReal(levels, *unit);
        return f;
    }
    const double required = project.TotalLwAfterReq;
    // For NR and NC each band is compared with the rating curve at the rounded required rating;
    // other units compare the required total with each weighted band, e.g. required 35 against a
    // weighted band of 37 gives a margin of -2.
    const bool rating = *unit == LevelUnit::NR || *unit == LevelUnit::NC;
    const RealSpectrum weighted = WeightedBands(levels, *unit);
    for (int k = 0; k < BandCount; ++k) {
        const auto b = static_cast<std::size_t>(k);
        f.Margin[b] =
            rating ? CurveLevel(k, RoundHalfEven(required), *unit) - levels[b] : required - weighted[b];
    }
    // The total is rounded half-even before comparing. For example, required 30 against a total of
    // 32.4 gives 32 and a margin of -2, which reads "total 32 <unit>, 2 dB over 30 <unit>".
    const double total = passed ? c.roomresults[0] : RoundHalfEven(WeightedTotalReal(levels, *unit));
    f.TotalMargin = required - total;
    if (*f.TotalMargin < 0)
        f.Misses << QStringLiteral("%1 %2 %3, %4 dB over %5 %3")
                        .arg(passed ? QStringLiteral("reaching the room") : QStringLiteral("total"),
                             Number(total), unitText, Excess(-*f.TotalMargin), Number(required));
    return f;
}

// Required attenuation and allowed flow noise, band by band.
Finding AttenuationFinding(const VProject& project, const VBaseSilencer& c)
{
    // No total is computed here. Each band's margin is the smaller of the attenuation surplus and
    // the flow-noise headroom; attenuation 18 against a required 20 with noise 40 against an
    // allowed 45 gives -2 and "attenuation 63 Hz 2 dB short" for that band.
    Finding f;
    BandMisses shortBands(QStringLiteral("attenuation"), QStringLiteral("short"));
    BandMisses loud(QStringLiteral("flow noise"), QStringLiteral("over"));
    for (int k = 0; k < BandCount; ++k) {
        const double attenuation = c.Attenuation(k) - project.AttenuationReqAt(k);
        const double noise = project.GenerationReqAt(k) - c.SoundGeneration(k);
        f.Margin[static_cast<std::size_t>(k)] = std::min(attenuation, noise);
        if (attenuation < 0)
            shortBands.Add(k, -attenuation);
        if (noise < 0)
            loud.Add(k, -noise);
    }
    shortBands.AppendTo(f.Misses);
    loud.AppendTo(f.Misses);
    return f;
}

// The length limit of the search, when the candidate is at it ("1500 mm",
// "600 + 400 mm" for a bend's legs); empty otherwise.
QString LengthLimitReached(const VProject& project, const VBaseSilencer& c)
{
    // An L1 of zero or below means the search had no length limit; a candidate shorter than L1 has
    // not reached it.
    if (project.L1 <= 0 || c.length1 < project.L1)
        return {};
    // A bend counts as at the limit only when its second leg has also reached L2.
    if (const auto* bend = dynamic_cast<const VRectBendSilencer*>(&c)) {
        if (bend->Length2 < project.L2)
            return {};
        return QStringLiteral("%1 + %2 mm").arg(project.L1).arg(project.L2);
    }
    return QStringLiteral("%1 mm").arg(project.L1);
}

} // namespace

double ListedMargin(const CandidateVerdict& verdict)
{
    // Falls back to the governing band's margin when no total was judged, as in the attenuation
    // window.
    return verdict.TotalMargin.value_or(verdict.Margin[static_cast<std::size_t>(verdict.GoverningBand)]);
}

bool PressureWithinLimit(const VProject& project, double drop)
{
    return project.MaxPressure == 0 || project.MaxPressure >= drop;
}

bool JudgedByGapSizing(const VBaseSilencer& candidate, SelectionWindow window)
{
    const auto* sized = dynamic_cast<const VRectSilencer*>(&candidate);
    return window != SelectionWindow::Request && sized && sized->HasSizedRectRecord();
}

CandidateVerdict ExplainCandidate(const VProject& project, VBaseSilencer& candidate, SelectionWindow window)
{
    const Finding f = window == SelectionWindow::Attenuation ? AttenuationFinding(project, candidate)
                                                             : RequirementFinding(project, candidate);
    CandidateVerdict v;
    v.Margin = f.Margin;
    v.TotalMargin = f.TotalMargin;
    // min_element returns the first smallest element, so a tie between bands goes to the lowest
    // band.
    v.GoverningBand = static_cast<int>(std::min_element(f.Margin.begin(), f.Margin.end()) - f.Margin.begin());

    // For a sized rectangular candidate that could not be sized, the generic sentence stands in
    // when the requirement test itself finds no miss. A sized one that still misses only gets a
    // warning, since its sizing left flow noise out.
    if (JudgedByGapSizing(candidate, window)) {
        if (!candidate.gapsized) {
            if (f.Misses.isEmpty())
                v.Reasons
                    << QStringLiteral("no gap down to %1 mm meets the requirement").arg(NarrowestSizedGap);
            v.Reasons << f.Misses;
        } else if (!f.Misses.isEmpty() && v.Reasons.isEmpty()) {
            v.Warnings << QStringLiteral("gap sized without flow noise: with it %1")
                              .arg(f.Misses.join(QStringLiteral(", ")));
        }
    } else {
        v.Reasons << f.Misses;
    }
    // The length limit is added only to an already rejected candidate, as an explanation of the
    // miss; on its own it never rejects.
    if (!v.Reasons.isEmpty()) {
        const QString limit = LengthLimitReached(project, candidate);
        if (!limit.isEmpty())
            v.Reasons
                << QStringLiteral("too short for the requirement within the %1 length limit").arg(limit);
    }
    // The proportion test applies to every sized rectangular record, whatever the window and
    // whether or not gap sizing judged it.
    if (const auto* sized = dynamic_cast<const VRectSilencer*>(&candidate);
        sized && sized->HasSizedRectRecord() && !ProportionAllowed(sized->width, sized->height))
        v.Reasons << QStringLiteral("%1 x %2 mm out of proportion (width to height between 0.5 and 3)")
                         .arg(sized->width)
                         .arg(sized->height);
    if (!PressureWithinLimit(project, candidate.pressure)) {
        // The limit test uses the stored values; dividing by the pressure factor only converts
        // drop and limit for display in the project's pressure unit.
        const double factor = project.PressureFactor();
        const double drop = candidate.pressure / factor;
        const double limit = project.MaxPressure / factor;
        v.Reasons << QStringLiteral("pressure drop %1 %2, %3 %2 over %4 %2")
                         .arg(Number(drop), project.PressureUnit(), Excess(drop - limit), Number(limit));
    }
    for (const ValidityWarning& warning : ComponentWarnings(candidate))
        v.Warnings << warning.Text;
    // Warnings never reject; acceptance rests on Reasons alone.
    v.Accepted = v.Reasons.isEmpty();
    return v;
}

} // namespace zs
