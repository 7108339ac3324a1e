// Option values shared by the commands: reals, whole numbers and spectra.
// Numbers take "." as the decimal separator; what a value may be is the
// core's rule (selection/inputrules.h).

#include "cli.h"

#include <cmath>

namespace zs::cli {

namespace {

// The option's number, nothing when the option is not given; a text that is
// no number, or no whole number where one is needed, is refused.
std::optional<double> TakeNumber(Arguments& args, const QString& name, bool whole)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    const std::optional<double> value = PlainNumber(text);
    if (value && (!whole || *value == std::floor(*value)))
        return value;
    ThrowIfRefused(SeparatorProblem(QString(), name, text));
    throw InputError(QStringLiteral("%1: \"%2\" is not a %3")
                         .arg(name, text, whole ? QStringLiteral("whole number") : QStringLiteral("number")));
}

} // namespace

std::optional<double> RealOption(Arguments& args, const QString& name)
{
    return TakeNumber(args, name, false);
}

std::optional<int> IntegerOption(Arguments& args, const QString& name, const InputRange& range)
{
    const std::optional<double> value = TakeNumber(args, name, true);
    if (!value)
        return std::nullopt;
    if (const std::optional<int> whole = WholeNumber(*value))
        return whole;
    // Beyond int, so outside every range.
    ThrowIfRefused(RangeProblem(QString(), name, *value, range));
    throw InputError(QStringLiteral("%1: %2 is out of range").arg(name, QString::number(*value, 'g', 15)));
}

std::optional<int> IntegerOption(Arguments& args, const QString& name, int lowest, int highest)
{
    const std::optional<double> value = TakeNumber(args, name, true);
    if (!value)
        return std::nullopt;
    if (const std::optional<int> whole = WholeNumber(*value, lowest, highest))
        return whole;
    throw InputError(QStringLiteral("%1: %2 is outside %3 to %4")
                         .arg(name, QString::number(*value, 'g', 15))
                         .arg(lowest)
                         .arg(highest));
}

std::optional<WholeSpectrum> SpectrumOption(Arguments& args, const QString& name)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != BandCount)
        throw InputError(
            QStringLiteral("%1 takes eight levels separated by commas (63 Hz to 8 kHz), not \"%2\"")
                .arg(name, text));
    WholeSpectrum bands{};
    for (int k = 0; k < BandCount; ++k) {
        bool ok = false;
        bands[static_cast<std::size_t>(k)] = parts[k].trimmed().toInt(&ok);
        if (!ok)
            throw InputError(QStringLiteral("%1: \"%2\" is not a whole number of dB (band %3 Hz)")
                                 .arg(name, parts[k])
                                 .arg(BandFrequencies[static_cast<std::size_t>(k)]));
    }
    return bands;
}

} // namespace zs::cli
