// A whole supply chain of the room calculation: fan, silencer, duct, bend, tee,
// damper, box and diffuser into the room, carried from front to back, and the
// silencer judged by the level it leaves in the room.

#include "acoustics/levels.h"
#include "components/box.h"
#include "components/circsilencer.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/tees.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"
#include "room/local.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zs {
namespace {

// A measured straight silencer with connections 250 / 315 mm, 400 mm outside, 900 mm long.
VHashProduct SilencerProduct()
{
    VHashProduct p;
    p.ProductId = 20001;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("CSA");
    p.ProductName = QStringLiteral("CSA 250-900");
    p.Attenuation = {3, 5, 10, 18, 24, 22, 16, 11};
    TMeasure m;
    m.ConnectionSizes = {250, 315, 0, 0, 0, 0};
    m.OuterSizes1 = {400, 0, 0, 0, 0, 0};
    m.Lengths = {600, 900, 0, 0, 0, 0};
    p.Measures = {m};
    p.FlowPoint1 = 100;
    p.FlowPoint2 = 200;
    p.PressurePoint1 = 20;
    p.PressurePoint2 = 80;
    p.CalcData.GenerationRows[4] = {10, 10, 10, 10, 10, 10, 10, 10};
    p.CalcData.GenerationRows[5] = {20, 21, 22, 23, 24, 30, 31, 32};
    return p;
}

// Δp = k q² between 50 and 400 l/s.
TCurve SquareLawCurve(int id, double k)
{
    return test::SquareLawCurve(id, k, 50, 400);
}

TSoundPoint Point(double flow, double pressure, double level)
{
    RealSpectrum spectrum;
    spectrum.fill(level);
    return test::SoundPoint(flow, pressure, spectrum);
}

// Fully open at 0.001 q², half open at 0.004 q²; measured at 100 l/s on both curves.
VHashProduct DamperProduct()
{
    VHashProduct p;
    p.ProductId = 9001;
    p.ClassName = QStringLiteral("VCircDamper");
    p.ProductName = QStringLiteral("SPI 160");
    p.Curves = {SquareLawCurve(1, 0.001), SquareLawCurve(3, 0.004)};
    p.SoundPoints = {Point(100, 10, 30), Point(100, 40, 42)};
    return p;
}

// One curve: 0.004 q² Pa and 20 lg q dB in total.
VHashProduct DiffuserProduct()
{
    VHashProduct p;
    p.ProductId = 5001;
    p.KeyPartA = 1;
    p.ClassName = QStringLiteral("VCircDiffusorCirc");
    p.ProductName = QStringLiteral("TDC 160");
    TCurve curve;
    curve.CurveId = 1;
    curve.PressureCoefficient = 0.004;
    curve.TotalSlope = 20;
    curve.BandCorrection = {-2, -1, 0, -3, -6, -9, -12, -15};
    p.Curves = {curve};
    return p;
}

class SupplyChainTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
    VBaseList& chain = project.SupplyChain;
    VLocal& room = *project.Room;

    VFanObject* fan = nullptr;
    VCircSilencer* silencer = nullptr;
    VTee* tee = nullptr;
    VCircDamper* damper = nullptr;
    VCircDiffusorCirc* diffuser = nullptr;

