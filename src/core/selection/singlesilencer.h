#pragma once

// One silencer of the catalogue chosen by hand, as the quick selection and
// the command line choose it: the inputs as one value, what a product needs
// of them, and the silencer computed the way the selection computes a
// candidate.

#include "acoustics/spectrum.h"
#include "components/basesilencer.h"
#include "project/codes.h"
#include "selection/inputrules.h"

#include <QString>

#include <memory>
#include <optional>

namespace zs {

class VProject;
struct VHashProduct;

// The silencer computed, or the problem that refused the inputs.
struct SingleSilencer
{
    std::unique_ptr<VBaseSilencer> Silencer;
    // The pressure drop and, for a rectangular silencer, the air gap it was computed with.
    double Pressure = 0;
    int Gap = 0;
    std::optional<InputProblem> Problem;
};

// The product's class name; "product without class" for none.
QString ClassText(const VHashProduct& product);

struct SingleSilencerInput
{
    // Flow in l/s, Lw before, level unit (null: the project's), calculation mode and side.
    double Flow = 0;
    WholeSpectrum LwBefore{};
    QString NoiseUnit;
    CalculationMode Mode = CalculationMode::SoundPower;
    SystemSide System = SystemSide::Supply;

    // Circular silencers: the connection diameter (a measured product's
    // first connection when not given). Every silencer: the length (the
    // largest standard length of the product when not given; a measured
    // circular product has its own).
    std::optional<int> Diameter;
    std::optional<int> Length;

    // Rectangular silencers: the size, a bend's second leg, the baffles as an
    // arrangement code or as a count and thickness (the product's baffle
    // thickness when not given), the pressure-drop factor (1.0 when not
    // given), the round inlet, and for the sized family a fixed gap or the
    // requirement its gap is sized to (the total, or in mode 4 the required
    // attenuation per band).
    std::optional<int> Width;
    std::optional<int> Height;
    std::optional<int> Length2;
    std::optional<QString> Arrangement;
    std::optional<int> Baffles;
    std::optional<int> Thickness;
    std::optional<double> PaFactor;
    bool RoundInlet = false;
    std::optional<int> Gap;
    std::optional<int> Requirement;
    std::optional<WholeSpectrum> RequiredAttenuation;

    // Inputs that do not go together or lie outside their plausible range
    // (inputrules.h), whatever the product; baffles must leave an air gap.
    std::optional<InputProblem> Validate() const;
    // What the product needs and refuses: the first problem found.
    std::optional<InputProblem> Validate(const VHashProduct& product) const;

    // Checks both, sets the project up with the inputs (it must be current) and computes
    // the product's silencer in it, with the requirement test and its display
    // text; a refused input leaves the project alone and returns no silencer.
    SingleSilencer Compute(const VHashProduct& product, VProject& project) const;
};

} // namespace zs
