/*
 * Gives room devices (diffusers, hoods, roof outlets and a room marker) their flow noise,
 * attenuation and pressure drop from a copy of their catalogue product that each device owns.
 * VLocalObj holds that copy together with the indices of its reference and setting-3 curves;
 * KeepProduct resets both indices, so every SetProduct here calls it before choosing curves. An
 * input spectrum taken from an earlier component is also pushed to each device of the current room
 * on the project's supply or exhaust side. Diffusers interpolate levels between the curves that
 * bracket the working pressure. Hoods derive their pressure drop and end reflection from the
 * outlet size.
 */
#include "components/devices.h"

#include "components/componentxml.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "library/libraryfile.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "room/local.h"
#include "xml/xmlutil.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace zs {

namespace {

constexpr double Pi = std::numbers::pi;

// Default-constructs a T and fills it through the virtual CopyTo, so T must be
// default-constructible and derive from VLocalObj. Each Clone below uses it to get a copy of its
// own type.
template <typename T> std::unique_ptr<VLocalObj> CloneAs(const T& self)
{
    auto copy = std::make_unique<T>();
    self.CopyTo(*copy);
    return copy;
}

QString YesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The child's text, or nothing when the element has no such child.
std::optional<QString> ChildText(const XmlElement& element, const char* name)
{
    // A missing child gives no value, while an empty child gives an empty string.
    const XmlElement child = element.firstChildElement(name);
    if (child.isNull())
        return std::nullopt;
    return child.text();
}

// A connection size text as a whole number; 0 when it is none.
int ConnectionNumber(const QString& text)
{
    // ParseInteger throws NumberConversionError for text that is not a number. Such a connection
    // text yields 0, which makes OutletArea 0.
    try {
        return ParseInteger(text);
    } catch (const NumberConversionError&) {
        return 0;
    }
}

} // namespace

// ---- VLocalObj ----

VLocalObj::VLocalObj()
{
    classtype = QStringLiteral("VLocalObj");
}

VLocalObj::~VLocalObj() = default;

double VLocalObj::Velocity()
{
    return velocity;
}

// Empty: a plain device adds no noise and leaves its levels as they are.
void VLocalObj::Calculate() {}

void VLocalObj::TakeInputFrom(VBaseComponent& other)
{
    // After the common input copy, the new lwbefore is pushed on to the room's devices.
    VBaseComponent::TakeInputFrom(other);
    PassInputToRoom();
}

void VLocalObj::TakeInputAt(int index)
{
    VBaseList* chain = CurrentChain();
    // A missing chain, a negative index or no component from At gives no source. The input
    // spectrum is then zeroed before it is passed on.
    VBaseComponent* source = (chain && index >= 0) ? chain->At(index) : nullptr;
    if (source)
        VBaseComponent::TakeInputFrom(*source);
    else
        lwbefore.fill(0);
    PassInputToRoom();
}

void VLocalObj::PassInputToRoom()
{
    // Needs both a current project state and a current room; without either, nothing is passed.
    const VProjectState* project = CurrentState();
    VLocal* room = CurrentRoom();
    if (!project || !room)
        return;
    // The project's current system side picks the supply or the exhaust device list; any other
    // side passes nothing.
    VDeviceList* devices = project->System == SystemSide::Supply    ? &room->SupplyDevices()
                           : project->System == SystemSide::Exhaust ? &room->ExhaustDevices()
                                                                    : nullptr;
    if (!devices)
        return;
    // Each device's lwbefore is overwritten by this object's.
    for (const auto& device : *devices)
        device->lwbefore = lwbefore;
}

void VLocalObj::CopyTo(VBaseComponent& target) const
{
    VBaseComponent::CopyTo(target);
    // A target of another class gets only the base fields.
    auto* device = dynamic_cast<VLocalObj*>(&target);
    if (!device)
        return;
    device->numofdevice = numofdevice;
    device->dirfactor = dirfactor;
    device->airside = airside;
    // The target gets its own copy of the product, so the copied curve indices point into that
    // copy. With no product, the target's product is cleared.
    device->product_ = product_ ? CopyProduct(*product_) : nullptr;
    device->referencecurve_ = referencecurve_;
    device->setting3curve_ = setting3curve_;
}

