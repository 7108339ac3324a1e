/*
 * Turns one selection request, given as options rather than window controls, into project inputs
 * and runs the matching catalogue search. Validate checks option combinations and value ranges
 * without a project, and CatalogueProblem checks diameters and product sets against the store.
 * Apply then checks flow, pressure, placement and chain position, and only after every check
 * writes units, kind key, placement, requirement, size and lengths into the project. Search reads
 * the connection diameter that Apply stored, may replace it for a circular request, and hands the
 * project to the search of the window.
 */
#include "selection/selectioninput.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "acoustics/units.h"
#include "project/project.h"
#include "project/recalc.h"

namespace zs {

namespace {

// The allowed flow noise when none is given: no limit, dB in every band.
constexpr int NoNoiseLimit = 99;

// The first cleaning option of the request window.
constexpr int TextFirstCleanOption = 13130;

// Wraps a Latin-1 literal as the message of an incomplete-input problem that puts the focus on
// `field`.
InputProblem Incomplete(const QString& field, const char* message)
{
    return IncompleteInput(field, QString::fromLatin1(message));
}

// The command of a window: "select lw", "select att", "select request".
QString WindowCommand(SelectionWindow window)
{
    // SoundPower breaks out of the switch so that it shares the final return with any value
    // outside the enum.
    switch (window) {
    case SelectionWindow::Attenuation:
        return QStringLiteral("select att");
    case SelectionWindow::Request:
        return QStringLiteral("select request");
    case SelectionWindow::SoundPower:
        break;
    }
    return QStringLiteral("select lw");
}

// Both rectangular kinds, straight and bend, take width and height; the circular kinds take a
// connection diameter instead.
bool IsRectangular(SilencerKind kind)
{
    return kind == SilencerKind::Rect || kind == SilencerKind::RectBend;
}

bool KnownFlowUnit(const QString& unit)
{
    // Matching is exact and case-sensitive; "m3/h" and the spelling with a superscript three are
    // both accepted.
    return unit == u"l/s" || unit == u"m3/h" || unit == u"m\u00B3/h" || unit == u"cfm";
}

// The button that stores a placement.
QString PlacementButton(PlacementCode placement)
{
    // Any other code, such as none, gives an empty control name, so a refusal for it moves the
    // focus nowhere.
    switch (placement) {
    case PlacementCode::Exhaust:
        return QStringLiteral("BtnExhaust");
    case PlacementCode::Supply:
        return QStringLiteral("BtnSupply");
    case PlacementCode::Intake:
        return QStringLiteral("BtnIntake");
    case PlacementCode::Outtake:
        return QStringLiteral("BtnOutTake");
    default:
        return {};
    }
}

CalculationMode WindowMode(SelectionWindow window)
{
    // As in WindowCommand, SoundPower and any unmatched value end at the sound power mode.
    switch (window) {
    case SelectionWindow::Attenuation:
        return CalculationMode::Attenuation;
    case SelectionWindow::Request:
        return CalculationMode::DraftixRequest;
    case SelectionWindow::SoundPower:
        break;
    }
    return CalculationMode::SoundPower;
}

// A rating requirement stands for its curve in every band.
void FillRatingCurve(VProject& project)
{
    // Only a total NR or NC requirement is spread. A per-band requirement is already filled, and
    // other units keep their bands. Each band k gets the rating curve's level at the total,
    // rounded half to even.
    if (project.ReqPerBand || (project.Unit() != LevelUnit::NR && project.Unit() != LevelUnit::NC))
        return;
    for (int k = 0; k < BandCount; ++k)
        project.SetLwAfterReqAt(k, RoundHalfEven(CurveLevel(k, project.TotalLwAfterReq)));
}

} // namespace

QString WindowKindKey(SelectionWindow window, SilencerKind kind)
{
    // Only the request window uses the short keys; the two selection windows store the long key.
    if (window != SelectionWindow::Request)
        return SilencerKindKey(kind);
    switch (kind) {
    case SilencerKind::Circ:
        return QStringLiteral("C");
    case SilencerKind::CircBend:
        return QStringLiteral("CB");
    case SilencerKind::Rect:
        return QStringLiteral("R");
    case SilencerKind::RectBend:
        return QStringLiteral("RB");
    }
    // Reached only by a value outside the enum; the key is then empty.
    return {};
}

std::unique_ptr<VProject> NewSelectionProject(SelectionWindow window)
{
    // The window's calculation mode is set here. dB(A) stays the noise unit unless Apply receives
    // another one.
    auto project = std::make_unique<VProject>();
    project->SetNoiseUnit(QStringLiteral("dB(A)"));
    project->CalcMode = WindowMode(window);
    return project;
}

// Conflicting combinations are checked before any value, so a pair of clashing options is reported
// even when one of them is also out of range.
std::optional<InputProblem> SelectionInput::Validate() const
{
    const bool rectangular = IsRectangular(Kind);
    const bool request = Window == SelectionWindow::Request;
    const QString l1Field = request ? QStringLiteral("EditL1") : QStringLiteral("CmbL1");
    const QString l2Field = request ? QStringLiteral("EditL2") : QStringLiteral("CmbL2");
    const QString widthField = QStringLiteral("EditRectWidth");
    const QString heightField = QStringLiteral("EditHeight");
    const QString diameterField = QStringLiteral("cmbconn");

    // The requirement.
    if (LwAfterTotal && LwAfterBands)
        return Incomplete(QStringLiteral("LwAfterSum"),
                          "give the requirement either as --lwafter TOTAL or as --lwafter-bands a,...,h");
    // The request window alone refuses both forms. Apply takes the bands when they are given and
    // otherwise derives the bands from the attenuation, so the second form would be silently
    // dropped.
    if (request && LwAfterBands && RequiredAttenuation)
        return Incomplete(QStringLiteral("LwA63"),
                          "give the requirement either as --lwafter-bands a,...,h or as --reqatt a,...,h");
    // In a room the requirement comes from the room.
    if (Window == SelectionWindow::SoundPower && !ChainPosition && !LwAfterTotal && !LwAfterBands)
        return Incomplete(QStringLiteral("LwAfterSum"),
                          "select lw needs the requirement: --lwafter TOTAL or --lwafter-bands a,...,h");

    // What the kind takes.
    if (!rectangular && (Width || Height))
        return Incomplete(
            Width ? widthField : heightField,
            "--width and --height are for the rectangular kinds; circular kinds take --diameter");
    // Only the straight rectangular kind of the sound power window refuses a size. The search
    // sizes width and height itself, while RectBend still takes them.
    if (Window == SelectionWindow::SoundPower && Kind == SilencerKind::Rect && (Width || Height))
        return Incomplete(Width ? widthField : heightField,
                          "--width and --height have no effect on 'select lw --kind Rect': the search sizes "
                          "both (the selection by attenuation and requests take them)");
    if (rectangular && Diameter)
        return Incomplete(
            diameterField,
            "--diameter is for the circular kinds; rectangular kinds take --width and --height");
    if (!rectangular && !Diameter)
        return Incomplete(diameterField, "the circular kinds need the connection diameter: --diameter D");
    // The focus goes to height when only the width was given, and to width in every other case,
    // including when neither was given.
    if (request && rectangular && (!Width || !Height))
        return Incomplete(Width ? heightField : widthField,
                          "a rectangular request needs the duct size: --width W --height H");
    // Circular bends are refused a first length only. Every kind but RectBend is refused a second
    // leg in the next check.
    if (Kind == SilencerKind::CircBend && Length)
        return Incomplete(l1Field, "circular bends have no length to choose; leave out --length");
    if (Kind != SilencerKind::RectBend && Length2)
        return Incomplete(l2Field, "--length2 is the second leg of a rectangular bend");
    // An exact length has nothing to be exact about without one; TriedLengths then tries the limit
    // alone.
    if (ExactLength && !Length)
        return Incomplete(QStringLiteral("Chklength"), "--exact-length needs --length");
    if (!rectangular && (PaFactor || RoundInlet))
        return Incomplete(PaFactor ? QStringLiteral("CmbPaFactor") : QStringLiteral("ChkRoundinlet"),
                          "--pafactor and --round-inlet are for the rectangular kinds");

    // Values.
    if (PaFactor && !(*PaFactor > 0))
        return RefusedInput(QStringLiteral("CmbPaFactor"), QStringLiteral("--pafactor must be above 0"));
    // A null unit means none was given and the project's unit is used later. An empty but non-null
    // text is checked and refused.
    if (!FlowUnit.isNull() && !KnownFlowUnit(FlowUnit))
        return RefusedInput(QString(),
                            QStringLiteral("--flow-unit takes l/s, m3/h or cfm, not \"%1\"").arg(FlowUnit));
    if (auto problem = LevelUnitProblem(NoiseUnit))
        return problem;
    // A search at no flow finds nothing worth having; in a room the chain supplies it.
    std::optional<InputProblem> noFlow;
    // A chain position supplies the flow from the chain, so only a search without one needs
    // --flow. This problem is listed after every range check.
    if (!Flow && !ChainPosition)
        noFlow = IncompleteInput(
            QStringLiteral("EditFlow"),
            QStringLiteral("%1 needs the flow: --flow Q%2")
                .arg(WindowCommand(Window),
                     Window == SelectionWindow::SoundPower
                         ? QStringLiteral(" (or --project FILE --position N, whose chain supplies it)")
                         : QString()));
    return FirstProblem({
        SpectrumProblem(QStringLiteral("LwB"), QStringLiteral("--lwbefore"), LwBefore, LevelRange),
        RangeProblem(QStringLiteral("LwAfterSum"), QStringLiteral("--lwafter"), LwAfterTotal,
                     RequirementRange),
        SpectrumProblem(QStringLiteral("LwA"), QStringLiteral("--lwafter-bands"), LwAfterBands, LevelRange),
        SpectrumProblem(QStringLiteral("Att"), QStringLiteral("--reqatt"), RequiredAttenuation, LevelRange),
        SpectrumProblem(QStringLiteral("N"), QStringLiteral("--maxnoise"), MaxNoise, LevelRange),
        RangeProblem(diameterField, QStringLiteral("--diameter"), Diameter, SizeRange),
        RangeProblem(widthField, QStringLiteral("--width"), Width, SizeRange),
        RangeProblem(heightField, QStringLiteral("--height"), Height, SizeRange),
        RangeProblem(l1Field, QStringLiteral("--length"), Length, LengthRange),
        RangeProblem(l2Field, QStringLiteral("--length2"), Length2, LengthRange),
        RangeProblem(QStringLiteral("CmbPaFactor"), QStringLiteral("--pafactor"), PaFactor, PaFactorRange),
        noFlow,
    });
}

std::optional<InputProblem> SelectionInput::CatalogueProblem(const tStringHash& store) const
{
    // Rectangular kinds are sized by the search and have no connection list to check against.
    if (IsRectangular(Kind))
        return std::nullopt;
    const QString kindKey = WindowKindKey(Window, Kind);
    const bool request = Window == SelectionWindow::Request;
    // A straight circular request is searched with the next larger diameter.
    if (Diameter && !(request && Kind == SilencerKind::Circ)) {
        const QList<int> diameters = SearchedDiameters(store, Kind);
        // An empty list means the catalogue has no product of this kind at all.
        if (diameters.isEmpty())
            return RefusedInput(QStringLiteral("cmbconn"),
                                QStringLiteral("--kind %1: the catalogue has no such silencer").arg(kindKey));
        if (!diameters.contains(*Diameter))
            return RefusedInput(QStringLiteral("cmbconn"),
                                QStringLiteral("--diameter %1: no %2 silencer of the catalogue has this "
                                               "connection; they have %3 mm")
                                    .arg(*Diameter)
                                    .arg(kindKey, NumberListText(diameters)));
    }
    if (request) {
        const QStringList sets = ProductSets(store, Kind);
        if (!sets.contains(RequestedSet)) {
            QStringList named;
            for (const QString& set : sets)
                named.append(set.isEmpty() ? QStringLiteral("none") : QStringLiteral("\"%1\"").arg(set));
            const QString known = named.isEmpty()
                                      ? QStringLiteral("there are none")
                                      : QStringLiteral("the sets are ") + named.join(QStringLiteral(", "));
            // A missing --set is incomplete rather than wrong, but only when no product of the
            // kind lies outside every set.
            if (RequestedSet.isEmpty())
                return IncompleteInput(
                    QString(),
                    QStringLiteral("select request --kind %1 needs --set: every %1 silencer of the catalogue "
                                   "is in a product set; %2")
                        .arg(kindKey, known));
            return RefusedInput(
                QString(), QStringLiteral("--set \"%1\": no %2 silencer of the catalogue is in this product "
                                          "set; %3")
                               .arg(RequestedSet, kindKey, known));
        }
    }
    return std::nullopt;
}

std::optional<InputProblem> SelectionInput::Apply(VProject& project) const
{
    ScopedCurrentProject current(project);
    const bool room = IsRoomMode(project.CalcMode);
    // Only room and surroundings projects have chains; a position in any other project is refused
    // before anything is checked or stored.
    if (ChainPosition && !room)
        return RefusedInput(
            QString(), QStringLiteral("%1 is not a room project (calculation mode %2); --project takes the "
                                      "project of a room or of the surroundings")
                           .arg(project.FileName)
                           .arg(CodeNumber(project.CalcMode)));
    // Flow and pressure in the units they are entered in.
    const QString flowUnit = FlowUnit.isNull() ? project.FlowUnit() : FlowUnit;
    const QString pressureUnit = PressureUnit.isNull() ? project.PressureUnit() : PressureUnit;
    const QString flowField = QStringLiteral("EditFlow");
    const QString flowName = QStringLiteral("--flow");
    // The connection of a circular kind takes the whole flow; a rectangular
    // search sizes its own faces.
    const bool circular = Diameter && !IsRectangular(Kind);
    if (auto problem = FirstProblem(
            {Flow ? RangeProblem(flowField, flowName, *Flow, FlowRange, FlowUnitFactor(flowUnit), flowUnit)
                  : std::nullopt,
             Flow && circular
                 ? CircularFaceProblem(flowField, flowName, QStringLiteral("%1 %2").arg(*Flow).arg(flowUnit),
                                       *Flow * FlowUnitFactor(flowUnit), *Diameter)
                 : std::nullopt,
             MaxPressure
                 ? RangeProblem(QStringLiteral("EditPressure"), QStringLiteral("--pressure"), *MaxPressure,
                                PressureRange, PressureUnitFactor(pressureUnit), pressureUnit)
                 : std::nullopt}))
        return problem;
    // Without an explicit placement, the mode's default is used: outtake in the surroundings,
    // supply otherwise. Without a position, the project's current index is used.
    const PlacementCode placement = Placement.value_or(DefaultPlacement(project.CalcMode));
    const int position = ChainPosition.value_or(project.PositionIndex);
    if (room) {
        if (!PlacementAllowed(project.CalcMode, placement))
            return RefusedInput(
                PlacementButton(placement),
                project.CalcMode == CalculationMode::Room
                    ? QStringLiteral("a room chain takes --placement supply or exhaust")
                    : QStringLiteral("a surroundings chain takes --placement outtake or intake"));
        const VBaseList* chain = project.ChainOf(project.CalcMode, PlacementSystem(placement, Window));
        // A missing chain counts as empty, so any position is refused for it.
        const int count = chain ? chain->Count() : 0;
        if (position >= count)
            return RefusedInput(
                QString(),
                QStringLiteral("--position %1 is not in the chain (%2 components)").arg(position).arg(count));
    }

    // Every refusal returns above this line, so a refused input leaves the project's stored inputs
    // as they were.
    if (!FlowUnit.isNull())
        project.SetFlowUnit(FlowUnit);
    if (!PressureUnit.isNull())
        project.SetPressureUnit(PressureUnit);
    if (!NoiseUnit.isNull())
        project.SetNoiseUnit(NoiseUnit);
    project.SilencerKind = WindowKindKey(Window, Kind);
    StorePlacement(project, placement, Window);

    if (room) {
        // The project is recalculated before the position is taken, so that the component's level
        // after is current. The position is set first because TakeChainPositionInputs reads it.
        // Clearing ReqPerBand first lets that call set a per-band requirement on the exhaust side
        // only. Its result is not needed, since the position was already found in the chain.
        RecalculateProject(project);
        project.PositionIndex = position;
        project.ReqPerBand = false;
        TakeChainPositionInputs(project);
    }

    // Sound power, requirement and flow.
    if (LwBefore)
        project.LwBefore = *LwBefore;
    // The weighted total is recomputed in every case, whether the spectrum came from the option,
    // the chain or the project.
    project.SumLwBefore = project.WeightedLwBefore();
    if (Flow)
        project.SetFlowShown(*Flow);
    if (MaxPressure)
        project.SetMaxPressureShown(*MaxPressure);
    switch (Window) {
    case SelectionWindow::SoundPower:
        if (LwAfterBands) {
            project.ReqPerBand = true;
            project.LwAfterReq = *LwAfterBands;
            project.SumLwAfterReq = project.WeightedLwAfterReq();
            // The total is the weighted band sum truncated toward zero, for example 42.7 gives 42
            // and -3.6 gives -3. Without either option, the requirement stays as the chain or the
            // project left it.
            project.TotalLwAfterReq = TruncTowardZero(project.SumLwAfterReq);
        } else if (LwAfterTotal) {
            project.ReqPerBand = false;
            project.TotalLwAfterReq = *LwAfterTotal;
        }
        // Runs after both branches; with bands given, ReqPerBand is true and the curve is skipped.
        FillRatingCurve(project);
        break;
    case SelectionWindow::Attenuation: {
        WholeSpectrum noLimit;
        noLimit.fill(NoNoiseLimit);
        // Both spectra are always overwritten. A missing attenuation becomes zero in every band,
        // and missing flow noise becomes 99 dB in every band, which means no limit.
        project.AttenuationReq = RequiredAttenuation.value_or(WholeSpectrum{});
        project.GenerationReq = MaxNoise.value_or(noLimit);
        break;
    }
    case SelectionWindow::Request:
        // A request's requirement is always per band. Given bands are taken as they are; otherwise
        // the project derives them from the required attenuation.
        project.ReqPerBand = true;
        project.RequestedSet = RequestedSet;
        project.Cleanable = Cleanable;
        if (LwAfterBands) {
            project.LwAfterReq = *LwAfterBands;
        } else {
            project.AttenuationReq = RequiredAttenuation.value_or(WholeSpectrum{});
            project.DeriveLwAfter();
        }
        break;
    }

    // Size and lengths.
    if (IsRectangular(Kind)) {
        const bool bend = Kind == SilencerKind::RectBend;
        // A missing size falls back to the project's own rectangle, and a missing pressure-drop
        // factor to 1. A missing length searches up to 3000 mm for a straight silencer or 2000 mm
        // per bend leg. L2 is used by bends only.
        project.Width = Width.value_or(project.RectWidth);
        project.Height = Height.value_or(project.RectHeight);
        project.PaFactor = PaFactor.value_or(1.0);
        project.InletCoefficient = InletCoefficient(RoundInlet);
        project.L1 = Length.value_or(bend ? LongestBendLeg : LongestRectLength);
        project.L2 = bend ? Length2.value_or(LongestBendLeg) : 0;
    } else {
        // A length of 0 sets no limit, so every non-zero standard length is tried.
        project.ConnectionDim = Diameter.value_or(0);
        project.PaFactor = 1.0;
        project.L1 = Length.value_or(0);
        project.L2 = 0;
    }
    return std::nullopt;
}

SearchReport SelectionInput::Search(VProject& project, const tStringHash& store) const
{
    if (Window == SelectionWindow::Request) {
        // Only the request window substitutes a diameter. The message is reported and the new
        // diameter stored before the search, so the search and the candidates use it.
        const DiameterChoice choice = ChooseRequestDiameter(store, Kind, project.ConnectionDim);
        if (choice.Substituted) {
            ReportMessage(choice.Message);
            project.ConnectionDim = choice.Diameter;
        }
    }
    SearchOptions options;
    options.ExactLength = ExactLength;
    options.Strict = Strict;
    // Without a chosen option, the first cleaning option of the request window is used, in the
    // current language.
    options.CleanOption = CleanOption.isEmpty() ? LanguageText(TextFirstCleanOption) : CleanOption;
    switch (Window) {
    case SelectionWindow::SoundPower:
        return SearchBySoundPower(project, store, options);
    case SelectionWindow::Attenuation:
        return SearchByAttenuation(project, store, options);
    case SelectionWindow::Request:
        return SearchForRequest(project, store, options);
    }
    // Reached only by a window value outside the enum: the report is default, with Started false
    // and no candidates counted.
    return {};
}

} // namespace zs
