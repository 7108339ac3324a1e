/*
 * Tests the project file format from end to end. WriteProjectFile and ProjectFileBytes turn a
 * VProject into an XML document, and LoadProjectFile reads one back. Loading honours keys by file
 * version and converts old outdoor room files, either in memory or in place with a numbered
 * backup. Bad files throw ProjectFileError naming the path and the place of the bad value, and a
 * save refuses numbers that are not finite, leaving the old file as it was. Fill and Add build
 * projects whose components carry values from distinct seeds; DocumentText, WriteText and
 * WriteWithVersion let a test edit the saved text before loading it again.
 */
#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "components/box.h"
#include "components/circsilencer.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/rectsilencer.h"
#include "components/tees.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/recalc.h"
#include "project/settings.h"

#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

using namespace zs;

namespace {

struct ProjectFileTest : ::testing::Test
{
    test::TempFolder folder;
    // This is built after folder, whose root it needs, so each test's settings live in that test's
    // own temporary folder.
    ScopedSettingsFolder settings{folder.root()};
};

// Gives a component values of its own so that a key read into the wrong
// place shows up.
template <class T> T* Add(VBaseList& list, int seed)
{
    // Label, flow, length1, attenuation and soundgeneration follow the seed: seed 3 gives flow
    // 103.25, length1 503 and attenuation 3.5, 4.5 and so on over the bands. airdirection
    // alternates between 1 and 2, while lwbefore and reqlwafter depend only on the band, with
    // lwbefore counting down from 70.125.
    auto component = std::make_unique<T>();
    component->label = QStringLiteral("item %1").arg(seed);
    component->flow = 100.25 + seed;
    component->length1 = 500 + seed;
    component->airdirection = seed % 2 + 1;
    for (int k = 0; k < BandCount; ++k) {
        component->attenuation[k] = seed + k + 0.5;
        component->soundgeneration[k] = 30 + seed + k;
        component->lwbefore[k] = 70.125 - k;
        component->reqlwafter[k] = 40 + k;
    }
    // The static_cast relies on Append returning the component just moved in, which was made as a
    // T.
    return static_cast<T*>(list.Append(std::move(component)));
}

// A project with every class the file can hold, both rooms and all lists.
void Fill(VProject& p)
{
    // The umlaut and the markup characters in Note check that texts come through encoding and
    // escaping unchanged.
    p.ProjectName = QStringLiteral("Office block \u00e4");
    p.ConstructionNr = QStringLiteral("C-17");
    p.MadeBy = QStringLiteral("AE");
    p.Firm = QStringLiteral("Firm");
    p.Phone = QStringLiteral("123");
    p.Email = QStringLiteral("a@b.c");
    p.Note = QStringLiteral("note <with> & markup");
    p.ProjectDate = QStringLiteral("12.12.2026");
    p.AttenuationReq = {1, 2, 3, 4, 5, 6, 7, 8};
    p.GenerationReq = {30, 31, 32, 33, 34, 35, 36, 37};
    p.LwBefore = {70, 71, 72, 73, 74, 75, 76, 77};
    p.SumLwBefore = 81.5;
    p.SumLwBeforeUnit = QStringLiteral("dB(A)");
    p.NrBefore = 44;
    p.NrAfter = 33;
    p.NrUnit = QStringLiteral("NR");
    p.MaxPressure = 75.5;
    p.AirFlow = 333.3;
    p.ConnectionDim = 315;
    p.Height = 400;
    p.CalcMode = CalculationMode::Room;
    p.SetNoiseUnit(QStringLiteral("NR"));
    p.ReqPerBand = true;
    p.System = SystemSide::Exhaust;
    p.SystemTypeEx = 3;
    p.SettingsShown = true;
    p.PaFactor = 1.3;
    p.Customer->name = QStringLiteral("Client");
    p.Customer->attention = QStringLiteral("Mr X");
    p.Customer->email = QStringLiteral("x@client");
    p.Room->roomname = QStringLiteral("Meeting room");
    p.Room->length = 7.5;
    p.Room->reqlp = 30;
    p.Surroundings->roomname = QStringLiteral("Roof");

    // The seed rises across all lists. The silencer list holds seven components at indexes 0 to 6,
    // and the supply chain's VRectDiffusorCircBox sits at index 17, as the round-trip test
    // expects.
    int seed = 0;
    Add<VCircSilencer>(p.SilencerList, ++seed);
    Add<VRectCircSilencer>(p.SilencerList, ++seed)->Width = 600;
    Add<VCircBendSilencer>(p.SilencerList, ++seed);
    Add<VRectLowBuildSilencer>(p.SilencerList, ++seed);
    VRectSilencer* rect = Add<VRectSilencer>(p.SilencerList, ++seed);
    rect->width = 1200;
    rect->height = 600;
    // With two side baffles the offset silencer stays an offset one; with none, a load turns it
    // into a straight VRectSilencer.
    Add<VRectOffsetSilencer>(p.SilencerList, ++seed)->numbaffleside = 2;
    Add<VRectBendSilencer>(p.SilencerList, ++seed)->Length2 = 450;

    VBaseList& s = p.SupplyChain;
    Add<VFanObject>(s, ++seed);
    Add<VCircSilencer>(s, ++seed)->InnerDIM = 250;
    Add<VCircStraight>(s, ++seed)->d1 = 250;
    Add<VCircBend>(s, ++seed)->d1 = 250;
    Add<VRectStraight>(s, ++seed);
    Add<VRectBend>(s, ++seed);
    Add<VTee>(s, ++seed)->dim1 = 315;
    Add<VXTee>(s, ++seed);
    Add<VRectTee>(s, ++seed);
    Add<VRectXTee>(s, ++seed);
    Add<VCircDamper>(s, ++seed);
    Add<VRectDamper>(s, ++seed)->width = 400;
    VBox* box = Add<VBox>(s, ++seed);
    box->width = 800;
    box->height = 600;
    box->length = 1000;
    box->baffle = true;
    box->bafflewidth = 500;
    box->baffleheight = 400;
    Add<VGeneric>(s, ++seed);
    Add<VCircDiffusorCirc>(s, ++seed);
    Add<VRectDiffusorCirc>(s, ++seed);
    Add<VCircDiffusorCircBox>(s, ++seed);
    // Here, and for the low impulse diffusor and the roof top below, classtype names an alias. The
    // component must load as its own class yet keep the name it carries.
    Add<VRectDiffusorCircBox>(s, ++seed)->classtype = QStringLiteral("VGrillCircBoxTop");
    Add<VLowImpulsDiffusor>(s, ++seed)->classtype = QStringLiteral("VLowImpulsBulgeRect");
    Add<VGenericDiffusor>(s, ++seed);
    Add<VDummyLocal>(s, ++seed);

    Add<VFanObject>(p.ExhaustChain, ++seed);
    Add<VCircStraight>(p.ExhaustChain, ++seed);
    Add<VDummyLocal>(p.ExhaustChain, ++seed);
    Add<VCircRoofTop>(p.OutletChain, ++seed)->classtype = QStringLiteral("VCircJetRoofTop");
    Add<VGenericHood>(p.InletChain, ++seed);
}

QString DocumentText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty text, so a comparison fails rather than stopping
    // the test.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    // An ASSERT inside this void helper only returns from the helper, so the calling test carries
    // on after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Writes the saved text back with another file version.
void WriteWithVersion(const QString& path, const QString& text, const char* version)
{
    // Only the exact tag written by a save is replaced; if the tag is absent, the text is written
    // back unchanged.
    WriteText(path, QString(text).replace(QStringLiteral("<version>1.9</version>"),
                                          QStringLiteral("<version>%1</version>").arg(version)));
}

// The project file fixture for a table of cases.
template <typename Case> using ProjectFileCaseTest = test::CasesOf<ProjectFileTest, Case>;

// Names a parameterised case after its name field.
using test::CaseName;

TEST_F(ProjectFileTest, SavingAndLoadingKeepsEveryValueReadBack)
{
    VProject project;
    Fill(project);
    // Changed is set first so the test can see the save clear it.
    project.Changed = true;
    const QString path = folder.path("office.zs4");
    WriteProjectFile(project, path);
    EXPECT_FALSE(project.Changed);

    auto loaded = LoadProjectFile(path);
    EXPECT_EQ(loaded->FileName, path);
    EXPECT_EQ(loaded->ProjectName, project.ProjectName);
    EXPECT_EQ(loaded->Note, project.Note);
    EXPECT_EQ(loaded->LwBefore, project.LwBefore);
    EXPECT_EQ(loaded->AirFlow, 333.3);
    EXPECT_EQ(loaded->NoiseUnit(), QStringLiteral("NR"));
    EXPECT_EQ(loaded->PaFactor, 1.3);
    EXPECT_EQ(loaded->SumLwBeforeUnit, QStringLiteral("dB(A)"));
    EXPECT_EQ(loaded->NrUnit, QStringLiteral("NR"));
    EXPECT_EQ(loaded->Customer->attention, QStringLiteral("Mr X"));
    EXPECT_EQ(loaded->Room->roomname, QStringLiteral("Meeting room"));
    EXPECT_EQ(loaded->Surroundings->roomname, QStringLiteral("Roof"));
    ASSERT_EQ(loaded->SupplyChain.Count(), project.SupplyChain.Count());
    EXPECT_EQ(loaded->SilencerList.Count(), 7);
    EXPECT_EQ(loaded->OutletChain.Count(), 1);
    EXPECT_EQ(loaded->InletChain.Count(), 1);
    // Aliases load as their classes and keep the class name they carry.
    EXPECT_NE(dynamic_cast<VRectDiffusorCircBox*>(loaded->SupplyChain.At(17)), nullptr);
    EXPECT_EQ(loaded->SupplyChain.At(17)->classtype, QStringLiteral("VGrillCircBoxTop"));
    EXPECT_NE(dynamic_cast<VCircRoofTop*>(loaded->OutletChain.At(0)), nullptr);
    EXPECT_EQ(loaded->OutletChain.At(0)->classtype, QStringLiteral("VCircJetRoofTop"));
    EXPECT_NE(dynamic_cast<VRectLowBuildSilencer*>(loaded->SilencerList.At(3)), nullptr);
    EXPECT_NE(dynamic_cast<VRectOffsetSilencer*>(loaded->SilencerList.At(5)), nullptr);
    EXPECT_NE(dynamic_cast<VRectBendSilencer*>(loaded->SilencerList.At(6)), nullptr);

    // Written again, the document is the same, key for key.
    EXPECT_EQ(QString::fromUtf8(ProjectFileBytes(*loaded)), QString::fromUtf8(ProjectFileBytes(project)));
}

TEST_F(ProjectFileTest, EitherDecimalSeparatorLoads)
{
    VProject project;
    Fill(project);
    const QString path = folder.path("comma.zs4");
    {
        // The comma separator holds only inside this block, so the file is written with commas and
        // then loaded under the default separator.
        ScopedDecimalSeparator comma(QLatin1Char(','));
        WriteProjectFile(project, path);
    }
    EXPECT_TRUE(DocumentText(path).contains(QStringLiteral("<maxflow>333,3</maxflow>")));
    auto loaded = LoadProjectFile(path);
    EXPECT_EQ(loaded->AirFlow, 333.3);
    EXPECT_EQ(loaded->SupplyChain.At(0)->flow, project.SupplyChain.At(0)->flow);
    // The separator is back as it was.
    EXPECT_EQ(CurrentDecimalSeparator(), QLocale().decimalPoint().at(0));
}

struct SurroundingsVersionCase
{
    const char* name;
    const char* version;
    bool expectSurroundings;
};

using ProjectFileSurroundings = ProjectFileCaseTest<SurroundingsVersionCase>;

TEST_P(ProjectFileSurroundings, VersionsBeforeOnePointEightHaveNone)
{
    const SurroundingsVersionCase& c = GetParam();
    VProject project;
    Fill(project);
    const QString path = folder.path("v.zs4");
    WriteProjectFile(project, path);
    WriteWithVersion(path, DocumentText(path), c.version);
    auto loaded = LoadProjectFile(path);
    // A 1.7 file skips the surroundings room and the outlet and inlet chains, while a 1.8 file
    // reads them. The supply chain loads either way, and neither version leaves a backup.
    EXPECT_EQ(loaded->Surroundings->roomname.isEmpty(), !c.expectSurroundings);
    EXPECT_EQ(loaded->OutletChain.Count(), c.expectSurroundings ? 1 : 0);
    EXPECT_EQ(loaded->InletChain.Count(), c.expectSurroundings ? 1 : 0);
    EXPECT_EQ(loaded->SupplyChain.Count(), project.SupplyChain.Count());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
}

const SurroundingsVersionCase SurroundingsVersionCases[] = {
    {"Version1_7", "1.7", false},
    {"Version1_8", "1.8", true},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileSurroundings, ::testing::ValuesIn(SurroundingsVersionCases), CaseName);

struct ComponentVersionCase
{
    const char* name;
    const char* version;
    double alfa;
    int inserted;
};

using ProjectFileVersion = ProjectFileCaseTest<ComponentVersionCase>;

// "alfavalue" counts from version 1.6 on, "IsInserted" from 1.9 on.
TEST_P(ProjectFileVersion, ComponentsAndRoomsReadIt)
{
    // A 1.5 file reads neither key, so both load as 0; a 1.8 file reads only alfavalue, and a 1.9
    // file reads both.
    const ComponentVersionCase& c = GetParam();
    VProject project;
    Add<VCircSilencer>(project.SupplyChain, 1)->IsInserted = 1;
    project.Room->alfavalue = 0.3;
    const QString path = folder.path("versions.zs4");
    WriteProjectFile(project, path);
    WriteWithVersion(path, DocumentText(path), c.version);
    auto loaded = LoadProjectFile(path);
    EXPECT_EQ(loaded->Room->alfavalue, c.alfa);
    ASSERT_EQ(loaded->SupplyChain.Count(), 1);
    EXPECT_EQ(dynamic_cast<VCircSilencer&>(*loaded->SupplyChain.At(0)).IsInserted, c.inserted);
}

const ComponentVersionCase ComponentVersionCases[] = {
    {"Version1_5", "1.5", 0, 0},
    {"Version1_8", "1.8", 0.3, 0},
    {"Version1_9", "1.9", 0.3, 1},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileVersion, ::testing::ValuesIn(ComponentVersionCases), CaseName);

TEST_F(ProjectFileTest, MissingOptionalValuesTakeTheirDefaults)
{
    VProject project;
    project.PaFactor = 2;
    project.SystemTypeEx = 4;
    project.ReqPerBand = true;
    project.LwBefore = {70, 71, 72, 73, 74, 75, 76, 77};
    const QString path = folder.path("old.zs4");
    WriteProjectFile(project, path);
    QString text = DocumentText(path);
    // The pattern matches only an element with plain text inside, which is enough for these three
    // single-value keys.
    for (const char* name : {"pafactor", "systemTypeEx", "lwreqinfreq"})
        text.remove(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(name))));
    // A spectrum with more bands than there are keeps the first eight.
    ASSERT_TRUE(text.contains(QStringLiteral("<Freq8000>77</Freq8000>")));
    text.replace(QStringLiteral("<Freq8000>77</Freq8000>"),
                 QStringLiteral("<Freq8000>77</Freq8000><Freq16000>99</Freq16000>"));
    WriteText(path, text);
    auto loaded = LoadProjectFile(path);
    // Without their keys, pafactor loads as 1.0 and systemTypeEx as 1, and a missing lwreqinfreq
    // leaves ReqPerBand false. The spectrum ignores the ninth band.
    EXPECT_EQ(loaded->PaFactor, 1.0);
    EXPECT_EQ(loaded->SystemTypeEx, 1);
    EXPECT_FALSE(loaded->ReqPerBand);
    EXPECT_EQ(loaded->LwBefore, project.LwBefore);
}