void VLocalObj::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseComponent::WriteXml(document, element);
    // Integers are written with QString::number and read back with ReadInteger, which throws for
    // text that is not a number.
    componentxml::WriteText(document, element, "numofdevice", QString::number(numofdevice));
    componentxml::WriteText(document, element, "dirfactor", QString::number(dirfactor));
}

void VLocalObj::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseComponent::ReadXml(element, context);
    componentxml::ReadInteger(element, "numofdevice", numofdevice);
    componentxml::ReadInteger(element, "dirfactor", dirfactor);
}

std::unique_ptr<VLocalObj> VLocalObj::Clone() const
{
    return CloneAs(*this);
}

const TCurve* VLocalObj::CurveByKey(int key) const
{
    if (!product_)
        return nullptr;
    const TCurve* found = nullptr;
    for (const TCurve& curve : product_->Curves) {
        // Key 1 also matches CurveId 20. The loop does not stop at a match, so when several curves
        // match, the last one is returned.
        const bool match = key == 1 ? (curve.CurveId == 1 || curve.CurveId == 20) : curve.CurveId == key;
        if (match)
            found = &curve;
    }
    return found;
}

void VLocalObj::TakeOwnProduct(const VHashProduct& record)
{
    // KeepProduct comes first because it resets the curve indices. This path sets no curve index
    // afterwards and does not call VBaseComponent::SetProduct.
    KeepProduct(record);
    geometry = QStringLiteral("C");
    airside = record.KeyPartA;
    hkey = ProductKey(record);
    modelname = record.ModelName;
    productname = record.ProductName;
    manufacturer = record.Manufacturer;
    // Flow and pressure take the product's nominal values; attenuation and sound generation are
    // the product's, rounded per band.
    SetFlowShown(record.NominalFlow);
    pressure = record.NominalPressure;
    for (std::size_t k = 0; k < BandCount; ++k) {
        attenuation[k] = RoundHalfEven(record.Attenuation[k]);
        soundgeneration[k] = RoundHalfEven(record.SoundGeneration[k]);
    }
}

void WriteHasData(XmlDocument& document, XmlElement& element, bool value)
{
    componentxml::WriteText(document, element, "hasdata", YesNo(value));
}

void ReadHasData(const XmlElement& element, bool& target)
{
    // Only "yes" reads as true and any other text as false; an absent element leaves the target
    // unchanged.
    if (const auto text = ChildText(element, "hasdata"))
        target = *text == QLatin1String("yes");
}

void VLocalObj::KeepProduct(const VHashProduct& record)
{
    // The indices are reset because they pointed into the curves of the replaced product.
    product_ = CopyProduct(record);
    referencecurve_ = -1;
    setting3curve_ = -1;
}

const TCurve* VLocalObj::CurveAt(int index) const
{
    // Range-checked, so a stored index of -1, or one past the last curve, gives nullptr.
    if (!product_ || index < 0 || index >= static_cast<int>(product_->Curves.size()))
        return nullptr;
    return &product_->Curves[static_cast<std::size_t>(index)];
}

int VLocalObj::IndexOf(const TCurve* curve) const
{
    if (!product_ || !curve)
        return -1;
    // The index is the pointer difference from the start of the product's curves. The curve must
    // therefore be one this object returned from CurveByKey, CurveAt, FirstCurve or LastCurve;
    // nullptr gives -1.
    return static_cast<int>(curve - product_->Curves.data());
}

// ---- VBaseDiffusor ----

VBaseDiffusor::VBaseDiffusor()
{
    classtype = QStringLiteral("VBaseDiffusor");
    modelname = LanguageText(1960);
    label = LanguageText(1960);
}

int VBaseDiffusor::GroupCorrection(int productGroup)
{
    // The listed product groups add -4 to every band correction in SetProduct; every other group
    // adds 0.
    switch (productGroup) {
    case 99:
    case 101:
    case 102:
    case 103:
    case 791:
    case 2116:
    case 2120:
    case 2292:
    case 2293:
        return -4;
    default:
        return 0;
    }
}

