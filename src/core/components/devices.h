#pragma once

#include "components/basecomponent.h"
#include "library/product.h"

#include <QString>

#include <memory>
#include <utility>

namespace zs {

// A device that stands in a room: a diffuser, valve, grille or hood, or the
// room's other-noise source. The room keeps its own count, placement and
// distance of the devices; the ones stored here travel with the device only.
class VLocalObj : public VBaseComponent
{
public:
    VLocalObj();
    ~VLocalObj() override;

    // A stored velocity; devices with a geometry compute theirs.
    double Velocity() override;
    // Plain devices (the other-noise source) generate what they were given.
    void Calculate() override;

    // Besides taking its own input, a device hands its Lw before to every device
    // of the current room's list of the current system. The flow is never taken.
    void TakeInputFrom(VBaseComponent& other) override;
    void TakeInputAt(int index) override;
    void CopyTo(VBaseComponent& target) const override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;

    // A new device of the same class holding a copy of this one.
    virtual std::unique_ptr<VLocalObj> Clone() const;

    // The product the device was made from (a copy it owns); nullptr when none.
    const VHashProduct* Product() const { return product_.get(); }
    // Key 1: the last curve whose id is 1 or 20 (fully open); any other key: the
    // last curve with that id. nullptr when there is none.
    const TCurve* CurveByKey(int key) const;
    // Diffusers: the first curve; hoods: the fully open curve.
    const TCurve* ReferenceCurve() const { return CurveAt(referencecurve_); }
    // Diffusers: the last curve of setting 3.
    const TCurve* Setting3Curve() const { return CurveAt(setting3curve_); }

    int numofdevice = 1;
    int dirfactor = 2;
    int airside = 0; // 1 supply, 2 exhaust, 3 user-defined product

protected:
    // Keeps a copy of the record; the curve references are cleared.
    void KeepProduct(const VHashProduct& record);
    // A product the user defined: its typed values become the device's, the
    // flow as typed in the display unit.
    void TakeOwnProduct(const VHashProduct& record);
    const TCurve* CurveAt(int index) const;
    int IndexOf(const TCurve* curve) const;

    int referencecurve_ = -1;
    int setting3curve_ = -1;

private:
    void PassInputToRoom();

    std::unique_ptr<VHashProduct> product_;
};

// Diffusers, valves, grilles and low-impulse devices: flow noise from the
// product's measured curves at the device's flow and pressure drop.
class VBaseDiffusor : public VLocalObj
{
public:
    VBaseDiffusor();

    bool IsRoomDevice() const override { return true; }
    void Calculate() override;
    void CopyTo(VBaseComponent& target) const override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    void SetProduct(const VHashProduct& record) override;
    std::unique_ptr<VLocalObj> Clone() const override;

    // Curves are listed from the most open setting to the most closed one, so
    // their pressure rises along the list. nullptr without curves.
    const TCurve* FirstCurve() const;
    const TCurve* LastCurve() const;
    // k q^2 at the device's flow (l/s), without the curve's factor f; 0 for no curve.
    double DiffusorCurvePressure(const TCurve* curve) const;
    // The curves around the pressure P: with one curve that curve, else the
    // first curve above P and the one before it (the first one again when P is
    // below every curve); nullptr when no curve lies above P.
    const TCurve* LowerCurve(double p) const;
    const TCurve* UpperCurve(double p) const;
    // The two curves the levels are interpolated between at the device's
    // pressure drop; the last curve twice where none lies above it; nullptrs
    // without curves.
    std::pair<const TCurve*, const TCurve*> BracketingCurves() const;
    // Levels at the device's pressure drop, interpolated between the bracketing
    // curves. A pressure at or above the last curve takes the last curve; 0
    // without curves.
    double DiffusorBandLevel(int band) const;
    double DiffusorTotalLevel() const;

    // -4 dB for the product groups whose measured corrections are too high.
    static int GroupCorrection(int productGroup);

    // The pressure drop is held to the curves at the device's flow (0 without
    // curves; a notice when the user typed it), then Calculate.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // The terminal store, required.
    std::optional<ProductSource> PanelProductSource() const override;

