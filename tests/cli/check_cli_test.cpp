/*
 * Drives the command-line tool's library check against the shipped catalogue and against
 * catalogues built in temporary folders, reading its JSON report, its readable table and its CSV
 * output. Each test starts the tool in a child process through RunCli and judges it by exit code,
 * standard output and standard error: 0 for a clean catalogue, 1 for flags or unreadable data, 2
 * for wrong usage. Json and FlaggedKeys pull the report object and the set of flagged product keys
 * out of that output. The fixture builders from the test headers supply healthy and deliberately
 * faulty silencer records.
 */
#include "library/libraryfile.h"
#include "library/stores.h"

#include "clitest.h"
#include "core/components/rectfixture.h"
#include "core/selection/checkfixture.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace zs;

namespace {

// Folder of the catalogue shipped with the program; ZS_PROGRAM_DIR must be a string literal, since
// it is joined to "/Data" by literal concatenation.
const QString ShippedData = QStringLiteral(ZS_PROGRAM_DIR "/Data");

// Output that is not a JSON object yields an empty object, so later lookups fail as missing values
// instead of crashing the test.
QJsonObject Json(const test::CliResult& r)
{
    return QJsonDocument::fromJson(r.out).object();
}

// A set, so a product flagged by several checks appears once; the healthy-product test only asks
// whether a key is flagged at all.
QSet<QString> FlaggedKeys(const QJsonObject& report)
{
    QSet<QString> keys;
    for (const QJsonValue flag : report.value("flags").toArray())
        keys.insert(flag.toObject().value("key").toString());
    return keys;
}

} // namespace

// Demands a pass with no flags and nothing unchecked, then rebuilds the expected family list from
// the library files themselves so the report can be compared family by family.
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
    // Together with the lookup below, the size check catches families the report leaves out or
    // adds.
    ASSERT_EQ(families.size(), expected.size());
    for (const QJsonValue value : families) {
        const QJsonObject f = value.toObject();
        const QString id = QStringLiteral("%1|%2|%3")
                               .arg(f.value("library").toString(), f.value("ClassName").toString(),
                                    f.value("ModelName").toString());
        ASSERT_TRUE(expected.contains(id)) << id.toStdString();
        EXPECT_EQ(f.value("products").toInt(), expected.value(id)) << id.toStdString();
        // A family carrying a note has only its product count compared; it has no cases or ranges
        // to check.
        if (f.contains("note"))
            continue; // a class the program makes nothing of
        EXPECT_GT(f.value("cases").toInt(), 0) << id.toStdString();
        const QJsonObject attenuation = f.value("attenuation").toObject();
        const QJsonObject generation = f.value("soundgeneration").toObject();
        const QJsonObject pressure = f.value("pressure").toObject();
        // The defaults -1 and 999 make a missing min or max fail instead of passing silently:
        // attenuation must lie within 0..60 dB and regenerated sound within 0..100 dB.
        EXPECT_GE(attenuation.value("min").toDouble(-1), 0) << id.toStdString();
        EXPECT_LE(attenuation.value("max").toDouble(999), 60) << id.toStdString();
        EXPECT_GE(generation.value("min").toDouble(-1), 0) << id.toStdString();
        EXPECT_LE(generation.value("max").toDouble(999), 100) << id.toStdString();
        EXPECT_GT(pressure.value("min").toDouble(), 0) << id.toStdString();
    }

    // The table a person reads states its conditions and ends without flags.
    const test::CliResult table = test::RunCli({"library", "check", "--data", ShippedData});
    // Without --json the same check prints a table; only these fixed phrases are pinned, not its
    // layout.
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QString text = QString::fromUtf8(table.out);
    EXPECT_TRUE(text.contains("Reference conditions:"));
    EXPECT_TRUE(text.contains("5 m/s in the connection"));
    EXPECT_TRUE(text.contains("No flags"));
}

