#pragma once

// What the fan dialog holds and hands to the selection windows: a fan's names,
// its two flows in the project's flow unit and its four sound power spectra;
// the record a user's fan is saved as; and what a placement takes from it.

#include "acoustics/spectrum.h"
#include "components/fan.h"
#include "library/product.h"
#include "project/codes.h"

#include <QString>

#include <array>
#include <optional>

namespace zs {

struct FanValues
{
    QString Manufacturer;
    QString ProductName;
    double FlowIn = 0;  // the fan's flow (supply side), shown unit
    double FlowOut = 0; // its flow from the room (exhaust side), shown unit
    // In FanSpectrum order: supply, inlet, outlet, exhaust.
    std::array<WholeSpectrum, 4> Spectra{};

    WholeSpectrum& Spectrum(FanSpectrum kind) { return Spectra[static_cast<std::size_t>(kind) - 1]; }
    const WholeSpectrum& Spectrum(FanSpectrum kind) const
    {
        return Spectra[static_cast<std::size_t>(kind) - 1];
    }

    bool operator==(const FanValues&) const = default;
};

// The fan's names, flows in the current project's flow unit and spectra.
FanValues FanValuesOf(const VFanObject& fan);

// The user fan saved for these values under `key`: product number 1, listed
// for both sides, the flows turned into l/s with the flow unit's factor and
// rounded to whole numbers.
VHashProduct FanProduct(const FanValues& values, const QString& key, double flowFactor);

// What a silencer at a placement takes from the fan: the spectrum arriving at
// it and the flow through it. Supply takes the supply spectrum and flow in,
// intake the inlet spectrum and flow in, exhaust the exhaust spectrum and flow
// out, outtake the outlet spectrum and flow out; nothing without a placement.
struct PlacementFanValues
{
    WholeSpectrum LwBefore{};
    double Flow = 0;

    bool operator==(const PlacementFanValues&) const = default;
};
std::optional<PlacementFanValues> FanValuesAt(const FanValues& values, PlacementCode placement);

} // namespace zs
