/*
 * Tests the window that searches silencers by sound power. It drives the widgets as a user would
 * and compares the lists the window hands to the project with what the `select lw` command line
 * returns for the same input. The fixture loads language texts and the catalogue, builds a fresh
 * document in sound-power mode with dB(A), and creates the window over it. Entry rows feed both
 * Enter and CliSearch, so each parameterised case states its search once. Message boxes are
 * answered by scripted results, so tests can check the texts shown and the dialog's result.
 */
#include "selection/seeklwfrm.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "components/basesilencer.h"
#include "components/rectsilencer.h"
#include "library/libraryfile.h"
#include "library/product.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/projectfile.h"
#include "project/settings.h"

#include "apptest.h"
#include "cli/clitest.h"
#include "core/selection/selectionfixture.h"
#include "screenshots.h"
#include "testutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace zs;
using test::Find;

namespace {

// Ends in a slash so file names can be appended directly.
const QString Data = QStringLiteral(ZS_PROGRAM_DIR "/Data/");

// What the user enters; an empty text leaves the field as the window filled it.
struct Entry
{
    // Used as the parameterised test's name; empty where a row is not a named case.
    const char* name;
    const char* kind; // "Circ", "CircBend", "Rect", "RectBend"
    // Comma-separated, one level per band; Enter indexes it up to BandCount, so it must hold that
    // many values.
    const char* lwBefore;
    const char* lwAfter;      // the total, or empty
    // When non-empty, Enter switches to per-band entry and ignores lwAfter, while CliSearch still
    // passes both options if both are set.
    const char* lwAfterBands; // per band, or empty
    const char* flow;
    const char* pressure;
    // Must match an item text of the connection combo, or Enter's assertion fails.
    const char* diameter;
    const char* width;
    const char* height;
    const char* length;
    const char* length2;
};

// No trimming is done, so a value written as "80, 80" keeps its space.
QStringList Split(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','));
}

