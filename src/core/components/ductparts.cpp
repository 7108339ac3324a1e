/*
 * Computes the flow noise and the attenuation of circular and rectangular bends and straight
 * ducts. Bends go through a fitting-noise model worked in feet: Strouhal number, a characteristic
 * spectrum, and rounding and turbulence corrections. Straight ducts get one level from velocity
 * and area, shaped per band. Attenuation comes from four-class tables picked by diameter or
 * hydraulic diameter. Each class's Calculate checks the flow and then calls the shared
 * VDuctComponent routines, which read geometry through InletArea, OutletArea and OutletDiameter;
 * the rectangular classes define these for their sides. Copy builds a fresh object that CopyInto
 * fills with the base fields and dimensions.
 */
#include "components/ductparts.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "components/componentxml.h"
#include "project/current.h"
#include "project/projectstate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zs {

namespace {

using Table = std::array<RealSpectrum, 4>;

// Attenuation per metre of circular ducts by diameter class: up to 200, 400, 800 mm, larger.
constexpr Table CircStraightTable{{
    {0.1, 0.1, 0.15, 0.15, 0.3, 0.3, 0.3, 0.3},
    {0.06, 0.1, 0.1, 0.15, 0.2, 0.2, 0.2, 0.2},
    {0.03, 0.06, 0.06, 0.1, 0.15, 0.15, 0.15, 0.15},
    {0.03, 0.03, 0.03, 0.06, 0.06, 0.06, 0.06, 0.06},
}};

// Attenuation per metre of rectangular ducts by hydraulic diameter: up to 0.2, 0.4, 0.8 m, larger.
constexpr Table RectStraightTable{{
    {0.6, 0.6, 0.45, 0.3, 0.3, 0.3, 0.3, 0.3},
    {0.6, 0.6, 0.45, 0.3, 0.2, 0.2, 0.2, 0.2},
    {0.6, 0.6, 0.3, 0.15, 0.15, 0.15, 0.15, 0.15},
    {0.45, 0.3, 0.15, 0.1, 0.06, 0.06, 0.06, 0.06},
}};

// Attenuation of rectangular bends by hydraulic diameter: up to 0.25, 0.5, 1.0 m, larger.
constexpr Table RectBendTable{{
    {0, 0, 0, 1, 2, 3, 3, 3},
    {0, 0, 1, 2, 3, 3, 3, 3},
    {0, 1, 2, 3, 3, 3, 3, 3},
    {1, 2, 3, 3, 3, 3, 3, 3},
}};

// Spectrum shape of straight-duct flow noise, 63 Hz first.
constexpr RealSpectrum StraightShape{-4, -5, -6, -8, -9, -10, -20, -30};

// Cap for generated flow noise in dB; LimitedLevel turns anything above it into 85.
constexpr double MaxFlowNoise = 85;

// Row of a four-class table whose upper limits are `limits`.
std::size_t ClassOf(double value, const std::array<double, 3>& limits)
{
    // A value equal to a limit stays in the lower class. With limits {200, 400, 800}: 200 gives
    // row 0, 300 gives row 1 and 900 gives row 3.
    std::size_t row = 0;
    while (row < limits.size() && value > limits[row])
        ++row;
    return row;
}

double CircleArea(double diameterMm)
{
    // Millimetres to metres, giving an area in m². A 125 mm duct gives 0.125 m and about 0.01227
    // m².
    const double d = diameterMm / 1000.0;
    return std::numbers::pi / 4.0 * d * d;
}

double VelocityOf(double flow, double area)
{
    // The flow in l/s becomes m³/s, giving m/s: 100 l/s through 0.01227 m² is about 8.15 m/s. A
    // flow or area of zero or less gives 0, and the noise routines then write nothing.
    return flow > 0 && area > 0 ? flow / 1000.0 / area : 0.0;
}

double HydraulicDiameterOf(int width, int height)
{
    // Dh = 2ab/(a+b), from sides in mm to metres. A 400×200 duct gives 160000/600/1000 ≈ 0.267 m.
    // Two zero sides give 0.
    const int sum = width + height;
    return sum > 0 ? 2.0 * width * height / sum / 1000.0 : 0.0;
}

// Fitting and duct noise are limited to 0 ... 85 dB.
int LimitedLevel(double value)
{
    // Clamped to 0…85 first; only values inside that range go through RoundHalfEven.
    if (value > MaxFlowNoise)
        return static_cast<int>(MaxFlowNoise);
    if (value < 0)
        return 0;
    return RoundHalfEven(value);
}

} // namespace