void VBaseDiffusor::SetProduct(const VHashProduct& record)
{
    VBaseComponent::SetProduct(record);
    // KeepProduct must come before the curve indices are set, since it resets them to -1.
    KeepProduct(record);
    if (!record.ClassName.isEmpty())
        classtype = record.ClassName;
    curveformula = record.CurveKind;
    geometry = QStringLiteral("C");
    airside = record.KeyPartA;
    idflowpattern = record.FlowPatternId;
    // setting3curve_ becomes the last curve with CurveId 3, and referencecurve_ the first curve;
    // either is -1 when there is no such curve.
    setting3curve_ = IndexOf(CurveByKey(3));
    const TCurve* first = FirstCurve();
    referencecurve_ = IndexOf(first);
    // Without curves, every band correction stays 0. Example: a first-curve correction of 2.4 in a
    // listed group gives 2.4 − 4 = −1.6 before rounding.
    bandcorrection.fill(0);
    if (first) {
        const int correction = GroupCorrection(record.ProductGroup);
        for (std::size_t k = 0; k < BandCount; ++k)
            bandcorrection[k] = RoundHalfEven(first->BandCorrection[k] + correction);
    }
}

const TCurve* VBaseDiffusor::FirstCurve() const
{
    const VHashProduct* p = Product();
    return p && !p->Curves.empty() ? &p->Curves.front() : nullptr;
}

const TCurve* VBaseDiffusor::LastCurve() const
{
    const VHashProduct* p = Product();
    return p && !p->Curves.empty() ? &p->Curves.back() : nullptr;
}

double VBaseDiffusor::DiffusorCurvePressure(const TCurve* curve) const
{
    // The pressure coefficient times the flow squared, and 0 for a null curve. Example: 0.002 at a
    // flow of 100 gives 20.
    return curve ? curve->PressureCoefficient * flow * flow : 0;
}

const TCurve* VBaseDiffusor::LowerCurve(double p) const
{
    const VHashProduct* product = Product();
    if (!product || product->Curves.empty())
        return nullptr;
    const auto& curves = product->Curves;
    // A single curve brackets every pressure from both sides.
    if (curves.size() == 1)
        return &curves.front();
    // The lower curve is the one before the first curve above p; when even the first curve is
    // above p, curve 0 is used. Example: curve pressures 10, 25 and 40 with p = 30 give lower 25
    // and upper 40. p = 5 gives curve 0 for both, and p = 45 gives none.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (DiffusorCurvePressure(&curves[i]) > p)
            return i == 0 ? &curves[0] : &curves[i - 1];
    }
    return nullptr;
}

const TCurve* VBaseDiffusor::UpperCurve(double p) const
{
    const VHashProduct* product = Product();
    if (!product || product->Curves.empty())
        return nullptr;
    const auto& curves = product->Curves;
    if (curves.size() == 1)
        return &curves.front();
    // The first curve above p; there is none when p is at or above the last curve.
    for (const TCurve& curve : curves) {
        if (DiffusorCurvePressure(&curve) > p)
            return &curve;
    }
    return nullptr;
}

std::pair<const TCurve*, const TCurve*> VBaseDiffusor::BracketingCurves() const
{
    const TCurve* lo = LowerCurve(pressure);
    const TCurve* hi = UpperCurve(pressure);
    if (lo && hi)
        return {lo, hi};
    // At or above the last curve's pressure nothing brackets the point: the
    // last (most closed) curve stands for it.
    return {LastCurve(), LastCurve()};
}

template <typename Level> double VBaseDiffusor::BracketedLevel(Level level) const
{
    // A null lower curve means the product has no curves, and the level is then 0.
    const auto [lo, hi] = BracketingCurves();
    if (!lo)
        return 0;
    // With one curve on both sides, its level is used without interpolation.
    if (lo == hi)
        return level(*lo);
    // The interpolation takes the two curve pressures from CurvePressure, not from
    // DiffusorCurvePressure.
    const double pLo = CurvePressure(*lo, flow);
    const double pHi = CurvePressure(*hi, flow);
    const double lLo = level(*lo);
    const double lHi = level(*hi);
    // An exact hit on the lower curve takes its level, and the second test keeps equal curve
    // pressures out of the division.
    if (pLo == pressure || pHi == pLo)
        return lLo;
    // Linear in pressure through the two curve levels, written from the upper point. Example: 25
    // Pa at level 30 and 40 Pa at level 36 with P = 30 give 36 + 6/15 × (30 − 40) = 32.
    return lHi + (lHi - lLo) / (pHi - pLo) * (pressure - pHi);
}