// Types into a field as a user does.
void Edit(QLineEdit* field, const QString& text)
{
    // setText does not raise textEdited, which Qt emits only for user edits, so it is emitted by
    // hand to reach the window's handlers for typing.
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

// The product names of a component list, or of a list of the command's JSON.
QStringList Names(const VBaseList& list)
{
    // Names come in list order, and tests compare them with EXPECT_EQ, so order as well as content
    // must agree.
    QStringList names;
    for (const auto& c : list)
        names.append(c->productname);
    return names;
}

QStringList Names(const QJsonValue& list)
{
    // A value that is not an array yields no names; an element without the key yields an empty
    // name.
    QStringList names;
    for (const QJsonValue& v : list.toArray())
        names.append(v.toObject().value(QStringLiteral("productname")).toString());
    return names;
}

// The window over a project of its own, the shipped catalogue and language
// texts, settings in a temporary folder; messages go to the message box.
struct SeekLwFrmTest : ::testing::Test
{
    test::TempFolder folder;
    // Settings are written under the temporary folder, so tests leave the user's settings
    // untouched.
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    ScopedStores stores;
    MessageDialogSink sink;
    // Kept so TearDown can put back the sink that was active before SetUp.
    MessageSink* previousSink = nullptr;
    // Created by LoadCatalogue, not by SetUp, so a test can reload the catalogue and get a
    // matching document and window.
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<TSeekLwFrm> form;

    void SetUp() override
    {
        SetProgramFolder(QStringLiteral(ZS_PROGRAM_DIR));
        // ASSERT in SetUp stops the test when the texts cannot be loaded, since messages are
        // compared with LanguageText.
        ASSERT_TRUE(LoadLanguageTexts(Data + QStringLiteral("kelvalang.txt")));
        LoadCatalogue(Data + QLatin1String(SilencerFileName));
        previousSink = SetMessageSink(&sink);
    }
    void TearDown() override
    {
        // The window is built over the document, so it goes first; then SetUp's steps are undone
        // in reverse.
        form.reset();
        document.reset();
        SetMessageSink(previousSink);
        LoadLanguageTexts(QString());
        SetProgramFolder(QString());
    }

    void LoadCatalogue(const QString& file)
    {
        // The derived text, availability and length lists are built from the loaded store in this
        // order before any window exists.
        LoadSilencerStore(file);
        CreateTextLists();
        ComputeAvailability();
        ExtendLengthLists();
        document = std::make_unique<ProjectDocument>();
        // Mode and unit are set on the new project before the window is constructed, so the window
        // starts from them.
        Project().CalcMode = CalculationMode::SoundPower;
        Project().SetNoiseUnit(QStringLiteral("dB(A)"));
        form = std::make_unique<TSeekLwFrm>(*document);
    }

    VProject& Project() { return document->Project(); }
    QLineEdit* Field(const char* name) { return Find<QLineEdit>(*form, name); }
    QLineEdit* Band(const char* prefix, int band)
    {
        // The object name is the prefix plus the band's label, e.g. "LwB250" for the band the
        // refusal table focuses.
        return Find<QLineEdit>(*form, qPrintable(QLatin1String(prefix) + BandLabel(band)));
    }
    void ChooseKind(const QString& kind)
    {
        // Shape comes from the prefix and straight or bend from the suffix; "CircBend" clicks
        // RBtnCirc and then RBtnDeg.
        Find<QRadioButton>(*form, kind.startsWith(u"Rect") ? "RBtnRect" : "RBtnCirc")->click();
        Find<QRadioButton>(*form, kind.endsWith(u"Bend") ? "RBtnDeg" : "RBtnStra")->click();
    }

    // Shows the window and enters the values of `e`.
    void Enter(const Entry& e)
    {
        // Showing first lets the window's show-time setup fill its fields before the entries are
        // typed, so they are not replaced afterwards.
        form->show();
        ChooseKind(QLatin1String(e.kind));
        const QStringList before = Split(e.lwBefore);
        for (int k = 0; k < BandCount; ++k)
            Edit(Band("LwB", k), before[k]);
        if (*e.lwAfterBands) {
            // click, unlike setChecked, also emits clicked, as a user's click would.
            Find<QCheckBox>(*form, "ChkFreqBand")->click();
            const QStringList after = Split(e.lwAfterBands);
            for (int k = 0; k < BandCount; ++k)
                Edit(Band("LwA", k), after[k]);
        } else {
            Edit(Field("LwAfterSum"), QLatin1String(e.lwAfter));
        }
        Edit(Field("EditFlow"), QLatin1String(e.flow));
        Edit(Field("EditPressure"), QLatin1String(e.pressure));
        if (*e.diameter) {
            auto* conn = Find<QComboBox>(*form, "cmbconn");
            // setCurrentIndex does not emit activated, so it is emitted by hand below; a missing
            // text gives index -1 and fails the assertion.
            conn->setCurrentIndex(conn->findText(QLatin1String(e.diameter)));
            // A failing ASSERT here returns only from Enter; the calling test goes on.
            ASSERT_GE(conn->currentIndex(), 0) << e.diameter;
            Q_EMIT conn->activated(conn->currentIndex());
        }
        if (*e.width)
            Edit(Field("EditRectWidth"), QLatin1String(e.width));
        if (*e.height)
            Edit(Field("EditHeight"), QLatin1String(e.height));
        if (*e.length)
            Find<QComboBox>(*form, "CmbL1")->setEditText(QLatin1String(e.length));
        if (*e.length2)
            Find<QComboBox>(*form, "CmbL2")->setEditText(QLatin1String(e.length2));
    }

    // The same search on the command line.
    QJsonObject CliSearch(const Entry& e, QStringList extra = {})
    {
        // These options are always passed; the rest follow only when non-empty, matching Enter,
        // where an empty text leaves the field alone.
        QStringList args{QStringLiteral("select"),     QStringLiteral("lw"),     QStringLiteral("--json"),
                         QStringLiteral("--kind"),     QLatin1String(e.kind),    QStringLiteral("--lwbefore"),
                         QLatin1String(e.lwBefore),    QStringLiteral("--flow"), QLatin1String(e.flow),
                         QStringLiteral("--pressure"), QLatin1String(e.pressure)};
        const auto add = [&](const char* option, const char* value) {
            if (*value)
                args << QLatin1String(option) << QLatin1String(value);
        };
        add("--lwafter", e.lwAfter);
        add("--lwafter-bands", e.lwAfterBands);
        add("--diameter", e.diameter);
        add("--width", e.width);
        add("--height", e.height);
        add("--length", e.length);
        add("--length2", e.length2);
        // Extra options go last, e.g. "--round-inlet" or "--placement exhaust".
        args += extra;
        const test::CliResult r = test::RunCli(args);
        // EXPECT rather than ASSERT, so the output is still parsed; output that is not a JSON
        // object gives an empty object and so no names.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    void ClickOk() { Find<QPushButton>(*form, "BtnOK")->click(); }
};

// One level per band, the same in every band.
const char* const Loud = "80,80,80,80,80,80,80,80";

// Searches[2] is also used later as the rectangular bend.
const Entry Searches[] = {
    {"CircularStraight", "Circ", Loud, "70", "", "300", "100", "315", "", "", "1500", ""},
    {"RectangularSized", "Rect", Loud, "60", "", "2000", "100", "", "", "", "1500", ""},
    {"RectangularBend", "RectBend", Loud, "60", "", "2000", "100", "", "900", "800", "1500", "1500"},
    {"PerBandRequirement", "Circ", Loud, "", "75,72,66,62,60,60,62,64", "300", "100", "315", "", "", "1500",
     ""},
};

class SeekLwSearchTest : public SeekLwFrmTest, public ::testing::WithParamInterface<Entry>
{
};

} // namespace

TEST_P(SeekLwSearchTest, OkHandsOnTheListTheCommandLineFinds)
{
    const Entry& e = GetParam();
    Enter(e);
    // Read before OK and passed on as an option, since the window may tick it on its own.
    const bool roundInlet = Find<QCheckBox>(*form, "ChkRoundinlet")->isChecked();
    ClickOk();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    const QJsonObject cli =
        CliSearch(e, roundInlet ? QStringList{QStringLiteral("--round-inlet")} : QStringList{});
    // A non-empty list proves the search found something, so the comparison is not between two
    // empty lists.
    const QStringList accepted = Names(cli.value(QStringLiteral("accepted")));
    ASSERT_FALSE(accepted.isEmpty());
    EXPECT_EQ(Names(Project().Accepted), accepted);
    // The list not handed on is emptied.
    EXPECT_EQ(Project().Rejected.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SeekLwSearchTest, ::testing::ValuesIn(Searches),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line with "--rejected" gives the list the window should offer in place of accepted
// ones.
TEST_F(SeekLwFrmTest, NoCandidatePassesAsksWhetherToShowTheRejected)
{
    // A total requirement of 0 fails every candidate.
    const Entry e{"Zero", "Circ", Loud, "0", "", "300", "100", "315", "", "", "1500", ""};
    const QStringList rejected =
        Names(CliSearch(e, {QStringLiteral("--rejected")}).value(QStringLiteral("rejected")));
    ASSERT_FALSE(rejected.isEmpty());
    {
        // The first OK is answered No; exactly one message, text 13160, must be shown.
        test::ScriptedMessages no({DialogResult::No});
        Enter(e);
        ClickOk();
        EXPECT_EQ(no.texts, std::vector<QString>{LanguageText(13160)});
    }
    // Declining keeps the window open and hands nothing to the project.
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Project().Accepted.Count() + Project().Rejected.Count(), 0);

    // Answering Yes to a second OK hands on the rejected list and leaves Accepted empty.
    test::ScriptedMessages yes({DialogResult::Yes});
    ClickOk();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Names(Project().Rejected), rejected);
    EXPECT_EQ(Project().Accepted.Count(), 0);
}

namespace {

struct Refusal
{
    const char* name;
    Entry entry;
    int textId; // 0: the core's words, which must not name command-line options
    // Object name of the widget that must hold focus after the refusal.
    const char* focus;
};

// Each row breaks one input, e.g. a second leg of 100 for the bend, a third band of 250, or a flow
// of 90000 through a 315 connection.
const Refusal Refusals[] = {
    {"StraightLengthOutOfRange",
     {"", "Rect", Loud, "60", "", "2000", "100", "", "", "", "400", ""},
     14780,
     "CmbL1"},
    {"RectangularWithoutFlow",
     {"", "Rect", Loud, "60", "", "0", "100", "", "", "", "1500", ""},
     21280,
     "EditFlow"},
    {"RectangularWithoutPressureLimit",
     {"", "Rect", Loud, "60", "", "2000", "0", "", "", "", "1500", ""},
     21530,
     "EditPressure"},
    {"BendLegTooShort",
     {"", "RectBend", Loud, "60", "", "2000", "100", "", "900", "800", "1500", "100"},
     14790,
     "CmbL1"},
    {"BandLevelOutOfRange",
     {"", "Circ", "80,80,250,80,80,80,80,80", "70", "", "300", "100", "315", "", "", "1500", ""},
     0,
     "LwB250"},
    {"FlowTooFastForTheConnection",
     {"", "Circ", Loud, "70", "", "90000", "100", "315", "", "", "1500", ""},
     0,
     "EditFlow"},
};

class SeekLwRefusalTest : public SeekLwFrmTest, public ::testing::WithParamInterface<Refusal>
{
};

} // namespace

TEST_P(SeekLwRefusalTest, ShowsTheRefusalAndFocusesTheField)
{
    const Refusal& r = GetParam();
    // The one expected message is answered OK; a second message would fail the size check below.
    test::ScriptedMessages messages({DialogResult::OK});
    Enter(r.entry);
    ClickOk();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(messages.texts.size(), 1u);
    // Where the core words the refusal, the text is only checked for no "--", so no command-line
    // option leaks into the window.
    if (r.textId != 0)
        EXPECT_EQ(messages.texts[0], LanguageText(r.textId));
    else
        EXPECT_FALSE(messages.texts[0].contains(QStringLiteral("--"))) << messages.texts[0].toStdString();
    ASSERT_NE(form->focusWidget(), nullptr);
    EXPECT_EQ(form->focusWidget()->objectName(), QLatin1String(r.focus));
    // A refused search hands nothing to either list.
    EXPECT_EQ(Project().Accepted.Count() + Project().Rejected.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SeekLwRefusalTest, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeekLwFrmTest, TotalsFollowTheBandsInTheLevelUnit)
{
    form->show();
    const WholeSpectrum before{70, 72, 74, 76, 74, 72, 70, 68};
    for (int k = 0; k < BandCount; ++k)
        Edit(Band("LwB", k), QString::number(before[static_cast<std::size_t>(k)]));
    // A separate project in the same unit computes the expected weighted total, rounded half-even
    // as the field shows it.
    VProject expected;
    expected.SetNoiseUnit(QStringLiteral("dB(A)"));
    expected.LwBefore = before;
    EXPECT_EQ(Field("LwBeforeSum")->text(), QString::number(RoundHalfEven(expected.WeightedLwBefore())));
    EXPECT_EQ(Project().LwBefore, before);

    // Per band: the total follows the bands and cannot be typed.
    Find<QCheckBox>(*form, "ChkFreqBand")->click();
    EXPECT_TRUE(Band("LwA", 0)->isVisible());
    EXPECT_FALSE(Field("LwAfterSum")->isEnabled());
    const WholeSpectrum after{60, 60, 55, 50, 45, 45, 45, 45};
    for (int k = 0; k < BandCount; ++k)
        Edit(Band("LwA", k), QString::number(after[static_cast<std::size_t>(k)]));
    expected.LwAfterReq = after;
    EXPECT_EQ(Field("LwAfterSum")->text(), QString::number(RoundHalfEven(expected.WeightedLwAfterReq())));
    // Clicking again hides the bands and lets the total be typed.
    Find<QCheckBox>(*form, "ChkFreqBand")->click();
    EXPECT_FALSE(Band("LwA", 0)->isVisible());
    EXPECT_TRUE(Field("LwAfterSum")->isEnabled());
}

TEST_F(SeekLwFrmTest, RatingTotalFillsTheBandsFromItsCurveOnlyWhenEdited)
{
    // For NR and NC a typed total is spread over the bands from the rating curve; each band shows
    // CurveLevel for 35 in that unit, rounded half-even.
    for (const char* unit : {"NR", "NC"}) {
        SCOPED_TRACE(unit);
        Project().SetNoiseUnit(QLatin1String(unit));
        form->show();
        Edit(Field("LwAfterSum"), QStringLiteral("35"));
        for (int k = 0; k < BandCount; ++k) {
            const int curve = RoundHalfEven(CurveLevel(k, 35, Project().Unit()));
            EXPECT_EQ(Band("LwA", k)->text(), QString::number(curve)) << k;
            // A second row of fields, Edit1 to Edit8, numbered from one, shows the same curve
            // levels.
            EXPECT_EQ(Field(qPrintable(QStringLiteral("Edit%1").arg(k + 1)))->text(), QString::number(curve));
        }
        // A band edit recomputes the total and leaves the other bands as they are.
        Find<QCheckBox>(*form, "ChkFreqBand")->setChecked(true);
        const QString band125 = Band("LwA", 1)->text();
        Edit(Band("LwA", 0), QStringLiteral("90"));
        EXPECT_EQ(Band("LwA", 0)->text(), QStringLiteral("90"));
        EXPECT_EQ(Band("LwA", 1)->text(), band125);
        // After a band edit the total field shows the project's TotalLwAfterReq.
        EXPECT_EQ(Field("LwAfterSum")->text(), QString::number(Project().TotalLwAfterReq));
        // Hidden and unchecked so the next unit starts from the same state.
        form->hide();
        Find<QCheckBox>(*form, "ChkFreqBand")->setChecked(false);
    }
    // In dB(A) the bands stay as they are.
    Project().SetNoiseUnit(QStringLiteral("dB(A)"));
    form->show();
    // In dB(A) a typed band must survive a later edit of the total, and the curve fields stay
    // hidden.
    Edit(Band("LwA", 2), QStringLiteral("12"));
    Edit(Field("LwAfterSum"), QStringLiteral("40"));
    EXPECT_EQ(Band("LwA", 2)->text(), QStringLiteral("12"));
    EXPECT_FALSE(Field("Edit1")->isVisible());
}

TEST_F(SeekLwFrmTest, PlacementButtonsStorePlacementAndSide)
{
    struct Case
    {
        const char* button;
        PlacementCode placement;
        SystemSide system;
        bool supplyFan;
    };
    // Intake and Exhaust belong to the exhaust side, Outtake and Supply to the supply side; only
    // Intake and Supply enable the supply fan button.
    const Case cases[] = {{"BtnIntake", PlacementCode::Intake, SystemSide::Exhaust, true},
                          {"BtnExhaust", PlacementCode::Exhaust, SystemSide::Exhaust, false},
                          {"BtnOutTake", PlacementCode::Outtake, SystemSide::Supply, false},
                          {"BtnSupply", PlacementCode::Supply, SystemSide::Supply, true}};
    form->show();
    // The window starts with the supply placement chosen.
    EXPECT_TRUE(Find<QToolButton>(*form, "BtnSupply")->isChecked());
    std::vector<PlacementCode> signalled;
    QObject::connect(form.get(), &TSeekLwFrm::placementChanged,
                     [&](PlacementCode p) { signalled.push_back(p); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Find<QToolButton>(*form, c.button)->click();
        EXPECT_EQ(Project().Placement, c.placement);
        EXPECT_EQ(Project().System, c.system);
        EXPECT_EQ(form->Placement(), c.placement);
        EXPECT_EQ(Find<QToolButton>(*form, "BtnSupplyFan")->isEnabled(), c.supplyFan);
        EXPECT_EQ(Find<QToolButton>(*form, "BtnExhaustFan")->isEnabled(), !c.supplyFan);
        // Each click must also emit placementChanged with the new placement.
        EXPECT_EQ(signalled.back(), c.placement);
    }

    // The exhaust placement reaches the search.
    Find<QToolButton>(*form, "BtnExhaust")->click();
    const Entry e{"", "Circ", Loud, "70", "", "300", "100", "315", "", "", "1500", ""};
    Enter(e);
    ClickOk();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    // The window's search must match the command line run with "--placement exhaust".
    EXPECT_EQ(Names(Project().Accepted),
              Names(CliSearch(e, {QStringLiteral("--placement"), QStringLiteral("exhaust")})
                        .value(QStringLiteral("accepted"))));
}

TEST_F(SeekLwFrmTest, FanValuesBecomeFlowAndLwBefore)
{
    form->show();
    // Cleared first so IsChanged at the end proves TakeFanValues marks the document.
    Project().Changed = false;
    const WholeSpectrum lw{81, 83, 85, 84, 82, 79, 75, 70};
    form->TakeFanValues(QStringLiteral("Fan AX 400"), 420, lw);
    EXPECT_EQ(Field("EditSelectedFan")->text(), QStringLiteral("Fan AX 400"));
    EXPECT_EQ(Field("EditFlow")->text(), QStringLiteral("420"));
    EXPECT_EQ(Project().AirFlow, 420);
    EXPECT_EQ(Project().LwBefore, lw);
    EXPECT_EQ(Field("LwBeforeSum")->text(), QString::number(RoundHalfEven(Project().WeightedLwBefore())));
    // A flow of 420 must give a face velocity other than the zero text.
    EXPECT_NE(Field("EditFaceVelocity")->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(document->IsChanged());
}

TEST_F(SeekLwFrmTest, StartsFromTheSilencerBeingEdited)
{
    const Entry e = Searches[2]; // a rectangular bend
    Enter(e);
    ClickOk();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    // The last accepted bend is moved into the project's silencer list with a fan name, as an
    // existing silencer.
    auto* chosen = dynamic_cast<VRectBendSilencer*>(Project().Accepted.At(Project().Accepted.Count() - 1));
    ASSERT_NE(chosen, nullptr);
    chosen->selectedfan = QStringLiteral("Fan S1");
    Project().SilencerList.Append(Project().Accepted.Take(Project().Accepted.Count() - 1));
    form->hide();

    // A new project state, then the window opens on the silencer.
    Project().LwBefore = {};
    Project().SilencerKind = QStringLiteral("Circ");
    Project().RectWidth = 1;
    Project().EditExisting = true;
    Project().PositionIndex = 0;
    form->show();
    // Showing the window consumes the edit request and clears the flag.
    EXPECT_FALSE(Project().EditExisting);
    EXPECT_TRUE(Find<QRadioButton>(*form, "RBtnRect")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*form, "RBtnDeg")->isChecked());
    EXPECT_EQ(Field("EditSelectedFan")->text(), QStringLiteral("Fan S1"));
    // 80 is Loud's first band, entered for the chosen silencer.
    EXPECT_EQ(Band("LwB", 0)->text(), QStringLiteral("80"));
    EXPECT_EQ(Field("EditRectWidth")->text(), QString::number(chosen->width));
    EXPECT_EQ(Field("EditHeight")->text(), QString::number(chosen->height));
    EXPECT_EQ(Find<QComboBox>(*form, "CmbL1")->currentText(), QString::number(chosen->length1));
    EXPECT_EQ(Find<QComboBox>(*form, "CmbL2")->currentText(), QString::number(chosen->Length2));
}

TEST_F(SeekLwFrmTest, RoomChainPositionPrefillsAndSearchesAsTheCommandLine)
{
    // A room-mode project with fan, duct and room in the supply chain is written and loaded, so
    // the window works on a chain position.
    const QString file = folder.path(QStringLiteral("room.zs4"));
    {
        VProject room;
        ScopedCurrentProject current(room);
        room.CalcMode = CalculationMode::Room;
        test::AppendFanDuctAndRoom(room.SupplyChain);
        WriteProjectFile(room, file);
    }
    document->Load(file);
    Project().System = SystemSide::Supply;
    Project().PositionIndex = 0;
    form->show();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" -  ") + LanguageText(21440)));
    EXPECT_FALSE(Find<QCheckBox>(*form, "ChkFreqBand")->isVisible());
    // Lw before and flow come from the fan at the position.
    const int fan[] = {66, 68, 70, 71, 69, 66, 62, 58};
    for (int k = 0; k < BandCount; ++k)
        EXPECT_EQ(Band("LwB", k)->text(), QString::number(fan[k])) << k;
    EXPECT_EQ(Field("EditFlow")->text(), QStringLiteral("150"));
    // Only the chain's own placement can be chosen; no fan.
    EXPECT_TRUE(Find<QToolButton>(*form, "BtnSupply")->isChecked());
    // Every other placement and both fan buttons are disabled.
    for (const char* other : {"BtnExhaust", "BtnIntake", "BtnOutTake", "BtnSupplyFan", "BtnExhaustFan"})
        EXPECT_FALSE(Find<QToolButton>(*form, other)->isEnabled()) << other;

    Edit(Field("LwAfterSum"), QStringLiteral("99"));
    auto* conn = Find<QComboBox>(*form, "cmbconn");
    conn->setCurrentIndex(conn->findText(QStringLiteral("315")));
    Q_EMIT conn->activated(conn->currentIndex());
    Find<QComboBox>(*form, "CmbL1")->setEditText(QStringLiteral("1500"));
    ClickOk();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    // The command line reads the same file and position; only connection, total and length are
    // given as in the window.
    const test::CliResult r =
        test::RunCli({QStringLiteral("select"), QStringLiteral("lw"), QStringLiteral("--json"),
                      QStringLiteral("--project"), file, QStringLiteral("--position"), QStringLiteral("0"),
                      QStringLiteral("--diameter"), QStringLiteral("315"), QStringLiteral("--lwafter"),
                      QStringLiteral("99"), QStringLiteral("--length"), QStringLiteral("1500")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList accepted =
        Names(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("accepted")));
    ASSERT_FALSE(accepted.isEmpty());
    EXPECT_EQ(Names(Project().Accepted), accepted);
}

TEST_F(SeekLwFrmTest, KindButtonsFollowTheCatalogue)
{
    // A catalogue of the circular straight silencers alone.
    std::vector<const VHashProduct*> circular;
    // Only products of class VCircSilencer are kept and written as a new catalogue file.
    SilencerStore()->ForEach([&](const QString&, const VHashProduct& p) {
        if (p.ClassName == u"VCircSilencer")
            circular.push_back(&p);
    });
    ASSERT_FALSE(circular.empty());
    folder.write(QStringLiteral("circ.dlb"), WriteLibraryRecords(circular));
    // The window is destroyed first because LoadCatalogue replaces the document it was built over.
    form.reset();
    LoadCatalogue(folder.path(QStringLiteral("circ.dlb")));
    // A kind the catalogue lacks falls back on show to the circular straight kind, and the project
    // is updated to it.
    Project().SilencerKind = QStringLiteral("RectBend");
    form->show();
    EXPECT_TRUE(Find<QRadioButton>(*form, "RBtnCirc")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*form, "RBtnStra")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(*form, "RBtnRect")->isVisible());
    EXPECT_FALSE(Find<QRadioButton>(*form, "RBtnDeg")->isVisible());
    EXPECT_EQ(Project().SilencerKind, QStringLiteral("Circ"));
}

