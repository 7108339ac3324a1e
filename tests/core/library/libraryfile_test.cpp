/*
 * Tests the binary product library format. WriteLibraryRecords and ReadLibraryRecords turn
 * VHashProduct records into an image and back, while ReadLibrary and WriteLibrary move a whole
 * file into or out of a tStringHash store. The image offsets defined below let tests overwrite the
 * record count, the data block size or fields inside a record, which builds the broken images.
 * Besides round trips, the tests cover code page text, product keys, version-1 records, curve
 * ordering, a skipped resource header, the error messages for corrupt files and the measure and
 * curve helpers of a product record.
 */
#include "library/codepage.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"

#include "testutil.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace zs;

namespace {

// A record with every field set to a value of its own, so that a field read
// into the wrong place or skipped shows up.
VHashProduct FullRecord(std::int32_t id)
{
    // Each call to real steps by 1.5 from 0.25, so every double field gets a different value
    // (1.75, 3.25, ...). These multiples of 0.25 are exact in binary, so equality after a round
    // trip holds.
    double next = 0.25;
    auto real = [&] { return next += 1.5; };
    VHashProduct p;
    p.ProductId = id;
    p.DeviceGroup = 7;
    p.ClassName = QStringLiteral("VRectSilencer");
    p.ModelName = QStringLiteral("RS 100");
    p.ProductName = QStringLiteral("RS-W-H-L \u20ac\u00b3\u00e4");
    p.Description = QStringLiteral("{b}bold{/b}");
    p.DimensionText = QStringLiteral("dim");
    p.ConnectionSizeText = QStringLiteral("conn");
    p.Manufacturer = QStringLiteral("maker");
    p.Reserved2 = -2;
    p.FlowPatternId = 3;
    p.Reserved3 = -3;
    p.KeyPartA = 1;
    p.KeyPartB = 0;
    p.KeyPartC = -1;
    p.KeyPartD = -1;
    p.KeyPartE = -1;
    p.Reserved4 = 4;
    for (double& v : p.Reserved5)
        v = real();
    p.LengthOption = QStringLiteral("Yes");
    p.ConnectionVariant = QStringLiteral("Safe");
    p.SideBaffles = 2;
    p.ThicknessReduction = 5;
    p.LengthDeduction = 50;
    p.MinBaffleThickness = 100;
    p.MaxBaffleThickness = 300;
    p.InletLossFactor = 0.85;
    p.CodePrefix = QStringLiteral("RS");
    p.FlowPoint1 = real();
    p.FlowPoint2 = real();
    p.PressurePoint1 = real();
    p.PressurePoint2 = real();
    p.CurveKind = 2;
    p.Price = 123;
    p.BaffleThickness = 200;
    for (double& v : p.Spectrum1)
        v = real();
    for (double& v : p.Attenuation)
        v = real();
    for (int i = 0; i < 2; ++i) {
        TCurve c;
        c.CurveId = i == 0 ? 1 : 2;
        c.PressureCoefficient = real();
        c.PowerCoefficient = real();
        c.PowerExponent = real();
        c.TotalIntercept = real();
        c.TotalSlope = real();
        c.CurveFlow1 = real();
        c.CurveFlow2 = real();
        c.CurvePressure1 = real();
        c.CurvePressure2 = real();
        c.PressureFactor = -1;
        for (double& v : c.Reserved)
            v = real();
        for (auto* s : {&c.BandCorrection, &c.BandIntercept, &c.BandSlope})
            for (double& v : *s)
                v = real();
        for (double& v : c.ReservedSpectra)
            v = real();
        p.Curves.push_back(c);
    }
    TSoundPoint sp;
    sp.PointId = 9;
    sp.PointX = real();
    sp.PointY = real();
    for (double& v : sp.PointSpectrum)
        v = real();
    p.SoundPoints.push_back(sp);
    TMeasure m;
    m.MeasureId = 53;
    m.Reserved = real();
    for (int i = 0; i < 6; ++i) {
        m.ConnectionSizes[i] = 100 * (i + 1);
        m.OuterSizes1[i] = real();
        m.ReservedSizes[i] = real();
        m.OuterSizes2[i] = real();
        m.Lengths[i] = real();
        m.Widths[i] = real();
    }
    p.Measures = {m, m};
    // The two measures differ only in their id, so measures that were swapped or duplicated would
    // show up.
    p.Measures[1].MeasureId = 7;
    TCalculationData& d = p.CalcData;
    d.MinGap = 60;
    d.MaxGap = 250;
    for (auto& v : d.Reserved)
        v = 11;
    for (auto* rows : {&d.RectModel})
        for (auto& row : *rows)
            for (double& v : row)
                v = real();
    d.ReferenceLength = 1000;
    for (auto& row : d.GenerationRows)
        for (double& v : row)
            v = real();
    d.StandardLengths = {600, 900, 1200, 0, 0, 0, 0, 0, 0, 1500};
    d.FrictionLengthOffset = real();
    d.AttenuationLengthOffset = real();
    d.InletWidthReduction = 20;
    for (auto& row : d.SizedAttenuationRows)
        for (double& v : row)
            v = real();
    d.FrictionFactor = 3;
    d.FrictionExponent = real();
    d.InletQuadratic = real();
    d.InletLinear = real();
    d.InletConstant = real();
    for (auto& row : d.SizedGenerationRows)
        for (double& v : row)
            v = real();
    for (auto& set : d.DuctRows)
        for (auto& row : set)
            for (double& v : row)
                v = real();
    p.BaffleShapeText = QStringLiteral("S");
    p.ProductGroup = 131;
    p.KeyText = QStringLiteral("kt");
    p.NominalFlow = real();
    p.NominalPressure = 45;
    for (double& v : p.SoundGeneration)
        v = real();
    p.SecondFlow = real();
    for (auto& s : p.Spectra)
        for (double& v : s)
            v = real();
    return p;
}

QByteArray Image(std::initializer_list<const VHashProduct*> records)
{
    // Builds a whole library image from the records, in the order given.
    return WriteLibraryRecords(std::vector<const VHashProduct*>(records));
}

// The data block size field sits after "TPF0", two names and a type byte.
constexpr int DataSizeOffset = 4 + 12 + 1 + 12 + 1;
// The data block starts with the record count, so the first record lies at DataOffset + 4, as
// EmptyRecords below relies on.
constexpr int DataOffset = DataSizeOffset + 4;

} // namespace

