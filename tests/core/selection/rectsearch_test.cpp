// The rectangular searches: free sizing of product 111935, the bends over
// their baffle arrangements, and the rectangular request at its own size.

#include "selection/search.h"

#include "components/rectsilencer.h"

#include "selectionfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

using namespace zs;
using namespace zs::test;

namespace {

// Sets up a rectangular sound power search at 2000 l/s through 600 × 500 mm. The requirement is 65
// dB total after the silencer, the pressure limit is 100 and lengths go up to 1500 mm. Tests
// change these fields before each search.
struct RectSearchTest : SearchFixture
{
    void SetUp() override
    {
        // The fixture's own setup runs first, so the values below are set on top of it.
        SearchFixture::SetUp();
        project.SilencerKind = QStringLiteral("Rect");
        // Loudest where the baffles work: longer silencers meet the requirement, shorter ones do not.
        project.LwBefore = {50, 55, 60, 65, 80, 82, 80, 75};
        project.AirFlow = 2000;
        project.MaxPressure = 100;
        project.TotalLwAfterReq = 65;
        project.L1 = 1500;
        project.Width = 600;
        project.Height = 500;
    }

    // Every list entry must be rectangular: dynamic_cast gives nullptr for any other component,
    // and the callers dereference what it returns.
    static std::vector<VBaseRectSilencer*> Rects(const VBaseList& list)
    {
        std::vector<VBaseRectSilencer*> result;
        for (const auto& c : list)
            result.push_back(dynamic_cast<VBaseRectSilencer*>(c.get()));
        return result;
    }

