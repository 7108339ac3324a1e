/*
 * Runs the silencer searches of the sound-power, attenuation and request windows. Each entry point
 * checks the project's inputs, refusing with a language text and a field to focus, then makes the
 * project current and runs a Search. Search clears the project's Accepted and Rejected lists and
 * fills them again. Circular kinds take measured products filtered by diameter and length, plus
 * the sized families. Straight rectangular silencers size one product by baffle count and gap, and
 * in a request first try the requested size. Rectangular bends try each baffle arrangement at each
 * length pair.
 */
#include "selection/search.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/messagesink.h"
#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "components/tees.h"
#include "library/hashtable.h"
#include "library/product.h"
#include "library/productnumbers.h"
#include "library/productqueries.h"
#include "project/project.h"
#include "room/local.h"
#include "selection/candidateset.h"
#include "selection/silencercalc.h"
#include "selection/verdict.h"

#include <algorithm>
#include <array>
#include <memory>

namespace zs {

namespace {

// Must stay ascending, because StandardHeightAtLeast searches it with lower_bound.
constexpr std::array<int, 14> Heights{300,  600,  900,  1200, 1500, 1800, 2100,
                                      2400, 2700, 3000, 3300, 3600, 3900, 4200};

constexpr int SizedBaffleThickness = 200; // mm, the sized family's baffles
// Sizing tries every count from 2 to 10 inclusive, which makes nine candidates for each length.
constexpr int FewestSizedBaffles = 2;
constexpr int MostSizedBaffles = 10;

// Length limits the search windows check, mm.
constexpr int StraightShortest = 500;
constexpr int StraightLongest = LongestRectLength;
constexpr int BendShortest = 150;
// The request window takes bend legs from 100 mm. The other windows start at BendShortest (150).
constexpr int RequestBendShortest = 100;
constexpr int BendLongest = LongestBendLeg;
// Size limits of the attenuation and request windows, mm.
constexpr int NarrowestAttenuationRect = 200;
constexpr int NarrowestRequestBend = 500;
constexpr int LowestRect = 300;

// Language texts of the refusals.
enum Text
{
    TextFlowZero = 4554,
    TextWidthTooSmall = 14760,
    TextHeightTooSmall = 14770,
    TextStraightLength = 14780,
    TextBendLength = 14790,
    TextNoPlacement = 15290,
    TextFlowNotPositive = 21280,
    TextWidthBelow500 = 21510,
    TextHeightBelow300 = 21520,
    TextPressureNotPositive = 21530,
    TextDiameterReplaced = 21590
};

// Both bounds are inclusive, so a length of exactly 500 passes the straight check.
bool Within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

// When the language text is empty the message falls back to the bracketed id, for example
// "[14780]". Corrected is -1 unless the caller passes a value, and the message is also sent to
// ReportMessage.
SearchReport Refuse(int id, const QString& focus, int corrected = -1)
{
    SearchReport report;
    report.MessageId = id;
    report.Message = LanguageText(id);
    if (report.Message.isEmpty())
        report.Message = QStringLiteral("[%1]").arg(id);
    report.Focus = focus;
    report.Corrected = corrected;
    ReportMessage(report.Message);
    return report;
}

// The measurement's value of the product variant: the second entry when it is
// not 0, else the first.
int VariantLength(const TMeasure& measure)
{
    // Lengths {900, 1200} give 1200, and {900, 0} give 900. The result is rounded half to even.
    const double value = measure.Lengths[1] != 0 ? measure.Lengths[1] : measure.Lengths[0];
    return RoundHalfEven(value);
}

// Zero entries are skipped, and a maxLength of 0 means no limit. The comparison is strict, so
// maxLength itself is left out: standards {600, 900, 1200} with a limit of 1000 give {600, 900}.
std::vector<int> ShorterStandardLengths(const VHashProduct& product, int maxLength)
{
    std::vector<int> lengths;
    for (const int length : product.CalcData.StandardLengths)
        if (length != 0 && (maxLength == 0 || length < maxLength))
            lengths.push_back(length);
    return lengths;
}

// Every path calls this after the candidate's final sizes and results are set and before it is
// added to a list.
void RefreshDisplayText(VBaseSilencer& silencer)
{
    silencer.BuildAcadText();
    silencer.ProductName();
}

// Width from the baffle count and the gap, height from the face area the flow
// needs, raised to a standard height; then computed. False without a width.
bool ShapeSizedCandidate(VRectSilencer& c, int count)
{
    // For example, 4 baffles of 200 mm thickness with a 100 mm gap give a width of 1200.
    const int width = count * (c.BaffleThicknessOf() + c.Gap());
    if (width <= 0)
        return false;
    const double area = c.RequiredFaceArea();
    c.width = width;
    // Height = area / width × 1e6, raised to a standard height: an area of 1.08 at a width of 1200
    // gives 900, and anything above 4200 is capped at 4200.
    c.height = StandardHeightAtLeast(RoundHalfEven(area / width * 1e6));
    ComputeSilencer(c);
    return true;
}

// One search: the project, its store and the window's options.
class Search
{
public:
    // Only references are held, so the project, store and options must outlive the Search. Each
    // entry point builds one and runs it at once.
    Search(VProject& project, const tStringHash& store, const SearchOptions& options, SelectionWindow window)
        : project_(project), store_(store), options_(options), window_(window)
    {
    }