TEST(LibraryFile, EmptyLibraryIsFortyBytesAndReadsEmpty)
{
    const QByteArray image = Image({});
    // The 40 bytes are the 34 bytes up to the data block, its 4-byte count and 2 bytes after the
    // block; the size check in the next test uses the same 2 trailing bytes.
    EXPECT_EQ(image.size(), 40);
    EXPECT_TRUE(image.startsWith("TPF0\x0btStringHash\x00\x0btStringHash\x0a"));
    EXPECT_TRUE(ReadLibraryRecords(image).empty());
}

TEST(LibraryFile, EveryFieldSurvivesWriteAndRead)
{
    const VHashProduct a = FullRecord(18166);
    const VHashProduct b = FullRecord(500);
    const QByteArray image = Image({&a, &b});
    const std::vector<VHashProduct> back = ReadLibraryRecords(image);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], a);
    EXPECT_EQ(back[1], b);
    // Writing back what was read gives the same bytes, so no field is lost, changed or reordered.
    EXPECT_EQ(Image({&back[0], &back[1]}), image);
    // The data block size covers the records exactly.
    EXPECT_EQ(qFromLittleEndian<qint32>(image.constData() + DataSizeOffset), image.size() - DataOffset - 2);
}

TEST(LibraryFile, CodePageTextsKeepTheirBytes)
{
    EXPECT_EQ(DecodeAnsi(QByteArray("\x80\xb3\xe4")), QStringLiteral("\u20ac\u00b3\u00e4"));
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // All 256 byte values survive decoding and encoding again. A character outside the code page
    // comes out as '?'.
    EXPECT_EQ(EncodeAnsi(DecodeAnsi(all)), all);
    EXPECT_EQ(EncodeAnsi(QStringLiteral("a\u4e00")), QByteArray("a?"));
}

TEST(LibraryFile, EmptyRecordTakesEightBytesAndIsNotStored)
{
    VHashProduct empty;
    const VHashProduct full = FullRecord(18166);
    // Even a record with nothing set takes 8 bytes in the image.
    EXPECT_EQ(WriteProduct(empty).size(), 8);

    test::TempFolder folder;
    // The empty records around the full one are read but not stored. The store gets one product,
    // while the file still reads as three records.
    folder.write("lib.dlb", Image({&empty, &full, &empty}));
    tStringHash store(2000);
    ReadLibrary(store, folder.path("lib.dlb"));
    EXPECT_EQ(store.ProductCount(), 1);
    // The key joins the id and the five key parts with colons.
    ASSERT_NE(store.FindProduct(QStringLiteral("18166:1:0:-1:-1:-1")), nullptr);
    EXPECT_EQ(ReadLibraryRecords(folder.read("lib.dlb")).size(), 3u);
}