double StrouhalNumber(double frequency, double diameterFt, double outletVelocityFt)
{
    // CalculateBendNoise calls this only with positive velocity and diameter.
    return frequency * diameterFt / outletVelocityFt;
}

double RoundingCorrection(double strouhal, double roundingRatio)
{
    // The factor (1 − r/0.15) makes the correction 0 when the rounding ratio r is 0.15.
    return (6.793 - 1.86 * std::log10(strouhal)) * (1.0 - roundingRatio / 0.15);
}

double CharacteristicSpectrum(double velocityRatio, double strouhal)
{
    // m is the inlet-to-outlet velocity ratio.
    const double m = velocityRatio;
    const double lgSt = std::log10(strouhal);
    return 12.388 * std::pow(m, 0.673) - 21.61 - 16.482 * std::pow(m, -0.303) * lgSt -
           5.407 * std::pow(m, -0.254) * lgSt * lgSt;
}

double TurbulenceCorrection(double velocityRatio)
{
    const double m = velocityRatio;
    // Equal velocities (m = 1) give 1.8 − 1.667 − 0.133 = 0, so there is no turbulence correction.
    return 1.8 * m - 1.667 - 0.133 * m * m;
}

double FittingLevel(const FittingFlow& flow, double frequency)
{
    const double m = flow.InletVelocityFt / flow.OutletVelocityFt;
    const double st = StrouhalNumber(frequency, flow.DiameterFt, flow.OutletVelocityFt);
    // The term 10 lg(f/63) is 0 in the 63 Hz band and adds about 3 dB per octave above it.
    return CharacteristicSpectrum(m, st) + 10.0 * std::log10(frequency / 63.0) +
           50.0 * std::log10(flow.OutletVelocityFt) + 10.0 * std::log10(flow.AreaFt2) +
           10.0 * std::log10(flow.DiameterFt);
}

double FittingNoise(const FittingFlow& flow, double frequency, double added)
{
    const double m = flow.InletVelocityFt / flow.OutletVelocityFt;
    const double st = StrouhalNumber(frequency, flow.DiameterFt, flow.OutletVelocityFt);
    // The bend routine passes no third argument, so the default for added from the declaration
    // applies.
    return FittingLevel(flow, frequency) + RoundingCorrection(st, flow.RoundingRatio) +
           TurbulenceCorrection(m) + added;
}

VBaseComponent* ChainComponentAt(int index)
{
    VBaseList* chain = CurrentChain();
    // Returns nullptr when there is no current chain.
    return chain ? chain->At(index) : nullptr;
}

// ---- VDuctComponent ----

void VDuctComponent::TakeInputAt(int index)
{
    // A negative index, or no component at the index, sets every band of Lw before to 0. Otherwise
    // each band takes the source's Lw after.
    VBaseComponent* source = index >= 0 ? ChainComponentAt(index) : nullptr;
    for (int k = 0; k < BandCount; ++k)
        SetLwBefore(k, source ? source->LwAfter(k) : 0.0);
}

void VDuctComponent::WriteXml(XmlDocument& document, XmlElement& element)
{
    // Base fields go first; ReadXml reads the same names in the same order.
    VBaseComponent::WriteXml(document, element);
    componentxml::WriteInteger(document, element, "d1", d1);
    componentxml::WriteInteger(document, element, "d2", d2);
}

void VDuctComponent::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseComponent::ReadXml(element, context);
    componentxml::ReadInteger(element, "d1", d1);
    componentxml::ReadInteger(element, "d2", d2);
}

double VDuctComponent::InletArea()
{
    return CircleArea(d1);
}

double VDuctComponent::OutletArea()
{
    return CircleArea(d2);
}

double VDuctComponent::OutletDiameter()
{
    // The outlet diameter, d2 in millimetres, converted to metres.
    return d2 / 1000.0;
}

double VDuctComponent::InletVelocity()
{
    return VelocityOf(flow, InletArea());
}

double VDuctComponent::OutletVelocity()
{
    return VelocityOf(flow, OutletArea());
}

double VDuctComponent::Velocity()
{
    // The velocity reported for a duct part is its inlet velocity.
    return InletVelocity();
}

void VDuctComponent::CopyDuctInto(VDuctComponent& target) const
{
    // CopyTo moves the base fields; the diameters are copied separately.
    CopyTo(target);
    target.d1 = d1;
    target.d2 = d2;
}