TEST_F(SeekLwFrmTest, KindSetUpShowsTheKindsControls)
{
    struct Case
    {
        const char* kind;
        bool diameter, width, height, l1, l2, paFactor, exactLength;
    };
    // Columns follow the struct: diameter, width, height, L1, L2, pressure factor, exact length.
    const Case cases[] = {{"Circ", true, false, true, true, false, false, false},
                          {"CircBend", true, false, true, false, false, false, false},
                          {"Rect", false, false, false, true, false, true, true},
                          {"RectBend", false, true, true, true, true, true, true}};
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ChooseKind(QLatin1String(c.kind));
        EXPECT_EQ(Project().SilencerKind, QLatin1String(c.kind));
        EXPECT_EQ(Find<QWidget>(*form, "cmbconn")->isVisible(), c.diameter);
        EXPECT_EQ(Find<QWidget>(*form, "EditRectWidth")->isVisible(), c.width);
        EXPECT_EQ(Find<QWidget>(*form, "EditHeight")->isVisible(), c.height);
        EXPECT_EQ(Find<QWidget>(*form, "CmbL1")->isVisible(), c.l1);
        EXPECT_EQ(Find<QWidget>(*form, "CmbL2")->isVisible(), c.l2);
        EXPECT_EQ(Find<QWidget>(*form, "CmbPaFactor")->isVisible(), c.paFactor);
        EXPECT_EQ(Find<QWidget>(*form, "Chklength")->isVisible(), c.exactLength);
        EXPECT_FALSE(Find<QLabel>(*form, "PreImg")->pixmap().isNull());
        // SaveScreenshot hides the window when it saves one, so it is shown again for the next
        // case's visibility checks.
        test::SaveScreenshot(*form, QStringLiteral("seeklwfrm-") + QLatin1String(c.kind));
        form->show();
    }
    // A length of 0 sets no exact length.
    auto* exact = Find<QCheckBox>(*form, "Chklength");
    // With a length of 0 the exact-length box is unticked and disabled, even though it was just
    // ticked.
    exact->setChecked(true);
    Find<QComboBox>(*form, "CmbL1")->setEditText(QStringLiteral("0"));
    EXPECT_FALSE(exact->isChecked());
    EXPECT_FALSE(exact->isEnabled());
}
