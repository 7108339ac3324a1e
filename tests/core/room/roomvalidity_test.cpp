/*
 * Checks that RoomWarnings flags a room whose reverberant term has no absorption to work with,
 * naming the field at fault and giving a fixed text. Each RoomCase changes a base room that has
 * alfa 0.15, scount 1 and one supply device. The test then expects either no warning or exactly
 * one warning with the case's field and text. It also expects no warning at all when RoomWarnings
 * is called with false.
 */
#include "room/roomvalidity.h"

#include "room/local.h"

#include "project/project.h"
#include "project/settings.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <string>

namespace zs {
namespace {

struct RoomCase
{
    const char* name;
    // Runs after the base room is set up, so it only states what differs and can undo any base
    // value.
    void (*change)(VLocal& room);
    const char* field; // "" for no warning
    const char* text;
};

struct RoomWarningTest : test::CasesOf<::testing::Test, RoomCase>
{
    test::TempFolder folder;
    // Declared after folder so it is built from folder.root() once the folder exists; current
    // likewise needs project built before it.
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

// A 3 x 5 x 2.8 m room with alfa 0.15 and one supply device, changed by each case.
const RoomCase RoomCases[] = {
    {"Absorbing", [](VLocal&) {}, "", ""},
    {"AlfaZero", [](VLocal& room) { room.alfavalue = 0; }, "alfavalue",
     "no sound absorption (alfa 0: equivalent absorption area 0 m² in every band); the reverberant term is "
     "taken as 0 dB and the level means nothing"},
    {"NoSurface",
     [](VLocal& room) {
         room.length = 0;
         room.width = 0;
     },
     "length",
     "no sound absorption (length 0 m: equivalent absorption area 0 m² in every band); the reverberant term "
     "is taken as 0 dB and the level means nothing"},
    {"NoVolumeForTheReverberationTimes",
     [](VLocal& room) {
         // With octave reverberation times in use, the expected text blames the zero height alone.
         room.octavets = true;
         room.tsarray.fill(0.6);
         room.height = 0;
     },
     "height",
     "no sound absorption (height 0 m: equivalent absorption area 0 m² in every band); the reverberant term "
     "is taken as 0 dB and the level means nothing"},
    {"ReverberationTimeMissingInTwoBands",
     [](VLocal& room) {
         room.octavets = true;
         // Only the first and last bands are 0, and the expected text names exactly those two, 63
         // Hz and 8000 Hz.
         room.tsarray = {0, 0.8, 0.7, 0.6, 0.6, 0.6, 0.5, 0};
     },
     "tsarray",
     "no sound absorption (no reverberation time: equivalent absorption area 0 m² at 63 Hz, 8000 Hz); the "
     "reverberant term is taken as 0 dB and the level means nothing"},
    // Without a source the reverberant term adds to nothing.
    {"NoSource",
     [](VLocal& room) {
         // Alfa 0 alone would warn, but with no supply count and a fresh device the expected
         // result is no warning.
         room.alfavalue = 0;
         room.scount = 0;
         room.SetSupplyDevices(VCircDiffusorCirc());
     },
     "", ""},
    {"CountWithoutDevice",
     [](VLocal& room) {
         room.alfavalue = 0;
         // A count of 1 with the device list emptied also expects no warning despite alfa 0.
         room.SupplyDevices().clear();
     },
     "", ""},
    {"OtherNoiseOnly",
     [](VLocal& room) {
         // Other noise counts as a source of its own, so alfa 0 warns again.
         room.alfavalue = 0;
         room.scount = 0;
         room.ocount = 1;
         room.SetOtherNoise(std::make_unique<VLocalObj>());
     },
     "alfavalue",
     "no sound absorption (alfa 0: equivalent absorption area 0 m² in every band); the reverberant term is "
     "taken as 0 dB and the level means nothing"},
};

TEST_P(RoomWarningTest, WithoutAbsorptionTheReverberantTermMeansNothing)
{
    VLocal room;
    room.alfavalue = 0.15;
    room.scount = 1;
    room.SetSupplyDevices(VCircDiffusorCirc());
    GetParam().change(room);
    const std::vector<ValidityWarning> warnings = RoomWarnings(room);
    if (*GetParam().field == '\0') {
        // The streamed message is evaluated only when the check fails, so front() is never read on
        // an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front().Text.toStdString();
        return;
    }
    // ASSERT ends the test here, so the indexing below never meets an empty or longer list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Field.toStdString(), GetParam().field);
    EXPECT_EQ(warnings[0].Text.toStdString(), GetParam().text);
    // The user's own room attenuation takes no reverberant term.
    EXPECT_TRUE(RoomWarnings(room, false).empty());
}

// An empty prefix names each instance by its case alone.
INSTANTIATE_TEST_SUITE_P(, RoomWarningTest, ::testing::ValuesIn(RoomCases), test::CaseName);

} // namespace
} // namespace zs
