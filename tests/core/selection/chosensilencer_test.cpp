// The working copy of a candidate, adding it to the silencer list or a room
// chain, leaving the results without adding, the size adjustments and what
// the details show of a chosen silencer.

#include "selection/chosensilencer.h"

#include "components/circsilencer.h"
#include "components/ductparts.h"
#include "library/productqueries.h"
#include "selection/silencercalc.h"

#include "selectionfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

using namespace zs;
using namespace zs::test;

namespace {

// Fixture shared by the tests below. It builds on SearchFixture, whose project, store, folder and
// helpers such as Add, SizedCirc and Measured it uses, and it adds a language file so that refusal
// texts come back as predictable strings.
struct ChosenSilencer : SearchFixture
{
    // Language texts of the refusals and notes as "T" + number.
    void SetUp() override
    {
        // The base setup must run first, because the folder written to below belongs to it.
        SearchFixture::SetUp();
        QByteArray lines;
        // Each id becomes a tab-separated line such as "7510\tT7510", so the text looked up by id
        // 7510 reads "T7510". ShownTexts and SizeLimits compare against these strings.
        for (const int id : {7510, 7720, 14760, 17150, 21510, 21520})
            lines += QByteArray::number(id) + "\tT" + QByteArray::number(id) + "\n";
        folder.write(QStringLiteral("chosen.txt"), lines);
        // Loading must follow the write. Without it, refusals and notes would not carry the "T" +
        // number texts the expectations use.
        LoadLanguageTexts(folder.path(QStringLiteral("chosen.txt")));
    }

    // The accepted candidates of a circular search at 200 mm and 3000 mm at most.
    std::vector<VBaseSilencer*> CircularCandidates()
    {
        // The search uses the connection size, the maximum length and a loose total requirement of
        // 99. A test may set other requirements beforehand, but these three are always overwritten
        // here.
        project.ConnectionDim = 200;
        project.L1 = 3000;
        project.TotalLwAfterReq = 99;
        // EXPECT is used because a helper that returns a value cannot use ASSERT. A search that
        // does not start is reported, and the list returned is then whatever Accepted holds.
        EXPECT_TRUE(SearchBySoundPower(project, store).Started);
        return Silencers(project.Accepted);
    }

    // A silencer computed as a candidate, labelled.
    std::unique_ptr<VBaseSilencer> Labelled(const QString& label)
    {
        // A bare circular silencer with no product. Only its label is set, which is all the
        // placement tests compare.
        auto s = std::make_unique<VCircSilencer>();
        s->label = label;
        return s;
    }

    // Collects labels in list order, so a placement can be checked as one joined string such as "0
    // new 1 2".
    static QStringList Labels(const VBaseList& list)
    {
        QStringList labels;
        for (const auto& c : list)
            labels.append(c->Label());
        return labels;
    }
};

// Each case sets all four fire-class fields of a fresh silencer and checks the single text shown.
// An EI class wins over an E class, a plain class wins over its safe-distance variant, and all
// zeros give an empty text.
TEST_F(ChosenSilencer, FireClassTextShowsTheLastClassSet)
{
    struct Case
    {
        int e, eSafe, ei, eiSafe;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, 0, ""},
        {30, 0, 0, 0, "E30"},
        {0, 60, 0, 0, "E60 med skyddsavtånd (0,2 m)"},
        {30, 30, 0, 0, "E30"},  // E comes after E with safe connection
        {30, 0, 60, 0, "EI60"}, // both E and EI: only EI
        {0, 0, 0, 90, "EI90 med skyddsavtånd (0,2 m)"},
        {0, 0, 90, 60, "EI90"},
    };
    for (const Case& c : cases) {
        VCircSilencer s;
        s.FireclassE = c.e;
        s.FireClassESafe = c.eSafe;
        s.FireClassEI = c.ei;
        s.FireClassEISafe = c.eiSafe;
        // The streamed values identify the failing case, since every failure in the loop reports
        // the same line.
        EXPECT_EQ(FireClassText(s), QString::fromUtf8(c.text)) << c.e << c.eSafe << c.ei << c.eiSafe;
    }
}

