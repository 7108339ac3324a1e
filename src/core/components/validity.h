#pragma once

// Where a computed value rests on doubtful ground: a component computed
// outside the range its product's data cover, a working point its curves do
// not give, an attenuation cut to its cap. A warning refuses nothing and
// changes no value; it says what a user should look at.

#include <QString>

#include <vector>

namespace zs {

class VBaseComponent;

// One doubt about a computed value.
struct ValidityWarning
{
    // The value it belongs to, by its key: "flow", "velocity", "pressure", "attenuation", ...
    QString Field;
    // A sentence with the numbers, e.g. "flow 60 l/s is above the highest
    // measured 50.3 l/s (10.0 m/s); pressure drop and flow noise extrapolated".
    QString Text;

    bool operator==(const ValidityWarning&) const = default;
};

// The warnings about a component after it was computed; none when nothing is
// doubtful or the component has no air flow.
// - Measured circular silencers: a flow outside the flows of the product's
//   two measured points (pressure drop and flow noise extrapolated).
// - Other silencers, whose data carry no measured range: an air velocity in
//   the free section (between the baffles; in the gaps of the sized
//   rectangular family) above VBaseSilencer::MaxFreeVelocity.
// - Silencers: the bands whose attenuation was cut to the cap.
// - Circular dampers: a pressure drop below the fully open curve at the flow,
//   a flow outside the curves' flows.
// - Air terminal devices and roof hoods: a flow outside the flows of the
//   curves their flow noise comes from.
// Takes the component unconst: its velocities are computed on demand.
std::vector<ValidityWarning> ComponentWarnings(VBaseComponent& component);

} // namespace zs