TEST_F(ProjectFileTest, AnOffsetSilencerWithoutSideBafflesLoadsAsAStraightOne)
{
    VProject project;
    Add<VRectOffsetSilencer>(project.SilencerList, 1)->numbaffleside = 0;
    Add<VRectOffsetSilencer>(project.SilencerList, 2)->numbaffleside = 1;
    const QString path = folder.path("offset.zs4");
    WriteProjectFile(project, path);
    auto loaded = LoadProjectFile(path);
    ASSERT_EQ(loaded->SilencerList.Count(), 2);
    EXPECT_EQ(dynamic_cast<VRectOffsetSilencer*>(loaded->SilencerList.At(0)), nullptr);
    EXPECT_NE(dynamic_cast<VRectSilencer*>(loaded->SilencerList.At(0)), nullptr);
    EXPECT_NE(dynamic_cast<VRectOffsetSilencer*>(loaded->SilencerList.At(1)), nullptr);
}

TEST_F(ProjectFileTest, UnknownClassesAreReportedAndSkipped)
{
    VProject project;
    Add<VCircStraight>(project.SupplyChain, 1);
    Add<VCircBend>(project.SupplyChain, 2);
    const QString path = folder.path("unknown.zs4");
    WriteProjectFile(project, path);
    WriteText(path, DocumentText(path).replace(QStringLiteral("<classtype>VCircStraight</classtype>"),
                                               QStringLiteral("<classtype>VTeleporter</classtype>")));
    CapturedMessages messages;
    auto loaded = LoadProjectFile(path);
    // One message reports the unknown class, and only that component is dropped, leaving the
    // VCircBend alone in the chain.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Error loading object")});
    ASSERT_EQ(loaded->SupplyChain.Count(), 1);
    EXPECT_EQ(loaded->SupplyChain.At(0)->classtype, QStringLiteral("VCircBend"));
}

