/*
 * Judges typed values of duct components before they are taken, each check returning a problem or
 * nothing for acceptance. Two tables, built once on first use, map project-file keys to a
 * plausible range or to a short list of allowed values. A value is parsed, refused if negative,
 * then checked against its list or its range. Spectra are checked band by band. Velocities are
 * derived from the component's own flows and sizes, and only tees, duct parts and rectangular
 * dampers are checked.
 */
#include "components/componentinput.h"

#include "components/dampers.h"
#include "components/ductparts.h"
#include "components/tees.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace zs {

namespace {

// The plausible range of every key that takes a number the calculation uses.
const QHash<QString, InputRange>& KeyRanges()
{
    // Built once on first call. A key missing from this table gets no range check, and with no
    // allowed list a number under it is accepted.
    static const QHash<QString, InputRange> ranges = [] {
        QHash<QString, InputRange> r;
        for (const char* key :
             {"d1",       "d2",      "dim",         "connectiondim", "dim1",    "dim2",     "dim3",
              "dim4",     "Width",   "width",       "height",        "lenght",  "a",        "a1",
              "a2",       "b",       "H_dim",       "c_dim",         "h_width", "h_height", "c_width",
              "c_height", "width1",  "width2",      "width3",        "width4",  "height1",  "height2",
              "height3",  "height4", "bafflewidth", "baffleheight",  "dh"})
            r.insert(QLatin1String(key), SizeRange);
        r.insert(QStringLiteral("length1"), LengthRange);
        for (const char* key : {"flow", "flow1", "flow2", "flow3", "flowfromroom"})
            r.insert(QLatin1String(key), FlowRange);
        r.insert(QStringLiteral("pressure"), PressureRange);
        r.insert(QStringLiteral("velocity"), VelocityRange);
        r.insert(QStringLiteral("attenuationBranch"), LevelRange);
        r.insert(QStringLiteral("ptal"), LossCoefficientRange);
        return r;
    }();
    return ranges;
}

// Keys that take only a few values, whatever the class.
const QHash<QString, QList<int>>& AllowedValues()
{
    static const QHash<QString, QList<int>> allowed{
        {QStringLiteral("imgindex"), {12, 13, 23}},
        {QStringLiteral("bladeoption"), {1, 2}},
        {QStringLiteral("isoindex"), {0, 1, 2, 3}},
        {QStringLiteral("airdirection"), {0, 1, 2}},
    };
    return allowed;
}

QString KeyName(const QString& key)
{
    // Wraps the key in double quotes for messages, e.g. "flow".
    return QStringLiteral("\"%1\"").arg(key);
}

} // namespace

std::optional<InputProblem> ComponentValueProblem(const QString& key, const QString& text)
{
    const auto range = KeyRanges().constFind(key);
    const auto allowed = AllowedValues().constFind(key);
    // A key counts as numeric when either table knows it. Only such keys report unparsable text,
    // as a separator problem; for others the component's reader decides.
    const bool numeric = range != KeyRanges().constEnd() || allowed != AllowedValues().constEnd();
    const std::optional<double> number = PlainNumber(text);
    if (!number)
        return numeric ? SeparatorProblem(QString(), KeyName(key), text) : std::nullopt;
    // The negative check comes before the list, so an imgindex of -12 is refused as negative
    // rather than as off the list.
    if (*number < 0)
        return RefusedInput(QString(), QStringLiteral("%1: %2 must not be negative").arg(KeyName(key), text));
    if (allowed != AllowedValues().constEnd()) {
        // Accepted only when WholeNumber yields a value in the list. A bladeoption of 3, for
        // example, is refused with "is not one of 1, 2".
        const std::optional<int> whole = WholeNumber(*number);
        if (whole && allowed->contains(*whole))
            return std::nullopt;
        QStringList texts;
        for (const int v : *allowed)
            texts.append(QString::number(v));
        return RefusedInput(QString(), QStringLiteral("%1: %2 is not one of %3")
                                           .arg(KeyName(key), text, texts.join(QStringLiteral(", "))));
    }
    // No key has both a list and a range, so a listed key never reaches this check.
    if (range != KeyRanges().constEnd())
        return RangeProblem(QString(), KeyName(key), *number, *range);
    return std::nullopt;
}

std::optional<InputProblem> ComponentSpectrumProblem(const QString& key, const RealSpectrum& bands)
{
    return SpectrumProblem(QString(), KeyName(key), bands,
                           key == QLatin1String("alfa") ? AbsorptionRange : LevelRange);
}

std::optional<InputProblem> ComponentVelocityProblem(VBaseComponent& component)
{
    double inlet = 0;
    double outlet = 0;
    if (auto* tee = dynamic_cast<VTee*>(&component)) {
        inlet = tee->InletVelocity();
        outlet = tee->OutletVelocity();
    } else if (auto* duct = dynamic_cast<VDuctComponent*>(&component)) {
        inlet = duct->InletVelocity();
        outlet = duct->OutletVelocity();
    } else if (auto* damper = dynamic_cast<VRectDamper*>(&component)) {
        // A damper has one velocity, so inlet and outlet are the same and the ratio test always
        // passes.
        inlet = outlet = damper->Velocity();
    } else {
        return std::nullopt;
    }
    // One decimal, or two significant digits below 1 m/s.
    const auto speed = [](double velocity) {
        // For example, 12.34 prints as "12.3 m/s" and 0.456 as "0.46 m/s".
        return (velocity >= 1 ? QString::number(velocity, 'f', 1) : QString::number(velocity, 'g', 2)) +
               QStringLiteral(" m/s");
    };
    for (const auto& [opening, velocity] : {std::pair{"inlet", inlet}, std::pair{"outlet", outlet}}) {
        // Only the upper limit is tested here, inlet before outlet, and the first velocity over it
        // is reported.
        if (velocity <= VelocityRange.Highest) // false for NaN, which is refused
            continue;
        return RefusedInput(QString(),
                            QStringLiteral("%1: the air moves through its %2 at %3, outside %4 to %5 m/s; "
                                           "check its flows and sizes")
                                .arg(component.classtype, QLatin1String(opening), speed(velocity))
                                .arg(VelocityRange.Lowest)
                                .arg(VelocityRange.Highest));
    }
    const double slower = std::min(inlet, outlet);
    // A zero or negative velocity at either end skips this test. Otherwise the faster must not
    // exceed MaxVelocityRatio times the slower.
    if (slower > 0 && std::max(inlet, outlet) > MaxVelocityRatio * slower)
        return RefusedInput(QString(),
                            QStringLiteral("%1: the air enters at %2 and leaves at %3, one more than "
                                           "%4 times the other; check its flows and sizes")
                                .arg(component.classtype, speed(inlet), speed(outlet))
                                .arg(MaxVelocityRatio));
    return std::nullopt;
}

} // namespace zs
