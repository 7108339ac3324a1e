/*
 * Exercises the global library stores. Each test writes library files into its own temporary
 * folder from Sample descriptions, loads them with CreateStartupStores, and checks the stores, the
 * fan file that start-up creates and the lists derived from the silencer library. Tests that check
 * the derived lists call CreateTextLists, ComputeAvailability, FillSilencerNames and
 * ExtendLengthLists in that order. The own and generic stores appear only through
 * EnsureUserStores. SaveAndFreeStores writes the user files and clears every store pointer, unless
 * the save throws.
 */
#include "library/libraryfile.h"
#include "library/stores.h"

#include "testutil.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace zs {
namespace {

// One product to write into a library file. A field left out takes the default shown, so a bare
// {.id = n} is a circular straight silencer with empty texts and no standard lengths.
struct Sample
{
    int id = 100;
    const char* className = "VCircSilencer";
    const char* model = "";
    const char* variant = "";
    const char* lengthOption = "";
    // Copied in order into the first slots of CalcData.StandardLengths. A 0 entry is written like
    // any other value, which lets the tests check how zero lengths are treated.
    std::initializer_list<int> lengths = {};
};

// Takes the list by value and returns it sorted, so order-independent comparisons leave the
// store's own list untouched.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The circular lengths present after CreateTextLists and before ExtendLengthLists. The tests
// expect exactly these even when no store is loaded.
const QStringList Seeds{"300", "600", "900", "1200", "1500"};

class StoresTest : public ::testing::Test
{
protected:
    // Passed to CreateStartupStores with a trailing slash, the same form the other start-up tests
    // use.
    QString Data() const { return folder.root() + QStringLiteral("/"); }

    // Builds a fresh store from the samples, each product keyed by ProductKey, and writes it as
    // the named file in the temp folder.
    void WriteFile(const char* name, std::initializer_list<Sample> samples) const
    {
        tStringHash store;
        for (const Sample& s : samples) {
            auto p = std::make_unique<VHashProduct>();
            p->ProductId = s.id;
            p->ClassName = QLatin1String(s.className);
            p->ModelName = QLatin1String(s.model);
            p->ConnectionVariant = QLatin1String(s.variant);
            p->LengthOption = QLatin1String(s.lengthOption);
            int i = 0;
            for (const int l : s.lengths)
                p->CalcData.StandardLengths[i++] = l;
            // The key is taken before the move, because p is empty after std::move.
            const QString key = ProductKey(*p);
            store.Add(key, std::move(p));
        }
        WriteLibrary(store, folder.path(QLatin1String(name)));
    }

    // The four start-up files, one product each unless given.
    void WriteStartupFiles(std::initializer_list<Sample> silencers = {{.id = 1}}) const
    {
        // Only the silencer file varies. Terminal, damper and hood each get one product, with ids
        // 2, 3 and 4, so the count checks can tell the stores apart.
        WriteFile(SilencerFileName, silencers);
        WriteFile(TerminalFileName, {{.id = 2, .className = "VSupplyDiffuser"}});
        WriteFile(DamperFileName, {{.id = 3, .className = "VDamper"}});
        WriteFile(HoodFileName, {{.id = 4, .className = "VHood"}});
    }

    // Counts the records actually in the file on disk, independent of what the in-memory stores
    // hold.
    int RecordsIn(const char* name) const
    {
        return static_cast<int>(ReadLibraryRecords(folder.read(QLatin1String(name))).size());
    }

