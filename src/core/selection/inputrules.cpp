#include "selection/inputrules.h"

#include "acoustics/levels.h"

namespace zs {

namespace {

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

std::optional<InputProblem> LevelUnitProblem(const QString& unit)
{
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