    int dim = 0;
    int idflowpattern = 0;
    WholeSpectrum bandcorrection{};
    int curveformula = 0;

private:
    template <typename Level> double BracketedLevel(Level level) const;
};

// The catalogue's diffuser classes: they compute alike and differ by the class
// name they save, which picks the class again when a project is read.
template <class Derived> class VDiffusorLeaf : public VBaseDiffusor
{
public:
    std::unique_ptr<VLocalObj> Clone() const override
    {
        auto copy = std::make_unique<Derived>();
        CopyTo(*copy);
        return copy;
    }

protected:
    explicit VDiffusorLeaf(const char* className) { classtype = QLatin1String(className); }
};

class VCircDiffusorCirc : public VDiffusorLeaf<VCircDiffusorCirc>
{
public:
    VCircDiffusorCirc() : VDiffusorLeaf("VCircDiffusorCirc") {}
};

class VRectDiffusorCirc : public VDiffusorLeaf<VRectDiffusorCirc>
{
public:
    VRectDiffusorCirc() : VDiffusorLeaf("VRectDiffusorCirc") {}
};

class VCircDiffusorCircBox : public VDiffusorLeaf<VCircDiffusorCircBox>
{
public:
    VCircDiffusorCircBox() : VDiffusorLeaf("VCircDiffusorCircBox") {}
};

class VRectDiffusorCircBox : public VDiffusorLeaf<VRectDiffusorCircBox>
{
public:
    VRectDiffusorCircBox() : VDiffusorLeaf("VRectDiffusorCircBox") {}
};

class VLowImpulsDiffusor : public VDiffusorLeaf<VLowImpulsDiffusor>
{
public:
    VLowImpulsDiffusor() : VDiffusorLeaf("VLowImpulsDiffusor") {}
};

// "hasdata" as "yes" or "no"; only "yes" reads as set.
void WriteHasData(XmlDocument& document, XmlElement& element, bool value);
void ReadHasData(const XmlElement& element, bool& target);

// What the user's own devices add to a catalogue kind: their values are typed,
// nothing is computed, and "hasdata" says that they were filled in.
template <class Base, class Derived> class VOwnDevice : public Base
{
public:
    void Calculate() override {}
    void SetProduct(const VHashProduct& record) override { this->TakeOwnProduct(record); }
    void CopyTo(VBaseComponent& target) const override
    {
        Base::CopyTo(target);
        if (auto* device = dynamic_cast<Derived*>(&target))
            device->hasdata = hasdata;
    }
    void WriteXml(XmlDocument& document, XmlElement& element) override
    {
        Base::WriteXml(document, element);
        WriteHasData(document, element, hasdata);
    }
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override
    {
        Base::ReadXml(element, context);
        ReadHasData(element, hasdata);
    }
    std::unique_ptr<VLocalObj> Clone() const override
    {
        auto copy = std::make_unique<Derived>();
        this->CopyTo(*copy);
        return copy;
    }

    bool hasdata = false;
};

// A device the user defined with typed flow, pressure and spectra.
class VGenericDiffusor : public VOwnDevice<VBaseDiffusor, VGenericDiffusor>
{
public:
    VGenericDiffusor();

    // Nothing: its values are what the user typed.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // The own store, optional.
    std::optional<ProductSource> PanelProductSource() const override;
};

// Roof and wall hoods toward the surroundings.
class VBaseHood : public VLocalObj
{
public:
    VBaseHood();

    bool IsRoomDevice() const override { return true; }
    // v^2 * 0.6 * ptal for a positive flow; the stored value otherwise.
    double PressureDrop() override;
    void CopyTo(VBaseComponent& target) const override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    void SetProduct(const VHashProduct& record) override;
    std::unique_ptr<VLocalObj> Clone() const override;

    // Outlet area pi/4 D^2, m^2.
    double OutletArea() const;
    // End reflection of the outlet into the free field with the placement of the
    // current surroundings (supply placement for air direction 1, exhaust
    // placement for 2), stored as the attenuation.
    void HoodEndReflection();
    // The same with a given directivity factor Q.
    void HoodEndReflection(double q);

    // The air direction from the side unless chosen, Calculate, HoodEndReflection.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // The hood store, required.
    std::optional<ProductSource> PanelProductSource() const override;

    int connectiondim = 0;
    double ptal = 0;
};

class VCircRoofTop : public VBaseHood
{
public:
    VCircRoofTop();

    double Velocity() override;
    void Calculate() override;
    std::unique_ptr<VLocalObj> Clone() const override;
};

// A hood the user defined with typed flow, pressure and spectra.
class VGenericHood : public VOwnDevice<VBaseHood, VGenericHood>
{
public:
    VGenericHood();

    // The air direction from the side unless chosen; the bands are what the user typed.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // The own store, optional.
    std::optional<ProductSource> PanelProductSource() const override;

    double PressureDrop() override;
};

// The room (or the surroundings) as the last element of a chain.
class VDummyLocal : public VBaseComponent
{
public:
    VDummyLocal();

    double Velocity() override { return 0; }
    void Calculate() override {}
};

// The room marker of a chain.
bool IsRoomMarker(const VBaseComponent& component);

} // namespace zs
