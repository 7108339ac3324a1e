/*
 * Fan and generic components of a chain. A fan holds four whole-dB spectra, filled from a
 * catalogue record by SetProduct or read from a project file. ActiveSpectrum picks one of them
 * from the current project's calculation mode and the fan's air direction, and both LwAfter and
 * SelectSpectrum go through it, so what the fan hands on follows the project without a stored
 * result. The panel sets the air direction that this choice reads. VGeneric computes nothing: its
 * bands are what was typed or taken over.
 */
#include "components/fan.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "components/componentxml.h"
#include "library/product.h"
#include "project/current.h"
#include "project/projectstate.h"

#include <stdexcept>

namespace zs {

namespace {

// The project's factor between stored l/s and the shown flow unit; 1 without a project, so the
// shown flow then equals the stored one.
double FlowFactor()
{
    const VProjectState* project = CurrentState();
    return project ? project->FlowFactor() : 1.0;
}

// Each of the BandCount bands is rounded on its own with RoundHalfEven; SetProduct uses this to
// store catalogue spectra as whole dB.
WholeSpectrum RoundedSpectrum(const RealSpectrum& values)
{
    WholeSpectrum result{};
    for (std::size_t k = 0; k < BandCount; ++k)
        result[k] = RoundHalfEven(values[k]);
    return result;
}

} // namespace

// ---- VFanObject ----

VFanObject::VFanObject()
{
    classtype = QStringLiteral("VFanObject");
    modelname = LanguageText(11070);
    label = modelname;
    geometry = QStringLiteral("C");
}

const WholeSpectrum* VFanObject::ActiveSpectrum() const
{
    const VProjectState* project = CurrentState();
    // Without a project the mode is None, which matches neither branch below, so no spectrum is
    // active.
    const CalculationMode mode = project ? project->CalcMode : CalculationMode::None;
    // Four cases: room with supply gives the pressure-side room spectrum, room with exhaust the
    // suction-side room one, and the same two sides in surroundings mode give the surroundings
    // spectra; any other air direction falls through to nullptr.
    if (mode == CalculationMode::Room) {
        if (airdirection == CodeNumber(SystemSide::Supply))
            return &lwpressuresideroom;
        if (airdirection == CodeNumber(SystemSide::Exhaust))
            return &lwsuctionsideroom;
    } else if (mode == CalculationMode::Surroundings) {
        if (airdirection == CodeNumber(SystemSide::Supply))
            return &lwpressuresidesurrounding;
        if (airdirection == CodeNumber(SystemSide::Exhaust))
            return &lwsuctionsidesurrounding;
    }
    return nullptr;
}

double VFanObject::LwAfter(int band)
{
    // The band is checked before the spectrum, so a bad index throws even when no spectrum is
    // active and 0 would otherwise be returned.
    if (band < 0 || band >= BandCount)
        throw std::out_of_range("band index out of range");
    const WholeSpectrum* spectrum = ActiveSpectrum();
    return spectrum ? (*spectrum)[static_cast<std::size_t>(band)] : 0.0;
}

void VFanObject::SelectSpectrum()
{
    const WholeSpectrum* spectrum = ActiveSpectrum();
    // Mode and air direction are read at call time, so after either changes the sound generation
    // follows only once this is called again.
    soundgeneration = spectrum ? *spectrum : WholeSpectrum{};
}

const WholeSpectrum& VFanObject::Spectrum(FanSpectrum kind) const
{
    switch (kind) {
    case FanSpectrum::PressureSideRoom:
        return lwpressuresideroom;
    case FanSpectrum::SuctionSideSurroundings:
        return lwsuctionsidesurrounding;
    case FanSpectrum::PressureSideSurroundings:
        return lwpressuresidesurrounding;
    case FanSpectrum::SuctionSideRoom:
        return lwsuctionsideroom;
    }
    throw std::out_of_range("unknown fan spectrum");
}

WholeSpectrum& VFanObject::Spectrum(FanSpectrum kind)
{
    // Shares the switch of the const overload; casting away const is sound here since this
    // overload is only reached on a non-const fan.
    return const_cast<WholeSpectrum&>(static_cast<const VFanObject&>(*this).Spectrum(kind));
}

int VFanObject::SpectrumBand(FanSpectrum kind, int band) const
{
    // A negative band converts to a huge unsigned index, which at() rejects like any index past
    // the end.
    return Spectrum(kind).at(static_cast<std::size_t>(band));
}

void VFanObject::SetSpectrumBand(FanSpectrum kind, int band, int value)
{
    Spectrum(kind).at(static_cast<std::size_t>(band)) = value;
}

double VFanObject::SpectrumTotal(int kind) const
{
    // The range check keeps the cast to FanSpectrum on the four enumerators 1 to 4, which Spectrum
    // would otherwise reject by throwing.
    if (kind < 1 || kind > 4)
        return 0;
    return WeightedTotalWhole(Spectrum(static_cast<FanSpectrum>(kind)));
}

double VFanObject::FlowFromRoomShown() const
{
    // The shown value is the stored value over the factor: with a factor of 2, 100 stored shows as
    // 50, and SetFlowFromRoomShown(50) stores 100 again.
    return flowfromroom / FlowFactor();
}

void VFanObject::SetFlowFromRoomShown(double value)
{
    flowfromroom = value * FlowFactor();
}

void VFanObject::SetProduct(const VHashProduct& record)
{
    hkey = ProductKey(record);
    modelname = record.ModelName;
    productname = record.ProductName;
    productdesc = record.Description;
    manufacturer = record.Manufacturer;
    flow = record.NominalFlow;
    flowfromroom = record.SecondFlow;
    // Record spectra 0 to 3 map in order to kinds 1 to 4 of FanSpectrum.
    lwpressuresideroom = RoundedSpectrum(record.Spectra[0]);
    lwsuctionsidesurrounding = RoundedSpectrum(record.Spectra[1]);
    lwpressuresidesurrounding = RoundedSpectrum(record.Spectra[2]);
    lwsuctionsideroom = RoundedSpectrum(record.Spectra[3]);
}

double VFanObject::Velocity()
{
    return velocity;
}

void VFanObject::Calculate() {}

void VFanObject::WriteXml(XmlDocument& document, XmlElement& element)
{
    // The base class writes the common fields first; each spectrum goes under its own key so
    // ReadXml can read it back by name.
    VBaseComponent::WriteXml(document, element);
    componentxml::WriteText(document, element, "listlabel", modelname);
    componentxml::WriteText(document, element, "worksetup", worksetup);
    componentxml::WriteSpectrum(document, element, "lwpressuresideroom", lwpressuresideroom);
    componentxml::WriteSpectrum(document, element, "lwsuctionsideroom", lwsuctionsideroom);
    componentxml::WriteSpectrum(document, element, "lwpressuresidesurrounding", lwpressuresidesurrounding);
    componentxml::WriteSpectrum(document, element, "lwsuctionsidesurrounding", lwsuctionsidesurrounding);
    componentxml::WriteReal(document, element, "flowfromroom", flowfromroom);
}

void VFanObject::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseComponent::ReadXml(element, context);
    componentxml::ReadText(element, "worksetup", worksetup);
    componentxml::ReadSpectrum(element, "lwpressuresideroom", lwpressuresideroom);
    componentxml::ReadSpectrum(element, "lwsuctionsideroom", lwsuctionsideroom);
    componentxml::ReadSpectrum(element, "lwpressuresidesurrounding", lwpressuresidesurrounding);
    componentxml::ReadSpectrum(element, "lwsuctionsidesurrounding", lwsuctionsidesurrounding);
    componentxml::ReadReal(element, "flowfromroom", flowfromroom);
    // Files from before the surroundings calculation had one spectrum per side.
    componentxml::ReadSpectrum(element, "lwpressureside", lwpressuresideroom);
    componentxml::ReadSpectrum(element, "lwsuctionside", lwsuctionsideroom);
}

