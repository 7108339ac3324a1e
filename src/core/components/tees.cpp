/*
 * Computes the noise and split attenuation of round and rectangular duct tees and cross tees.
 * imgindex chooses the two openings the path runs between, and PathOf maps it to inlet, outlet and
 * remaining opening; areas come from diameters for round tees and from width × height pairs for
 * rectangular ones. Calculate turns the inlet and outlet velocities and outlet size into a
 * fitting-noise spectrum. BranchAttenuation sets one attenuation for every band from the outlet's
 * share of the opening area. Cross tees add a fourth opening and a diameter-ratio correction, and
 * each class copies and serialises its own fields after its base's.
 */
#include "components/tees.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "components/componentxml.h"
#include "components/ductparts.h"
#include "project/current.h"
#include "project/projectstate.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace zs {

namespace {

// The openings a path configuration connects.
struct Path
{
    // Opening numbers 1-3, selecting the matching dim or width/height fields.
    int inlet;
    int outlet;
    int other;
};

std::optional<Path> PathOf(int imgindex)
{
    // imgindex 12 runs 1→2 with 3 remaining, 13 runs 1→3 and 23 runs 2→3. Any other value gives no
    // path, so every area, velocity and outlet diameter is 0.
    switch (imgindex) {
    case 12:
        return Path{1, 2, 3};
    case 13:
        return Path{1, 3, 2};
    case 23:
        return Path{2, 3, 1};
    default:
        return std::nullopt;
    }
}

double CircleArea(double diameterMm)
{
    // The diameter in mm is converted to m²; for example, 200 mm gives 0.0314 m².
    const double d = diameterMm / 1000.0;
    return std::numbers::pi / 4.0 * d * d;
}

double RectArea(int width, int height)
{
    return width * static_cast<double>(height) / 1e6;
}

double VelocityOf(double flow, double area)
{
    // The flow is divided by 1000 before dividing by the area. For example, 100 over 0.0314 m²
    // gives 3.18 m/s; a flow or area that is not positive gives 0.
    return flow > 0 && area > 0 ? flow / 1000.0 / area : 0.0;
}

// Diameter in feet of a circle of this area (m²).
double EquivalentDiameterFt(double area)
{
    // The area is converted to ft² and solved from A = π d² / 4.
    return area > 0 ? std::sqrt(4.0 * area / (std::numbers::pi * SquareMetresPerSquareFoot)) : 0.0;
}

// The level of the power split: 10 lg(outlet / sum of the openings the sound divides into).
double SplitLevel(double outlet, double total)
{
    // For positive parts the result is never above 0; for example, 0.0314 over 0.0628 gives −3.01
    // dB. Callers take its magnitude.
    return 10.0 * std::log10(outlet / total);
}

double FlowFactor()
{
    const VProjectState* project = CurrentState();
    // Without a project the factor is 1, so shown and stored flows are equal.
    return project ? project->FlowFactor() : 1.0;
}

} // namespace

// ---- VTee ----

VTee::VTee()
{
    classtype = QStringLiteral("VTee");
    modelname = LanguageText(13470);
    label = modelname;
    productname = QStringLiteral("-");
}

QString VTee::ProductName()
{
    // Rebuilt on each call from dim1 and dim2.
    productname = QStringLiteral("ZQTY-") + FormatReal(dim1) + QLatin1Char('-') + FormatReal(dim2);
    return productname;
}

void VTee::TakeInputAt(int index)
{
    // A negative index or a missing component leaves the input levels and flow unchanged.
    if (index < 0)
        return;
    VBaseComponent* source = ChainComponentAt(index);
    if (!source)
        return;
    for (int k = 0; k < BandCount; ++k)
        SetLwBefore(k, RoundHalfEven(source->LwAfter(k)));
    flow = source->flow;
}

double VTee::RoundingRatio() const
{
    // Passed to FittingNoise as the fitting's rounding ratio; rectangular tees use the larger
    // value.
    return rectangular_ ? 1.0 / 144.0 : 0.15 / 144.0;
}

double VTee::PathCorrection()
{
    // Path 23 adds 3 dB to every generated band.
    return imgindex == 23 ? 3.0 : 0.0;
}

