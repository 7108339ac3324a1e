/*
 * Turns a computed component into a list of warnings about doubtful results, without changing any
 * value. ComponentWarnings picks one branch by the component's dynamic type: silencers get a
 * flow-range or free-velocity check plus a cap check, circular dampers get curve-range and
 * open-curve checks, and air terminal devices and roof hoods get a curve-range check. Every
 * comparison goes through Shown, so numbers are judged as the warning text prints them. Warnings
 * are appended in the order the checks run.
 */
#include "components/validity.h"

#include "components/circsilencer.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/rectsilencer.h"
#include "library/product.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace zs {

namespace {

using Warnings = std::vector<ValidityWarning>;

// Values are compared as the texts show them, to 0.1 of their unit, so that a
// warning never says "50.3 l/s is above 50.3 l/s".
double Shown(double value)
{
    // Rounds to the nearest tenth, e.g. 50.26 → 502.6 → 503 → 50.3.
    return std::round(value * 10) / 10;
}

// 1200, 50.3
QString Number(double value)
{
    // 'g' with 15 significant digits drops trailing zeros, so 1200.0 prints as "1200" rather than
    // "1200.0", while the tenth from Shown is kept.
    return QString::number(Shown(value), 'g', 15);
}

// 10.0
QString OneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

struct FlowRange
{
    double Lowest = 0;
    double Highest = 0;
};

// "flow Q l/s is below the lowest measured LIMIT; CONSEQUENCE", and the same
// above the range; `limitText` writes a limit with what it belongs to.
void AddFlowOutside(Warnings& warnings, double flow, const FlowRange& range,
                    const std::function<QString(double)>& limitText, const QString& consequence)
{
    // Both sides are rounded first: a flow of 50.34 against a highest of 50.3 shows as 50.3
    // against 50.3 and gives no warning.
    const bool below = Shown(flow) < Shown(range.Lowest);
    const bool above = Shown(flow) > Shown(range.Highest);
    if (!below && !above)
        return;
    // limitText gets the limit that was crossed: the lowest when below, otherwise the highest.
    warnings.push_back(
        {QStringLiteral("flow"), QStringLiteral("flow %1 l/s is %2 %3; %4")
                                     .arg(Number(flow),
                                          below ? QStringLiteral("below the lowest measured")
                                                : QStringLiteral("above the highest measured"),
                                          limitText(below ? range.Lowest : range.Highest), consequence)});
}

// Writes a limit as "Q l/s of OWNER".
std::function<QString(double)> FlowOf(const QString& owner)
{
    return [owner](double q) { return QStringLiteral("%1 l/s of %2").arg(Number(q), owner); };
}

// The flows of a measured circular product's two pressure points; nothing for
// the sized families and for products without two measured points. A
// silencer read from a file keeps its points.
std::optional<FlowRange> MeasuredFlows(const VBaseSilencer& silencer)
{
    const auto* circular = dynamic_cast<const VBaseCircSilencer*>(&silencer);
    // Sized-family silencers get no measured range, so they fall through to the free-section
    // velocity check.
    if (!circular || circular->HasSizedFamilyRecord())
        return std::nullopt;
    const double q1 = circular->Pressure_q1;
    const double q2 = circular->Pressure_q2;
    // Written as !(x > 0) so that NaN is rejected as well. Equal flows would give an empty range.
    if (!(q1 > 0) || !(q2 > 0) || q1 == q2 || !(circular->Pressure_dp1 > 0) || !(circular->Pressure_dp2 > 0))
        return std::nullopt;
    // min and max let the two points be stored in either order.
    return FlowRange{std::min(q1, q2), std::max(q1, q2)};
}

bool IsSizedRect(const VBaseSilencer& silencer)
{
    const auto* rect = dynamic_cast<const VRectSilencer*>(&silencer);
    return rect && rect->HasSizedRectRecord();
}

// The velocity the flow noise grows with, in the free section beside the baffles.
double FreeSectionVelocity(VBaseSilencer& silencer)
{
    if (IsSizedRect(silencer)) {
        auto& rect = static_cast<VRectSilencer&>(silencer);
        // Without a baffle distance no gap velocity can be formed; 0 never exceeds the limit, so
        // no warning follows.
        return rect.baffledistance > 0 ? VRectSilencer::SizedGapVelocity(rect.Velocity(), rect.baffledistance)
                                       : 0;
    }
    return silencer.GapVelocity();
}

void AddSilencerRangeWarnings(Warnings& warnings, VBaseSilencer& silencer)
{
    const double flow = silencer.flow;
    // Also skips a NaN flow. A silencer without air flow gets no range warnings at all.
    if (!(flow > 0))
        return;
    if (const std::optional<FlowRange> measured = MeasuredFlows(silencer)) {
        const double velocity = silencer.Velocity();
        AddFlowOutside(
            warnings, flow, *measured,
            [&](double q) {
                QString text = Number(q) + QStringLiteral(" l/s");
                if (velocity > 0)
                    text += QStringLiteral(" (%1 m/s)").arg(OneDecimal(velocity * q / flow));
                return text;
            },
            QStringLiteral("pressure drop and flow noise extrapolated"));
        // A measured silencer is judged by its flows only; it never gets the velocity warning as
        // well.
        return;
    }
    const double velocity = FreeSectionVelocity(silencer);
    // Only the velocity is rounded; the limit is compared as it stands.
    if (Shown(velocity) > VBaseSilencer::MaxFreeVelocity)
        warnings.push_back({QStringLiteral("velocity"),
                            QStringLiteral("velocity %1 m/s in the free section is above %2 m/s, the highest "
                                           "silencer data cover; flow noise extrapolated")
                                .arg(OneDecimal(velocity), Number(VBaseSilencer::MaxFreeVelocity))});
}

void AddCapWarning(Warnings& warnings, const VBaseSilencer& silencer)
{
    // With no band marked as capped, nothing is added.
    if (silencer.cappedbands.none())
        return;
    // The cap only feeds the text; sized rectangular silencers report their own cap value.
    const double cap =
        IsSizedRect(silencer) ? VRectSilencer::SizedAttenuationCap : VBaseSilencer::AttenuationCap;
    QStringList bands;
    // Capped bands are listed from the lowest frequency up, e.g. "125 Hz, 250 Hz".
    for (std::size_t k = 0; k < BandCount; ++k)
        if (silencer.cappedbands[k])
            bands.append(QStringLiteral("%1 Hz").arg(BandFrequencies[k]));
    warnings.push_back(
        {QStringLiteral("attenuation"),
         QStringLiteral("attenuation cut to the %1 dB cap at %2; the calculation gives more there")
             .arg(Number(cap), bands.join(QStringLiteral(", ")))});
}

void AddDamperWarnings(Warnings& warnings, VCircDamper& damper)
{
    const VHashProduct* product = damper.Product();
    // Without a product, curves or a positive flow there is nothing to compare against.
    if (!product || product->Curves.empty() || !(damper.flow > 0))
        return;
    AddFlowOutside(warnings, damper.flow, {damper.MinCurveFlow(), damper.MaxCurveFlow()},
                   FlowOf(QStringLiteral("the damper's curves")),
                   QStringLiteral("flow noise and blade position extrapolated"));
    const TCurve* open = nullptr;
    // The curve of order 100 is taken as fully open; if several match, the last one wins.
    for (const TCurve& curve : product->Curves)
        if (CurveOrder(curve) == 100)
            open = &curve;
    if (!open || !(damper.pressure > 0))
        return;
    const double openPressure = damper.CurvePressureAtFlow(*open);
    // Fully open is the least pressure drop the damper can give at this flow, so anything lower
    // cannot be reached by any blade position.
    if (Shown(damper.pressure) < Shown(openPressure))
        warnings.push_back(
            {QStringLiteral("pressure"),
             QStringLiteral("pressure drop %1 Pa is below %2 Pa, what the damper gives fully open "
                            "at %3 l/s; no blade position gives it")
                 .arg(Number(damper.pressure), Number(openPressure), Number(damper.flow))});
}

// The flows both curves cover; nothing where a curve carries no flows.
std::optional<FlowRange> CurveFlows(const TCurve* first, const TCurve* second)
{
    if (!first || !second)
        return std::nullopt;
    // Takes the overlap of the two curves: 20–80 and 30–100 l/s give 30–80 l/s.
    const FlowRange range{std::max(first->CurveFlow1, second->CurveFlow1),
                          std::min(first->CurveFlow2, second->CurveFlow2)};
    // A highest flow of 0 or less means the curves carry no flows.
    if (!(range.Highest > 0))
        return std::nullopt;
    return range;
}

void AddCurveFlowWarning(Warnings& warnings, double flow, const std::optional<FlowRange>& range,
                         const QString& owner)
{
    // Without a range or a positive flow, nothing is checked.
    if (range && flow > 0)
        AddFlowOutside(warnings, flow, *range, FlowOf(owner), QStringLiteral("flow noise extrapolated"));
}

} // namespace

