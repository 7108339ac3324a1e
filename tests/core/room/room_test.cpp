/*
 * Checks the room model VLocal end to end. Size and absorption (alfa or per-band Ts) give
 * absorption area, reverberation time and a reverberant term. Per-source direct terms combine with
 * that term into room attenuation, and device lists, counts and attenuations then give per-band
 * room levels and totals in the project's noise unit. Further tests cover the requirement split
 * between supply and exhaust, device-list copies, flows and air changes, XML order, round trip,
 * class lookup and version gating, and which room CurrentRoom returns in each calculation mode.
 */
#include "room/local.h"

#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "project/project.h"
#include "project/settings.h"
#include "testutil.h"
#include "xml/xmlutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>

namespace zs {
namespace {

// Members are built in declaration order. The temporary folder exists before settings point at it,
// and the project exists before it is made current and before the room is built.
class RoomTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
    VLocal room; // 3 x 5 x 2.8 m
};

// The room fixture for a table of cases.
template <typename Case> using RoomCaseTest = test::CasesOf<RoomTest, Case>;

// Names a parameterised case after its name field.
using test::CaseName;

// A supply device whose Lw after is `level` in every band.
std::unique_ptr<VCircDiffusorCirc> DeviceWithLevel(double level)
{
    auto device = std::make_unique<VCircDiffusorCirc>();
    // The same level in every band makes the band results checked with this device identical.
    device->lwbefore.fill(level);
    return device;
}

// A fresh room has no supply devices, while the project's surroundings start with one supply and
// one exhaust device. Before any calculation the stored reverberant term is 4.0.
TEST_F(RoomTest, StartsWithTheDefaults)
{
    EXPECT_EQ(room.reqlp, 35);
    EXPECT_EQ(room.attenuationtypeid, 2);
    EXPECT_EQ(room.benifitsupply, 3);
    EXPECT_EQ(room.scount, 0);
    EXPECT_EQ(room.splacement, 2);
    EXPECT_EQ(room.StoredReverberantTerm(7), 4.0);
    EXPECT_EQ(room.OtherNoise(), nullptr);
    // The project's surroundings start with one device on each side.
    EXPECT_TRUE(project.Surroundings->IsSurroundings());
    EXPECT_EQ(project.Surroundings->scount, 1);
    EXPECT_EQ(project.Surroundings->ecount, 1);
    EXPECT_EQ(project.Room->scount, 0);
}

// With alfa 0.15: floor 3 x 5 = 15, surface 2(15 + 3·2.8 + 5·2.8) = 74.8, volume 42. Area 0.15 ·
// 74.8 = 11.22, time 0.16 · 42 / 11.22 = 0.5989 s, term 10 lg(4 / 11.22) = -4.479. Computing the
// surface and volume also leaves them in the surface and volume fields, and computing the term
// leaves it in the stored term.
TEST_F(RoomTest, GeometryAndAbsorption)
{
    room.alfavalue = 0.15;
    EXPECT_DOUBLE_EQ(room.FloorArea(), 15);
    EXPECT_NEAR(room.RoomSurface(), 74.8, 1e-12);
    EXPECT_NEAR(room.RoomVolume(), 42, 1e-12);
    EXPECT_NEAR(room.surface, 74.8, 1e-12);
    EXPECT_NEAR(room.volume, 42, 1e-12);
    for (int k = 0; k < BandCount; ++k) {
        EXPECT_NEAR(room.AbsorptionArea(k), 11.22, 1e-9) << k;
        EXPECT_NEAR(room.ReverberationTime(k), 0.5989, 5e-5) << k;
        EXPECT_NEAR(room.ReverberantTerm(k), -4.479, 5e-4) << k;
        EXPECT_EQ(room.StoredReverberantTerm(k), room.ReverberantTerm(k));
    }
}

struct BandTimeCase
{
    const char* name;
    int band;
    double area, time, term;
};

using RoomAbsorptionFromReverberationTime = RoomCaseTest<BandTimeCase>;

// With octavets set, absorption comes from each band's Ts as 0.16 V / Ts. Band 0 gives 0.16 · 42 /
// 1.2 = 5.6 and band 1 gives 11.2, while alfa is ignored. ReverberationTime hands back the stored
// Ts unchanged, -1 included.
TEST_P(RoomAbsorptionFromReverberationTime, PerBand)
{
    const BandTimeCase& c = GetParam();
    room.octavets = true;
    room.alfavalue = 0.15; // not used with Ts per band
    // Band 2 (zero) and band 7 (negative) exercise the cases that must yield zero area and a zero
    // term.
    room.tsarray = {1.2, 0.6, 0, 0.6, 0.6, 0.6, 0.6, -1};
    EXPECT_NEAR(room.AbsorptionArea(c.band), c.area, 1e-9) << c.band;
    EXPECT_EQ(room.ReverberationTime(c.band), c.time) << c.band;
    EXPECT_NEAR(room.ReverberantTerm(c.band), c.term, 1e-9) << c.band;
}

const BandTimeCase BandTimeCases[] = {
    {"Band0", 0, 5.6, 1.2, 10 * std::log10(4 / 5.6)},
    {"Band1", 1, 11.2, 0.6, 10 * std::log10(4 / 11.2)},
    {"NoTime", 2, 0, 0, 0},        // no Ts: no absorption, no reverberant term
    {"NegativeTime", 7, 0, -1, 0}, // a negative Ts gives nothing either
};
INSTANTIATE_TEST_SUITE_P(, RoomAbsorptionFromReverberationTime, ::testing::ValuesIn(BandTimeCases), CaseName);

// Both a zero alfa and a zero volume give zeros rather than a division by zero.
TEST_F(RoomTest, WithoutAbsorptionOrVolumeEverythingIsZero)
{
    EXPECT_EQ(room.AbsorptionArea(0), 0); // alfa 0
    EXPECT_EQ(room.ReverberationTime(0), 0);
    EXPECT_EQ(room.ReverberantTerm(0), 0);
    room.alfavalue = 0.15;
    room.height = 0;
    room.width = 0;
    room.length = 0;
    EXPECT_EQ(room.AbsorptionArea(3), 0);
    EXPECT_EQ(room.ReverberationTime(3), 0);
}

struct DirectCase
{
    const char* name;
    int count, placement;
    double distance, term;
};

using RoomDirectTerm = RoomCaseTest<DirectCase>;

// The direct term follows 10 lg(Q / (4π r²)) - 10 lg n, where the placement gives Q and n is the
// count. One device, Q 2, r 1 gives -7.982, and Q 1 gives -10.992. Four devices subtract 6.021,
// and r 0.2 gives 10 lg(2 / 0.503) = 5.998. A distance of 0.1 or a count of 0 gives the -1000
// sentinel.
TEST_P(RoomDirectTerm, OfTheOtherNoise)
{
    const DirectCase& c = GetParam();
    room.ocount = c.count;
    room.oplacement = c.placement;
    room.odistance = c.distance;
    EXPECT_NEAR(room.DirectTerm(RoomSource::Other), c.term, 1e-3) << c.count << " " << c.distance;
}

const DirectCase DirectCases[] = {
    {"OneDevice", 1, 2, 1.0, -7.982},           // 10 lg(2 / 4 pi)
    {"FourDevices", 4, 2, 1.0, -7.982 - 6.021}, // four devices: the nearest one's share
    {"Placement1", 1, 1, 1.0, -10.992},
    {"ClosestDistance", 1, 2, 0.2, 5.998}, // the closest distance that still counts
    {"TooClose", 1, 2, 0.1, -1000},        // closer: no direct field
    {"NoDevices", 0, 2, 1.0, -1000},       // no devices
};
INSTANTIATE_TEST_SUITE_P(, RoomDirectTerm, ::testing::ValuesIn(DirectCases), CaseName);

TEST_F(RoomTest, DirectTermOfEachKind)
{
    // Each kind uses its own count, placement and distance.
    room.scount = 1;
    // Supply keeps its defaults (placement 2), and its -7.982 matches r = 1. Exhaust gets 0.1,
    // which is too close for a direct field.
    room.ecount = 1;
    room.edistance = 0.1;
    EXPECT_NEAR(room.DirectTerm(RoomSource::Supply), -7.982, 1e-3);
    EXPECT_EQ(room.DirectTerm(RoomSource::Exhaust), -1000);
}

// The supply attenuation is the energy sum of the reverberant and direct terms: 10 lg(10^-0.4479 +
// 10^-0.7982) = -2.876. SupplyAttenuation hands back the same value.
TEST_F(RoomTest, RoomAttenuationAddsBothFields)
{
    room.alfavalue = 0.15;
    room.scount = 1;
    room.ecount = 1;
    room.edistance = 0.1;
    for (int k = 0; k < BandCount; ++k) {
        EXPECT_NEAR(room.CalcRoomAttenuation(RoomSource::Supply, k), -2.876, 1e-3) << k;
        EXPECT_NEAR(room.SupplyAttenuation(k), -2.876, 1e-3) << k;
        // Without a direct field only the reverberant term is left.
        EXPECT_NEAR(room.CalcRoomAttenuation(RoomSource::Exhaust, k), -4.479, 1e-3) << k;
    }
    // Other attenuation stays 0 before anything sets it.
    EXPECT_EQ(room.OtherAttenuation(0), 0);

    // A defined attenuation of 5 dB is stored negated in all eight bands.
    room.SetDefinedAttenuation(RoomSource::Other, 5);
    EXPECT_EQ(room.otheratt, (RealSpectrum{-5, -5, -5, -5, -5, -5, -5, -5}));
}

TEST_F(RoomTest, MoreDevicesRaiseOnlyTheReverberantPart)
{
    room.alfavalue = 0.15;
    room.scount = 1;
    // The count has to be set first, because SetSupplyDevices makes that many copies.
    room.SetSupplyDevices(*DeviceWithLevel(50));
    // RoomLevel reads the stored attenuation, so each device change is followed by a fresh
    // CalcRoomAttenuation.
    room.CalcRoomAttenuation(RoomSource::Supply, 0);
    const double one = room.RoomLevel(0);
    // One device at 50 dB minus 2.876 dB of attenuation.
    EXPECT_NEAR(one, 50 - 2.876, 1e-3);

    // Four devices raise the reverberant part by 10 lg 4 = 6.02 dB. The direct part stays that of
    // the nearest device: -4.479 + 6.021 (+) -7.982 = 2.003, so the level is about 52.0 dB.
    room.scount = 4;
    room.SetSupplyDevices(*DeviceWithLevel(50));
    room.CalcRoomAttenuation(RoomSource::Supply, 0);
    const double four = room.RoomLevel(0);
    // 50 + (reverberant + 6 dB) (+) direct.
    const double direct = 10 * std::log10(2 / (4 * std::numbers::pi));
    EXPECT_NEAR(four, 50 + AddLevels(room.ReverberantTerm(0) + 10 * std::log10(4.0), direct), 1e-9);
    EXPECT_NEAR(room.SupplyLp(0), four, 1e-12);
}

// The attenuations are filled directly, so no CalcRoomAttenuation is needed here. Each source
// gives Lw + attenuation + 10 lg count. In band 2 that is supply 48.01, exhaust 37 and other
// 33.77, adding to about 48.5 dB.
TEST_F(RoomTest, RoomLevelAddsTheThreeSources)
{
    room.scount = 2;
    room.ecount = 1;
    room.ocount = 3;
    room.SetSupplyDevices(*DeviceWithLevel(50));
    room.SetExhaustDevices(*DeviceWithLevel(40));
    auto noise = std::make_unique<VLocalObj>();
    noise->soundgeneration.fill(30);
    room.SetOtherNoise(std::move(noise));
    room.supplyatt.fill(-5);
    room.exhaustatt.fill(-3);
    room.otheratt.fill(-1);

    const double total = room.RoomLevel(2);
    const double supply = 50 - 5 + 10 * std::log10(2.0);
    const double exhaust = 40 - 3;
    const double other = 30 - 1 + 10 * std::log10(3.0);
    EXPECT_NEAR(room.SupplyLp(2), supply, 1e-9);
    EXPECT_NEAR(room.ExhaustLp(2), exhaust, 1e-9);
    EXPECT_NEAR(room.OtherLp(2), other, 1e-9);
    EXPECT_NEAR(
        total,
        10 * std::log10(std::pow(10, supply / 10) + std::pow(10, exhaust / 10) + std::pow(10, other / 10)),
        1e-9);
    // TotalLp gives back the per-band total that RoomLevel computed.
    EXPECT_EQ(room.TotalLp(2), total);
}

TEST_F(RoomTest, SourcesWithoutCountAddNothing)
{
    // An other-noise source with count 0 (and devices left in a list whose count
    // went to 0) count as absent rather than as lg 0.
    room.ecount = 0;
    // The device is pushed straight into the list, so the list is non-empty while ecount is 0.
    room.ExhaustDevices().push_back(DeviceWithLevel(60));
    auto noise = std::make_unique<VLocalObj>();
    noise->soundgeneration.fill(70);
    room.SetOtherNoise(std::move(noise));
    room.ocount = 0;
    room.scount = 1;
    room.SetSupplyDevices(*DeviceWithLevel(50));

    // Only the supply device counts: 50 dB with the zero default attenuation.
    EXPECT_NEAR(room.RoomLevel(4), 50, 1e-9);
    EXPECT_EQ(room.OtherLp(4), -1000);
    EXPECT_EQ(room.ExhaustLp(4), -1000);
    EXPECT_EQ(room.OtherLevelTotal(), 0);
    // A zero count gives the -1000 sentinel rather than lg 0, so the totals stay finite.
    EXPECT_TRUE(std::isfinite(room.ExhaustAndOtherTotal()));
}

struct UnitCase
{
    const char* name;
    const char* unit;
};

using RoomEmpty = RoomCaseTest<UnitCase>;

// In every noise unit an empty room has a total of 0, and TotalLevel overwrites currlp (99 becomes
// 0). The per-band totals stay at sentinel depth, below -990.
TEST_P(RoomEmpty, HasTotalZero)
{
    const char* unit = GetParam().unit;
    project.SetNoiseUnit(QString::fromLatin1(unit));
    room.currlp = 99;
    EXPECT_EQ(room.TotalLevel(), 0) << unit;
    EXPECT_EQ(room.currlp, 0) << unit;
    EXPECT_EQ(room.TotalLp(0), room.RoomLevel(0));
    EXPECT_LT(room.TotalLp(0), -990);
    EXPECT_EQ(room.SupplyLevelTotal(), 0) << unit;
    EXPECT_EQ(room.SupplyAndOtherTotal(), 0) << unit;
}

const UnitCase NoiseUnitCases[] = {{"dBA", "dB(A)"}, {"dBC", "dB(C)"}, {"NR", "NR"}, {"NC", "NC"}};
INSTANTIATE_TEST_SUITE_P(, RoomEmpty, ::testing::ValuesIn(NoiseUnitCases), CaseName);

TEST_F(RoomTest, TotalsInTheLevelUnit)
{
    room.scount = 1;
    room.ecount = 1;
    auto supply = DeviceWithLevel(-100);
    // Band index 4 is 1 kHz and index 6 is 4 kHz, in the 63 Hz to 8 kHz order.
    supply->soundgeneration = {0, 0, 0, 0, 40, 0, 0, 0}; // 1 kHz only
    room.SetSupplyDevices(*supply);
    auto exhaust = DeviceWithLevel(-100);
    exhaust->soundgeneration = {0, 0, 0, 0, 0, 0, 36, 0}; // 4 kHz: +1 dB(A)
    room.SetExhaustDevices(*exhaust);
    auto noise = std::make_unique<VLocalObj>();
    noise->soundgeneration = {0, 0, 0, 0, 33, 0, 0, 0};
    room.SetOtherNoise(std::move(noise));
    room.ocount = 1;

    // 10 lg(10^4.0 + 10^3.7 + 10^3.3) = 42.3
    EXPECT_EQ(room.TotalLevel(), 42);
    EXPECT_EQ(room.currlp, 42);
    EXPECT_EQ(room.SupplyLevelTotal(), 40);
    EXPECT_EQ(room.ExhaustLevelTotal(), 37);
    EXPECT_EQ(room.OtherLevelTotal(), 33);
    // The empty bands of the other noise (0 dB) add a trace at 2 and 4 kHz.
    EXPECT_NEAR(room.SupplyAndOtherTotal(), AddLevels(40, 33), 0.01);
    EXPECT_NEAR(room.ExhaustAndOtherTotal(), AddLevels(37, 33), 0.01);
}

struct RequirementCase
{
    const char* name;
    int required;
    double otherTotal; // 1 kHz level of the other noise; 0 for none
    double benefit;
    double available;
    int supply, exhaust;
};

using RoomRequirementSplit = RoomCaseTest<RequirementCase>;

// A fresh room is used, so only the fields set below differ from the defaults.
TEST_P(RoomRequirementSplit, BetweenSupplyAndExhaust)
{
    const RequirementCase& c = GetParam();
    VLocal r;
    r.reqlp = c.required;
    r.benifitsupply = c.benefit;
    // A zero other total means no other-noise source at all.
    if (c.otherTotal > 0) {
        auto noise = std::make_unique<VLocalObj>();
        // Only the 1 kHz band is set, truncated by the cast.
        noise->soundgeneration[4] = static_cast<int>(c.otherTotal);
        r.SetOtherNoise(std::move(noise));
        r.ocount = 1;
    }
    EXPECT_NEAR(r.AvailableLevel(), c.available, 5e-3) << c.required << " " << c.otherTotal;
    EXPECT_EQ(r.SupplyRequirement(), c.supply) << c.required << " " << c.otherTotal << " " << c.benefit;
    EXPECT_EQ(r.ExhaustRequirement(), c.exhaust) << c.required << " " << c.otherTotal << " " << c.benefit;
}

// Available level is the requirement minus the other noise in energy terms. 10 lg(10^3.5 - 1) =
// 34.9986 with no noise, and 10 lg(10^4 - 10^3.7) = 36.98 for 40 against 37. When nothing is
// available, both requirements come out at -3.
const RequirementCase RequirementCases[] = {
    {"NoOtherNoise", 35, 0, 3, 34.9986, 32, 32},          // no other noise: both 3 dB below
    {"OtherNoiseAtTheRequirement", 35, 35, 3, 0, -3, -3}, // the other noise takes everything
    {"OtherNoiseAboveTheRequirement", 35, 40, 3, 0, -3, -3},
    {"NoBenefit", 35, 0, 0, 34.9986, 35, 35},     // no benefit
    {"LargeBenefit", 35, 0, 10, 34.9986, 35, 25}, // the share moves to the supply side
    {"NoRequirement", 0, 0, 3, 0, -3, -3},        // no requirement
    {"OtherNoiseBelowTheRequirement", 40, 37, 3, 36.98, 34, 34},
};
INSTANTIATE_TEST_SUITE_P(, RoomRequirementSplit, ::testing::ValuesIn(RequirementCases), CaseName);

// SetSupplyDevices fills the list with scount copies that keep the model's dynamic type and its
// fields, and the model itself is never placed in the list. The exhaust list is untouched.
TEST_F(RoomTest, DeviceListsHoldCopiesOfOneDevice)
{
    VRectDiffusorCircBox device;
    device.classtype = QStringLiteral("VGrillCircBoxSide");
    device.flow = 40;
    device.dim = 200;
    room.scount = 3;
    room.SetSupplyDevices(device);
    ASSERT_EQ(room.SupplyDevices().size(), 3u);
    for (const auto& d : room.SupplyDevices()) {
        const VLocalObj& object = *d;
        EXPECT_EQ(typeid(object), typeid(VRectDiffusorCircBox));
        EXPECT_NE(d.get(), &device);
        EXPECT_EQ(d->classtype, QStringLiteral("VGrillCircBoxSide"));
        EXPECT_EQ(static_cast<VRectDiffusorCircBox&>(*d).dim, 200);
    }
    EXPECT_TRUE(room.ExhaustDevices().empty());

    // A device of the list itself may be the model; a count of 0 empties it.
    room.scount = 2;
    // The model here is an element of the list being rebuilt. The two copies still carry flow 40,
    // so the element's data survives the rebuild.
    room.SetSupplyDevices(*room.SupplyDevices()[2]);
    EXPECT_EQ(room.SupplyDevices().size(), 2u);
    EXPECT_EQ(room.SupplyDevices()[1]->flow, 40);
    room.scount = 0;
    room.SetSupplyDevices(device);
    EXPECT_TRUE(room.SupplyDevices().empty());

    VCircRoofTop hood;
    room.ecount = 1;
    room.SetExhaustDevices(hood);
    const VLocalObj& exhaust = *room.ExhaustDevices()[0];
    EXPECT_EQ(typeid(exhaust), typeid(VCircRoofTop));
}

TEST_F(RoomTest, DevicesSoundPowerIsTheirEnergySum)
{
    // An empty list gives 0, not lg 0.
    EXPECT_EQ(room.SupplyDevicesLw(0), 0);
    room.scount = 3;
    room.SetSupplyDevices(*DeviceWithLevel(50));
    room.ecount = 2;
    room.SetExhaustDevices(*DeviceWithLevel(40));
    // Three devices at 50 dB add in energy to 50 + 4.77 = 54.77 dB, and the result is also kept in
    // supplydeviceslw.
    EXPECT_NEAR(room.SupplyDevicesLw(5), 50 + 10 * std::log10(3.0), 1e-9);
    EXPECT_NEAR(room.ExhaustDevicesLw(5), 40 + 10 * std::log10(2.0), 1e-9);
    EXPECT_EQ(room.supplydeviceslw[5], room.SupplyDevicesLw(5));
}

// Two supply devices of 50 l/s each.
void SupplyTwoDevices(VLocal& room)
{
    VCircDiffusorCirc device;
    device.flow = 50; // l/s
    room.scount = 2;
    room.SetSupplyDevices(device);
}

struct FlowCase
{
    const char* name;
    const char* unit;
    int flow;
    double airChange;
};

using RoomFlows = RoomCaseTest<FlowCase>;

TEST_P(RoomFlows, AndAirChangesInTheFlowUnit)
{
    const FlowCase& c = GetParam();
    SupplyTwoDevices(room);
    project.SetFlowUnit(QString::fromLatin1(c.unit));
    EXPECT_EQ(room.SupplyFlow(), c.flow) << c.unit;
    EXPECT_NEAR(room.SupplyAirChange(), c.airChange, 1e-9) << c.unit;
    // No exhaust devices means zero exhaust flow and zero exhaust air change.
    EXPECT_EQ(room.ExhaustFlow(), 0);
    EXPECT_EQ(room.ExhaustAirChange(), 0);
}

const FlowCase FlowCases[] = {
    {"LitresPerSecond", "l/s", 100, 100 / 0.278 / 42},
    {"CubicMetresPerHour", "m3/h", 360, 100 / 0.278 / 42},
    {"Cfm", "cfm", 212, 100 / 0.472 * 1.7 / 42},
};
INSTANTIATE_TEST_SUITE_P(, RoomFlows, ::testing::ValuesIn(FlowCases), CaseName);

TEST_F(RoomTest, NoAirChangeWithoutVolume)
{
    SupplyTwoDevices(room);
    room.height = 0;
    // A zero height makes the volume zero, and the air change returns 0 rather than dividing by
    // zero.
    EXPECT_EQ(room.SupplyAirChange(), 0);
}

// Returns the tag names of the direct child elements in document order, so the written order can
// be compared.
QStringList ChildNames(const XmlElement& element)
{
    QStringList names;
    for (XmlElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// A room with a bit of everything.
void FillRoom(VLocal& room)
{
    room.roomname = QStringLiteral("Office 1.12");
    room.reqlp = 30;
    room.currlp = -2;
    room.length = 4.5;
    room.width = 3.25;
    room.height = 2.7;
    room.attenuationtypeid = 5;
    room.alfavalue = 0.33;
    room.octavets = true;
    room.tsarray = {0.9, 0.8, 0.7, 0.6, 0.5, 0.45, 0.4, 0.35};
    room.supplyatt.fill(-2.5);
    room.exhaustatt.fill(-3.5);
    room.otheratt.fill(-4.5);
    room.sdistance = 1.5;
    room.scount = 2;
    room.splacement = 4;
    room.edistance = 2.5;
    room.ecount = 1;
    room.eplacement = 8;
    room.odistance = 3.5;
    room.ocount = 1;
    room.oplacement = 1;
    room.benifitsupply = 5;

    VLowImpulsDiffusor supply;
    supply.classtype = QStringLiteral("VLowImpulsBulgeRect");
    supply.flow = 45;
    supply.dim = 250;
    supply.soundgeneration.fill(31);
    // scount is already 2 and ecount 1, so this makes two supply copies and one exhaust copy.
    room.SetSupplyDevices(supply);
    VGenericDiffusor exhaust;
    exhaust.hasdata = true;
    exhaust.flow = 90;
    room.SetExhaustDevices(exhaust);
    auto noise = std::make_unique<VLocalObj>();
    noise->productname = QStringLiteral("Printer");
    noise->soundgeneration = {40, 41, 42, 43, 44, 45, 46, 47};
    room.SetOtherNoise(std::move(noise));
}

// The element is appended after writing, so once the document is reread from its text the element
// is the documentElement.
XmlElement WrittenRoom(XmlDocument& document, VLocal& room)
{
    XmlElement element = document.createElement(QStringLiteral("local"));
    room.WriteXml(document, element);
    document.appendChild(element);
    return element;
}

TEST_F(RoomTest, XmlIsWrittenInOrder)
{
    FillRoom(room);
    XmlDocument document;
    const XmlElement element = WrittenRoom(document, room);
    const QStringList expected{"benifitsupply", "supplyatt",  "sdistance",
                               "scount",        "splacement", "exhaustatt",
                               "edistance",     "ecount",     "eplacement",
                               "otheratt",      "odistance",  "ocount",
                               "oplacement",    "roomname",   "reqlp",
                               "currlp",        "supplyflow", "exhaustflow",
                               "supplyach",     "exhaustach", "width",
                               "length",        "height",     "othernoise",
                               "devices",       "octavets",   "attenuationtypeid",
                               "tsarray",       "alfavalue"};
    EXPECT_EQ(ChildNames(element), expected);

    auto text = [&](const char* name) { return element.firstChildElement(QLatin1String(name)).text(); };
    EXPECT_EQ(text("supplyatt"), QStringLiteral("-2.5"));
    EXPECT_EQ(text("currlp"), QStringLiteral("-2"));
    // Supply flow is 2 · 45 = 90 and exhaust flow is one device of 90. The air change uses the
    // volume 4.5 · 3.25 · 2.7 = 39.4875: 90 / 0.278 / 39.4875 = 8.199, written with two decimals.
    EXPECT_EQ(text("supplyflow"), QStringLiteral("90"));
    EXPECT_EQ(text("exhaustflow"), QStringLiteral("90"));
    EXPECT_EQ(text("supplyach"), QStringLiteral("8.20")); // 90 / 0.278 / 39.4875
    EXPECT_EQ(text("octavets"), QStringLiteral("yes"));
    // Supply copies are written first as s_device, then exhaust as e_device.
    EXPECT_EQ(ChildNames(element.firstChildElement(QStringLiteral("devices"))),
              (QStringList{"s_device", "s_device", "e_device"}));
    EXPECT_EQ(ChildNames(element.firstChildElement(QStringLiteral("othernoise"))), QStringList{"o_noise"});
    // One child per tsarray band.
    EXPECT_EQ(ChildNames(element.firstChildElement("tsarray")).size(), 8);

    // Without other noise the element is there and empty.
    VLocal bare;
    XmlDocument other;
    const XmlElement empty = WrittenRoom(other, bare);
    EXPECT_FALSE(empty.firstChildElement(QStringLiteral("othernoise")).hasChildNodes());
    EXPECT_FALSE(empty.firstChildElement(QStringLiteral("devices")).hasChildNodes());
}

TEST_F(RoomTest, XmlRoundTrip)
{
    FillRoom(room);
    XmlDocument document;
    WrittenRoom(document, room);
    // Through the text, as in a file.
    XmlDocument reread;
    // Serialising and parsing again also exercises reading numbers back from text.
    ASSERT_TRUE(reread.setContent(document.toByteArray()));

    VLocal back;
    back.ReadXml(reread.documentElement(), XmlReadContext{});
    EXPECT_EQ(back.roomname, room.roomname);
    EXPECT_EQ(back.reqlp, 30);
    EXPECT_EQ(back.currlp, -2);
    EXPECT_EQ(back.length, 4.5);
    EXPECT_EQ(back.width, 3.25);
    EXPECT_EQ(back.height, 2.7);
    EXPECT_EQ(back.attenuationtypeid, 5);
    EXPECT_EQ(back.alfavalue, 0.33);
    EXPECT_TRUE(back.octavets);
    EXPECT_EQ(back.tsarray, room.tsarray);
    EXPECT_EQ(back.sdistance, 1.5);
    EXPECT_EQ(back.scount, 2);
    EXPECT_EQ(back.splacement, 4);
    EXPECT_EQ(back.edistance, 2.5);
    EXPECT_EQ(back.ecount, 1);
    EXPECT_EQ(back.eplacement, 8);
    EXPECT_EQ(back.odistance, 3.5);
    EXPECT_EQ(back.ocount, 1);
    EXPECT_EQ(back.oplacement, 1);
    EXPECT_EQ(back.benifitsupply, 5);
    // Only band 63 of the attenuations is stored.
    EXPECT_EQ(back.supplyatt, (RealSpectrum{-2.5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(back.exhaustatt[0], -3.5);
    EXPECT_EQ(back.otheratt[0], -4.5);

    ASSERT_EQ(back.SupplyDevices().size(), 2u);
    for (const auto& d : back.SupplyDevices()) {
        // A low-impulse device keeps its product's class name.
        const VLocalObj& object = *d;
        ASSERT_EQ(typeid(object), typeid(VLowImpulsDiffusor));
        EXPECT_EQ(d->classtype, QStringLiteral("VLowImpulsBulgeRect"));
        EXPECT_EQ(d->flow, 45);
        EXPECT_EQ(static_cast<VLowImpulsDiffusor&>(*d).dim, 250);
        EXPECT_EQ(d->soundgeneration[0], 31);
    }
    ASSERT_EQ(back.ExhaustDevices().size(), 1u);
    auto* exhaust = dynamic_cast<VGenericDiffusor*>(back.ExhaustDevices()[0].get());
    ASSERT_NE(exhaust, nullptr);
    EXPECT_TRUE(exhaust->hasdata);
    EXPECT_EQ(exhaust->flow, 90);

    ASSERT_NE(back.OtherNoise(), nullptr);
    EXPECT_EQ(back.OtherNoise()->productname, QStringLiteral("Printer"));
    EXPECT_EQ(back.OtherNoise()->soundgeneration, room.OtherNoise()->soundgeneration);

    // Reading again replaces the devices and the source rather than adding to them.
    back.ReadXml(reread.documentElement(), XmlReadContext{});
    EXPECT_EQ(back.SupplyDevices().size(), 2u);
    EXPECT_EQ(back.ExhaustDevices().size(), 1u);
}

TEST_F(RoomTest, XmlReadsDevicesByClassName)
{
    struct Case
    {
        const char* name;
        const std::type_info& type;
    };
    // Several names map onto one class, and the device keeps the name it was read with.
    const Case cases[] = {
        {"VCircRoofTop", typeid(VCircRoofTop)},
        {"VCircJetRoofTop", typeid(VCircRoofTop)},
        {"VCircDiffusorCirc", typeid(VCircDiffusorCirc)},
        {"VRectDiffusorCirc", typeid(VRectDiffusorCirc)},
        {"VRectDiffusorCircSide", typeid(VRectDiffusorCirc)},
        {"VCircDiffusorCircBox", typeid(VCircDiffusorCircBox)},
        {"VCircDiffusorCircCyl", typeid(VCircDiffusorCircBox)},
        {"VRectDiffusorCircBox", typeid(VRectDiffusorCircBox)},
        {"VGrillCircBoxSide", typeid(VRectDiffusorCircBox)},
        {"VGrillCircBoxBack", typeid(VRectDiffusorCircBox)},
        {"VGrillCircBoxTop", typeid(VRectDiffusorCircBox)},
        {"VLowImpulsBoxCirc", typeid(VLowImpulsDiffusor)},
        {"VLowImpulsBulgeRect", typeid(VLowImpulsDiffusor)},
        {"VLowImpulsCirc", typeid(VLowImpulsDiffusor)},
        {"VLowImpulsCornerCirc", typeid(VLowImpulsDiffusor)},
        {"VLowImpulsHalfCircTop", typeid(VLowImpulsDiffusor)},
        {"VLowImpulsRect", typeid(VLowImpulsDiffusor)},
        {"VGenericDiffusor", typeid(VGenericDiffusor)},
        {"VGeneric", typeid(VGenericDiffusor)},
        {"VGenericHood", typeid(VGenericHood)},
    };
    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("local"));
    XmlElement devices = document.createElement(QStringLiteral("devices"));
    for (const Case& c : cases) {
        XmlElement device = document.createElement(QStringLiteral("e_device"));
        device.appendChild(AddXmlElement(document, QStringLiteral("classtype"), QString::fromLatin1(c.name)));
        devices.appendChild(device);
    }
    // Unknown names (case matters) are reported and skipped.
    for (const char* unknown : {"VDummyLocal", "vcircrooftop", "VCircRoofTransition"}) {
        XmlElement device = document.createElement(QStringLiteral("s_device"));
        device.appendChild(
            AddXmlElement(document, QStringLiteral("classtype"), QString::fromLatin1(unknown)));
        devices.appendChild(device);
    }
    element.appendChild(devices);

    // Collects the messages raised while it lives, so it is created before ReadXml.
    CapturedMessages messages;
    room.ReadXml(element, XmlReadContext{});
    // One "Error loading object" message per unknown name.
    EXPECT_EQ(messages.texts, QStringList(3, QStringLiteral("Error loading object")));
    EXPECT_TRUE(room.SupplyDevices().empty());
    ASSERT_EQ(room.ExhaustDevices().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const VLocalObj& device = *room.ExhaustDevices()[i];
        EXPECT_EQ(typeid(device), cases[i].type) << cases[i].name;
        EXPECT_EQ(device.classtype, QString::fromLatin1(cases[i].name));
    }
}

struct VersionCase
{
    const char* name;
    int version;
    bool octavets;
    bool tsarray;
    bool alfa;
};

using RoomOlderFiles = RoomCaseTest<VersionCase>;

// Version 14 files give no octavets, tsarray or alfa. Version 15 adds octavets and tsarray, and 16
// adds alfavalue. The attenuation type and the name are read at every version.
TEST_P(RoomOlderFiles, LackTheLaterKeys)
{
    const VersionCase& c = GetParam();
    FillRoom(room);
    room.attenuationtypeid = 4;
    XmlDocument document;
    const XmlElement element = WrittenRoom(document, room);
    VLocal back;
    back.ReadXml(element, XmlReadContext{c.version});
    EXPECT_EQ(back.octavets, c.octavets) << c.version;
    EXPECT_EQ(back.tsarray == room.tsarray, c.tsarray) << c.version;
    EXPECT_EQ(back.alfavalue == room.alfavalue, c.alfa) << c.version;
    EXPECT_EQ(back.attenuationtypeid, 4) << c.version; // whenever present
    EXPECT_EQ(back.roomname, room.roomname) << c.version;
}

const VersionCase VersionCases[] = {
    {"Version14", 14, false, false, false},
    {"Version15", 15, true, true, false},
    {"Version16", 16, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(, RoomOlderFiles, ::testing::ValuesIn(VersionCases), CaseName);

TEST_F(RoomTest, AbsentOptionalKeysKeepTheirValues)
{
    // Absent optional keys keep their values; a wrong number is refused.
    VLocal sparse;
    XmlDocument small;
    XmlElement bare = small.createElement(QStringLiteral("local"));
    // "Yes" with a capital is not taken as true, so octavets stays false.
    bare.appendChild(AddXmlElement(small, QStringLiteral("octavets"), QStringLiteral("Yes")));
    sparse.ReadXml(bare, XmlReadContext{});
    EXPECT_EQ(sparse.benifitsupply, 3);
    EXPECT_EQ(sparse.attenuationtypeid, 2);
    EXPECT_FALSE(sparse.octavets);
    bare.appendChild(AddXmlElement(small, QStringLiteral("scount"), QStringLiteral("two")));
    // A value that is not a number raises NumberConversionError rather than being skipped.
    EXPECT_THROW(sparse.ReadXml(bare, XmlReadContext{}), NumberConversionError);
}

struct ModeCase
{
    const char* name;
    CalculationMode mode;
    // Points at the VProject member that holds the expected room.
    std::unique_ptr<VLocal> VProject::*room; // null: no current room
};

using RoomCurrent = RoomCaseTest<ModeCase>;

TEST_P(RoomCurrent, FollowsTheMode)
{
    const ModeCase& c = GetParam();
    project.CalcMode = c.mode;
    // CurrentRoom reads the project made current by the fixture, so changing CalcMode is enough to
    // switch the answer.
    EXPECT_EQ(CurrentRoom(), c.room ? (project.*c.room).get() : nullptr) << CodeNumber(c.mode);
}

const ModeCase ModeCases[] = {
    {"Room", CalculationMode::Room, &VProject::Room},
    {"Surroundings", CalculationMode::Surroundings, &VProject::Surroundings},
    {"SoundPower", CalculationMode::SoundPower, nullptr},
    {"None", CalculationMode::None, nullptr},
};
INSTANTIATE_TEST_SUITE_P(, RoomCurrent, ::testing::ValuesIn(ModeCases), CaseName);

} // namespace
} // namespace zs
