// Circular searches, the attenuation and request rules, the candidate order,
// the input checks that refuse a search and the room chain.

#include "selection/search.h"

#include "components/circsilencer.h"
#include "components/devices.h"
#include "components/tees.h"
#include "selection/candidateset.h"

#include "selectionfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace zs;
using namespace zs::test;

namespace {

using SearchTest = SearchFixture;

// A chain component that takes a fixed number of dB off every band.
class Attenuator : public VBaseComponent
{
public:
    // Fills every band with the same dB; Calculate does nothing, so no call to it overwrites that
    // fill, and the zero velocity adds no flow term of its own.
    explicit Attenuator(double dB)
    {
        classtype = QStringLiteral("Attenuator");
        attenuation.fill(dB);
    }
    double Velocity() override { return 0; }
    void Calculate() override {}
};

// Collects length1 of each candidate assigned to productId, in candidate order, so a sized family
// tried at several lengths shows up once per length; returns an empty vector when none match.
std::vector<int> Lengths(const std::vector<VBaseSilencer*>& candidates, int productId)
{
    std::vector<int> lengths;
    for (VBaseSilencer* c : candidates)
        if (c->AssignedProductId() == productId)
            lengths.push_back(c->length1);
    return lengths;
}

// The ids of the accepted candidates.
std::set<int> AcceptedIds(const VProject& project)
{
    std::set<int> ids;
    // A set, so a product accepted at several lengths counts once and list order is lost; tests
    // that care about order or repeats use Lengths or Silencers instead.
    for (VBaseSilencer* s : SearchFixture::Silencers(project.Accepted))
        ids.insert(s->AssignedProductId());
    return ids;
}

// The search fixture for a table of cases.
template <typename Case> using SearchCaseTest = test::CasesOf<SearchFixture, Case>;

// Names a parameterised case after its name field.
using test::CaseName;

// One length case: maxLength goes into project.L1, with 0 meaning no limit; exact is the search's
// exact-length flag; measured is the set of lengths expected from the measured 315 mm products;
// sized is the ordered list of lengths the family 112529 is tried in.
struct LengthCase
{
    const char* name;
    int maxLength;
    bool exact;
    std::set<int> measured;
    std::vector<int> sized;
};

using SearchCircularLengths = SearchCaseTest<LengthCase>;

TEST_P(SearchCircularLengths, WithAndWithoutExactLength)
{
    const LengthCase& c = GetParam();
    // Four measured 315 mm products, one per length, so the accepted lengths show directly which
    // lengths passed the limit.
    for (const auto& [id, length] :
         std::vector<std::pair<int, int>>{{20001, 600}, {20002, 900}, {20003, 1200}, {20004, 1500}})
        Add(Measured(id, 315, length));
    Add(Measured(20005, 400, 900)); // another diameter
    // A sized family whose standard lengths are 1000, 1500 and 2000; the remaining slots are empty
    // and never tried.
    Add(SizedCirc(112529, {1000, 1500, 2000, 0, 0, 0, 0, 0, 0, 0}));
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 200; // everything meets it

    project.L1 = c.maxLength;
    // The case's exact flag goes in as the first search option.
    const SearchReport report = SearchBySoundPower(project, store, {c.exact, {}});
    ASSERT_TRUE(report.Started);
    const auto accepted = Silencers(project.Accepted);
    // With the requirement at 200, no candidate may land among the rejected; the length and
    // diameter rules alone decide what is listed.
    EXPECT_EQ(project.Rejected.Count(), 0);
    std::set<int> measured;
    for (VBaseSilencer* s : accepted) {
        // The sized family is checked separately through Lengths, since its lengths come from its
        // standard list and not from a measure.
        if (s->AssignedProductId() == 112529)
            continue;
        EXPECT_EQ(dynamic_cast<VCircSilencer*>(s)->InnerDIM, 315) << s->productname.toStdString();
        measured.insert(s->length1);
    }
    EXPECT_EQ(measured, c.measured) << c.maxLength << (c.exact ? " exact" : "");
    EXPECT_EQ(Lengths(accepted, 112529), c.sized) << c.maxLength << (c.exact ? " exact" : "");
    // The report's count of accepted candidates must agree with the list itself.
    EXPECT_EQ(report.Accepted, project.Accepted.Count());
}

// Traces: at 1200 the measured lengths up to and including 1200 pass (600, 900, 1200), and the
// family tries 1000, the only standard length below 1200, then 1200 itself; at 1000 the family
// tries 1000 only once; exact 900 keeps only the measured 900 and tries the family at 900; at 500
// no measured length fits and the family is tried at 500 alone.
const LengthCase LengthCases[] = {
    {"NoLimit", 0, false, {600, 900, 1200, 1500}, {1000, 1500, 2000}},
    // standard lengths below L1, then L1
    {"Limit1200", 1200, false, {600, 900, 1200}, {1000, 1200}},
    // L1 is a standard length: tried once
    {"LimitIsAStandardLength", 1000, false, {600, 900}, {1000}},
    // exact: the measured length must match
    {"Exact900", 900, true, {900}, {900}},
    {"Limit500", 500, false, {}, {500}},
};

// CaseName names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(, SearchCircularLengths, ::testing::ValuesIn(LengthCases), CaseName);

TEST(TriedLengths, StandardLengthsBelowTheLimitInListOrderThenTheLimit)
{
    // Empty slots and lengths at or above the limit are never tried, whatever their place.
    VHashProduct p;
    // Empty slots are zero and the list is unsorted on purpose, so the results show that list
    // order is kept.
    p.CalcData.StandardLengths = {1500, 0, 600, 900, 1200, 0, 0, 0, 0, 0};
    // Trace for limit 1000: 1500 is skipped as too long, 0 as empty, 600 and 900 are kept, 1200 is
    // skipped, and then the limit 1000 is appended.
    EXPECT_EQ(TriedLengths(p, 1000, false), (std::vector<int>{600, 900, 1000}));
    // 1200 is in the list but not below the limit, so it appears only once, as the appended limit.
    EXPECT_EQ(TriedLengths(p, 1200, false), (std::vector<int>{600, 900, 1200}));
    EXPECT_EQ(TriedLengths(p, 1000, true), (std::vector<int>{1000}));
    // Limit 0 means no limit: every non-empty standard length in list order, and the exact flag
    // changes nothing.
    EXPECT_EQ(TriedLengths(p, 0, false), (std::vector<int>{1500, 600, 900, 1200}));
    EXPECT_EQ(TriedLengths(p, 0, true), (std::vector<int>{1500, 600, 900, 1200}));
}

// Measured products match only their own diameter; the sized family is only used at diameters it
// offers, and it produces its own inner and outer sizes.
TEST_F(SearchTest, DiametersTheProductsDoNotOffer)
{
    Add(Measured(20001, 355, 900));
    Add(Measured(20002, 315, 900));
    Add(SizedCirc(112529, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0})); // built in 100 ... 500, not 355
    project.TotalLwAfterReq = 200;