    // Every component computes its own bands when it is added, as its panel
    // does; the walk then only carries the levels.
    void SetUp() override
    {
        project.CalcMode = CalculationMode::Room;
        project.System = SystemSide::Supply;
        project.SetNoiseUnit(QStringLiteral("dB(A)"));
        project.AirFlow = 200;
        project.ConnectionDim = 250;

        auto newFan = std::make_unique<VFanObject>();
        newFan->airdirection = 1;
        newFan->flow = 200;
        newFan->lwpressuresideroom = {84, 88, 90, 89, 87, 84, 80, 75};
        newFan->lwsuctionsideroom = {60, 60, 60, 60, 60, 60, 60, 60}; // the other side's, never used here
        fan = static_cast<VFanObject*>(chain.Append(std::move(newFan)));

        const VHashProduct silencerProduct = SilencerProduct();
        auto newSilencer = std::make_unique<VCircSilencer>();
        newSilencer->AssignProduct(&silencerProduct);
        newSilencer->Calculate();
        newSilencer->CalcAttenuation(newSilencer->OwnRecord());
        newSilencer->PressureDrop();
        silencer = static_cast<VCircSilencer*>(chain.Append(std::move(newSilencer)));

        auto duct = std::make_unique<VCircStraight>();
        duct->d1 = duct->d2 = 250;
        duct->SetLength(3000);
        duct->flow = 200;
        duct->Calculate();
        duct->CalcAttenuation();
        chain.Append(std::move(duct));

        auto bend = std::make_unique<VCircBend>();
        bend->d1 = bend->d2 = 250;
        bend->flow = 200;
        bend->Calculate();
        chain.Append(std::move(bend));

        // From opening 1 (250 mm) to the branch 3 (160 mm), half the flow.
        auto newTee = std::make_unique<VTee>();
        newTee->dim1 = 250;
        newTee->dim2 = 250;
        newTee->dim3 = 160;
        newTee->imgindex = 13;
        newTee->flow1 = 200;
        newTee->flow2 = 100;
        newTee->BranchAttenuation();
        newTee->Calculate();
        tee = static_cast<VTee*>(chain.Append(std::move(newTee)));

        auto newDamper = std::make_unique<VCircDamper>();
        newDamper->SetProduct(DamperProduct());
        newDamper->flow = 100;
        newDamper->pressure = 20;
        newDamper->Calculate();
        newDamper->DamperPosition();
        damper = static_cast<VCircDamper*>(chain.Append(std::move(newDamper)));

        auto box = std::make_unique<VBox>();
        box->width = 600;
        box->height = 400;
        box->length = 1000;
        box->flow = 100;
        box->SelectLining(1);
        auto branch = std::make_unique<VConnCirc>();
        branch->diameter = 160;
        box->SetBranchConnection(std::move(branch));
        box->BoxAttenuation();
        chain.Append(std::move(box));

        auto newDiffuser = std::make_unique<VCircDiffusorCirc>();
        newDiffuser->SetProduct(DiffuserProduct());
        newDiffuser->flow = 100;
        newDiffuser->pressure = 40;
        newDiffuser->Calculate();
        diffuser = static_cast<VCircDiffusorCirc*>(chain.Append(std::move(newDiffuser)));

        chain.Append(std::make_unique<VDummyLocal>());

        // Two diffusers 1.5 m away in a 3 x 5 x 2.8 m room with alfa 0.15.
        room.scount = 2;
        room.sdistance = 1.5;
        room.alfavalue = 0.15;
        room.SetSupplyDevices(*diffuser);
        for (int k = 0; k < BandCount; ++k)
            room.CalcRoomAttenuation(RoomSource::Supply, k);
    }

    // Carries the chain into the room and stands on the silencer; the room's level.
    int RoomLevelAtTheSilencer()
    {
        project.RecalculateChainFrom(0);
        const int level = room.TotalLevel();
        project.PositionIndex = chain.IndexOf(silencer);
        return level;
    }
};