    ScopedStores guard;
    test::TempFolder folder;
};

TEST_F(StoresTest, StartupLoadsTheLibrariesAndWritesAnEmptyFanFile)
{
    WriteStartupFiles();
    // Precondition: the fan file must not exist yet, so the later check proves that start-up
    // created it.
    ASSERT_FALSE(QFileInfo::exists(folder.path(FanFileName)));
    CreateStartupStores(false, Data());

    ASSERT_TRUE(QFileInfo::exists(folder.path(FanFileName)));
    EXPECT_EQ(RecordsIn(FanFileName), 0);
    struct Case
    {
        tStringHash* store;
        int capacity;
        int count;
    };
    // Expected bucket count and product count per store. The four loaded files hold one product
    // each, while the work and fan stores start empty.
    const Case cases[] = {{SilencerStore(), 2000, 1}, {TerminalStore(), 2000, 1}, {DamperStore(), 1500, 1},
                          {HoodStore(), 1500, 1},     {WorkStore(), 1500, 0},     {FanStore(), 2000, 0}};
    for (const Case& c : cases) {
        ASSERT_NE(c.store, nullptr);
        EXPECT_EQ(c.store->BucketCount(), c.capacity);
        EXPECT_EQ(c.store->ProductCount(), c.count);
    }
    // The damper written with id 3 is found under the key that ProductKey gives it.
    EXPECT_TRUE(DamperStore()->HasKey(QStringLiteral("3:0:0:0:0:0")));
    // Own and generic stores are not made at start-up; only EnsureUserStores creates them.
    EXPECT_EQ(OwnStore(), nullptr);
    EXPECT_EQ(GenericStore(), nullptr);
}

TEST_F(StoresTest, AnExistingFanFileIsLoaded)
{
    WriteStartupFiles();
    // Two fans in an existing fan file. Start-up loads them and leaves the file's two records in
    // place rather than writing an empty file.
    WriteFile(FanFileName, {{.id = 7, .className = "VFan"}, {.id = 8, .className = "VFan"}});
    CreateStartupStores(false, Data());
    EXPECT_EQ(FanStore()->ProductCount(), 2);
    EXPECT_EQ(RecordsIn(FanFileName), 2);
}

// The store fixture for a table of cases.
template <typename Case> using StoresParamTest = test::CasesOf<StoresTest, Case>;

// One row of the Planora table: the mode flag passed to CreateStartupStores, whether
// PlanoraSilencerFileName exists, and the silencer id expected in the store.
struct PlanoraCase
{
    const char* name;
    bool planora;
    bool planoraFile;
    int silencerId;
};

using PlanoraStoresTest = StoresParamTest<PlanoraCase>;

TEST_P(PlanoraStoresTest, PlanoraModeReadsItsOwnSilencerFileWhenPresent)
{
    const PlanoraCase& c = GetParam();
    // The default silencer file holds id 1 and the Planora file id 50, so the loaded id shows
    // which file was read.
    WriteStartupFiles({{.id = 1}});
    if (c.planoraFile)
        WriteFile(PlanoraSilencerFileName, {{.id = 50}});
    CreateStartupStores(c.planora, Data());
    const auto products = SilencerStore()->Products();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products.front()->ProductId, c.silencerId) << c.planora << c.planoraFile;
}

// Planora mode reads its own file only when it exists and otherwise falls back to the ordinary
// silencer file. Without Planora mode the extra file is ignored.
const PlanoraCase PlanoraCases[] = {
    {"PlanoraWithItsFile", true, true, 50},
    {"PlanoraWithoutItsFile", true, false, 1},
    {"OtherModeWithThePlanoraFile", false, true, 1},
};
INSTANTIATE_TEST_SUITE_P(, PlanoraStoresTest, ::testing::ValuesIn(PlanoraCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MissingStartupFileTest = StoresParamTest<const char*>;

TEST_P(MissingStartupFileTest, StartupFailsNamingTheFile)
{
    const char* missing = GetParam();
    WriteStartupFiles();
    // Removing one of the four start-up files must make start-up throw a LibraryError whose text
    // names that file. Completing without an exception fails the test.
    ASSERT_TRUE(QFile::remove(folder.path(QLatin1String(missing))));
    try {
        CreateStartupStores(false, Data());
        ADD_FAILURE() << "no failure without " << missing;
    } catch (const LibraryError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String(missing))) << e.what();
    }
}

// Named after the file without its extension.
INSTANTIATE_TEST_SUITE_P(, MissingStartupFileTest,
                         ::testing::Values(SilencerFileName, TerminalFileName, DamperFileName, HoodFileName),
                         [](const auto& info) {
                             // A file name such as Silencer.dlb gives the test name Silencer,
                             // since gtest parameter names may not contain a dot.
                             return QFileInfo(info.param).completeBaseName().toStdString();
                         });