    project.ConnectionDim = 355;
    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    ASSERT_EQ(project.Accepted.Count(), 1);
    EXPECT_EQ(Silencers(project.Accepted)[0]->AssignedProductId(), 20001);
    // A diameter the family does not offer is skipped without a message, unlike a product missing
    // its measure data.
    EXPECT_TRUE(messages.texts.isEmpty());

    project.ConnectionDim = 400;
    SearchBySoundPower(project, store);
    ASSERT_EQ(project.Accepted.Count(), 1);
    const auto* sized = dynamic_cast<VCircSilencer*>(project.Accepted.At(0));
    EXPECT_EQ(sized->AssignedProductId(), 112529);
    EXPECT_EQ(sized->InnerDIM, 400);
    // At 400 mm the sized family reports an inner diameter of 400 and an outer diameter of 500.
    EXPECT_EQ(sized->OuterDIM, 500);

    // Without a diameter nothing matches, not even an unused second connection entry.
    project.ConnectionDim = 0;
    SearchBySoundPower(project, store);
    // Zero diameter yields no candidate in either list, so the search still starts but judges
    // nothing.
    EXPECT_EQ(project.Accepted.Count() + project.Rejected.Count(), 0);
}

// A straight circular product with no measures and one whose only measure has id 53 each produce
// one message and are skipped; a bend with no measures is not of the searched class, so it
// produces no message.
TEST_F(SearchTest, ProductsWithoutMeasureDataAreReportedAndSkipped)
{
    Add(Measured(20001, 315, 900));
    VHashProduct bare = Measured(20002, 315, 900);
    bare.ProductName = QStringLiteral("Bare");
    bare.Measures.clear();
    Add(bare);
    VHashProduct only53 = Measured(20003, 315, 900);
    only53.ProductName = QStringLiteral("Only53");
    // Only the measure id changes; the sizes still match, so the message comes from the id alone.
    only53.Measures[0].MeasureId = 53;
    Add(only53);
    VHashProduct bend =
        Measured(20004, 315, 900, 20, 100, QStringLiteral("Safe"), QStringLiteral("VCircBendSilencer"));
    bend.Measures.clear(); // not of the kind searched
    Add(bend);
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 200;

    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    // Compared as a set, because the order of the messages follows the store walk; the size check
    // below rules out a duplicate message.
    EXPECT_EQ(QSet<QString>(messages.texts.begin(), messages.texts.end()),
              (QSet<QString>{QStringLiteral("No measure data found on product Bare"),
                             QStringLiteral("No measure data found on product Only53")}));
    EXPECT_EQ(messages.texts.size(), 2);
    ASSERT_EQ(project.Accepted.Count(), 1);
    EXPECT_EQ(Silencers(project.Accepted)[0]->AssignedProductId(), 20001);
}