TEST_F(ProjectFileTest, AnOldOutdoorRoomBecomesASurroundingsCalculation)
{
    const QString path = folder.path("outdoor.zs4");
    const QString original = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zentrasound><version>1.6</version><appname>Zentrasound "
        "3.1</appname>"
        "<project><data print=\"no\"><projectname>Roof</projectname></data><calcmode>2</calcmode>"
        "<Local "
        "print=\"no\"><roomname>Yard</roomname><attenuationtype>2</attenuationtype><attenuationtypeid>6</"
        "attenuationtypeid></Local>"
        "</project><supplycomp><s_component><classtype>VGenericDiffusor</classtype><label>intake "
        "grille</label>"
        "</s_component></supplycomp><exhaustcomp><e_component><classtype>VFanObject</classtype>"
        "<lwpressureside><Freq63>80</Freq63></lwpressureside></e_component></exhaustcomp></zentrasound>");
    WriteText(path, original);
    WriteText(path, QString(original).replace(QStringLiteral("Local"), QStringLiteral("local")));
    const QString before = DocumentText(path);

    // Read-only use converts in memory: the file stays as it was.
    auto shown = LoadProjectFile(path, OldFileConversion::InMemory);
    EXPECT_EQ(DocumentText(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
    EXPECT_EQ(shown->CalcMode, CalculationMode::Surroundings);
    EXPECT_EQ(shown->Surroundings->roomname, QStringLiteral("Yard"));
    EXPECT_EQ(shown->OutletChain.Count(), 1);

    // In place, the loader keeps the old text as path.bak and rewrites the file as version 1.9
    // with calcmode 5 and the surroundings spectrum key. The room moves to Surroundings, the
    // supply diffusor goes to the outlet chain as VGenericHood, and the exhaust fan goes to the
    // inlet chain.
    auto loaded = LoadProjectFile(path, OldFileConversion::InPlace);
    EXPECT_EQ(DocumentText(path + QStringLiteral(".bak")), before);
    const QString converted = DocumentText(path);
    EXPECT_TRUE(converted.contains(QStringLiteral("<version>1.9</version>")));
    EXPECT_TRUE(converted.contains(QStringLiteral("<calcmode>5</calcmode>")));
    EXPECT_TRUE(converted.contains(QStringLiteral("lwpressuresidesurrounding")));
    EXPECT_EQ(loaded->CalcMode, CalculationMode::Surroundings);
    EXPECT_EQ(loaded->Surroundings->roomname, QStringLiteral("Yard"));
    EXPECT_TRUE(loaded->Room->roomname.isEmpty());
    ASSERT_EQ(loaded->OutletChain.Count(), 1);
    EXPECT_EQ(loaded->OutletChain.At(0)->classtype, QStringLiteral("VGenericHood"));
    ASSERT_EQ(loaded->InletChain.Count(), 1);
    EXPECT_EQ(loaded->SupplyChain.Count(), 0);

    // Loading the converted file again changes nothing more.
    LoadProjectFile(path, OldFileConversion::InPlace);
    EXPECT_EQ(DocumentText(path), converted);
}

// An outdoor room (attenuation type 6) or another room saved by a version
// before 1.7, with `version` spelled as the file spells it, in `encoding`.
QByteArray OldRoomFile(const char* version, const char* encoding = "UTF-8", int type = 6)
{
    // The note contains the words supplycomp and exhaustcomp, a label contains a class name, and
    // the supply element is spelled SupplyComp. The conversion must therefore rename elements
    // without touching texts. The two-argument arg fills %1 and %2, then arg(type) fills %3, the
    // lowest marker left.
    const QString text =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"%1\"?>\n<zentrasound><version>%2</version><project>"
            "<data print=\"no\"><projectname>Roof</projectname>"
            "<projectnote>supplycomp and exhaustcomp stay in this note</projectnote></data>"
            "<calcmode>2</calcmode><local print=\"no\"><roomname>S\u00fcd</roomname>"
            "<attenuationtypeid>%3</attenuationtypeid></local></project>"
            "<SupplyComp><s_component><classtype>VGenericDiffusor</classtype>"
            "<label>VGenericDiffusor grille</label></s_component></SupplyComp>"
            "<exhaustcomp><e_component><classtype>VFanObject</classtype>"
            "<lwpressureside><Freq63>80</Freq63></lwpressureside></e_component></exhaustcomp></zentrasound>")
            .arg(QLatin1String(encoding), QLatin1String(version))
            .arg(type);
    // Each branch encodes the text as its XML declaration says, with a byte order mark for UTF-16.
    if (QLatin1String(encoding) == QLatin1String("UTF-16"))
        return QStringEncoder(QStringEncoder::Utf16, QStringEncoder::Flag::WriteBom)(text);
    if (QLatin1String(encoding) == QLatin1String("ISO-8859-1"))
        return text.toLatin1();
    return text.toUtf8();
}

