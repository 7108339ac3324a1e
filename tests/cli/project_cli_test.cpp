/*
 * Runs the tool's project subcommands (show and recalc) and one select call against project files
 * in a temporary folder, checking exit codes, JSON output, error text and the files left on disk.
 * The ProjectCli fixture saves a room project whose supply chain is a fan, a duct, a diffuser and
 * a room entry, and it points the settings folder at that same temporary folder. Show parses the
 * JSON that show prints, and FolderState snapshots every file so that commands which only read can
 * be shown to write nothing. Failure cases are table-driven with BadInputCase.
 */
#include "clitest.h"

#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "room/local.h"

#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

using namespace zs;

namespace {

// A room with a fan, a duct and a diffuser on the supply side.
struct ProjectCli : ::testing::Test
{
    // folder is declared before settings and path, so its root exists when those members are
    // initialised from it.
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    QString path = folder.path("room.zs4");

    void SetUp() override
    {
        VProject p;
        // Keeps p as the current project while its components are built and saved; the scope ends
        // with SetUp.
        ScopedCurrentProject current(p);
        p.ProjectName = QStringLiteral("Room test");
        p.CalcMode = CalculationMode::Room;
        auto fan = std::make_unique<VFanObject>();
        fan->airdirection = 1;
        // A flat 75 on the room pressure side is the level the recalc test traces down the chain.
        fan->Spectrum(FanSpectrum::PressureSideRoom).fill(75);
        p.SupplyChain.Append(std::move(fan));
        auto duct = std::make_unique<VCircStraight>();
        duct->attenuation.fill(5);
        p.SupplyChain.Append(std::move(duct));
        auto diffuser = std::make_unique<VGenericDiffusor>();
        diffuser->attenuation.fill(10);
        p.SupplyChain.Append(std::move(diffuser));
        p.SupplyChain.Append(std::make_unique<VDummyLocal>());
        p.Room->scount = 1;
        VGenericDiffusor device;
        p.Room->SetSupplyDevices(device);
        WriteProjectFile(p, path);
    }

