/*
 * Turns a silencer picked in a results or quick-selection window into a project component, and
 * checks and applies the size edits made to it there. A candidate is copied into a working
 * silencer of the same dynamic type. The resize functions validate each field with SizeProblem
 * before changing the working silencer, then recompute it with the project made current.
 * AddChosenSilencer inserts the silencer at, or after, project.PositionIndex and, in room modes,
 * recalculates the chain from that point. The project's ReplaceAtPosition, PositionIndex and
 * KeepInputs are shared state: Replaced reads them, AddChosenSilencer clears ReplaceAtPosition,
 * and LeaveResults sets KeepInputs.
 */
#include "selection/chosensilencer.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "components/circsilencer.h"
#include "library/hashtable.h"
#include "library/product.h"
#include "library/productnumbers.h"
#include "library/productqueries.h"
#include "project/current.h"
#include "project/project.h"
#include "selection/search.h"
#include "selection/silencercalc.h"

#include <algorithm>
#include <typeinfo>

namespace zs {

namespace {

// Ids passed to LanguageText; LimitProblem appends a number and unit to the limit texts.
constexpr int TextPaFactor = 17150;
constexpr int TextNotAbove = 7510;
constexpr int TextAtLeast = 7720;
constexpr int TextNarrowFixedBaffles = 14760;
constexpr int TextWidthBelow500 = 21510;
constexpr int TextHeightBelow300 = 21520;

// The requirement a quick-selection silencer carries: none.
constexpr double NoRequirement = 999;

// Sizes a results window takes, mm; rectangular lengths up to the longest a search takes.
constexpr int ShortestCircLength = 1000;
constexpr int LongestCircLength = 20000;
// SizeProblem applies the fixed-baffle width before the sized-family width, so a product in both
// groups that is narrower than 400 mm gets the fixed-baffle text.
constexpr int NarrowestFixedBaffles = 400;
constexpr int NarrowestSized = 500;
constexpr int LowestRect = 300;
constexpr int ShortestRectLength = 500;

// The products named by size and arrangement code.
bool IsFixedBaffleProduct(int id)
{
    // Both ends of the id range are inclusive.
    return id >= FirstCodeNamedRectProductId && id <= LastCodeNamedRectProductId;
}

// The list a chosen silencer goes into: the chain of the side in the room
// modes, the silencer list otherwise.
VBaseList* TargetList(VProject& project)
{
    // In room modes this is null when no chain is current; Replaced and AddChosenSilencer check
    // for that.
    return IsRoomMode(project.CalcMode) ? project.CurrentChain() : &project.SilencerList;
}

// The component the chosen silencer will replace; null without the flag or
// outside the list.
const VBaseComponent* Replaced(VProject& project)
{
    // Both the flag and an index inside the list are needed; with PositionIndex -1 or past the end
    // nothing is replaced, so AddChosenSilencer inserts instead.
    if (!project.ReplaceAtPosition)
        return nullptr;
    VBaseList* list = TargetList(project);
    if (!list || project.PositionIndex < 0 || project.PositionIndex >= list->Count())
        return nullptr;
    return list->At(project.PositionIndex);
}

void TakeReplacedLabel(VProject& project, VBaseSilencer& silencer)
{
    // The new silencer takes the label of the component it replaces, so the position keeps its
    // name; otherwise the label is left as it was.
    if (const VBaseComponent* old = Replaced(project))
        silencer.label = old->Label();
}

// A refusal a window shows as it stands: the text is also the message.
InputProblem Refusal(const QString& field, const QString& text, int textId = 0)
{
    // RefusedInput builds the problem for the field; the id and text are then overwritten so the
    // window shows the text verbatim, with TextId 0 when the text is not from the language table.
    InputProblem problem = RefusedInput(field, text);
    problem.TextId = textId;
    problem.Text = text;
    return problem;
}

InputProblem LimitProblem(const QString& field, int textId, const QString& suffix = QString())
{
    return Refusal(field, LanguageText(textId) + suffix, textId);
}

InputProblem AtLeast(const QString& field, int mm)
{
    return LimitProblem(field, TextAtLeast, QStringLiteral(" %1 mm").arg(mm));
}

// A length outside lowest ... highest mm.
std::optional<InputProblem> LengthProblem(const QString& field, int mm, int lowest, int highest)
{
    // Both bounds are inclusive: for a circular length, 1000 passes, 999 gives the at-least text
    // with " 1000 mm", and 20001 gives the not-above text with " 20000 mm".
    if (mm < lowest)
        return AtLeast(field, lowest);
    if (mm > highest)
        return LimitProblem(field, TextNotAbove, QStringLiteral(" %1 mm").arg(highest));
    return std::nullopt;
}

// Recomputes a working silencer and carries its output down the room chain,
// unjudged, as the results window shows it.
void Recompute(VBaseSilencer& working, VProject& project)
{
    // The project is current for this scope while the silencer is computed and tested; the text is
    // built last so that it reflects the new results.
    ScopedCurrentProject current(project);
    ComputeSilencer(working);
    working.RequirementTest(false);
    working.BuildAcadText();
}

const QString& FieldName(SizeField field)
{
    // Indexed by the SizeField value, so this order must follow the order of the SizeField
    // enumerators.
    static const QString names[] = {QStringLiteral("CBoxCircSilencerLength"),
                                    QStringLiteral("CBoxSilencerWidth"), QStringLiteral("CBoxSilencerHeight"),
                                    QStringLiteral("CBoxSilencerLength")};
    return names[static_cast<int>(field)];
}

DimensionField Field(DimensionSlot slot, int labelId, int value, const QString& suffix = QString())
{
    // The label is the language text of labelId followed by the suffix, such as ", A" on the outer
    // width of an offset silencer.
    return {slot, labelId, LanguageText(labelId) + suffix, value};
}

// The baffle text of a straight rectangular silencer, shown except for the
// products the window leaves it out for.
std::optional<QString> BaffleTextOf(const VBaseRectSilencer& s, DetailsWindow window)
{
    // Each window hides the text for its own ids, and offset silencers are tested against a
    // different id from straight ones; any other window shows no text. The text is thickness over
    // gap, such as "100/150".
    const int id = s.AssignedProductId();
    const bool offset = dynamic_cast<const VRectOffsetSilencer*>(&s) != nullptr;
    bool shown = false;
    if (window == DetailsWindow::Results)
        shown = offset ? id != 97160 : id != 97158 && id != 97159;
    else if (window == DetailsWindow::QuickList)
        shown = offset ? id != 97156 : id != 97158 && id != 97159;
    if (!shown)
        return std::nullopt;
    return QStringLiteral("%1/%2").arg(s.AverageThickness()).arg(s.NominalGap());
}

} // namespace

QString FireClassText(const VBaseSilencer& s)
{
    static const QString safe = QStringLiteral(" med skyddsavtånd (0,2 m)");
    const std::pair<int, QString> classes[] = {{s.FireClassESafe, QStringLiteral("E%1") + safe},
                                               {s.FireclassE, QStringLiteral("E%1")},
                                               {s.FireClassEISafe, QStringLiteral("EI%1") + safe},
                                               {s.FireClassEI, QStringLiteral("EI%1")}};
    QString text;
    // Every non-zero class overwrites the text, so the last non-zero entry wins. EI beats EI with
    // distance, which beats E, which beats E with distance. FireClassEI = 60 gives "EI60"; all
    // zero gives an empty text.
    for (const auto& [minutes, pattern] : classes)
        if (minutes != 0)
            text = pattern.arg(minutes);
    return text;
}

QString PaFactorNote(double pafactor, const QLocale& locale)
{
    // Written as a negated comparison so that NaN also gives no note; a factor of 1.46 shows as
    // 1.5 in the locale's notation.
    if (!(pafactor > 1))
        return {};
    return QStringLiteral("(%1 %2)").arg(LanguageText(TextPaFactor), locale.toString(pafactor, 'f', 1));
}

int ShownLength(const VBaseComponent& component)
{
    // A bend shows the sum of its two legs: 600 and 400 show 1000.
    if (const auto* bend = dynamic_cast<const VRectBendSilencer*>(&component))
        return bend->length1 + bend->Length2;
    return component.length1;
}

std::optional<double> LwAfterRequirementOf(const VBaseSilencer& silencer)
{
    // 999 or more means no requirement, so nothing is returned.
    if (silencer.ReqLwAfterTotal >= NoRequirement)
        return std::nullopt;
    return silencer.ReqLwAfterTotal;
}

std::unique_ptr<VBaseSilencer> CreateSilencer(const QString& className)
{
    // The circular factory is asked first; when it gives null, the rectangular factory decides.
    if (auto circular = CreateCircSilencer(className))
        return circular;
    return CreateRectSilencer(className);
}

std::unique_ptr<VBaseSilencer> CopyCandidate(const VBaseSilencer& candidate)
{
    // The class name normally names the candidate's class; where it does not
    // (a product whose record names another class), the class that makes the
    // same kind of object is taken.
    const auto sameClass = [&candidate](const VBaseSilencer* made) {
        // typeid on the dereferenced pointer compares dynamic types exactly, so an object of a
        // derived class does not count as a match.
        return made != nullptr && typeid(*made) == typeid(candidate);
    };
    std::unique_ptr<VBaseSilencer> copy = CreateSilencer(candidate.classtype);
    // The first listed class whose object has the candidate's exact type is taken; if none
    // matches, null is returned and nothing is copied.
    if (!sameClass(copy.get())) {
        copy.reset();
        for (const char* name :
             {"VCircSilencer", "VRectLowBuildSilencer", "VCircBendSilencer", "VRectCircSilencer",
              "VRectSilencer", "VRectOffsetSilencer", "VRectBendSilencer"}) {
            auto made = CreateSilencer(QLatin1String(name));
            if (sameClass(made.get())) {
                copy = std::move(made);
                break;
            }
        }
        if (!copy)
            return nullptr;
    }
    candidate.CopySilencerTo(*copy);
    return copy;
}

std::unique_ptr<VBaseSilencer> WorkingSilencer(VProject& project, const VBaseSilencer& candidate)
{
    std::unique_ptr<VBaseSilencer> working = CopyCandidate(candidate);
    // A null copy passes through unlabelled.
    if (working)
        TakeReplacedLabel(project, *working);
    return working;
}

AddedSilencer AddChosenSilencer(VProject& project, std::unique_ptr<VBaseSilencer> silencer)
{
    AddedSilencer added;
    // Replaced is read before ReplaceAtPosition is cleared. Both flags end up off even when the
    // function returns early, so the next choice inserts.
    project.KeepInputs = false;
    const bool replace = Replaced(project) != nullptr;
    project.ReplaceAtPosition = false;
    VBaseList* list = TargetList(project);
    if (!silencer || !list)
        return added;

    const int position = project.PositionIndex;
    const bool room = IsRoomMode(project.CalcMode);
    int index = 0;
    // Replacing deletes at the position and inserts at the same index. The quick list and an empty
    // list append. Otherwise the silencer goes after the position, clamped: with 3 components and
    // PositionIndex 5 it goes at 3, and with -1 at 0.
    if (replace) {
        index = position;
        list->Delete(index);
    } else if (project.CalcMode == CalculationMode::QuickList || list->Count() == 0) {
        index = list->Count();
    } else {
        index = std::clamp(position + 1, 0, list->Count());
    }
    // The pointer is taken before the move; the list owns the silencer afterwards, and
    // added.Silencer does not own it.
    added.Silencer = silencer.get();
    added.Index = index;
    added.Replaced = replace;
    list->Insert(index, std::move(silencer));

    if (room) {
        ScopedCurrentProject current(project);
        // Only the chain from the inserted index onward is recalculated, with the project current.
        project.RecalculateChainFrom(index);
        project.LastAddedIndex = index;
        added.Part = ProjectPart::OfChain(project.CalcMode, project.System);
    } else {
        // The silencers of the list are independent: nothing to carry on.
        added.Part = ProjectPart::OfList(ProjectList::Silencers);
    }
    return added;
}

AddedSilencer AddChosenSilencer(ProjectDocument& document, std::unique_ptr<VBaseSilencer> silencer)
{
    AddedSilencer added = AddChosenSilencer(document.Project(), std::move(silencer));
    // The document is notified only when a silencer was actually inserted.
    if (added.Silencer)
        document.NotifyChanged(added.Part);
    return added;
}

bool LeaveResults(VProject& project, ResultsExit exit)
{
    // Only a retry keeps the inputs. In room modes with a current chain, the chain is recalculated
    // from PositionIndex, and true tells the document overload to notify.
    project.KeepInputs = exit == ResultsExit::Retry;
    if (!IsRoomMode(project.CalcMode) || !project.CurrentChain())
        return false;
    ScopedCurrentProject current(project);
    project.RecalculateChainFrom(project.PositionIndex);
    return true;
}

bool LeaveResults(ProjectDocument& document, ResultsExit exit)
{
    VProject& project = document.Project();
    const bool recalculated = LeaveResults(project, exit);
    if (recalculated)
        document.NotifyChanged(ProjectPart::OfChain(project.CalcMode, project.System), false);
    return recalculated;
}

ResultMarks MarkResults(VBaseSilencer& s, bool perBand)
{
    ResultMarks marks;
    // The silencer's own LwAfter is judged unless passedlevels holds downstream levels. In that
    // case the per-band check uses those levels, and the total comes from roomresults[0] instead
    // of TotalLwAfter.
    RealSpectrum judged{};
    for (int k = 0; k < BandCount; ++k)
        judged[static_cast<std::size_t>(k)] = s.LwAfter(k);
    const bool downstream = s.passedlevels.has_value();
    if (downstream)
        judged = *s.passedlevels;
    for (int k = 0; k < BandCount; ++k) {
        const auto b = static_cast<std::size_t>(k);
        if (perBand)
            marks.BandOver[b] = judged[b] > s.ReqLwAfter(k);
        const int required = s.ReqAttenuation(k);
        // An attenuation is marked short only where a positive requirement exists.
        marks.AttenuationShort[b] = required > 0 && required > s.Attenuation(k);
    }
    if (!perBand) {
        const double total = downstream ? s.roomresults[0] : s.TotalLwAfter();
        marks.TotalOver = total > s.ReqLwAfterTotal;
    }
    // A pressure requirement of zero or below is treated as absent.
    if (s.ReqPressureDrop > 0)
        marks.PressureOver = s.PressureDrop() > s.ReqPressureDrop;
    return marks;
}

Dimensions DimensionsOf(VBaseSilencer& silencer, DetailsWindow window)
{
    using Slot = DimensionSlot;
    Dimensions d;
    auto& f = d.Fields;
    // The casts are tried in order and the first match decides; a silencer matching none gets no
    // fields.
    if (const auto* bend = dynamic_cast<const VRectBendSilencer*>(&silencer)) {
        const bool list = window == DetailsWindow::SilencerList;
        f = {Field(Slot::Inner, list ? 13040 : 2560, bend->width),
             Field(Slot::Outer, list ? 13030 : 5250, bend->height),
             Field(Slot::Length1, 13050, bend->length1), Field(Slot::Length2, 13060, bend->Length2)};
    } else if (const auto* rect = dynamic_cast<const VBaseRectSilencer*>(&silencer)) {
        f = {Field(Slot::Inner, 2560, rect->width), Field(Slot::Outer, 5250, rect->height),
             Field(Slot::Length1, 13020, rect->length1)};
        // Outside the silencer list, an offset silencer gets its outer width, width + 200, as the
        // third field: a width of 600 shows as 800.
        if (dynamic_cast<const VRectOffsetSilencer*>(rect) && window != DetailsWindow::SilencerList)
            f.insert(f.begin() + 2, Field(Slot::OuterWidth, 2520, rect->width + 200, QStringLiteral(", A")));
        d.BaffleText = BaffleTextOf(*rect, window);
    } else if (const auto* rectCirc = dynamic_cast<const VRectCircSilencer*>(&silencer)) {
        f = {Field(Slot::Inner, 13000, rectCirc->InnerDIM), Field(Slot::Outer, 13300, rectCirc->OuterDIM),
             Field(Slot::Length1, 13020, rectCirc->length1), Field(Slot::Length2, 13310, rectCirc->Width)};
    } else if (const auto* circBend = dynamic_cast<const VCircBendSilencer*>(&silencer)) {
        // A circular bend has no length field.
        f = {Field(Slot::Inner, 13000, circBend->InnerDIM), Field(Slot::Outer, 7540, circBend->OuterDIM)};
    } else if (const auto* circ = dynamic_cast<const VBaseCircSilencer*>(&silencer)) {
        f = {Field(Slot::Inner, 13000, circ->ConnectionDiameter()), Field(Slot::Outer, 7540, circ->OuterDIM),
             Field(Slot::Length1, 13020, circ->length1)};
    }
    return d;
}

QString BaffleTextLabel()
{
    return LanguageText(16330) + QStringLiteral(" (Bt/Bd)");
}

std::optional<InputProblem> SizeProblem(SizeField field, std::optional<int> value, int productId)
{
    const QString& name = FieldName(field);
    // An empty value is input that could not be read as a number.
    if (!value)
        return Refusal(name, QStringLiteral("Value must be numeric!"));
    const int v = *value;
    switch (field) {
    case SizeField::CircLength:
        return LengthProblem(name, v, ShortestCircLength, LongestCircLength);
    case SizeField::RectWidth:
        // The fixed-baffle limit is checked first, then the sized-family limit; other products
        // only need a positive width.
        if (IsFixedBaffleProduct(productId) && v < NarrowestFixedBaffles)
            return LimitProblem(name, TextNarrowFixedBaffles);
        if (IsSizedRectFamily(productId) && v < NarrowestSized)
            return LimitProblem(name, TextWidthBelow500);
        if (v <= 0)
            return AtLeast(name, 1);
        break;
    case SizeField::RectHeight:
        if (v < LowestRect)
            return LimitProblem(name, TextHeightBelow300);
        break;
    case SizeField::RectLength:
        return LengthProblem(name, v, ShortestRectLength, LongestRectLength);
    }
    return std::nullopt;
}

std::optional<InputProblem> ResizeCircular(VBaseSilencer& working, VProject& project,
                                           std::optional<int> length, std::optional<int> diameter)
{
    // Only silencers with a sized family record may be resized; the refusal is reported on the
    // length field.
    if (!working.HasSizedFamilyRecord())
        return Refusal(FieldName(SizeField::CircLength),
                       QStringLiteral("%1 is not built to size").arg(working.productname));
    const int id = working.AssignedProductId();
    if (length)
        if (auto problem = SizeProblem(SizeField::CircLength, length, id))
            return problem;
    // The length and then the diameter are checked before anything changes, so a refusal leaves
    // the working silencer as it was.
    if (diameter && !ValidSizedDiameter(id, *diameter, false))
        return Refusal(QStringLiteral("EditCircSilencerInnerDim"),
                       QStringLiteral("Connection diameter %1 mm: %2 is built in %3 mm")
                           .arg(*diameter)
                           .arg(working.productname, NumberListText(SizedFamilyDiameters(id))));
    if (diameter) {
        // Inner and outer diameters are both set to the connection diameter.
        working.SetInnerDiameter(*diameter);
        working.SetOuterDiameter(*diameter);
    }
    if (length)
        working.SetLength(*length);
    Recompute(working, project);
    return std::nullopt;
}

std::optional<InputProblem> ResizeRect(VBaseRectSilencer& working, VProject& project, const RectSize& size)
{
    const int id = working.AssignedProductId();
    // Width, height and length are all checked before the silencer is touched.
    if (auto problem = FirstProblem({SizeProblem(SizeField::RectWidth, size.Width, id),
                                     SizeProblem(SizeField::RectHeight, size.Height, id),
                                     SizeProblem(SizeField::RectLength, size.Length, id)}))
        return problem;
    const int count = size.Arrangement.count;
    // The gap is the width per baffle minus the baffle thickness, rounded half to even: 1200 mm
    // with 4 baffles of 100 mm gives 300 - 100 = 200 mm. A count of 0 gives 0 and is refused.
    const int gap =
        count > 0 ? RoundHalfEven(static_cast<double>(size.Width) / count - size.Arrangement.thickness) : 0;
    if (gap <= 0)
        return Refusal(
            QStringLiteral("CmBaffleInfo"),
            QStringLiteral("The baffle arrangement leaves no air gap at a width of %1 mm").arg(size.Width));
    // Sizes are written only after every check has passed; the gap is set after the arrangement is
    // taken.
    working.width = size.Width;
    working.height = size.Height;
    working.SetLength(size.Length);
    working.TakeArrangement(size.Arrangement);
    working.SetGap(gap);
    Recompute(working, project);
    return std::nullopt;
}

QString FamilyProductKey(const QString& code)
{
    static const std::pair<const char*, const char*> Families[] = {{"GHA", "18166:-1:0:-1:-1:-1"},
                                                                   {"KWM", "97159:-1:0:-1:-1:-1"},
                                                                   {"KWMT", "97158:-1:0:-1:-1:-1"},
                                                                   {"KWMP", "97160:-1:0:-1:-1:-1"}};
    // An unlisted code falls back to the last key.
    for (const auto& [family, key] : Families)
        if (code == QLatin1String(family))
            return QLatin1String(key);
    return QStringLiteral("111935:-1:0:-1:-1:-1");
}

std::unique_ptr<VBaseRectSilencer> FamilySilencer(const QString& code, const tStringHash& store,
                                                  VProject& project)
{
    std::unique_ptr<VBaseRectSilencer> silencer;
    // Only KWMP makes an offset silencer; every other code makes a straight one.
    if (code == QLatin1String("KWMP"))
        silencer = std::make_unique<VRectOffsetSilencer>();
    else
        silencer = std::make_unique<VRectSilencer>();
    // When the key is not in the store, the silencer is returned without a product but still takes
    // the replaced component's label.
    if (const VHashProduct* product = store.FindProduct(FamilyProductKey(code))) {
        ScopedCurrentProject current(project);
        silencer->AssignProduct(product);
        silencer->TakeProjectInputs();
    }
    TakeReplacedLabel(project, *silencer);
    return silencer;
}

bool HasFixedBaffles(int productId)
{
    return IsFixedBaffleProduct(productId);
}

QString ArrangementItemText(int productId, const VCodeObj& arrangement)
{
    // Fixed-baffle products show the arrangement's plain name; other products show its display
    // text.
    return IsFixedBaffleProduct(productId) ? arrangement.name : arrangement.DisplayText();
}

} // namespace zs
