// zentrasound-cli select lw | att | request on a small catalogue written by the test.

#include "clitest.h"

#include "library/libraryfile.h"
#include "project/projectfile.h"
#include "selection/search.h"

#include "core/selection/selectionfixture.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace zs;
using namespace zs::test;

namespace {

// A flat Lw before of 70 dB in all eight bands, appended by the tests that need a sound power.
const QStringList FlatLw{QStringLiteral("--lwbefore"), QStringLiteral("70,70,70,70,70,70,70,70")};

using test::CaseName;

// The program's own wording of a language text.
QString ProgramText(int id)
{
    // Reads the program's language file from its installed data folder, not the test catalogue;
    // each line is the id, a tab and the text.
    QFile file(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt"));
    // An unreadable file gives an empty string. Callers assert the text is not empty, because an
    // empty string is contained in every message and would match anything.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The tab in the prefix keeps one id from matching a longer id with the same leading digits,
    // e.g. 12 against 1294.
    const QByteArray prefix = QByteArray::number(id) + '\t';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    return {};
}

QJsonObject Json(const CliResult& r)
{
    // Output that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(r.out).object();
}

// The candidates of both lists.
QJsonArray AllCandidates(const QJsonObject& json)
{
    // Accepted first, then rejected, keeping each list's order.
    QJsonArray all = json.value(QStringLiteral("accepted")).toArray();
    for (const QJsonValue& v : json.value(QStringLiteral("rejected")).toArray())
        all.append(v);
    return all;
}

std::vector<double> Numbers(const QJsonValue& array)
{
    std::vector<double> numbers;
    // A value that is not an array yields an empty vector.
    for (const QJsonValue& v : array.toArray())
        numbers.push_back(v.toDouble());
    return numbers;
}

class SelectCliTest : public ::testing::Test
{
protected:
    TempFolder data;
    // Owns the product records; the library file is written from pointers into this vector.
    std::vector<VHashProduct> products;

    void SetUp() override
    {
        // Three measured products, the sized circular family, a sized rectangular product and a
        // bend, built by the selection fixture; 20003 and 112530 are in the Transfer set.
        products = {Measured(20001, 315, 600, 12, 300),
                    Measured(20002, 315, 1200, 25, 150),
                    Measured(20003, 400, 900, 20, 100, QStringLiteral("Transfer")),
                    SizedCirc(112530, {1000, 2000, 0, 0, 0, 0, 0, 0, 0, 0}, QStringLiteral("Transfer")),
                    SizedRect(),
                    Bend()};
        // A further 315 mm product named Bare with its measures cleared, so the search must report
        // it as having no measurement data and go on.
        VHashProduct bare = Measured(20004, 315, 900);
        bare.ProductName = QStringLiteral("Bare");
        bare.Measures.clear();
        products.push_back(bare);
        // The pointers are taken only after the last push_back, since a push_back that reallocates
        // would leave earlier pointers dangling.
        std::vector<const VHashProduct*> records;
        for (const VHashProduct& p : products)
            records.push_back(&p);
        // Written under the library's own file name, the only file the data folder holds.
        data.write(QLatin1String(SilencerFileName), WriteLibraryRecords(records));
    }

    // args is a copy; the command line becomes select SUB ARGS --data ROOT.
    CliResult Select(const QString& sub, QStringList args) const
    {
        args.prepend(sub);
        args.prepend(QStringLiteral("select"));
        args << QStringLiteral("--data") << data.root();
        return RunCli(args);
    }
};

} // namespace

TEST_F(SelectCliTest, JsonHoldsBothListsAsTheSearchMadeThem)
{
    const QStringList args =
        QStringList{QStringLiteral("--json"), QStringLiteral("--diameter"), QStringLiteral("315"),
                    QStringLiteral("--flow"), QStringLiteral("150"),        QStringLiteral("--lwafter"),
                    QStringLiteral("60")} +
        FlatLw;
    const CliResult r = Select(QStringLiteral("lw"), args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The product without measurement data is reported once and the search goes on.
    EXPECT_EQ(r.err.count(QStringLiteral("No measure data found on product Bare")), 1) << r.err.toStdString();
    // Exactly one newline on standard error: the Bare message is the only line.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    // Only the library is in the data folder, also afterwards.
    EXPECT_EQ(QDir(data.root()).entryList(QDir::Files), QStringList{QLatin1String(SilencerFileName)});

    // The same search in this process.
    ScopedSettingsFolder settings(data.root());
    tStringHash store(2000);
    // Loads the same library file the program read.
    ReadLibrary(store, data.path(QLatin1String(SilencerFileName)));
    VProject project;
    CapturedMessages messages;
    // The project mirrors the run: sound-power mode, 70 dB in every band, 150 l/s, 315 mm and 60
    // dB after, with dB(A) and the supply placement set explicitly.
    project.SetNoiseUnit(QStringLiteral("dB(A)"));
    project.CalcMode = CalculationMode::SoundPower;
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::SoundPower);
    project.LwBefore.fill(70);
    project.AirFlow = 150;
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 60;
    // Started only says the search ran; the lists it fills are compared below.
    ASSERT_TRUE(SearchBySoundPower(project, store).Started);

    const QJsonObject json = Json(r);
    // Each JSON list must match the in-process list of the same name entry by entry, in order, by
    // name and length.
    for (const auto& [key, list] :
         std::vector<std::pair<QString, const VBaseList*>>{{QStringLiteral("accepted"), &project.Accepted},
                                                           {QStringLiteral("rejected"), &project.Rejected}}) {
        const QJsonArray candidates = json.value(key).toArray();
        ASSERT_EQ(candidates.size(), list->Count()) << key.toStdString();
        for (int i = 0; i < candidates.size(); ++i) {
            const QJsonObject c = candidates[i].toObject();
            EXPECT_EQ(c.value(QStringLiteral("productname")).toString(), list->At(i)->productname);
            EXPECT_EQ(c.value(QStringLiteral("length1")).toInt(), list->At(i)->length1);
            // Each candidate must also carry its keys with the JSON types listed: strings, numbers
            // and eight-band arrays.
            for (const char* name : {"hkey", "classtype", "productname"})
                EXPECT_TRUE(c.value(QLatin1String(name)).isString()) << name;
            for (const char* name : {"length1", "InnerDIM", "OuterDIM", "bafflethickness", "sumlwafter",
                                     "pressure", "velocity", "price", "relativePrice"})
                EXPECT_TRUE(c.value(QLatin1String(name)).isDouble()) << name;
            for (const char* name : {"attenuation", "soundgeneration", "lwbefore", "lwafter"})
                EXPECT_EQ(c.value(QLatin1String(name)).toArray().size(), 8) << name;
            // Every candidate has the 315 mm connection asked for.
            EXPECT_EQ(c.value(QStringLiteral("InnerDIM")).toInt(), 315);
        }
    }
    // Two measured products in 600 and 1200 mm, the sized family in 1000 and 2000 mm.
    EXPECT_EQ(project.Accepted.Count() + project.Rejected.Count(), 4);
    // Both lists must be non-empty, so accepted and rejected candidates are covered alike.
    EXPECT_GT(project.Accepted.Count(), 0);
    EXPECT_GT(project.Rejected.Count(), 0);

    // Prices relative to the cheapest candidate of the same list.
    for (const QJsonValue& v : AllCandidates(json)) {
        const QJsonObject c = v.toObject();
        // Only the 20002 candidate is checked: by the rule above it is the cheapest of its list,
        // so its relative price is exactly 1.
        if (c.value(QStringLiteral("hkey")).toString().startsWith(QLatin1String("20002"))) {
            EXPECT_DOUBLE_EQ(c.value(QStringLiteral("relativePrice")).toDouble(), 1.0);
        }
    }
}

TEST_F(SelectCliTest, RectangularCandidatesGiveTheirSizeAsNumbers)
{
    // No diameter or width is given; every accepted candidate must be a straight rectangular
    // silencer with 200 mm baffles.
    const CliResult straight =
        Select(QStringLiteral("lw"),
               QStringList{QStringLiteral("--json"), QStringLiteral("--kind"), QStringLiteral("Rect"),
                           QStringLiteral("--flow"), QStringLiteral("2000"), QStringLiteral("--pressure"),
                           QStringLiteral("100"), QStringLiteral("--lwafter"), QStringLiteral("65"),
                           QStringLiteral("--lwbefore"), QStringLiteral("50,55,60,65,80,82,80,75")});
    ASSERT_EQ(straight.exitCode, 0) << straight.err.toStdString();
    const QJsonArray sized = Json(straight).value(QStringLiteral("accepted")).toArray();
    ASSERT_FALSE(sized.isEmpty());
    for (const QJsonValue& v : sized) {
        const QJsonObject c = v.toObject();
        EXPECT_EQ(c.value(QStringLiteral("classtype")).toString(), QStringLiteral("VRectSilencer"));
        for (const char* name : {"width", "height", "baffledistance", "bafflethickness"})
            EXPECT_TRUE(c.value(QLatin1String(name)).isDouble()) << name;
        EXPECT_EQ(c.value(QStringLiteral("bafflethickness")).toInt(), 200);
        // A straight rectangular candidate reports neither a second leg nor a round connection.
        EXPECT_FALSE(c.contains(QStringLiteral("Length2")));
        EXPECT_FALSE(c.contains(QStringLiteral("InnerDIM")));
    }

    // For bends, width, height and both legs are given and --exact-length keeps the lengths as
    // asked; the lax 99 dB requirement leaves accepted candidates to check.
    const CliResult bend =
        Select(QStringLiteral("lw"),
               QStringList{QStringLiteral("--json"), QStringLiteral("--kind"), QStringLiteral("RectBend"),
                           QStringLiteral("--width"), QStringLiteral("600"), QStringLiteral("--height"),
                           QStringLiteral("500"), QStringLiteral("--length"), QStringLiteral("500"),
                           QStringLiteral("--length2"), QStringLiteral("300"),
                           QStringLiteral("--exact-length"), QStringLiteral("--flow"), QStringLiteral("500"),
                           QStringLiteral("--lwafter"), QStringLiteral("99")} +
                   FlatLw);
    ASSERT_EQ(bend.exitCode, 0) << bend.err.toStdString();
    const QJsonArray bends = Json(bend).value(QStringLiteral("accepted")).toArray();
    ASSERT_FALSE(bends.isEmpty());
    for (const QJsonValue& v : bends) {
        const QJsonObject c = v.toObject();
        EXPECT_EQ(c.value(QStringLiteral("width")).toInt(), 600);
        EXPECT_EQ(c.value(QStringLiteral("height")).toInt(), 500);
        EXPECT_EQ(c.value(QStringLiteral("length1")).toInt(), 500);
        EXPECT_EQ(c.value(QStringLiteral("Length2")).toInt(), 300);
        // Bend candidates carry an arrangement code.
        EXPECT_FALSE(c.value(QStringLiteral("code")).toString().isEmpty());
    }
}

namespace {

// A rectangular search with flow and pressure, to which the cases add the refused value.
const QStringList RectWithPressure{QStringLiteral("--kind"),     QStringLiteral("Rect"),
                                   QStringLiteral("--flow"),     QStringLiteral("1000"),
                                   QStringLiteral("--pressure"), QStringLiteral("100")};

// A case with the id of the language text the refusal must contain.
struct RefusalCase
{
    const char* name;
    const char* sub;
    QStringList args;
    int id;
};

class SelectCliRefusal : public SelectCliTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(SelectCliRefusal, ExitsWithItsMessage)
{
    const RefusalCase& c = GetParam();
    // The expected wording is read from the language file, so the test follows the program's text;
    // an empty text would match any error, hence the ASSERT.
    const QString text = ProgramText(c.id);
    ASSERT_FALSE(text.isEmpty()) << c.id;
    const CliResult r = Select(QString::fromLatin1(c.sub), c.args);
    EXPECT_EQ(r.exitCode, 1) << c.id << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << c.id;
    EXPECT_TRUE(r.err.contains(text)) << c.id << r.err.toStdString();
}

// LengthOutOfRange asks for 400 mm, and the size cases ask for a width or height too small for the
// rectangular products. NoPressureDrop leaves --pressure out of a rectangular search, and
// FlowOfZero gives flow 0 to a request.
const RefusalCase RefusalCases[] = {
    {"LengthOutOfRange", "lw",
     RectWithPressure + QStringList{QStringLiteral("--length"), QStringLiteral("400"),
                                    QStringLiteral("--lwafter"), QStringLiteral("40")},
     14780},
    {"NoPressureDrop", "lw",
     QStringList{QStringLiteral("--kind"), QStringLiteral("Rect"), QStringLiteral("--flow"),
                 QStringLiteral("1000"), QStringLiteral("--lwafter"), QStringLiteral("40")},
     21530},
    {"WidthBelowTheSmallest", "att",
     RectWithPressure + QStringList{QStringLiteral("--width"), QStringLiteral("150")}, 14760},
    {"HeightTooSmall", "att",
     RectWithPressure + QStringList{QStringLiteral("--height"), QStringLiteral("250")}, 14770},
    {"BendWidthTooSmall", "request",
     QStringList{QStringLiteral("--kind"), QStringLiteral("RB"), QStringLiteral("--width"),
                 QStringLiteral("450"), QStringLiteral("--height"), QStringLiteral("400"),
                 QStringLiteral("--flow"), QStringLiteral("1000"), QStringLiteral("--pressure"),
                 QStringLiteral("100")},
     21510},
    {"FlowOfZero", "request",
     QStringList{QStringLiteral("--kind"), QStringLiteral("C"), QStringLiteral("--diameter"),
                 QStringLiteral("315"), QStringLiteral("--set"), QStringLiteral("Safe"),
                 QStringLiteral("--flow"), QStringLiteral("0")},
     4554},
};
INSTANTIATE_TEST_SUITE_P(, SelectCliRefusal, ::testing::ValuesIn(RefusalCases), CaseName);

// Usage errors only: the test checks exit code 2 and nothing of the message.
struct UsageCase
{
    const char* name;
    const char* sub;
    QStringList args;
};

class SelectCliUsage : public SelectCliTest, public ::testing::WithParamInterface<UsageCase>
{
};

TEST_P(SelectCliUsage, WrongUsageExitsWithTwo)
{
    const UsageCase& c = GetParam();
    const CliResult r = Select(QString::fromLatin1(c.sub), c.args);
    EXPECT_EQ(r.exitCode, 2) << c.sub << " " << c.args.join(QLatin1Char(' ')).toStdString();
}

// The cases cover a missing diameter or requirement, a request-only --kind in lw and --lwafter in
// att. They also cover a request without duct size, an unknown search, an unknown sort key, and
// --sort together with --json.
const UsageCase UsageCases[] = {
    {"NoDiameter", "lw", {QStringLiteral("--lwafter"), QStringLiteral("40")}},
    {"NoRequirement", "lw", {QStringLiteral("--diameter"), QStringLiteral("315")}},
    {"RequestKeyInTheLwSearch",
     "lw",
     {QStringLiteral("--kind"), QStringLiteral("C"), QStringLiteral("--diameter"), QStringLiteral("315"),
      QStringLiteral("--lwafter"), QStringLiteral("40")}},
    {"LwAfterInTheAttenuationSearch",
     "att",
     {QStringLiteral("--diameter"), QStringLiteral("315"), QStringLiteral("--lwafter"),
      QStringLiteral("40")}},
    {"RequestWithoutDuctSize",
     "request",
     {QStringLiteral("--kind"), QStringLiteral("R"), QStringLiteral("--flow"), QStringLiteral("100")}},
    {"UnknownSearch", "seek", {}},
    {"UnknownOrder", "lw", {QStringLiteral("--sort"), QStringLiteral("width")}},
    {"JsonSorted", "lw", {QStringLiteral("--json"), QStringLiteral("--sort"), QStringLiteral("price")}},
};
INSTANTIATE_TEST_SUITE_P(, SelectCliUsage, ::testing::ValuesIn(UsageCases), CaseName);

} // namespace

TEST_F(SelectCliTest, NumberThatIsNotOneFails)
{
    // A word where a number belongs is refused with exit 1, not 2, and a message naming the
    // option.
    const CliResult badNumber =
        Select(QStringLiteral("lw"),
               {QStringLiteral("--diameter"), QStringLiteral("315"), QStringLiteral("--lwafter"),
                QStringLiteral("40"), QStringLiteral("--flow"), QStringLiteral("lots")});
    EXPECT_EQ(badNumber.exitCode, 1);
    EXPECT_TRUE(badNumber.err.contains(QStringLiteral("--flow"))) << badNumber.err.toStdString();
}

TEST_F(SelectCliTest, TableShowsTheRejectedListOnlyWhenAskedFor)
{
    // --lwafter 0 is met by no candidate, so all four fall in the rejected list.
    const QStringList args =
        QStringList{QStringLiteral("--diameter"), QStringLiteral("315"),       QStringLiteral("--flow"),
                    QStringLiteral("150"),        QStringLiteral("--lwafter"), QStringLiteral("0")} +
        FlatLw;
    const CliResult none = Select(QStringLiteral("lw"), args);
    ASSERT_EQ(none.exitCode, 0) << none.err.toStdString();
    // Without --rejected only the summary line is printed, and standard error hints at --rejected.
    EXPECT_TRUE(none.out.startsWith(ProgramText(12940).toUtf8() + ": 0 accepted, 4 rejected"))
        << none.out.toStdString();
    EXPECT_EQ(none.out.count('\n'), 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("--rejected"))) << none.err.toStdString();