    QJsonObject Show(const QStringList& extra = {})
    {
        // Parses the output of show as JSON. A non-zero exit records a failure but still returns
        // whatever was parsed.
        const auto r = test::RunCli(QStringList{"project", "show", path} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
};

} // namespace

TEST_F(ProjectCli, ShowPrintsTheProjectItsListsAndRooms)
{
    const QJsonObject shown = Show();
    EXPECT_EQ(shown["project"].toObject()["projectname"].toString(), QStringLiteral("Room test"));
    // calcmode is written as a number, and the Room mode saved by SetUp reads as 2.
    EXPECT_EQ(shown["project"].toObject()["calcmode"].toInt(), 2);
    const QJsonArray supply = shown["supplycomp"].toArray();
    ASSERT_EQ(supply.size(), 4);
    EXPECT_EQ(supply[0].toObject()["classtype"].toString(), QStringLiteral("VFanObject"));
    EXPECT_EQ(supply[1].toObject()["attenuation"].toArray()[0].toDouble(), 5);
    // Without recalculation the duct holds the input it was saved with.
    EXPECT_EQ(supply[1].toObject()["lwbefore"].toArray()[0].toDouble(), 0);
    const QJsonObject room = shown["local"].toObject();
    // Each level list of the room holds one value for each of the 8 bands.
    for (const char* key : {"lp", "lpsupply", "lpexhaust", "lpother"})
        EXPECT_EQ(room[key].toArray().size(), 8) << key;
    EXPECT_TRUE(room.contains("TotalLevel"));
    EXPECT_TRUE(shown.contains("surrounding"));
}

TEST_F(ProjectCli, RecalcCarriesTheChainIntoTheRoom)
{
    const QJsonObject shown = Show({"--recalc"});
    const QJsonArray supply = shown["supplycomp"].toArray();
    // Band 3 traced through the chain: the fan's 75 enters the duct, 75 − 5 = 70 enters the
    // diffuser, and 70 − 10 = 60 leaves it.
    EXPECT_NEAR(supply[1].toObject()["lwbefore"].toArray()[3].toDouble(), 75, 1e-9);
    EXPECT_NEAR(supply[2].toObject()["lwbefore"].toArray()[3].toDouble(), 70, 1e-9);
    EXPECT_NEAR(supply[2].toObject()["lwafter"].toArray()[3].toDouble(), 60, 1e-9);
    const QJsonObject room = shown["local"].toObject();
    EXPECT_GT(room["TotalLevel"].toInt(), 0);
    EXPECT_GT(room["lpsupply"].toArray()[3].toDouble(), 0);
    // The stored attenuation of the room is the computed one.
    EXPECT_NE(room["supplyatt"].toArray()[3].toDouble(), 0);

    const QString out = folder.path("out.zs4");
    // recalc writes the recalculated project to -o, and the reloaded file keeps the diffuser's
    // computed input of 70.
    const auto r = test::RunCli({"project", "recalc", path, "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto loaded = LoadProjectFile(out);
    EXPECT_NEAR(loaded->SupplyChain.At(2)->lwbefore[3], 70, 1e-9);
}

TEST_F(ProjectCli, RecomputeComputesTheComponentsAgainAndKeepsWhatLacksItsProduct)
{
    {
        // Replaces room.zs4 with a duct and a damper whose product key is not in the damper
        // library. The block ends the current-project scope before the tool runs.
        VProject p;
        ScopedCurrentProject current(p);
        p.CalcMode = CalculationMode::Room;
        auto duct = std::make_unique<VCircStraight>();
        duct->d1 = duct->d2 = 250;
        duct->length1 = 3000;
        duct->attenuation.fill(5);
        p.SupplyChain.Append(std::move(duct));
        auto damper = std::make_unique<VCircDamper>();
        damper->hkey = QStringLiteral("404:0:0:0:0:0");
        damper->attenuation.fill(1);
        p.SupplyChain.Append(std::move(damper));
        p.SupplyChain.Append(std::make_unique<VDummyLocal>());
        WriteProjectFile(p, path);
    }
    // A duct of the same size, computed in this process, gives the attenuation that --recompute
    // must reach.
    VCircStraight fresh;
    fresh.d1 = fresh.d2 = 250;
    fresh.length1 = 3000;
    fresh.CalcAttenuation();

    // The program's own data folder, which holds Damper.dlb.
    const QString data = QStringLiteral(ZS_PROGRAM_DIR "/Data");
    const QString out = folder.path("out.zs4");
    // Without --recompute, recalc keeps the duct's stored attenuation of 5.
    const auto plain = test::RunCli({"project", "recalc", path, "-o", out, "--data", data});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(LoadProjectFile(out)->SupplyChain.At(0)->attenuation[3], 5);

    const auto recomputed =
        test::RunCli({"project", "recalc", path, "-o", out, "--data", data, "--recompute"});
    ASSERT_EQ(recomputed.exitCode, 0) << recomputed.err.toStdString();
    // The damper's product is missing, so the run warns, naming the list, index, class and label,
    // and keeps the stored attenuation of 1. The run still exits with 0.
    EXPECT_TRUE(
        recomputed.err.contains(QStringLiteral("supplycomp[1] VCircDamper \"%1\": product \"404:0:0:0:0:0\" "
                                               "is not in Damper.dlb; kept as stored")
                                    .arg(VCircDamper().label)))
        << recomputed.err.toStdString();
    auto loaded = LoadProjectFile(out);
    ASSERT_EQ(loaded->SupplyChain.Count(), 3);
    EXPECT_NEAR(loaded->SupplyChain.At(0)->attenuation[3], fresh.attenuation[3], 1e-9);
    EXPECT_EQ(loaded->SupplyChain.At(1)->attenuation[3], 1);

    // show takes it too.
    const QJsonObject shown = Show({"--recompute", "--data", data});
    EXPECT_NEAR(shown["supplycomp"].toArray()[0].toObject()["attenuation"].toArray()[3].toDouble(),
                fresh.attenuation[3], 1e-9);
}

namespace {

using test::BadInputCase;

struct ProjectCliBadInput : ProjectCli, ::testing::WithParamInterface<BadInputCase>
{
};

TEST_P(ProjectCliBadInput, FailsClearly)
{
    // broken.zs4 stops inside an element and empty.zs4 lacks a version element; room.zs4 comes
    // from the fixture.
    folder.write("broken.zs4", "<zentrasound><version>1.9</version><project>");
    folder.write("empty.zs4", "<zentrasound><project/></zentrasound>");
    const BadInputCase& c = GetParam();
    const QStringList args = QStringList(c.args).replaceInStrings(QStringLiteral("{dir}"), folder.root());
    SCOPED_TRACE(args.join(' ').toStdString());
    const auto r = test::RunCli(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(r.err.contains(QLatin1String(c.expected))) << r.err.toStdString();
}

const BadInputCase BadInputCases[] = {
    {"ShowBrokenXml", {"project", "show", "{dir}/broken.zs4"}, 1, "XML error"},
    {"ShowWithoutVersion", {"project", "show", "{dir}/empty.zs4"}, 1, "has no version"},
    {"ShowMissingFile", {"project", "show", "{dir}/none.zs4"}, 1, "cannot open"},
    {"ShowWithoutCatalogue",
     {"project", "show", "{dir}/room.zs4", "--data", "{dir}/nodata"},
     1,
     "Silencer.dlb"},
    {"RecalcWithoutOutput", {"project", "recalc", "{dir}/room.zs4"}, 2, "needs -o"},
    {"RecalcIntoAMissingFolder",
     {"project", "recalc", "{dir}/room.zs4", "-o", "{dir}/no/such/dir.zs4"},
     1,
     "cannot save"},
    {"UnknownProjectCommand", {"project", "open", "{dir}/room.zs4"}, 2, "project takes"},
};
INSTANTIATE_TEST_SUITE_P(, ProjectCliBadInput, ::testing::ValuesIn(BadInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every file of a folder with its bytes.
std::map<QString, QByteArray> FolderState(const test::TempFolder& folder)
{
    std::map<QString, QByteArray> state;
    for (const QString& name : QDir(folder.root()).entryList(QDir::Files | QDir::Hidden))
        state[name] = folder.read(name);
    return state;
}

} // namespace

TEST_F(ProjectCli, ReadingAnOldOutdoorRoomFileNeverWritesAFile)
{
    // A version 1.6 project whose room has attenuationtypeid 6; the checks below show it being
    // read as a surroundings calculation.
    const QByteArray original =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zentrasound><version>1.6</version>"
        "<project><calcmode>2</calcmode><local><roomname>Yard</roomname>"
        "<attenuationtypeid>6</attenuationtypeid></local></project>"
        "<supplycomp><s_component><classtype>VFanObject</classtype></s_component></supplycomp></zentrasound>";
    folder.write("outdoor.zs4", original);
    const QString old = folder.path("outdoor.zs4");
    const std::map<QString, QByteArray> before = FolderState(folder);
    const QString data = QStringLiteral(ZS_PROGRAM_DIR "/Data");
    // These read-only runs, including a selection that reads the project, must not rewrite the
    // project or add any file to the folder. Their exit codes are not checked.
    for (const QStringList& args :
         {QStringList{"project", "show", old}, QStringList{"project", "show", old, "--recalc"},
          QStringList{"select", "lw", "--data", data, "--kind", "Circ", "--diameter", "315", "--flow", "500",
                      "--pressure", "100", "--lwafter", "40", "--project", old, "--position", "0"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        test::RunCli(args);
        EXPECT_EQ(FolderState(folder), before);
    }
    // It is read as the surroundings calculation it becomes.
    const QJsonObject shown = QJsonDocument::fromJson(test::RunCli({"project", "show", old}).out).object();
    // calcmode reads as 5, and the room's name now appears under surrounding.
    EXPECT_EQ(shown["project"].toObject()["calcmode"].toInt(), 5);
    EXPECT_EQ(shown["surrounding"].toObject()["roomname"].toString(), QStringLiteral("Yard"));

    // Recalculating writes the file it is told to, nothing else.
    const QString out = folder.path("recalculated.zs4");
    const auto r = test::RunCli({"project", "recalc", old, "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::map<QString, QByteArray> after = FolderState(folder);
    // erase returns 1 only if recalculated.zs4 was created. With it removed, every other file must
    // be unchanged.
    EXPECT_EQ(after.erase(QStringLiteral("recalculated.zs4")), 1u);
    EXPECT_EQ(after, before);
    EXPECT_EQ(LoadProjectFile(out)->CalcMode, CalculationMode::Surroundings);
}

TEST_F(ProjectCli, ARecalculationThatCannotBeSavedKeepsTheOldFile)
{
    {
        auto project = LoadProjectFile(path);
        // An attenuation of -5000 makes the computed lwafter one that saving refuses.
        project->SupplyChain.At(1)->attenuation.fill(-5000);
        WriteProjectFile(*project, path);
    }
    const QString out = folder.path("out.zs4");
    // out.zs4 already holds text, so the test can see that it is neither replaced nor truncated.
    folder.write("out.zs4", "previous");
    const auto r = test::RunCli({"project", "recalc", path, "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("cannot save"))) << r.err.toStdString();
    // Components are counted from 1 in the message, so At(1) is component 2.
    EXPECT_TRUE(r.err.contains(QLatin1String("supply chain, component 2 (VCircStraight): lwafter")))
        << r.err.toStdString();
    EXPECT_EQ(folder.read("out.zs4"), "previous");
    // The input project is left as it was and still loads.
    EXPECT_NO_THROW(LoadProjectFile(path));
}