    // Length, baffle count, width and height of every candidate of both lists, sorted.
    std::vector<std::tuple<int, int, int, int>> Sizes() const
    {
        std::vector<std::tuple<int, int, int, int>> sizes;
        for (const VBaseList* list : {&project.Accepted, &project.Rejected})
            for (VBaseRectSilencer* s : Rects(*list))
                sizes.emplace_back(s->length1, s->bnum1, s->width, s->height);
        // Sorting makes the result independent of the order candidates were appended in and of
        // which list took them, so two searches can be compared by their sizes.
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    // A rectangular request for the sized family, 1000 mm long.
    void RequestTheSizedFamily()
    {
        // The request names the kind "R" where the sound power search uses "Rect". An L1 of 1000
        // yields candidates at 500 and 1000 mm, as the request tests below expect.
        Add(SizedRect());
        project.CalcMode = CalculationMode::DraftixRequest;
        project.ReqPerBand = true;
        project.SilencerKind = QStringLiteral("R");
        project.L1 = 1000;
    }
};

// The rectangular search fixture for a table of cases.
template <typename Case> using RectSearchCaseTest = test::CasesOf<RectSearchTest, Case>;

// Names a parameterised case after its name field.
using test::CaseName;

struct HeightCase
{
    int computed;
    int standard;
};

using SizingRulesStandardHeight = ::testing::TestWithParam<HeightCase>;

TEST_P(SizingRulesStandardHeight, IsTheNextOneUp)
{
    const HeightCase& c = GetParam();
    EXPECT_EQ(StandardHeightAtLeast(c.computed), c.standard) << c.computed;
}

// A computed height is raised to the next standard one: 0 and 300 give 300, and 301 gives 600.
// 4200 is the largest, so 4201 and 90000 are held at 4200 rather than refused.
const HeightCase HeightCases[] = {{0, 300},     {300, 300},   {301, 600},   {600, 600},   {601, 900},
                                  {4199, 4200}, {4200, 4200}, {4201, 4200}, {90000, 4200}};
INSTANTIATE_TEST_SUITE_P(, SizingRulesStandardHeight, ::testing::ValuesIn(HeightCases),
                         [](const auto& info) { return "Computed" + std::to_string(info.param.computed); });

TEST(SizingRules, FourteenStandardHeights)
{
    // The sizing test checks each chosen height against this table.
    EXPECT_EQ(StandardHeights().size(), 14u);
}

struct ProportionCase
{
    int width;
    int height;
    bool allowed;
};

using SizingRulesProportion = ::testing::TestWithParam<ProportionCase>;

TEST_P(SizingRulesProportion, IsAllowedStrictlyBetweenAHalfAndThree)
{
    const ProportionCase& c = GetParam();
    EXPECT_EQ(ProportionAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
}

// Width over height must lie strictly between 0.5 and 3. 1501/3000 is just above 0.5, while
// 1000/2100 = 0.476 and 3300/1000 = 3.3 are outside. A height of 0 is refused.
const ProportionCase ProportionCases[] = {
    {1500, 3000, false}, // exactly 0.5
    {3000, 1000, false}, // exactly 3
    {1501, 3000, true},  {2999, 1000, true}, {1000, 2100, false}, {3300, 1000, false}, {500, 0, false},
};
INSTANTIATE_TEST_SUITE_P(, SizingRulesProportion, ::testing::ValuesIn(ProportionCases), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

// maxLength becomes the project's L1; exact limits the search to that one length instead of the
// shorter ones too.
struct SizingCase
{
    const char* name;
    int maxLength;
    bool exact;
    std::set<int> lengths;
};

using RectSizingSearch = RectSearchCaseTest<SizingCase>;

TEST_P(RectSizingSearch, OfTheSizedFamily)
{
    const SizingCase& c = GetParam();
    Add(SizedRect(111935));
    Add(SizedRect(111936)); // the same family, not searched
    project.L1 = c.maxLength;
    // The options pair the exact flag with an empty second value; the bend tests set that value to
    // a clean option name.
    const SearchReport report = SearchBySoundPower(project, store, {c.exact, {}});
    ASSERT_TRUE(report.Started);
    std::set<int> lengths;
    int kept = 0;
    for (const VBaseList* list : {&project.Accepted, &project.Rejected}) {
        std::vector<std::pair<int, int>> order;
        for (VBaseRectSilencer* s : Rects(*list)) {
            auto* sized = dynamic_cast<VRectSilencer*>(s);
            ASSERT_NE(sized, nullptr);
            EXPECT_EQ(sized->AssignedProductId(), 111935);
            // The gap sizing alone decides acceptance: a candidate is in Accepted exactly when
            // gapsized is set.
            EXPECT_EQ(sized->gapsized, list == &project.Accepted) << "the sizing decides";
            EXPECT_GE(sized->bnum1, 2);
            EXPECT_LE(sized->bnum1, 10);
            // Each baffle takes 200 mm plus its distance, so the width follows from the count: 3
            // baffles at a 100 mm distance give 3 × 300 = 900 mm.
            EXPECT_EQ(sized->width, sized->bnum1 * (200 + sized->baffledistance));
            const auto heights = StandardHeights();
            EXPECT_NE(std::find(heights.begin(), heights.end(), sized->height), heights.end())
                << sized->height;
            EXPECT_TRUE(ProportionAllowed(sized->width, sized->height));
            // The height gives the flow room within the pressure limit.
            // (The computed height is rounded before it is raised to a standard one.)
            EXPECT_LE(sized->pressure, project.MaxPressure * 1.01);
            lengths.insert(sized->length1);
            order.emplace_back(sized->length1, sized->bnum1);
            ++kept;
        }
        // Appended by length, then baffle count.
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        // No (length, count) pair appears twice in one list; with the sorted check, this means
        // each length is tried once per baffle count.
        EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
    }
    // Lengths step by 500 up to the limit, and a limit that is not a multiple of 500 is tried too.
    // 1500 gives 500, 1000 and 1500; 1800 adds 1800; an exact search tries only 1800.
    EXPECT_EQ(lengths, c.lengths) << c.maxLength;
    // Nine baffle counts per length, some dropped for their proportions.
    EXPECT_LT(kept, 9 * static_cast<int>(c.lengths.size()));
    // Counts 2 to 10 make nine per length, so the strict bound above means at least one
    // arrangement was dropped for its proportions. The report's totals must equal the list sizes.
    EXPECT_EQ(report.Accepted, project.Accepted.Count());
    EXPECT_EQ(report.Rejected, project.Rejected.Count());
    // The gap does not depend on the baffle count: a length meets the
    // requirement with every count or with none, and longer ones sooner.
    int longestRejected = 0;
    // Starts above any length searched, so a run with nothing accepted still passes the comparison
    // below.
    int shortestAccepted = 100000;
    for (VBaseRectSilencer* s : Rects(project.Rejected))
        longestRejected = std::max(longestRejected, s->length1);
    for (VBaseRectSilencer* s : Rects(project.Accepted))
        shortestAccepted = std::min(shortestAccepted, s->length1);
    EXPECT_LT(longestRejected, shortestAccepted) << c.maxLength;
    // An exact search has only one length, which can fall wholly on one side, so both lists are
    // required to be non-empty only for the free search.
    if (!c.exact) {
        EXPECT_GT(report.Accepted, 0) << c.maxLength;
        EXPECT_GT(report.Rejected, 0) << c.maxLength;
    }
}

const SizingCase SizingCases[] = {
    {"Limit1500", 1500, false, {500, 1000, 1500}},
    {"Limit1800", 1800, false, {500, 1000, 1500, 1800}},
    {"Exact1800", 1800, true, {1800}},
};
INSTANTIATE_TEST_SUITE_P(, RectSizingSearch, ::testing::ValuesIn(SizingCases), CaseName);

TEST_F(RectSearchTest, AttenuationModeSizesToTheRequiredAttenuation)
{
    Add(SizedRect());
    project.CalcMode = CalculationMode::Attenuation;
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::Attenuation);
    // Each accepted size must reach this required attenuation in every band within 0.5 dB, and
    // rejected sizes were never gap-sized.
    project.AttenuationReq = {1, 1, 1, 1, 10, 8, 6, 4};
    ASSERT_TRUE(SearchByAttenuation(project, store).Started);
    ASSERT_GT(project.Accepted.Count(), 0);
    for (VBaseRectSilencer* s : Rects(project.Accepted))
        for (int k = 0; k < BandCount; ++k)
            EXPECT_GE(s->Attenuation(k), project.AttenuationReqAt(k) - 0.5) << s->productname.toStdString();
    for (VBaseRectSilencer* s : Rects(project.Rejected))
        EXPECT_FALSE(s->gapsized);

    // A band no gap reaches rejects every size.
    project.AttenuationReq[0] = 45;
    // With 45 dB now required in the first band, the same search accepts nothing but still lists
    // rejected sizes.
    SearchByAttenuation(project, store);
    EXPECT_EQ(project.Accepted.Count(), 0);
    EXPECT_GT(project.Rejected.Count(), 0);
}

TEST_F(RectSearchTest, BendsTryEveryArrangementAtEveryLengthPair)
{
    // Two bends are offered, the second of the offset class; only the first produces candidates.
    Add(Bend(32101));
    Add(Bend(32102, QStringLiteral("VRectBendOffsetSilencer")));
    project.SilencerKind = QStringLiteral("RectBend");
    project.AirFlow = 500;
    // No pressure limit and a 200 dB requirement, so nothing is rejected and every length pair and
    // arrangement shows up in Accepted.
    project.MaxPressure = 0;
    project.TotalLwAfterReq = 200;
    project.L1 = 600;
    project.L2 = 400;

    // A probe bend of the project width builds the arrangements from the same product, giving the
    // names and order the search must produce at each length pair.
    VCodeList arrangements;
    {
        VRectBendSilencer probe;
        probe.width = project.Width;
        probe.AssignProduct(store.FindProduct(QStringLiteral("32101:0:0:0:0:0")));
        probe.BuildArrangements(arrangements);
    }
    ASSERT_GT(arrangements.size(), 2u);

    // Expected order: length pairs outermost, then every arrangement in BuildArrangements order
    // within each pair.
    const auto expected = [&](const std::vector<std::pair<int, int>>& pairs) {
        std::vector<std::tuple<int, int, QString>> order;
        for (const auto& [l1, l2] : pairs)
            for (const VCodeObj& a : arrangements)
                order.emplace_back(l1, l2, a.name);
        return order;
    };
    // Reads back every accepted bend as (length1, Length2, code), checking that it came from the
    // first product at the project size.
    const auto found = [&] {
        std::vector<std::tuple<int, int, QString>> order;
        for (VBaseRectSilencer* s : Rects(project.Accepted)) {
            auto* bend = dynamic_cast<VRectBendSilencer*>(s);
            EXPECT_EQ(bend->AssignedProductId(), 32101);
            EXPECT_EQ(bend->width, 600);
            EXPECT_EQ(bend->height, 500);
            order.emplace_back(bend->length1, bend->Length2, bend->code);
        }
        return order;
    };

    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    EXPECT_EQ(project.Rejected.Count(), 0);
    // The free search tries equal legs of 150, 300 and 500, then the requested 600 and 400.
    EXPECT_EQ(found(), expected({{150, 150}, {300, 300}, {500, 500}, {600, 400}}));

    // An exact search keeps only the requested pair.
    ASSERT_TRUE(SearchBySoundPower(project, store, {true, {}}).Started);
    EXPECT_EQ(found(), expected({{600, 400}}));

    // The attenuation window takes the offset bends into its set, but they give no candidate.
    project.CalcMode = CalculationMode::Attenuation;
    project.MaxPressure = 1000;
    project.GenerationReq.fill(99);
    project.Cleanable = true;
    // Even with Cleanable set and a clean option given, the attenuation window leaves cleanoption
    // empty.
    ASSERT_TRUE(SearchByAttenuation(project, store, {true, QStringLiteral("Easy clean")}).Started);
    EXPECT_EQ(found(), expected({{600, 400}}));
    for (VBaseRectSilencer* s : Rects(project.Accepted))
        EXPECT_EQ(s->cleanoption, QString());

    // A request says whether the bends are to be cleanable; the option's first letter marks them.
    project.CalcMode = CalculationMode::DraftixRequest;
    project.ReqPerBand = true;
    project.LwAfterReq.fill(99);
    project.SilencerKind = QStringLiteral("RB");
    // For a request, a cleanable project marks each bend with "E", the first letter of "Easy
    // clean"; otherwise the option stays empty.
    for (const bool cleanable : {true, false}) {
        project.Cleanable = cleanable;
        ASSERT_TRUE(SearchForRequest(project, store, {true, QStringLiteral("Easy clean")}).Started);
        ASSERT_EQ(found(), expected({{600, 400}}));
        for (VBaseRectSilencer* s : Rects(project.Accepted))
            EXPECT_EQ(s->cleanoption, cleanable ? QStringLiteral("E") : QString());
    }
}

struct PlacementRowsCase
{
    const char* name;
    SelectionWindow window;
    PlacementCode placement;
    int addition;
};

using RectPlacement = RectSearchCaseTest<PlacementRowsCase>;

TEST_P(RectPlacement, DecidesTheRegeneratedSoundRowsByWindow)
{
    const PlacementRowsCase& c = GetParam();
    // The bend's exhaust rows give 5 dB more than its supply rows at the same velocity.
    Add(Bend());
    project.SilencerKind = QStringLiteral("RectBend");
    project.AirFlow = 800;
    project.MaxPressure = 1000;
    project.L1 = 500;
    project.L2 = 500;
    project.GenerationReq.fill(99);
    project.TotalLwAfterReq = 200;
    // Reads band 3 from the first accepted candidate, or from the first rejected one when none was
    // accepted.
    const auto firstGeneration = [&] {
        const auto rects = Rects(project.Accepted.Count() ? project.Accepted : project.Rejected);
        return rects.front()->SoundGeneration(3);
    };

    // The supply placement in the sound power window gives the reference rows every case is
    // compared with.
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::SoundPower);
    SearchBySoundPower(project, store, {true, {}});
    const int supplyRows = firstGeneration();

    // StorePlacement must succeed for the case's window before the search is run there.
    ASSERT_TRUE(StorePlacement(project, c.placement, c.window));
    const bool attenuation = c.window == SelectionWindow::Attenuation;
    project.CalcMode = attenuation ? CalculationMode::Attenuation : CalculationMode::SoundPower;
    const SearchReport report = attenuation ? SearchByAttenuation(project, store, {true, {}})
                                            : SearchBySoundPower(project, store, {true, {}});
    ASSERT_TRUE(report.Started);
    EXPECT_EQ(firstGeneration(), supplyRows + c.addition)
        << CodeNumber(c.placement) << (attenuation ? " attenuation" : "");
}

// Intake adds 5 dB in both windows, exhaust only in the sound power window and outtake only in the
// attenuation window; supply adds nothing in the attenuation window.
const PlacementRowsCase PlacementRowsCases[] = {
    {"SoundPowerExhaust", SelectionWindow::SoundPower, PlacementCode::Exhaust, 5},
    {"SoundPowerIntake", SelectionWindow::SoundPower, PlacementCode::Intake, 5},
    {"SoundPowerOuttake", SelectionWindow::SoundPower, PlacementCode::Outtake, 0},
    {"AttenuationExhaust", SelectionWindow::Attenuation, PlacementCode::Exhaust, 0},
    {"AttenuationSupply", SelectionWindow::Attenuation, PlacementCode::Supply, 0},
    {"AttenuationOuttake", SelectionWindow::Attenuation, PlacementCode::Outtake, 5},
    {"AttenuationIntake", SelectionWindow::Attenuation, PlacementCode::Intake, 5},
};
INSTANTIATE_TEST_SUITE_P(, RectPlacement, ::testing::ValuesIn(PlacementRowsCases), CaseName);

TEST_F(RectSearchTest, RequestTooSmallForOneBaffleIsCorrectedToTheSmallestSize)
{
    RequestTheSizedFamily();
    project.LwAfterReq.fill(99);
    // 150 × 200 mm cannot hold one baffle, so the search corrects it to 500 × 300: 2 baffles at a
    // 50 mm distance fill 2 × (200 + 50) = 500 mm.
    project.Width = 150;
    project.Height = 200;

    const SearchReport report = SearchForRequest(project, store);
    ASSERT_TRUE(report.Started);
    // One message: the corrected size holds for the lengths after the first.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Dimensions too small, corrected to minimum (width: 500, height: 300)")});
    // The correction is written back into the project, which is why the second length needs no
    // second message.
    EXPECT_EQ(project.Width, 500);
    EXPECT_EQ(project.Height, 300);
    EXPECT_EQ(project.Rejected.Count(), 0);
    // Both lengths at the corrected size, the baffles counted for it.
    EXPECT_EQ(Sizes(),
              (std::vector<std::tuple<int, int, int, int>>{{500, 2, 500, 300}, {1000, 2, 500, 300}}));
    for (VBaseRectSilencer* s : Rects(project.Accepted))
        EXPECT_EQ(s->baffledistance, 50);
}

TEST_F(RectSearchTest, RequestAtItsOwnSizeFirst)
{
    RequestTheSizedFamily();

    // Met at the requested size: nothing else is tried.
    project.LwAfterReq.fill(99);
    // 900 × 600 is within proportion (1.5) and 99 dB is met, so both lengths stay at the requested
    // size with 2 baffles.
    project.Width = 900;
    project.Height = 600;
    ASSERT_TRUE(SearchForRequest(project, store).Started);
    EXPECT_EQ(Sizes(),
              (std::vector<std::tuple<int, int, int, int>>{{500, 2, 900, 600}, {1000, 2, 900, 600}}));
    EXPECT_EQ(project.Rejected.Count(), 0);
}

struct FreeSizingCase
{
    const char* name;
    int width;
    int height;
    int requirement;
};

using RectRequestNotMetAtItsSize = RectSearchCaseTest<FreeSizingCase>;

// Not met there (out of proportion, or the requirement): the free sizing,
// judged by the requirement test.
TEST_P(RectRequestNotMetAtItsSize, FallsBackOnTheFreeSizing)
{
    // 1200 × 200 is out of proportion (6), and 900 × 600 fits but cannot meet 0 dB after. Either
    // way the request falls back on the free sizing: a requirement of 99 accepts sizes, 0 rejects
    // them.
    const FreeSizingCase& c = GetParam();
    RequestTheSizedFamily();
    project.Width = c.width;
    project.Height = c.height;
    project.LwAfterReq.fill(c.requirement);
    ASSERT_TRUE(SearchForRequest(project, store).Started);
    const auto requested = Sizes();
    EXPECT_EQ(project.Accepted.Count() > 0, c.requirement == 99);
    EXPECT_EQ(project.Rejected.Count() > 0, c.requirement == 0);
    for (VBaseRectSilencer* s : Rects(project.Accepted))
        EXPECT_TRUE(s->RequirementTest(true));

    // A plain sound power search on the same project must yield the same sizes, showing that the
    // fallback is the free sizing.
    project.CalcMode = CalculationMode::SoundPower;
    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    EXPECT_EQ(requested, Sizes()) << c.width << " x " << c.height;
    EXPECT_FALSE(requested.empty());
}

const FreeSizingCase FreeSizingCases[] = {
    {"OutOfProportion", 1200, 200, 99},
    {"RequirementNotMet", 900, 600, 0},
};
INSTANTIATE_TEST_SUITE_P(, RectRequestNotMetAtItsSize, ::testing::ValuesIn(FreeSizingCases), CaseName);

} // namespace