// One pressure case: limit becomes MaxPressure, with 0 meaning no limit, and expected holds the
// accepted product ids.
struct PressureCase
{
    const char* name;
    double limit;
    bool atTheMiddleDrop; // the limit is the middle product's own drop
    std::set<int> expected;
};

using SearchMaximumPressureDrop = SearchCaseTest<PressureCase>;

TEST_P(SearchMaximumPressureDrop, LimitsTheAccepted)
{
    const PressureCase& c = GetParam();
    // At 150 l/s the three products drop 22.5, 45 and 67.5 Pa.
    for (int scale = 1; scale <= 3; ++scale) {
        VHashProduct p = Measured(20000 + scale, 315, 900);
        // Both pressure points scale together, so the drop at any flow scales by the same factor.
        p.PressurePoint1 *= scale;
        p.PressurePoint2 *= scale;
        Add(p);
    }
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 200;
    // A first search without a limit records each product's computed drop, so the equality case
    // can reuse the exact value instead of a rounded 45.
    SearchBySoundPower(project, store);
    std::map<int, double> drops;
    for (VBaseSilencer* s : Silencers(project.Accepted))
        drops[s->AssignedProductId()] = s->pressure;
    ASSERT_NEAR(drops[20002], 45, 1e-9);

    const double limit = c.atTheMiddleDrop ? drops[20002] : c.limit;
    project.MaxPressure = limit;
    SearchBySoundPower(project, store);
    EXPECT_EQ(AcceptedIds(project), c.expected) << limit;
    // Products over the limit move to the rejected list rather than vanishing, so all three are
    // always listed.
    EXPECT_EQ(project.Accepted.Count() + project.Rejected.Count(), 3);
}

// 22.4 lies just under the smallest drop of 22.5 Pa, so every product is rejected.
const PressureCase PressureCases[] = {
    {"NoLimit", 0, false, {20001, 20002, 20003}},
    {"LimitEqualToADrop", 0, true, {20001, 20002}}, // a drop equal to the limit passes
    {"LimitBelowEveryDrop", 22.4, false, {}},
};

INSTANTIATE_TEST_SUITE_P(, SearchMaximumPressureDrop, ::testing::ValuesIn(PressureCases), CaseName);

// With 70 dB before and 20 dB of attenuation, each band leaves 50 dB; the weak product's 1 kHz
// band leaves 65 dB, above the 62 dB per-band requirement.
TEST_F(SearchTest, OneBandAboveItsRequirementRejects)
{
    VHashProduct weak = Measured(20001, 315, 900);
    weak.Attenuation[4] = 5; // 1 kHz: 65 dB after, the others 50
    Add(weak);
    Add(Measured(20002, 315, 900));
    project.ConnectionDim = 315;
    project.ReqPerBand = true;
    project.LwAfterReq = {62, 62, 62, 62, 62, 62, 62, 62};
    // The total requirement is derived from the per-band values, truncated to a whole number, so
    // the per-band rule is the only one that can reject here.
    project.TotalLwAfterReq = static_cast<int>(project.WeightedLwAfterReq());

    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    ASSERT_EQ(project.Accepted.Count(), 1);
    ASSERT_EQ(project.Rejected.Count(), 1);
    EXPECT_EQ(Silencers(project.Accepted)[0]->AssignedProductId(), 20002);
    VBaseSilencer* rejected = Silencers(project.Rejected)[0];
    EXPECT_EQ(rejected->AssignedProductId(), 20001);
    // Its weighted total is within the weighted total of the requirement.
    EXPECT_LE(rejected->TotalLwAfter(), project.TotalLwAfterReq);

    // The same candidate against the total alone passes.
    project.ReqPerBand = false;
    // With ReqPerBand off, only the weighted total is compared, so the weak product passes too.
    SearchBySoundPower(project, store);
    EXPECT_EQ(project.Accepted.Count(), 2);
}

