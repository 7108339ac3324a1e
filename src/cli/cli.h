#pragma once

#include "selection/inputrules.h"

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