std::vector<ValidityWarning> ComponentWarnings(VBaseComponent& component)
{
    Warnings warnings;
    // Only the first matching branch runs; other component kinds get an empty list.
    if (auto* silencer = dynamic_cast<VBaseSilencer*>(&component)) {
        AddSilencerRangeWarnings(warnings, *silencer);
        AddCapWarning(warnings, *silencer);
    } else if (auto* damper = dynamic_cast<VCircDamper*>(&component)) {
        AddDamperWarnings(warnings, *damper);
    } else if (auto* device = dynamic_cast<VBaseDiffusor*>(&component)) {
        const auto [lower, upper] = device->BracketingCurves();
        // When both bracketing pointers are the same curve, the text names a single curve.
        AddCurveFlowWarning(warnings, device->flow, CurveFlows(lower, upper),
                            lower == upper ? QStringLiteral("the device's curve")
                                           : QStringLiteral("the device's curves at this pressure drop"));
    } else if (auto* hood = dynamic_cast<VCircRoofTop*>(&component)) {
        const TCurve* reference = hood->ReferenceCurve();
        // A hood has a single reference curve, so passing it twice gives that curve's own flow
        // range.
        AddCurveFlowWarning(warnings, hood->flow, CurveFlows(reference, reference),
                            QStringLiteral("the hood's curve"));
    }
    return warnings;
}

} // namespace zs
