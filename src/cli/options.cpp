// Option values shared by the commands: reals, whole numbers and spectra.

#include "cli.h"

#include "acoustics/textutil.h"

namespace zs::cli {

std::optional<double> RealOption(Arguments& args, const QString& name)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    double value = 0;
    try {
        ScopedDecimalSeparator point(QLatin1Char('.'));
        value = ParseReal(text.trimmed());
    } catch (const NumberConversionError&) {
        throw InputError(QStringLiteral("%1: \"%2\" is not a number").arg(name, text));
    }
    if (value < 0)
        throw InputError(QStringLiteral("%1: \"%2\" must not be negative").arg(name, text));
    return value;
}

std::optional<int> IntegerOption(Arguments& args, const QString& name, int lowest, int highest)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw InputError(QStringLiteral("%1: \"%2\" is not a whole number").arg(name, text));
    if (value < lowest || value > highest)
        throw InputError(
            QStringLiteral("%1: %2 is outside %3 to %4").arg(name).arg(value).arg(lowest).arg(highest));
    return value;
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
