#include "library/libraryfile.h"

#include "clitest.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace zs;

namespace {

const QString ShippedData = QStringLiteral(ZS_PROGRAM_DIR "/Data");

QJsonObject Json(const test::CliResult& r)
{
    return QJsonDocument::fromJson(r.out).object();
}

// A measured circular silencer of 250 mm that passes every check at 5 m/s.
VHashProduct Measured(std::int32_t id, int length, const RealSpectrum& attenuation)
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("CHK");
    p.ProductName = QStringLiteral("CHK 250-%1").arg(length);
    p.Attenuation = attenuation;
    p.FlowPoint1 = 196;
    p.FlowPoint2 = 491;
    p.PressurePoint1 = 1.6;
    p.PressurePoint2 = 9.3;
    TMeasure m;
    m.ConnectionSizes = {250, 0, 0, 0, 0, 0};
    m.OuterSizes1 = {360, 0, 0, 0, 0, 0};
    m.Lengths = {static_cast<double>(length), 0, 0, 0, 0, 0};
    p.Measures = {m};
    p.CalcData.GenerationRows[4] = {50, 50, 50, 50, 50, 50, 50, 50};
    p.CalcData.GenerationRows[5] = {-10, -10, -10, -10, -10, -10, -10, -10};
    return p;
}

// A straight baffle silencer with the default coefficient rows.
VHashProduct Baffles(std::int32_t id)
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VRectSilencer");
    p.ModelName = QStringLiteral("RBK");
    p.ProductName = QStringLiteral("RBK W H L C");
    p.CodePrefix = QStringLiteral("R");
    p.MinBaffleThickness = 100;
    p.MaxBaffleThickness = 300;
    p.InletLossFactor = 0.5;
    p.BaffleThickness = 200;
    p.CalcData.MinGap = 50;
    p.CalcData.MaxGap = 250;
    p.CalcData.RectModel = {{
        {0.15, 2.97, 23.76, 363, 4050, 3000, 2160, 1624},
        {1.22, 0.713, 0.5, 0.215, 0, 0, 0, 0},
        {-0.7, -0.524, -0.6, -0.76, -1, -1, -1, -1},
        {-0.21, -0.141, -0.12, -0.76, 0, 0, 0, 0},
        {-300, -300, -100, -300, -200, -100, -350, -350},
        {1, 0, 0, 0, 0, 3, 2, 2},
        {0, 0, 75, 90, 83, 66, 66, 66},
        {0, 0, 0, 0, 0, 0, -0.1875, -0.0625},
        {0, 0, 1000, 1000, 50, 44, 43.375, 28.125},
        {},
    }};
    p.CalcData.ReferenceLength = 1200;
    p.CalcData.StandardLengths = {500, 1000, 1500};
    for (const std::size_t row : {0, 2})
        p.CalcData.GenerationRows[row] = {55, 55, 55, 55, 55, 55, 55, 55};
    for (const std::size_t row : {1, 3})
        p.CalcData.GenerationRows[row] = {-5, -5, -6, -8, -10, -14, -18, -24};
    return p;
}

QSet<QString> FlaggedKeys(const QJsonObject& report)
{
    QSet<QString> keys;
    for (const QJsonValue flag : report.value("flags").toArray())
        keys.insert(flag.toObject().value("key").toString());
    return keys;
}

} // namespace