double VBaseDiffusor::DiffusorBandLevel(int band) const
{
    // curveformula decides how CurveBandLevel reads a band level from a curve.
    return BracketedLevel([&](const TCurve& c) { return CurveBandLevel(c, band, curveformula, flow); });
}

double VBaseDiffusor::DiffusorTotalLevel() const
{
    return BracketedLevel([&](const TCurve& c) { return CurveTotalLevel(c, flow); });
}

void VBaseDiffusor::Calculate()
{
    // A shown flow that is not positive, or no curves, gives 0 in every band.
    if (FlowShown() <= 0 || !FirstCurve()) {
        soundgeneration.fill(0);
        return;
    }
    // Formula 1 interpolates each band on its own. Any other formula interpolates one total level
    // and spreads it over the bands with the corrections from SetProduct.
    if (curveformula == 1) {
        for (int k = 0; k < BandCount; ++k)
            soundgeneration[static_cast<std::size_t>(k)] = RoundHalfEven(DiffusorBandLevel(k));
        return;
    }
    const int total = RoundHalfEven(DiffusorTotalLevel());
    // Example: a total of 40 and a band correction of -6 give 34 in that band.
    for (std::size_t k = 0; k < BandCount; ++k)
        soundgeneration[k] = bandcorrection[k] + total;
}

void VBaseDiffusor::CopyTo(VBaseComponent& target) const
{
    VLocalObj::CopyTo(target);
    // Runs after VLocalObj::CopyTo, so the product copy and its curve indices are already in
    // place. A target of another class gets only those.
    auto* device = dynamic_cast<VBaseDiffusor*>(&target);
    if (!device)
        return;
    device->dim = dim;
    device->idflowpattern = idflowpattern;
    device->bandcorrection = bandcorrection;
    device->curveformula = curveformula;
}

void VBaseDiffusor::WriteXml(XmlDocument& document, XmlElement& element)
{
    VLocalObj::WriteXml(document, element);
    // Only dim and idflowpattern go into the element; bandcorrection and curveformula come from
    // SetProduct.
    componentxml::WriteText(document, element, "dim", QString::number(dim));
    componentxml::WriteText(document, element, "idflowpattern", QString::number(idflowpattern));
}

void VBaseDiffusor::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VLocalObj::ReadXml(element, context);
    componentxml::ReadInteger(element, "dim", dim);
    componentxml::ReadInteger(element, "idflowpattern", idflowpattern);
}

std::unique_ptr<VLocalObj> VBaseDiffusor::Clone() const
{
    return CloneAs(*this);
}

// ---- VGenericDiffusor ----

VGenericDiffusor::VGenericDiffusor()
{
    classtype = QStringLiteral("VGenericDiffusor");
    label = LanguageText(15440);
}

// ---- VBaseHood ----

VBaseHood::VBaseHood()
{
    classtype = QStringLiteral("VBaseHood");
    modelname = LanguageText(9900);
    label = LanguageText(9900);
}

double VBaseHood::PressureDrop()
{
    // With a positive flow, the drop is recomputed from the velocity and ptal and then stored.
    // Otherwise the stored pressure is returned as it is.
    if (flow > 0) {
        const double v = Velocity();
        pressure = v * v * 0.6 * ptal;
    }
    return pressure;
}

void VBaseHood::SetProduct(const VHashProduct& record)
{
    VBaseComponent::SetProduct(record);
    KeepProduct(record);
    // A connection text that is not a whole number gives 0, which makes OutletArea 0 and the end
    // reflection 0 in every band.
    connectiondim = ConnectionNumber(ConnectionText(record));
    if (!record.ClassName.isEmpty())
        classtype = record.ClassName;
    geometry = QStringLiteral("C");
    airside = record.KeyPartA;
    // The reference is the last curve with CurveId 1 or 20. Without one, ptal keeps its previous
    // value.
    const TCurve* reference = CurveByKey(1);
    referencecurve_ = IndexOf(reference);
    if (reference)
        ptal = reference->PressureCoefficient;
}

double VBaseHood::OutletArea() const
{
    // connectiondim is divided by 1000 before it is squared. Example: 200 gives π/4 × 0.2² ≈
    // 0.0314.
    const double d = connectiondim / 1000.0;
    return Pi / 4 * d * d;
}

