#pragma once

// What the room window's panels and the component command refuse in the
// values of a duct-system component, by the keys of its project-file element.

#include "acoustics/spectrum.h"
#include "selection/inputrules.h"

#include <QString>

#include <optional>

namespace zs {

class VBaseComponent;

// A value given under a key, as its text. Refused: a number written with ","
// under a key that takes a number, a negative number, a value its key does not
// take (imgindex, bladeoption, isoindex, airdirection) and a value outside the
// plausible range of its key (sizes, lengths, flows, pressure, velocity,
// levels). Nothing for a text that is no number: the component's reader
// refuses that itself.
std::optional<InputProblem> ComponentValueProblem(const QString& key, const QString& text);

// A spectrum given under a key: every band within the levels' range, the
// absorption coefficients of a lining ("alfa") within 0 to 1.
std::optional<InputProblem> ComponentSpectrumProblem(const QString& key, const RealSpectrum& bands);

// The air velocities the flow noise of a duct part, tee or rectangular damper
// follows (the inlet and outlet of its path, from its own flows and sizes):
// each within VelocityRange, neither more than MaxVelocityRatio times the
// other. Nothing for other components, which take theirs from products.
std::optional<InputProblem> ComponentVelocityProblem(VBaseComponent& component);

} // namespace zs
