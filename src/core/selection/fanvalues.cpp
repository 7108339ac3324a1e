/*
 * Moves a fan's values between the fan object, the dialog's FanValues and the saved user product
 * record, and picks what one placement takes from them. FanValuesOf copies the names, the shown
 * flows and the four spectra. FanProduct turns those values into a product record, scaling both
 * flows by the caller's factor. FanValuesAt maps a placement to one spectrum and one of the two
 * flows.
 */
#include "selection/fanvalues.h"

#include "acoustics/levels.h"

namespace zs {

namespace {

// User products are listed for both sides.
constexpr std::int16_t BothSides = 3;

// Copies each whole-number band into the real-valued spectrum that the product record stores, band
// by band over the real spectrum's size.
RealSpectrum AsReal(const WholeSpectrum& bands)
{
    RealSpectrum real{};
    for (std::size_t k = 0; k < real.size(); ++k)
        real[k] = bands[k];
    return real;
}

} // namespace

FanValues FanValuesOf(const VFanObject& fan)
{
    FanValues values;
    values.Manufacturer = fan.manufacturer;
    values.ProductName = fan.productname;
    values.FlowIn = fan.FlowShown();
    values.FlowOut = fan.FlowFromRoomShown();
    // Each kind goes through Spectrum(kind), which indexes Spectra at the kind minus 1, so the
    // order listed here does not decide the slot.
    for (const FanSpectrum kind : {FanSpectrum::PressureSideRoom, FanSpectrum::SuctionSideSurroundings,
                                   FanSpectrum::PressureSideSurroundings, FanSpectrum::SuctionSideRoom})
        values.Spectrum(kind) = fan.Spectrum(kind);
    return values;
}

VHashProduct FanProduct(const FanValues& values, const QString& key, double flowFactor)
{
    VHashProduct product;
    product.ProductId = 1;
    product.KeyPartA = BothSides;
    product.KeyText = key;
    product.Manufacturer = values.Manufacturer;
    product.ProductName = values.ProductName;
    // Both flows are scaled by the same factor before rounding, so the record holds them in the
    // factor's unit as whole numbers.
    product.NominalFlow = RoundHalfEven(values.FlowIn * flowFactor);
    product.SecondFlow = RoundHalfEven(values.FlowOut * flowFactor);
    // Spectra are copied slot for slot, so the record keeps the four spectra in FanValues order.
    for (std::size_t k = 0; k < values.Spectra.size(); ++k)
        product.Spectra[k] = AsReal(values.Spectra[k]);
    return product;
}

std::optional<PlacementFanValues> FanValuesAt(const FanValues& values, PlacementCode placement)
{
    switch (placement) {
    case PlacementCode::Supply:
        return PlacementFanValues{values.Spectrum(FanSpectrum::PressureSideRoom), values.FlowIn};
    case PlacementCode::Intake:
        return PlacementFanValues{values.Spectrum(FanSpectrum::SuctionSideSurroundings), values.FlowIn};
    case PlacementCode::Exhaust:
        return PlacementFanValues{values.Spectrum(FanSpectrum::SuctionSideRoom), values.FlowOut};
    case PlacementCode::Outtake:
        return PlacementFanValues{values.Spectrum(FanSpectrum::PressureSideSurroundings), values.FlowOut};
    // None falls through to the empty result, and so does any value outside the listed codes.
    case PlacementCode::None:
        break;
    }
    return std::nullopt;
}

} // namespace zs