void VDuctComponent::CalculateBendNoise()
{
    const double inlet = InletVelocity();
    const double outlet = OutletVelocity();
    const double diameter = OutletDiameter();
    // Without a positive inlet velocity, outlet velocity and diameter, the bands keep their
    // previous sound generation.
    if (!(inlet > 0 && outlet > 0 && diameter > 0))
        return;
    FittingFlow fitting;
    fitting.InletVelocityFt = FeetPerMetre * inlet;
    fitting.OutletVelocityFt = FeetPerMetre * outlet;
    fitting.DiameterFt = FeetPerMetre * diameter;
    fitting.AreaFt2 = OutletArea() / SquareMetresPerSquareFoot;
    // 12 × DiameterFt is the diameter in inches.
    fitting.RoundingRatio = 4.921259842519685 / (12.0 * fitting.DiameterFt);
    // Each band takes its centre frequency from BandFrequencies and is limited to 0…85 dB.
    for (int k = 0; k < BandCount; ++k)
        SetSoundGeneration(k,
                           LimitedLevel(FittingNoise(fitting, BandFrequencies[static_cast<std::size_t>(k)])));
}

void VDuctComponent::CalculateStraightNoise()
{
    const double v = InletVelocity();
    const double s = InletArea();
    if (!(v > 0 && s > 0))
        return;
    // For v = 10 m/s and S = 0.01 m², the level is 10 + 50 − 20 = 40. The 63 Hz band gets 36 and
    // the last band gets 10.
    const double level = 10.0 + 50.0 * std::log10(v) + 10.0 * std::log10(s);
    for (int k = 0; k < BandCount; ++k)
        SetSoundGeneration(k, LimitedLevel(level + StraightShape[static_cast<std::size_t>(k)]));
}

// ---- VCircBend ----

VCircBend::VCircBend()
{
    classtype = QStringLiteral("VCircBend");
    // A new circular bend starts at 125 mm in and out.
    d1 = d2 = 125;
    label = LanguageText(2680);
}

QString VCircBend::ProductName()
{
    // The name is cached in productname as well as returned.
    productname = QStringLiteral("ZK %1 90").arg(d1);
    return productname;
}

void VCircBend::Calculate()
{
    // A negative flow passes this check, but it gives zero velocity, so CalculateBendNoise returns
    // without writing.
    if (flow != 0)
        CalculateBendNoise();
}

void VCircBend::CopyInto(VCircBend& target) const
{
    CopyDuctInto(target);
}

std::unique_ptr<VCircBend> VCircBend::Copy() const
{
    auto copy = std::make_unique<VCircBend>();
    CopyInto(*copy);
    return copy;
}

// ---- VCircStraight ----

VCircStraight::VCircStraight()
{
    classtype = QStringLiteral("VCircStraight");
    d1 = d2 = 125;
    length1 = 3000;
    label = LanguageText(5970);
}

QString VCircStraight::ProductName()
{
    productname = QStringLiteral("ZV %1 %2").arg(d1).arg(length1);
    return productname;
}

void VCircStraight::Calculate()
{
    if (flow != 0)
        CalculateStraightNoise();
}

void VCircStraight::CalcAttenuation()
{
    // The class is picked by d1. For d1 = 315 and length1 = 3000, row 1 gives 0.06 × 3 = 0.18 dB
    // at 63 Hz. A negative length counts as 0.
    const RealSpectrum& perMetre = CircStraightTable[ClassOf(d1, {200, 400, 800})];
    const double metres = std::max(length1, 0) / 1000.0;
    for (int k = 0; k < BandCount; ++k)
        SetAttenuation(k, metres * perMetre[static_cast<std::size_t>(k)]);
}

void VCircStraight::CopyInto(VCircStraight& target) const
{
    CopyDuctInto(target);
}

std::unique_ptr<VCircStraight> VCircStraight::Copy() const
{
    auto copy = std::make_unique<VCircStraight>();
    CopyInto(*copy);
    return copy;
}

// ---- VRectBend ----

VRectBend::VRectBend()
{
    classtype = QStringLiteral("VRectBend");
    label = LanguageText(2680);
}

QString VRectBend::ProductName()
{
    productname = QStringLiteral("PXBQ %1 %2 %3").arg(a1).arg(b).arg(a2);
    return productname;
}

void VRectBend::Calculate()
{
    // Unlike the circular parts, all three sides and the flow must be positive.
    if (flow > 0 && a1 > 0 && b > 0 && a2 > 0)
        CalculateBendNoise();
}

