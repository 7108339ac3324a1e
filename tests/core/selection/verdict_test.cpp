// Why a search accepted or rejected each candidate: margins, the deciding
// band, reasons and warnings; and the sized rectangular family's flow-noise
// warning, its strict sizing and its pressure-drop check.

#include "selection/verdict.h"

#include "components/rectsilencer.h"

#include "selectionfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <map>
#include <string>
#include <tuple>

using namespace zs;
using namespace zs::test;

namespace {

// The warnings of a sized gap that misses with its own flow noise (the
// product's validity warnings may come beside them).
QStringList GapWarnings(const CandidateVerdict& v)
{
    // QStringList::filter keeps the entries that contain the text. Other warnings, such as the
    // product's validity warnings, are left out.
    return v.Warnings.filter(QStringLiteral("gap sized without flow noise"));
}

struct VerdictTest : SearchFixture
{
    // Every candidate's verdict agrees with the list the search put it in.
    void ExpectVerdictsAgree(SelectionWindow window)
    {
        // Both lists are walked, and a candidate's expected verdict follows from which list it
        // sits in.
        for (const VBaseList* list : {&project.Accepted, &project.Rejected}) {
            const bool accepted = list == &project.Accepted;
            for (VBaseSilencer* s : Silencers(*list)) {
                const CandidateVerdict v = ExplainCandidate(project, *s, window);
                EXPECT_EQ(v.Accepted, accepted) << s->productname.toStdString();
                // A verdict carries reasons exactly when it rejects the candidate.
                EXPECT_EQ(v.Reasons.isEmpty(), accepted)
                    << s->productname.toStdString() << ": " << v.Reasons.join(u'|').toStdString();
            }
        }
    }

    // The sized rectangular family, 18 dB louder in its flow noise, searched
    // by sound power at 2000 l/s: loud where its baffles work, so the gap
    // sizing decides; with their flow noise the sized silencers leave about
    // 1 dB more than the 65 dB(A) required.
    void SizedRectBySoundPower()
    {
        VHashProduct product = SizedRect();
        // Raising every value in this generation row by 18 is what makes the family 18 dB louder
        // in its flow noise.
        for (double& intercept : product.CalcData.SizedGenerationRows[1])
            intercept += 18;
        Add(product);
        project.SilencerKind = QStringLiteral("Rect");
        project.LwBefore = {50, 55, 60, 65, 80, 82, 80, 75};
        project.AirFlow = 2000;
        project.MaxPressure = 100;
        project.TotalLwAfterReq = 65;
        // L1 is the length limit of the search, as the "within the 900 mm length limit" reason
        // shows.
        project.L1 = 2000;
    }