TEST_F(ChosenSilencer, ShownTexts)
{
    // A factor of 1.0 gives no note. A factor of 1.5 gives text 17150 with the factor formatted in
    // the given locale, hence "1,5" under German.
    EXPECT_EQ(PaFactorNote(1.0), QString());
    EXPECT_EQ(PaFactorNote(1.5), QStringLiteral("(T17150 1.5)"));
    EXPECT_EQ(PaFactorNote(1.5, QLocale(QLocale::German)), QStringLiteral("(T17150 1,5)"));

    // A bend shows the sum of its two legs, 1200 + 600 = 1800. A straight silencer shows its
    // single length.
    VRectBendSilencer bend;
    bend.SetLength(1200);
    bend.Length2 = 600;
    EXPECT_EQ(ShownLength(bend), 1800);
    VCircSilencer straight;
    straight.SetLength(900);
    EXPECT_EQ(ShownLength(straight), 900);
}

// Copies of every kind of candidate a circular search returns, plus a hand-computed offset
// silencer, must keep the dynamic class, product and computed results while holding a record of
// their own.
TEST_F(ChosenSilencer, CopyKeepsTheClassAndEveryResult)
{
    Add(SizedCirc(112481, {600, 1200, 0, 0, 0, 0, 0, 0, 0, 0}));
    Add(Measured(41001, 200, 900, 20, 100, QStringLiteral("Safe"), QStringLiteral("VRectCircSilencer")));
    const std::vector<VBaseSilencer*> candidates = CircularCandidates();
    // The set is fixed here so the loop below covers a known mix: three family lengths and the
    // measured product.
    ASSERT_EQ(candidates.size(), 4u); // three lengths of the family, the measured product

    // The offset silencer is built in order: project inputs, then arrangement and sizes, then
    // product, then computation. Its copy is therefore compared against computed results.
    VRectOffsetSilencer offset;
    const VHashProduct offsetProduct = RectProduct(97160, QStringLiteral("VRectOffsetSilencer"));
    offset.TakeProjectInputs();
    Arrange(offset, 800, 4, 100);
    offset.height = 600;
    offset.outerwidth = 1000;
    offset.AssignProduct(&offsetProduct);
    ComputeSilencer(offset);

    // Widening the pointers to const lets the hand-built silencer join the search candidates in
    // one loop.
    std::vector<const VBaseSilencer*> sources(candidates.begin(), candidates.end());
    sources.push_back(&offset);
    for (const VBaseSilencer* source : sources) {
        SCOPED_TRACE(source->productname.toStdString());
        const std::unique_ptr<VBaseSilencer> copy = CopyCandidate(*source);
        ASSERT_TRUE(copy);
        // typeid of the dereferenced pointer compares dynamic types, so a copy that came back as a
        // base or sibling class fails here.
        EXPECT_EQ(typeid(*copy), typeid(*source));
        EXPECT_EQ(copy->AssignedProductId(), source->AssignedProductId());
        // Equal product ids but distinct records show that the copy owns its own record rather
        // than sharing the source's.
        EXPECT_NE(copy->OwnRecord(), source->OwnRecord());
        EXPECT_EQ(copy->length1, source->length1);
        EXPECT_EQ(copy->attenuation, source->attenuation);
        EXPECT_EQ(copy->soundgeneration, source->soundgeneration);
        // const_cast is needed because TotalLwAfter and PressureDrop cannot be called through a
        // const silencer.
        EXPECT_DOUBLE_EQ(copy->TotalLwAfter(), const_cast<VBaseSilencer*>(source)->TotalLwAfter());
        EXPECT_DOUBLE_EQ(copy->PressureDrop(), const_cast<VBaseSilencer*>(source)->PressureDrop());
    }
    // Fields of the subclass are read through static_cast. This is valid only because the typeid
    // check above showed the copy is a VRectOffsetSilencer.
    const auto offsetCopy = CopyCandidate(offset);
    EXPECT_EQ(static_cast<VRectOffsetSilencer&>(*offsetCopy).outerwidth, 1000);
    EXPECT_EQ(static_cast<VRectOffsetSilencer&>(*offsetCopy).width, 800);
}

// The copy's class follows the C++ type, not the classtype string. CreateSilencer maps the
// bend-offset name to a VRectBendSilencer and returns null for a name that is not a silencer.
TEST_F(ChosenSilencer, CopyKeepsTheClassWhenTheClassNameSaysAnother)
{
    VRectSilencer straight;
    straight.classtype = QStringLiteral("VRectOffsetSilencer");
    EXPECT_EQ(typeid(*CopyCandidate(straight)), typeid(VRectSilencer));
    EXPECT_EQ(CreateSilencer(QStringLiteral("VRectBendOffsetSilencer"))->classtype,
              QStringLiteral("VRectBendSilencer"));
    EXPECT_FALSE(CreateSilencer(QStringLiteral("VTee")));
}

