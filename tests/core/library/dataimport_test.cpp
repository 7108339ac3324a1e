/*
 * Checks ImportDataFile, which reads an INI file with CRLF line ends into the fan store or the
 * generic source store and writes both library files. IsFanDataFile decides the store from the
 * file name alone. Each test writes its INI text into the fixture's own folder through Ini,
 * imports it, then checks the DataImportResult (Succeeded, Added, Error), the records in memory
 * through Named, and the records on disk through RecordsIn. SetUp must load the language texts
 * first, because generic sources take their manufacturer text from a group number looked up there.
 * A bad band list stops the import, but the sections before it stay added and are written.
 */
#include "library/dataimport.h"

#include "acoustics/languagetext.h"
#include "library/libraryfile.h"
#include "library/stores.h"

#include "testutil.h"

#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace zs {
namespace {

using test::CaseName;

// Empty stores in a data folder of the test's own, and language texts of the test's own.
class DataImportTest : public ::testing::Test
{
protected:
    // The two texts map groups 1780 and 1790 to the manufacturer names that the generic-source
    // test expects: 1780 when a section gives that group, and 1790 for a section with no group or
    // an unknown one. ASSERT_TRUE ends the test here if loading fails, so no import runs without
    // them.
    void SetUp() override
    {
        folder.write(QStringLiteral("kelvalang.txt"), "1780\tOther noise\n1790\tOwn sound sources\n");
        ASSERT_TRUE(LoadLanguageTexts(folder.path(QStringLiteral("kelvalang.txt"))));
    }
    // Runs after every test, even a failed one, and passes an empty path.
    void TearDown() override { LoadLanguageTexts(QString()); }

    // Writes an INI file with CRLF line ends and gives its path.
    QString Ini(const QString& name, const QByteArray& text) const
    {
        // The test texts are written with plain "\n"; each one becomes "\r\n", so "a=1\n" is
        // stored as "a=1\r\n". Every import in these tests therefore reads CRLF files.
        QByteArray bytes = text;
        bytes.replace("\n", "\r\n");
        folder.write(name, bytes);
        return folder.path(name);
    }

    int RecordsIn(const char* name) const
    {
        // Reads back the library file the import wrote into the folder and counts its records. The
        // tests can then check that the stores were saved and not only filled in memory.
        return static_cast<int>(ReadLibraryRecords(folder.read(QLatin1String(name))).size());
    }

    // The store's products with this product name.
    static std::vector<const VHashProduct*> Named(const tStringHash& store, const QString& name)
    {
        // A linear scan over every product, because the store is keyed by product key and not by
        // name. It can return several products, as with the two "Twin" fans that share one
        // productname.
        std::vector<const VHashProduct*> found;
        for (const VHashProduct* p : store.Products())
            if (p->ProductName == name)
                found.push_back(p);
        return found;
    }

