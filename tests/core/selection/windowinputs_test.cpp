/*
 * Checks the selection helpers that turn project state into calculation inputs. They map silencer
 * class names to a kind, pick a placement code from calculation mode and system side, compute the
 * face velocity, and take over inputs from an existing silencer. Tests that build a VProject first
 * set the settings folder to a fresh temporary folder while they run.
 */
#include "selection/windowinputs.h"

#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include <gtest/gtest.h>

using namespace zs;

TEST(WindowInputs, KindOfEachSilencerClass)
{
    struct Case
    {
        const char* className;
        std::optional<SilencerKind> kind;
    };
    // Several class names share one kind, and a class that is not a silencer gets no kind at all.
    const Case cases[] = {{"VCircSilencer", SilencerKind::Circ},
                          {"VRectCircSilencer", SilencerKind::Circ},
                          {"VCircBendSilencer", SilencerKind::CircBend},
                          {"VRectSilencer", SilencerKind::Rect},
                          {"VRectOffsetSilencer", SilencerKind::Rect},
                          {"VRectLowBuildSilencer", SilencerKind::Rect},
                          {"VRectBendSilencer", SilencerKind::RectBend},
                          {"VCircStraight", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(SilencerKindOfClass(QLatin1String(c.className)), c.kind) << c.className;
}

TEST(WindowInputs, RoomPlacementOfEachChain)
{
    EXPECT_EQ(RoomPlacement(CalculationMode::Room, SystemSide::Supply), PlacementCode::Supply);
    EXPECT_EQ(RoomPlacement(CalculationMode::Room, SystemSide::Exhaust), PlacementCode::Exhaust);
    // Against the surroundings the sides swap: supply is placed as Outtake and exhaust as Intake.
    EXPECT_EQ(RoomPlacement(CalculationMode::Surroundings, SystemSide::Supply), PlacementCode::Outtake);
    EXPECT_EQ(RoomPlacement(CalculationMode::Surroundings, SystemSide::Exhaust), PlacementCode::Intake);
    EXPECT_EQ(RoomPlacement(CalculationMode::SoundPower, SystemSide::Supply), PlacementCode::None);
}

TEST(WindowInputs, FaceVelocityThroughTheKindsFace)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    VProject project;
    project.AirFlow = 300; // l/s
    project.ConnectionDim = 315;
    project.Width = 900;
    project.Height = 800;
    project.SilencerKind = QStringLiteral("Circ");
    // A round face uses the connection diameter. 300 l/s is 0.3 m³/s, and 315 mm gives a radius of
    // 0.1575 m, an area of about 0.0779 m² and about 3.85 m/s.
    EXPECT_NEAR(FaceVelocity(project), 0.3 / (3.14159265 * 0.1575 * 0.1575), 1e-6);
    project.SilencerKind = QStringLiteral("RectBend");
    // A rectangular bend uses width times height, 0.9 m × 0.8 m = 0.72 m², so about 0.417 m/s, and
    // ConnectionDim plays no part.
    EXPECT_NEAR(FaceVelocity(project), 0.3 / 0.72, 1e-9);
    // No flow or no face: 0, never a division by zero.
    project.Height = 0;
    EXPECT_EQ(FaceVelocity(project), 0);
    project.SilencerKind = QStringLiteral("Circ");
    project.AirFlow = 0;
    EXPECT_EQ(FaceVelocity(project), 0);
}

TEST(WindowInputs, NoSilencerToEditClearsTheFlagOnly)
{
    test::TempFolder folder;
    ScopedSettingsFolder settings(folder.root());
    VProject project;
    project.EditExisting = true;
    project.PositionIndex = 3;
    project.LwBefore.fill(70);
    // A fresh project has no silencer to take over, so the call returns false and only turns off
    // EditExisting; the spectrum before keeps its 70 in the first band.
    EXPECT_FALSE(TakeExistingSilencerInputs(project));
    EXPECT_FALSE(project.EditExisting);
    EXPECT_EQ(project.LwBefore[0], 70);
}