// Where "Add to list" puts the silencer outside the room modes.
struct ListCase
{
    const char* name;
    CalculationMode mode;
    int count; // silencers "0", "1", ... already in the list
    // The window's PositionIndex: -1 for none, and values past the end of the list are also tried.
    int position;
    // Whether the new silencer takes the place of the one at the position instead of going after
    // it.
    bool replace;
    const char* labels; // the list afterwards
    // Index the new silencer must end up at, which AddChosenSilencer must also report.
    int index;
};

// Combines the fixture with a ListCase parameter, so each case runs on a fresh project.
class AddToList : public ChosenSilencer, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(AddToList, PutsTheSilencerWhereTheWindowSays)
{
    const ListCase& c = GetParam();
    project.CalcMode = c.mode;
    // The list holds silencers labelled "0", "1", ..., so the joined labels afterwards show where
    // the new one went.
    for (int i = 0; i < c.count; ++i)
        project.SilencerList.Append(Labelled(QString::number(i)));
    project.PositionIndex = c.position;
    project.ReplaceAtPosition = c.replace;
    // Set to true so the test can see that adding clears it, just as adding clears
    // ReplaceAtPosition.
    project.KeepInputs = true;

    // The working silencer takes the label of the one it replaces.
    const auto working = Labelled(QStringLiteral("new"));
    // Going through WorkingSilencer means a replacing silencer takes the old label. Replacing
    // position 1 of three therefore still reads "0 1 2".
    const AddedSilencer added = AddChosenSilencer(project, WorkingSilencer(project, *working));

    EXPECT_EQ(Labels(project.SilencerList).join(QLatin1Char(' ')), QLatin1String(c.labels));
    EXPECT_EQ(added.Index, c.index);
    // The returned pointer must be the very object now stored at the reported index.
    EXPECT_EQ(added.Silencer, project.SilencerList.At(c.index));
    EXPECT_FALSE(project.ReplaceAtPosition);
    EXPECT_FALSE(project.KeepInputs);
    EXPECT_EQ(added.Part.kind, ProjectPart::Kind::List);
}

// An empty list takes the silencer at 0. A position in range inserts after it, so position 0 of
// three gives "0 new 1 2". -1 inserts first, and a position past the end appends. Replacing
// outside the list falls back to appending. Quick list mode appends even at position 0, while
// attenuation mode inserts after the position.
const ListCase ListCases[] = {
    {"EmptyListAppends", CalculationMode::SoundPower, 0, 3, false, "new", 0},
    {"EmptyListAppendsAlsoToReplace", CalculationMode::SoundPower, 0, 0, true, "new", 0},
    {"InsertsAfterThePosition", CalculationMode::SoundPower, 3, 0, false, "0 new 1 2", 1},
    {"NoPositionInsertsFirst", CalculationMode::SoundPower, 2, -1, false, "new 0 1", 0},
    {"PositionBeyondTheListAppends", CalculationMode::SoundPower, 2, 7, false, "0 1 new", 2},
    {"ReplacesKeepingTheLabel", CalculationMode::SoundPower, 3, 1, true, "0 1 2", 1},
    {"ReplaceOutsideTheListInserts", CalculationMode::SoundPower, 2, 5, true, "0 1 new", 2},
    {"QuickSelectionAppends", CalculationMode::QuickList, 3, 0, false, "0 1 2 new", 3},
    {"QuickSelectionReplaces", CalculationMode::QuickList, 3, 2, true, "0 1 2", 2},
    {"AttenuationInsertsAfterThePosition", CalculationMode::Attenuation, 2, 1, false, "0 1 new", 2},
};
// The empty prefix leaves each case's name as the whole test suffix.
INSTANTIATE_TEST_SUITE_P(, AddToList, ::testing::ValuesIn(ListCases), CaseName);

// Without WorkingSilencer the passed object itself goes in. The list keeps a count of one, and its
// slot holds the chosen object rather than the old one.
TEST_F(ChosenSilencer, ReplacedSilencerIsTheNewOne)
{
    project.SilencerList.Append(Labelled(QStringLiteral("old")));
    project.PositionIndex = 0;
    project.ReplaceAtPosition = true;
    const VBaseComponent* old = project.SilencerList.At(0);
    auto working = Labelled(QStringLiteral("new"));
    VBaseSilencer* chosen = working.get();
    const AddedSilencer added = AddChosenSilencer(project, std::move(working));
    EXPECT_TRUE(added.Replaced);
    ASSERT_EQ(project.SilencerList.Count(), 1);
    EXPECT_EQ(project.SilencerList.At(0), chosen);
    EXPECT_NE(project.SilencerList.At(0), old);
}

