/*
 * Runs the command-line tool against a temporary data folder and checks the warnings it adds to
 * its JSON output when a silencer, a damper or a room value lies outside what was measured or
 * allowed. Before each test the fixture writes one silencer catalogue and one damper catalogue.
 * RunJson runs the tool and parses its standard output. Component writes a component description
 * to a file and runs the component command on it. OnlyWarning pulls the single warning out of a
 * result.
 */
#include "clitest.h"

#include "components/circsilencer.h"
#include "components/devices.h"
#include "library/libraryfile.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "room/local.h"

#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace zs;

namespace {

// A measured circular silencer (100 and 200 l/s) and a damper that gives
// 0.001 q² Pa fully open and 0.004 q² Pa half open, measured from 100 to 400 l/s.
struct WarningsCli : ::testing::Test
{
    // Declared before settings, so data.root() already exists when settings is built; members are
    // initialised in declaration order.
    test::TempFolder data;
    ScopedSettingsFolder settings{data.root()};

    void SetUp() override
    {
        const VHashProduct silencer = test::MeasuredCircularSilencer();
        data.write(QStringLiteral("Silencer.dlb"), WriteLibraryRecords({&silencer}));

        // Product 9001 is the id that the damper component's hkey refers to in
        // DamperBelowItsOpenCurve.
        VHashProduct damper;
        damper.ProductId = 9001;
        damper.ClassName = QStringLiteral("VCircDamper");
        damper.Curves = {test::SquareLawCurve(1, 0.001, 100, 400), test::SquareLawCurve(3, 0.004, 100, 400)};
        data.write(QStringLiteral("Damper.dlb"), WriteLibraryRecords({&damper}));
    }

    // The silencer and component runs name the test's catalogue; project show needs none.
    QJsonObject RunJson(const QStringList& args)
    {
        const auto r = test::RunCli(args);
        // A non-zero exit is reported, but the test goes on. If the output is not a JSON object,
        // fromJson yields a null document and an empty object is returned.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    QJsonObject Component(const QJsonObject& component)
    {
        // Each call overwrites the same component.json, so a test can change one value and run
        // again.
        data.write(QStringLiteral("component.json"), QJsonDocument(component).toJson());
        return RunJson({"component", data.path(QStringLiteral("component.json")), "--data", data.root()});
    }
};

// The one warning of a result: its field and text.
std::pair<QString, QString> OnlyWarning(const QJsonObject& result)
{
    const QJsonArray warnings = result.value(QStringLiteral("warnings")).toArray();
    // A count other than one fails the test here.
    EXPECT_EQ(warnings.size(), 1);
    const QJsonObject first = warnings.first().toObject();
    return {first.value(QStringLiteral("field")).toString(), first.value(QStringLiteral("text")).toString()};
}

} // namespace

TEST_F(WarningsCli, SilencerOutsideItsMeasuredFlows)
{
    const QStringList args{"silencer", "--data",     data.root(), "--product",
                           "20001",    "--diameter", "250",       "--flow"};
    // 150 l/s lies inside the measured 100 to 200 l/s, so no warnings key is written at all.
    EXPECT_FALSE(RunJson(args + QStringList{"150"}).contains(QStringLiteral("warnings")));
    const auto [field, text] = OnlyWarning(RunJson(args + QStringList{"300"}));
    EXPECT_EQ(field, QStringLiteral("flow"));
    // 4.1 m/s is the duct velocity at the highest measured flow: 0.2 m³/s over π·0.125² = 0.0491
    // m² gives 4.07 m/s at the 250 mm diameter.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("flow 300 l/s is above the highest measured 200 l/s (4.1 m/s)")))
        << text.toStdString();
}

TEST_F(WarningsCli, DamperBelowItsOpenCurve)
{
    // Fully open the damper gives 40 Pa at 200 l/s.
    QJsonObject damper{
        {"classtype", "VCircDamper"}, {"hkey", "9001:0:0:0:0:0"}, {"flow", 200}, {"pressure", 60}};
    // 60 Pa lies between the open curve (0.001·200² = 40 Pa) and the half open one (0.004·200² =
    // 160 Pa), so there is no warning.
    EXPECT_FALSE(Component(damper).contains(QStringLiteral("warnings")));
    // 20 Pa is below what the fully open damper gives at 200 l/s, so one pressure warning follows.
    damper.insert(QStringLiteral("pressure"), 20);
    const auto [field, text] = OnlyWarning(Component(damper));
    EXPECT_EQ(field, QStringLiteral("pressure"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("pressure drop 20 Pa is below 40 Pa"))) << text.toStdString();
}

TEST_F(WarningsCli, ProjectShowWarnsPerComponentAndRoom)
{
    const QString path = data.path(QStringLiteral("room.zs4"));
    {
        VProject p;
        ScopedCurrentProject current(p);
        p.CalcMode = CalculationMode::Room;
        // A silencer read back with its measured points, at 250 l/s.
        auto silencer = std::make_unique<VCircSilencer>();
        silencer->InnerDIM = 250;
        // 250 l/s is above the higher measured point of 200 l/s, which brings the flow warning
        // checked below.
        silencer->flow = 250;
        silencer->Pressure_q1 = 100;
        silencer->Pressure_q2 = 200;
        silencer->Pressure_dp1 = 20;
        silencer->Pressure_dp2 = 80;
        p.SilencerList.Append(std::move(silencer));
        p.SupplyChain.Append(std::make_unique<VGenericDiffusor>());
        p.Room->scount = 1;
        p.Room->SetSupplyDevices(VGenericDiffusor());
        // An alfavalue of 0 is what the local room's single warning names.
        p.Room->alfavalue = 0;
        WriteProjectFile(p, path);
    }
    const QJsonObject shown = RunJson({"project", "show", path});
    // Each component list and each room part carries its own warnings array, so every one is
    // checked separately.
    EXPECT_EQ(OnlyWarning(shown.value("silencercomp").toArray().first().toObject()).first,
              QStringLiteral("flow"));
    EXPECT_FALSE(shown.value("supplycomp").toArray().first().toObject().contains(QStringLiteral("warnings")));
    EXPECT_EQ(OnlyWarning(shown.value("local").toObject()).first, QStringLiteral("alfavalue"));
    EXPECT_FALSE(shown.value("surrounding").toObject().contains(QStringLiteral("warnings")));
}