// Three healthy records (30001, 30002, 32002) and four faulty ones go into one silencer library;
// each fault must be flagged under its product key with the right check and a reason quoting its
// numbers, and the healthy ones must stay unflagged.
TEST(CheckCli, PlantedFaultsAreFlaggedByProductAndReason)
{
    using test::CheckedBaffleSilencer;
    using test::CheckedCircSilencer;

    std::vector<VHashProduct> records;
    records.push_back(CheckedCircSilencer(30001, 600, test::ShortAttenuation));
    records.push_back(CheckedCircSilencer(30002, 900, test::LongAttenuation));
    // Longer, but 1 kHz attenuates less than the 900 mm product.
    RealSpectrum falling = test::LongAttenuation;
    // Band index 4 is 1000 Hz, matching the expected reason "36 dB at 900 mm, 30 dB at 1200 mm"
    // against the 900 mm product.
    falling[4] = 30;
    records.push_back(CheckedCircSilencer(30003, 1200, falling));
    RealSpectrum negative = test::ShortAttenuation;
    // Index 0 is the 63 Hz band, which the expected reason names as "-2 dB at 63 Hz".
    negative[0] = -2;
    records.push_back(CheckedCircSilencer(30004, 600, negative));
    records.back().Measures[0].ConnectionSizes[0] = 315;
    // Band 8 kHz aims at 200 dB at the origin of its straight line: it falls with length.
    records.push_back(CheckedBaffleSilencer(32001));
    records.back().CalcData.RectModel[5][7] = 200;
    records.push_back(CheckedBaffleSilencer(32002));
    // The program's default rows: narrow gaps reach its 60 dB cap at 1.5 m.
    records.push_back(CheckedBaffleSilencer(32003));
    records.back().CalcData.RectModel = test::DefaultRectRows();
    records.back().CalcData.ReferenceLength = 1200;

    test::TempFolder data;
    // The folder holds the silencer library alone.
    test::WriteCatalogue(data, SilencerFileName, records);

    const test::CliResult r = test::RunCli({"library", "check", "--data", data.root(), "--json"});
    // Exit code 1 reports that flags were raised, against 0 for the clean shipped catalogue.
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject report = Json(r);
    EXPECT_FALSE(report.value("passed").toBool());
    // With only one library written, exactly three entries must be listed as not checked.
    EXPECT_EQ(report.value("notChecked").toArray().size(), 3);

    // One expected flag: product key, check name and a fragment the reason must contain, so the
    // wording around the numbers is free to change.
    struct Expected
    {
        const char* key;
        const char* check;
        const char* reasonPart;
    };
    const Expected expected[] = {
        {"30003:0:0:0:0:0", "attenuationFallsWithLength", "at 1000 Hz: 36 dB at 900 mm, 30 dB at 1200 mm"},
        {"30004:0:0:0:0:0", "negativeAttenuation", "-2 dB at 63 Hz"},
        {"32001:0:0:0:0:0", "attenuationFallsWithLength", "at 8000 Hz"},
        {"32003:0:0:0:0:0", "attenuationBeyondFlankingLimit",
         "60 dB at 1000 Hz beyond the 55 dB flanking limit"},
    };
    const QJsonArray flags = report.value("flags").toArray();
    for (const Expected& e : expected) {
        // Matches key and check together, since one product may carry several flags; a miss stops
        // the test and prints the whole report.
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
    // These healthy products must not appear under any check.
    for (const char* healthy : {"30001:0:0:0:0:0", "30002:0:0:0:0:0", "32002:0:0:0:0:0"})
        EXPECT_FALSE(flagged.contains(QLatin1String(healthy))) << healthy << "\n" << r.out.toStdString();

    // The table lists each flag with its product key and reason.
    const test::CliResult table = test::RunCli({"library", "check", "--data", data.root()});
    EXPECT_EQ(table.exitCode, 1);
    const QString text = QString::fromUtf8(table.out);
    // The table line carries the key, class, model and quoted product name before the reason.
    EXPECT_TRUE(
        text.contains("30004:0:0:0:0:0  VCircSilencer CHK \"CHK 250-600\": negative attenuation -2 dB"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("32001:0:0:0:0:0  VRectSilencer RBK")) << text.toStdString();

    // As CSV the family table alone, a row per family, with the same exit code.
    const test::CliResult csv = test::RunCli({"library", "check", "--data", data.root(), "--csv"});
    EXPECT_EQ(csv.exitCode, 1);
    // ParseCsv closes a row only at a line break, so this count relies on the tool ending its last
    // row with a newline.
    const std::vector<QStringList> rows = test::ParseCsv(csv.out);
    ASSERT_EQ(rows.size(), 1 + static_cast<std::size_t>(report.value("families").toArray().size()));
    EXPECT_EQ(rows[0], (QStringList{"library", "class", "model", "products", "cases", "attenuation dB",
                                    "regenerated dB", "pressure Pa", "flags"}));
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 9) << row.join('|').toStdString();
    EXPECT_FALSE(csv.out.contains("Reference conditions")) << csv.out.toStdString();
}

// Each way the data folder can fail exits with 1 and names the cause on standard error: no
// library, a library that is not one, and four libraries without products; a stray argument is a
// usage error and exits with 2.
TEST(CheckCli, BadInputAndWrongUsage)
{
    test::TempFolder empty;
    test::CliResult r = test::RunCli({"library", "check", "--data", empty.root()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no catalogue library there")) << r.err.toStdString();
    // Nothing is printed on standard output when the check cannot start.
    EXPECT_TRUE(r.out.isEmpty());

    test::TempFolder corrupt;
    corrupt.write("Hood.dlb", QByteArray("not a library"));
    r = test::RunCli({"library", "check", "--data", corrupt.root()});
    EXPECT_EQ(r.exitCode, 1);
    // The message names the file that could not be read.
    EXPECT_TRUE(r.err.contains("Hood.dlb")) << r.err.toStdString();

    test::TempFolder noProducts;
    for (const char* name : {"Silencer.dlb", "KLIMOR.dlb", "Damper.dlb", "Hood.dlb"})
        test::WriteCatalogue(noProducts, name, {});
    r = test::RunCli({"library", "check", "--data", noProducts.root()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("the catalogue holds no products")) << r.err.toStdString();

    r = test::RunCli({"library", "check", "--data", ShippedData, "extra"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("unexpected argument \"extra\"")) << r.err.toStdString();
}

TEST(CheckCli, ALibraryWithBytesLeftOverIsReportedAndFails)
{
    // The shipped silencer library with the version of its first record
    // changed to 1: the record reads short and the rest is out of step. The
    // data block starts at byte 34 with the record count.
    QFile shipped(QDir(ShippedData).filePath(QStringLiteral("Silencer.dlb")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray silencers = shipped.readAll();
    // The record count is read as a little-endian 32-bit integer so the expected message can quote
    // it.
    const qint32 count = qFromLittleEndian<qint32>(silencers.constData() + 34);
    // Offset 38 is 34 plus the four bytes of the count.
    silencers[38] = 1;
    test::TempFolder data;
    data.write(QStringLiteral("Silencer.dlb"), silencers);
    const QString file = data.path(QStringLiteral("Silencer.dlb"));
    const QString expected = QStringLiteral("%1: ").arg(file);
    const QString afterRecords =
        QStringLiteral("bytes are left in the data block after its %1 records").arg(count);

    // Both the check and the list command must reject the same file with the same message,
    // prefixed by its path, and print nothing on standard output.
    for (const QStringList& args :
         {QStringList{"library", "check", "--data", data.root()}, QStringList{"library", "list", file}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const test::CliResult r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(expected) && r.err.contains(afterRecords)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}