TEST_F(ChosenSilencer, DocumentIsMarkedChangedAndTold)
{
    ProjectDocument document;
    // Makes the document's project the current one for the rest of the test.
    ScopedCurrentProject current(document.Project());
    bool told = false;
    QObject::connect(&document, &ProjectDocument::listChanged,
                     [&](ProjectList list) { told = list == ProjectList::Silencers; });
    AddChosenSilencer(document, Labelled(QStringLiteral("new")));
    EXPECT_TRUE(document.IsChanged());
    EXPECT_TRUE(told);
    EXPECT_EQ(document.Project().SilencerList.Count(), 1);
}

// A room's supply chain: fan, duct, room marker; the project at the duct.
struct RoomChain : ChosenSilencer
{
    // Room mode on the supply side with fan, duct and room marker. The chain is recalculated from
    // index 0 so every part has levels, and position 1 is the duct.
    void SetUp() override
    {
        ChosenSilencer::SetUp();
        project.CalcMode = CalculationMode::Room;
        project.System = SystemSide::Supply;
        AppendFanDuctAndRoom(project.SupplyChain);
        // Without this recalculation the parts would hold no levels for the tests to compare.
        project.RecalculateChainFrom(0);
        project.PositionIndex = 1;
    }

    VBaseComponent& At(int index) { return *project.SupplyChain.At(index); }

    // A circular silencer with 10 dB in every band, its input as given.
    std::unique_ptr<VCircSilencer> Silencer(const QString& label, double input = 0)
    {
        // 10 dB in every band and a chosen input level make inserting or removing the silencer
        // visible in the levels downstream.
        auto s = std::make_unique<VCircSilencer>();
        s->label = label;
        s->attenuation.fill(10);
        s->lwbefore.fill(input);
        return s;
    }
};

// Inserted after the duct at position 1, the silencer lands at index 2 and moves the room marker
// to 3. Its input equals the duct's output and the marker's input equals its output, so the chain
// was carried on.
TEST_F(RoomChain, InsertsAfterThePositionAndCarriesTheChainOn)
{
    const AddedSilencer added = AddChosenSilencer(project, Silencer(QStringLiteral("new")));
    ASSERT_EQ(project.SupplyChain.Count(), 4);
    EXPECT_EQ(added.Index, 2);
    EXPECT_EQ(project.LastAddedIndex, 2);
    EXPECT_EQ(added.Part.kind, ProjectPart::Kind::Chain);
    EXPECT_EQ(added.Part.side, SystemSide::Supply);
    for (int k = 0; k < BandCount; ++k) {
        EXPECT_DOUBLE_EQ(added.Silencer->LwBefore(k), At(1).LwAfter(k));
        EXPECT_DOUBLE_EQ(At(3).LwBefore(k), added.Silencer->LwAfter(k));
    }
    EXPECT_EQ(At(3).classtype, QStringLiteral("VDummyLocal"));
}

// With WorkingSilencer and replacement at 2, the object at 2 is swapped. The label stays "old" and
// the count stays four.
TEST_F(RoomChain, ReplacesInPlace)
{
    project.SupplyChain.Insert(2, Silencer(QStringLiteral("old")));
    project.PositionIndex = 2;
    project.ReplaceAtPosition = true;
    auto working = WorkingSilencer(project, *Silencer(QStringLiteral("new")));
    const AddedSilencer added = AddChosenSilencer(project, std::move(working));
    EXPECT_TRUE(added.Replaced);
    EXPECT_EQ(Labels(project.SupplyChain).mid(2, 1), QStringList{QStringLiteral("old")});
    EXPECT_EQ(project.SupplyChain.Count(), 4);
    EXPECT_EQ(added.Silencer, &At(2));
}