TEST_F(SupplyChainTest, CarriesTheFanFromFrontToBackIntoTheRoom)
{
    // The bands each component computed for itself.
    EXPECT_EQ(silencer->attenuation, (RealSpectrum{3, 5, 10, 18, 24, 22, 16, 11}));
    EXPECT_EQ(tee->attenuation, (RealSpectrum{5, 5, 5, 5, 5, 5, 5, 5})); // 10 lg(160² / (160² + 250²))
    EXPECT_NEAR(damper->position, 75, 1e-9);
    EXPECT_EQ(damper->soundgeneration, (WholeSpectrum{34, 34, 34, 34, 34, 34, 34, 34}));
    EXPECT_EQ(diffuser->soundgeneration, (WholeSpectrum{38, 39, 40, 37, 34, 31, 28, 25}));

    project.RecalculateChainFrom(0);

    EXPECT_EQ(fan->lwbefore, RealSpectrum{});
    for (int i = 1; i < chain.Count(); ++i) {
        VBaseComponent* before = chain.At(i - 1);
        VBaseComponent* component = chain.At(i);
        for (int k = 0; k < BandCount; ++k) {
            // A tee takes the level before it in whole dB.
            const double passed = before->LwAfter(k);
            const double expected = component == tee ? std::nearbyint(passed) : passed;
            EXPECT_DOUBLE_EQ(component->LwBefore(k), expected)
                << component->classtype.toStdString() << " " << k;
        }
    }
    // The fan hands on its supply spectrum; the tee keeps its own flows and takes the one before it.
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(silencer->LwBefore(k), fan->lwpressuresideroom[static_cast<std::size_t>(k)]);
    EXPECT_EQ(tee->flow, 200);
    EXPECT_EQ(tee->flow2, 100);

    // The diffuser handed its input to the room's devices of the supply side.
    ASSERT_EQ(room.SupplyDevices().size(), 2u);
    for (const auto& device : room.SupplyDevices())
        EXPECT_EQ(device->lwbefore, diffuser->lwbefore);

    // Lp = Lw after of one diffuser + room attenuation + 10 lg 2, A-weighted.
    double energy = 0;
    for (int k = 0; k < BandCount; ++k) {
        const double lp = diffuser->LwAfter(k) + room.SupplyAttenuation(k) + 10 * std::log10(2.0);
        energy += std::pow(10.0, (lp + AWeighting[static_cast<std::size_t>(k)]) / 10);
    }
    const int level = room.TotalLevel();
    EXPECT_EQ(level, RoundHalfEven(10 * std::log10(energy)));
    EXPECT_EQ(level, room.SupplyLevelTotal()); // no exhaust, no other noise
    EXPECT_GT(level, 0);
}

struct RequirementCase
{
    const char* name;
    int margin; // the requirement less the room's level
    bool passes;
};

class SupplyChainRequirement : public SupplyChainTest, public ::testing::WithParamInterface<RequirementCase>
{
};

TEST_P(SupplyChainRequirement, SilencerIsJudgedByTheLevelItLeavesInTheRoom)
{
    const RequirementCase& c = GetParam();
    const int roomLevel = RoomLevelAtTheSilencer();
    const RealSpectrum markerInput = chain.At(chain.Count() - 1)->lwbefore;
    const int requirement = roomLevel + c.margin;
    project.TotalLwAfterReq = requirement;
    EXPECT_EQ(silencer->RequirementTest(true), c.passes) << requirement;
    EXPECT_TRUE(silencer->RequirementTest(false));
    // The walk leaves the room as the front-to-back pass did and records its levels.
    EXPECT_EQ(silencer->roomresults[0], room.TotalLevel());
    EXPECT_EQ(silencer->roomresults[0], roomLevel);
    EXPECT_EQ(silencer->roomresults[2], room.SupplyLevelTotal());
    // It stops before the room marker.
    EXPECT_EQ(chain.At(chain.Count() - 1)->lwbefore, markerInput);
}

const RequirementCase RequirementCases[] = {
    {"BelowTheRoomLevel", -1, false},
    {"AtTheRoomLevel", 0, true},
    {"AboveTheRoomLevel", 5, true},
};
INSTANTIATE_TEST_SUITE_P(, SupplyChainRequirement, ::testing::ValuesIn(RequirementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupplyChainTest, SilencerIsJudgedByItsPresentOutput)
{
    const int roomLevel = RoomLevelAtTheSilencer();

    // A quieter fan is a quieter room: the walk carries the silencer's present output.
    for (int k = 0; k < BandCount; ++k)
        silencer->SetLwBefore(k, silencer->LwBefore(k) - 10);
    project.TotalLwAfterReq = roomLevel - 1;
    EXPECT_TRUE(silencer->RequirementTest(true));
    EXPECT_LT(silencer->roomresults[0], roomLevel);
    for (int k = 0; k < BandCount; ++k)
        silencer->SetLwBefore(k, silencer->LwBefore(k) + 10);

    // Judged alone, outside the room mode, the same silencer fails the room's loose requirement.
    project.TotalLwAfterReq = roomLevel + 5;
    project.CalcMode = CalculationMode::SoundPower;
    EXPECT_GT(silencer->TotalLwAfter(), roomLevel + 5);
    EXPECT_FALSE(silencer->RequirementTest(true));
}

} // namespace
} // namespace zs
