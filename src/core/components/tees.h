#pragma once

#include "components/basecomponent.h"

#include <QString>

#include <memory>

namespace zs {

// A circular tee with openings 1, 2 and 3. The sound path runs between two of
// them, chosen by imgindex: 12 (from 1 to 2), 13 (from 1 to 3) or 23 (from 2 to
// 3); the remaining opening is the "other" one. flow1 is the flow at the inlet
// of the path, flow2 at its outlet.
class VTee : public VBaseComponent
{
public:
    VTee();

    // "ZQTY-<dim1>-<dim2>".
    QString ProductName() override;
    // Nothing for a negative index; otherwise Lw before := the component's Lw
    // after rounded to whole dB, and the flow := its flow.
    void TakeInputAt(int index) override;
    // Fitting noise at the outlet of the path; nothing unless both velocities are positive.
    void Calculate() override;
    // Writes the branch attenuation after refreshing it with BranchAttenuation.
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    // The inlet velocity.
    double Velocity() override;

    // Areas (m²) of the inlet, outlet and other opening of the path; 0 for an
    // unknown path configuration.
    virtual double InletArea();
    virtual double OutletArea();
    virtual double OtherArea();
    // The power split of the path: sets every attenuation band to |a| rounded
    // and returns |a| unrounded; returns 0 and leaves the bands when the
    // openings it needs have no area.
    virtual double BranchAttenuation();
    // Diameter of the outlet opening in feet.
    virtual double OutletDiameterFt();
    // The sizes the panel needs for the branch attenuation are set: dim1 and dim2 here.
    virtual bool DimensionsComplete() const;
    // The branch attenuation when the dimensions are complete (else 0 in every
    // band), the flow noise when both flows are set (else none).
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // dim3 from dim1.
    QList<SharedDiameter> PanelSharedDiameters() const override;

    // flow1 / 1000 / inlet area and flow2 / 1000 / outlet area, m/s; 0 unless
    // the flow and the area are positive.
    double InletVelocity();
    double OutletVelocity();

    // flow1 and flow2 in the project's flow unit.
    double Flow1Shown() const;
    void SetFlow1Shown(double value);
    double Flow2Shown() const;
    void SetFlow2Shown(double value);

    void CopyInto(VTee& target) const;
    std::unique_ptr<VTee> Copy() const;

    double dim1 = 200;
    double dim2 = 200;
    double dim3 = 200;
    double flow1 = 0;
    double flow2 = 0;
    double flow3 = 0; // kept and saved, never calculated with
    int imgindex = 23;
    double attenuationBranch = 0; // as read from a file

protected:
    // Circular tees give a fixed 3 dB in path configuration 23.
    bool rectangular_ = false;
    // The correction added to the fitting level: +3 dB in configuration 23 here.
    virtual double PathCorrection();
    // RD of the fitting formula.
    double RoundingRatio() const;
};

// A rectangular tee; openings width x height in mm.
class VRectTee : public VTee
{
public:
    VRectTee();

    // "PXCQW".
    QString ProductName() override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    double InletArea() override;
    double OutletArea() override;
    double OtherArea() override;
    // The equivalent diameter of the outlet area, in feet.
    double OutletDiameterFt() override;
    // Width and height of openings 1 to 3.
    bool DimensionsComplete() const override;
    // None: the openings have their own sizes.
    QList<SharedDiameter> PanelSharedDiameters() const override;

    void CopyInto(VRectTee& target) const;
    std::unique_ptr<VRectTee> Copy() const;

    int width1 = 200;
    int height1 = 200;
    int width2 = 200;
    int height2 = 200;
    int width3 = 200;
    int height3 = 200;

protected:
    // Area (m²) of opening 1, 2 or 3; 0 for any other number.
    double OpeningArea(int opening) const;
};

// A circular cross tee: a circular tee with a fourth opening.
class VXTee : public VTee
{
public:
    VXTee();

    // "ZQY-<dim1>-<dim2>".
    QString ProductName() override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    // Needs outlet, other and fourth opening; 3 dB in configuration 23.
    double BranchAttenuation() override;
    // dim3 from dim1, dim4 from dim2.
    QList<SharedDiameter> PanelSharedDiameters() const override;

    double FourthArea() const;

    void CopyInto(VXTee& target) const;
    std::unique_ptr<VXTee> Copy() const;

    double dim4 = 200;

protected:
    double PathCorrection() override;
};

// A rectangular cross tee.
class VRectXTee : public VRectTee
{
public:
    VRectXTee();

    // "PXDQW".
    QString ProductName() override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    // Needs outlet, other and fourth opening; the area ratio in every configuration.
    double BranchAttenuation() override;

    double FourthArea() const;

    void CopyInto(VRectXTee& target) const;
    std::unique_ptr<VRectXTee> Copy() const;

    int width4 = 200;
    int height4 = 200;

protected:
    double PathCorrection() override;
};

} // namespace zs
