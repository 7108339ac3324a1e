#pragma once

#include "components/basecomponent.h"

#include <QString>

#include <memory>

namespace zs {

// The four measured sound-power spectra of a fan, numbered as the program
// always has: 1 pressure side room ("Supply"), 2 suction side surroundings
// ("Inlet"), 3 pressure side surroundings ("Outlet"), 4 suction side room ("Exhaust").
enum class FanSpectrum
{
    PressureSideRoom = 1,
    SuctionSideSurroundings = 2,
    PressureSideSurroundings = 3,
    SuctionSideRoom = 4,
};

// The sound source at the start of a chain. Its air direction tells the side it
// serves (1 supply, 2 exhaust); with the project's calculation mode (room or
// surroundings) that picks the spectrum it hands on as Lw after.
class VFanObject : public VBaseComponent
{
public:
    VFanObject();

    // The band of the spectrum for the project's mode and this side; 0 in any
    // other mode or side. Not stored.
    double LwAfter(int band) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    // Also reads the single pressure-side and suction-side spectra of older files
    // into the room spectra.
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    // Names, key and flows, and the four spectra rounded to whole dB; the
    // attenuation, sound generation and pressure drop stay.
    void SetProduct(const VHashProduct& record) override;
    // The stored velocity.
    double Velocity() override;
    // Nothing to calculate: the fan's levels are its spectra.
    void Calculate() override;

    int SpectrumBand(FanSpectrum kind, int band) const;
    void SetSpectrumBand(FanSpectrum kind, int band, int value);
    const WholeSpectrum& Spectrum(FanSpectrum kind) const;
    WholeSpectrum& Spectrum(FanSpectrum kind);
    // Weighted total of a spectrum in the project's level unit; 0 for a kind
    // outside 1 to 4.
    double SpectrumTotal(int kind) const;
    // Copies the spectrum LwAfter hands on into the sound generation (0 in
    // every band when there is none).
    void SelectSpectrum();

    // The air direction from the side unless chosen; nothing to calculate.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;
    // The fan store, optional.
    std::optional<ProductSource> PanelProductSource() const override;

    // Flow from the room in the project's flow unit.
    double FlowFromRoomShown() const;
    void SetFlowFromRoomShown(double value);

    void CopyInto(VFanObject& target) const;
    std::unique_ptr<VFanObject> Copy() const;

    QString worksetup;
    WholeSpectrum lwpressuresideroom{};
    WholeSpectrum lwsuctionsidesurrounding{};
    WholeSpectrum lwpressuresidesurrounding{};
    WholeSpectrum lwsuctionsideroom{};
    double flowfromroom = 0; // exhaust flow, l/s; the supply flow is `flow`

private:
    // The spectrum for the project's mode and this side, nullptr when none.
    const WholeSpectrum* ActiveSpectrum() const;
};

// A component whose attenuation, flow noise, flow and pressure drop the user
// types or takes from a product of the generic store.
class VGeneric : public VBaseComponent
{
public:
    VGeneric();

    // The stored velocity.
    double Velocity() override;
    // Nothing to calculate: the bands are what was typed or taken over.
    void Calculate() override;
    // The generic store, optional.
    std::optional<ProductSource> PanelProductSource() const override;

    void CopyInto(VGeneric& target) const;
    std::unique_ptr<VGeneric> Copy() const;
};

} // namespace zs