// Attenuation mode rejects a product if any band falls short of AttenuationReq or its flow noise
// exceeds GenerationReq; MaxPressure applies in every case.
TEST_F(SearchTest, AttenuationModeJudgesEveryBandAndTheFlowNoise)
{
    project.CalcMode = CalculationMode::Attenuation;
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::Attenuation);
    VHashProduct lowBass = Measured(20001, 315, 900, 40);
    lowBass.Attenuation[0] = 4; // one band short
    Add(lowBass);
    // 12 dB in every band meets the largest requirement of 10 dB, and its flow noise stays within
    // 40.
    Add(Measured(20002, 315, 900, 12));
    VHashProduct noisy = Measured(20003, 315, 900, 30);
    noisy.CalcData.GenerationRows[5][6] = 60; // 4 kHz flow noise well above the others
    Add(noisy);
    project.ConnectionDim = 315;
    project.AttenuationReq = {5, 10, 10, 10, 10, 10, 10, 5};

    project.GenerationReq.fill(99);
    // lowBass has 4 dB in band 0 against a requirement of 5, so it is the one rejected; noisy
    // passes while the noise limit is 99.
    ASSERT_TRUE(SearchByAttenuation(project, store).Started);
    EXPECT_EQ(AcceptedIds(project), (std::set<int>{20002, 20003}));
    EXPECT_EQ(project.Rejected.Count(), 1);

    project.GenerationReq.fill(40);
    SearchByAttenuation(project, store);
    // At a limit of 40, noisy's raised flow noise exceeds it; lowBass still fails on band 0.
    EXPECT_EQ(AcceptedIds(project), (std::set<int>{20002}));

    // Nothing required: only the pressure limit filters.
    project.AttenuationReq = {};
    project.GenerationReq.fill(99);
    // Every product drops 22.5 Pa at 150 l/s, above 20, so none is accepted.
    project.MaxPressure = 20;
    SearchByAttenuation(project, store);
    EXPECT_EQ(project.Accepted.Count(), 0);
    project.MaxPressure = 0;
    SearchByAttenuation(project, store);
    EXPECT_EQ(project.Accepted.Count(), 3);
}

// One placement case: the side expected in the sound power window and the side expected in both
// the attenuation and request windows.
struct PlacementCase
{
    const char* name;
    PlacementCode placement;
    SystemSide soundPower;
    SystemSide others; // attenuation and request windows
};

using PlacementSystemByWindow = ::testing::TestWithParam<PlacementCase>;

TEST_P(PlacementSystemByWindow, SoundPowerAndTheOthers)
{
    const PlacementCase& c = GetParam();
    // Sides are compared as code numbers, and the placement's number is printed when a check
    // fails.
    const int number = CodeNumber(c.placement);
    EXPECT_EQ(CodeNumber(PlacementSystem(c.placement, SelectionWindow::SoundPower)), CodeNumber(c.soundPower))
        << number;
    EXPECT_EQ(CodeNumber(PlacementSystem(c.placement, SelectionWindow::Attenuation)), CodeNumber(c.others))
        << number;
    EXPECT_EQ(CodeNumber(PlacementSystem(c.placement, SelectionWindow::Request)), CodeNumber(c.others))
        << number;
}

// The windows disagree for Exhaust and Outtake only; an out-of-range code such as 13 maps to None,
// just as None does.
const PlacementCase PlacementCases[] = {
    {"Exhaust", PlacementCode::Exhaust, SystemSide::Exhaust, SystemSide::Supply},
    {"Supply", PlacementCode::Supply, SystemSide::Supply, SystemSide::Supply},
    {"Intake", PlacementCode::Intake, SystemSide::Exhaust, SystemSide::Exhaust},
    {"Outtake", PlacementCode::Outtake, SystemSide::Supply, SystemSide::Exhaust},
    {"Unknown", static_cast<PlacementCode>(13), SystemSide::None, SystemSide::None},
    {"None", PlacementCode::None, SystemSide::None, SystemSide::None},
};

INSTANTIATE_TEST_SUITE_P(, PlacementSystemByWindow, ::testing::ValuesIn(PlacementCases), CaseName);