TEST(LibraryFile, ProductKeys)
{
    VHashProduct p;
    p.ProductId = 1;
    p.KeyText = QStringLiteral("abc");
    // For id 1 the key is KeyText.
    EXPECT_EQ(ProductKey(p), QStringLiteral("abc"));
    p.ProductId = 18166;
    p.KeyPartA = 1;
    p.KeyPartB = 0;
    p.KeyPartC = p.KeyPartD = p.KeyPartE = -1;
    // KeyText is still "abc" here, yet id 18166 gives the joined form, so the id decides which
    // form is used.
    EXPECT_EQ(ProductKey(p), QStringLiteral("18166:1:0:-1:-1:-1"));
}

TEST(LibraryFile, VersionOneRecordReadsWithoutDuctRowsAndGrowsWhenWritten)
{
    VHashProduct p = FullRecord(300);
    p.BaffleShapeText.clear();
    p.KeyText.clear();
    const QByteArray image = test::VersionOneLibrary(p);

    // A version-1 record has no duct rows, so they read as their defaults. Writing the record back
    // adds 88 doubles, which is 704 bytes, and copying it marks it version 2.
    const std::vector<VHashProduct> back = ReadLibraryRecords(image);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Version, 1);
    EXPECT_EQ(back[0].SoundGeneration, p.SoundGeneration);
    EXPECT_EQ(back[0].CalcData.DuctRows, TCalculationData().DuctRows);
    EXPECT_EQ(Image({&back[0]}).size(), image.size() + 88 * 8);
    EXPECT_EQ(CopyProduct(back[0])->Version, 2);
}

TEST(LibraryFile, CurvesAreOrderedBySettingHighestFirst)
{
    VHashProduct p = FullRecord(42);
    // Ids 5, 1, 2 and 20 have the settings 0, 100, 25 and 100 (see OrderCases below). Highest
    // first, with ties kept in file order, gives 1, 20, 2, 5.
    p.Curves.resize(4);
    const int ids[] = {5, 1, 2, 20};
    for (int i = 0; i < 4; ++i) {
        p.Curves[i].CurveId = ids[i];
        p.Curves[i].TotalSlope = i;
    }
    const VHashProduct back = *CopyProduct(p);
    ASSERT_EQ(back.Curves.size(), 4u);
    // 1 and 20 share the setting 100 and keep their file order.
    EXPECT_EQ(back.Curves[0].CurveId, 1);
    EXPECT_EQ(back.Curves[1].CurveId, 20);
    EXPECT_EQ(back.Curves[2].CurveId, 2);
    EXPECT_EQ(back.Curves[3].CurveId, 5);
}

TEST(LibraryFile, ResourceHeaderIsSkipped)
{
    const VHashProduct p = FullRecord(77);
    // A 14-byte block in front of the signature is skipped when its bytes are as here. With its
    // second byte changed, the image is no longer accepted and ReadLibraryRecords throws.
    QByteArray header("\xff\x0a\x00NAME\x00\x30\x10\x00\x00\x00\x00", 14);
    const QByteArray image = header + Image({&p});
    const auto back = ReadLibraryRecords(image);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], p);

    header[1] = 0x0b;
    EXPECT_THROW(ReadLibraryRecords(header + Image({&p})), LibraryError);
}