    // With --rejected the heading joins the summary text and the rejected-list text with " - ",
    // followed by the column heads and one line per candidate: 2 + 4 lines.
    const CliResult rejected = Select(QStringLiteral("lw"), args + QStringList{QStringLiteral("--rejected")});
    ASSERT_EQ(rejected.exitCode, 0);
    EXPECT_TRUE(
        rejected.out.startsWith((ProgramText(12940) + QStringLiteral(" - ") + ProgramText(13170)).toUtf8()))
        << rejected.out.toStdString();
    EXPECT_EQ(rejected.out.count('\n'), 2 + 4); // heading, column heads, four candidates
    EXPECT_TRUE(rejected.out.contains("ZM20002 315-1200"));
}

TEST_F(SelectCliTest, RequestTakesTheProductSetAndTheNextLargerDiameter)
{
    // 355 mm is not in the catalogue; the request moves to the next larger diameter, 400 mm, and
    // says so on standard error.
    const CliResult r =
        Select(QStringLiteral("request"),
               QStringList{QStringLiteral("--json"), QStringLiteral("--kind"), QStringLiteral("C"),
                           QStringLiteral("--diameter"), QStringLiteral("355"), QStringLiteral("--set"),
                           QStringLiteral("Transfer"), QStringLiteral("--flow"), QStringLiteral("150"),
                           QStringLiteral("--reqatt"), QStringLiteral("0,0,0,0,0,0,0,0")} +
                   FlatLw);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The first product of the set decides the list: the sized family's diameters, or the measured ones.
    EXPECT_TRUE(r.err.contains(QStringLiteral("355 mm ") + ProgramText(21590) + QStringLiteral(" (400 mm)")))
        << r.err.toStdString();
    const QJsonObject json = Json(r);
    const QJsonArray all = AllCandidates(json);
    ASSERT_FALSE(all.isEmpty());
    // Only products of the Transfer set may appear: the measured 20003 and the sized family
    // 112530.
    for (const QJsonValue& v : all) {
        const QString key = v.toObject().value(QStringLiteral("hkey")).toString();
        EXPECT_TRUE(key.startsWith(QLatin1String("20003")) || key.startsWith(QLatin1String("112530")))
            << key.toStdString();
    }
}