struct RequestedSetCase
{
    const char* name;
    std::set<int> expected;
};

using SearchRequest = SearchCaseTest<RequestedSetCase>;

// A request search keeps only products whose connection variant equals RequestedSet; products
// outside the set are not listed as rejected.
TEST_P(SearchRequest, TakesOnlyTheRequestedProductSet)
{
    const RequestedSetCase& c = GetParam();
    project.CalcMode = CalculationMode::DraftixRequest;
    project.ReqPerBand = true;
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::Request);
    project.SilencerKind = QStringLiteral("C");
    // 99 dB in every band lets every candidate in the set pass, so membership of the set alone
    // decides.
    project.LwAfterReq.fill(99);
    Add(Measured(20001, 315, 900, 20, 100, QStringLiteral("Safe")));
    Add(Measured(20002, 315, 900, 20, 100, QStringLiteral("Transfer")));
    // The lowercase variant shows that matching is case sensitive: "safe" is not taken for "Safe".
    Add(Measured(20003, 315, 900, 20, 100, QStringLiteral("safe")));
    Add(SizedCirc(112529, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, QStringLiteral("Transfer")));
    project.ConnectionDim = 315;

    project.RequestedSet = QString::fromLatin1(c.name);
    ASSERT_TRUE(SearchForRequest(project, store).Started);
    EXPECT_EQ(AcceptedIds(project), c.expected) << c.name;
    EXPECT_EQ(project.Rejected.Count(), 0);
}

// Named after the requested set.
const RequestedSetCase RequestedSetCases[] = {
    {"Safe", {20001}}, // exact case
    {"Transfer", {20002, 112529}},
    {"Rect", {}},
};

INSTANTIATE_TEST_SUITE_P(, SearchRequest, ::testing::ValuesIn(RequestedSetCases), CaseName);

// Offered diameters come only from straight circular products, so the 250 mm bend adds nothing to
// the list.
TEST_F(SearchTest, RequestDiameterIsTheNextLargerOneOffered)
{
    for (const int d : {315, 400, 500})
        Add(Measured(20000 + d, d, 900));
    Add(Measured(30001, 250, 900, 20, 100, QStringLiteral("Safe"), QStringLiteral("VCircBendSilencer")));
    EXPECT_EQ(OfferedDiameters(store, SilencerKind::Circ), (QList<int>{315, 400, 500}));

    const DiameterChoice offered = ChooseRequestDiameter(store, SilencerKind::Circ, 400);
    EXPECT_EQ(offered.Diameter, 400);
    EXPECT_FALSE(offered.Substituted);
    // 355 is not offered, so the next larger one, 400, is chosen; the message shows the requested
    // size, text 21590 and the chosen size.
    const DiameterChoice between = ChooseRequestDiameter(store, SilencerKind::Circ, 355);
    EXPECT_EQ(between.Diameter, 400);
    EXPECT_TRUE(between.Substituted);
    EXPECT_EQ(between.Message, QStringLiteral("355 mm T21590 (400 mm)"));
    // Above every offered diameter, the largest one, 500, is chosen.
    EXPECT_EQ(ChooseRequestDiameter(store, SilencerKind::Circ, 630).Diameter, 500);
    // A bend request keeps its diameter.
    EXPECT_EQ(ChooseRequestDiameter(store, SilencerKind::CircBend, 355).Diameter, 355);
}

// expected is built with the candidate set's default capacity and filled in the store's walk
// order, giving the order the candidates must follow; 150 products exceed that capacity, so the
// set has to grow.
TEST_F(SearchTest, CandidatesFollowTheOrderOfTheCandidateSet)
{
    // More products than the set holds before it grows; the store is larger and
    // walks them in another order.
    tStringHash expected(CandidateSet::DefaultCapacity);
    for (int i = 0; i < 150; ++i) {
        const VHashProduct p = Measured(40000 + 7 * i, 315, 900);
        Add(p);
    }
    store.ForEach([&](const QString& key, const VHashProduct& p) {
        expected.Add(key, std::make_unique<VHashProduct>(p));
    });
    // Ensures the two orders really differ, or the test would prove nothing.
    ASSERT_NE(store.Keys(), expected.Keys());
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 200;
    SearchBySoundPower(project, store);
    QStringList keys;
    for (VBaseSilencer* s : Silencers(project.Accepted))
        keys.append(s->productkey);
    EXPECT_EQ(keys, expected.Keys());
}

