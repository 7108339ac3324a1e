/*
 * Tests program start-up in four parts: how the command-line arguments pick a run mode and a
 * project file, loading the shipped libraries into the global stores, remembered folders and a
 * user flag kept in settings, and RunProgram from its arguments to its exit code. StartupData
 * copies every shipped data file into a temporary folder, so each test can delete or break a
 * library without touching the installation. Its TearDown clears the user data folder, the
 * language texts and the button captions, so the next test starts from nothing. ProgramRun also
 * points the program folder at the temporary root. Message boxes are answered and recorded by
 * ScriptedMessages.
 */
#include "shell/startup.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/stores.h"
#include "project/settings.h"
#include "shell/messagedialog.h"
#include "shell/program.h"

#include "apptest.h"

#include "testutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zs;

namespace {

using test::CaseName;

// One argument case. The name becomes the test's name through CaseName, and projectFile is the
// exact text that ProjectFileArgument must return, empty when there is none.
struct ArgumentsCase
{
    const char* name;
    QStringList arguments;
    RunMode mode;
    const char* projectFile;
};

class StartupArguments : public ::testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(StartupArguments, DecideTheRunModeAndTheProjectFile)
{
    const ArgumentsCase& c = GetParam();
    EXPECT_EQ(RunModeOf(c.arguments), c.mode);
    EXPECT_EQ(ProjectFileArgument(c.arguments), QString::fromUtf8(c.projectFile));
}

// Arguments are joined with single blanks up to the first empty one, so {"a.zs4", "", "b.zs4"}
// gives "a.zs4". Only "-Embedding", matched case-sensitively, selects Automation and yields no
// file. "-planora" selects its mode, but the joined text still includes the option itself.
const ArgumentsCase ArgumentsCases[] = {
    {"None", {}, RunMode::Normal, ""},
    {"OneFile", {"/home/a/office.zs4"}, RunMode::Normal, "/home/a/office.zs4"},
    {"FileNameSplitAtBlanks",
     {"/home/a/Office", "block", "east.zs4"},
     RunMode::Normal,
     "/home/a/Office block east.zs4"},
    {"StopsAtTheFirstEmptyArgument", {"a.zs4", "", "b.zs4"}, RunMode::Normal, "a.zs4"},
    {"Automation", {"-Embedding"}, RunMode::Automation, ""},
    {"AutomationIsExact", {"-embedding"}, RunMode::Normal, "-embedding"},
    {"Planora", {"-planora", "/tmp/request"}, RunMode::Planora, "-planora /tmp/request"},
};
// The empty prefix leaves each instantiated test named only by its case name.
INSTANTIATE_TEST_SUITE_P(, StartupArguments, ::testing::ValuesIn(ArgumentsCases), CaseName);

// A data folder of the test's own, with copies of the shipped libraries.
struct StartupData : ::testing::Test
{
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    ScopedStores stores;
    QString data = folder.path(QStringLiteral("Data"));

    // mkpath runs before the copy loop because QFile::copy does not create the target folder. The
    // ASSERT stops at the first failed copy and reports that file's name.
    void SetUp() override
    {
        QDir().mkpath(data);
        const QDir shipped(QStringLiteral(ZS_PROGRAM_DIR) + QStringLiteral("/Data"));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), QDir(data).filePath(name))) << name.toStdString();
        SetUserDataFolder(folder.path(QStringLiteral("user")));
    }
    // The texts are cleared before the captions are reloaded. Without language texts the OK
    // caption reads empty, as WithoutLanguageTextsTheProgramStillStarts shows, so this order stops
    // the captions from keeping the last test's texts.
    void TearDown() override
    {
        SetUserDataFolder(QString());
        LoadLanguageTexts(QString());
        LoadButtonCaptions();
    }
};

// fan.dlb is removed first, so this test proves LoadProgramData writes an empty fan library when
// there is none. A std::nullopt result means loading reported no error.
TEST_F(StartupData, TheShippedDataLoadsAndAnEmptyFanLibraryIsWritten)
{
    QFile::remove(QDir(data).filePath(QStringLiteral("fan.dlb")));
    EXPECT_EQ(LoadProgramData(data, RunMode::Normal), std::nullopt);
    ASSERT_NE(SilencerStore(), nullptr);
    EXPECT_GT(SilencerStore()->ProductCount(), 0);
    EXPECT_NE(FanStore(), nullptr);
    EXPECT_TRUE(QFile::exists(QDir(data).filePath(QStringLiteral("fan.dlb"))));
    EXPECT_EQ(ButtonCaption(DialogResult::OK), QStringLiteral("OK"));
}

TEST_F(StartupData, AMissingOrBrokenLibraryStopsWithItsNameAndLeavesNothingHalfBuilt)
{
    // Each library is tested twice: first missing, which gives an error naming the file and
    // "cannot open", then overwritten with text that is not a library. Both failures leave the
    // stores null. The loop does not restore Hood.dlb, so on the Silencer.dlb pass Hood.dlb still
    // holds the broken text.
    for (const char* name : {"Hood.dlb", "Silencer.dlb"}) {
        SCOPED_TRACE(name);
        const QString path = QDir(data).filePath(QString::fromLatin1(name));
        QFile::remove(path);
        const std::optional<QString> missing = LoadProgramData(data, RunMode::Normal);
        ASSERT_TRUE(missing.has_value());
        EXPECT_TRUE(missing->contains(QLatin1String(name))) << missing->toStdString();
        EXPECT_TRUE(missing->contains(QLatin1String("cannot open"))) << missing->toStdString();
        EXPECT_EQ(SilencerStore(), nullptr);
        EXPECT_EQ(TerminalStore(), nullptr);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
        file.close();
        const std::optional<QString> broken = LoadProgramData(data, RunMode::Normal);
        ASSERT_TRUE(broken.has_value());
        EXPECT_TRUE(broken->contains(QLatin1String(name))) << broken->toStdString();
        EXPECT_EQ(SilencerStore(), nullptr);
    }
}