namespace {

// One broken image: its test name, its bytes and a part that the error text must contain.
struct CorruptCase
{
    const char* name;
    QByteArray bytes;
    QString expected;
};

// A record with nothing but its id: empty texts and lists.
VHashProduct BareRecord(std::int32_t id)
{
    VHashProduct p;
    p.ProductId = id;
    return p;
}

// Where the three list high indexes (curves, points, measures) of a bare record start.
qsizetype ListsOf(const QByteArray& record)
{
    // An empty list stores the high index -1, which is four 0xff bytes, so a bare record's three
    // empty lists form the first run of twelve.
    return record.indexOf(QByteArray(12, '\xff'));
}

// A library of one bare record whose list `list` (0 curves, 1 points, 2 measures)
// claims `highIndex` + 1 entries.
QByteArray ClaimingList(int list, qint32 highIndex)
{
    const VHashProduct p = BareRecord(5);
    QByteArray image = Image({&p});
    // The offset adds the 4-byte count in front of the record, the start of the lists within the
    // record, and 4 bytes for each earlier list.
    qToLittleEndian<qint32>(highIndex, image.data() + DataOffset + 4 + ListsOf(WriteProduct(p)) + 4 * list);
    return image;
}

// A library whose data block holds `count` empty records.
QByteArray EmptyRecords(qint32 count)
{
    const VHashProduct empty;
    QByteArray image = Image({&empty});
    QByteArray records;
    for (qint32 i = 0; i < count; ++i)
        records.append(WriteProduct(empty));
    // The single 8-byte empty record after the count is replaced by `count` of them. Then the
    // count and the block size (the count field plus the records) are updated to match.
    image.replace(DataOffset + 4, 8, records);
    qToLittleEndian<qint32>(count, image.data() + DataOffset);
    qToLittleEndian<qint32>(static_cast<qint32>(4 + records.size()), image.data() + DataSizeOffset);
    return image;
}

// Broken library images, made from a good image of two records.
std::vector<CorruptCase> CorruptImages()
{
    const VHashProduct p = FullRecord(77);
    const QByteArray good = Image({&p, &p});
    QByteArray badSignature = good;
    badSignature[0] = 'X';
    QByteArray countTooLarge = good;
    // A count of 100000 is rejected before any record is read, while 3 and 1000 fail only when the
    // third record is read, as the expected messages show.
    qToLittleEndian<qint32>(100000, countTooLarge.data() + DataOffset);
    QByteArray countSlightlyTooLarge = good;
    qToLittleEndian<qint32>(3, countSlightlyTooLarge.data() + DataOffset);
    QByteArray countOverRecords = good;
    qToLittleEndian<qint32>(1000, countOverRecords.data() + DataOffset);
    QByteArray blockTooSmall = good;
    // A block the size of one record cannot also hold the 4-byte count in front of it, so reading
    // already fails in record 1.
    qToLittleEndian<qint32>(static_cast<qint32>(WriteProduct(p).size()),
                            blockTooSmall.data() + DataSizeOffset);
    QByteArray negativeBlock = good;
    qToLittleEndian<qint32>(-1, negativeBlock.data() + DataSizeOffset);
    QByteArray negativeCount = good;
    qToLittleEndian<qint32>(-1, negativeCount.data() + DataOffset);
    // The second record is there but not counted.
    QByteArray countOneShort = good;
    qToLittleEndian<qint32>(1, countOneShort.data() + DataOffset);
    // A version-2 record read as version 1 stops 704 bytes early, and the
    // zeros of its duct rows read as empty records.
    const VHashProduct bare = BareRecord(77);
    QByteArray versionFlipped = Image({&bare, &bare});
    // Byte 4 of the data block is the first record's version, right after the count.
    versionFlipped[DataOffset + 4] = 1;
    // Byte 14 of the data block is the 4-byte count plus the 10 bytes of the three fields named
    // below. The text length written there is the largest qint32.
    QByteArray textTooLong = Image({&bare});
    // ClassName follows Version, ProductId and DeviceGroup.
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), textTooLong.data() + DataOffset + 4 + 10);

    // 100001 empty records fill the block exactly, so only the limit on the count is broken. In
    // the list cases, 65534 + 1 entries times the entry size give the bytes in each message, for
    // example 65535 × 428 = 28048980.
    return {
        {"BadSignature", badSignature, "signature"},
        {"CountBeyondTheBlock", countTooLarge, "claims 100000 records"},
        {"OneRecordTooMany", countSlightlyTooLarge, "record 3 of 3"},
        {"CountOfAFewMore", countOverRecords, "record 3 of 1000"},
        {"RecordPastTheDataBlock", blockTooSmall,
         "record 1 of 2 (from byte 4 of the data block): a number at byte 4"},
        {"TruncatedFile", good.left(good.size() - 100), "runs past the end of the file"},
        {"EmptyFile", QByteArray(), "signature"},
        {"NegativeDataBlockSize", negativeBlock, "the data block has a negative size (-1)"},
        {"NegativeCount", negativeCount, "claims -1 records"},
        {"BytesLeftAfterTheRecords", countOneShort,
         QStringLiteral("%1 bytes are left in the data block after its 1 record")
             .arg(WriteProduct(p).size())},
        {"VersionFlippedToOne", versionFlipped, "bytes are left in the data block after its 2 records"},
        {"CountAboveTheLimit", EmptyRecords(100001),
         "claims 100001 records, more than the 100000 a library may hold"},
        // Each entry's size in the file: 428 bytes a curve, 84 a point, 276 a measure.
        {"CurvesPastTheBlock", ClaimingList(0, 65534), "65535 Curves need 28048980 bytes"},
        {"SoundPointsPastTheBlock", ClaimingList(1, 65534), "65535 SoundPoints need 5504940 bytes"},
        {"MeasuresPastTheBlock", ClaimingList(2, 65534), "65535 Measures need 18087660 bytes"},
        {"TextPastTheBlock", textTooLong,
         "a text of 2147483647 bytes at byte 14 runs past the end of the data block"},
    };
}

} // namespace