// Each candidate holds its own copy of the product record, not a pointer into the store, so it
// remains readable after the store is cleared.
TEST_F(SearchTest, EachCandidateOwnsItsProductCopy)
{
    Add(Measured(20001, 315, 900));
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 200;
    SearchBySoundPower(project, store);
    ASSERT_EQ(project.Accepted.Count(), 1);
    const VBaseSilencer* candidate = Silencers(project.Accepted)[0];
    ASSERT_NE(candidate->OwnRecord(), nullptr);
    EXPECT_FALSE(store.HasProduct(candidate->OwnRecord()));
    store.ClearAll();
    EXPECT_EQ(candidate->OwnRecord()->ProductName, QStringLiteral("ZM20001 315-900"));
}

// Picks both the calculation mode for the accepted inputs and the search function to call.
enum RefusedWindow
{
    Lw,
    Att,
    Request
};

// One refusal: what names the case; kind is the silencer kind string; change breaks one input; id
// is the expected text id, reported as "T" + id; focus is the input field to focus; corrected is
// the value the report proposes, or -1 when none.
struct RefusalCase
{
    const char* what;
    RefusedWindow window;
    const char* kind;
    std::function<void(VProject&)> change;
    int id;
    const char* focus;
    int corrected;
};

using SearchRefusedInputs = SearchCaseTest<RefusalCase>;

// A circular, a rectangular and a bend product.
void AddOneOfEachKind(SearchFixture& fixture)
{
    fixture.Add(Measured(20001, 315, 900));
    fixture.Add(SizedRect());
    fixture.Add(Bend());
}

// Inputs every search of the kind accepts.
void AcceptedInputs(VProject& project, const char* kind, CalculationMode mode)
{
    project.SilencerKind = QString::fromLatin1(kind);
    project.CalcMode = mode;
    project.Placement = PlacementCode::Supply;
    project.ConnectionDim = 315;
    project.Width = 800;
    project.Height = 600;
    // Kinds whose string contains "Bend" get a 500 mm L1; the others, including the request code
    // "RB", get 1000 mm.
    project.L1 = QString::fromLatin1(kind).contains(u"Bend") ? 500 : 1000;
    project.L2 = 500;
    project.AirFlow = 1000;
    project.MaxPressure = 100;
}

TEST_P(SearchRefusedInputs, LeaveTheListsAlone)
{
    const RefusalCase& c = GetParam();
    AddOneOfEachKind(*this);

    // Inputs every search accepts, then the one refused.
    AcceptedInputs(project, c.kind,
                   c.window == Att       ? CalculationMode::Attenuation
                   : c.window == Request ? CalculationMode::DraftixRequest
                                         : CalculationMode::SoundPower);
    // The one refused input is applied after the accepted ones, so it is the only thing that can
    // cause the refusal.
    c.change(project);
    project.Accepted.Clear();
    project.Rejected.Clear();
    // Both lists are seeded with a dummy whose address is kept, so the checks below prove that a
    // refused search neither clears nor refills them.
    const VBaseComponent* keptAccepted = project.Accepted.Append(std::make_unique<VDummyLocal>());
    const VBaseComponent* keptRejected = project.Rejected.Append(std::make_unique<VDummyLocal>());
    messages.texts.clear();

    const SearchReport report = c.window == Lw    ? SearchBySoundPower(project, store)
                                : c.window == Att ? SearchByAttenuation(project, store)
                                                  : SearchForRequest(project, store);
    EXPECT_FALSE(report.Started) << c.what;
    EXPECT_EQ(report.MessageId, c.id) << c.what;
    EXPECT_EQ(report.Focus, QString::fromLatin1(c.focus)) << c.what;
    EXPECT_EQ(report.Corrected, c.corrected) << c.what;
    // Exactly one message, the refusal's own text.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("T%1").arg(c.id)}) << c.what;
    ASSERT_EQ(project.Accepted.Count(), 1) << c.what;
    ASSERT_EQ(project.Rejected.Count(), 1) << c.what;
    EXPECT_EQ(project.Accepted.At(0), keptAccepted) << c.what;
    EXPECT_EQ(project.Rejected.At(0), keptRejected) << c.what;
}