TEST(CheckCli, ShippedCatalogueIsPlausibleFamilyByFamily)
{
    const test::CliResult r = test::RunCli({"library", "check", "--data", ShippedData, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QJsonObject report = Json(r);
    EXPECT_TRUE(report.value("passed").toBool());
    EXPECT_TRUE(report.value("flags").toArray().isEmpty());
    EXPECT_TRUE(report.value("notChecked").toArray().isEmpty());

    // One entry per class and model of each library, holding all its products.
    QHash<QString, int> expected;
    for (const char* name : {"Silencer.dlb", "KLIMOR.dlb", "Damper.dlb", "Hood.dlb"}) {
        QFile file(QDir(ShippedData).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QSet<QString> keys;
        for (const VHashProduct& p : ReadLibraryRecords(file.readAll()))
            if (p.ProductId != 0 && !keys.contains(ProductKey(p))) {
                keys.insert(ProductKey(p));
                ++expected[QStringLiteral("%1|%2|%3").arg(QLatin1String(name), p.ClassName, p.ModelName)];
            }
    }
    const QJsonArray families = report.value("families").toArray();
    ASSERT_EQ(families.size(), expected.size());
    for (const QJsonValue value : families) {
        const QJsonObject f = value.toObject();
        const QString id = QStringLiteral("%1|%2|%3")
                               .arg(f.value("library").toString(), f.value("ClassName").toString(),
                                    f.value("ModelName").toString());
        ASSERT_TRUE(expected.contains(id)) << id.toStdString();
        EXPECT_EQ(f.value("products").toInt(), expected.value(id)) << id.toStdString();
        if (f.contains("note"))
            continue; // a class the program makes nothing of
        EXPECT_GT(f.value("cases").toInt(), 0) << id.toStdString();
        const QJsonObject attenuation = f.value("attenuation").toObject();
        const QJsonObject generation = f.value("soundgeneration").toObject();
        const QJsonObject pressure = f.value("pressure").toObject();
        EXPECT_GE(attenuation.value("min").toDouble(-1), 0) << id.toStdString();
        EXPECT_LE(attenuation.value("max").toDouble(999), 60) << id.toStdString();
        EXPECT_GE(generation.value("min").toDouble(-1), 0) << id.toStdString();
        EXPECT_LE(generation.value("max").toDouble(999), 100) << id.toStdString();
        EXPECT_GT(pressure.value("min").toDouble(), 0) << id.toStdString();
    }

    // The table a person reads states its conditions and ends without flags.
    const test::CliResult table = test::RunCli({"library", "check", "--data", ShippedData});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QString text = QString::fromUtf8(table.out);
    EXPECT_TRUE(text.contains("Reference conditions:"));
    EXPECT_TRUE(text.contains("5 m/s in the connection"));
    EXPECT_TRUE(text.contains("No flags"));
}

TEST(CheckCli, PlantedFaultsAreFlaggedByProductAndReason)
{
    const RealSpectrum shortAttenuation{3, 6, 12, 20, 26, 24, 18, 12};
    const RealSpectrum longAttenuation{4, 8, 16, 28, 36, 33, 25, 17};

    std::vector<VHashProduct> records;
    records.push_back(Measured(30001, 600, shortAttenuation));
    records.push_back(Measured(30002, 900, longAttenuation));
    // Longer, but 1 kHz attenuates less than the 900 mm product.
    RealSpectrum falling = longAttenuation;
    falling[4] = 30;
    records.push_back(Measured(30003, 1200, falling));
    RealSpectrum negative = shortAttenuation;
    negative[0] = -2;
    records.push_back(Measured(30004, 600, negative));
    records.back().Measures[0].ConnectionSizes[0] = 315;
    RealSpectrum notANumber = shortAttenuation;
    notANumber[2] = std::numeric_limits<double>::quiet_NaN();
    records.push_back(Measured(30005, 600, notANumber));
    records.back().Measures[0].ConnectionSizes[0] = 400;
    records.push_back(Measured(30006, 600, shortAttenuation));
    records.back().ClassName = QStringLiteral("VCircSilencr");
    // Band 8 kHz aims at 200 dB at the origin of its straight line: it falls with length.
    records.push_back(Baffles(32001));
    records.back().CalcData.RectModel[5][7] = 200;
    records.push_back(Baffles(32002));

    std::vector<const VHashProduct*> pointers;
    for (const VHashProduct& p : records)
        pointers.push_back(&p);
    test::TempFolder data;
    data.write("Silencer.dlb", WriteLibraryRecords(pointers));

    const test::CliResult r = test::RunCli({"library", "check", "--data", data.root(), "--json"});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject report = Json(r);
    EXPECT_FALSE(report.value("passed").toBool());
    EXPECT_EQ(report.value("notChecked").toArray().size(), 3);

    struct Expected
    {
        const char* key;
        const char* check;
        const char* reasonPart;
    };
    const Expected expected[] = {
        {"30003:0:0:0:0:0", "attenuationFallsWithLength", "at 1000 Hz: 36 dB at 900 mm, 30 dB at 1200 mm"},
        {"30004:0:0:0:0:0", "negativeAttenuation", "-2 dB at 63 Hz"},
        {"30005:0:0:0:0:0", "nonFiniteField", "Attenuation[2] is NaN"},
        {"30006:0:0:0:0:0", "unsupportedClass", "VCircSilencr"},
        {"32001:0:0:0:0:0", "attenuationFallsWithLength", "at 8000 Hz"},
    };
    const QJsonArray flags = report.value("flags").toArray();
    for (const Expected& e : expected) {
        const auto match = std::find_if(flags.begin(), flags.end(), [&](const QJsonValue& v) {
            const QJsonObject f = v.toObject();
            return f.value("key").toString() == QLatin1String(e.key) &&
                   f.value("check").toString() == QLatin1String(e.check);
        });
        ASSERT_NE(match, flags.end()) << e.key << " " << e.check << "\n" << r.out.toStdString();
        const QString reason = match->toObject().value("reason").toString();
        EXPECT_TRUE(reason.contains(QLatin1String(e.reasonPart))) << reason.toStdString();
    }
    const QSet<QString> flagged = FlaggedKeys(report);
    for (const char* healthy : {"30001:0:0:0:0:0", "30002:0:0:0:0:0", "32002:0:0:0:0:0"})
        EXPECT_FALSE(flagged.contains(QLatin1String(healthy))) << healthy << "\n" << r.out.toStdString();

    // The table lists each flag with its product key and reason.
    const test::CliResult table = test::RunCli({"library", "check", "--data", data.root()});
    EXPECT_EQ(table.exitCode, 1);
    const QString text = QString::fromUtf8(table.out);
    EXPECT_TRUE(
        text.contains("30004:0:0:0:0:0  VCircSilencer CHK \"CHK 250-600\": negative attenuation -2 dB"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("32001:0:0:0:0:0  VRectSilencer RBK")) << text.toStdString();
}

TEST(CheckCli, BadInputAndWrongUsage)
{
    test::TempFolder empty;
    test::CliResult r = test::RunCli({"library", "check", "--data", empty.root()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no catalogue library there")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    test::TempFolder corrupt;
    corrupt.write("Hood.dlb", QByteArray("not a library"));
    r = test::RunCli({"library", "check", "--data", corrupt.root()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Hood.dlb")) << r.err.toStdString();

    r = test::RunCli({"library", "check", "--data", ShippedData, "extra"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("unexpected argument \"extra\"")) << r.err.toStdString();
}
