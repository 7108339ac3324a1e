#include "components/rectsilencer.h"

#include "components/devices.h"
#include "project/project.h"
#include "room/local.h"

#include "rectfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zs;
using zs::test::Arrange;
using zs::test::CaseName;
using zs::test::SizedRectProduct;

namespace {

using SizedRectTest = zs::test::RectFixture;

template <typename Case> using SizedRectCases = test::CasesOf<SizedRectTest, Case>;

// A system with no rows of its own.
constexpr SystemSide OtherSystem = static_cast<SystemSide>(3);

// A plain chain component with a fixed attenuation.
class Attenuator : public VBaseComponent
{
public:
    explicit Attenuator(double dB)
    {
        classtype = QStringLiteral("Attenuator");
        attenuation.fill(dB);
    }
    double Velocity() override { return 0; }
    void Calculate() override {}
};

// A candidate as the sizing search makes it: length, project inputs, the
// product, n baffles of the product's thickness, 1200 x 600 mm.
std::unique_ptr<VRectSilencer> Candidate(const VHashProduct& p, int length = 1500, int count = 4)
{
    auto s = std::make_unique<VRectSilencer>();
    s->SetLength(length);
    s->TakeProjectInputs();
    s->AssignProduct(&p);
    Arrange(*s, 1200, count, s->bafflethickness, length);
    s->height = 600;
    return s;
}

// Weighted total after the silencer at gap x, from levels before it.
double TotalAfter(const VRectSilencer& s, const RealSpectrum& before, double x)
{
    RealSpectrum after{};
    for (int k = 0; k < BandCount; ++k) {
        const auto b = static_cast<std::size_t>(k);
        after[b] = 10 * std::log10(std::pow(10.0, (before[b] - s.SizedAttenuation(k, x)) / 10) + 1e-10);
    }
    return WeightedTotalReal(after);
}

TEST_F(SizedRectTest, AttenuationFromTheSizedRows)
{
    // Gap 100 mm, 1.5 m: a power of the gap below 1000 Hz, exponentials above.
    const VHashProduct p = SizedRectProduct();
    auto s = Candidate(p);
    s->SetGap(100);
    const double expected[] = {1.948683298,  2.197157389,  2.2,          1.955457209,
                               34.151851418, 22.154140445, 14.268541851, 8.615402236};
    s->CalcAttenuation(s->OwnRecord(), 100);
    for (int k = 0; k < BandCount; ++k)
        EXPECT_NEAR(s->Attenuation(k), expected[k], 1e-8) << k;
    s->CalcAttenuation(s->OwnRecord());
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(s->Attenuation(k), std::nearbyint(expected[k])) << k;

    // Above 50 dB: 50.
    VHashProduct strong = p;
    strong.CalcData.SizedAttenuationRows[0][4] = 1000;
    auto capped = Candidate(strong);
    capped->SetGap(100);
    capped->CalcAttenuation(capped->OwnRecord());
    EXPECT_EQ(capped->Attenuation(4), 50);
}

struct SystemCase
{
    const char* name;
    SystemSide system;
    int length;
    int at63;
};

using SizedRectRegeneratedSound = SizedRectCases<SystemCase>;

TEST_P(SizedRectRegeneratedSound, BySystemAndLength)
{
    // 1440 l/s over 1.2 x 0.6 m: 2 m/s in the face, 6 m/s in the 100 mm gaps.
    const SystemCase& c = GetParam();
    const VHashProduct p = SizedRectProduct();
    project.AirFlow = 1440;
    project.System = c.system;
    auto s = Candidate(p, c.length);
    s->SetGap(100);
    s->Calculate();
    EXPECT_EQ(s->SoundGeneration(0), c.at63) << c.name << " " << c.length;
}

const SystemCase SystemCases[] = {
    {"Supply", SystemSide::Supply, 1500, 36},       // 10 lg 6 + 30 + 10 lg 0.72
    {"Exhaust", SystemSide::Exhaust, 1500, 45},     // 100^2 0.001 - 100 0.2 + 50 + 20 lg 2 + 10 lg 0.72
    {"ExhaustShort", SystemSide::Exhaust, 500, 47}, // short silencers add their row
    {"OtherSystem", OtherSystem, 1500, 0},
};
INSTANTIATE_TEST_SUITE_P(, SizedRectRegeneratedSound, ::testing::ValuesIn(SystemCases), CaseName);

TEST_F(SizedRectTest, RegeneratedSoundAtAGivenGap)
{
    // At a given gap instead of the silencer's own.
    const VHashProduct p = SizedRectProduct();
    project.AirFlow = 1440;
    project.System = SystemSide::Supply;
    auto s = Candidate(p);
    s->SetGap(100);
    s->CalculateSized(50); // 5 x 2 m/s
    EXPECT_EQ(s->SoundGeneration(0), 39);
}

TEST_F(SizedRectTest, PressureDropCoefficients)
{
    const VHashProduct p = SizedRectProduct();
    project.AirFlow = 1440;
    project.PaFactor = 1.5;
    auto s = Candidate(p);
    s->SetGap(100);
    EXPECT_NEAR(s->FrictionCoefficient(), 0.061810835, 1e-9); // 100^-0.9 3 (1.5 - 0.2)
    EXPECT_NEAR(s->WidthRatio(), 300.0 / 260, 1e-12);
    EXPECT_NEAR(s->InletCoefficient(), 0.534911243, 1e-9);
    EXPECT_NEAR(s->LossCoefficient(), 0.596722077, 1e-9);
    EXPECT_NEAR(s->PressureDrop(), 2.148199478, 1e-9); // 0.6 2^2 (friction + inlet) 1.5

    // At exactly 500 mm the coefficients take the gap 10 mm wider; the attenuation does not.
    auto shortOne = Candidate(p, 500);
    shortOne->SetGap(100);
    EXPECT_NEAR(shortOne->FrictionCoefficient(), 0.013091490, 1e-9); // 110^-0.9 3 0.3
    EXPECT_NEAR(shortOne->WidthRatio(), 310.0 / 270, 1e-12);
    shortOne->CalcAttenuation(shortOne->OwnRecord(), 0.0);
    EXPECT_EQ(shortOne->Attenuation(4), 10); // e^-0.9 0.4 60 = 9.76 at 100 mm
    auto longer = Candidate(p, 501);
    longer->SetGap(100);
    EXPECT_NEAR(longer->WidthRatio(), 300.0 / 260, 1e-12);

    // A silencer read from a file keeps its pressure drop.
    s->loaded = true;
    s->pressure = 12;
    EXPECT_EQ(s->PressureDrop(), 12);
}

TEST_F(SizedRectTest, RequiredFaceAreaLimitsBothVelocities)
{
    const VHashProduct p = SizedRectProduct();
    project.AirFlow = 2000;
    auto s = Candidate(p);
    s->SetGap(100);
    // A generous pressure limit: 20 m/s in the gaps, 6.67 m/s in the face.
    s->ReqPressureDrop = 1000;
    EXPECT_NEAR(s->RequiredFaceArea(), 0.3, 1e-12);
    // A tight one: sqrt(10 / 0.5967 / 0.6) = 5.28 m/s.
    s->ReqPressureDrop = 10;
    EXPECT_NEAR(s->RequiredFaceArea(), 0.378435329, 1e-9);
    // No pressure allowed: no area can be given.
    s->ReqPressureDrop = 0;
    EXPECT_EQ(s->RequiredFaceArea(), 0);
}

struct RequirementCase
{
    const char* name;
    int requirement;
    int gap; // -1: between the limits
    bool sized;
};

using SizedRectTotalRequirement = SizedRectCases<RequirementCase>;

TEST_P(SizedRectTotalRequirement, SizesTheGap)
{
    const RequirementCase& c = GetParam();
    const VHashProduct p = SizedRectProduct();
    project.LwBefore = {80, 80, 80, 80, 80, 80, 80, 80};
    project.TotalLwAfterReq = c.requirement;
    auto s = Candidate(p);
    const int gap = s->Gap(); // sizes on first use
    EXPECT_EQ(gap, s->baffledistance);
    EXPECT_EQ(s->gapsized, c.sized) << c.requirement;
    if (c.gap > 0) {
        EXPECT_EQ(gap, c.gap) << c.requirement;
        return;
    }
    EXPECT_GT(gap, 50);
    EXPECT_LT(gap, 200);
    EXPECT_LE(TotalAfter(*s, s->lwbefore, gap), c.requirement);
    EXPECT_GT(TotalAfter(*s, s->lwbefore, gap + 1), c.requirement);

    // The gap is kept: a later requirement does not resize it.
    project.TotalLwAfterReq = 40;
    EXPECT_EQ(s->Gap(), gap);
    EXPECT_TRUE(s->gapsized);
}

const RequirementCase RequirementCases[] = {
    {"TooLoudAlreadyAtFiftyMillimetres", 40, 50, false},
    {"QuietEnoughEvenAtTwoHundredMillimetres", 90, 200, true},
    {"BetweenTheLimits", 80, -1, true},
};
INSTANTIATE_TEST_SUITE_P(, SizedRectTotalRequirement, ::testing::ValuesIn(RequirementCases), CaseName);

TEST_F(SizedRectTest, SizingToTheRequiredAttenuationPerBand)
{
    // 63 Hz: 100^... c^-0.25 2.1 1.5 + 1 = 2 at c = 3.15^4 = 98.46 mm, which
    // binds; the other bands are met at 200 mm.
    project.CalcMode = CalculationMode::Attenuation;
    VHashProduct p = SizedRectProduct();
    p.CalcData.SizedAttenuationRows[0][0] = 2.1;
    project.AttenuationReq = {2, 0, 0, 0, 5, 5, 5, 5};
    auto s = Candidate(p);
    EXPECT_EQ(s->SizeGap(), 98);
    EXPECT_EQ(s->baffledistance, 98);
    EXPECT_TRUE(s->gapsized);

    // A band that fails already at 50 mm fails the silencer.
    project.AttenuationReq = {2, 0, 0, 0, 60, 5, 5, 5};
    auto failing = Candidate(p);
    EXPECT_EQ(failing->SizeGap(), 50);
    EXPECT_FALSE(failing->gapsized);

    // Nothing required: the widest gap.
    project.AttenuationReq = {};
    auto free = Candidate(p);
    EXPECT_EQ(free->SizeGap(), 200);
    EXPECT_TRUE(free->gapsized);
}

TEST_F(SizedRectTest, RoomModesSizeWithTheChainAndTheRoomTerms)
{
    // In the room mode the levels the requirement judges are Lw before less
    // what the chain after the position takes off, plus the room attenuation
    // of the side and 10 lg of its device count.
    const VHashProduct p = SizedRectProduct();
    project.CalcMode = CalculationMode::Room;
    project.System = SystemSide::Supply;
    project.LwBefore = {85, 85, 85, 85, 85, 85, 85, 85};
    project.TotalLwAfterReq = 75;
    project.SupplyChain.Append(std::make_unique<Attenuator>(50)); // before the position: not counted
    project.SupplyChain.Append(std::make_unique<Attenuator>(3));
    project.SupplyChain.Append(std::make_unique<Attenuator>(2));
    project.PositionIndex = 0;
    VLocal& room = *project.Room;
    room.scount = 2;
    room.SetSupplyDevices(VLocalObj{});
    for (int k = 0; k < BandCount; ++k)
        room.SetSupplyAttenuation(k, -8);
    auto inRoom = Candidate(p);
    const int gap = inRoom->Gap();

    // The same sizing outside the room modes with the levels made by hand.
    project.CalcMode = CalculationMode::SoundPower;
    const double level = 85 - 5 - 8 + 10 * std::log10(2.0);
    project.LwBefore = {};
    auto byHand = Candidate(p);
    byHand->lwbefore.fill(level);
    EXPECT_EQ(byHand->Gap(), gap);
    EXPECT_EQ(byHand->gapsized, inRoom->gapsized);
    EXPECT_GT(gap, 50);
    EXPECT_LT(gap, 200);

    // The surroundings in mode 5 with the inlet side (system 2).
    project.CalcMode = CalculationMode::Surroundings;
    project.System = SystemSide::Exhaust;
    project.LwBefore = {85, 85, 85, 85, 85, 85, 85, 85};
    project.InletChain.Append(std::make_unique<Attenuator>(5));
    project.PositionIndex = -1;
    VLocal& outside = *project.Surroundings;
    outside.ecount = 2;
    outside.SetExhaustDevices(VLocalObj{});
    for (int k = 0; k < BandCount; ++k)
        outside.SetExhaustAttenuation(k, -8);
    auto outdoors = Candidate(p);
    EXPECT_EQ(outdoors->Gap(), gap);

    // Any other system has no levels to judge: the requirement is met at 200 mm.
    project.System = static_cast<SystemSide>(3);
    auto neither = Candidate(p);
    EXPECT_EQ(neither->Gap(), 200);
}

TEST_F(SizedRectTest, OtherProductsTakeTheGapFromTheArrangement)
{
    const VHashProduct p = zs::test::RectProduct();
    auto s = Candidate(p, 1500, 3);
    EXPECT_FALSE(s->HasSizedRectRecord());
    EXPECT_EQ(s->Gap(), 300); // (1200 - 300) / 3
    EXPECT_EQ(s->SizeGap(), 300);
    EXPECT_FALSE(s->gapsized);
    EXPECT_TRUE(IsSizedRectFamily(111936));
    EXPECT_FALSE(IsSizedRectFamily(112481));
}

} // namespace
