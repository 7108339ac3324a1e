/*
 * Builds the problems that the selection inputs report. Each check returns none when the input is
 * acceptable, else an InputProblem of kind Incomplete or Refused that carries the field name and
 * an English message. The range, spectrum and face-velocity checks share the text helpers here, so
 * bounds are printed the same way everywhere. FirstProblem lets a caller chain checks and keep the
 * earliest one. Text is parsed in the C locale with group separators rejected, and
 * SeparatorProblem names the comma case on its own.
 */
#include "selection/inputrules.h"

#include "acoustics/levels.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace zs {

namespace {

// A value in a message: whole numbers without a fraction, others with up to 15 digits.
QString ValueText(double value)
{
    // Format 'g' with 15 significant digits drops trailing zeros, so 2.0 prints as "2" and 0.1 as
    // "0.1".
    return QString::number(value, 'g', 15);
}

QString WithUnit(const QString& text, const QString& unit)
{
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

// Bounds use 6 significant digits, so a divided bound such as 1/3.6 shows as 0.277778 rather than
// a long fraction.
QString RangeText(double lowest, double highest, const QString& unit)
{
    return WithUnit(
        QStringLiteral("%1 to %2").arg(QString::number(lowest, 'g', 6), QString::number(highest, 'g', 6)),
        unit);
}

// Serves both real and whole spectra and reports only the first band, lowest index first, that
// lies outside the inclusive range. A NaN band fails both comparisons and is reported. An empty
// fieldPrefix gives an empty field rather than a bare band label.
template <typename Spectrum>
std::optional<InputProblem> FirstBandOutside(const QString& fieldPrefix, const QString& name,
                                             const Spectrum& bands, const InputRange& range)
{
    for (int k = 0; k < BandCount; ++k) {
        const double value = bands[static_cast<std::size_t>(k)];
        if (value >= range.Lowest && value <= range.Highest)
            continue;
        return RefusedInput(fieldPrefix.isEmpty() ? QString() : fieldPrefix + BandLabel(k),
                            QStringLiteral("%1: %2 at %3 Hz is outside %4")
                                .arg(name, WithUnit(ValueText(value), QLatin1String(range.Unit)))
                                .arg(BandFrequencies[static_cast<std::size_t>(k)])
                                .arg(RangeText(range.Lowest, range.Highest, QLatin1String(range.Unit))));
    }
    return std::nullopt;
}

std::optional<InputProblem> FaceProblem(const QString& field, const QString& name, const QString& shown,
                                        double flow, double area, const QString& face)
{
    // Flow is taken in l/s, so dividing by 1000 gives m³/s, and over an area in m² the result is
    // m/s; for example, 500 l/s through 0.25 m² is 2 m/s. Only the upper bound is checked, and the
    // lower bound appears only in the message.
    const double velocity = flow / 1000.0 / area;
    if (velocity <= VelocityRange.Highest) // false for NaN, which is refused
        return std::nullopt;
    return RefusedInput(field, QStringLiteral("%1: %2 moves the air through %3 at %4 m/s, outside %5")
                                   .arg(name, shown, face, QString::number(velocity, 'f', 1),
                                        RangeText(VelocityRange.Lowest, VelocityRange.Highest,
                                                  QLatin1String(VelocityRange.Unit))));
}

InputProblem Problem(InputProblem::Kind kind, const QString& field, const QString& message)
{
    InputProblem problem;
    problem.Type = kind;
    problem.Field = field;
    problem.Message = message;
    return problem;
}

} // namespace

InputProblem IncompleteInput(const QString& field, const QString& message)
{
    return Problem(InputProblem::Kind::Incomplete, field, message);
}

InputProblem RefusedInput(const QString& field, const QString& message)
{
    return Problem(InputProblem::Kind::Refused, field, message);
}

std::optional<InputProblem> RangeProblem(const QString& field, const QString& name, double value,
                                         const InputRange& range)
{
    // A factor of 1 checks the value in the range's own unit.
    return RangeProblem(field, name, value, range, 1.0, QLatin1String(range.Unit));
}

std::optional<InputProblem> RangeProblem(const QString& field, const QString& name, double value,
                                         const InputRange& range, double factor, const QString& unit)
{
    // The value is converted into the range's unit for the check, while the message prints the
    // value as given and the bounds divided back into the caller's unit. For example, a range of 1
    // to 10 with factor 2 refuses 6 (12 is above 10) and prints "0.5 to 5".
    const double inRangeUnit = value * factor;
    if (inRangeUnit >= range.Lowest && inRangeUnit <= range.Highest)
        return std::nullopt;
    return RefusedInput(field, QStringLiteral("%1: %2 is outside %3")
                                   .arg(name, ValueText(value),
                                        RangeText(range.Lowest / factor, range.Highest / factor, unit)));
}

std::optional<InputProblem> SpectrumProblem(const QString& fieldPrefix, const QString& name,
                                            const RealSpectrum& bands, const InputRange& range)
{
    return FirstBandOutside(fieldPrefix, name, bands, range);
}

std::optional<InputProblem> SpectrumProblem(const QString& fieldPrefix, const QString& name,
                                            const WholeSpectrum& bands, const InputRange& range)
{
    return FirstBandOutside(fieldPrefix, name, bands, range);
}

std::optional<InputProblem> SpectrumProblem(const QString& fieldPrefix, const QString& name,
                                            const std::optional<WholeSpectrum>& bands,
                                            const InputRange& range)
{
    // A missing spectrum is not checked at all.
    return bands ? FirstBandOutside(fieldPrefix, name, *bands, range) : std::nullopt;
}

// All arguments are evaluated before the call, so every check runs; only the first problem present
// in the list is returned.
std::optional<InputProblem> FirstProblem(std::initializer_list<std::optional<InputProblem>> problems)
{
    for (const std::optional<InputProblem>& problem : problems)
        if (problem)
            return problem;
    return std::nullopt;
}

std::optional<InputProblem> CircularFaceProblem(const QString& field, const QString& name,
                                                const QString& shown, double flow, double diameter)
{
    const double d = diameter / 1000.0;
    // The area of the circle is π/4·d² with d in metres, so a 200 mm connection gives about 0.0314
    // m².
    return FaceProblem(field, name, shown, flow, std::numbers::pi / 4.0 * d * d,
                       QStringLiteral("the %1 mm connection").arg(ValueText(diameter)));
}

std::optional<InputProblem> BaffleFaceProblem(const QString& field, const QString& name, const QString& shown,
                                              double flow, double openWidth, double height)
{
    // Each side is converted to metres before multiplying.
    return FaceProblem(field, name, shown, flow, openWidth / 1000.0 * (height / 1000.0),
                       QStringLiteral("the %1 × %2 mm left open between the baffles")
                           .arg(ValueText(openWidth), ValueText(height)));
}

std::optional<InputProblem> BaffleGapProblem(const QString& field, int width, int count, int thickness)
{
    // Computed in double so that count × thickness cannot overflow int. The gap is refused once
    // the baffles take the whole width or more, for example 4 × 100 mm in a width of 400 mm.
    const double taken = static_cast<double>(count) * thickness;
    if (taken < width)
        return std::nullopt;
    return RefusedInput(field, QStringLiteral("%1 baffles of %2 mm take %3 mm of the width of %4 mm and "
                                              "leave no air gap; --baffles × --thickness must stay below "
                                              "--width")
                                   .arg(count)
                                   .arg(thickness)
                                   .arg(ValueText(taken))
                                   .arg(width));
}

std::optional<double> PlainNumber(const QString& text)
{
    // Built once. The C locale takes "." as the decimal point, and RejectGroupSeparator makes text
    // such as "1,000" fail instead of reading as 1000.
    static const QLocale plain = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double value = plain.toDouble(text.trimmed(), &ok);
    // Infinite or NaN results are refused as if the text had not parsed.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<InputProblem> SeparatorProblem(const QString& field, const QString& name, const QString& text)
{
    // Any comma refuses the text, whatever else it holds; text without a comma passes here even if
    // it is not a number.
    if (!text.contains(QLatin1Char(',')))
        return std::nullopt;
    return RefusedInput(field, QStringLiteral("%1: \"%2\" is not a number; write a decimal number with \".\" "
                                              "and without thousands separators")
                                   .arg(name, text));
}

std::optional<int> WholeNumber(double value, int lowest, int highest)
{
    // The negated test also refuses NaN, and a value with a fraction, such as 2.5, gives none
    // rather than being truncated.
    if (!(value >= lowest && value <= highest) || value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<InputProblem> LevelUnitProblem(const QString& unit)
{
    // A null unit counts as not given and passes.
    if (unit.isNull() || LevelUnitFromText(unit))
        return std::nullopt;
    return RefusedInput(QString(),
                        QStringLiteral("--unit takes dB(A), dB(C), NR or NC, not \"%1\"").arg(unit));
}

double InletCoefficient(bool roundInlet)
{
    return roundInlet ? 0.25 : 0.85;
}

} // namespace zs