QStringList FolderFiles(const test::TempFolder& folder)
{
    // Hidden files are listed too and the names are sorted, so any stray backup or temporary file
    // upsets the comparisons.
    return QDir(folder.root()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// What the old outdoor room file is read as: a surroundings calculation,
// with the user's texts as they were.
void ExpectConvertedOutdoorRoom(const VProject& p)
{
    EXPECT_EQ(p.CalcMode, CalculationMode::Surroundings);
    EXPECT_EQ(p.Surroundings->roomname, QStringLiteral("S\u00fcd"));
    EXPECT_TRUE(p.Room->roomname.isEmpty());
    EXPECT_EQ(p.Note, QStringLiteral("supplycomp and exhaustcomp stay in this note"));
    EXPECT_EQ(p.SupplyChain.Count(), 0);
    ASSERT_EQ(p.OutletChain.Count(), 1);
    EXPECT_EQ(p.OutletChain.At(0)->classtype, QStringLiteral("VGenericHood"));
    // The label keeps the old class name as plain text, and the fan's pressure-side value of 80 in
    // band 0 reappears in its surroundings spectrum.
    EXPECT_EQ(p.OutletChain.At(0)->label, QStringLiteral("VGenericDiffusor grille"));
    ASSERT_EQ(p.InletChain.Count(), 1);
    const auto& fan = dynamic_cast<const VFanObject&>(*p.InletChain.At(0));
    EXPECT_EQ(fan.Spectrum(FanSpectrum::PressureSideSurroundings)[0], 80);
}

struct OldFileCase
{
    const char* name;
    const char* version;
    const char* encoding;
};

using ProjectFileOldOutdoorRoom = ProjectFileCaseTest<OldFileCase>;

TEST_P(ProjectFileOldOutdoorRoom, IsConvertedOnDiskWithTheOriginalKept)
{
    const OldFileCase& c = GetParam();
    const QByteArray original = OldRoomFile(c.version, c.encoding);
    folder.write("old.zs4", original);
    const QString path = folder.path("old.zs4");

    // A conversion in memory marks the project changed, since it differs from the file, and writes
    // nothing.
    auto shown = LoadProjectFile(path, OldFileConversion::InMemory);
    ExpectConvertedOutdoorRoom(*shown);
    EXPECT_TRUE(shown->Changed);
    EXPECT_EQ(FolderFiles(folder), QStringList{"old.zs4"});
    EXPECT_EQ(folder.read("old.zs4"), original);

    CapturedMessages messages;
    // In place, no message is expected, the project starts unchanged, and the backup holds the
    // original bytes.
    auto loaded = LoadProjectFile(path, OldFileConversion::InPlace);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    ExpectConvertedOutdoorRoom(*loaded);
    EXPECT_FALSE(loaded->Changed);
    EXPECT_EQ(folder.read("old.zs4.bak"), original);
    EXPECT_TRUE(DocumentText(path).contains(QStringLiteral("<version>1.9</version>")));
    // The converted file reads the same and is left as it is.
    const QByteArray converted = folder.read("old.zs4");
    ExpectConvertedOutdoorRoom(*LoadProjectFile(path, OldFileConversion::InPlace));
    EXPECT_EQ(folder.read("old.zs4"), converted);
    EXPECT_EQ(FolderFiles(folder), (QStringList{"old.zs4", "old.zs4.bak"}));
}

// The spellings 1.60, 1,6 and " 1.6 " all count as 1.6, and each encoding must keep the ü of the
// room name.
const OldFileCase OldFileCases[] = {
    {"Utf8", "1.6", "UTF-8"},          {"Latin1", "1.6", "ISO-8859-1"},  {"Utf16", "1.5", "UTF-16"},
    {"TrailingZero", "1.60", "UTF-8"}, {"DecimalComma", "1,6", "UTF-8"}, {"Blanks", " 1.6 ", "UTF-8"},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileOldOutdoorRoom, ::testing::ValuesIn(OldFileCases), CaseName);

TEST_F(ProjectFileTest, AConversionNeverOverwritesABackup)
{
    const QByteArray original = OldRoomFile("1.6");
    folder.write("old.zs4", original);
    folder.write("old.zs4.bak", "first");
    folder.write("old.zs4.1.bak", "second");
    // Both .bak and .1.bak are taken, so the backup goes to the first free number, .2.bak.
    ExpectConvertedOutdoorRoom(*LoadProjectFile(folder.path("old.zs4"), OldFileConversion::InPlace));
    EXPECT_EQ(folder.read("old.zs4.bak"), "first");
    EXPECT_EQ(folder.read("old.zs4.1.bak"), "second");
    EXPECT_EQ(folder.read("old.zs4.2.bak"), original);
}

struct NotConvertedCase
{
    const char* name;
    const char* version;
    int type;
};

using ProjectFileNotConverted = ProjectFileCaseTest<NotConvertedCase>;

TEST_P(ProjectFileNotConverted, IsNeverRewritten)
{
    const NotConvertedCase& c = GetParam();
    const QByteArray original = OldRoomFile(c.version, "UTF-8", c.type);
    folder.write("room.zs4", original);
    // ConvertOldProjectFile returns false when there is nothing to convert, and an in-place load
    // leaves such a file and its folder as they were.
    EXPECT_FALSE(ConvertOldProjectFile(folder.path("room.zs4")));
    LoadProjectFile(folder.path("room.zs4"), OldFileConversion::InPlace);
    EXPECT_EQ(folder.read("room.zs4"), original);
    EXPECT_EQ(FolderFiles(folder), QStringList{"room.zs4"});
}

// Every spelling of 1.7 is recent enough, and attenuation type 2 at version 1.6 is the indoor room
// case, so none of these is converted.
const NotConvertedCase NotConvertedCases[] = {
    {"Version1_7", "1.7", 6},
    {"Version1_70", "1.70", 6},
    {"VersionWithComma", " 1,7", 6},
    {"IndoorRoom", "1.6", 2},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileNotConverted, ::testing::ValuesIn(NotConvertedCases), CaseName);

struct UnwritableCase
{
    const char* name;
    bool readOnlyFolder; // root may write there anyway
    // Builds the file's name when the case runs.
    QString (*fileName)();
};

using ProjectFileUnwritable = ProjectFileCaseTest<UnwritableCase>;

// An old file where its converted copy cannot be saved still opens, converted in memory.
TEST_P(ProjectFileUnwritable, AnOldFileIsConvertedInMemory)
{
    const UnwritableCase& c = GetParam();
    // Root is not bound by the folder's permission bits, so its write would succeed and the case
    // is skipped.
    if (c.readOnlyFolder && geteuid() == 0)
        GTEST_SKIP() << "a read-only folder is writable for root";
    const QByteArray original = OldRoomFile("1.6");
    const QString name = c.fileName();
    folder.write(name, original);
    const QString path = folder.path(name);
    // The old permissions are put back right after the two calls, before any ASSERT can return
    // early, so a failure cannot leave the folder read-only.
    const QFile::Permissions permissions = QFile::permissions(folder.root());
    if (c.readOnlyFolder) {
        ASSERT_TRUE(QFile::setPermissions(folder.root(), QFile::ReadOwner | QFile::ExeOwner));
    }

    CapturedMessages messages;
    // An in-place load that cannot write still returns the converted project and reports one
    // message, while a direct ConvertOldProjectFile call throws.
    auto loaded = LoadProjectFile(path, OldFileConversion::InPlace);
    EXPECT_THROW(ConvertOldProjectFile(path), ProjectFileError);
    QFile::setPermissions(folder.root(), permissions);

    ExpectConvertedOutdoorRoom(*loaded);
    // It differs from its file, so it counts as changed.
    EXPECT_TRUE(loaded->Changed);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(path)) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QLatin1String("converted in memory only")))
        << messages.texts[0].toStdString();
    EXPECT_EQ(folder.read(name), original);
    EXPECT_EQ(FolderFiles(folder), QStringList{name});
}

