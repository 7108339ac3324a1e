/*
 * Gives every silencer its product assignment, its copy of the project inputs and its requirement
 * checks. AssignProduct keeps a private copy of the product record, and the diameter lookups, the
 * duct pressure drop and the exchange record's product id all depend on it. TakeProjectInputs
 * copies units, flow, per-band inputs and requirements from the current project state, which
 * AttenuationMet and GenerationMet then compare band by band. In the room modes RequirementTest
 * pushes this silencer's output down the current chain, recording the levels passed on. It then
 * judges the last component reached, or the silencer itself, against the total or per-band
 * requirement.
 */
#include "components/basesilencer.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/circsilencer.h"
#include "components/componentxml.h"
#include "library/libraryfile.h"
#include "library/product.h"
#include "library/productnumbers.h"
#include "library/productqueries.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "room/local.h"
#include "xml/xmlutil.h"

#include <algorithm>
#include <array>

namespace zs {

namespace {

// Diameter tables of the sized circular families: connection diameter -> the other one.
constexpr std::array<std::pair<int, int>, 8> OuterToInner112481{
    {{125, 80}, {160, 112}, {200, 150}, {250, 200}, {315, 250}, {400, 300}, {500, 400}, {630, 500}}};
constexpr std::array<std::pair<int, int>, 8> InnerToOuter112529{
    {{100, 200}, {125, 224}, {160, 280}, {200, 300}, {250, 355}, {315, 450}, {400, 500}, {500, 600}}};
constexpr std::array<std::pair<int, int>, 8> InnerToOuter112530{
    {{100, 150}, {125, 180}, {160, 224}, {200, 250}, {250, 300}, {315, 400}, {400, 450}, {500, 560}}};

// The table's value for `key`, or `fallback` when the key is not in it.
template <std::size_t N> int Lookup(const std::array<std::pair<int, int>, N>& table, int key, int fallback)
{
    // A linear search on the key column: Lookup(OuterToInner112481, 160, 160) gives 112, while a
    // key of 180, which is not in the table, gives the fallback 180.
    const auto it =
        std::find_if(table.begin(), table.end(), [key](const auto& row) { return row.first == key; });
    return it == table.end() ? fallback : it->second;
}

// Any placement other than the four named ones returns the text passed in `current`, so an
// unrecognised placement keeps the stored text instead of blanking it.
QString PlacementText(PlacementCode placement, const QString& current)
{
    switch (placement) {
    case PlacementCode::Exhaust:
        return LanguageText(4540);
    case PlacementCode::Supply:
        return LanguageText(4530);
    case PlacementCode::Intake:
        return LanguageText(5600);
    case PlacementCode::Outtake:
        return LanguageText(1610);
    default:
        return current;
    }
}

// What LwAfter gives in every band (a fan gives its level without storing it).
RealSpectrum BandLevelsAfter(VBaseComponent& component)
{
    RealSpectrum levels{};
    for (int k = 0; k < BandCount; ++k)
        levels[static_cast<std::size_t>(k)] = component.LwAfter(k);
    return levels;
}

} // namespace

VBaseSilencer::VBaseSilencer()
{
    label = LanguageText(7160);
    gapsized = false;
    IsInserted = 0;
}

VBaseSilencer::~VBaseSilencer() = default;

double VBaseSilencer::ReferenceFlow()
{
    return 0;
}

int VBaseSilencer::BaffleThicknessOf()
{
    return bafflethickness;
}

void VBaseSilencer::SetBaffleThickness(int mm)
{
    bafflethickness = mm;
}

void VBaseSilencer::BuildAcadText()
{
    acad = StripBlanks(ModelText());
}

void VBaseSilencer::AssignProduct(const VHashProduct* record)
{
    // A null record leaves every field unchanged, including any record assigned earlier.
    if (!record)
        return;
    productkey = ProductKey(*record);
    // Replaces and releases any previous owned copy.
    record_ = CopyProduct(*record);
    const VProjectState* project = CurrentState();
    if (project)
        flow = project->AirFlow;
    modelname = record->ModelName;
    productname = record->ProductName;
    // An empty class name keeps the silencer's own classtype.
    if (!record->ClassName.isEmpty())
        classtype = record->ClassName;
    productdesc = record->Description;
    SetPrice(record->Price);
    // Rounded half to even to whole mm, so 50.5 gives 50 and 51.5 gives 52.
    bafflethickness = RoundHalfEven(record->BaffleThickness);
    // Only the first three characters count, compared case-insensitively, so "yes" or "YES, 100"
    // turn the option on. With the option on, length1 grows by 100 through SetLength in every mode
    // except QuickList, and also when there is no current project.
    lengthoption = record->LengthOption.left(3).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    // Calculation mode 1 keeps the length as it is.
    if (lengthoption && !(project && project->CalcMode == CalculationMode::QuickList))
        SetLength(length1 + 100);
}

void VBaseSilencer::TakeProjectInputs()
{
    const VProjectState* project = CurrentState();
    // Without a current project every input keeps its previous value.
    if (!project)
        return;
    currentnoiseunit = project->NoiseUnit();
    currentflowunit = project->FlowUnit();
    currentpaunit = project->PressureUnit();
    selectedfan = project->FanName;
    pafactor = project->PaFactor;
    placementtxt = PlacementText(project->Placement, placementtxt);
    flow = project->AirFlow;
    // The four per-band arrays are filled from the same band index.
    for (std::size_t k = 0; k < BandCount; ++k) {
        lwbefore[k] = project->LwBefore[k];
        reqattenuation[k] = project->AttenuationReq[k];
        reqlwafter[k] = project->LwAfterReq[k];
        reqsoundgeneration[k] = project->GenerationReq[k];
    }
    // In QuickList mode the requirements are set to fixed values (0 pressure drop, 999 total) and
    // are not taken from the project.
    if (project->CalcMode == CalculationMode::QuickList) {
        ReqPressureDrop = 0;
        ReqLwAfterTotal = 999;
    } else {
        ReqPressureDrop = project->MaxPressure;
        ReqLwAfterTotal = project->TotalLwAfterReq;
    }
    reqnoisesum = project->WeightedLwBefore();
}

bool VBaseSilencer::AttenuationMet() const
{
    const VProjectState* project = CurrentState();
    // With no project there is nothing to meet, so the test passes.
    if (!project)
        return true;
    // Stops at the first band below its requirement; a band equal to its requirement passes.
    for (int k = 0; k < BandCount; ++k)
        if (Attenuation(k) < project->AttenuationReqAt(k))
            return false;
    return true;
}

bool VBaseSilencer::GenerationMet() const
{
    const VProjectState* project = CurrentState();
    if (!project)
        return true;
    // Stops at the first band above the allowed value; a band equal to the allowed value passes.
    for (int k = 0; k < BandCount; ++k)
        if (SoundGeneration(k) > project->GenerationReqAt(k))
            return false;
    return true;
}

bool VBaseSilencer::RequirementTest(bool check)
{
    const VProjectState* project = CurrentState();
    VBaseComponent* judged = this;
    // Cleared first, so levels from an earlier test never survive a test that judges this silencer
    // itself.
    passedlevels.reset();
    if (project && IsRoomMode(project->CalcMode)) {
        if (VBaseList* chain = CurrentChain()) {
            VBaseComponent* previous = this;
            // Starts just after the project's position index, clamped to 0 when negative. It ends
            // at the chain's end or at the first VDummyLocal entry, which is not processed itself.
            for (int i = std::max(project->PositionIndex + 1, 0); i < chain->Count(); ++i) {
                VBaseComponent* component = chain->At(i);
                if (component->classtype == QLatin1String("VDummyLocal"))
                    break;
                // Each component's input comes from the one before it, starting with this
                // silencer, so the order of the chain decides the result.
                component->TakeInputFrom(*previous);
                if (dynamic_cast<VBaseSilencer*>(component))
                    for (int k = 0; k < BandCount; ++k)
                        component->LwAfterKeepingEmptyBands(k);
                RecordPassedLevel(*component);
                previous = component;
                // After the loop, judged is the last component processed, or this silencer when
                // none was processed.
                judged = component;
            }
        }
    }
    // The chain is propagated and recorded even when no check is asked for; only the judgement is
    // skipped.
    if (!check || !project)
        return true;
    // When the project's noise unit text yields no level unit, the test passes without comparing
    // anything.
    if (!LevelUnitFromText(project->NoiseUnit()))
        return true;
    if (project->ReqPerBand) {
        // The judged component's LwAfter values are compared per band, and every band must be at
        // or below its requirement.
        const RealSpectrum levels = BandLevelsAfter(*judged);
        bool met = true;
        for (int k = 0; k < BandCount; ++k)
            met = met && levels[static_cast<std::size_t>(k)] <= project->LwAfterReqAt(k);
        // When another component was judged, its bands replace the levels recorded during
        // propagation; when this silencer was judged, passedlevels stays empty.
        if (judged != this)
            passedlevels = levels;
        return met;
    }
    // roomresults[0] holds the total recorded for the last component reached (the room's total
    // when that was a terminal device). A level of 35.0 against a requirement of 35 passes,
    // because the comparison is <=.
    const double level = judged == this ? TotalLwAfter() : roomresults[0];
    return level <= project->TotalLwAfterReq;
}

void VBaseSilencer::RecordPassedLevel(VBaseComponent& component)
{
    // Room devices hand over to the room's results; every other component records its own total
    // and band levels.
    if (component.IsRoomDevice()) {
        RecordRoomDeviceLevels(component);
        return;
    }
    roomresults[0] = component.TotalLwAfter();
    passedlevels = BandLevelsAfter(component);
}

// A terminal device brings the chain into the room (its input has just been
// handed to the room's device list): the silencer is judged by the room's
// resulting level, and records the room's total of its side (supply in the third
// room result, exhaust in the second).
void VBaseSilencer::RecordRoomDeviceLevels(VBaseComponent& device)
{
    VLocal* room = CurrentRoom();
    const VProjectState* project = CurrentState();
    // Without a room or a project the device is recorded like any other component.
    if (!room || !project) {
        roomresults[0] = device.TotalLwAfter();
        passedlevels = BandLevelsAfter(device);
        return;
    }
    roomresults[0] = room->TotalLevel();
    RealSpectrum levels{};
    for (int k = 0; k < BandCount; ++k)
        levels[static_cast<std::size_t>(k)] = room->TotalLp(k);
    passedlevels = levels;
    // Any other system side leaves roomresults[1] and roomresults[2] as they were.
    if (project->System == SystemSide::Supply)
        roomresults[2] = room->SupplyLevelTotal();
    else if (project->System == SystemSide::Exhaust)
        roomresults[1] = room->ExhaustLevelTotal();
}

int VBaseSilencer::AssignedProductId() const
{
    return record_ ? record_->ProductId : -1;
}

bool VBaseSilencer::HasSizedFamilyRecord() const
{
    return record_ && IsSizedFamily(record_->ProductId);
}

void VBaseSilencer::SetInnerDiameter(int d)
{
    // Only circular silencers with an assigned record take a diameter; otherwise the call changes
    // nothing.
    auto* circular = dynamic_cast<VBaseCircSilencer*>(this);
    if (!record_ || !circular)
        return;
    // For SizedCircLargeProductId the given diameter maps through the table, so 160 gives 112, and
    // a diameter not in the table, such as 180, is used as is. Every other product takes d
    // directly.
    circular->InnerDIM = record_->ProductId == SizedCircLargeProductId ? Lookup(OuterToInner112481, d, d) : d;
}

void VBaseSilencer::SetOuterDiameter(int d)
{
    auto* circular = dynamic_cast<VBaseCircSilencer*>(this);
    if (!record_ || !circular)
        return;
    // Keyed by the current InnerDIM and not by d, so SetInnerDiameter must run first. For example,
    // InnerDIM 200 gives 300 for SizedCirc50ProductId and 250 for SizedCirc25ProductId; d is used
    // when InnerDIM is not in the table.
    if (record_->ProductId == SizedCirc50ProductId)
        circular->OuterDIM = Lookup(InnerToOuter112529, circular->InnerDIM, d);
    else if (record_->ProductId == SizedCirc25ProductId)
        circular->OuterDIM = Lookup(InnerToOuter112530, circular->InnerDIM, d);
    else
        circular->OuterDIM = d;
}

double VBaseSilencer::DuctPressureDrop(double q)
{
    // This cast is to VCircSilencer, unlike the VBaseCircSilencer cast in the diameter setters, so
    // only that class yields a drop.
    auto* circular = dynamic_cast<VCircSilencer*>(this);
    if (!record_ || !circular)
        return 0;
    const int id = record_->ProductId;
    if (!IsSizedFamily(id))
        return 0;
    // The loss methods run with flow set to q, and the stored flow is restored afterwards, so the
    // call leaves the silencer's own flow unchanged.
    const double saved = flow;
    flow = q;
    // SizedCircLargeProductId adds the inlet and expansion losses to the friction loss; the other
    // sized families count friction only.
    const double drop = id == SizedCircLargeProductId
                            ? circular->InletLoss() + circular->ExpansionLoss() + circular->FrictionLoss()
                            : circular->FrictionLoss();
    flow = saved;
    return drop;
}

void VBaseSilencer::CopySilencerTo(VBaseSilencer& target) const
{
    // Order matters: the common fields and silencer fields are copied first, then AssignProduct
    // overwrites what it takes from the record (product texts, price, key, the rounded baffle
    // thickness, lengthoption).
    CopyTo(target);
    CopySilencerFieldsTo(target);
    // Without an own record, the target's record is left as it was.
    if (record_) {
        target.AssignProduct(record_.get());
        // The assignment sets the project's flow and, for products with the
        // length option, lengthens the silencer; a copy keeps what it copied
        // (through SetLength, so that lengths derived from it follow).
        target.flow = flow;
        target.SetLength(length1);
    }
}

void VBaseSilencer::CopySilencerFieldsTo(VBaseSilencer& target) const
{
    target.bafflethickness = bafflethickness;
    target.FireclassE = FireclassE;
    target.FireClassESafe = FireClassESafe;
    target.FireClassEI = FireClassEI;
    target.FireClassEISafe = FireClassEISafe;
    target.flow = flow;
    target.ReqPressureDrop = ReqPressureDrop;
    target.ReqLwAfterTotal = ReqLwAfterTotal;
    target.selectedfan = selectedfan;
    target.placementtxt = placementtxt;
    target.kinlet = kinlet;
    target.reqnoisesum = reqnoisesum;
    target.pafactor = pafactor;
    target.IsInserted = IsInserted;
    target.cappedbands = cappedbands;
}

QString VBaseSilencer::WriteExchangeRecord(const QString& fileText)
{
    const VProjectState* project = CurrentState();
    // The base record comes first; the silencer then appends its product id and the project's
    // requested set.
    QString record = VBaseComponent::WriteExchangeRecord(fileText);
    // A silencer without a record writes -1.
    record += ExchangeLine(QStringLiteral("HID"), QString::number(AssignedProductId()));
    // Without a project, the SET line is written empty.
    record += ExchangeLine(QStringLiteral("SET"), project ? project->RequestedSet : QString());
    return record;
}

void VBaseSilencer::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseComponent::WriteXml(document, element);
    auto text = [&](const char* name, const QString& value) {
        element.appendChild(AddXmlElement(document, name, value));
    };
    // Key names must match those ReadXml reads; ReqLwAfterTotal is stored under "ReqLwAfter".
    text("acad", acad);
    text("selectedfan", selectedfan);
    text("placementtxt", placementtxt);
    text("bafflethickness", QString::number(bafflethickness));
    text("FireclassE", QString::number(FireclassE));
    text("FireClassEI", QString::number(FireClassEI));
    text("FireClassEISafe", QString::number(FireClassEISafe));
    text("FireClassESafe", QString::number(FireClassESafe));
    text("ReqLwAfter", FormatReal(ReqLwAfterTotal));
    text("ReqPressureDrop", FormatReal(ReqPressureDrop));
    text("kinlet", FormatReal(kinlet));
    text("reqnoisesum", FormatReal(reqnoisesum));
    text("pafactor", FormatReal(pafactor));
    text("IsInserted", QString::number(IsInserted));
}

