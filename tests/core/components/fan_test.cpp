/*
 * Checks the fan component. It covers which of the four stored spectra the fan hands to the next
 * part for each calculation mode and air direction, taking data from a library product, band
 * access and totals, the shown flow unit, XML in current and older layouts, copying, and the
 * generic component. The fixture sets up settings and a current project, since the mode and flow
 * unit are read from it. SetFourSpectra gives the four spectra distinct flat levels, so each test
 * can tell which one was chosen.
 */
#include "components/ductparts.h"
#include "components/fan.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include "xml/xmlutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zs;

namespace {

// As in the duct tests, declaration order matters: the folder exists before the settings use it,
// and the project exists before it becomes current.
class FanTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// Builds a spectrum with the same whole-decibel level in every band.
WholeSpectrum Flat(int level)
{
    WholeSpectrum bands{};
    bands.fill(level);
    return bands;
}

// Four spectra that tell each other apart: 10, 20, 30, 40 dB.
void SetFourSpectra(VFanObject& fan)
{
    fan.lwpressuresideroom = Flat(10);
    fan.lwsuctionsidesurrounding = Flat(20);
    fan.lwpressuresidesurrounding = Flat(30);
    fan.lwsuctionsideroom = Flat(40);
}

// Writes a component into a fresh s_component root, so its children can be inspected and read
// back.
XmlElement Written(VBaseComponent& component, XmlDocument& document)
{
    XmlElement element = document.createElement(QStringLiteral("s_component"));
    document.appendChild(element);
    component.WriteXml(document, element);
    return element;
}

template <typename Case> using FanCases = test::CasesOf<FanTest, Case>;

struct HandOnCase
{
    int mode;
    int side;
    double level;
};

using FanHandsOn = FanCases<HandOnCase>;

// LwAfter returns each band of the spectrum chosen by mode and side without writing lwafter; the
// -1 fill shows the stored bands stay untouched. TotalLwAfter totals those handed-on levels, and
// SelectSpectrum copies the chosen spectrum into soundgeneration.
TEST_P(FanHandsOn, TheSpectrumOfModeAndSide)
{
    const HandOnCase& c = GetParam();
    project.CalcMode = static_cast<CalculationMode>(c.mode);
    VFanObject fan;
    SetFourSpectra(fan);
    fan.airdirection = c.side;
    fan.lwafter.fill(-1);
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(fan.LwAfter(k), c.level) << "mode " << c.mode << ", side " << c.side;
    EXPECT_EQ(fan.lwafter, RealSpectrum({-1, -1, -1, -1, -1, -1, -1, -1})); // not stored
    // The total is of the levels handed on, not of the stored bands.
    RealSpectrum handedOn;
    handedOn.fill(c.level);
    EXPECT_EQ(fan.TotalLwAfter(), RoundHalfEven(WeightedTotalReal(handedOn)));
    fan.SelectSpectrum();
    EXPECT_EQ(fan.soundgeneration, Flat(static_cast<int>(c.level)))
        << "mode " << c.mode << ", side " << c.side;
}

// Modes 2 and 5 with sides 1 and 2 each pick a different one of the four spectra. Any other mode
// or side hands on 0 dB.
const HandOnCase HandOnCases[] = {
    {2, 1, 10}, // room, supply: pressure side room
    {2, 2, 40}, // room, exhaust: suction side room
    {5, 1, 30}, // surroundings, supply (outlet): pressure side surroundings
    {5, 2, 20}, // surroundings, exhaust (inlet): suction side surroundings
    {0, 1, 0},  {2, 0, 0}, {5, 3, 0},
};
INSTANTIATE_TEST_SUITE_P(, FanHandsOn, ::testing::ValuesIn(HandOnCases), [](const auto& info) {
    return "Mode" + std::to_string(info.param.mode) + "Side" + std::to_string(info.param.side);
});

// In surroundings mode on the exhaust side the inlet chain is read. A duct after a fan with air
// direction 2 starts from the suction-side surroundings spectrum of 20 dB, not the room-side 40.
TEST_F(FanTest, SurroundingsExhaustChainStartsWithTheSuctionSideSpectrum)
{
    project.CalcMode = CalculationMode::Surroundings;
    project.System = SystemSide::Exhaust; // inlet chain
    auto fan = std::make_unique<VFanObject>();
    SetFourSpectra(*fan);
    fan->airdirection = 2;
    fan->flow = 500;
    project.InletChain.Append(std::move(fan));

    VCircStraight duct;
    duct.TakeInputAt(0);
    EXPECT_EQ(duct.lwbefore, RealSpectrum({20, 20, 20, 20, 20, 20, 20, 20}));
}

// SetProduct takes the text fields, NominalFlow as flow and SecondFlow as flowfromroom. It rounds
// Spectra half to even into the four spectra: 70.5 → 70, 71.5 → 72, 72.4 → 72, 72.6 → 73. Spectra
// 0 to 3 go to pressure-side room, suction-side surroundings, pressure-side surroundings and
// suction-side room. The product's attenuation, sound generation and pressure are not taken.
TEST_F(FanTest, SetProductTakesFlowsAndRoundedSpectra)
{
    VHashProduct product;
    product.ProductId = 1;
    product.KeyText = QStringLiteral("{fan-key}");
    product.ModelName = QStringLiteral("Fan model");
    product.ProductName = QStringLiteral("RV 400");
    product.Description = QStringLiteral("roof fan");
    product.Manufacturer = QStringLiteral("Maker");
    product.NominalFlow = 850;
    product.NominalPressure = 120;
    product.SecondFlow = 780;
    product.Attenuation.fill(5);
    product.SoundGeneration.fill(60);
    product.Spectra[0] = {70.5, 71.5, 72.4, 72.6, 70, 68, 65, 60};
    product.Spectra[1].fill(61);
    product.Spectra[2].fill(62);
    product.Spectra[3].fill(63);

    VFanObject fan;
    fan.pressure = 33;
    fan.SetProduct(product);
    EXPECT_EQ(fan.hkey, QStringLiteral("{fan-key}"));
    EXPECT_EQ(fan.modelname, QStringLiteral("Fan model"));
    EXPECT_EQ(fan.productname, QStringLiteral("RV 400"));
    EXPECT_EQ(fan.productdesc, QStringLiteral("roof fan"));
    EXPECT_EQ(fan.manufacturer, QStringLiteral("Maker"));
    EXPECT_EQ(fan.flow, 850);
    EXPECT_EQ(fan.flowfromroom, 780);
    EXPECT_EQ(fan.lwpressuresideroom, WholeSpectrum({70, 72, 72, 73, 70, 68, 65, 60}));
    EXPECT_EQ(fan.lwsuctionsidesurrounding, Flat(61));
    EXPECT_EQ(fan.lwpressuresidesurrounding, Flat(62));
    EXPECT_EQ(fan.lwsuctionsideroom, Flat(63));
    // Not taken from a fan product.
    EXPECT_EQ(fan.attenuation, RealSpectrum{});
    EXPECT_EQ(fan.soundgeneration, WholeSpectrum{});
    EXPECT_EQ(fan.pressure, 33);
}

// Bands are addressed by FanSpectrum kinds 1 to 4 and indexes 0 to 7. SpectrumTotal is the
// weighted total of that spectrum, and 0 for a kind outside 1 to 4. Band 8 throws
// std::out_of_range from both SpectrumBand and LwAfter.
TEST_F(FanTest, SpectrumAccessAndTotals)
{
    VFanObject fan;
    SetFourSpectra(fan);
    fan.SetSpectrumBand(FanSpectrum::SuctionSideRoom, 3, 55);
    EXPECT_EQ(fan.SpectrumBand(FanSpectrum::SuctionSideRoom, 3), 55);
    EXPECT_EQ(fan.lwsuctionsideroom[3], 55);
    EXPECT_EQ(fan.SpectrumBand(FanSpectrum::SuctionSideSurroundings, 0), 20);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_EQ(fan.SpectrumTotal(kind), WeightedTotalWhole(fan.Spectrum(static_cast<FanSpectrum>(kind))))
            << kind;
    EXPECT_EQ(fan.SpectrumTotal(0), 0);
    EXPECT_EQ(fan.SpectrumTotal(5), 0);
    EXPECT_THROW(fan.SpectrumBand(FanSpectrum::PressureSideRoom, 8), std::out_of_range);
    EXPECT_THROW(fan.LwAfter(8), std::out_of_range);
}

// SetFlowFromRoomShown takes a value in the project's flow unit, here m³/h, and stores
// flowfromroom as 278. FlowFromRoomShown gives 1000 back in the shown unit.
TEST_F(FanTest, FlowFromRoomInTheDisplayUnit)
{
    project.SetFlowUnit(QStringLiteral("m3/h"));
    VFanObject fan;
    fan.SetFlowFromRoomShown(1000);
    EXPECT_NEAR(fan.flowfromroom, 278, 1e-9);
    EXPECT_NEAR(fan.FlowFromRoomShown(), 1000, 1e-9);
}

// The fan writes its own fields after SystemTypeEx in a fixed order, with modelname as the
// listlabel text. ReadXml restores the work setup, both flows, the air direction and all four
// spectra.
TEST_F(FanTest, XmlRoundTripWithFlowFromRoom)
{
    VFanObject fan;
    SetFourSpectra(fan);
    fan.lwsuctionsideroom[7] = 47;
    fan.worksetup = QStringLiteral("Night");
    fan.flow = 850;
    fan.flowfromroom = 812.75;
    fan.modelname = QStringLiteral("RV");
    fan.airdirection = 2;

    XmlDocument document;
    const XmlElement element = Written(fan, document);
    QStringList names;
    for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("SystemTypeEx")) + 1),
              QStringList({"listlabel", "worksetup", "lwpressuresideroom", "lwsuctionsideroom",
                           "lwpressuresidesurrounding", "lwsuctionsidesurrounding", "flowfromroom"}));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("listlabel")).text(), QStringLiteral("RV"));

    VFanObject read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.classtype, QStringLiteral("VFanObject"));
    EXPECT_EQ(read.worksetup, QStringLiteral("Night"));
    EXPECT_EQ(read.flowfromroom, 812.75);
    EXPECT_EQ(read.flow, 850);
    EXPECT_EQ(read.airdirection, 2);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_EQ(read.Spectrum(static_cast<FanSpectrum>(kind)), fan.Spectrum(static_cast<FanSpectrum>(kind)))
            << kind;
}