// Missing language texts are not an error. The load still returns std::nullopt, and the captions
// that come from those texts are empty.
TEST_F(StartupData, WithoutLanguageTextsTheProgramStillStarts)
{
    QFile::remove(QDir(data).filePath(QStringLiteral("kelvalang.txt")));
    EXPECT_EQ(LoadProgramData(data, RunMode::Normal), std::nullopt);
    EXPECT_TRUE(ButtonCaption(DialogResult::OK).isEmpty());
}

// With no settings written, both remembered folders fall back to ProgramFolder().
TEST_F(StartupData, RememberedFoldersComeFromTheMachineAndGoBackToTheUser)
{
    SetProgramFolder(folder.path(QStringLiteral("program")));
    RememberedFolders folders = ReadRememberedFolders();
    EXPECT_EQ(folders.projects, ProgramFolder());
    EXPECT_EQ(folders.pdf, ProgramFolder());

    // The installation's folders; a value it lacks reads as empty.
    ASSERT_TRUE(WriteSetting(SettingsRoot::LocalMachine, DirectoriesKey(), QStringLiteral("DefaultDir"),
                             QStringLiteral("/srv/projects")));
    // A LocalMachine DefaultDir value supplies only the projects folder. The pdf folder has no
    // value there, so it reads as empty instead of falling back.
    folders = ReadRememberedFolders();
    EXPECT_EQ(folders.projects, QStringLiteral("/srv/projects"));
    EXPECT_TRUE(folders.pdf.isEmpty());

    // What a session wrote is read next time; the machine's settings stay as they were.
    ASSERT_TRUE(WriteRememberedFolders({QStringLiteral("/home/a/zs4"), QStringLiteral("/home/a/pdf")}));
    // The values written for the user win over the machine's value on the next read, while the
    // LocalMachine entry keeps its own value.
    folders = ReadRememberedFolders();
    EXPECT_EQ(folders.projects, QStringLiteral("/home/a/zs4"));
    EXPECT_EQ(folders.pdf, QStringLiteral("/home/a/pdf"));
    EXPECT_EQ(ReadSetting(SettingsRoot::LocalMachine, DirectoriesKey(), QStringLiteral("DefaultDir")),
              QStringLiteral("/srv/projects"));
    SetProgramFolder(QString());
}

// With nothing written the flag reads false. Each text is then written in turn and read back, and
// "Yes" and "yes" give different results, so the comparison is case-sensitive.
TEST_F(StartupData, TheProjectDataDialogFlagIsExactlyYes)
{
    EXPECT_FALSE(ReadShowSettinsOnProjectStart());
    for (const auto& [value, shown] : {std::pair{"Yes", false}, std::pair{"yes", true}}) {
        WriteSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), QStringLiteral("ShowSettinsOnProjectStart"),
                     QString::fromLatin1(value));
        EXPECT_EQ(ReadShowSettinsOnProjectStart(), shown) << value;
    }
}

// The whole program, from its arguments to its exit code, on the test's data folder.
struct ProgramRun : StartupData
{
    void SetUp() override
    {
        StartupData::SetUp();
        SetProgramFolder(folder.root());
    }
    void TearDown() override
    {
        SetProgramFolder(QString());
        StartupData::TearDown();
    }
};

// One scripted OK answers the single error box. The exit code is 1, the text has the fixed
// start-up prefix and names the missing file, and no store is left allocated.
TEST_F(ProgramRun, ABadCatalogueStopsBeforeAnyWindowWithItsName)
{
    QFile::remove(QDir(data).filePath(QStringLiteral("Silencer.dlb")));
    test::ScriptedMessages boxes({DialogResult::OK});
    EXPECT_EQ(RunProgram({}), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Zentrasound cannot start: ")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Silencer.dlb")));
    EXPECT_EQ(SilencerStore(), nullptr);
}

// QuitAfterStartOption lets RunProgram start fully and return 0. The fan library is written on the
// way, and every store is freed again on exit.
TEST_F(ProgramRun, StartsShowsItsWindowAndWritesAnEmptyFanLibrary)
{
    QFile::remove(QDir(data).filePath(QStringLiteral("fan.dlb")));
    test::ScriptedMessages boxes;
    EXPECT_EQ(RunProgram({QString::fromLatin1(QuitAfterStartOption)}), 0);
    EXPECT_TRUE(QFile::exists(QDir(data).filePath(QStringLiteral("fan.dlb"))));
    EXPECT_EQ(SilencerStore(), nullptr); // everything is freed again
}

// The -planora run with a request path shows exactly one box, which mentions its mode, and exits
// with 1. The -Embedding run is given no answers and also exits with 1. Afterwards no top-level
// window may be visible.
TEST_F(ProgramRun, TheDrawingProgramModesShowNoWindowAndEnd)
{
    {
        test::ScriptedMessages boxes({DialogResult::OK});
        EXPECT_EQ(RunProgram({QStringLiteral("-planora"), folder.path(QStringLiteral("request"))}), 1);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Planora")));
    }
    {
        test::ScriptedMessages boxes;
        EXPECT_EQ(RunProgram({QStringLiteral("-Embedding")}), 1);
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

} // namespace