// No VRectBendSilencer; set and extension texts compared exactly.
TEST_F(StoresTest, FlagsNamesAndLengthsFromTheSilencerLibrary)
{
    WriteStartupFiles({
        {.id = 10, .className = "VRectSilencer", .model = "RS", .variant = "Safe", .lengths = {1200, 900}},
        {.id = 11,
         .className = "VRectLowBuildSilencer",
         .model = "LB",
         .variant = "Transfer",
         .lengthOption = "yes",
         .lengths = {777}},
        {.id = 12, .className = "VRectOffsetSilencer", .model = "RS", .lengths = {900, 0, 2100}},
        {.id = 13, .className = "VCircSilencer", .variant = "safe", .lengths = {1200, 2400}},
        {.id = 14, .className = "VCircSilencer", .lengths = {0, 1200, 2400}},
        {.id = 15, .className = "VRectCircSilencer", .variant = "Transfer", .lengths = {3300}},
        {.id = 16, .className = "VCircBendSilencer", .lengthOption = "Yes"},
    });
    CreateStartupStores(false, Data());
    CreateTextLists();
    ComputeAvailability();
    FillSilencerNames();

    const SilencerAvailability& a = Availability();
    // Rectangular straight collects the plain, low-build and offset classes: Safe comes from id
    // 10, and Transfer and Extension come from id 11.
    EXPECT_EQ(a.RectStraight, (KindAvailability{true, true, true, true}));
    EXPECT_EQ(a.RectBend, KindAvailability{});
    // Transfer comes from id 15, so the rect-to-circ class counts as circular straight. Id 13's
    // lowercase "safe" gives no Safe.
    EXPECT_EQ(a.CircStraight, (KindAvailability{true, false, true, false}));
    // Id 16 makes circular bend present, but its "Yes" option sets no Extension.
    EXPECT_EQ(a.CircBend, (KindAvailability{true, false, false, false}));

    // Ids 10 and 12 both name model RS, which appears once. Circular products have no model and
    // add no name.
    EXPECT_EQ(Sorted(RectSilencerNames()), (QStringList{"LB", "RS"}));
    EXPECT_TRUE(RectBendSilencerNames().isEmpty());

    // Before ExtendLengthLists the circular list is only the seeds, whatever the library holds.
    EXPECT_EQ(CircSilencerLengths(), Seeds);
    ExtendLengthLists();
    // From ids 13 and 14, 1200 is already a seed and 0 is skipped, so only 2400 is appended after
    // the seeds.
    EXPECT_EQ(CircSilencerLengths(), Seeds + QStringList{"2400"});
    // Rectangular lengths come from ids 10 and 12, with the 0 skipped and 900 kept once. The 777
    // of the low-build product and the 3300 of the rect-to-circ product reach neither list.
    EXPECT_EQ(Sorted(RectSilencerLengths()), (QStringList{"1200", "2100", "900"}));
    EXPECT_TRUE(RectBendSilencerLengths().isEmpty());

    // A second project with the same library adds nothing.
    const QStringList rect = RectSilencerLengths();
    // Lengths already present are not appended again, so both lists keep their earlier contents.
    ExtendLengthLists();
    EXPECT_EQ(CircSilencerLengths(), Seeds + QStringList{"2400"});
    EXPECT_EQ(RectSilencerLengths(), rect);
}

TEST_F(StoresTest, BendSilencersFillTheirOwnLists)
{
    // Two rectangular bend rows of one model. Id 20 supplies Transfer and id 21's "yes" option
    // supplies Extension, and the shared model RB and length 800 each appear once.
    WriteStartupFiles({
        {.id = 20,
         .className = "VRectBendSilencer",
         .model = "RB",
         .variant = "Transfer",
         .lengths = {600, 800}},
        {.id = 21, .className = "VRectBendSilencer", .model = "RB", .lengthOption = "yes", .lengths = {800}},
    });
    CreateStartupStores(false, Data());
    CreateTextLists();
    ComputeAvailability();
    FillSilencerNames();
    ExtendLengthLists();
    // Safe stays false because neither row has a Safe variant.
    EXPECT_EQ(Availability().RectBend, (KindAvailability{true, false, true, true}));
    EXPECT_EQ(Availability().RectStraight, KindAvailability{});
    EXPECT_EQ(RectBendSilencerNames(), QStringList{"RB"});
    EXPECT_EQ(Sorted(RectBendSilencerLengths()), (QStringList{"600", "800"}));
    // Bend lengths do not spill into the straight rectangular list.
    EXPECT_TRUE(RectSilencerLengths().isEmpty());
}

TEST_F(StoresTest, WithoutStoresTheDerivedListsStayEmpty)
{
    // Called with no store loaded: each step copes with the missing stores and leaves availability
    // at its default.
    CreateTextLists();
    ComputeAvailability();
    FillSilencerNames();
    ExtendLengthLists();
    EXPECT_EQ(Availability(), SilencerAvailability{});
    EXPECT_EQ(CircSilencerLengths(), Seeds);
    EXPECT_TRUE(RectSilencerNames().isEmpty());
}