const UnwritableCase UnwritableCases[] = {
    // The backup's name would be longer than a file name may be.
    {"NameTooLongForABackup", false, [] { return QString(251, QLatin1Char('o')) + QStringLiteral(".zs4"); }},
    {"ReadOnlyFolder", true, [] { return QStringLiteral("old.zs4"); }},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileUnwritable, ::testing::ValuesIn(UnwritableCases), CaseName);

// A saved project and its text.
struct SavedProject
{
    VProject project;
    QString path;
    QString text;

    // Writes a filled project to good.zs4 and keeps its text. Bad files are made from that text,
    // and it also checks that a refused save leaves the old file alone.
    explicit SavedProject(const test::TempFolder& folder) : path(folder.path("good.zs4"))
    {
        Fill(project);
        WriteProjectFile(project, path);
        text = DocumentText(path);
    }
};

struct BadFileCase
{
    const char* name;
    QString (*text)(const QString& good); // the bad text made from a good one
    const char* expected;
};

using ProjectFileBad = ProjectFileCaseTest<BadFileCase>;

TEST_P(ProjectFileBad, FailsClearlyAndChangesNothing)
{
    const BadFileCase& c = GetParam();
    const SavedProject saved(folder);
    const QString text = c.text(saved.text);
    const QString path = folder.path("bad.zs4");
    WriteText(path, text);
    // Loading must throw; if it returns, the test reaches ADD_FAILURE. Either way, the file's text
    // must be unchanged afterwards.
    try {
        LoadProjectFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.what();
        EXPECT_TRUE(e.text().contains(QLatin1String(c.expected))) << e.what();
    }
    EXPECT_EQ(DocumentText(path), text);
}

