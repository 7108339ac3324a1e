#include "library/hashtable.h"
#include "library/stores.h"

#include "testutil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zs;

// The demo catalogue the program ships offers every silencer kind the
// selection windows can ask for.
TEST(ShippedCatalogue, SetsEveryAvailabilityFlagAndFillsTheLists)
{
    // A copy, so that the fan file the start-up writes does not land in the build.
    test::TempFolder data;
    for (const char* name : {"Silencer.dlb", "KLIMOR.dlb", "Damper.dlb", "Hood.dlb"})
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ZS_PROGRAM_DIR "/Data/") + QLatin1String(name), data.path(name)))
            << name;
    ScopedStores stores;
    CreateStartupStores(false, data.root() + QLatin1Char('/'));
    CreateTextLists();
    ComputeAvailability();
    FillSilencerNames();
    ExtendLengthLists();

    const SilencerAvailability& a = Availability();
    for (const KindAvailability* kind : {&a.RectStraight, &a.RectBend, &a.CircStraight, &a.CircBend}) {
        EXPECT_TRUE(kind->Present);
        EXPECT_TRUE(kind->Safe);
        EXPECT_TRUE(kind->Transfer);
        EXPECT_TRUE(kind->Extension);
    }
    EXPECT_FALSE(RectSilencerNames().isEmpty());
    EXPECT_FALSE(RectBendSilencerNames().isEmpty());
    EXPECT_GT(CircSilencerLengths().size(), 5);
    EXPECT_FALSE(RectSilencerLengths().isEmpty());
    EXPECT_FALSE(RectBendSilencerLengths().isEmpty());
    for (tStringHash* store : {TerminalStore(), DamperStore(), HoodStore()})
        EXPECT_GT(store->ProductCount(), 0);
    EXPECT_TRUE(QFile::exists(data.path("fan.dlb")));
}
