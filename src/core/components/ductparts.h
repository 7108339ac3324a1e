#pragma once

#include "components/basecomponent.h"

#include <QString>

#include <memory>

namespace zs {

// ---- Flow noise of fittings (bends and tees) ----
//
// The fitting formulas work in feet: velocities and lengths are multiplied by
// FeetPerMetre (1/0.304, not 1/0.3048), areas divided by SquareMetresPerSquareFoot.
inline constexpr double FeetPerMetre = 3.2894736842105263;
inline constexpr double SquareMetresPerSquareFoot = 0.0929;

// The inputs of the fitting formulas for one fitting.
struct FittingFlow
{
    double InletVelocityFt = 0;  // U_M, ft/s
    double OutletVelocityFt = 0; // U_B, ft/s
    double DiameterFt = 0;       // D, ft
    double AreaFt2 = 0;          // S, ft²
    double RoundingRatio = 0;    // RD
};

// St = f D / U_B.
double StrouhalNumber(double frequency, double diameterFt, double outletVelocityFt);
// ΔR = (6.793 - 1.86 lg St) (1 - RD / 0.15).
double RoundingCorrection(double strouhal, double roundingRatio);
// K = 12.388 m^0.673 - 21.61 - 16.482 m^-0.303 lg St - 5.407 m^-0.254 (lg St)².
double CharacteristicSpectrum(double velocityRatio, double strouhal);
// ΔT = 1.8 m - 1.667 - 0.133 m².
double TurbulenceCorrection(double velocityRatio);
// L = K + 10 lg(f/63) + 50 lg U_B + 10 lg S + 10 lg D.
double FittingLevel(const FittingFlow& flow, double frequency);
// L + ΔR + ΔT + added for one band, before any limit or rounding. All velocities,
// the diameter and the area must be positive.
double FittingNoise(const FittingFlow& flow, double frequency, double added = 0);

// The component at the index of the current project's current chain; nullptr
// when there is no project, no chain for its mode or no component there.
VBaseComponent* ChainComponentAt(int index);

// ---- Duct parts ----

// Base of the straight ducts and bends: diameters of inlet and outlet (mm) of a
// circular part; rectangular parts keep them as set and use their own sizes.
class VDuctComponent : public VBaseComponent
{
public:
    // Lw before from the component at the index (0 in every band for a negative
    // index or when there is none); the flow stays: duct parts have their own.
    void TakeInputAt(int index) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;

    // Areas in m², diameter in m; from d1 and d2 here.
    virtual double InletArea();
    virtual double OutletArea();
    virtual double OutletDiameter();

    // flow / 1000 / area in m/s; 0 unless both are positive.
    double InletVelocity();
    double OutletVelocity();
    // The inlet velocity.
    double Velocity() override;

    int d1 = 0;
    int d2 = 0;

protected:
    VDuctComponent() = default;
    void CopyDuctInto(VDuctComponent& target) const;
    // The bend formula with the outlet as reference; leaves the bands as they
    // are unless both velocities are positive.
    void CalculateBendNoise();
    // 10 + 50 lg v + 10 lg S from the inlet, per band with the fixed spectrum
    // shape; leaves the bands as they are unless velocity and area are positive.
    void CalculateStraightNoise();
};

// A circular 90° bend; it has no attenuation.
class VCircBend : public VDuctComponent
{
public:
    VCircBend();

    // "ZK <d1> 90".
    QString ProductName() override;
    // Fitting noise when the flow is not 0.
    void Calculate() override;
    // d2 from d1.
    QList<SharedDiameter> PanelSharedDiameters() const override;

    void CopyInto(VCircBend& target) const;
    std::unique_ptr<VCircBend> Copy() const;
};

// A circular straight duct.
class VCircStraight : public VDuctComponent
{
public:
    VCircStraight();

    // "ZV <d1> <length1>".
    QString ProductName() override;
    // Duct flow noise when the flow is not 0.
    void Calculate() override;
    // Attenuation per band from the length and the diameter class of d1, unrounded.
    void CalcAttenuation();
    // Calculate, then CalcAttenuation.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // d2 from d1.
    QList<SharedDiameter> PanelSharedDiameters() const override;

    void CopyInto(VCircStraight& target) const;
    std::unique_ptr<VCircStraight> Copy() const;
};

// A rectangular bend: inlet width a1, outlet width a2, common height b (mm).
class VRectBend : public VDuctComponent
{
public:
    VRectBend();

    // "PXBQ <a1> <b> <a2>".
    QString ProductName() override;
    // Fitting noise when the flow and all three sizes are positive.
    void Calculate() override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    double InletArea() override;
    double OutletArea() override;
    // The diameter of a circle of the outlet's area.
    double OutletDiameter() override;
    // Whole-dB attenuation by the hydraulic diameter of the outlet.
    void CalcAttenuation();
    // 2 a2 b / (a2 + b) / 1000, m; 0 when a2 + b is not positive.
    double HydraulicDiameter() const;
    // Calculate, then CalcAttenuation.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;

    void CopyInto(VRectBend& target) const;
    std::unique_ptr<VRectBend> Copy() const;

    int a1 = 500;
    int b = 300;
    int a2 = 500;
};

// A rectangular straight duct a x b (mm).
class VRectStraight : public VDuctComponent
{
public:
    VRectStraight();

    // "PXA <a> <b> <length1>".
    QString ProductName() override;
    // Duct flow noise when the flow is not 0.
    void Calculate() override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    double InletArea() override;
    // Attenuation per band over the effective length (at most five hydraulic
    // diameters), unrounded.
    void CalcAttenuation();
    // 2 a b / (a + b) / 1000, m; 0 when a + b is not positive.
    double HydraulicDiameter() const;
    // Calculate, then CalcAttenuation.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;

    void CopyInto(VRectStraight& target) const;
    std::unique_ptr<VRectStraight> Copy() const;

    int a = 500;
    int b = 300;
};

} // namespace zs