const auto placement = [](PlacementCode code) { return [code](VProject& p) { p.Placement = code; }; };
const auto l1 = [](int mm) { return [mm](VProject& p) { p.L1 = mm; }; };
const auto l2 = [](int mm) { return [mm](VProject& p) { p.L2 = mm; }; };
const auto flow = [](double q) { return [q](VProject& p) { p.AirFlow = q; }; };
const auto pressure = [](double pa) { return [pa](VProject& p) { p.MaxPressure = pa; }; };
const auto width = [](int mm) { return [mm](VProject& p) { p.Width = mm; }; };
const auto height = [](int mm) { return [mm](VProject& p) { p.Height = mm; }; };

// Request searches propose a corrected value: L1 3500 becomes 3000 and 400 becomes 500, bend width
// 499 becomes 500 and height 299 becomes 300; the other windows only refuse. A bend L2 of 2001
// reports the L1 text and focus.
const RefusalCase RefusalCases[] = {
    {"no placement", Lw, "Circ", placement(PlacementCode::None), 15290, "", -1},
    {"straight L1 499", Lw, "Rect", l1(499), 14780, "CmbL1", -1},
    {"straight L1 3001", Lw, "Rect", l1(3001), 14780, "CmbL1", -1},
    {"straight flow 0", Lw, "Rect", flow(0), 21280, "EditFlow", -1},
    {"straight pressure 0", Lw, "Rect", pressure(0), 21530, "EditPressure", -1},
    {"bend L1 149", Lw, "RectBend", l1(149), 14790, "CmbL1", -1},
    {"bend L2 2001", Lw, "RectBend", l2(2001), 14790, "CmbL1", -1},
    {"width 199", Att, "Rect", width(199), 14760, "EditRectWidth", -1},
    {"height 299", Att, "RectBend", height(299), 14770, "EditHeight", -1},
    {"att straight L1 3001", Att, "Rect", l1(3001), 14780, "CmbL1", -1},
    {"att bend L1 149", Att, "RectBend", l1(149), 14790, "CmbL1", -1},
    {"att flow 0", Att, "RectBend", flow(0), 21280, "EditFlow", -1},
    {"att pressure 0", Att, "Rect", pressure(0), 21530, "EditPressure", -1},
    {"request flow 0", Request, "C", flow(0), 4554, "EditFlow", -1},
    {"request pressure 0", Request, "R", pressure(0), 21530, "EditPressure", -1},
    {"request L1 3500", Request, "R", l1(3500), 14780, "EditL1", 3000},
    {"request L1 400", Request, "R", l1(400), 14780, "EditL1", 500},
    {"request bend L1 99", Request, "RB", l1(99), 14790, "EditL1", -1},
    {"request bend width 499", Request, "RB", width(499), 21510, "EditRectWidth", 500},
    {"request bend height 299", Request, "RB", height(299), 21520, "EditHeight", 300},
};

