#pragma once

#include "components/basecomponent.h"
#include "library/product.h"

#include <QString>

#include <memory>

namespace zs {

// Common base of the circular and the rectangular damper.
class VBaseDamper : public VBaseComponent
{
protected:
    VBaseDamper() = default;
};

// A damper whose flow noise is interpolated in the measured sound points of its
// product and whose blade position is found from the product's pressure curves.
// The working point is (flow in l/s, pressure drop in Pa).
class VCircDamper : public VBaseDamper
{
public:
    VCircDamper();

    // Flow noise from the sound points around the working point: the spectrum of
    // a point on it, else a linear interpolation between the nearest points at
    // the same flow, else at the same pressure, else a bilinear one between the
    // nearest points of the four quadrants; 0 in every band otherwise.
    void Calculate() override;
    // The common product copy, then a copy of the product record: the one in
    // the damper store under the product key when there is one, else this one.
    void SetProduct(const VHashProduct& record) override;
    // The stored velocity.
    double Velocity() override;

    // True when a sound point lies on the working point, or points surround it
    // at the same flow, at the same pressure or in all four quadrants. Sorts the
    // product's sound points by distance from the working point.
    bool InsideWorkingArea();
    // The blade position in % interpolated between the curves that bracket the
    // working point; 0 when there is no pressure drop, no curve, or the working
    // point lies outside the measured curves.
    double DamperPosition();

    // Smallest p1 (10000 without curves), largest p2 (0), smallest q1 (10000), largest q2 (0).
    double MinCurvePressure() const;
    double MaxCurvePressure() const;
    double MinCurveFlow() const;
    double MaxCurveFlow() const;
    // K q^n of a curve at the current flow; 0 for a flow that is not positive.
    double CurvePressureAtFlow(const TCurve& curve) const;

    // With product curves: no pressure becomes the smallest curve pressure and
    // the flow is held to the curves' flows (with a notice). Then the working
    // area (a notice outside it), the flow noise and the position.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // The damper store, required: circular, balancing and shut-off dampers.
    std::optional<ProductSource> PanelProductSource() const override;

    // The product record this damper owns; nullptr before SetProduct (also after
    // reading from a file).
    const VHashProduct* Product() const { return product_.get(); }

    // Copies the common fields, the position, the curve indices, the curve count
    // and the open-curve flag; the target keeps its own product.
    void CopyInto(VCircDamper& target) const;
    std::unique_ptr<VCircDamper> Copy() const;

    double position = 0;
    int lowercurve = -1;
    int uppercurve = -1;
    int curvecount = 0;
    bool hasopencurve = false;

private:
    // Sets lowercurve and uppercurve; false when the working point lies outside
    // the curves or no curve brackets it from one side.
    bool FindBracketingCurves();

    std::unique_ptr<VHashProduct> product_;
};

// A rectangular damper whose flow noise follows a closed formula of its size,
// blade kind and pressure drop. Sizes in mm.
class VRectDamper : public VBaseDamper
{
public:
    VRectDamper();

    // U = Q / (BlockageFactor width height) 1003.09 m/s, 0 when the divisor is
    // not positive; also kept in the velocity field.
    double Velocity() override;
    // Flow noise per band; every band 0 unless the velocity and dh are positive.
    void Calculate() override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;

    // C = P 1.64602e-6 (width height / Q)², 0 when the flow is not positive.
    double DamperPressureCoefficient() const;
    // By blade option 1 or 2; 0 for any other option.
    double BlockageFactor() const;
    // dh f / U 0.001 for band k at velocity U.
    double StrouhalNumber(int band, double velocity) const;
    // The spectrum term K of band k at velocity U.
    double SpectrumTerm(int band, double velocity) const;

    void CopyInto(VRectDamper& target) const;
    std::unique_ptr<VRectDamper> Copy() const;

    int bladeoption = 1; // 1 multi blade, 2 single blade
    double width = 0;
    double height = 0;
    double dh = 0;
};

} // namespace zs