using LibraryFileCorrupt = ::testing::TestWithParam<CorruptCase>;

// Every broken image must fail with a LibraryError that names the file and holds the expected
// text. The store must stay empty even when records before the fault were good.
TEST_P(LibraryFileCorrupt, FailsWithAClearMessageAndAddsNothing)
{
    const CorruptCase& c = GetParam();
    test::TempFolder folder;
    folder.write("bad.dlb", c.bytes);
    tStringHash store(100);
    try {
        ReadLibrary(store, folder.path("bad.dlb"));
        ADD_FAILURE() << "no failure";
    } catch (const LibraryError& e) {
        EXPECT_TRUE(e.text().contains(folder.path("bad.dlb"))) << e.what();
        EXPECT_TRUE(e.text().contains(c.expected)) << e.what();
    }
    EXPECT_EQ(store.ProductCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, LibraryFileCorrupt, ::testing::ValuesIn(CorruptImages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryFile, ListLengthIsTheLowSixteenBitsOfTheHighIndexPlusOne)
{
    // A high index of 65535 reads as no entries at all, 65536 as one.
    const std::vector<VHashProduct> none = ReadLibraryRecords(ClaimingList(0, 65535));
    // 65535 + 1 is 65536, whose low 16 bits are 0, so the record reads back as the bare one.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], BareRecord(5));

    VHashProduct single = BareRecord(5);
    single.Curves.resize(1);
    single.Curves[0].CurveId = 0x12345678;
    QByteArray image = Image({&single});
    // The curve list's high index sits in the 4 bytes just before the first curve's id, which is
    // found here by its little-endian bytes.
    const qsizetype highIndexAt = image.indexOf(QByteArray("\x78\x56\x34\x12", 4)) - 4;
    // 65536 + 1 is 65537, whose low 16 bits give one curve, so the record reads back unchanged.
    qToLittleEndian<qint32>(65536, image.data() + highIndexAt);
    const std::vector<VHashProduct> one = ReadLibraryRecords(image);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], single);
}

TEST(LibraryFile, TheMostRecordsALibraryMayHoldAreRead)
{
    test::TempFolder folder;
    // 100000 records is the limit itself and reads without error. None is stored because all the
    // records are empty.
    folder.write("many.dlb", EmptyRecords(100000));
    tStringHash store(100);
    ReadLibrary(store, folder.path("many.dlb"));
    EXPECT_EQ(store.ProductCount(), 0);
}

TEST(LibraryFile, MissingFileNamesTheFile)
{
    tStringHash store(10);
    try {
        ReadLibrary(store, QStringLiteral("/nonexistent/Silencer.dlb"));
        ADD_FAILURE();
    } catch (const LibraryError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("/nonexistent/Silencer.dlb: cannot open")));
    }
}

TEST(LibraryFile, WriteLibraryReplacesTheFileWhole)
{
    test::TempFolder folder;
    tStringHash store(10);
    store.Add(QStringLiteral("a"), std::make_unique<VHashProduct>(FullRecord(1)));
    store.Add(QStringLiteral("b"), std::make_unique<VHashProduct>(FullRecord(2)));
    // Old, unrelated content must not survive the write; the read-back finds exactly the two
    // products.
    folder.write("own.dlb", "old content");
    WriteLibrary(store, folder.path("own.dlb"));
    tStringHash back(10);
    ReadLibrary(back, folder.path("own.dlb"));
    EXPECT_EQ(back.ProductCount(), 2);

    // A path in a missing directory makes the write throw.
    EXPECT_THROW(WriteLibrary(store, folder.path("missing/own.dlb")), LibraryError);
}