// Names a case after its description, blanks as underscores.
std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info)
{
    std::string name = info.param.what;
    // Test names may contain only letters, digits and underscores, so the blanks must go.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(, SearchRefusedInputs, ::testing::ValuesIn(RefusalCases), RefusalName);

using SearchAcceptedInputs = SearchCaseTest<const char*>;

// The inputs every refused case started from start these searches.
TEST_P(SearchAcceptedInputs, StartTheSearch)
{
    // Checks the sound power starting point of the refusal table for three kinds, so each refusal
    // is known to come from its single change.
    const char* kind = GetParam();
    AddOneOfEachKind(*this);
    AcceptedInputs(project, kind, CalculationMode::SoundPower);
    EXPECT_TRUE(SearchBySoundPower(project, store).Started) << kind;
    // At least one product of the kind is judged, so the inputs match a product in the store.
    EXPECT_EQ(project.Accepted.Count() + project.Rejected.Count() > 0, true) << kind;
}

INSTANTIATE_TEST_SUITE_P(, SearchAcceptedInputs, ::testing::Values("Circ", "Rect", "RectBend"),
                         [](const auto& info) { return std::string(info.param); });

// A supply chain: a source, the position the silencer goes after, 10 dB more
// before the room marker, and 30 dB beyond it that must not count.
struct SearchRoomChain : SearchFixture
{
    // The total Lw after of the silencer alone, about 56 dB(A).
    double alone = 0;

    // The chain holds a 0 dB source at position 0, where the silencer goes; 10 dB comes next, then
    // the room marker, then 30 dB beyond it; mode stays SoundPower from the base SetUp.
    void SetUp() override
    {
        SearchFixture::SetUp();
        Add(Measured(20001, 315, 900, 20));
        project.ConnectionDim = 315;
        project.SupplyChain.Append(std::make_unique<Attenuator>(0));
        project.SupplyChain.Append(std::make_unique<Attenuator>(10));
        project.SupplyChain.Append(std::make_unique<VDummyLocal>());
        project.SupplyChain.Append(std::make_unique<Attenuator>(30));
        project.PositionIndex = 0;

        SearchBySoundPower(project, store);
        // No requirement has been set yet, so the single candidate may be in either list; its
        // total after the silencer is taken from whichever list holds it.
        alone = Silencers(project.Rejected.Count() ? project.Rejected : project.Accepted)[0]->TotalLwAfter();
    }
};

struct RoomModeCase
{
    const char* name;
    CalculationMode mode;
    int margin; // the requirement less the whole dB of the silencer alone
    bool accepted;
};

class SearchRoomModes : public SearchRoomChain, public ::testing::WithParamInterface<RoomModeCase>
{
};

TEST_P(SearchRoomModes, JudgeTheLevelThatReachesTheRoom)
{
    const RoomModeCase& c = GetParam();
    // The requirement is the whole part of alone plus the margin, for example about 56 - 5 = 51.
    const int requirement = static_cast<int>(alone) + c.margin;
    project.CalcMode = c.mode;
    project.TotalLwAfterReq = requirement;
    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    EXPECT_EQ(project.Accepted.Count(), c.accepted ? 1 : 0) << CodeNumber(c.mode) << " " << requirement;
}

// In Room mode, 10 dB less reaches the room, so a margin of -5 passes; -15 would pass only if the
// 30 dB beyond the marker counted too.
const RoomModeCase RoomModeCases[] = {
    {"SoundPowerBelowTheSilencer", CalculationMode::SoundPower, -5, false},
    {"RoomGetsTenDecibelsLess", CalculationMode::Room, -5, true}, // 10 dB less reach the room
    // the component after the marker does not count
    {"RoomIgnoresWhatIsBeyondTheMarker", CalculationMode::Room, -15, false},
    {"SoundPowerAtTheSilencer", CalculationMode::SoundPower, 0, true},
};

INSTANTIATE_TEST_SUITE_P(, SearchRoomModes, ::testing::ValuesIn(RoomModeCases), CaseName);

TEST_F(SearchRoomChain, RoomResultsHoldTheLevelInTheRoom)
{
    project.CalcMode = CalculationMode::Room;
    project.TotalLwAfterReq = static_cast<int>(alone) - 5;
    SearchBySoundPower(project, store);
    ASSERT_EQ(project.Accepted.Count(), 1);
    // The first room result is the silencer's level less exactly the 10 dB between it and the
    // marker.
    EXPECT_DOUBLE_EQ(Silencers(project.Accepted)[0]->roomresults[0], alone - 10);
}

TEST_F(SearchTest, ChainPositionGivesTheInputs)
{
    project.CalcMode = CalculationMode::Room;
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::SoundPower);
    auto source = std::make_unique<Attenuator>(0);
    // Fractional levels show how the inputs are taken: 60.4 becomes 60 and 61.6 becomes 62, so
    // LwBefore holds whole dB.
    source->lwbefore = {60.4, 61.6, 62, 63, 64, 65, 66, 67};
    source->flow = 240;
    project.SupplyChain.Append(std::move(source));
    auto tee = std::make_unique<VTee>();
    tee->flow1 = 240;
    tee->flow2 = 90;
    tee->lwbefore = {50, 50, 50, 50, 50, 50, 50, 50};
    project.SupplyChain.Append(std::move(tee));

    project.PositionIndex = 0;
    EXPECT_TRUE(TakeChainPositionInputs(project));
    EXPECT_EQ(project.LwBefore, (WholeSpectrum{60, 62, 62, 63, 64, 65, 66, 67}));
    EXPECT_EQ(project.AirFlow, 240);
    // The sum before is recomputed as the weighted total of the new spectrum.
    EXPECT_EQ(project.SumLwBefore, project.WeightedLwBefore());

    project.PositionIndex = 1; // a tee gives its branch flow
    EXPECT_TRUE(TakeChainPositionInputs(project));
    // At the tee, AirFlow is its flow2 of 90, not its flow1 of 240.
    EXPECT_EQ(project.AirFlow, 90);

    project.PositionIndex = -1; // before the first component: Lw before stays
    // Returns false and changes nothing, so AirFlow keeps the 90 from the previous call.
    EXPECT_FALSE(TakeChainPositionInputs(project));
    EXPECT_EQ(project.AirFlow, 90);
}

} // namespace