    // Declared before folder, so it is built first; folder is bound to data.folder in
    // member-initialisation order and would refer to an unbuilt member if the two were swapped.
    test::EmptyStartupStores data;
    const test::TempFolder& folder = data.folder;
};

// [Header] is not a product. The three sections after it each give one fan: Fan1 has values for
// every key, Fan2 has only its names, and Fan3 has another manufacturer.
const QByteArray ThreeFans = "[Header]\n"
                             "version=3\n"
                             "[Fan1]\n"
                             "manufacturer=Acme\n"
                             "productname=AX 400\n"
                             "flow=850\n"
                             "pressure=320\n"
                             "lwpressside=80:82:84:86:85:83:79:72\n"
                             "lwsuctionside=70:72:74:76:75:73:69:62\n"
                             "[Fan2]\n"
                             "manufacturer=Acme\n"
                             "productname=AX 500\n"
                             "[Fan3]\n"
                             "manufacturer=Boreal\n"
                             "productname=B 1\n";

TEST_F(DataImportTest, EveryFanSectionAfterTheFirstAddsAFanUnderItsOwnKey)
{
    // The name ends in "FanData.ini", so every section goes to the fan store.
    const DataImportResult result = ImportDataFile(Ini(QStringLiteral("OldFanData.ini"), ThreeFans));
    // On failure the streamed Error text is printed with the message.
    EXPECT_TRUE(result.Succeeded()) << result.Error.toStdString();
    EXPECT_EQ(result.Added, 3);
    ASSERT_EQ(FanStore()->ProductCount(), 3);
    EXPECT_EQ(GenericStore()->ProductCount(), 0);
    // The fan library file on disk must hold the same three records as the store.
    EXPECT_EQ(RecordsIn(FanFileName), 3);
    // The generic file is written even though no generic source was added.
    EXPECT_TRUE(QFileInfo::exists(folder.path(QLatin1String(GenericFileName))));

    // Each fan is stored under the key that ProductKey derives from it, so FindProduct finds it
    // again by that key.
    for (const QString& key : FanStore()->Keys())
        EXPECT_EQ(ProductKey(*FanStore()->FindProduct(key)), key);
    const auto fans = Named(*FanStore(), QStringLiteral("AX 400"));
    ASSERT_EQ(fans.size(), 1u);
    const VHashProduct& fan = *fans[0];
    EXPECT_EQ(fan.ProductId, 1);
    EXPECT_EQ(fan.KeyPartA, 3);
    // KeyText must parse as a UUID; QUuid::fromString gives a null UUID for any text that does
    // not.
    EXPECT_FALSE(QUuid::fromString(fan.KeyText).isNull()) << fan.KeyText.toStdString();
    EXPECT_EQ(fan.Manufacturer, QStringLiteral("Acme"));
    EXPECT_EQ(fan.NominalFlow, 850);
    // The single flow value fills both NominalFlow and SecondFlow.
    EXPECT_EQ(fan.SecondFlow, 850);
    EXPECT_EQ(fan.NominalPressure, 320);
    const RealSpectrum pressure{80, 82, 84, 86, 85, 83, 79, 72};
    const RealSpectrum suction{70, 72, 74, 76, 75, 73, 69, 62};
    EXPECT_EQ(fan.SoundGeneration, pressure);
    EXPECT_EQ(fan.Attenuation, suction);
    // The pressure-side and suction-side lists fill the four spectra as pressure, suction,
    // pressure, suction; they also become SoundGeneration and Attenuation.
    const std::array<RealSpectrum, 4> spectra{pressure, suction, pressure, suction};
    EXPECT_EQ(fan.Spectra, spectra);

    const auto other = Named(*FanStore(), QStringLiteral("AX 500"));
    ASSERT_EQ(other.size(), 1u);
    // A section without value keys leaves its fan at zero flow and zero spectra.
    EXPECT_EQ(other[0]->NominalFlow, 0);
    EXPECT_EQ(other[0]->Spectra, (std::array<RealSpectrum, 4>{}));
}

TEST_F(DataImportTest, ImportingTheSameFileTwiceDoublesTheFans)
{
    const QString file = Ini(QStringLiteral("FanData.ini"), ThreeFans);
    // A second import of the same file adds three more fans instead of replacing the first three.
    // The store then holds 6 products, so the new fans received keys different from the earlier
    // ones.
    EXPECT_EQ(ImportDataFile(file).Added, 3);
    EXPECT_EQ(ImportDataFile(file).Added, 3);
    EXPECT_EQ(FanStore()->ProductCount(), 6);
    EXPECT_EQ(RecordsIn(FanFileName), 6);
}

TEST_F(DataImportTest, AFanSectionAddsOneFanPerManufacturerLine)
{
    // The Acme and Boreal lines each add a fan, and flow=100 applies to both, although it comes
    // between them. "Manufacturer" with a capital letter is not matched, so the [No maker] section
    // adds nothing and Added is 2.
    const DataImportResult result =
        ImportDataFile(Ini(QStringLiteral("FanData.ini"), "[Header]\n"
                                                          "[Two makers]\n"
                                                          "productname=Twin\n"
                                                          "manufacturer=Acme\n"
                                                          "flow=100\n"
                                                          "manufacturer=Boreal\n"
                                                          "[No maker]\n"
                                                          "productname=Orphan\n"
                                                          "Manufacturer=Capital\n"));
    EXPECT_TRUE(result.Succeeded()) << result.Error.toStdString();
    EXPECT_EQ(result.Added, 2);
    QStringList makers;
    for (const VHashProduct* p : Named(*FanStore(), QStringLiteral("Twin"))) {
        makers.append(p->Manufacturer);
        EXPECT_EQ(p->NominalFlow, 100);
    }
    makers.sort();
    EXPECT_EQ(makers, QStringList({"Acme", "Boreal"}));
    EXPECT_TRUE(Named(*FanStore(), QStringLiteral("Orphan")).empty());
}

TEST_F(DataImportTest, AnyOtherFileAddsGenericSources)
{
    // "fandata.ini" does not end in exactly "FanData.ini", so its sections become generic sources.
    // The header's a and b keys add nothing. [One line] holds only its productname and is not
    // added. A flow that is not a number does not fail the import. Group 99999 is unknown and is
    // handled like no group.
    const DataImportResult result =
        ImportDataFile(Ini(QStringLiteral("fandata.ini"), "[Header]\n"
                                                          "a=1\n"
                                                          "b=2\n"
                                                          "[Grouped]\n"
                                                          "group=1780\n"
                                                          "productname=Pump\n"
                                                          "flow=12\n"
                                                          "pressure=40\n"
                                                          "attenuation=1:2:3:4:5:6:7:8\n"
                                                          "noise=60:61:62:63:64:65:66:67\n"
                                                          "[One line]\n"
                                                          "productname=Alone\n"
                                                          "[No group]\n"
                                                          "productname=Plain\n"
                                                          "flow=not a number\n"
                                                          "[Unknown group]\n"
                                                          "productname=Odd\n"
                                                          "group=99999\n"));
    EXPECT_TRUE(result.Succeeded()) << result.Error.toStdString();
    EXPECT_EQ(result.Added, 3);
    EXPECT_EQ(FanStore()->ProductCount(), 0);
    ASSERT_EQ(GenericStore()->ProductCount(), 3);
    EXPECT_EQ(RecordsIn(GenericFileName), 3);
    EXPECT_TRUE(Named(*GenericStore(), QStringLiteral("Alone")).empty());

    const auto pump = Named(*GenericStore(), QStringLiteral("Pump"));
    ASSERT_EQ(pump.size(), 1u);
    // Group 1780 is replaced by its language text, "Other noise", from SetUp.
    EXPECT_EQ(pump[0]->Manufacturer, QStringLiteral("Other noise"));
    EXPECT_EQ(pump[0]->ProductId, 1);
    EXPECT_EQ(pump[0]->KeyPartA, 3);
    // KeyText is the key under which the store holds the source.
    EXPECT_EQ(GenericStore()->FindProduct(pump[0]->KeyText), pump[0]);
    EXPECT_EQ(pump[0]->NominalFlow, 12);
    EXPECT_EQ(pump[0]->NominalPressure, 40);
    // For generic sources, "attenuation" fills Attenuation and "noise" fills SoundGeneration; the
    // four Spectra stay empty.
    EXPECT_EQ(pump[0]->Attenuation, (RealSpectrum{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pump[0]->SoundGeneration, (RealSpectrum{60, 61, 62, 63, 64, 65, 66, 67}));
    EXPECT_EQ(pump[0]->Spectra, (std::array<RealSpectrum, 4>{}));

    for (const char* name : {"Plain", "Odd"}) {
        const auto source = Named(*GenericStore(), QLatin1String(name));
        ASSERT_EQ(source.size(), 1u) << name;
        // With no group, or group 99999, the manufacturer falls back to the 1790 text.
        EXPECT_EQ(source[0]->Manufacturer, QStringLiteral("Own sound sources")) << name;
        EXPECT_EQ(source[0]->NominalFlow, 0) << name;
    }
}

// The name matches only when it ends in "FanData.ini" with that exact case. Any prefix is allowed
// ("OldFanData.ini"), but "Fandata", ".INI" and a trailing ".bak" give a generic file.
TEST(DataImportFileName, OnlyAnExactFanDataEndingMakesAFanFile)
{
    EXPECT_TRUE(IsFanDataFile(QStringLiteral("/home/a/OldFanData.ini")));
    EXPECT_TRUE(IsFanDataFile(QStringLiteral("FanData.ini")));
    EXPECT_FALSE(IsFanDataFile(QStringLiteral("/home/a/OldFandata.ini")));
    EXPECT_FALSE(IsFanDataFile(QStringLiteral("/home/a/FanData.INI")));
    EXPECT_FALSE(IsFanDataFile(QStringLiteral("/home/a/FanData.ini.bak")));
    EXPECT_FALSE(IsFanDataFile(QStringLiteral("/home/a/Sources.ini")));
}

// One band list for the Second section, with the bands it must give or the error it must cause.
struct BandCase
{
    const char* name;
    const char* list;
    RealSpectrum bands;
    // An empty error text means the list must import.
    const char* error; // empty when the list is good
};

using BandListTest = test::CasesOf<DataImportTest, BandCase>;

// The band list is the second section's "noise"; the third section is good
// and only imported when the second one is.
TEST_P(BandListTest, ReadsTheBandsOrStopsNamingSectionKeyAndValue)
{
    const BandCase& c = GetParam();
    const DataImportResult result =
        ImportDataFile(Ini(QStringLiteral("Sources.ini"), "[Header]\n"
                                                          "[First]\n"
                                                          "productname=First\n"
                                                          "noise=1:2:3:4:5:6:7:8\n"
                                                          "[Second]\n"
                                                          "productname=Second\n"
                                                          "noise=" +
                                                              QByteArray(c.list) +
                                                              "\n"
                                                              "[Third]\n"
                                                              "productname=Third\n"
                                                              "flow=1\n"));
    // In both outcomes the generic file holds exactly the sources that were added, and the fan
    // file stays empty because "Sources.ini" is not a fan file.
    EXPECT_EQ(RecordsIn(GenericFileName), result.Added);
    EXPECT_EQ(RecordsIn(FanFileName), 0);
    // A non-empty error text marks a case where the import must stop at Second.
    if (*c.error) {
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.Error, QString::fromUtf8(c.error));
        // Only First is added: Second fails, and Third, which comes after it, is never read.
        EXPECT_EQ(result.Added, 1);
        EXPECT_EQ(Named(*GenericStore(), QStringLiteral("First")).size(), 1u);
        return;
    }
    EXPECT_TRUE(result.Succeeded()) << result.Error.toStdString();
    EXPECT_EQ(result.Added, 3);
    const auto second = Named(*GenericStore(), QStringLiteral("Second"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->SoundGeneration, c.bands);
}

// Blanks around values and signs are accepted. A list shorter than 8 leaves the remaining bands at
// zero, and an empty list gives all zeros. A fraction, an empty value between colons or a ninth
// value stops the import with the section, key and value named. For the ninth value the whole list
// is quoted, not a single value.
const BandCase BandCases[] = {
    {"Eight", "50:51:52:53:54:55:56:57", {50, 51, 52, 53, 54, 55, 56, 57}, ""},
    {"BlanksAndSigns", " 50 : -1 :+2:0:0:0:0:0", {50, -1, 2, 0, 0, 0, 0, 0}, ""},
    {"ShortListLeavesZeros", "50:51:52", {50, 51, 52, 0, 0, 0, 0, 0}, ""},
    {"Empty", "", {}, ""},
    {"NotAnInteger",
     "50:51:5x:53:54:55:56:57",
     {},
     "Section \"Second\", key \"noise\": '5x' is not a valid number"},
    {"NoFractions",
     "50:51.5:52:53:54:55:56:57",
     {},
     "Section \"Second\", key \"noise\": '51.5' is not a valid number"},
    {"EmptyBand", "50::52", {}, "Section \"Second\", key \"noise\": '' is not a valid number"},
    {"NineBands",
     "1:2:3:4:5:6:7:8:9",
     {},
     "Section \"Second\", key \"noise\": \"1:2:3:4:5:6:7:8:9\" has more than 8 band values"},
};
INSTANTIATE_TEST_SUITE_P(, BandListTest, ::testing::ValuesIn(BandCases), CaseName);

TEST_F(DataImportTest, ABadFanBandKeepsTheFansBeforeItAndWritesBothStores)
{
    // Good is added before Bad fails on 'x'; Later is never reached.
    const DataImportResult result = ImportDataFile(Ini(QStringLiteral("FanData.ini"), "[Header]\n"
                                                                                      "[Good]\n"
                                                                                      "manufacturer=Acme\n"
                                                                                      "[Bad]\n"
                                                                                      "manufacturer=Acme\n"
                                                                                      "lwsuctionside=1:2:x\n"
                                                                                      "[Later]\n"
                                                                                      "manufacturer=Acme\n"));
    EXPECT_EQ(result.Error,
              QStringLiteral("Section \"Bad\", key \"lwsuctionside\": 'x' is not a valid number"));
    EXPECT_EQ(result.Added, 1);
    // The fan added before the error stays in the store and is written, and the generic file is
    // written with no records.
    EXPECT_EQ(FanStore()->ProductCount(), 1);
    EXPECT_EQ(RecordsIn(FanFileName), 1);
    EXPECT_EQ(RecordsIn(GenericFileName), 0);
}

TEST_F(DataImportTest, AFileThatCannotBeOpenedIsNamedAndNothingIsAdded)
{
    // The file name ends in "FanData.ini" but the file was never written, so it cannot be opened.
    const QString missing = folder.path(QStringLiteral("MissingFanData.ini"));
    const DataImportResult result = ImportDataFile(missing);
    EXPECT_FALSE(result.Succeeded());
    // The error text must contain the full path of the file that failed.
    EXPECT_TRUE(result.Error.contains(missing)) << result.Error.toStdString();
    EXPECT_EQ(result.Added, 0);
    EXPECT_EQ(RecordsIn(FanFileName), 0);
}

} // namespace
} // namespace zs
