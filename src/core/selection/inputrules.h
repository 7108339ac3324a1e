#pragma once

// What the selection windows, the quick selection, the room window's panels
// and the command line share about their inputs: the refusal of an input, the
// plausible range of each kind of value and the rules they all apply.

#include "acoustics/spectrum.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <initializer_list>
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

// ---- Plausible ranges ----
// A value outside these ranges cannot belong to a real air duct system, and the
// calculations give nothing meaningful for it (a 1.5 mm tee, a flow of 1e308
// l/s), so it is refused before anything is computed. The ranges are generous:
// they keep out the impossible, not the unusual.

struct InputRange
{
    double Lowest = 0;
    double Highest = 0;
    // The unit of the bounds; empty for a plain number.
    const char* Unit = "";
};

// Widths, heights and diameters of ducts, silencers and openings, baffle
// thicknesses and air gaps: no duct is narrower than 10 mm or wider than 10 m.
inline constexpr InputRange SizeRange{10, 10000, "mm"};
// Lengths of silencers and duct parts: sized silencers come up to 20 m, a
// straight duct run may be longer; 100 m is more than any one part.
inline constexpr InputRange LengthRange{10, 100000, "mm"};
// Air flow: 0 is no air flow (only the attenuation counts); 100 m³/s is far
// above the largest air handling unit.
inline constexpr InputRange FlowRange{0, 100000, "l/s"};
// Air velocity through a duct part, tee, damper or silencer: high-velocity
// systems stay below 30 m/s.
inline constexpr InputRange VelocityRange{0, 50, "m/s"};
// How many times as fast the air may move at one end of a fitting's path as
// at the other: real tees stay well below 10 (a cross tee feeding a small
// branch reaches 25); beyond 50 the fitting noise formula falls to minus
// hundreds of dB and soon to minus millions.
inline constexpr double MaxVelocityRatio = 50;
// Pressure drops: 10 kPa is several times what a fan of a duct system delivers.
inline constexpr InputRange PressureRange{0, 10000, "Pa"};
// Band levels, attenuations and flow noise: from far below hearing to far
// above any sound in a duct.
inline constexpr InputRange LevelRange{-50, 200, "dB"};
// A required total, a weighted level or a rating: not negative.
inline constexpr InputRange RequirementRange{0, 200, "dB"};
// Baffles side by side in one rectangular silencer.
inline constexpr InputRange BaffleCountRange{1, 1000, ""};
// The factor a rectangular silencer's pressure drop is multiplied by; above 0.
inline constexpr InputRange PaFactorRange{0, 100, ""};
// Sound absorption coefficients: the share of the sound a lining absorbs.
inline constexpr InputRange AbsorptionRange{0, 1, ""};
// Pressure-loss coefficients: catalogue values lie between 0.5 and 10.
inline constexpr InputRange LossCoefficientRange{0, 1000, ""};

// "NAME: VALUE is outside LOW to HIGH UNIT" for a value outside the range, also
// NaN and infinities; nothing for a value inside. `field` is the control that
// takes the focus.
std::optional<InputProblem> RangeProblem(const QString& field, const QString& name, double value,
                                         const InputRange& range);
// The same for a value entered in another unit: value × factor is in the
// range's unit; the message gives the range in `unit`.
std::optional<InputProblem> RangeProblem(const QString& field, const QString& name, double value,
                                         const InputRange& range, double factor, const QString& unit);
// The same for an input that may be left out: nothing when it is not given.
template <typename T>
std::optional<InputProblem> RangeProblem(const QString& field, const QString& name,
                                         const std::optional<T>& value, const InputRange& range)
{
    if (!value.has_value())
        return std::nullopt;
    return RangeProblem(field, name, static_cast<double>(value.value()), range);
}
// The first band outside the range: "NAME: VALUE dB at 63 Hz is outside ...";
// its field is the band's control, fieldPrefix + "63" ... "8k" (none for an
// empty prefix).
std::optional<InputProblem> SpectrumProblem(const QString& fieldPrefix, const QString& name,
                                            const RealSpectrum& bands, const InputRange& range);
std::optional<InputProblem> SpectrumProblem(const QString& fieldPrefix, const QString& name,
                                            const WholeSpectrum& bands, const InputRange& range);
std::optional<InputProblem> SpectrumProblem(const QString& fieldPrefix, const QString& name,
                                            const std::optional<WholeSpectrum>& bands,
                                            const InputRange& range);
// Whole numbers as a message lists them: "100, 125, 160".
template <typename Numbers> QString NumberListText(const Numbers& numbers)
{
    QStringList texts;
    for (const int n : numbers)
        texts.append(QString::number(n));
    return texts.join(QStringLiteral(", "));
}

// The first problem the checks found, in their order.
std::optional<InputProblem> FirstProblem(std::initializer_list<std::optional<InputProblem>> problems);

// The air speed a flow gives through a silencer, within VelocityRange: the
// flow in l/s, `shown` the flow as entered with its unit; through a circular
// connection of a diameter, or between the baffles of a rectangular silencer
// (its width less the baffles, times its height; mm).
std::optional<InputProblem> CircularFaceProblem(const QString& field, const QString& name,
                                                const QString& shown, double flow, double diameter);
std::optional<InputProblem> BaffleFaceProblem(const QString& field, const QString& name, const QString& shown,
                                              double flow, double openWidth, double height);

// Baffles across a rectangular silencer must leave air between them: count ×
// thickness must stay below the width (mm).
std::optional<InputProblem> BaffleGapProblem(const QString& field, int width, int count, int thickness);

// ---- Numbers as the command line and component files write them ----

// A finite number with "." as the decimal separator and no group separators;
// nothing for any other text.
std::optional<double> PlainNumber(const QString& text);
// The refusal of a number written with ",": "1,5" and "1,500" are refused
// rather than guessed at. Nothing for a text without ",".
std::optional<InputProblem> SeparatorProblem(const QString& field, const QString& name, const QString& text);
// The one way an input number becomes an int: a whole number within [lowest,
// highest]; nothing for a fraction, NaN, an infinity or a value outside, so
// no value outside int is ever converted.
std::optional<int> WholeNumber(double value, int lowest = INT_MIN, int highest = INT_MAX);

// A level unit other than dB(A), dB(C), NR or NC is refused; a null text is no unit given.
std::optional<InputProblem> LevelUnitProblem(const QString& unit);

// The inlet coefficient of a rectangular silencer: 0.25 with a round inlet, else 0.85.
double InletCoefficient(bool roundInlet);

} // namespace zs