void VTee::Calculate()
{
    const double inlet = InletVelocity();
    const double outlet = OutletVelocity();
    // Without positive inlet and outlet velocities, or a positive outlet diameter, soundgeneration
    // keeps its previous values.
    if (!(inlet > 0 && outlet > 0))
        return;
    FittingFlow fitting;
    fitting.InletVelocityFt = FeetPerMetre * inlet;
    fitting.OutletVelocityFt = FeetPerMetre * outlet;
    fitting.DiameterFt = OutletDiameterFt();
    fitting.AreaFt2 = OutletArea() / SquareMetresPerSquareFoot;
    fitting.RoundingRatio = RoundingRatio();
    if (!(fitting.DiameterFt > 0))
        return;
    const double correction = PathCorrection();
    for (int k = 0; k < BandCount; ++k) {
        // The cap is checked before rounding. For example, 87.4 becomes 85 and 84.6 rounds to 85.
        const double total = FittingNoise(fitting, BandFrequencies[static_cast<std::size_t>(k)]) + correction;
        // Tees have an upper limit only: a negative level is kept.
        SetSoundGeneration(k, total > 85 ? 85 : RoundHalfEven(total));
    }
}

void VTee::WriteXml(XmlDocument& document, XmlElement& element)
{
    // Refresh the branch attenuation first so the saved bands agree with it.
    const double branch = BranchAttenuation();
    VBaseComponent::WriteXml(document, element);
    componentxml::WriteReal(document, element, "attenuationBranch", branch);
    componentxml::WriteInteger(document, element, "imgindex", imgindex);
    componentxml::WriteReal(document, element, "dim1", dim1);
    componentxml::WriteReal(document, element, "dim2", dim2);
    componentxml::WriteReal(document, element, "dim3", dim3);
    componentxml::WriteReal(document, element, "flow1", flow1);
    componentxml::WriteReal(document, element, "flow2", flow2);
    componentxml::WriteReal(document, element, "flow3", flow3);
}

void VTee::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseComponent::ReadXml(element, context);
    // attenuationBranch is read as saved; the band attenuations are not recomputed here.
    componentxml::ReadReal(element, "attenuationBranch", attenuationBranch);
    componentxml::ReadInteger(element, "imgindex", imgindex);
    componentxml::ReadReal(element, "dim1", dim1);
    componentxml::ReadReal(element, "dim2", dim2);
    componentxml::ReadReal(element, "dim3", dim3);
    componentxml::ReadReal(element, "flow1", flow1);
    componentxml::ReadReal(element, "flow2", flow2);
    componentxml::ReadReal(element, "flow3", flow3);
}

double VTee::Velocity()
{
    // The tee's velocity is that of its inlet.
    return InletVelocity();
}

namespace {
double TeeDim(const VTee& tee, int opening)
{
    switch (opening) {
    case 1:
        return tee.dim1;
    case 2:
        return tee.dim2;
    case 3:
        return tee.dim3;
    default:
        return 0;
    }
}
} // namespace

double VTee::InletArea()
{
    const auto path = PathOf(imgindex);
    return path ? CircleArea(TeeDim(*this, path->inlet)) : 0.0;
}

double VTee::OutletArea()
{
    const auto path = PathOf(imgindex);
    return path ? CircleArea(TeeDim(*this, path->outlet)) : 0.0;
}

double VTee::OtherArea()
{
    const auto path = PathOf(imgindex);
    return path ? CircleArea(TeeDim(*this, path->other)) : 0.0;
}

double VTee::BranchAttenuation()
{
    const double outlet = OutletArea();
    const double other = OtherArea();
    if (!(outlet > 0) || other < 0)
        return 0;
    // Returns 0 and leaves the bands untouched when the outlet area is not positive or the
    // remaining area is negative. A round tee on path 23 takes a fixed 3 dB. Otherwise, for
    // example, equal outlet and remaining areas give 3.01 dB; the bands get the rounded value 3,
    // and the unrounded magnitude is returned.
    const double level = (!rectangular_ && imgindex == 23) ? 3.0 : SplitLevel(outlet, outlet + other);
    const double magnitude = std::abs(level);
    for (int k = 0; k < BandCount; ++k)
        SetAttenuation(k, RoundHalfEven(magnitude));
    return magnitude;
}

double VTee::OutletDiameterFt()
{
    const auto path = PathOf(imgindex);
    // The outlet diameter in mm is converted to metres and then to feet.
    return path ? TeeDim(*this, path->outlet) / 1000.0 * FeetPerMetre : 0.0;
}