    // The candidates by length and baffle count with their gap.
    std::map<std::pair<int, int>, int> Gaps(const VBaseList& list) const
    {
        std::map<std::pair<int, int>, int> gaps;
        for (VBaseSilencer* s : Silencers(list)) {
            auto* r = dynamic_cast<VRectSilencer*>(s);
            // Keyed by length and baffle count, a later candidate with the same pair overwrites an
            // earlier one's gap.
            gaps[{r->length1, r->bnum1}] = r->baffledistance;
        }
        return gaps;
    }
};

// The one candidate of a search of one measured product.
VBaseSilencer& OnlyCandidate(VProject& project)
{
    // Whichever list is non-empty holds the single candidate.
    VBaseList& list = project.Accepted.Count() ? project.Accepted : project.Rejected;
    EXPECT_EQ(list.Count(), 1);
    return *dynamic_cast<VBaseSilencer*>(list.At(0));
}

struct ReasonCase
{
    const char* name;
    SelectionWindow window;
    std::function<void(VProject&)> change;
    // The reasons as patterns, in order.
    std::vector<const char*> reasons;
    // The band that decides, with a negative margin; -1: the requirement is met.
    int governingBand;
};

using ReasonTest = CasesOf<VerdictTest, ReasonCase>;

// One measured circular silencer, 315 mm and 900 mm long, 20 dB in every band,
// 10 Pa at 100 l/s and 40 Pa at 200 l/s, 70 dB in every band before it.
TEST_P(ReasonTest, SaysWhyTheCandidateIsRejected)
{
    const ReasonCase& c = GetParam();
    Add(Measured(20001, 315, 900, 20));
    project.ConnectionDim = 315;
    // A total of 99 is loose enough that only the case's change can reject the candidate.
    project.TotalLwAfterReq = 99;
    project.AirFlow = 200;
    // The attenuation window needs mode 4 and a stored placement. A generation requirement of 99
    // in every band keeps flow noise from rejecting, unless a case lowers it.
    if (c.window == SelectionWindow::Attenuation) {
        project.CalcMode = CalculationMode::Attenuation;
        StorePlacement(project, PlacementCode::Supply, c.window);
        project.GenerationReq.fill(99);
    }
    c.change(project);
    const SearchReport report = c.window == SelectionWindow::Attenuation ? SearchByAttenuation(project, store)
                                                                         : SearchBySoundPower(project, store);
    ASSERT_TRUE(report.Started);
    ASSERT_EQ(project.Rejected.Count(), 1);
    VBaseSilencer& s = OnlyCandidate(project);
    const CandidateVerdict v = ExplainCandidate(project, s, c.window);
    EXPECT_FALSE(v.Accepted);
    ASSERT_EQ(v.Reasons.size(), static_cast<qsizetype>(c.reasons.size()))
        << v.Reasons.join(u'|').toStdString();
    for (std::size_t i = 0; i < c.reasons.size(); ++i) {
        // Each expected reason is a regular expression anchored at both ends, so it must match the
        // whole reason.
        const QRegularExpression pattern(QStringLiteral("^%1$").arg(QLatin1String(c.reasons[i])));
        EXPECT_TRUE(pattern.match(v.Reasons[static_cast<qsizetype>(i)]).hasMatch())
            << v.Reasons[static_cast<qsizetype>(i)].toStdString();
    }
    // A governing band of -1 means the acoustics pass, so no band is checked.
    if (c.governingBand >= 0) {
        EXPECT_EQ(v.GoverningBand, c.governingBand);
        EXPECT_LT(v.Margin[static_cast<std::size_t>(c.governingBand)], 0);
    }
    EXPECT_TRUE(v.Warnings.isEmpty());
    // The total margin exists only when a total is judged, which never happens in the attenuation
    // window.
    EXPECT_EQ(v.TotalMargin.has_value(), c.window != SelectionWindow::Attenuation);
}

const ReasonCase ReasonCases[] = {
    {"TotalOver",
     SelectionWindow::SoundPower,
     [](VProject& p) { p.TotalLwAfterReq = 40; },
     {R"(total (\d+) dB\(A\), \d+ dB over 40 dB\(A\))"},
     5}, // the loudest band A-weighted
    {"TotalOverAtTheLengthLimit",
     SelectionWindow::SoundPower,
     [](VProject& p) {
         // The length limit equals the candidate's 900 mm. Besides being over, it is also reported
         // as too short within the limit.
         p.TotalLwAfterReq = 40;
         p.L1 = 900;
     },
     {R"(total \d+ dB\(A\), \d+ dB over 40 dB\(A\))",
      "too short for the requirement within the 900 mm length limit"},
     5},
    {"BandOver",
     SelectionWindow::SoundPower,
     [](VProject& p) {
         p.ReqPerBand = true;
         // Requirements of 45 dB at 1 kHz and 44 dB at 4 kHz against a level near 70 − 20 = 50 dB
         // put both bands over. The reasons list them in band order, and band 6 is expected to
         // govern.
         p.LwAfterReq = {99, 99, 99, 99, 45, 99, 44, 99};
     },
     {R"(1 kHz [\d.]+ dB, 4 kHz [\d.]+ dB over)"},
     6},
    {"PressureOver",
     SelectionWindow::SoundPower,
     [](VProject& p) { p.MaxPressure = 30; },
     {"pressure drop 40 Pa, 10 Pa over 30 Pa"},
     -1},
    {"AttenuationShort",
     SelectionWindow::Attenuation,
     [](VProject& p) { p.AttenuationReq = {0, 0, 0, 25, 0, 0, 0, 0}; },
     {"attenuation 500 Hz 5 dB short"},
     3},
    {"FlowNoiseOverAndPressure",
     SelectionWindow::Attenuation,
     [](VProject& p) {
         // A generation requirement of -20 dB at 8 kHz makes the flow noise over there. A limit of
         // 39.5 Pa puts the 40 Pa drop 0.5 Pa over, and that reason comes after the acoustic one.
         p.GenerationReq = {99, 99, 99, 99, 99, 99, 99, -20};
         p.MaxPressure = 39.5;
     },
     {R"(flow noise 8 kHz [\d.]+ dB over)", R"(pressure drop 40 Pa, 0\.5 Pa over 39\.5 Pa)"},
     7},
};
INSTANTIATE_TEST_SUITE_P(, ReasonTest, ::testing::ValuesIn(ReasonCases), CaseName);

// Margins are requirement minus result: for a total, against each band's
// A-weighted level; per band, against each band's requirement.
TEST_F(VerdictTest, MarginsAreRequirementMinusResult)
{
    Add(Measured(20001, 315, 900, 20));
    project.ConnectionDim = 315;
    project.TotalLwAfterReq = 60;
    SearchBySoundPower(project, store);
    VBaseSilencer& s = OnlyCandidate(project);
    CandidateVerdict v = ExplainCandidate(project, s, SelectionWindow::SoundPower);
    EXPECT_TRUE(v.Accepted);
    ASSERT_TRUE(v.TotalMargin);
    // The total margin is the requirement minus the total after the silencer; the per-band margins
    // add the A-weighting to each band's level first.
    EXPECT_DOUBLE_EQ(*v.TotalMargin, 60 - s.TotalLwAfter());
    for (int k = 0; k < BandCount; ++k)
        EXPECT_NEAR(v.Margin[static_cast<std::size_t>(k)],
                    60 - (s.LwAfter(k) + AWeighting[static_cast<std::size_t>(k)]), 1e-9);

    project.ReqPerBand = true;
    // Per band, the lowest requirement of 55 dB in band 7 gives the smallest margin. That band
    // governs even though the candidate is accepted.
    project.LwAfterReq = {60, 60, 60, 60, 60, 60, 60, 55};
    SearchBySoundPower(project, store);
    v = ExplainCandidate(project, OnlyCandidate(project), SelectionWindow::SoundPower);
    EXPECT_TRUE(v.Accepted);
    EXPECT_EQ(v.GoverningBand, 7);
    EXPECT_NEAR(v.Margin[7], 55 - OnlyCandidate(project).LwAfter(7), 1e-9);
    ASSERT_TRUE(v.TotalMargin);
    // The total requirement of 60 is still set, so a total margin is reported beside the per-band
    // ones.
    EXPECT_GT(*v.TotalMargin, 0);
}

// In a room chain the verdict judges what reaches the room.
TEST_F(VerdictTest, RoomChainJudgesWhatReachesTheRoom)
{
    Add(Measured(20001, 315, 900, 20));
    project.ConnectionDim = 315;
    project.CalcMode = CalculationMode::Room;
    AppendFanDuctAndRoom(project.SupplyChain);
    project.PositionIndex = 0;
    // A total of 20 dB at the room is low enough that the candidate gets a reason.
    project.TotalLwAfterReq = 20;
    SearchBySoundPower(project, store);
    VBaseSilencer& s = OnlyCandidate(project);
    ASSERT_TRUE(s.passedlevels);
    const CandidateVerdict v = ExplainCandidate(project, s, SelectionWindow::SoundPower);
    ASSERT_TRUE(v.TotalMargin);
    // In a room chain the total margin is taken against the level reaching the room,
    // roomresults[0], not against the level after the silencer.
    EXPECT_DOUBLE_EQ(*v.TotalMargin, 20 - s.roomresults[0]);
    ASSERT_FALSE(v.Reasons.isEmpty());
    EXPECT_TRUE(v.Reasons[0].startsWith(QStringLiteral("reaching the room "))) << v.Reasons[0].toStdString();
}

struct AgreementCase
{
    const char* name;
    SelectionWindow window;
    std::function<void(VerdictTest&)> setUp;
    SearchOptions options;
};

using VerdictAgreement = CasesOf<VerdictTest, AgreementCase>;

TEST_P(VerdictAgreement, AcceptedExactlyWithoutReasons)
{
    const AgreementCase& c = GetParam();
    c.setUp(*this);
    SearchReport report;
    // The window decides which search fills the lists, and ExplainCandidate is later judged
    // against that same window.
    switch (c.window) {
    case SelectionWindow::SoundPower:
        report = SearchBySoundPower(project, store, c.options);
        break;
    case SelectionWindow::Attenuation:
        report = SearchByAttenuation(project, store, c.options);
        break;
    case SelectionWindow::Request:
        report = SearchForRequest(project, store, c.options);
        break;
    }
    ASSERT_TRUE(report.Started);
    // Both lists must be non-empty so that agreement is checked for accepted and rejected
    // candidates alike.
    ASSERT_GT(report.Accepted, 0);
    ASSERT_GT(report.Rejected, 0);
    ExpectVerdictsAgree(c.window);
}

const AgreementCase AgreementCases[] = {
    {"Circular",
     SelectionWindow::SoundPower,
     [](VerdictTest& t) {
         t.Add(Measured(20001, 315, 900, 20));
         t.Add(Measured(20002, 315, 1200, 30));
         t.Add(Measured(20003, 315, 1500, 35, 100, QStringLiteral("Safe")));
         t.project.ConnectionDim = 315;
         t.project.TotalLwAfterReq = 50;
         t.project.MaxPressure = 30;
     },
     {}},
    {"SizedRect", SelectionWindow::SoundPower, [](VerdictTest& t) { t.SizedRectBySoundPower(); }, {}},
    {"SizedRectStrict",
     SelectionWindow::SoundPower,
     [](VerdictTest& t) { t.SizedRectBySoundPower(); },
     {false, {}, true}},
    {"SizedRectInARoom",
     SelectionWindow::SoundPower,
     [](VerdictTest& t) {
         t.SizedRectBySoundPower();
         t.project.CalcMode = CalculationMode::Room;
         AppendFanDuctAndRoom(t.project.SupplyChain);
         t.project.PositionIndex = 0;
     },
     {}},
    {"SizedRectByAttenuation",
     SelectionWindow::Attenuation,
     [](VerdictTest& t) {
         t.SizedRectBySoundPower();
         t.project.CalcMode = CalculationMode::Attenuation;
         StorePlacement(t.project, PlacementCode::Supply, SelectionWindow::Attenuation);
         t.project.AttenuationReq = {1, 1, 1, 1, 25, 25, 20, 15};
         t.project.GenerationReq = {60, 55, 50, 45, 40, 35, 30, 25};
         // The attenuation search takes the face size from the project.
         t.project.Width = 1200;
         t.project.Height = 900;
     },
     {}},
    {"RequestSizedFreely",
     SelectionWindow::Request,
     [](VerdictTest& t) {
         t.Add(SizedRect());
         t.project.LwBefore = {50, 55, 60, 65, 80, 82, 80, 75};
         t.project.AirFlow = 2000;
         t.project.MaxPressure = 100;
         t.project.L1 = 2000;
         t.project.CalcMode = CalculationMode::DraftixRequest;
         t.project.SilencerKind = QStringLiteral("R");
         t.project.ReqPerBand = true;
         t.project.LwAfterReq.fill(78);
         t.project.Width = 1200;
         // The request is searched at its own face of 1200 × 200 mm, with a per-band requirement
         // of 78 dB.
         t.project.Height = 200;
     },
     {}},
};
INSTANTIATE_TEST_SUITE_P(, VerdictAgreement, ::testing::ValuesIn(AgreementCases), CaseName);

// The gap is sized without the silencer's own flow noise: an accepted
// candidate that exceeds the requirement with it says so, and --strict keeps
// only candidates that meet it, their gaps narrowed where needed.
TEST_F(VerdictTest, SizedGapWithoutFlowNoiseWarnsAndStrictNarrowsIt)
{
    SizedRectBySoundPower();
    ASSERT_TRUE(SearchBySoundPower(project, store).Started);
    int warned = 0;
    for (VBaseSilencer* s : Silencers(project.Accepted)) {
        const CandidateVerdict v = ExplainCandidate(project, *s, SelectionWindow::SoundPower);
        // A candidate that fails this test carries exactly one gap warning, and one that passes
        // carries none.
        const bool met = s->RequirementTest(true);
        const QStringList gap = GapWarnings(v);
        EXPECT_EQ(gap.isEmpty(), met);
        if (met)
            continue;
        ++warned;
        ASSERT_EQ(gap.size(), 1);
        // The overshoot is the truncated total minus the 65 dB(A) required, and the warning text
        // and the total margin both carry it.
        const int over = static_cast<int>(s->TotalLwAfter()) - 65;
        EXPECT_EQ(gap[0].toStdString(),
                  QStringLiteral("gap sized without flow noise: with it total %1 dB(A), %2 dB over 65 dB(A)")
                      .arg(s->TotalLwAfter())
                      .arg(over)
                      .toStdString());
        EXPECT_DOUBLE_EQ(*v.TotalMargin, -over);
    }
    ASSERT_GT(warned, 0);
    // The loose gaps are saved before the strict search refills the accepted list.
    const auto loose = Gaps(project.Accepted);

    ASSERT_TRUE(SearchBySoundPower(project, store, {false, {}, true}).Started);
    int narrowed = 0;
    for (VBaseSilencer* s : Silencers(project.Accepted)) {
        EXPECT_TRUE(s->RequirementTest(true));
        EXPECT_LE(s->pressure, project.MaxPressure);
        EXPECT_TRUE(GapWarnings(ExplainCandidate(project, *s, SelectionWindow::SoundPower)).isEmpty());
        auto* r = dynamic_cast<VRectSilencer*>(s);
        // Each baffle takes 200 mm plus one gap; for example, 4 baffles with a 100 mm gap give 4 ×
        // 300 = 1200 mm.
        EXPECT_EQ(r->width, r->bnum1 * (200 + r->baffledistance));
        EXPECT_TRUE(ProportionAllowed(r->width, r->height));
        // Strict sizing only narrows candidates that the loose sizing accepted; it never widens a
        // gap, and at least one gap must shrink.
        const auto before = loose.find({r->length1, r->bnum1});
        ASSERT_NE(before, loose.end()) << "only candidates the sizing accepted";
        EXPECT_LE(r->baffledistance, before->second);
        narrowed += r->baffledistance < before->second;
    }
    EXPECT_GT(narrowed, 0);
    ExpectVerdictsAgree(SelectionWindow::SoundPower);
}

struct PressureCase
{
    const char* name;
    SelectionWindow window;
    double flow;
    double maxPressure;
    double paFactor;
};

using SizedPressure = CasesOf<VerdictTest, PressureCase>;

// The face area is sized without the pressure-drop factor and the heights end
// at 4200 mm: the pressure drop is checked as for every other candidate.
TEST_P(SizedPressure, NoAcceptedCandidateOverTheLimit)
{
    const PressureCase& c = GetParam();
    SizedRectBySoundPower();
    project.AirFlow = c.flow;
    project.MaxPressure = c.maxPressure;
    project.PaFactor = c.paFactor;
    // 70 dB(A) is looser than the 65 of the shared setup, so more candidates pass acoustically and
    // the pressure drop decides.
    project.TotalLwAfterReq = 70;
    SearchReport report;
    if (c.window == SelectionWindow::Attenuation) {
        project.CalcMode = CalculationMode::Attenuation;
        StorePlacement(project, PlacementCode::Supply, c.window);
        project.AttenuationReq = {1, 1, 1, 1, 5, 5, 5, 4};
        project.GenerationReq.fill(99);
        project.Width = 1200;
        project.Height = 900;
        report = SearchByAttenuation(project, store);
    } else {
        report = SearchBySoundPower(project, store);
    }
    ASSERT_TRUE(report.Started);
    for (VBaseSilencer* s : Silencers(project.Accepted))
        EXPECT_LE(s->pressure, c.maxPressure) << s->productname.toStdString();
    int overLimit = 0;
    for (VBaseSilencer* s : Silencers(project.Rejected)) {
        // Candidates under the limit were rejected for other reasons and are skipped.
        if (s->pressure <= c.maxPressure)
            continue;
        ++overLimit;
        const CandidateVerdict v = ExplainCandidate(project, *s, c.window);
        // The pressure reason comes after any acoustic one, so it is the last.
        EXPECT_TRUE(v.Reasons.last().startsWith(QStringLiteral("pressure drop ")))
            << v.Reasons.join(u'|').toStdString();
    }
    // At least one rejection must come from the pressure check, or the test would prove nothing.
    EXPECT_GT(overLimit, 0) << "the check rejects some";
    ExpectVerdictsAgree(c.window);
}

// Each limit is low for its flow (5 Pa, or 20 Pa at 100000 l/s), so some sized candidates must
// exceed it.
const PressureCase PressureCases[] = {
    {"WithAFactor", SelectionWindow::SoundPower, 2000, 5, 1.5},
    {"VeryLargeFlow", SelectionWindow::SoundPower, 100000, 20, 1},
    {"AttenuationWithAFactor", SelectionWindow::Attenuation, 2000, 5, 1.5},
};
INSTANTIATE_TEST_SUITE_P(, SizedPressure, ::testing::ValuesIn(PressureCases), CaseName);

// A request at its own size keeps only candidates within the pressure limit.
TEST_F(VerdictTest, RequestAtItsSizeChecksThePressureDrop)
{
    Add(SizedRect());
    project.CalcMode = CalculationMode::DraftixRequest;
    project.ReqPerBand = true;
    project.SilencerKind = QStringLiteral("R");
    project.LwAfterReq.fill(99);
    project.L1 = 1000;
    project.Width = 900;
    project.Height = 600;
    project.AirFlow = 3000;
    // A 1000 Pa limit accepts every candidate, so the highest drop can be measured first.
    project.MaxPressure = 1000;
    ASSERT_TRUE(SearchForRequest(project, store).Started);
    const auto atItsSize = Silencers(project.Accepted);
    ASSERT_FALSE(atItsSize.empty());
    double highest = 0;
    for (VBaseSilencer* s : atItsSize) {
        // Every candidate keeps the requested 900 mm width.
        EXPECT_EQ(dynamic_cast<VRectSilencer*>(s)->width, 900);
        highest = std::max(highest, s->pressure);
    }

    // A limit 1 Pa below the highest drop must drop at least that candidate and keep the rest
    // within it.
    project.MaxPressure = highest - 1;
    ASSERT_TRUE(SearchForRequest(project, store).Started);
    for (VBaseSilencer* s : Silencers(project.Accepted))
        EXPECT_LE(s->pressure, project.MaxPressure);
}

} // namespace
