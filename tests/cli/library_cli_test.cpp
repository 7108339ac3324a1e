/*
 * Runs the command-line tool's library subcommands (dump, build and list) through test::RunCli and
 * checks their exit code, standard output and error text. Library images are built in memory by
 * WriteLibraryRecords from VHashProduct records, written into a test::TempFolder and passed to the
 * tool by path. Dump output is parsed as JSON, and its key order is compared with a tStringHash
 * loaded by ReadLibrary. Failure cases are table-driven: each BadInputCase gives arguments with a
 * {dir} placeholder, an exit code, and a fragment the error text must contain.
 */
#include "clitest.h"

#include "library/hashtable.h"
#include "library/libraryfile.h"

#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace zs;

namespace {

using test::CliResult;

CliResult RunCli(const QStringList& args)
{
    return test::RunCli(args);
}

// Makes a silencer record with a value in each kind of field the library format carries: strings
// with a non-ASCII character, the 8-band attenuation, part of the StandardLengths and DuctRows
// tables, and one curve. A dump or round trip therefore touches all of them. ModelName includes
// the id, which later tests read back as "CS 10" and so on.
VHashProduct Silencer(std::int32_t id, std::int16_t keyPartA = 0)
{
    VHashProduct p;
    p.ProductId = id;
    p.KeyPartA = keyPartA;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("CS %1").arg(id);
    p.ProductName = QStringLiteral("CS-%1-\u00f8D-L").arg(id);
    p.Attenuation = {1.5, 3, 6, 12, 18, 16, 10, 7.25};
    p.CalcData.StandardLengths = {600, 900, 1200};
    // Only one DuctRows cell is set, and the version-one test checks that this same cell reads
    // back as zeros.
    p.CalcData.DuctRows[1][3] = {1, 2, 3, 4};
    TCurve c;
    c.CurveId = 1;
    c.BandSlope = {1, 2, 3, 4, 5, 6, 7, 8};
    p.Curves = {c};
    return p;
}

// Holds pointers into records, so the vector must outlive the call. Records are written in vector
// order, which the dump keeps as file order.
QByteArray Image(const std::vector<VHashProduct>& records)
{
    std::vector<const VHashProduct*> pointers;
    for (const auto& p : records)
        pointers.push_back(&p);
    return WriteLibraryRecords(pointers);
}

} // namespace