TEST_F(RoomChain, LeavingWithoutAddingRestoresTheChain)
{
    // A candidate for the place after the fan, much louder than the fan.
    project.PositionIndex = 0;
    // Records the duct's input levels before any candidate is tried; these must come back after
    // every exit.
    RealSpectrum fan{};
    for (int k = 0; k < BandCount; ++k)
        fan[static_cast<std::size_t>(k)] = At(1).LwBefore(k);

    for (const ResultsExit exit : {ResultsExit::Cancel, ResultsExit::Retry, ResultsExit::Close}) {
        const auto candidate = Silencer(QStringLiteral("candidate"), 100);
        // The assertion after this call shows that RequirementTest put the 100 dB candidate's
        // effect into the chain: the duct's input rises more than 10 dB above the recorded level.
        candidate->RequirementTest(false);
        ASSERT_GT(At(1).LwBefore(0), fan[0] + 10);

        // In room mode LeaveResults returns true for every exit. Only Retry keeps the inputs for
        // another try.
        EXPECT_TRUE(LeaveResults(project, exit));
        EXPECT_EQ(project.KeepInputs, exit == ResultsExit::Retry);
        for (int k = 0; k < BandCount; ++k)
            EXPECT_DOUBLE_EQ(At(1).LwBefore(k), fan[static_cast<std::size_t>(k)]);
    }
}

// Outside the room modes, LeaveResults returns false and only sets KeepInputs to whether the exit
// was Retry.
TEST_F(ChosenSilencer, LeavingOutsideTheRoomModesOnlySetsTheFlag)
{
    project.KeepInputs = false;
    EXPECT_FALSE(LeaveResults(project, ResultsExit::Retry));
    EXPECT_TRUE(project.KeepInputs);
    EXPECT_FALSE(LeaveResults(project, ResultsExit::Close));
    EXPECT_FALSE(project.KeepInputs);
}

TEST_F(ChosenSilencer, MarksJudgeTheSilencersOwnRequirement)
{
    Add(Measured(41001, 200, 900, 20)); // 70 dB in, about 50 dB out in every band
    project.MaxPressure = 100;
    // The band-2 limit of 45 is below the roughly 50 dB output, so that band is marked over. Band
    // 3 asks for 25 dB, more than the 20 dB the product attenuates.
    project.LwAfterReq = {60, 60, 45, 60, 60, 60, 60, 60};
    project.AttenuationReq = {0, 0, 0, 25, 0, 0, 0, 0};
    project.TotalLwAfterReq = 70;
    std::vector<VBaseSilencer*> candidates = CircularCandidates();
    project.TotalLwAfterReq = 70; // the search took 99; the silencer keeps it
    ASSERT_EQ(candidates.size(), 1u);
    VBaseSilencer& s = *candidates[0];
    // Copies the project's requirements into the silencer. The later project changes must not
    // reach it.
    s.TakeProjectInputs();

    // With true the bands are judged. With false they are not, as the check of band 2 further down
    // shows.
    const ResultMarks perBand = MarkResults(s, true);
    const std::array<bool, BandCount> over{false, false, true, false, false, false, false, false};
    EXPECT_EQ(perBand.BandOver, over);
    const std::array<bool, BandCount> shortBands{false, false, false, true, false, false, false, false};
    EXPECT_EQ(perBand.AttenuationShort, shortBands);
    EXPECT_EQ(perBand.PressureOver, std::optional<bool>(false)); // some 20 Pa at 150 l/s

    // A later search's requirement does not change what the silencer is judged by.
    project.TotalLwAfterReq = 0;
    EXPECT_FALSE(MarkResults(s, false).TotalOver);
    EXPECT_EQ(LwAfterRequirementOf(s), std::optional<double>(70));
    // A requirement half a decibel below the silencer's own total makes TotalOver true.
    s.ReqLwAfterTotal = s.TotalLwAfter() - 0.5;
    EXPECT_TRUE(MarkResults(s, false).TotalOver);
    EXPECT_FALSE(MarkResults(s, false).BandOver[2]); // the bands count only per band

    // A pressure requirement just under the drop marks it over. Zero means no requirement, so
    // PressureOver then has no value.
    s.ReqPressureDrop = s.PressureDrop() - 0.01;
    EXPECT_EQ(MarkResults(s, false).PressureOver, std::optional<bool>(true));
    s.ReqPressureDrop = 0;
    EXPECT_FALSE(MarkResults(s, false).PressureOver.has_value());
    s.ReqLwAfterTotal = 999; // the quick selection's: none
    EXPECT_FALSE(LwAfterRequirementOf(s).has_value());
}

// "slot:label=value" for each field, and the baffle text.
QString DimensionsText(VBaseSilencer& s, DetailsWindow window)
{
    // Each field as slot and label id as numbers plus value, then the baffle text if the window
    // gives one, all joined into one string for comparison.
    const Dimensions d = DimensionsOf(s, window);
    QStringList parts;
    for (const DimensionField& f : d.Fields)
        parts.append(QStringLiteral("%1:%2=%3").arg(static_cast<int>(f.Slot)).arg(f.LabelId).arg(f.Value));
    if (d.BaffleText)
        parts.append(*d.BaffleText);
    return parts.join(QLatin1Char(' '));
}