void VBaseSilencer::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseComponent::ReadXml(element, context);
    auto text = [&](const char* name, QString& target) { componentxml::ReadText(element, name, target); };
    auto real = [&](const char* name, double& target) { componentxml::ReadReal(element, name, target); };
    auto integer = [&](const char* name, int& target) { componentxml::ReadInteger(element, name, target); };
    text("acad", acad);
    text("selectedfan", selectedfan);
    text("placementtxt", placementtxt);
    integer("bafflethickness", bafflethickness);
    integer("FireclassE", FireclassE);
    integer("FireClassEI", FireClassEI);
    integer("FireClassEISafe", FireClassEISafe);
    integer("FireClassESafe", FireClassESafe);
    real("ReqLwAfter", ReqLwAfterTotal);
    real("ReqPressureDrop", ReqPressureDrop);
    real("kinlet", kinlet);
    real("reqnoisesum", reqnoisesum);
    // Read into a local that starts at 0, so a stored 0, or a read that leaves the local at 0,
    // gives the default 1 rather than a zero factor.
    double factor = 0;
    real("pafactor", factor);
    pafactor = factor == 0 ? 1 : factor;
    // For files older than version 19, IsInserted keeps its current value (0 after construction).
    if (context.FileVersion >= 19)
        integer("IsInserted", IsInserted);
}

} // namespace zs