TEST(LibraryCli, DumpListsRecordsInFileOrderAndKeysInStoreOrder)
{
    // 1600 products: a 2000-bucket store grows while loading them.
    std::vector<VHashProduct> records;
    // i % 3 spreads the products over three keyPartA values; for example, i = 4 gives product 1004
    // with keyPartA 1.
    for (int i = 0; i < 1600; ++i)
        records.push_back(Silencer(1000 + i, static_cast<std::int16_t>(i % 3)));
    VHashProduct lower;
    lower.ProductId = 1;
    lower.KeyText = QStringLiteral("own-fan");
    // upper is a copy of lower that differs only in the case of KeyText and in ModelName.
    VHashProduct upper = lower;
    upper.KeyText = QStringLiteral("OWN-FAN");
    upper.ModelName = QStringLiteral("replaces the first");
    records.push_back(lower);
    records.push_back(VHashProduct()); // empty record
    records.push_back(upper);

    test::TempFolder folder;
    folder.write("Silencer.dlb", Image(records));
    const CliResult r = RunCli({"library", "dump", folder.path("Silencer.dlb")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(r.out).object();

    const QJsonArray jsonRecords = dump.value("records").toArray();
    // records lists every record in file order, including the empty one and both own-fan
    // spellings: 1600 + 3 = 1603.
    ASSERT_EQ(jsonRecords.size(), 1603);
    EXPECT_EQ(jsonRecords[0].toObject().value("key").toString(), QStringLiteral("1000:0:0:0:0:0"));
    // Index 1601 is the empty record, which dumps as ProductId alone. Index 1600 keeps the
    // lower-case key text it was written with.
    EXPECT_EQ(jsonRecords[1601].toObject(), QJsonObject({{"ProductId", 0}}));
    EXPECT_EQ(jsonRecords[1600].toObject().value("key").toString(), QStringLiteral("own-fan"));
    EXPECT_EQ(
        jsonRecords[5].toObject().value("CalcData").toObject().value("StandardLengths").toArray().size(), 10);
    // The count is two less than the 1603 records, so it follows keys rather than records: the
    // empty record and one of the two own-fan spellings add none.
    EXPECT_EQ(dump.value("count").toInt(), 1601);

    // Loads the same file into a 2000-bucket store, which the test expects to grow to 4001
    // buckets. The dump's keys must match this store's iteration order exactly.
    tStringHash store(2000);
    ReadLibrary(store, folder.path("Silencer.dlb"));
    EXPECT_EQ(store.BucketCount(), 4001);
    QJsonArray expectedKeys;
    store.ForEach([&](const QString& key, const VHashProduct&) { expectedKeys.append(key); });
    EXPECT_EQ(dump.value("keys").toArray(), expectedKeys);

    // Another capacity gives another order of the same keys.
    const CliResult small = RunCli({"library", "dump", folder.path("Silencer.dlb"), "--capacity", "7"});
    ASSERT_EQ(small.exitCode, 0);
    const QJsonArray smallKeys = QJsonDocument::fromJson(small.out).object().value("keys").toArray();
    EXPECT_EQ(smallKeys.size(), expectedKeys.size());
    EXPECT_NE(smallKeys, expectedKeys);
}

TEST(LibraryCli, DumpThenBuildGivesTheSameFile)
{
    // A silencer, an empty record and a second silencer. The values set below are ones that a pass
    // through JSON text could alter.
    std::vector<VHashProduct> records{Silencer(18166, 1), VHashProduct(), Silencer(97158)};
    // Non-ASCII text, a quote and a backslash must survive JSON escaping and unescaping.
    records[0].ProductName = QStringLiteral("\u20ac \u00b3 \u00e4 quote\" back\\slash");
    // NaN, negative infinity and 0.1 + 0.2 (whose shortest exact decimal is 0.30000000000000004)
    // are not plain JSON numbers. The byte comparison at the end shows that dump and build carry
    // them exactly.
    records[2].Reserved5[3] = std::numeric_limits<double>::quiet_NaN();
    records[2].Spectra[2][7] = -std::numeric_limits<double>::infinity();
    records[2].NominalFlow = 0.1 + 0.2;
    test::TempFolder folder;
    const QByteArray original = Image(records);
    folder.write("in.dlb", original);

    const CliResult dump = RunCli({"library", "dump", folder.path("in.dlb")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    folder.write("in.json", dump.out);
    const CliResult build =
        RunCli({"library", "build", folder.path("in.json"), "-o", folder.path("out.dlb")});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    // The rebuilt file must equal the written image byte for byte, not just decode to equal
    // records.
    EXPECT_EQ(folder.read("out.dlb"), original);
}

TEST(LibraryCli, DumpReadsOlderRecordsAndSkipsAResourceHeader)
{
    test::TempFolder folder;
    // VersionOneLibrary writes the older record format. The second file puts a fixed block of
    // header bytes in front of a current image.
    folder.write("old.dlb", test::VersionOneLibrary(Silencer(31)));
    folder.write("header.dlb",
                 QByteArray("\xff\x0a\x00SILENCER\x00\x30\x10\x28\x00\x00\x00", 18) + Image({Silencer(32)}));
    const CliResult old = RunCli({"library", "dump", folder.path("old.dlb")});
    ASSERT_EQ(old.exitCode, 0) << old.err.toStdString();
    const QJsonObject record =
        QJsonDocument::fromJson(old.out).object().value("records").toArray()[0].toObject();
    EXPECT_EQ(record.value("Version").toInt(), 1);
    EXPECT_EQ(record.value("ModelName").toString(), QStringLiteral("CS 31"));
    // The {1, 2, 3, 4} that Silencer puts in DuctRows[1][3] reads back as zeros from the
    // version-one record.
    EXPECT_EQ(record.value("CalcData").toObject().value("DuctRows").toArray()[1].toArray()[3],
              QJsonArray({0, 0, 0, 0}));

    const CliResult header = RunCli({"library", "dump", folder.path("header.dlb")});
    ASSERT_EQ(header.exitCode, 0) << header.err.toStdString();
    // The header is skipped, so the single record after it is read and keyed as product 32.
    EXPECT_EQ(QJsonDocument::fromJson(header.out).object().value("keys").toArray(),
              QJsonArray({"32:0:0:0:0:0"}));
}

namespace {

using test::BadInputCase;

// Writes one file per failure kind into a fresh folder before each case. The cases reach these
// files through {dir}.
class LibraryCliBadInput : public ::testing::TestWithParam<BadInputCase>
{
protected:
    test::TempFolder folder;

    void SetUp() override
    {
        folder.write("bad.dlb", "TPF0 this is no library");
        const VHashProduct p = Silencer(5);
        // The first 200 bytes of a one-record image, which the error text reports as a cut data
        // block.
        folder.write("short.dlb", Image({p}).left(200));
        // Two records of 3644 bytes, only the first of them counted (the
        // count is the first number of the data block, at byte 34).
        QByteArray leftover = Image({p, p});
        // Declaring one record where two follow leaves the second record's 3644 bytes unread,
        // which the leftover message reports.
        leftover[34] = 1;
        folder.write("leftover.dlb", leftover);
        // bad.json has two attenuation bands instead of 8, unknown.json misspells Attenuation, and
        // broken.json ends inside the array.
        folder.write("bad.json", "{\"records\": [{\"ProductId\": 5, \"Attenuation\": [1, 2]}]}");
        folder.write("unknown.json", "{\"records\": [{\"ProductId\": 5, \"Atenuation\": []}]}");
        folder.write("broken.json", "{\"records\": [");
        VHashProduct damper = Silencer(40001);
        damper.ClassName = QStringLiteral("VCircDamper");
        // A library without silencers, for the list options that choose among silencers.
        folder.write("damper.dlb", Image({damper}));
    }
};

TEST_P(LibraryCliBadInput, FailsWithOneClearMessage)
{
    const BadInputCase& c = GetParam();
    // Puts this fixture's folder in place of each {dir}.
    const QStringList args = QStringList(c.args).replaceInStrings(QStringLiteral("{dir}"), folder.root());
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // On failure, nothing may go to standard output, and the error must start with the tool's
    // name.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zentrasound-cli: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.expected))) << r.err.toStdString();
    // No case may leave an output file behind, including the build cases that name x.dlb.
    EXPECT_FALSE(QFile::exists(folder.path("x.dlb")));
}

// In this table, exit code 1 goes with a file or its data failing, and 2 goes with a command line
// the tool rejects.
const BadInputCase BadInputCases[] = {
    {"DumpOfNoLibrary", {"library", "dump", "{dir}/bad.dlb"}, 1, "bad.dlb: "},
    {"DumpOfACutLibrary", {"library", "dump", "{dir}/short.dlb"}, 1, "short.dlb: the data block of"},
    {"DumpOfAMissingFile", {"library", "dump", "{dir}/none.dlb"}, 1, "none.dlb: cannot open"},
    {"DumpOfALibraryWithBytesLeftOver",
     {"library", "dump", "{dir}/leftover.dlb"},
     1,
     "leftover.dlb: 3644 bytes are left in the data block after its 1 record"},
    {"BuildWithTwoAttenuationBands",
     {"library", "build", "{dir}/bad.json", "-o", "{dir}/x.dlb"},
     1,
     "\"Attenuation\" must be an array of 8"},
    {"BuildWithAnUnknownField",
     {"library", "build", "{dir}/unknown.json", "-o", "{dir}/x.dlb"},
     1,
     "unknown field \"Atenuation\""},
    {"BuildFromBrokenJson",
     {"library", "build", "{dir}/broken.json", "-o", "{dir}/x.dlb"},
     1,
     "not valid JSON"},
    {"BuildWithoutOutput", {"library", "build", "{dir}/bad.json"}, 2, "needs -o"},
    {"DumpWithoutFile", {"library", "dump"}, 2, "missing library file"},
    {"CapacityNotANumber", {"library", "dump", "{dir}/bad.dlb", "--capacity", "zero"}, 2, "--capacity"},
    {"UnknownLibraryCommand", {"library", "shred"}, 2, "library takes"},
    {"UnknownCommand", {"frobnicate"}, 2, "unknown command"},
    {"KindOfALibraryWithoutSilencers",
     {"library", "list", "{dir}/damper.dlb", "--kind", "Circ"},
     1,
     "damper.dlb holds no silencers; --kind chooses among the silencers of a silencer library"},
    {"UnknownKind", {"library", "list", "{dir}/damper.dlb", "--kind", "C"}, 2, "--kind takes Circ, CircBend"},
    {"DiameterOfARectangularKind",
     {"library", "list", "{dir}/damper.dlb", "--kind", "Rect", "--diameter", "315"},
     2,
     "--diameter is the connection of the circular kinds"},
    {"UnknownListOrder",
     {"library", "list", "{dir}/damper.dlb", "--sort", "price"},
     2,
     "--sort takes name or key"},
    {"ListAsJsonAndCsv",
     {"library", "list", "{dir}/damper.dlb", "--json", "--csv"},
     2,
     "either --json or --csv"},
};
// Uses each case's name as the name of its test instance.
INSTANTIATE_TEST_SUITE_P(, LibraryCliBadInput, ::testing::ValuesIn(BadInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(LibraryCli, ListShowsProductsInStoreOrder)
{
    test::TempFolder folder;
    folder.write("lib.dlb", Image({Silencer(10), Silencer(11)}));
    const CliResult r = RunCli({"library", "list", folder.path("lib.dlb"), "--json"});
    ASSERT_EQ(r.exitCode, 0);
    // With --json, products come out in store order, and the test expects product 10 first.
    const QJsonArray products = QJsonDocument::fromJson(r.out).object().value("products").toArray();
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(products[0].toObject().value("ModelName").toString(), QStringLiteral("CS 10"));
    // Without --json, the table output carries a product count.
    const CliResult table = RunCli({"library", "list", folder.path("lib.dlb")});
    EXPECT_TRUE(table.out.contains("2 products"));
}

namespace {

// A circular silencer with its connection and name.
VHashProduct Connected(std::int32_t id, const char* className, int diameter, const char* name)
{
    VHashProduct p = Silencer(id);
    p.ClassName = QLatin1String(className);
    p.ProductName = QString::fromUtf8(name);
    TMeasure m;
    // The diameter goes into the first of the six connection sizes, which is where these tests
    // expect --diameter to find it.
    m.ConnectionSizes = {diameter, 0, 0, 0, 0, 0};
    p.Measures = {m};
    return p;
}

class LibraryListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four products with ids 21 to 24. The names mix upper and lower case and include a comma
        // and quotes, to test sorting and CSV quoting.
        folder.write("lib.dlb", Image({Connected(21, "VCircSilencer", 315, "b 315"),
                                       Connected(22, "VCircSilencer", 250, "A 250"),
                                       Connected(23, "VCircBendSilencer", 315, "Bend 315"),
                                       Connected(24, "VRectSilencer", 0, "Quiet, \"wide\"")}));
    }

    // The product names `library list` prints with these options.
    QStringList Names(const QStringList& options)
    {
        const CliResult r =
            RunCli(QStringList{"library", "list", folder.path("lib.dlb"), "--json"} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList names;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out).object().value("products").toArray())
            names << v.toObject().value("ProductName").toString();
        return names;
    }

    test::TempFolder folder;
};

} // namespace

TEST_F(LibraryListTest, KindAndDiameterFilter)
{
    // --kind Circ keeps VCircSilencer but not VCircBendSilencer, so of the two 315 products only
    // "b 315" remains.
    EXPECT_EQ(Names({"--kind", "Circ", "--diameter", "315"}), QStringList{"b 315"});
    EXPECT_EQ(Names({"--kind", "CircBend"}), QStringList{"Bend 315"});
    EXPECT_EQ(Names({"--kind", "Rect"}), QStringList{"Quiet, \"wide\""});
    // --diameter without --kind keeps both circular 315 products. Name order is not plain code
    // order: 'B' comes before 'b' there, yet "b 315" is listed first.
    EXPECT_EQ(Names({"--diameter", "315", "--sort", "name"}), (QStringList{"b 315", "Bend 315"}));
    // A kind that no product has gives an empty list with exit code 0.
    EXPECT_TRUE(Names({"--kind", "RectBend"}).isEmpty());
    // Key order follows ids 21 to 24, which differs from name order.
    EXPECT_EQ(Names({"--sort", "key"}), (QStringList{"b 315", "A 250", "Bend 315", "Quiet, \"wide\""}));
}

TEST_F(LibraryListTest, CsvHasTheTableColumnsAndNoSummary)
{
    const CliResult csv = RunCli({"library", "list", folder.path("lib.dlb"), "--sort", "name", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const std::vector<QStringList> rows = test::ParseCsv(csv.out);
    // A header row plus the four products, with no summary line.
    ASSERT_EQ(rows.size(), 5u) << csv.out.toStdString();
    EXPECT_EQ(rows[0], (QStringList{"key", "class", "model", "product name"}));
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 4) << row.join('|').toStdString();
    // Sorted by name, product 22 ("A 250") comes first.
    EXPECT_EQ(rows[1], (QStringList{"22:0:0:0:0:0", "VCircSilencer", "CS 22", "A 250"}));
    EXPECT_EQ(rows[4][3], QStringLiteral("Quiet, \"wide\""));
    // The raw output quotes the field and doubles its inner quotes, and ParseCsv undoes that.
    EXPECT_TRUE(csv.out.contains("\"Quiet, \"\"wide\"\"\"")) << csv.out.toStdString();

    const CliResult text = RunCli({"library", "list", folder.path("lib.dlb"), "--kind", "Circ"});
    // The text form ends with a summary line; --kind Circ keeps products 21 and 22.
    EXPECT_TRUE(text.out.endsWith("\n2 products\n")) << text.out.toStdString();
}
