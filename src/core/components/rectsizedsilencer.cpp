// The sized rectangular family: VRectSilencer with products 111935 and 111936.
// Its baffles are 200 mm thick and its air gap is sized so that the silencer
// just meets the requirement.

#include "components/rectsilencer.h"

#include "acoustics/levels.h"
#include "library/product.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "room/local.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace zs {

namespace {

// Sizing constants: HalfDensity is ρ/2 in Δp = loss × 0.6 × v², SizedBaffle is the family's baffle
// thickness, and the bisection searches gaps from NarrowestGap to WidestGap until the interval is
// narrower than GapTolerance.
constexpr double HalfDensity = 0.6;  // rho/2 of air, kg/m3
constexpr double SizedBaffle = 200;  // mm
constexpr double NarrowestGap = 50;  // mm
constexpr double WidestGap = 200;    // mm
constexpr double GapTolerance = 0.1; // mm

// Each band's attenuation comes from the record's rows a, b and w, with d the length in metres.
// Bands 0-3 use c^b × a × d + 1. Band 4 uses e^(b·c) × a × (d − offset). Higher bands use (d −
// offset)^w × a × e^(b·c). For example, a = 2, b = 0.5, c = 100 and d = 1 give 10 × 2 × 1 + 1 = 21
// dB in band 0.
double SizedAttenuationOf(const VHashProduct& record, int band, double c, int calclength)
{
    const auto k = static_cast<std::size_t>(band);
    const TCalculationData& data = record.CalcData;
    const double a = data.SizedAttenuationRows[0][k];
    const double b = data.SizedAttenuationRows[1][k];
    const double w = data.SizedAttenuationRows[2][k];
    const double d = calclength / 1000.0;
    const double effective = d - data.AttenuationLengthOffset;
    double value;
    if (band <= 3)
        value = std::pow(c, b) * a * d + 1;
    else if (band == 4)
        value = std::exp(b * c) * effective * a;
    else
        value = std::pow(effective, w) * a * std::exp(b * c);
    // A negative effective length raised to a fractional w gives NaN from std::pow, and this
    // counts as 0 dB; every result is then cut to 50 dB.
    if (std::isnan(value))
        value = 0;
    return std::min(value, VRectSilencer::SizedAttenuationCap);
}

// The widest gap in [50, 200] where f is still positive, by halving the
// interval until it is narrower than 0.1 mm; f(50) >= 0 and f(200) <= 0.
double Bisect(const std::function<double(double)>& f)
{
    double low = NarrowestGap;
    double high = WidestGap;
    // Each pass halves [low, high]. Low only moves to points where f is positive, so the result
    // lies on the narrow side of the crossing by under 0.1 mm. Starting from 150 mm, the loop
    // takes 11 passes (150 / 2^11 ≈ 0.073).
    while (high - low >= GapTolerance) {
        const double middle = low + (high - low) / 2;
        if (f(middle) > 0)
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace

double VRectSilencer::SizedGapVelocity(double v, double c)
{
    // Each gap of c mm carries the flow of a c + 200 mm strip. For example, v = 2 m/s and c = 100
    // mm give 300 × 2 / 100 = 6 m/s.
    return (c + SizedBaffle) * v / c;
}

double VRectSilencer::SizedAttenuation(int band, double c) const
{
    const VHashProduct* record = OwnRecord();
    // Without an own record every band counts as 0 dB.
    return record ? SizedAttenuationOf(*record, band, c, calclength) : 0;
}

int VRectSilencer::Gap()
{
    if (!HasSizedRectRecord())
        return VBaseRectSilencer::Gap();
    // A stored gap of 0 means not yet sized. The first call therefore runs SizeGap, which stores a
    // gap of at least 50 mm in baffledistance, and later calls return that stored value.
    return baffledistance != 0 ? baffledistance : SizeGap();
}

void VRectSilencer::CalculateSized(double gap)
{
    const VHashProduct* record = OwnRecord();
    // Without flow, a record, or a positive gap, velocity and area, soundgeneration is left as it
    // was.
    if (flow == 0 || !record)
        return;
    const double c = gap > 0 ? gap : Gap();
    const double v = Velocity();
    const double area = width * static_cast<double>(height) / 1e6;
    if (!(c > 0) || !(v > 0) || !(area > 0))
        return;
    const SystemSide system = CurrentSystemSide();
    const auto& rows = record->CalcData.SizedGenerationRows;
    // The cross-section term is 10 lg of the face area in m²; for example, 0.5 m² adds −3.01 dB.
    const double areaLevel = 10.0 * std::log10(area);
    // A length of exactly 500 mm counts as short and takes the row 6 addition on the exhaust side.
    const bool shortSilencer = calclength / 1000.0 <= 0.5;
    // On the supply side, row 0 multiplies lg of the gap velocity and row 1 is added. On the
    // exhaust side, rows 2-4 form a quadratic in c and row 5 multiplies lg of the face velocity.
    // On any other side the loop returns before writing a band.
    for (std::size_t k = 0; k < BandCount; ++k) {
        double level;
        if (system == SystemSide::Supply) {
            const double gapVelocity = SizedGapVelocity(v, c);
            level = std::log10(gapVelocity) * rows[0][k] + rows[1][k] + areaLevel;
        } else if (system == SystemSide::Exhaust) {
            level = c * c * rows[2][k] + c * rows[3][k] + rows[4][k] + std::log10(v) * rows[5][k] + areaLevel;
            if (shortSilencer)
                level += rows[6][k];
        } else {
            return;
        }
        soundgeneration[k] = RoundHalfEven(level);
    }
}

double VRectSilencer::SizedGapForCoefficients()
{
    // Gap() may size the gap here when none is stored.
    const double gap = Gap();
    return calclength == 500 ? gap + 10 : gap;
}

double VRectSilencer::FrictionCoefficient()
{
    const VHashProduct* record = OwnRecord();
    if (!record)
        return 0;
    const TCalculationData& data = record->CalcData;
    // Computes gap^exponent × factor × (length in m − offset); a non-finite result counts as 0.
    const double value = std::pow(SizedGapForCoefficients(), data.FrictionExponent) * data.FrictionFactor *
                         (calclength / 1000.0 - data.FrictionLengthOffset);
    return std::isfinite(value) ? value : 0;
}

double VRectSilencer::WidthRatio()
{
    const VHashProduct* record = OwnRecord();
    if (!record)
        return 0;
    // The pitch (gap plus the 200 mm baffle) is divided by the pitch less the record's inlet
    // reduction. For example, gap 100 with a reduction of 50 gives 300 / 250 = 1.2; a narrowed
    // width of 0 gives 0.
    const double opening = SizedGapForCoefficients() + SizedBaffle;
    const double narrowed = opening - record->CalcData.InletWidthReduction;
    return narrowed != 0 ? opening / narrowed : 0;
}

double VRectSilencer::InletCoefficient()
{
    const VHashProduct* record = OwnRecord();
    if (!record)
        return 0;
    const TCalculationData& data = record->CalcData;
    const double r = WidthRatio();
    return r * r * data.InletQuadratic + r * data.InletLinear + data.InletConstant;
}

double VRectSilencer::LossCoefficient()
{
    return FrictionCoefficient() + InletCoefficient();
}

double VRectSilencer::RequiredFaceArea()
{
    const double loss = LossCoefficient();
    const double gap = Gap();
    double pressureLimited = std::numeric_limits<double>::infinity();
    // From Δp = loss × ρ/2 × v². For example, 60 Pa at loss 2 gives √(60/2/0.6) ≈ 7.07 m/s.
    // Without a positive loss, only the gap limit counts; a negative required drop gives 0.
    if (loss > 0)
        pressureLimited = std::sqrt(std::max(ReqPressureDrop, 0.0) / loss / HalfDensity);
    // At gap 100 mm and MaxFreeVelocity 20, this gives 20 × 100 / 300 ≈ 6.67 m/s. The lower limit
    // wins, so a flow of 2000 needs 2 / 6.67 ≈ 0.3 m².
    const double gapLimited = gap + SizedBaffle != 0 ? gap * MaxFreeVelocity / (gap + SizedBaffle) : 0;
    const double v = std::min(pressureLimited, gapLimited);
    if (!(v > 0) || !std::isfinite(v))
        return 0;
    return (flow / 1000.0) / v;
}

int VRectSilencer::SizeGap()
{
    if (!HasSizedRectRecord())
        return baffledistance;
    const VProjectState* project = CurrentState();
    // Attenuation mode sizes each band against its own requirement; every other mode, including no
    // project, sizes against the weighted total.
    if (project && project->CalcMode == CalculationMode::Attenuation)
        return SizeGapPerBand();
    return SizeGapToTotal();
}

// Every band must reach its required attenuation: the gap is the narrowest of
// the bands' widest gaps; a band that fails at 50 mm fails the silencer.
int VRectSilencer::SizeGapPerBand()
{
    // gapsized starts true. A band that misses its requirement even at 50 mm clears it, stops the
    // loop and leaves the gap at 50 mm.
    gapsized = true;
    double smallest = WidestGap;
    for (int k = 0; k < BandCount && gapsized; ++k) {
        const int required = ReqAttenuation(k);
        const auto f = [&](double x) { return SizedAttenuation(k, x) - required; };
        if (f(NarrowestGap) < 0) {
            gapsized = false;
            baffledistance = static_cast<int>(NarrowestGap);
            break;
        }
        // A band still above its requirement at 200 mm does not narrow the gap. For example, band
        // limits of 180, 120 and 200 mm give 120 mm.
        const double gap = f(WidestGap) > 0 ? WidestGap : Bisect(f);
        smallest = std::min(smallest, gap);
    }
    if (gapsized)
        baffledistance = static_cast<int>(std::trunc(smallest));
    return baffledistance;
}

RealSpectrum VRectSilencer::SizingLevels() const
{
    // Without a project or outside room modes, the levels are lwbefore as they stand; in room
    // modes on a side other than supply or exhaust the result is a value-initialised spectrum.
    RealSpectrum levels = lwbefore;
    const VProjectState* project = CurrentState();
    if (!project || !IsRoomMode(project->CalcMode))
        return levels;
    const SystemSide system = project->System;
    if (system != SystemSide::Supply && system != SystemSide::Exhaust)
        return RealSpectrum{};
    // What the components after this position take off, then the way into the room.
    if (const VBaseList* chain = CurrentChain()) {
        // Starts after this silencer's position, clamped so that a negative index starts at the
        // chain's first component.
        for (int i = std::max(project->PositionIndex + 1, 0); i < chain->Count(); ++i)
            for (int k = 0; k < BandCount; ++k)
                levels[static_cast<std::size_t>(k)] -= chain->At(i)->Attenuation(k);
    }
    if (const VLocal* room = CurrentRoom()) {
        const std::size_t devices =
            system == SystemSide::Supply ? room->SupplyDevices().size() : room->ExhaustDevices().size();
        // Sound is shared by several devices: for example, 4 devices add 6.02 dB and a single
        // device adds nothing.
        const double count = devices > 0 ? 10.0 * std::log10(static_cast<double>(devices)) : 0;
        for (int k = 0; k < BandCount; ++k) {
            const double roomTerm =
                system == SystemSide::Supply ? room->SupplyAttenuation(k) : room->ExhaustAttenuation(k);
            levels[static_cast<std::size_t>(k)] += roomTerm + count;
        }
    }
    return levels;
}

// The weighted total after the silencer must not exceed the total requirement.
int VRectSilencer::SizeGapToTotal()
{
    const VProjectState* project = CurrentState();
    // Without a project, the component's own ReqLwAfterTotal is the requirement.
    const double required = project ? project->TotalLwAfterReq : ReqLwAfterTotal;
    const RealSpectrum levels = SizingLevels();
    const auto f = [&](double x) {
        RealSpectrum after{};
        for (int k = 0; k < BandCount; ++k) {
            const auto b = static_cast<std::size_t>(k);
            // The 10^−10 term, a −100 dB floor, keeps the logarithm finite however low a band
            // falls. f is positive while the weighted total stays under the requirement.
            after[b] = 10.0 * std::log10(std::pow(10.0, (levels[b] - SizedAttenuation(k, x)) / 10.0) +
                                         std::pow(10.0, -100.0 / 10.0));
        }
        return required - WeightedTotalReal(after);
    };
    // If 50 mm already misses the total, the gap stays 50 mm and is marked unsized. If 200 mm
    // still meets it, the gap is 200 mm. Otherwise the bisection result is floored to whole mm.
    if (f(NarrowestGap) <= 0) {
        baffledistance = static_cast<int>(NarrowestGap);
        gapsized = false;
    } else if (f(WidestGap) > 0) {
        baffledistance = static_cast<int>(WidestGap);
        gapsized = true;
    } else {
        baffledistance = static_cast<int>(std::floor(Bisect(f)));
        gapsized = true;
    }
    return baffledistance;
}

} // namespace zs
