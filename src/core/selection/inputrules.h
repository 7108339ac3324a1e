#pragma once

// What the selection windows and the quick selection share about their
// inputs: the refusal of an input and the rules both apply.

#include <QString>

#include <optional>

namespace zs {

// A refused input.
struct InputProblem
{
    enum class Kind
    {
        // The inputs alone are incomplete or do not go together.
        Incomplete,
        // A value out of its range, or an input the product, the catalogue
        // or the project does not take.
        Refused
    };
    Kind Type = Kind::Refused;
    // The control that takes the focus; empty where no control holds the input.
    QString Field;
    // The language text of the refusal (0: none) and its text.
    int TextId = 0;
    QString Text;
    // The refusal in words, naming the inputs as the command line does.
    QString Message;
    // The value the window puts into the field.
    std::optional<int> Corrected;
};

InputProblem IncompleteInput(const QString& field, const QString& message);
InputProblem RefusedInput(const QString& field, const QString& message);

// A level unit other than dB(A), dB(C), NR or NC is refused; a null text is no unit given.
std::optional<InputProblem> LevelUnitProblem(const QString& unit);

// The inlet coefficient of a rectangular silencer: 0.25 with a round inlet, else 0.85.
double InletCoefficient(bool roundInlet);

} // namespace zs