void VFanObject::CopyInto(VFanObject& target) const
{
    CopyTo(target);
    target.worksetup = worksetup;
    target.flowfromroom = flowfromroom;
    target.lwpressuresideroom = lwpressuresideroom;
    target.lwsuctionsidesurrounding = lwsuctionsidesurrounding;
    target.lwpressuresidesurrounding = lwpressuresidesurrounding;
    target.lwsuctionsideroom = lwsuctionsideroom;
}

std::unique_ptr<VFanObject> VFanObject::Copy() const
{
    // A default fan first, so any field that neither CopyTo nor CopyInto sets keeps the
    // constructor's value.
    auto copy = std::make_unique<VFanObject>();
    CopyInto(*copy);
    return copy;
}

// ---- VGeneric ----

VGeneric::VGeneric()
{
    classtype = QStringLiteral("VGeneric");
    modelname = LanguageText(15440);
    label = modelname;
    geometry = LanguageText(2760);
}

double VGeneric::Velocity()
{
    return velocity;
}

void VGeneric::Calculate() {}

void VGeneric::CopyInto(VGeneric& target) const
{
    // VGeneric has no fields of its own, so the base copy is the whole copy.
    CopyTo(target);
}

std::unique_ptr<VGeneric> VGeneric::Copy() const
{
    auto copy = std::make_unique<VGeneric>();
    CopyInto(*copy);
    return copy;
}

} // namespace zs
