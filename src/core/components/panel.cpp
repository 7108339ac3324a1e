// The room panels' rules for each component class: the order in which a panel
// computes its component, where it takes products from, and the openings it
// fills from one diameter.

#include "components/panel.h"

#include "acoustics/textutil.h"
#include "components/box.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/tees.h"
#include "library/product.h"
#include "library/stores.h"

#include <algorithm>

namespace zs {

namespace {

// Optional, with an empty class list, so any product class may be taken; the generic diffusor and
// hood share it.
const ProductSource OwnSource{OwnFileName, OwnCapacity, false, {}};
const QList<SharedDiameter> DuctDiameters{{"d1", "d2"}};

} // namespace

// ---- VBaseComponent ----

void VBaseComponent::Recalculate(const PanelInputs&, PanelResult&)
{
    // The default for classes without panel rules: inputs and result are ignored and only
    // Calculate runs.
    Calculate();
}

// ---- Duct parts ----

QList<SharedDiameter> VCircBend::PanelSharedDiameters() const
{
    return DuctDiameters;
}

void VCircStraight::Recalculate(const PanelInputs&, PanelResult&)
{
    // CalcAttenuation runs whatever Calculate did, so a duct with zero flow still gets its
    // attenuation.
    Calculate();
    CalcAttenuation();
}

QList<SharedDiameter> VCircStraight::PanelSharedDiameters() const
{
    return DuctDiameters;
}

void VRectBend::Recalculate(const PanelInputs&, PanelResult&)
{
    Calculate();
    CalcAttenuation();
}

void VRectStraight::Recalculate(const PanelInputs&, PanelResult&)
{
    Calculate();
    CalcAttenuation();
}

// ---- Tees ----

bool VTee::DimensionsComplete() const
{
    // Only dim1 and dim2 are needed; dim3 can take dim1's value through PanelSharedDiameters.
    return dim1 > 0 && dim2 > 0;
}

// Attenuation and flow noise are decided apart: dim1 200 with dim2 0 zeroes the attenuation and
// reports 0; flows 100 and 0 l/s zero the sound generation instead of calculating it.
void VTee::Recalculate(const PanelInputs&, PanelResult& result)
{
    if (DimensionsComplete()) {
        result.branchAttenuation = BranchAttenuation();
    } else {
        attenuation.fill(0);
        result.branchAttenuation = 0;
    }
    if (flow1 > 0 && flow2 > 0)
        Calculate();
    else
        soundgeneration.fill(0);
}

QList<SharedDiameter> VTee::PanelSharedDiameters() const
{
    return {{"dim1", "dim3"}};
}

bool VRectTee::DimensionsComplete() const
{
    return width1 > 0 && height1 > 0 && width2 > 0 && height2 > 0 && width3 > 0 && height3 > 0;
}

QList<SharedDiameter> VRectTee::PanelSharedDiameters() const
{
    return {};
}

QList<SharedDiameter> VXTee::PanelSharedDiameters() const
{
    // Two pairs: dim3 takes dim1 and dim4 takes dim2.
    return {{"dim1", "dim3"}, {"dim2", "dim4"}};
}

// ---- Circular damper ----

void VCircDamper::Recalculate(const PanelInputs&, PanelResult& result)
{
    // Limits apply only with a product that has curves; without one, flow and pressure stay as
    // typed.
    if (product_ && !product_->Curves.empty()) {
        if (pressure == 0)
            pressure = MinCurvePressure();
        const double lowest = MinCurveFlow();
        const double highest = MaxCurveFlow();
        // The lowest <= highest test keeps std::clamp within its precondition. With curves from 50
        // to 400 l/s, a flow of 500 adds a notice and is stored as 400, so the working-area test
        // and Calculate both use it.
        if (lowest <= highest && (flow < lowest || flow > highest)) {
            const double limited = std::clamp(flow, lowest, highest);
            result.notices.append(
                QStringLiteral(
                    "flow %1 l/s is outside the damper's curves (%2 to %3 l/s); calculated at %4 l/s")
                    .arg(FormatReal(flow), FormatReal(lowest), FormatReal(highest), FormatReal(limited)));
            flow = limited;
        }
    }
    // Always filled for a damper, before Calculate, so the warning reflects the flow as limited
    // above.
    result.insideWorkingArea = InsideWorkingArea();
    if (!*result.insideWorkingArea)
        result.notices.append(QStringLiteral("Warning: outside working area"));
    Calculate();
    result.damperPosition = DamperPosition();
}

std::optional<ProductSource> VCircDamper::PanelProductSource() const
{
    // Required: a damper is computed from its catalogue product; the three class names are those a
    // project file reads as this class.
    return ProductSource{DamperFileName,
                         DamperCapacity,
                         true,
                         {QStringLiteral("VCircDamper"), QStringLiteral("VCircBalancingDamper"),
                          QStringLiteral("VCircShutoffDamper")}};
}

// ---- Box ----

void VBox::Recalculate(const PanelInputs&, PanelResult&)
{
    // A baffle is capped by the box length or width as baffleside picks, and by the box height:
    // width 600 caps a baffle width of 800 at 600.
    if (baffle) {
        const double widest = baffleside ? length : width;
        bafflewidth = std::min(bafflewidth, widest);
        baffleheight = std::min(baffleheight, height);
    }
    BoxAttenuation();
    // A box adds no flow noise, so its bands are zeroed on each recalculation.
    soundgeneration.fill(0);
}

// ---- Terminal devices and hoods ----

void VBaseDiffusor::Recalculate(const PanelInputs& inputs, PanelResult& result)
{
    if (FirstCurve()) {
        // Curve pressures may run either way, hence min and max: curves of 60 and 20 Pa give 20 to
        // 60; a typed 80 becomes 60 with a notice.
        const double first = DiffusorCurvePressure(FirstCurve());
        const double last = DiffusorCurvePressure(LastCurve());
        const double lowest = std::min(first, last);
        const double highest = std::max(first, last);
        const double limited = std::clamp(pressure, lowest, highest);
        if (inputs.pressureGiven && limited != pressure)
            result.notices.append(
                QStringLiteral("pressure %1 Pa is outside the device's curves at this flow (%2 to %3 Pa); "
                               "calculated at %4 Pa")
                    .arg(FormatReal(pressure), FormatReal(lowest), FormatReal(highest), FormatReal(limited)));
        pressure = limited;
    } else {
        pressure = 0;
    }
    Calculate();
}

std::optional<ProductSource> VBaseDiffusor::PanelProductSource() const
{
    return ProductSource{TerminalFileName, TerminalCapacity, true, {}};
}

void VGenericDiffusor::Recalculate(const PanelInputs&, PanelResult&) {}

std::optional<ProductSource> VGenericDiffusor::PanelProductSource() const
{
    return OwnSource;
}

void VBaseHood::Recalculate(const PanelInputs& inputs, PanelResult&)
{
    // Set first so Calculate and the end reflection run with the direction the panel holds.
    airdirection = inputs.AirDirection(airdirection);
    Calculate();
    HoodEndReflection();
}

std::optional<ProductSource> VBaseHood::PanelProductSource() const
{
    return ProductSource{HoodFileName, HoodCapacity, true, {}};
}

void VGenericHood::Recalculate(const PanelInputs& inputs, PanelResult&)
{
    airdirection = inputs.AirDirection(airdirection);
}

std::optional<ProductSource> VGenericHood::PanelProductSource() const
{
    return OwnSource;
}

// ---- Fan and own components ----

void VFanObject::Recalculate(const PanelInputs& inputs, PanelResult&)
{
    // ActiveSpectrum reads this: with none chosen on the exhaust side, room mode hands on the
    // suction-side room spectrum.
    airdirection = inputs.AirDirection(airdirection);
}

std::optional<ProductSource> VFanObject::PanelProductSource() const
{
    return ProductSource{FanFileName, FanCapacity, false, {}};
}

std::optional<ProductSource> VGeneric::PanelProductSource() const
{
    return ProductSource{GenericFileName, GenericCapacity, false, {}};
}

} // namespace zs