// An older layout holds one lwpressureside and one lwsuctionside spectrum, each with Freq63 to
// Freq8000 bands. ReadXml puts them into the room-side spectra and leaves fields absent from the
// file as they were, such as the surroundings spectra and flowfromroom.
TEST_F(FanTest, OlderFilesHoldOneSpectrumPerSide)
{
    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("s_component"));
    document.appendChild(element);
    // Builds one spectrum element with the same level in each of the eight band tags.
    auto spectrum = [&](const char* name, int level) {
        XmlElement child = document.createElement(QLatin1String(name));
        for (const char* band :
             {"Freq63", "Freq125", "Freq250", "Freq500", "Freq1000", "Freq2000", "Freq4000", "Freq8000"})
            child.appendChild(AddXmlElement(document, QLatin1String(band), QString::number(level)));
        element.appendChild(child);
    };
    spectrum("lwpressureside", 71);
    spectrum("lwsuctionside", 64);

    VFanObject fan;
    SetFourSpectra(fan);
    fan.flowfromroom = 12;
    fan.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(fan.lwpressuresideroom, Flat(71));
    EXPECT_EQ(fan.lwsuctionsideroom, Flat(64));
    EXPECT_EQ(fan.lwpressuresidesurrounding, Flat(30)); // absent: kept
    EXPECT_EQ(fan.flowfromroom, 12);
}

