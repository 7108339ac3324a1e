/*
 * Checks that fan values typed in the project's flow unit become a product record with whole l/s
 * flows and four spectra. It also checks that reading that product back through a fan object
 * returns the same spectra, with the rounded flows shown in the project unit. SampleFan gives each
 * spectrum and band a distinct level, so any stored value can be traced to its source. A second
 * test maps each placement to one spectrum and one of the two flows.
 */
#include "selection/fanvalues.h"

#include "acoustics/units.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include <gtest/gtest.h>

using namespace zs;

namespace {

// Levels are 60, 70, 80 and 90 plus the band index, so a stored 77 can only be band 7 of the
// suction side surroundings spectrum.
FanValues SampleFan()
{
    FanValues fan;
    fan.Manufacturer = QStringLiteral("Airline");
    fan.ProductName = QStringLiteral("AX 400");
    fan.FlowIn = 100;
    fan.FlowOut = 240;
    for (int k = 0; k < BandCount; ++k) {
        const auto band = static_cast<std::size_t>(k);
        fan.Spectrum(FanSpectrum::PressureSideRoom)[band] = 60 + k;
        fan.Spectrum(FanSpectrum::SuctionSideSurroundings)[band] = 70 + k;
        fan.Spectrum(FanSpectrum::PressureSideSurroundings)[band] = 80 + k;
        fan.Spectrum(FanSpectrum::SuctionSideRoom)[band] = 90 + k;
    }
    return fan;
}

// A fan typed in m³/h is saved in whole l/s and comes back in m³/h.
TEST(FanValues, SavedInWholeLitresPerSecondAndReadBackInTheProjectUnit)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.path(QStringLiteral("settings")));
    VProject project;
    project.SetFlowUnit(QStringLiteral("m3/h"));
    ScopedCurrentProject current(project);

    const FanValues typed = SampleFan();
    // The project's flow factor converts m³/h to l/s and the result is rounded: 100 m³/h is 27.8
    // l/s, stored as 28, and 240 m³/h is 66.7 l/s, stored as 67.
    const VHashProduct product = FanProduct(typed, QStringLiteral("{key}"), project.FlowFactor());
    EXPECT_EQ(product.ProductId, 1);
    EXPECT_EQ(product.KeyPartA, 3);
    EXPECT_EQ(product.KeyText, QStringLiteral("{key}"));
    EXPECT_EQ(ProductKey(product), QStringLiteral("{key}"));
    EXPECT_EQ(product.Manufacturer, typed.Manufacturer);
    EXPECT_EQ(product.ProductName, typed.ProductName);
    EXPECT_EQ(product.NominalFlow, 28); // 27.8 l/s
    EXPECT_EQ(product.SecondFlow, 67);  // 66.7 l/s
    // The product's spectra follow the order SampleFan fills them in: pressure side room (60s),
    // suction side surroundings (70s), pressure side surroundings (80s), suction side room (90s).
    EXPECT_EQ(product.Spectra[0][0], 60);
    EXPECT_EQ(product.Spectra[1][7], 77);
    EXPECT_EQ(product.Spectra[2][3], 83);
    EXPECT_EQ(product.Spectra[3][5], 95);

    VFanObject fan;
    fan.SetProduct(product);
    const FanValues shown = FanValuesOf(fan);
    EXPECT_EQ(shown.Spectra, typed.Spectra);
    EXPECT_EQ(shown.Manufacturer, typed.Manufacturer);
    EXPECT_EQ(shown.ProductName, typed.ProductName);
    // The stored whole litres come back, not the typed 100, so the flow is compared with 28 l/s
    // converted to m³/h.
    EXPECT_DOUBLE_EQ(shown.FlowIn, 28 / FlowUnitFactor(QStringLiteral("m3/h")));
    EXPECT_DOUBLE_EQ(shown.FlowOut, 67 / FlowUnitFactor(QStringLiteral("m3/h")));
}

TEST(FanValues, EachPlacementTakesItsSpectrumAndFlow)
{
    const FanValues fan = SampleFan();
    struct Case
    {
        PlacementCode placement;
        FanSpectrum spectrum;
        double flow;
    };
    // Supply and intake take the inflow (100); exhaust and outtake take the outflow (240).
    for (const Case& c : {Case{PlacementCode::Supply, FanSpectrum::PressureSideRoom, 100},
                          Case{PlacementCode::Intake, FanSpectrum::SuctionSideSurroundings, 100},
                          Case{PlacementCode::Exhaust, FanSpectrum::SuctionSideRoom, 240},
                          Case{PlacementCode::Outtake, FanSpectrum::PressureSideSurroundings, 240}}) {
        SCOPED_TRACE(CodeNumber(c.placement));
        EXPECT_EQ(FanValuesAt(fan, c.placement), (PlacementFanValues{fan.Spectrum(c.spectrum), c.flow}));
    }
    // A fan with no placement gives no values at all.
    EXPECT_FALSE(FanValuesAt(fan, PlacementCode::None));
}

} // namespace