TEST(ProductRecord, MeasuresAndConnectionText)
{
    VHashProduct p;
    TMeasure a;
    a.MeasureId = 53;
    TMeasure b;
    b.MeasureId = 7;
    b.ConnectionSizes = {0, 250, 0, 0, 0, 0};
    p.Measures = {a, b};
    // An id of 0 finds measure 7 here, but finds nothing once only measure 53 is left; 53 finds
    // its own measure.
    EXPECT_EQ(FindMeasure(p, 0)->MeasureId, 7);
    EXPECT_EQ(FindMeasure(p, 53)->MeasureId, 53);
    // Without a ConnectionSizeText, the text comes from the measure's connection size; a text that
    // is set wins.
    EXPECT_EQ(ConnectionText(p), QStringLiteral("250"));
    p.ConnectionSizeText = QStringLiteral("DN 250");
    EXPECT_EQ(ConnectionText(p), QStringLiteral("DN 250"));
    p.Measures = {a};
    EXPECT_EQ(FindMeasure(p, 0), nullptr);
    p.Measures.clear();
    EXPECT_EQ(FindMeasure(p, -1), nullptr);
}

TEST(ProductRecord, CurveFormulas)
{
    TCurve c;
    c.CurveFlow1 = 100;
    c.CurveFlow2 = 200;
    c.CurvePressure1 = 20;
    c.CurvePressure2 = 80;
    // From the two points, the exponent is log(80/20) / log(200/100) = 2 and the coefficient is 20
    // / 100² = 0.002.
    EXPECT_NEAR(CurveExponent(c), 2.0, 1e-12);
    EXPECT_NEAR(CurveCoefficient(c), 0.002, 1e-15);

    c.PressureCoefficient = 0.01;
    c.PressureFactor = -1;
    // 0.01 × 10² = 1.0. A factor of -1 leaves the result unscaled, and a factor of 2 doubles it.
    EXPECT_DOUBLE_EQ(CurvePressure(c, 10), 1.0);
    EXPECT_EQ(c.PressureFactor, -1); // the record is not changed
    c.PressureFactor = 2;
    EXPECT_DOUBLE_EQ(CurvePressure(c, 10), 2.0);

    c.BandIntercept[2] = 10;
    c.BandSlope[2] = 20;
    c.TotalIntercept = 5;
    c.TotalSlope = 10;
    c.BandCorrection[2] = -3;
    c.PowerCoefficient = 2;
    c.PowerExponent = 0.5;
    // The expected levels fit these sums. Mode 1 gives 10 + 20·log10(100) = 50, mode 2 gives 5 +
    // 10·2 − 3 = 22, mode 3 gives 2·√100 − 3 = 17, and mode 4 gives 0. The total is 5 + 10·2 = 25.
    EXPECT_DOUBLE_EQ(CurveBandLevel(c, 2, 1, 100), 50);
    EXPECT_DOUBLE_EQ(CurveBandLevel(c, 2, 2, 100), 22);
    EXPECT_DOUBLE_EQ(CurveBandLevel(c, 2, 3, 100), 17);
    EXPECT_DOUBLE_EQ(CurveBandLevel(c, 2, 4, 100), 0);
    EXPECT_DOUBLE_EQ(CurveTotalLevel(c, 100), 25);
}

namespace {

struct OrderCase
{
    int id;
    int order;
};

// Ids 1 and 20 share the highest setting; 16 and 0 both give -1.
const OrderCase OrderCases[] = {{1, 100}, {20, 100}, {2, 25}, {5, 0}, {199, 1}, {16, -1}, {0, -1}};

} // namespace

using ProductRecordCurveOrder = ::testing::TestWithParam<OrderCase>;

TEST_P(ProductRecordCurveOrder, IsTheSettingOfTheCurveId)
{
    const auto [id, order] = GetParam();
    TCurve c;
    c.CurveId = id;
    EXPECT_EQ(CurveOrder(c), order) << id;
}

INSTANTIATE_TEST_SUITE_P(, ProductRecordCurveOrder, ::testing::ValuesIn(OrderCases),
                         [](const auto& info) { return "Curve" + std::to_string(info.param.id); });