void VBaseHood::HoodEndReflection()
{
    const VLocal* surroundings = CurrentSurroundings();
    if (!surroundings) {
        // Without surroundings, q = 2 is used.
        HoodEndReflection(2);
        return;
    }
    // An exhaust air direction takes the surroundings' eplacement; any other direction takes
    // splacement.
    HoodEndReflection(airdirection == CodeNumber(SystemSide::Exhaust) ? surroundings->eplacement
                                                                      : surroundings->splacement);
}

void VBaseHood::HoodEndReflection(double q)
{
    const double area = OutletArea();
    // No outlet area or no positive q means no attenuation in any band.
    if (area <= 0 || q <= 0) {
        attenuation.fill(0);
        return;
    }
    for (std::size_t k = 0; k < BandCount; ++k) {
        // x grows with frequency, so attenuation falls from the low bands to the high ones.
        // Example: area 0.0314, q 2 and a band of 125 give x ≈ 0.81 and 10 log10(6.28/0.66 + 1) ≈
        // 10.2. These values are not rounded.
        const double x = std::sqrt(area) / 343.0 * 4 * Pi * BandFrequencies[k];
        attenuation[k] = 10 * std::log10((4 * Pi / q) / (x * x) + 1);
    }
}

void VBaseHood::CopyTo(VBaseComponent& target) const
{
    VLocalObj::CopyTo(target);
    // A target of another class keeps only the device fields.
    auto* hood = dynamic_cast<VBaseHood*>(&target);
    if (!hood)
        return;
    hood->connectiondim = connectiondim;
    hood->ptal = ptal;
}

void VBaseHood::WriteXml(XmlDocument& document, XmlElement& element)
{
    VLocalObj::WriteXml(document, element);
    componentxml::WriteText(document, element, "connectiondim", QString::number(connectiondim));
    componentxml::WriteText(document, element, "ptal", FormatReal(ptal));
}

void VBaseHood::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VLocalObj::ReadXml(element, context);
    componentxml::ReadInteger(element, "connectiondim", connectiondim);
    // ptal is read with ParseReal, which throws for text that is not a number; when the element is
    // absent, ptal is kept.
    if (const auto text = ChildText(element, "ptal"))
        ptal = ParseReal(*text);
}

std::unique_ptr<VLocalObj> VBaseHood::Clone() const
{
    return CloneAs(*this);
}

// ---- VCircRoofTop ----

VCircRoofTop::VCircRoofTop()
{
    classtype = QStringLiteral("VCircRoofTop");
}

double VCircRoofTop::Velocity()
{
    // Flow over outlet area over 1000, returned but not stored in velocity. Example: 100 over
    // 0.0314 gives ≈ 3.18.
    const double area = OutletArea();
    if (flow <= 0 || area <= 0)
        return 0;
    return flow / area / 1000.0;
}

void VCircRoofTop::Calculate()
{
    const double v = Velocity();
    // Without a positive velocity the log below has no value, so nothing is computed.
    if (v <= 0)
        return;
    const double area = OutletArea();
    const TCurve* reference = ReferenceCurve();
    for (std::size_t k = 0; k < BandCount; ++k) {
        // Per band, the intercept a and slope b of the reference curve, or 0 without one. The
        // level is b log10 v + a + 10 log10 area.
        const double a = reference ? reference->BandIntercept[k] : 0;
        const double b = reference ? reference->BandSlope[k] : 0;
        soundgeneration[k] = RoundHalfEven(std::log10(v) * b + a + 10 * std::log10(area));
    }
}

std::unique_ptr<VLocalObj> VCircRoofTop::Clone() const
{
    return CloneAs(*this);
}

// ---- VGenericHood ----

VGenericHood::VGenericHood()
{
    classtype = QStringLiteral("VGenericHood");
    label = LanguageText(15440);
}

double VGenericHood::PressureDrop()
{
    // Unlike in VBaseHood, the drop is never recomputed here: the stored pressure is returned.
    return pressure;
}

// ---- VDummyLocal ----

VDummyLocal::VDummyLocal()
{
    classtype = QStringLiteral("VDummyLocal");
}

bool IsRoomMarker(const VBaseComponent& component)
{
    // Uses dynamic_cast, so a class derived from VDummyLocal also counts as a room marker.
    return dynamic_cast<const VDummyLocal*>(&component) != nullptr;
}

} // namespace zs