// The shown fields depend on class and window. Rectangular silencers use labels 2560 and 5250,
// except a bend in the silencer list. The offset's outer width appears in slot 2 only in Results
// and QuickList. Baffle text appears for the straight silencer in Results and for the offset in
// QuickList.
TEST_F(ChosenSilencer, MeasureTabByClassAndWindow)
{
    const VHashProduct sized = SizedCirc(112481, {});
    VCircSilencer circ;
    circ.AssignProduct(&sized);
    circ.SetInnerDiameter(200);
    circ.SetOuterDiameter(200);
    circ.SetLength(1200);
    VRectCircSilencer rectCirc;
    rectCirc.InnerDIM = 250;
    rectCirc.OuterDIM = 600;
    rectCirc.Width = 900;
    rectCirc.SetLength(1000);
    VCircBendSilencer circBend;
    circBend.InnerDIM = 160;
    circBend.OuterDIM = 260;

    const VHashProduct fixed = RectProduct(97159);
    VRectSilencer kwm;
    Arrange(kwm, 800, 4, 100);
    kwm.height = 600;
    kwm.AssignProduct(&fixed);
    const VHashProduct plain = RectProduct(32001);
    VRectSilencer straight;
    Arrange(straight, 800, 4, 100);
    straight.height = 600;
    straight.AssignProduct(&plain);
    const VHashProduct offsetProduct = RectProduct(97160, QStringLiteral("VRectOffsetSilencer"));
    VRectOffsetSilencer offset;
    Arrange(offset, 800, 4, 100);
    offset.height = 600;
    offset.AssignProduct(&offsetProduct);
    VRectBendSilencer bend;
    Arrange(bend, 700, 2, 100);
    bend.height = 500;
    bend.Length2 = 600;

    // The expected baffle text is built from the silencer's own thickness and gap, so the cases do
    // not depend on how those are derived.
    const QString baffles =
        QStringLiteral("%1/%2").arg(straight.AverageThickness()).arg(straight.NominalGap());
    const struct
    {
        VBaseSilencer* silencer;
        DetailsWindow window;
        QString text;
    } cases[] = {
        // 112481's connection is its outer diameter; the inner follows the table.
        {&circ, DetailsWindow::SilencerList, "0:13000=200 1:7540=200 3:13020=1200"},
        {&rectCirc, DetailsWindow::Results, "0:13000=250 1:13300=600 3:13020=1000 4:13310=900"},
        {&circBend, DetailsWindow::QuickList, "0:13000=160 1:7540=260"},
        {&straight, DetailsWindow::Results, "0:2560=800 1:5250=600 3:13020=1200 " + baffles},
        {&straight, DetailsWindow::SilencerList, "0:2560=800 1:5250=600 3:13020=1200"},
        {&kwm, DetailsWindow::QuickList, "0:2560=800 1:5250=600 3:13020=1200"},
        {&offset, DetailsWindow::Results, "0:2560=800 1:5250=600 2:2520=1000 3:13020=1200"},
        {&offset, DetailsWindow::QuickList, "0:2560=800 1:5250=600 2:2520=1000 3:13020=1200 " + baffles},
        {&offset, DetailsWindow::SilencerList, "0:2560=800 1:5250=600 3:13020=1200"},
        {&bend, DetailsWindow::SilencerList, "0:13040=700 1:13030=500 3:13050=1200 4:13060=600"},
        {&bend, DetailsWindow::Results, "0:2560=700 1:5250=500 3:13050=1200 4:13060=600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DimensionsText(*c.silencer, c.window), c.text) << c.silencer->classtype.toStdString();
    // In the QuickList window the offset's third field carries the label ", A".
    EXPECT_EQ(DimensionsOf(offset, DetailsWindow::QuickList).Fields[2].Label, QStringLiteral(", A"));
}

// Limits depend on the product. For 112481 a length of 999 is refused while 1000 passes, and for
// 112529 20000 passes while 20001 is refused. A missing value gives the numeric refusal, and texts
// are "T" + id with the limit appended.
TEST_F(ChosenSilencer, SizeLimits)
{
    struct Case
    {
        SizeField field;
        std::optional<int> value;
        int product;
        const char* text; // refusal; empty when accepted
    };
    const Case cases[] = {
        {SizeField::CircLength, std::nullopt, 112481, "Value must be numeric!"},
        {SizeField::CircLength, 999, 112481, "T7720 1000 mm"},
        {SizeField::CircLength, 1000, 112481, ""},
        {SizeField::CircLength, 20000, 112529, ""},
        {SizeField::CircLength, 20001, 112529, "T7510 20000 mm"},
        {SizeField::RectWidth, 399, 97159, "T14760"},
        {SizeField::RectWidth, 400, 97161, ""},
        {SizeField::RectWidth, 499, 111935, "T21510"},
        {SizeField::RectWidth, 450, 18166, ""},
        {SizeField::RectWidth, 0, 18166, "T7720 1 mm"},
        {SizeField::RectHeight, 299, 18166, "T21520"},
        {SizeField::RectHeight, 300, 111935, ""},
        {SizeField::RectLength, 499, 111935, "T7720 500 mm"},
        {SizeField::RectLength, 3000, 111935, ""},
        {SizeField::RectLength, 3001, 97160, "T7510 3000 mm"},
    };
    for (const Case& c : cases) {
        const std::optional<InputProblem> problem = SizeProblem(c.field, c.value, c.product);
        // A missing value is traced as -1.
        SCOPED_TRACE(c.value.value_or(-1));
        EXPECT_EQ(problem ? problem->Text : QString(), QLatin1String(c.text));
    }
    // A refusal also names the input field it belongs to; here product 0 is used.
    EXPECT_EQ(SizeProblem(SizeField::RectHeight, 1, 0)->Field, QStringLiteral("CBoxSilencerHeight"));
}

TEST_F(ChosenSilencer, ResizingASizedCircularSilencer)
{
    Add(SizedCirc(112481, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Add(Measured(41001, 200, 900));
    // 1000 and 3000 mm of the family, the measured product.
    const std::vector<VBaseSilencer*> candidates = CircularCandidates();
    ASSERT_EQ(candidates.size(), 3u);
    // A length of 0 matches any length, which is how the measured product is found.
    const auto find = [&](int id, int length) {
        const auto it = std::find_if(candidates.begin(), candidates.end(), [&](VBaseSilencer* c) {
            return c->AssignedProductId() == id && (length == 0 || c->length1 == length);
        });
        return it == candidates.end() ? nullptr : *it;
    };
    ASSERT_TRUE(find(112481, 1000) && find(112481, 3000) && find(41001, 0));
    const VBaseSilencer& longer = *find(112481, 3000);
    // Resizing works on a copy, so the search candidates stay untouched for comparison.
    const auto working = CopyCandidate(*find(112481, 1000));
    const double before = working->Attenuation(7);

    // An empty result means accepted. The 3000 mm copy then equals the 3000 mm candidate in
    // attenuation and generation, so resizing recomputes fully.
    ASSERT_FALSE(ResizeCircular(*working, project, 3000));
    EXPECT_EQ(working->length1, 3000);
    EXPECT_GT(working->Attenuation(7), before);
    // Recomputed, it equals the search's candidate of that length.
    EXPECT_EQ(working->attenuation, longer.attenuation);
    EXPECT_EQ(working->soundgeneration, longer.soundgeneration);

    // Refused values change nothing.
    EXPECT_EQ(ResizeCircular(*working, project, 999)->TextId, 7720);
    EXPECT_EQ(ResizeCircular(*working, project, 2000, 210)->Field,
              QStringLiteral("EditCircSilencerInnerDim"));
    EXPECT_EQ(working->length1, 3000);
    EXPECT_EQ(static_cast<VBaseCircSilencer&>(*working).ConnectionDiameter(), 200);

    // No length keeps 3000 mm and changes only the diameter. The wider 315 mm connection gives a
    // lower velocity than the 200 mm candidate.
    ASSERT_FALSE(ResizeCircular(*working, project, std::nullopt, 315));
    EXPECT_EQ(static_cast<VBaseCircSilencer&>(*working).ConnectionDiameter(), 315);
    EXPECT_LT(working->Velocity(), CopyCandidate(longer)->Velocity());

    // A measured product has its own size.
    EXPECT_TRUE(ResizeCircular(*find(41001, 0), project, 3000));
}

TEST_F(ChosenSilencer, ResizingARectangularSilencer)
{
    Add(SizedRect());
    project.SilencerKind = QStringLiteral("Rect");
    project.L1 = 1000;
    project.MaxPressure = 200;
    project.TotalLwAfterReq = 50;
    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    ASSERT_GT(project.Accepted.Count() + project.Rejected.Count(), 0);
    // Either list will do, since only one candidate is needed to resize.
    const VBaseList& list = project.Accepted.Count() > 0 ? project.Accepted : project.Rejected;
    auto working = CopyCandidate(static_cast<VBaseSilencer&>(*list.At(0)));
    auto& rect = static_cast<VBaseRectSilencer&>(*working);

    VCodeObj four;
    four.name = QStringLiteral("S 01");
    four.count = 4;
    four.thickness = 200;
    // Four 200 mm baffles across 1200 mm leave 1200 / 4 - 200 = 100 mm gaps.
    ASSERT_FALSE(ResizeRect(rect, project, {1200, 900, 1500, four}));
    EXPECT_EQ(rect.width, 1200);
    EXPECT_EQ(rect.height, 900);
    EXPECT_EQ(rect.length1, 1500);
    EXPECT_EQ(rect.bnum1, 4);
    EXPECT_EQ(rect.Gap(), 100); // 1200 / 4 - 200
    const double drop = rect.PressureDrop();

    // The same sizes set by hand and computed give the same result.
    auto twin = CopyCandidate(rect);
    ComputeSilencer(*twin);
    EXPECT_DOUBLE_EQ(twin->PressureDrop(), drop);
    EXPECT_EQ(twin->attenuation, rect.attenuation);

    const struct
    {
        RectSize size;
        const char* field;
    } refused[] = {
        {{499, 900, 1500, four}, "CBoxSilencerWidth"},
        {{1200, 299, 1500, four}, "CBoxSilencerHeight"},
        {{1200, 900, 3001, four}, "CBoxSilencerLength"},
        {{800, 900, 1500, four}, "CmBaffleInfo"}, // 800 / 4 - 200 leaves no gap
    };
    // Each refused size names its field and leaves width and pressure drop unchanged. At 800 mm
    // the gap is 800 / 4 - 200 = 0.
    for (const auto& r : refused) {
        const std::optional<InputProblem> problem = ResizeRect(rect, project, r.size);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->Field, QLatin1String(r.field));
        EXPECT_EQ(rect.width, 1200);
        EXPECT_DOUBLE_EQ(rect.PressureDrop(), drop);
    }
}

TEST_F(ChosenSilencer, FamiliesByCode)
{
    // Stored under the keys the families name.
    for (VHashProduct product : {RectProduct(97160, QStringLiteral("VRectOffsetSilencer")), SizedRect()}) {
        // These key parts match the layout of the family keys, such as "97158:-1:0:-1:-1:-1".
        product.KeyPartA = product.KeyPartC = product.KeyPartD = product.KeyPartE = -1;
        product.KeyPartB = 0;
        Add(product);
    }
    project.PaFactor = 1.3;

    // KWMP gives the offset product 97160 and takes the project's PaFactor. The unknown code ZZ
    // gives a straight silencer with product 111935.
    const auto offset = FamilySilencer(QStringLiteral("KWMP"), store, project);
    EXPECT_EQ(typeid(*offset), typeid(VRectOffsetSilencer));
    EXPECT_EQ(offset->AssignedProductId(), 97160);
    EXPECT_DOUBLE_EQ(offset->pafactor, 1.3);
    const auto other = FamilySilencer(QStringLiteral("ZZ"), store, project);
    EXPECT_EQ(typeid(*other), typeid(VRectSilencer));
    EXPECT_EQ(other->AssignedProductId(), 111935);
    // A family whose product the store lacks gives a silencer without a product.
    EXPECT_EQ(FamilySilencer(QStringLiteral("GHA"), store, project)->AssignedProductId(), -1);
    EXPECT_EQ(FamilyProductKey(QStringLiteral("KWMT")), QStringLiteral("97158:-1:0:-1:-1:-1"));

    // 97161 has fixed baffles and 97162 does not. For 97158 the item text is the name alone, while
    // for 111935 it is the code object's DisplayText.
    VCodeObj arrangement{1, QStringLiteral("A 01"), 3, 100, 0, 0, 150};
    EXPECT_TRUE(HasFixedBaffles(97161));
    EXPECT_FALSE(HasFixedBaffles(97162));
    EXPECT_EQ(ArrangementItemText(97158, arrangement), QStringLiteral("A 01"));
    EXPECT_EQ(ArrangementItemText(111935, arrangement), arrangement.DisplayText());
}

} // namespace