// Copy carries the work setup, both flows and all four spectra.
TEST_F(FanTest, CopyCarriesSpectraAndFlows)
{
    VFanObject fan;
    SetFourSpectra(fan);
    fan.worksetup = QStringLiteral("Day");
    fan.flowfromroom = 300;
    fan.flow = 320;
    const auto copy = fan.Copy();
    EXPECT_EQ(copy->worksetup, QStringLiteral("Day"));
    EXPECT_EQ(copy->flowfromroom, 300);
    EXPECT_EQ(copy->flow, 320);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_EQ(copy->Spectrum(static_cast<FanSpectrum>(kind)),
                  fan.Spectrum(static_cast<FanSpectrum>(kind)));
}

// VGeneric's Calculate changes nothing, and Velocity returns the stored velocity. Its attenuation,
// sound generation and flow survive both an XML round trip and Copy.
TEST_F(FanTest, GenericComponentKeepsWhatItIsGiven)
{
    VGeneric generic;
    EXPECT_EQ(generic.classtype, QStringLiteral("VGeneric"));
    generic.attenuation = {1, 2, 3, 4, 5, 6, 7, 8};
    generic.soundgeneration = {30, 31, 32, 33, 34, 35, 36, 37};
    generic.flow = 150;
    generic.velocity = 3.5;
    generic.Calculate(); // nothing to calculate
    EXPECT_EQ(generic.soundgeneration, WholeSpectrum({30, 31, 32, 33, 34, 35, 36, 37}));
    EXPECT_EQ(generic.Velocity(), 3.5);

    XmlDocument document;
    const XmlElement element = Written(generic, document);
    VGeneric read;
    read.ReadXml(element, XmlReadContext{});
    EXPECT_EQ(read.attenuation, generic.attenuation);
    EXPECT_EQ(read.soundgeneration, generic.soundgeneration);
    EXPECT_EQ(read.flow, 150);
    const auto copy = read.Copy();
    EXPECT_EQ(copy->attenuation, generic.attenuation);
    EXPECT_EQ(copy->classtype, QStringLiteral("VGeneric"));
}

} // namespace