void VRectBend::WriteXml(XmlDocument& document, XmlElement& element)
{
    VDuctComponent::WriteXml(document, element);
    componentxml::WriteInteger(document, element, "a1", a1);
    componentxml::WriteInteger(document, element, "b", b);
    componentxml::WriteInteger(document, element, "a2", a2);
}

void VRectBend::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VDuctComponent::ReadXml(element, context);
    componentxml::ReadInteger(element, "a1", a1);
    componentxml::ReadInteger(element, "b", b);
    componentxml::ReadInteger(element, "a2", a2);
}

double VRectBend::InletArea()
{
    // The sides are in millimetres, so the product divided by 10^6 is in m².
    return a1 * static_cast<double>(b) / 1e6;
}

double VRectBend::OutletArea()
{
    return a2 * static_cast<double>(b) / 1e6;
}

double VRectBend::OutletDiameter()
{
    const double area = OutletArea();
    // The diameter of the circle with the outlet's area: 400×200 gives 0.08 m² and about 0.319 m.
    return area > 0 ? std::sqrt(4.0 * area / std::numbers::pi) : 0.0;
}

double VRectBend::HydraulicDiameter() const
{
    // The outlet side a2 with b, not the inlet side a1.
    return HydraulicDiameterOf(a2, b);
}

void VRectBend::CalcAttenuation()
{
    // A Dh of 0.267 m falls in row 1, giving 0, 0, 1, 2, then 3 dB in the remaining bands.
    const RealSpectrum& bands = RectBendTable[ClassOf(HydraulicDiameter(), {0.25, 0.5, 1.0})];
    for (int k = 0; k < BandCount; ++k)
        SetAttenuation(k, bands[static_cast<std::size_t>(k)]);
}

void VRectBend::CopyInto(VRectBend& target) const
{
    CopyDuctInto(target);
    target.a1 = a1;
    target.b = b;
    target.a2 = a2;
}

std::unique_ptr<VRectBend> VRectBend::Copy() const
{
    auto copy = std::make_unique<VRectBend>();
    CopyInto(*copy);
    return copy;
}

// ---- VRectStraight ----

VRectStraight::VRectStraight()
{
    classtype = QStringLiteral("VRectStraight");
    // A new rectangular duct is 1250 mm long; its sides stay at their declared defaults.
    length1 = 1250;
    label = LanguageText(5970);
}

QString VRectStraight::ProductName()
{
    productname = QStringLiteral("PXA %1 %2 %3").arg(a).arg(b).arg(length1);
    return productname;
}

void VRectStraight::Calculate()
{
    if (flow != 0)
        CalculateStraightNoise();
}

void VRectStraight::WriteXml(XmlDocument& document, XmlElement& element)
{
    VDuctComponent::WriteXml(document, element);
    componentxml::WriteInteger(document, element, "a", a);
    componentxml::WriteInteger(document, element, "b", b);
}

void VRectStraight::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VDuctComponent::ReadXml(element, context);
    componentxml::ReadInteger(element, "a", a);
    componentxml::ReadInteger(element, "b", b);
}

double VRectStraight::InletArea()
{
    return a * static_cast<double>(b) / 1e6;
}

double VRectStraight::HydraulicDiameter() const
{
    return HydraulicDiameterOf(a, b);
}

void VRectStraight::CalcAttenuation()
{
    const double dh = HydraulicDiameter();
    // Only up to five hydraulic diameters of length count. For a 400×200 duct, Dh ≈ 0.267 m, so
    // the cap is ≈ 1.33 m. At 1250 mm the 63 Hz band gets 1.25 × 0.6 = 0.75 dB; at 3000 mm it gets
    // ≈ 0.8 dB.
    const double effective = std::clamp(length1 / 1000.0, 0.0, 5.0 * dh);
    const RealSpectrum& perMetre = RectStraightTable[ClassOf(dh, {0.2, 0.4, 0.8})];
    for (int k = 0; k < BandCount; ++k)
        SetAttenuation(k, effective * perMetre[static_cast<std::size_t>(k)]);
}

void VRectStraight::CopyInto(VRectStraight& target) const
{
    CopyDuctInto(target);
    // The sides are copied separately from CopyDuctInto, which copies only base fields and
    // diameters.
    target.a = a;
    target.b = b;
}

std::unique_ptr<VRectStraight> VRectStraight::Copy() const
{
    auto copy = std::make_unique<VRectStraight>();
    CopyInto(*copy);
    return copy;
}

} // namespace zs