TEST_F(SelectCliTest, ChainPositionOfARoomProject)
{
    // The project file sits inside the data folder.
    const QString file = data.path(QStringLiteral("room.zs4"));
    {
        // The block ends before the program runs, so the settings folder, the current project and
        // the project itself are released first.
        ScopedSettingsFolder settings(data.root());
        VProject project;
        ScopedCurrentProject current(project);
        project.CalcMode = CalculationMode::Room;
        // The position cases below index into this supply chain; position 3 is expected to lie
        // outside it.
        AppendFanDuctAndRoom(project.SupplyChain);
        WriteProjectFile(project, file);
    }
    // No --flow and no --lwbefore: both are taken from the project at the given position.
    const QStringList args{
        QStringLiteral("--json"),     QStringLiteral("--project"), file,
        QStringLiteral("--diameter"), QStringLiteral("315"),       QStringLiteral("--lwafter"),
        QStringLiteral("99")};
    const CliResult r =
        Select(QStringLiteral("lw"), args + QStringList{QStringLiteral("--position"), QStringLiteral("0")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray accepted = Json(r).value(QStringLiteral("accepted")).toArray();
    ASSERT_FALSE(accepted.isEmpty());
    for (const QJsonValue& v : accepted) {
        // Lw before and flow come from the component at the position.
        EXPECT_EQ(Numbers(v.toObject().value(QStringLiteral("lwbefore"))),
                  (std::vector<double>{66, 68, 70, 71, 69, 66, 62, 58}));
    }

    const CliResult outside =
        Select(QStringLiteral("lw"), args + QStringList{QStringLiteral("--position"), QStringLiteral("3")});
    // A position outside the chain is refused with exit 1, and the message names it.
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_TRUE(outside.err.contains(QStringLiteral("--position 3"))) << outside.err.toStdString();
    const CliResult exhaust = Select(
        QStringLiteral("lw"), args + QStringList{QStringLiteral("--position"), QStringLiteral("0"),
                                                 QStringLiteral("--placement"), QStringLiteral("intake")});
    // With --placement intake at the same position the run is refused with exit 1 as well.
    EXPECT_EQ(exhaust.exitCode, 1);
}

namespace {

// A case with its exit code and the start of the message after the program name.
struct MessageCase
{
    const char* name;
    const char* sub;
    QStringList args;
    int exitCode;
    const char* message;
};

class SelectCliMessage : public SelectCliTest, public ::testing::WithParamInterface<MessageCase>
{
};

// Input that would give an empty list is refused with what there is instead.
TEST_P(SelectCliMessage, RefusedWithItsReason)
{
    const MessageCase& c = GetParam();
    // The attenuation search takes no Lw before.
    const bool attenuation = QLatin1String(c.sub) == QLatin1String("att");
    const CliResult r = Select(QString::fromLatin1(c.sub), attenuation ? c.args : c.args + FlatLw);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    // The message must follow the program name directly, so any text in between fails the case.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zentrasound-cli: ") + QLatin1String(c.message)))
        << r.err.toStdString();
}

// The catalogue has 315 and 400 mm measured silencers (sets "Safe" and
// "Transfer") and the sized family 112530 (100 to 500 mm, "Transfer").
const MessageCase MessageCases[] = {
    {"NoFlow", "lw", {"--diameter", "315", "--lwafter", "40"}, 2, "select lw needs the flow: --flow Q"},
    {"NoFlowForTheAttenuation", "att", {"--diameter", "315"}, 2, "select att needs the flow"},
    {"DiameterNotOffered",
     "lw",
     {"--diameter", "355", "--flow", "100", "--lwafter", "40"},
     1,
     "--diameter 355: no Circ silencer of the catalogue has this connection; they have 100, 125, 160, 200, "
     "250, 315, 400, 500 mm"},
    {"BendKindNotInTheCatalogue",
     "att",
     {"--kind", "CircBend", "--diameter", "315", "--flow", "100"},
     1,
     "--kind CircBend: the catalogue has no such silencer"},
    {"UnknownSet",
     "request",
     {"--kind", "C", "--diameter", "315", "--flow", "100", "--set", "ZRG"},
     1,
     "--set \"ZRG\": no C silencer of the catalogue is in this product set; the sets are \"Safe\", "
     "\"Transfer\""},
    {"SetLeftOut",
     "request",
     {"--kind", "C", "--diameter", "315", "--flow", "100"},
     2,
     "select request --kind C needs --set"},
};
INSTANTIATE_TEST_SUITE_P(, SelectCliMessage, ::testing::ValuesIn(MessageCases), CaseName);

// A number cell of the table; a price not shown ("-") sorts last.
double SortValue(const QString& cell)
{
    return cell == QLatin1String("-") ? std::numeric_limits<double>::infinity() : cell.toDouble();
}

// Every candidate of the search at 315 mm, the rejected ones too.
const QStringList AllAt315{"--diameter", "315", "--flow", "150", "--lwafter", "60", "--rejected"};

} // namespace

TEST_F(SelectCliTest, CsvIsTheTableSortedByAColumn)
{
    // Each sort key is run in turn; SCOPED_TRACE labels a failure with the key.
    for (const char* order : {"price", "pressure", "after", "length", "name"}) {
        SCOPED_TRACE(order);
        const CliResult r =
            Select(QStringLiteral("lw"), AllAt315 + FlatLw + QStringList{"--sort", order, "--csv"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const std::vector<QStringList> rows = ParseCsv(r.out);
        // At least three rows, so the order check below compares at least one pair.
        ASSERT_GE(rows.size(), 3u) << r.out.toStdString(); // the header and the rejected candidates
        const QStringList& header = rows[0];
        // Every row has 20 columns; the first nine header names are checked.
        ASSERT_EQ(header.size(), 20) << header.join('|').toStdString();
        EXPECT_EQ(header.mid(0, 9), (QStringList{"#", "Product", "Width", "Height", "Length", "Price idx",
                                                 "Pa", "After dB(A)", "Noise dB(A)"}));
        // Maps each sort key to its column: price 5, pressure 6, after 7, length 4 and name 1.
        const qsizetype column = QString::fromLatin1(order) == QLatin1String("price")      ? 5
                                 : QString::fromLatin1(order) == QLatin1String("pressure") ? 6
                                 : QString::fromLatin1(order) == QLatin1String("after")    ? 7
                                 : QString::fromLatin1(order) == QLatin1String("length")   ? 4
                                                                                           : 1;
        QStringList indexes;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 20);
            indexes << rows[i][0];
            // Each row after the first is compared with the one before it.
            if (i == 1)
                continue;
            const QString& before = rows[i - 1][column];
            const QString& cell = rows[i][column];
            // The name column sorts as text, ignoring case; the others sort as numbers, with "-"
            // last.
            if (column == 1)
                EXPECT_LE(before.compare(cell, Qt::CaseInsensitive), 0) << before.toStdString();
            else
                EXPECT_LE(SortValue(before), SortValue(cell))
                    << before.toStdString() << " " << cell.toStdString();
        }
        // Every row of the list once.
        QStringList expected;
        // The # column must hold the numbers from 0 upward, one per row.
        for (std::size_t i = 1; i < rows.size(); ++i)
            expected << QString::number(i - 1);
        indexes.sort();
        EXPECT_EQ(indexes, expected);
    }
}

TEST_F(SelectCliTest, RejectedHeadingSaysNoneMeetsOnlyWhenNoneDoes)
{
    // No --pressure is given, so candidates can be accepted and the heading says the search runs
    // without a pressure-drop limit.
    const CliResult some = Select(QStringLiteral("lw"), AllAt315 + FlatLw);
    ASSERT_EQ(some.exitCode, 0) << some.err.toStdString();
    // The heading is the first line of the output.
    const QString heading = QString::fromUtf8(some.out.left(some.out.indexOf('\n')));
    // With accepted candidates, the heading must neither use the rejected-list wording nor report
    // 0 accepted.
    EXPECT_FALSE(heading.contains(ProgramText(13170))) << heading.toStdString();
    EXPECT_FALSE(heading.contains(QStringLiteral(" 0 accepted"))) << heading.toStdString();
    EXPECT_TRUE(heading.contains(QStringLiteral("no pressure-drop limit"))) << heading.toStdString();
    // The price column says what its numbers are.
    EXPECT_TRUE(some.out.contains("Price idx")) << some.out.toStdString();

    // A sort without --csv keeps the heading and prints the text table.
    const CliResult sorted = Select(QStringLiteral("lw"), AllAt315 + FlatLw + QStringList{"--sort", "name"});
    ASSERT_EQ(sorted.exitCode, 0);
    EXPECT_TRUE(sorted.out.startsWith(heading.toUtf8())) << sorted.out.toStdString();
}