    SearchReport Run(SilencerKind kind);

private:
    void Circular(SilencerKind kind);
    void Sizing(bool byRequirementTest);
    bool RequestAtRequestedSize();
    void Bends();

    // The whole requirement, flow noise included: the requirement test (where
    // it sits in a room chain), or in the attenuation window the required
    // attenuation and the allowed flow noise per band.
    bool MeetsRequirement(VBaseSilencer& c) const;
    bool NarrowToRequirement(VRectSilencer& c, int count) const;
    void Evaluate(std::unique_ptr<VBaseSilencer> candidate);
    void Add(std::unique_ptr<VBaseSilencer> candidate, bool accepted);

    VProject& project_;
    const tStringHash& store_;
    const SearchOptions& options_;
    SelectionWindow window_;
};

void Search::Add(std::unique_ptr<VBaseSilencer> candidate, bool accepted)
{
    (accepted ? project_.Accepted : project_.Rejected).Append(std::move(candidate));
}

bool Search::MeetsRequirement(VBaseSilencer& c) const
{
    if (window_ == SelectionWindow::Attenuation)
        return c.AttenuationMet() && c.GenerationMet();
    return c.RequirementTest(true);
}

// Narrows a sized candidate's gap mm by mm, down to the narrowest gap, until
// it meets the whole requirement; the width, height and everything computed
// follow the gap. False, left at the narrowest gap, when none does.
bool Search::NarrowToRequirement(VRectSilencer& c, int count) const
{
    // Starts one below the current gap and reshapes at each step. With 4 baffles of 200 mm, gaps
    // of 120 and then 119 give widths of 1280 and then 1276. If the gap is already at
    // NarrowestSizedGap, no step is tried and the result is false.
    for (int gap = c.Gap() - 1; gap >= NarrowestSizedGap; --gap) {
        c.SetGap(gap);
        if (!ShapeSizedCandidate(c, count))
            return false;
        if (MeetsRequirement(c))
            return true;
    }
    return false;
}

void Search::Evaluate(std::unique_ptr<VBaseSilencer> candidate)
{
    VBaseSilencer& c = *candidate;
    // The pressure limit is judged on the drop that ComputeSilencer returns, and both judgments
    // are made before the attenuation window takes the project inputs again.
    const double drop = ComputeSilencer(c);
    const bool pressure = PressureWithinLimit(project_, drop);
    const bool met = MeetsRequirement(c);
    if (window_ == SelectionWindow::Attenuation)
        c.TakeProjectInputs();
    RefreshDisplayText(c);
    Add(std::move(candidate), pressure && met);
}

SearchReport Search::Run(SilencerKind kind)
{
    // Both lists are cleared first, so the counts in the report and the count that
    // RequestAtRequestedSize checks cover only this search.
    project_.Accepted.Clear();
    project_.Rejected.Clear();
    switch (kind) {
    case SilencerKind::Circ:
    case SilencerKind::CircBend:
        Circular(kind);
        break;
    case SilencerKind::Rect:
        // A request first tries the requested width and height. Only if no candidate there is
        // accepted does it fall back to sizing judged by the requirement test.
        if (window_ == SelectionWindow::Request) {
            if (!RequestAtRequestedSize())
                Sizing(true);
        } else {
            Sizing(false);
        }
        break;
    case SilencerKind::RectBend:
        Bends();
        break;
    }
    SearchReport report;
    report.Started = true;
    report.Accepted = project_.Accepted.Count();
    report.Rejected = project_.Rejected.Count();
    return report;
}

// Measured products of the kind's classes that fit the diameter and the
// length limit, and the sized circular families; then each candidate.
void Search::Circular(SilencerKind kind)
{
    const QStringList classes = SilencerKindClasses(kind);
    const int diameter = project_.ConnectionDim;
    // A bend has no length to choose.
    const int maxLength = kind == SilencerKind::CircBend ? 0 : std::max(project_.L1, 0);
    // Exact matching needs a positive length; with no limit every length is taken.
    const bool exact = options_.ExactLength && maxLength > 0;

    CandidateSet set;
    store_.ForEach([&](const QString& key, const VHashProduct& product) {
        if (!classes.contains(product.ClassName))
            return;
        // Sized families skip the measure and diameter filters here. Their diameter is checked
        // later with ValidSizedDiameter.
        if (IsSizedFamily(product.ProductId)) {
            set.Add(key, product);
            return;
        }
        const TMeasure* measure = FindMeasure(product, 0);
        if (!measure) {
            ReportMessage(QStringLiteral("No measure data found on product ") + product.ProductName);
            return;
        }
        if (!ConnectionDiameters(product).contains(diameter))
            return;
        if (maxLength != 0) {
            const int length = VariantLength(*measure);
            // With a limit of 1200, an exact search keeps only 1200 variants. Otherwise 900 is
            // kept and 1500 is dropped.
            if (exact ? length != maxLength : length > maxLength)
                return;
        }
        set.Add(key, product);
    });

    // Only the request window restricts products to the requested connection set.
    const bool bySet = window_ == SelectionWindow::Request;
    for (const VHashProduct* product : set.Products()) {
        if (bySet && product->ConnectionVariant != project_.RequestedSet)
            continue;
        if (IsSizedFamily(product->ProductId)) {
            if (!ValidSizedDiameter(product->ProductId, diameter, false))
                continue;
            // Each tried length becomes its own candidate, with inner and outer diameter both set
            // to the connection diameter.
            for (const int length : TriedLengths(*product, maxLength, exact)) {
                auto candidate = std::make_unique<VCircSilencer>();
                candidate->TakeProjectInputs();
                candidate->AssignProduct(product);
                candidate->SetInnerDiameter(diameter);
                candidate->SetOuterDiameter(diameter);
                candidate->SetLength(length);
                Evaluate(std::move(candidate));
            }
            continue;
        }
        // A class that CreateCircSilencer returns nothing for yields no candidate.
        std::unique_ptr<VBaseCircSilencer> candidate = CreateCircSilencer(product->ClassName);
        if (!candidate)
            continue;
        candidate->TakeProjectInputs();
        candidate->AssignProduct(product);
        Evaluate(std::move(candidate));
    }
}

// Free sizing of product 111935: for each length and baffle count the air gap
// is sized to the requirement, the width follows from baffles and gaps and the
// height from the face area the flow needs within the pressure limit. The
// pressure drop (with its factor) is checked as for every candidate. Outside a
// request the sizing decides, without flow noise; strictly, the gap is then
// narrowed until the whole requirement is met.
void Search::Sizing(bool byRequirementTest)
{
    CandidateSet set;
    // Only products with SizedRectProductId are sized here.
    set.AddProductId(store_, SizedRectProductId);
    for (const VHashProduct* product : set.Products()) {
        for (const int length : TriedLengths(*product, project_.L1, options_.ExactLength)) {
            for (int count = FewestSizedBaffles; count <= MostSizedBaffles; ++count) {
                auto candidate = std::make_unique<VRectSilencer>();
                VRectSilencer& c = *candidate;
                c.SetLength(length);
                c.TakeProjectInputs();
                c.AssignProduct(product);
                c.bwid1 = c.bafflethickness;
                c.bnum1 = count;
                // Without a sized gap the candidate is dropped and goes to neither list.
                if (c.SizeGap() == 0)
                    continue;
                // Candidates that cannot be shaped, or whose width-to-height ratio is outside the
                // allowed range, are not added to either list.
                if (!ShapeSizedCandidate(c, count) || !ProportionAllowed(c.width, c.height))
                    continue;
                bool accepted = false;
                if (byRequirementTest) {
                    accepted = c.RequirementTest(true);
                } else {
                    // The sizing decides; in a room chain the candidate still
                    // carries its output to the room.
                    const bool met = MeetsRequirement(c);
                    // Narrowing runs only when the sizing found a gap but the whole requirement
                    // still fails. gapsized then records whether narrowing reached the
                    // requirement.
                    if (options_.Strict && c.gapsized && !met)
                        c.gapsized = NarrowToRequirement(c, count);
                    accepted = c.gapsized;
                }
                // The proportion is checked again because narrowing changes the width and height.
                accepted = accepted && ProportionAllowed(c.width, c.height) &&
                           PressureWithinLimit(project_, c.pressure);
                RefreshDisplayText(c);
                Add(std::move(candidate), accepted);
            }
        }
    }
}

// A rectangular request at the requested width and height with 200 mm baffles;
// a size too small for one baffle is corrected to the product's smallest.
// Only candidates that meet the requirement within the pressure limit are
// kept. True when one was.
bool Search::RequestAtRequestedSize()
{
    CandidateSet set;
    set.AddProductId(store_, SizedRectProductId);
    // Gap = (width − (bwid1 − reduction) × count) / count, rounded. With a width of 1200, bwid1 of
    // 200, a reduction of 0 and 3 baffles, that is (1200 − 600) / 3 = 200.
    const auto gapOf = [](const VRectSilencer& c) {
        return RoundHalfEven(static_cast<double>(c.width - (c.bwid1 - c.BaffleThicknessReduction) * c.bnum1) /
                             c.bnum1);
    };
    for (const VHashProduct* product : set.Products()) {
        for (const int length : TriedLengths(*product, project_.L1, options_.ExactLength)) {
            auto candidate = std::make_unique<VRectSilencer>();
            VRectSilencer& c = *candidate;
            c.SetLength(length);
            c.TakeProjectInputs();
            c.AssignProduct(product);
            c.bwid1 = c.BaffleThicknessOf();
            c.width = project_.Width;
            // At least one baffle, also without a width.
            c.bnum1 = std::max(c.MinBaffleCount(SizedBaffleThickness), 1);
            c.height = project_.Height;
            c.SetGap(gapOf(c));
            // No room between the baffles: the product's smallest size, with
            // the baffles counted again for it.
            if (c.baffledistance <= 0) {
                c.width = project_.Width = SmallestWidth(*product);
                c.height = project_.Height = SmallestHeight(*product);
                c.bnum1 = std::max(c.MinBaffleCount(SizedBaffleThickness), 1);
                c.SetGap(gapOf(c));
                ReportMessage(
                    QStringLiteral("Dimensions too small, corrected to minimum (width: %1, height: %2)")
                        .arg(c.width)
                        .arg(c.height));
                if (c.baffledistance <= 0)
                    continue;
            }
            if (!ProportionAllowed(c.width, c.height))
                continue;
            const double drop = ComputeSilencer(c);
            // Unlike the other searches, a failing candidate is not kept in Rejected at all.
            if (!c.RequirementTest(true) || !PressureWithinLimit(project_, drop))
                continue;
            RefreshDisplayText(c);
            Add(std::move(candidate), true);
        }
    }
    return project_.Accepted.Count() > 0;
}

// Every baffle arrangement a bend product offers for the project's width, at
// each length pair.
void Search::Bends()
{
    static const QString BendClass = QStringLiteral("VRectBendSilencer");
    CandidateSet set;
    // The attenuation window also takes the offset bends into its set; they
    // yield no candidate.
    set.AddClasses(store_, window_ == SelectionWindow::Attenuation
                               ? QStringList{BendClass, QStringLiteral("VRectBendOffsetSilencer")}
                               : QStringList{BendClass});
    const int l1 = project_.L1;
    const int l2 = project_.L2;
    // The clean option is the first character of CleanOption, and only outside the attenuation
    // window for a cleanable project. Otherwise it is empty.
    const QString clean = window_ != SelectionWindow::Attenuation && project_.Cleanable
                              ? options_.CleanOption.left(1)
                              : QString();
    for (const VHashProduct* product : set.Products()) {
        if (product->ClassName != BendClass)
            continue;
        // Without exact length, each shorter standard length is used for both legs, and then the
        // project's pair is added last. Standards {600, 900} with L1 1000 and L2 800 give
        // (600,600), (900,900) and (1000,800).
        std::vector<std::pair<int, int>> pairs;
        if (!options_.ExactLength)
            for (const int length : ShorterStandardLengths(*product, l1))
                pairs.emplace_back(length, length);
        pairs.emplace_back(l1, l2);

        VCodeList arrangements;
        {
            // The arrangements are built once per product from a probe set to the project's width,
            // and reused for every length pair.
            VRectBendSilencer probe;
            probe.width = project_.Width;
            probe.AssignProduct(product);
            probe.BuildArrangements(arrangements);
        }
        for (const auto& [first, second] : pairs) {
            for (const VCodeObj& arrangement : arrangements) {
                auto candidate = std::make_unique<VRectBendSilencer>();
                VRectBendSilencer& c = *candidate;
                c.TakeProjectInputs();
                c.TakeArrangement(arrangement);
                c.cleanoption = clean;
                c.SetLength(first);
                c.Length2 = second;
                c.width = project_.Width;
                c.height = project_.Height;
                c.AssignProduct(product);
                c.Gap();
                Evaluate(std::move(candidate));
            }
        }
    }
}

// Length limits of a rectangular search; the lengths searched become the
// window's remembered defaults.
std::optional<SearchReport> CheckRectLengths(VProject& project, SilencerKind kind)
{
    // Both bend legs must lie in BendShortest to BendLongest, and the refusal focuses CmbL1. The
    // lengths are remembered as defaults only when they pass.
    if (kind == SilencerKind::RectBend) {
        if (!Within(project.L1, BendShortest, BendLongest) || !Within(project.L2, BendShortest, BendLongest))
            return Refuse(TextBendLength, QStringLiteral("CmbL1"));
        project.RectBendL1 = project.L1;
        project.RectBendL2 = project.L2;
    } else {
        if (!Within(project.L1, StraightShortest, StraightLongest))
            return Refuse(TextStraightLength, QStringLiteral("CmbL1"));
        project.RectLength = project.L1;
    }
    return std::nullopt;
}

// Rectangular silencers are sized to a flow and a pressure limit.
std::optional<SearchReport> CheckFlowAndPressure(const VProject& project)
{
    // Written as a negated comparison so that a NaN flow or a NaN pressure limit is refused too.
    if (!(project.AirFlow > 0))
        return Refuse(TextFlowNotPositive, QStringLiteral("EditFlow"));
    if (!(project.MaxPressure > 0))
        return Refuse(TextPressureNotPositive, QStringLiteral("EditPressure"));
    return std::nullopt;
}

// Makes the project current while a search runs; the components read it.
template <class F> SearchReport WithProject(VProject& project, F&& f)
{
    ScopedCurrentProject current(project);
    return f();
}

// No MessageId is set. The message names the unrecognised key text.
SearchReport UnknownKind(const VProject& project)
{
    SearchReport report;
    report.Message = QStringLiteral("Unknown silencer kind \"%1\"").arg(project.SilencerKind);
    ReportMessage(report.Message);
    return report;
}

} // namespace

std::optional<SilencerKind> SilencerKindFromKey(const QString& key)
{
    // Matching is case-sensitive and takes the long key or its short form: "C" is accepted, "c"
    // gives nothing.
    if (key == u"Circ" || key == u"C")
        return SilencerKind::Circ;
    if (key == u"CircBend" || key == u"CB")
        return SilencerKind::CircBend;
    if (key == u"Rect" || key == u"R")
        return SilencerKind::Rect;
    if (key == u"RectBend" || key == u"RB")
        return SilencerKind::RectBend;
    return std::nullopt;
}

QString SilencerKindKey(SilencerKind kind)
{
    switch (kind) {
    case SilencerKind::Circ:
        return QStringLiteral("Circ");
    case SilencerKind::CircBend:
        return QStringLiteral("CircBend");
    case SilencerKind::Rect:
        return QStringLiteral("Rect");
    case SilencerKind::RectBend:
        return QStringLiteral("RectBend");
    }
    return {};
}

QStringList SilencerKindClasses(SilencerKind kind)
{
    switch (kind) {
    case SilencerKind::Circ:
        return {QStringLiteral("VCircSilencer"), QStringLiteral("VRectCircSilencer")};
    case SilencerKind::CircBend:
        return {QStringLiteral("VCircBendSilencer")};
    case SilencerKind::Rect:
        return {QStringLiteral("VRectSilencer")};
    case SilencerKind::RectBend:
        return {QStringLiteral("VRectBendSilencer")};
    }
    return {};
}

// Supply always maps to the supply side and Intake always to the exhaust side. Exhaust and Outtake
// map to their own side only in the sound-power window and to the other side in the other windows.
// Any other code has no side.
SystemSide PlacementSystem(PlacementCode placement, SelectionWindow window)
{
    const bool soundPower = window == SelectionWindow::SoundPower;
    switch (placement) {
    case PlacementCode::Exhaust:
        return soundPower ? SystemSide::Exhaust : SystemSide::Supply;
    case PlacementCode::Supply:
        return SystemSide::Supply;
    case PlacementCode::Intake:
        return SystemSide::Exhaust;
    case PlacementCode::Outtake:
        return soundPower ? SystemSide::Supply : SystemSide::Exhaust;
    default:
        return SystemSide::None;
    }
}

bool StorePlacement(VProject& project, PlacementCode placement, SelectionWindow window)
{
    const SystemSide system = PlacementSystem(placement, window);
    // A placement without a side leaves the project unchanged.
    if (system == SystemSide::None)
        return false;
    project.Placement = placement;
    project.System = system;
    return true;
}

PlacementCode DefaultPlacement(CalculationMode mode)
{
    return mode == CalculationMode::Surroundings ? PlacementCode::Outtake : PlacementCode::Supply;
}

// In modes other than Room and Surroundings, any placement that has a side in the sound-power
// mapping is allowed.
bool PlacementAllowed(CalculationMode mode, PlacementCode placement)
{
    switch (mode) {
    case CalculationMode::Room:
        return placement == PlacementCode::Supply || placement == PlacementCode::Exhaust;
    case CalculationMode::Surroundings:
        return placement == PlacementCode::Outtake || placement == PlacementCode::Intake;
    default:
        return PlacementSystem(placement, SelectionWindow::SoundPower) != SystemSide::None;
    }
}

SearchReport SearchBySoundPower(VProject& project, const tStringHash& store, const SearchOptions& options)
{
    return WithProject(project, [&]() -> SearchReport {
        const std::optional<SilencerKind> kind = SilencerKindFromKey(project.SilencerKind);
        if (!kind)
            return UnknownKind(project);
        if (PlacementSystem(project.Placement, SelectionWindow::SoundPower) == SystemSide::None)
            return Refuse(TextNoPlacement, QString());
        switch (*kind) {
        case SilencerKind::Circ:
            // A circular search takes L1 and Height as the circular length and the outer limit,
            // without checking them.
            project.CircLength = project.L1;
            project.CircOuterLimit = project.Height;
            break;
        case SilencerKind::CircBend:
            break;
        case SilencerKind::RectBend:
            if (auto refused = CheckRectLengths(project, *kind))
                return *refused;
            break;
        case SilencerKind::Rect:
            if (auto refused = CheckRectLengths(project, *kind))
                return *refused;
            if (auto refused = CheckFlowAndPressure(project))
                return *refused;
            break;
        }
        return Search(project, store, options, SelectionWindow::SoundPower).Run(*kind);
    });
}

SearchReport SearchByAttenuation(VProject& project, const tStringHash& store, const SearchOptions& options)
{
    return WithProject(project, [&]() -> SearchReport {
        const std::optional<SilencerKind> kind = SilencerKindFromKey(project.SilencerKind);
        if (!kind)
            return UnknownKind(project);
        if (*kind == SilencerKind::Rect || *kind == SilencerKind::RectBend) {
            // Rectangular attenuation searches need a width of at least 200 and a height of at
            // least 300. The width then also serves as the connection dimension.
            if (project.Width < NarrowestAttenuationRect)
                return Refuse(TextWidthTooSmall, QStringLiteral("EditRectWidth"));
            if (project.Height < LowestRect)
                return Refuse(TextHeightTooSmall, QStringLiteral("EditHeight"));
            project.ConnectionDim = project.Width;
            project.RectWidth = project.Width;
            project.RectHeight = project.Height;
            if (auto refused = CheckRectLengths(project, *kind))
                return *refused;
            if (auto refused = CheckFlowAndPressure(project))
                return *refused;
        } else if (*kind == SilencerKind::Circ) {
            project.CircLength = project.L1;
            project.CircOuterLimit = project.Height;
        }
        return Search(project, store, options, SelectionWindow::Attenuation).Run(*kind);
    });
}

SearchReport SearchForRequest(VProject& project, const tStringHash& store, const SearchOptions& options)
{
    return WithProject(project, [&]() -> SearchReport {
        const std::optional<SilencerKind> kind = SilencerKindFromKey(project.SilencerKind);
        if (!kind)
            return UnknownKind(project);
        // Only a zero flow is refused here. A negative flow is caught further down, and only for
        // straight rectangular silencers.
        if (project.AirFlow == 0)
            return Refuse(TextFlowZero, QStringLiteral("EditFlow"));
        // The total the window shows beside the per-band requirement.
        RealSpectrum after{};
        for (int k = 0; k < BandCount; ++k)
            after[static_cast<std::size_t>(k)] = project.LwAfterReqAt(k);
        // The total is stored before the kind checks, so it is updated even when a later check
        // refuses the search.
        project.TotalLwAfterReq = RoundHalfEven(WeightedTotalReal(after, project.Unit()));
        if (*kind == SilencerKind::Rect || *kind == SilencerKind::RectBend) {
            if (!(project.MaxPressure > 0))
                return Refuse(TextPressureNotPositive, QStringLiteral("EditPressure"));
            if (*kind == SilencerKind::Rect) {
                // The correction puts the nearer limit into the field: an L1 of 300 is corrected
                // to 500, and an L1 above StraightLongest to StraightLongest.
                if (!Within(project.L1, StraightShortest, StraightLongest))
                    return Refuse(TextStraightLength, QStringLiteral("EditL1"),
                                  project.L1 > StraightLongest ? StraightLongest : StraightShortest);
                project.RectLength = project.L1;
                if (!(project.AirFlow > 0))
                    return Refuse(TextFlowNotPositive, QStringLiteral("EditFlow"));
            } else {
                if (!Within(project.L1, RequestBendShortest, BendLongest) ||
                    !Within(project.L2, RequestBendShortest, BendLongest))
                    return Refuse(TextBendLength, QStringLiteral("EditL1"));
                if (project.Width < NarrowestRequestBend)
                    return Refuse(TextWidthBelow500, QStringLiteral("EditRectWidth"), NarrowestRequestBend);
                if (project.Height < LowestRect)
                    return Refuse(TextHeightBelow300, QStringLiteral("EditHeight"), LowestRect);
                project.ConnectionDim = project.Width;
            }
        }
        return Search(project, store, options, SelectionWindow::Request).Run(*kind);
    });
}

// Returns false when there is no chain or the position is out of range. The room's requirement may
// already have been written by then. The band levels before are the component's band levels after,
// rounded half to even. The flow comes from flow2 for a tee and from the component's flow
// otherwise. The requirement after is copied only on the exhaust side.
bool TakeChainPositionInputs(VProject& project)
{
    ScopedCurrentProject current(project);
    VBaseList* chain = project.CurrentChain();
    if (!chain)
        return false;
    VLocal* room =
        project.CalcMode == CalculationMode::Surroundings ? project.Surroundings.get() : project.Room.get();
    if (room)
        project.TotalLwAfterReq =
            project.System == SystemSide::Supply ? room->SupplyRequirement() : room->ExhaustRequirement();
    const int position = project.PositionIndex;
    if (position < 0 || position >= chain->Count())
        return false;
    VBaseComponent& component = *chain->At(position);
    for (int k = 0; k < BandCount; ++k)
        project.SetLwBeforeAt(k, RoundHalfEven(component.LwAfter(k)));
    project.SumLwBefore = project.WeightedLwBefore();
    const auto* tee = dynamic_cast<const VTee*>(&component);
    project.AirFlow = tee ? tee->flow2 : component.flow;
    if (project.System == SystemSide::Exhaust)
        project.LwAfterReq = component.reqlwafter;
    return true;
}

// Standards {600, 900, 1200} with a limit of 1000 give 600, 900, 1000, while an exact search gives
// only 1000. A limit of 0 or less gives every non-zero standard length.
std::vector<int> TriedLengths(const VHashProduct& product, int maxLength, bool exact)
{
    if (exact && maxLength > 0)
        return {maxLength};
    std::vector<int> lengths = ShorterStandardLengths(product, std::max(maxLength, 0));
    if (maxLength > 0)
        lengths.push_back(maxLength);
    return lengths;
}

std::span<const int> StandardHeights()
{
    return Heights;
}

int StandardHeightAtLeast(int mm)
{
    // Returns the smallest standard height not below mm: 950 gives 1200 and 900 stays 900.
    // Anything above 4200 gives 4200.
    const auto it = std::lower_bound(Heights.begin(), Heights.end(), mm);
    return it == Heights.end() ? Heights.back() : *it;
}

bool ProportionAllowed(int width, int height)
{
    if (height <= 0)
        return false;
    const double ratio = static_cast<double>(width) / height;
    // Both bounds are strict: 1200 × 600 (a ratio of 2) passes, while 600 × 1200 (a ratio of 0.5)
    // and any height of 0 or less are refused.
    return ratio > 0.5 && ratio < 3;
}

int SmallestWidth(const VHashProduct& product)
{
    return product.CalcData.Reserved[0];
}

int SmallestHeight(const VHashProduct& product)
{
    return product.CalcData.Reserved[1];
}

QList<int> OfferedDiameters(const tStringHash& store, SilencerKind kind)
{
    CandidateSet set;
    set.AddClasses(store, SilencerKindClasses(kind));
    QList<int> diameters;
    const VHashProduct* first = set.First();
    // When the first product of the set is a sized family, only that family's diameters are
    // offered. Otherwise each product's first measure gives its first non-zero connection size,
    // listed once, ascending.
    if (first && IsSizedFamily(first->ProductId)) {
        for (const int d : SizedFamilyDiameters(first->ProductId))
            diameters.append(d);
    } else {
        for (const VHashProduct* product : set.Products()) {
            if (product->Measures.empty())
                continue;
            const auto& sizes = product->Measures.front().ConnectionSizes;
            const int d = sizes[0] != 0 ? sizes[0] : sizes[1];
            if (d != 0 && !diameters.contains(d))
                diameters.append(d);
        }
    }
    std::sort(diameters.begin(), diameters.end());
    return diameters;
}

QList<int> SearchedDiameters(const tStringHash& store, SilencerKind kind)
{
    const QStringList classes = SilencerKindClasses(kind);
    QList<int> diameters;
    // Unlike OfferedDiameters, this collects every connection diameter of every product of the
    // kind's classes.
    store.ForEach([&](const QString&, const VHashProduct& product) {
        if (!classes.contains(product.ClassName))
            return;
        for (const int d : ConnectionDiameters(product))
            if (!diameters.contains(d))
                diameters.append(d);
    });
    std::sort(diameters.begin(), diameters.end());
    return diameters;
}

QStringList ProductSets(const tStringHash& store, SilencerKind kind)
{
    const QStringList classes = SilencerKindClasses(kind);
    QStringList sets;
    store.ForEach([&](const QString&, const VHashProduct& product) {
        // Each connection set is listed once, in sorted order.
        if (classes.contains(product.ClassName) && !sets.contains(product.ConnectionVariant))
            sets.append(product.ConnectionVariant);
    });
    sets.sort();
    return sets;
}

DiameterChoice ChooseRequestDiameter(const tStringHash& store, SilencerKind kind, int requested)
{
    DiameterChoice choice;
    choice.Diameter = requested;
    if (kind != SilencerKind::Circ)
        return choice;
    const QList<int> offered = OfferedDiameters(store, kind);
    // Nothing is substituted for kinds other than Circ, when the store offers no diameter, or when
    // the requested one is offered.
    if (offered.isEmpty() || offered.contains(requested))
        return choice;
    const auto larger = std::find_if(offered.begin(), offered.end(), [&](int d) { return d > requested; });
    // The next larger offered diameter, or the largest when none is larger. With 200, 250 and 315
    // offered, a request for 280 gives 315, and so does a request for 400.
    choice.Diameter = larger != offered.end() ? *larger : offered.last();
    choice.Substituted = true;
    choice.Message = QStringLiteral("%1 mm %2 (%3 mm)")
                         .arg(requested)
                         .arg(LanguageText(TextDiameterReplaced))
                         .arg(choice.Diameter);
    return choice;
}

} // namespace zs