TEST_F(StoresTest, UserStoresAreMadeOnFirstUse)
{
    WriteStartupFiles();
    // An existing own-device file is loaded by EnsureUserStores, while the generic file is absent
    // and gets created empty.
    WriteFile(OwnFileName, {{.id = 30, .className = "VOwnDevice"}});
    CreateStartupStores(false, Data());
    EnsureUserStores();

    ASSERT_NE(OwnStore(), nullptr);
    ASSERT_NE(GenericStore(), nullptr);
    EXPECT_EQ(OwnStore()->BucketCount(), 2000);
    EXPECT_EQ(GenericStore()->BucketCount(), 1500);
    EXPECT_EQ(OwnStore()->ProductCount(), 1);
    ASSERT_TRUE(QFileInfo::exists(folder.path(GenericFileName)));
    EXPECT_EQ(RecordsIn(GenericFileName), 0);

    // Later calls keep what the room window changed.
    GenericStore()->Add(QStringLiteral("g"), std::make_unique<VHashProduct>());
    // A second call keeps the same store objects, so the product added to the generic store
    // survives.
    tStringHash* own = OwnStore();
    EnsureUserStores();
    EXPECT_EQ(OwnStore(), own);
    EXPECT_EQ(GenericStore()->ProductCount(), 1);
}

TEST_F(StoresTest, SaveAndFreeWritesTheUserStores)
{
    WriteStartupFiles();
    CreateStartupStores(false, Data());
    CreateTextLists();
    // One fan added after start-up must reach the fan file when the stores are saved.
    auto fan = std::make_unique<VHashProduct>();
    fan->ProductId = 40;
    fan->ClassName = QStringLiteral("VFan");
    const QString fanKey = ProductKey(*fan);
    FanStore()->Add(fanKey, std::move(fan));

    SaveAndFreeStores();
    EXPECT_EQ(RecordsIn(FanFileName), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.path(OwnFileName))); // never created
    EXPECT_FALSE(QFileInfo::exists(folder.path(GenericFileName)));
    // After the save every store accessor returns null.
    for (tStringHash* store : {SilencerStore(), TerminalStore(), DamperStore(), HoodStore(), WorkStore(),
                               FanStore(), OwnStore(), GenericStore()})
        EXPECT_EQ(store, nullptr);
    // Freeing also clears the derived lists, seeds included.
    EXPECT_TRUE(CircSilencerLengths().isEmpty());
}

TEST_F(StoresTest, SaveAndFreeWritesOwnAndGenericWhenCreated)
{
    WriteStartupFiles();
    CreateStartupStores(false, Data());
    EnsureUserStores();
    // A product with only an id is added to the own store so that its file gets one record, while
    // the untouched generic store is written empty.
    auto own = std::make_unique<VHashProduct>();
    own->ProductId = 60;
    const QString ownKey = ProductKey(*own);
    OwnStore()->Add(ownKey, std::move(own));
    SaveAndFreeStores();
    EXPECT_EQ(RecordsIn(OwnFileName), 1);
    EXPECT_EQ(RecordsIn(GenericFileName), 0);
}

TEST_F(StoresTest, AReadOnlyDataFolderKeepsTheUserStoresInTheUsersFolder)
{
    // Root ignores the permission bits, so the read-only setup could not force the fallback.
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder is writable for root";
    WriteStartupFiles();
    test::TempFolder user;
    SetUserDataFolder(user.root());
    // With the data folder read-only, start-up cannot write the fan file there, so the fan and own
    // files go to the user folder instead.
    ASSERT_TRUE(QFile::setPermissions(folder.root(), QFile::ReadOwner | QFile::ExeOwner));
    CreateStartupStores(false, Data());
    EnsureUserStores();
    EXPECT_TRUE(QFileInfo::exists(user.path(FanFileName)));
    EXPECT_TRUE(QFileInfo::exists(user.path(OwnFileName)));
    EXPECT_FALSE(QFileInfo::exists(folder.path(FanFileName)));
    SaveAndFreeStores();
    // Write permission is restored so the temp folder can be removed, and the user folder is reset
    // so later tests write to the data folder again.
    QFile::setPermissions(folder.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetUserDataFolder(QString());
}

TEST_F(StoresTest, AFailedSaveKeepsTheStores)
{
    WriteStartupFiles();
    CreateStartupStores(false, Data());
    // With the data folder gone the save cannot write and throws LibraryError. The stores must
    // then still exist rather than be freed.
    ASSERT_TRUE(QDir(folder.root()).removeRecursively());
    EXPECT_THROW(SaveAndFreeStores(), LibraryError);
    ASSERT_NE(FanStore(), nullptr);
    EXPECT_NE(SilencerStore(), nullptr);
}

} // namespace
} // namespace zs