const BadFileCase BadFileCases[] = {
    {"NotXml", [](const QString&) { return QStringLiteral("this is no project"); },
     "not a project file (XML error"},
    {"Truncated", [](const QString& good) { return good.left(good.size() / 2); },
     "not a project file (XML error"},
    {"NoVersion",
     [](const QString& good) {
         return QString(good).replace(QStringLiteral("<version>1.9</version>"), QString());
     },
     "has no version"},
    {"BadNumber",
     [](const QString& good) {
         return QString(good).replace(QStringLiteral("<calcmode>2</calcmode>"),
                                      QStringLiteral("<calcmode>two</calcmode>"));
     },
     "damaged project file"},
    // Numbers no calculation can use are refused, naming where they are.
    {"InfiniteProjectValue",
     [](const QString& good) {
         return QString(good).replace(QStringLiteral("<maxflow>333.3</maxflow>"),
                                      QStringLiteral("<maxflow>inf</maxflow>"));
     },
     "damaged project file: 'inf'"},
    {"InfiniteComponentValue",
     [](const QString& good) {
         // Seed 1 gives the first silencer a flow of 101.25, so the first match is component 1 of
         // the silencer list, as the message names it.
         return ReplaceFirst(good, QStringLiteral("<flow>101.25<"), QStringLiteral("<flow>-inf<"));
     },
     "silencer list, component 1 (VCircSilencer): '-inf'"},
    {"NanBand",
     [](const QString& good) {
         // Band 0 of lwbefore is 70.125 in every component, and the expected message shows that
         // the first match lies in the first silencer.
         return ReplaceFirst(good, QStringLiteral("<Freq63>70.125<"), QStringLiteral("<Freq63>nan<"));
     },
     "silencer list, component 1 (VCircSilencer): 'nan'"},
    {"OverflowingBand",
     [](const QString& good) {
         return ReplaceFirst(good, QStringLiteral("<Freq63>70.125<"), QStringLiteral("<Freq63>1e999<"));
     },
     "silencer list, component 1 (VCircSilencer): '1e999'"},
    {"OverflowingRoomValue",
     [](const QString& good) {
         // 7.5 is the room length that Fill sets, so the message names the room.
         return ReplaceFirst(good, QStringLiteral("<length>7.5<"), QStringLiteral("<length>-1e999<"));
     },
     "room: '-1e999'"},
    // A file larger than any project is refused before it is read.
    {"TooLarge",
     [](const QString& good) {
         return QString(good).replace(QStringLiteral("</zentrasound>"),
                                      QStringLiteral("<!--%1--></zentrasound>")
                                          .arg(QString(int(XmlDocument::MaxSize), QLatin1Char('x'))));
     },
     "larger than 64 MB"},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileBad, ::testing::ValuesIn(BadFileCases), CaseName);

