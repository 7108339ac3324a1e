#pragma once

#include "acoustics/spectrum.h"
#include "selection/inputrules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace zs::cli {

// Exit codes of the tool.
enum ExitCode
{
    Ok = 0,
    Failed = 1,
    Usage = 2
};

// Wrong usage: the message goes to standard error, the tool exits with 2.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Bad input: the message goes to standard error, the tool exits with 1.
struct InputError : std::runtime_error
{
    explicit InputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A refused input: wrong usage when the inputs are incomplete, bad input otherwise.
inline void ThrowIfRefused(const std::optional<InputProblem>& problem)
{
    if (!problem)
        return;
    if (problem->Type == InputProblem::Kind::Incomplete)
        throw UsageError(problem->Message.toStdString());
    throw InputError(problem->Message);
}

// Arguments after the command words: options with values and the rest.
class Arguments
{
public:
    explicit Arguments(QStringList args) : args_(std::move(args)) {}

    // Removes "--name VALUE" (or "-n VALUE") and returns VALUE; empty when absent.
    QString takeOption(const QString& name, const QString& shortName = QString());
    // Removes a flag without value; true when it was there.
    bool takeFlag(const QString& name);
    // Removes the next positional argument; throws UsageError naming `what` when none is left.
    QString takePositional(const QString& what);
    // Throws UsageError when anything was not taken.
    void expectEnd() const;

private:
    QStringList args_;
};

// Option values; nothing when the option is not given. A text that is no
// number throws InputError; numbers take "." as the decimal separator and no
// thousands separator ("1,5" is refused). The core checks the range of a value
// with its inputs; a whole number beyond int is refused here with the range it
// belongs to. A code's whole number must lie in [lowest, highest]. A spectrum
// is eight whole levels separated by commas, 63 Hz first.
std::optional<double> RealOption(Arguments& args, const QString& name);
std::optional<int> IntegerOption(Arguments& args, const QString& name, const InputRange& range);
std::optional<int> IntegerOption(Arguments& args, const QString& name, int lowest, int highest);
std::optional<WholeSpectrum> SpectrumOption(Arguments& args, const QString& name);

// Spectra are printed as arrays of eight numbers, 63 Hz first.
template <typename Spectrum> QJsonArray JsonBands(const Spectrum& bands)
{
    QJsonArray array;
    for (const auto value : bands)
        array.append(static_cast<double>(value));
    return array;
}
// The eight values valueOf(k) gives, 63 Hz first.
template <typename F> QJsonArray JsonBandsOf(F valueOf)
{
    QJsonArray array;
    for (int k = 0; k < BandCount; ++k)
        array.append(valueOf(k));
    return array;
}

int RunLibraryCommand(Arguments& args, const QString& sub);
// library check: the catalogue computed at reference conditions; 1 when anything is flagged.
int RunLibraryCheck(Arguments& args);
int RunSilencerCommand(Arguments& args);
int RunArrangementsCommand(Arguments& args);
int RunComponentCommand(Arguments& args);
int RunProjectCommand(Arguments& args, const QString& sub);
// select lw | att | request: the catalogue searches of the selection windows.
int RunSelectCommand(Arguments& args, const QString& sub);

void PrintJson(const QJsonObject& object);
void PrintError(const QString& message);

} // namespace zs::cli