double VTee::InletVelocity()
{
    // flow1 drives the inlet and flow2 the outlet; flow3 takes no part in either velocity.
    return VelocityOf(flow1, InletArea());
}

double VTee::OutletVelocity()
{
    return VelocityOf(flow2, OutletArea());
}

double VTee::Flow1Shown() const
{
    // The stored flow is the shown one multiplied by the project's FlowFactor; getter and setter
    // undo each other.
    return flow1 / FlowFactor();
}

void VTee::SetFlow1Shown(double value)
{
    flow1 = value * FlowFactor();
}

double VTee::Flow2Shown() const
{
    return flow2 / FlowFactor();
}

void VTee::SetFlow2Shown(double value)
{
    flow2 = value * FlowFactor();
}

void VTee::CopyInto(VTee& target) const
{
    CopyTo(target);
    // After CopyTo, the tee's dimensions, flows and path are copied.
    target.dim1 = dim1;
    target.dim2 = dim2;
    target.dim3 = dim3;
    target.flow1 = flow1;
    target.flow2 = flow2;
    target.flow3 = flow3;
    target.imgindex = imgindex;
}

std::unique_ptr<VTee> VTee::Copy() const
{
    auto copy = std::make_unique<VTee>();
    CopyInto(*copy);
    return copy;
}

// ---- VRectTee ----

VRectTee::VRectTee()
{
    classtype = QStringLiteral("VRectTee");
    label = LanguageText(16230);
    // rectangular_ switches the rounding ratio and removes the round tee's fixed 3 dB on path 23.
    rectangular_ = true;
}

QString VRectTee::ProductName()
{
    // A fixed name, without dimensions.
    productname = QStringLiteral("PXCQW");
    return productname;
}

void VRectTee::WriteXml(XmlDocument& document, XmlElement& element)
{
    VTee::WriteXml(document, element);
    componentxml::WriteInteger(document, element, "width1", width1);
    componentxml::WriteInteger(document, element, "height1", height1);
    componentxml::WriteInteger(document, element, "width2", width2);
    componentxml::WriteInteger(document, element, "height2", height2);
    componentxml::WriteInteger(document, element, "width3", width3);
    componentxml::WriteInteger(document, element, "height3", height3);
}

void VRectTee::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VTee::ReadXml(element, context);
    componentxml::ReadInteger(element, "width1", width1);
    componentxml::ReadInteger(element, "height1", height1);
    componentxml::ReadInteger(element, "width2", width2);
    componentxml::ReadInteger(element, "height2", height2);
    componentxml::ReadInteger(element, "width3", width3);
    componentxml::ReadInteger(element, "height3", height3);
}

double VRectTee::OpeningArea(int opening) const
{
    // Converts width × height in mm to m²; opening numbers outside 1-3 give 0.
    switch (opening) {
    case 1:
        return RectArea(width1, height1);
    case 2:
        return RectArea(width2, height2);
    case 3:
        return RectArea(width3, height3);
    default:
        return 0;
    }
}

double VRectTee::InletArea()
{
    const auto path = PathOf(imgindex);
    return path ? OpeningArea(path->inlet) : 0.0;
}

double VRectTee::OutletArea()
{
    const auto path = PathOf(imgindex);
    return path ? OpeningArea(path->outlet) : 0.0;
}

double VRectTee::OtherArea()
{
    const auto path = PathOf(imgindex);
    return path ? OpeningArea(path->other) : 0.0;
}

double VRectTee::OutletDiameterFt()
{
    // A rectangular outlet counts as the circle of equal area; for example, 400 × 250 mm (0.1 m²)
    // gives a 0.357 m diameter, then converted to feet.
    return EquivalentDiameterFt(OutletArea());
}

void VRectTee::CopyInto(VRectTee& target) const
{
    VTee::CopyInto(target);
    target.width1 = width1;
    target.height1 = height1;
    target.width2 = width2;
    target.height2 = height2;
    target.width3 = width3;
    target.height3 = height3;
}

std::unique_ptr<VRectTee> VRectTee::Copy() const
{
    auto copy = std::make_unique<VRectTee>();
    CopyInto(*copy);
    return copy;
}

// ---- Cross tees ----