TEST_F(ProjectFileTest, AMissingFileFailsClearly)
{
    EXPECT_THROW(LoadProjectFile(folder.path("none.zs4")), ProjectFileError);
}

TEST_F(ProjectFileTest, AnUnwritableSaveChangesNothing)
{
    // A save that cannot be written leaves the old file and the project's name alone.
    SavedProject saved(folder);
    saved.project.FileName = saved.path;
    EXPECT_THROW(WriteProjectFile(saved.project, folder.path("missing/folder/x.zs4")), ProjectFileError);
    EXPECT_EQ(saved.project.FileName, saved.path);
    EXPECT_EQ(DocumentText(saved.path), saved.text);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A fan feeding two generic components: values stored in the second one
// carry on to the third when the chain is recalculated.
struct NumberCase
{
    const char* name;
    void (*stored)(VProject&);   // values the project is saved and loaded with
    void (*computed)(VProject&); // values a calculation left, after recalculating; may be null
    const char* refusal;         // what the refused save says; null when it saves
    void (*check)(const VProject& reloaded);
};

using ProjectFileNumbers = ProjectFileCaseTest<NumberCase>;

VBaseComponent& Generic(VProject& p)
{
    // Index 1 is the first VGeneric, right after the fan, so its results feed the second VGeneric
    // at index 2.
    return *p.SupplyChain.At(1);
}

TEST_P(ProjectFileNumbers, ASaveWritesOnlyNumbersThatReadBack)
{
    const NumberCase& c = GetParam();
    VProject project;
    project.CalcMode = CalculationMode::Room;
    Add<VFanObject>(project.SupplyChain, 1);
    Add<VGeneric>(project.SupplyChain, 2);
    Add<VGeneric>(project.SupplyChain, 3);
    c.stored(project);
    const QString stored = folder.path("stored.zs4");
    WriteProjectFile(project, stored);
    auto loaded = LoadProjectFile(stored);
    // Recalculation fills in computed values, among them lwafter and the next component's
    // lwbefore, before a case forces any values in.
    RecalculateProject(*loaded);
    if (c.computed)
        c.computed(*loaded);

    const SavedProject previous(folder);
    // Marked changed so a refused save can be seen to keep the flag, while the earlier save showed
    // that a successful write clears it.
    loaded->Changed = true;
    if (c.refusal) {
        try {
            WriteProjectFile(*loaded, previous.path);
            ADD_FAILURE() << "saved";
        } catch (const ProjectFileError& e) {
            EXPECT_TRUE(e.text().contains(previous.path)) << e.what();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.refusal))) << e.what();
        }
        EXPECT_EQ(DocumentText(previous.path), previous.text);
        EXPECT_TRUE(loaded->Changed);
        return;
    }
    WriteProjectFile(*loaded, previous.path);
    auto reloaded = LoadProjectFile(previous.path);
    c.check(*reloaded);
}

// An attenuation of -5000 dB in band 0 is finite in itself, yet after recalculation lwafter/Freq63
// becomes infinite and the save is refused. Likewise, -1e308 in band 2 is named as Freq250.
const NumberCase NumberCases[] = {
    {"HugeNegativeAttenuation", [](VProject& p) { Generic(p).attenuation[0] = -5000; }, nullptr,
     "supply chain, component 2 (VGeneric): lwafter/Freq63 is not a finite number (inf)", nullptr},
    {"LowestAttenuation", [](VProject& p) { Generic(p).attenuation[2] = -1e308; }, nullptr,
     "supply chain, component 2 (VGeneric): lwafter/Freq250", nullptr},
    {"HighestAttenuation",
     [](VProject& p) {
         Generic(p).attenuation[0] = 1e308;
         Generic(p).soundgeneration[0] = 0;
     },
     nullptr, nullptr, [](const VProject& p) { EXPECT_EQ(p.SupplyChain.At(2)->lwbefore[0], -1000); }},
    // A band left without any sound falls to minus infinity; the file keeps
    // it as the -1000 dB the calculation uses for no sound.
    {"SilencedBand",
     [](VProject& p) {
         Generic(p).attenuation[0] = 1e308;
         Generic(p).soundgeneration[0] = std::numeric_limits<std::int32_t>::min();
     },
     nullptr, nullptr,
     [](const VProject& p) {
         EXPECT_EQ(p.SupplyChain.At(1)->lwafter[0], -1000);
         EXPECT_EQ(p.SupplyChain.At(2)->lwbefore[0], -1000);
     }},
    {"ExtremeFlowAndProjectValues",
     [](VProject& p) {
         // ±1e308 are finite, so they are saved and read back exactly.
         Generic(p).flow = 1e308;
         Generic(p).velocity = -1e308;
         p.AirFlow = 1e308;
         p.MaxPressure = -1e308;
     },
     nullptr, nullptr,
     [](const VProject& p) {
         EXPECT_EQ(p.SupplyChain.At(1)->flow, 1e308);
         EXPECT_EQ(p.SupplyChain.At(1)->velocity, -1e308);
         EXPECT_EQ(p.AirFlow, 1e308);
     }},
    {"ComputedNotANumber", [](VProject&) {}, [](VProject& p) { Generic(p).velocity = std::nan(""); },
     "supply chain, component 2 (VGeneric): velocity is not a finite number (nan)", nullptr},
    {"ComputedProjectValue", [](VProject&) {}, [](VProject& p) { p.MaxPressure = Infinity; },
     "project: maxpressure is not a finite number (inf)", nullptr},
    {"ComputedRoomValue", [](VProject&) {}, [](VProject& p) { p.Surroundings->width = -Infinity; },
     "surroundings: width is not a finite number (-inf)", nullptr},
    // Texts are never numbers, whatever they spell.
    {"TextsSpellingNumbersAreNotBlamed", [](VProject& p) { Generic(p).productname = QStringLiteral("-inf"); },
     [](VProject& p) { Generic(p).velocity = -Infinity; },
     "supply chain, component 2 (VGeneric): velocity is not a finite number (-inf)", nullptr},
    {"TextsSpellingNumbersAreSaved",
     [](VProject& p) {
         // A text spelling inf or nan is written and read back as text, whether it sits in the
         // project, a component or the room.
         p.ProjectName = QStringLiteral("inf");
         Generic(p).label = QStringLiteral("-inf");
         Generic(p).productname = QStringLiteral("nan");
         p.Room->roomname = QStringLiteral("nan");
     },
     nullptr, nullptr,
     [](const VProject& p) {
         EXPECT_EQ(p.ProjectName, QStringLiteral("inf"));
         EXPECT_EQ(p.SupplyChain.At(1)->label, QStringLiteral("-inf"));
         EXPECT_EQ(p.SupplyChain.At(1)->productname, QStringLiteral("nan"));
         EXPECT_EQ(p.Room->roomname, QStringLiteral("nan"));
     }},
};
INSTANTIATE_TEST_SUITE_P(, ProjectFileNumbers, ::testing::ValuesIn(NumberCases), CaseName);

} // namespace