namespace {

// Cross tees: 20 lg(D_in / D) + 3 with D_in the equivalent inlet diameter.
double CrossCorrection(VTee& tee)
{
    const double inlet = EquivalentDiameterFt(tee.InletArea());
    const double outlet = tee.OutletDiameterFt();
    // Equal inlet and outlet diameters give 3 dB; an inlet twice the outlet diameter gives 6.02 +
    // 3 = 9.02 dB.
    return 20.0 * std::log10(inlet / outlet) + 3.0;
}

// The cross-tee split needs all three openings the sound divides into.
std::optional<double> CrossSplit(double outlet, double other, double fourth)
{
    // With any opening area that is not positive there is no split, and BranchAttenuation returns
    // 0 without touching the bands.
    if (!(outlet > 0 && other > 0 && fourth > 0))
        return std::nullopt;
    return SplitLevel(outlet, outlet + other + fourth);
}

} // namespace

VXTee::VXTee()
{
    classtype = QStringLiteral("VXTee");
    modelname = LanguageText(13480);
    label = modelname;
}

QString VXTee::ProductName()
{
    productname = QStringLiteral("ZQY-") + FormatReal(dim1) + QLatin1Char('-') + FormatReal(dim2);
    return productname;
}

void VXTee::WriteXml(XmlDocument& document, XmlElement& element)
{
    VTee::WriteXml(document, element);
    componentxml::WriteReal(document, element, "dim4", dim4);
}

void VXTee::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VTee::ReadXml(element, context);
    componentxml::ReadReal(element, "dim4", dim4);
}

double VXTee::BranchAttenuation()
{
    const auto split = CrossSplit(OutletArea(), OtherArea(), FourthArea());
    if (!split)
        return 0;
    // A round cross tee on path 23 takes a fixed 3 dB. Otherwise, for example, three equal
    // openings give |10 lg(1/3)| = 4.77 dB and bands of 5.
    const double magnitude = imgindex == 23 ? 3.0 : std::abs(*split);
    for (int k = 0; k < BandCount; ++k)
        SetAttenuation(k, RoundHalfEven(magnitude));
    return magnitude;
}

double VXTee::FourthArea() const
{
    // The fourth opening's area comes from its diameter dim4.
    return CircleArea(dim4);
}

double VXTee::PathCorrection()
{
    // Replaces the plain tee's 3 dB on path 23 with the diameter correction on every path.
    return CrossCorrection(*this);
}

void VXTee::CopyInto(VXTee& target) const
{
    VTee::CopyInto(target);
    target.dim4 = dim4;
}

std::unique_ptr<VXTee> VXTee::Copy() const
{
    auto copy = std::make_unique<VXTee>();
    CopyInto(*copy);
    return copy;
}

VRectXTee::VRectXTee()
{
    classtype = QStringLiteral("VRectXTee");
    label = LanguageText(16240);
}

QString VRectXTee::ProductName()
{
    productname = QStringLiteral("PXDQW");
    return productname;
}

void VRectXTee::WriteXml(XmlDocument& document, XmlElement& element)
{
    VRectTee::WriteXml(document, element);
    componentxml::WriteInteger(document, element, "width4", width4);
    componentxml::WriteInteger(document, element, "height4", height4);
}

void VRectXTee::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VRectTee::ReadXml(element, context);
    componentxml::ReadInteger(element, "width4", width4);
    componentxml::ReadInteger(element, "height4", height4);
}

double VRectXTee::BranchAttenuation()
{
    const auto split = CrossSplit(OutletArea(), OtherArea(), FourthArea());
    if (!split)
        return 0;
    const double magnitude = std::abs(*split);
    for (int k = 0; k < BandCount; ++k)
        SetAttenuation(k, RoundHalfEven(magnitude));
    return magnitude;
}

double VRectXTee::FourthArea() const
{
    // The fourth opening's area is width4 × height4.
    return RectArea(width4, height4);
}

double VRectXTee::PathCorrection()
{
    return CrossCorrection(*this);
}

void VRectXTee::CopyInto(VRectXTee& target) const
{
    VRectTee::CopyInto(target);
    target.width4 = width4;
    target.height4 = height4;
}

std::unique_ptr<VRectXTee> VRectXTee::Copy() const
{
    auto copy = std::make_unique<VRectXTee>();
    CopyInto(*copy);
    return copy;
}

} // namespace zs
