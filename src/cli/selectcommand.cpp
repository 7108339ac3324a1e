// select lw | att | request: the catalogue searches of the selection windows,
// with every input of the windows as an option.

#include "cli.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/recalc.h"
#include "reports/description.h"
#include "selection/search.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace zs::cli {

namespace {

enum class Command
{
    Lw,
    Att,
    Request
};

double RealValue(const QString& name, const QString& text)
{
    double value = 0;
    try {
        ScopedDecimalSeparator point(QLatin1Char('.'));
        value = ParseReal(text.trimmed());
    } catch (const NumberConversionError&) {
        throw InputError(QStringLiteral("%1: \"%2\" is not a number").arg(name, text));
    }
    if (value < 0)
        throw InputError(QStringLiteral("%1: \"%2\" must not be negative").arg(name, text));
    return value;
}

std::optional<double> RealOption(Arguments& args, const QString& name)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    return RealValue(name, text);
}

std::optional<int> IntegerOption(Arguments& args, const QString& name)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw InputError(QStringLiteral("%1: \"%2\" is not a whole number").arg(name, text));
    if (value < 0 || value > 100000)
        throw InputError(QStringLiteral("%1: %2 is outside 0 to 100000").arg(name).arg(value));
    return value;
}

std::optional<WholeSpectrum> SpectrumOption(Arguments& args, const QString& name)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != BandCount)
        throw InputError(
            QStringLiteral("%1 takes eight levels separated by commas (63 Hz to 8 kHz), not \"%2\"")
                .arg(name, text));
    WholeSpectrum bands{};
    for (int k = 0; k < BandCount; ++k) {
        bool ok = false;
        bands[static_cast<std::size_t>(k)] = parts[k].trimmed().toInt(&ok);
        if (!ok)
            throw InputError(QStringLiteral("%1: \"%2\" is not a whole number of dB (band %3 Hz)")
                                 .arg(name, parts[k])
                                 .arg(BandFrequencies[static_cast<std::size_t>(k)]));
    }
    return bands;
}

// Options a command does not take are refused rather than ignored.
void Refuse(Arguments& args, const QStringList& options, const QString& why)
{
    for (const QString& name : options) {
        const bool flag = name == QLatin1String("--exact-length") || name == QLatin1String("--round-inlet") ||
                          name == QLatin1String("--cleanable");
        if (flag ? args.takeFlag(name) : !args.takeOption(name).isNull())
            throw UsageError(QStringLiteral("%1 %2").arg(name, why).toStdString());
    }
}

PlacementCode PlacementOption(const QString& text)
{
    if (text == QLatin1String("supply"))
        return PlacementCode::Supply;
    if (text == QLatin1String("exhaust"))
        return PlacementCode::Exhaust;
    if (text == QLatin1String("intake"))
        return PlacementCode::Intake;
    if (text == QLatin1String("outtake"))
        return PlacementCode::Outtake;
    throw InputError(
        QStringLiteral("--placement takes supply, exhaust, intake or outtake, not \"%1\"").arg(text));
}

template <typename Spectrum> QJsonArray JsonBands(const Spectrum& bands)
{
    QJsonArray array;
    for (const auto value : bands)
        array.append(static_cast<double>(value));
    return array;
}

std::vector<int> PricesOf(const VBaseList& list)
{
    std::vector<int> prices;
    for (const auto& c : list)
        prices.push_back(c->Price());
    return prices;
}

QJsonObject CandidateJson(VBaseSilencer& s, double relativePrice)
{
    QJsonObject o;
    o.insert(QStringLiteral("hkey"), s.productkey);
    o.insert(QStringLiteral("classtype"), s.classtype);
    o.insert(QStringLiteral("productname"), s.productname);
    o.insert(QStringLiteral("length1"), s.length1);
    if (auto* rect = dynamic_cast<VBaseRectSilencer*>(&s)) {
        if (auto* bend = dynamic_cast<VRectBendSilencer*>(rect))
            o.insert(QStringLiteral("Length2"), bend->Length2);
        o.insert(QStringLiteral("width"), rect->width);
        o.insert(QStringLiteral("height"), rect->height);
        o.insert(QStringLiteral("baffledistance"), rect->baffledistance);
        o.insert(QStringLiteral("bafflethickness"), rect->BaffleThicknessOf());
        o.insert(QStringLiteral("code"), rect->code);
    } else if (auto* circ = dynamic_cast<VBaseCircSilencer*>(&s)) {
        o.insert(QStringLiteral("bafflethickness"), circ->BaffleThicknessOf());
        o.insert(QStringLiteral("InnerDIM"), circ->InnerDIM);
        o.insert(QStringLiteral("OuterDIM"), circ->OuterDIM);
    }
    o.insert(QStringLiteral("attenuation"), JsonBands(s.attenuation));
    o.insert(QStringLiteral("soundgeneration"), JsonBands(s.soundgeneration));
    o.insert(QStringLiteral("lwbefore"), JsonBands(s.lwbefore));
    QJsonArray after;
    for (int k = 0; k < BandCount; ++k)
        after.append(s.LwAfter(k));
    o.insert(QStringLiteral("lwafter"), after);
    o.insert(QStringLiteral("sumlwafter"), s.TotalLwAfter());
    o.insert(QStringLiteral("pressure"), s.pressure);
    o.insert(QStringLiteral("velocity"), s.Velocity());
    o.insert(QStringLiteral("price"), s.Price());
    o.insert(QStringLiteral("relativePrice"), relativePrice);
    return o;
}

QJsonArray ListJson(const VBaseList& list)
{
    const std::vector<int> prices = PricesOf(list);
    QJsonArray array;
    for (int i = 0; i < list.Count(); ++i) {
        auto* s = dynamic_cast<VBaseSilencer*>(list.At(i));
        if (s)
            array.append(CandidateJson(*s, RelativePrice(&list, i, prices[static_cast<std::size_t>(i)])));
    }
    return array;
}

// One row of the results table.
struct Row
{
    int index = 0;
    QString name;
    int width = -1; // -1: not rectangular
    int height = -1;
    QString length;
    int price = 0;
    double relativePrice = 0;
    double pressure = 0;
    double after = 0;
    double noise = 0;
    std::array<double, BandCount> bands{};
};

QString Cell(const QString& text, int width, bool left = false)
{
    return left ? text.leftJustified(width) : text.rightJustified(width);
}

// The list as the results window shows it: sorted by width (largest first);
// in the attenuation window by relative price, largest first for accepted
// silencers and smallest first for rejected ones, with the attenuation in the
// band columns.
void PrintTable(const VProject& project, const VBaseList& list, Command command, bool rejected)
{
    const std::vector<int> prices = PricesOf(list);
    std::vector<Row> rows;
    for (int i = 0; i < list.Count(); ++i) {
        auto* s = dynamic_cast<VBaseSilencer*>(list.At(i));
        if (!s)
            continue;
        Row r;
        r.index = i;
        r.name = s->productname;
        r.length = QString::number(s->length1);
        if (auto* rect = dynamic_cast<VBaseRectSilencer*>(s)) {
            r.width = rect->width;
            r.height = rect->height;
            if (auto* bend = dynamic_cast<VRectBendSilencer*>(rect))
                r.length = QStringLiteral("%1+%2").arg(bend->length1).arg(bend->Length2);
        }
        r.price = prices[static_cast<std::size_t>(i)];
        r.relativePrice = RelativePrice(&list, i, r.price);
        r.pressure = s->pressure / project.PressureFactor();
        r.after = s->TotalLwAfter();
        r.noise = s->TotalGeneration();
        for (int k = 0; k < BandCount; ++k)
            r.bands[static_cast<std::size_t>(k)] =
                command == Command::Att ? s->Attenuation(k) : s->LwAfter(k);
        rows.push_back(r);
    }
    if (command == Command::Att)
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return rejected ? a.relativePrice < b.relativePrice : a.relativePrice > b.relativePrice;
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.width > b.width; });

    const QString unit = project.NoiseUnit();
    QStringList header{Cell(QStringLiteral("#"), 3),      Cell(QStringLiteral("Product"), 34, true),
                       Cell(QStringLiteral("Width"), 6),  Cell(QStringLiteral("Height"), 6),
                       Cell(QStringLiteral("Length"), 9), Cell(QStringLiteral("Price"), 6),
                       Cell(project.PressureUnit(), 6)};
    if (command != Command::Att)
        header << Cell(QStringLiteral("After ") + unit, 12) << Cell(QStringLiteral("Noise ") + unit, 12);
    for (const int f : BandFrequencies)
        header << Cell(f >= 1000 ? QStringLiteral("%1k").arg(f / 1000) : QString::number(f), 4);
    std::printf("%s\n", qPrintable(header.join(QLatin1Char(' '))));
    for (const Row& r : rows) {
        const bool noPrice = command == Command::Att ? r.price == 0 : r.price < 1;
        QStringList cells{Cell(QString::number(r.index), 3),
                          Cell(r.name, 34, true),
                          Cell(r.width < 0 ? QStringLiteral("-") : QString::number(r.width), 6),
                          Cell(r.height < 0 ? QStringLiteral("-") : QString::number(r.height), 6),
                          Cell(r.length, 9),
                          Cell(noPrice ? QStringLiteral("-") : QString::number(r.relativePrice, 'f', 1), 6),
                          Cell(QString::number(RoundHalfEven(r.pressure)), 6)};
        if (command != Command::Att)
            cells << Cell(QString::number(RoundHalfEven(r.after)), 12)
                  << Cell(QString::number(RoundHalfEven(r.noise)), 12);
        for (const double b : r.bands)
            cells << Cell(QString::number(RoundHalfEven(b)), 4);
        std::printf("%s\n", qPrintable(cells.join(QLatin1Char(' '))));
    }
}

QString FlowText(const VProject& project)
{
    return QStringLiteral("%1 %2").arg(QString::number(project.FlowShown(), 'g', 6), project.FlowUnit());
}

} // namespace

int RunSelectCommand(Arguments& args, const QString& sub)
{
    Command command;
    if (sub == QLatin1String("lw"))
        command = Command::Lw;
    else if (sub == QLatin1String("att"))
        command = Command::Att;
    else if (sub == QLatin1String("request"))
        command = Command::Request;
    else
        throw UsageError(sub.isEmpty()
                             ? std::string("select needs lw, att or request")
                             : QStringLiteral("unknown select command \"%1\"").arg(sub).toStdString());

    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const bool showRejected = args.takeFlag(QStringLiteral("--rejected"));

    // The kind and its key forms.
    const QString kindText = args.takeOption(QStringLiteral("--kind"));
    const QStringList kindKeys = command == Command::Request
                                     ? QStringList{QStringLiteral("C"), QStringLiteral("CB"),
                                                   QStringLiteral("R"), QStringLiteral("RB")}
                                     : QStringList{QStringLiteral("Circ"), QStringLiteral("CircBend"),
                                                   QStringLiteral("Rect"), QStringLiteral("RectBend")};
    const QString kindKey = kindText.isNull() ? kindKeys.first() : kindText;
    if (!kindKeys.contains(kindKey))
        throw UsageError(QStringLiteral("--kind takes %1, not \"%2\"")
                             .arg(kindKeys.join(QLatin1Char('|')), kindText)
                             .toStdString());
    const SilencerKind kind = *SilencerKindFromKey(kindKey);
    const bool rectangular = kind == SilencerKind::Rect || kind == SilencerKind::RectBend;
    const bool bend = kind == SilencerKind::RectBend;

    // Options of the other windows.
    if (command != Command::Lw)
        Refuse(args, {QStringLiteral("--lwafter"), QStringLiteral("--project"), QStringLiteral("--position")},
               QStringLiteral("is for 'select lw'"));
    if (command == Command::Att)
        Refuse(args, {QStringLiteral("--lwbefore"), QStringLiteral("--lwafter-bands")},
               QStringLiteral("is not an input of the selection by attenuation"));
    else
        Refuse(args, {QStringLiteral("--maxnoise")}, QStringLiteral("is for 'select att'"));
    if (command == Command::Lw)
        Refuse(
            args, {QStringLiteral("--reqatt")},
            QStringLiteral(
                "is for 'select att' and 'select request'; 'select lw' takes --lwafter or --lwafter-bands"));
    if (command != Command::Request)
        Refuse(args, {QStringLiteral("--set"), QStringLiteral("--cleanable")},
               QStringLiteral("is for 'select request'"));

    const std::optional<WholeSpectrum> lwBefore = SpectrumOption(args, QStringLiteral("--lwbefore"));
    const QString lwAfterText = args.takeOption(QStringLiteral("--lwafter"));
    std::optional<int> lwAfterTotal;
    if (!lwAfterText.isNull()) {
        bool ok = false;
        lwAfterTotal = lwAfterText.trimmed().toInt(&ok);
        if (!ok || *lwAfterTotal < 0)
            throw InputError(
                QStringLiteral("--lwafter: \"%1\" is not a whole number of dB").arg(lwAfterText));
    }
    const std::optional<WholeSpectrum> lwAfterBands = SpectrumOption(args, QStringLiteral("--lwafter-bands"));
    const std::optional<WholeSpectrum> reqAtt = SpectrumOption(args, QStringLiteral("--reqatt"));
    const std::optional<WholeSpectrum> maxNoise = SpectrumOption(args, QStringLiteral("--maxnoise"));
    const std::optional<double> flow = RealOption(args, QStringLiteral("--flow"));
    const QString flowUnit = args.takeOption(QStringLiteral("--flow-unit"));
    const std::optional<double> pressure = RealOption(args, QStringLiteral("--pressure"));
    const std::optional<int> diameter = IntegerOption(args, QStringLiteral("--diameter"));
    const std::optional<int> width = IntegerOption(args, QStringLiteral("--width"));
    const std::optional<int> height = IntegerOption(args, QStringLiteral("--height"));
    const std::optional<int> length = IntegerOption(args, QStringLiteral("--length"));
    const std::optional<int> length2 = IntegerOption(args, QStringLiteral("--length2"));
    const bool exact = args.takeFlag(QStringLiteral("--exact-length"));
    const std::optional<double> pafactor = RealOption(args, QStringLiteral("--pafactor"));
    const bool roundInlet = args.takeFlag(QStringLiteral("--round-inlet"));
    const QString placementText = args.takeOption(QStringLiteral("--placement"));
    const QString unit = args.takeOption(QStringLiteral("--unit"));
    const QString projectFile = args.takeOption(QStringLiteral("--project"));
    const QString positionText = args.takeOption(QStringLiteral("--position"));
    const QString requestedSet = args.takeOption(QStringLiteral("--set"));
    const bool cleanable = args.takeFlag(QStringLiteral("--cleanable"));
    args.expectEnd();

    // What the kind needs and what it does not take.
    if (lwAfterTotal && lwAfterBands)
        throw UsageError("give the requirement either as --lwafter TOTAL or as --lwafter-bands a,...,h");
    if (command == Command::Request && lwAfterBands && reqAtt)
        throw UsageError("give the requirement either as --lwafter-bands a,...,h or as --reqatt a,...,h");
    if (command == Command::Lw && projectFile.isEmpty() && !lwAfterTotal && !lwAfterBands)
        throw UsageError("select lw needs the requirement: --lwafter TOTAL or --lwafter-bands a,...,h");
    if (!projectFile.isEmpty() && positionText.isNull())
        throw UsageError("--project needs --position N (the chain position the silencer goes after)");
    if (projectFile.isEmpty() && !positionText.isNull())
        throw UsageError("--position is a chain position of a room project given with --project");
    if (!rectangular && (width || height))
        throw UsageError(
            "--width and --height are for the rectangular kinds; circular kinds take --diameter");
    if (rectangular && diameter)
        throw UsageError("--diameter is for the circular kinds; rectangular kinds take --width and --height");
    if (!rectangular && !diameter)
        throw UsageError("the circular kinds need the connection diameter: --diameter D");
    if (command == Command::Request && rectangular && (!width || !height))
        throw UsageError("a rectangular request needs the duct size: --width W --height H");
    if (kind == SilencerKind::CircBend && length)
        throw UsageError("circular bends have no length to choose; leave out --length");
    if (!bend && length2)
        throw UsageError("--length2 is the second leg of a rectangular bend");
    if (exact && !length)
        throw UsageError("--exact-length needs --length");
    if (!rectangular && (pafactor || roundInlet))
        throw UsageError("--pafactor and --round-inlet are for the rectangular kinds");
    if (pafactor && !(*pafactor > 0))
        throw InputError(QStringLiteral("--pafactor must be above 0"));
    if (!flowUnit.isNull() && flowUnit != QLatin1String("l/s") && flowUnit != QLatin1String("m3/h") &&
        flowUnit != QStringLiteral("m³/h") && flowUnit != QLatin1String("cfm"))
        throw InputError(QStringLiteral("--flow-unit takes l/s, m3/h or cfm, not \"%1\"").arg(flowUnit));
    if (!unit.isNull() && !LevelUnitFromText(unit))
        throw InputError(QStringLiteral("--unit takes dB(A), dB(C), NR or NC, not \"%1\"").arg(unit));
    std::optional<int> position;
    if (!positionText.isNull()) {
        bool ok = false;
        position = positionText.trimmed().toInt(&ok);
        if (!ok || *position < -1)
            throw InputError(
                QStringLiteral("--position: \"%1\" is not a chain position (-1 or more)").arg(positionText));
    }

    // The catalogue first: a new project takes its defaults from it.
    ScopedStores stores;
    LoadSilencerStore(QDir(dataFolder).filePath(QLatin1String(SilencerFileName)));
    const tStringHash& store = *SilencerStore();

    std::unique_ptr<VProject> owned;
    if (!projectFile.isEmpty()) {
        owned = LoadProjectFile(projectFile);
        if (!IsRoomMode(owned->CalcMode))
            throw InputError(
                QStringLiteral("%1 is not a room project (calculation mode %2); --project takes the "
                               "project of a room or of the surroundings")
                    .arg(projectFile)
                    .arg(CodeNumber(owned->CalcMode)));
    } else {
        owned = std::make_unique<VProject>();
        owned->SetNoiseUnit(QStringLiteral("dB(A)"));
        owned->CalcMode = command == Command::Att       ? CalculationMode::Attenuation
                          : command == Command::Request ? CalculationMode::DraftixRequest
                                                        : CalculationMode::SoundPower;
    }
    VProject& project = *owned;
    ScopedCurrentProject current(project);
    const bool room = IsRoomMode(project.CalcMode);
    project.SetFlowUnit(flowUnit.isNull() ? QStringLiteral("l/s") : flowUnit);
    project.SetPressureUnit(QStringLiteral("Pa"));
    if (!unit.isNull())
        project.SetNoiseUnit(unit);
    project.SilencerKind = kindKey;

    // Placement and system, by the window's rules.
    const SelectionWindow window = command == Command::Att       ? SelectionWindow::Attenuation
                                   : command == Command::Request ? SelectionWindow::Request
                                                                 : SelectionWindow::SoundPower;
    PlacementCode placement =
        placementText.isNull() ? (project.CalcMode == CalculationMode::Surroundings ? PlacementCode::Outtake
                                                                                    : PlacementCode::Supply)
                               : PlacementOption(placementText);
    if (room) {
        const bool allowed = project.CalcMode == CalculationMode::Room
                                 ? placement == PlacementCode::Supply || placement == PlacementCode::Exhaust
                                 : placement == PlacementCode::Outtake || placement == PlacementCode::Intake;
        if (!allowed)
            throw InputError(
                project.CalcMode == CalculationMode::Room
                    ? QStringLiteral("a room chain takes --placement supply or exhaust")
                    : QStringLiteral("a surroundings chain takes --placement outtake or intake"));
    }
    StorePlacement(project, placement, window);

    if (room) {
        RecalculateProject(project);
        const VBaseList* chain = project.CurrentChain();
        if (*position >= (chain ? chain->Count() : 0))
            throw InputError(QStringLiteral("--position %1 is not in the chain (%2 components)")
                                 .arg(*position)
                                 .arg(chain ? chain->Count() : 0));
        project.PositionIndex = *position;
        project.ReqPerBand = false;
        TakeChainPositionInputs(project);
    }

    // Sound power, requirement and flow.
    if (lwBefore)
        project.LwBefore = *lwBefore;
    project.SumLwBefore = project.WeightedLwBefore();
    if (flow)
        project.SetFlowShown(*flow);
    if (pressure)
        project.SetMaxPressureShown(*pressure);
    switch (command) {
    case Command::Lw:
        if (lwAfterBands) {
            project.ReqPerBand = true;
            project.LwAfterReq = *lwAfterBands;
            project.SumLwAfterReq = project.WeightedLwAfterReq();
            project.TotalLwAfterReq = static_cast<int>(project.SumLwAfterReq);
        } else if (lwAfterTotal) {
            project.ReqPerBand = false;
            project.TotalLwAfterReq = *lwAfterTotal;
        }
        // A rating requirement stands for its curve in every band.
        if (!project.ReqPerBand && (project.Unit() == LevelUnit::NR || project.Unit() == LevelUnit::NC))
            for (int k = 0; k < BandCount; ++k)
                project.SetLwAfterReqAt(k, RoundHalfEven(CurveLevel(k, project.TotalLwAfterReq)));
        break;
    case Command::Att:
        project.AttenuationReq = reqAtt.value_or(WholeSpectrum{});
        project.GenerationReq = maxNoise.value_or(WholeSpectrum{99, 99, 99, 99, 99, 99, 99, 99});
        break;
    case Command::Request:
        project.ReqPerBand = true;
        project.RequestedSet = requestedSet;
        project.Cleanable = cleanable;
        if (lwAfterBands) {
            project.LwAfterReq = *lwAfterBands;
        } else {
            project.AttenuationReq = reqAtt.value_or(WholeSpectrum{});
            project.DeriveLwAfter();
        }
        break;
    }

    // Size and lengths; a length left out sets no limit.
    if (rectangular) {
        project.Width = width.value_or(project.RectWidth);
        project.Height = height.value_or(project.RectHeight);
        project.PaFactor = pafactor.value_or(1.0);
        project.InletCoefficient = roundInlet ? 0.25 : 0.85;
        project.L1 = length.value_or(bend ? 2000 : 3000);
        project.L2 = bend ? length2.value_or(2000) : 0;
    } else {
        project.ConnectionDim = *diameter;
        project.PaFactor = 1.0;
        project.L1 = length.value_or(0);
        project.L2 = 0;
    }
    if (command == Command::Request && kind == SilencerKind::Circ) {
        const DiameterChoice choice = ChooseRequestDiameter(store, kind, project.ConnectionDim);
        if (choice.Substituted) {
            PrintError(choice.Message);
            project.ConnectionDim = choice.Diameter;
        }
    }

    SearchOptions options;
    options.ExactLength = exact;
    options.CleanOption = LanguageText(13130);
    SearchReport report;
    switch (command) {
    case Command::Lw:
        report = SearchBySoundPower(project, store, options);
        break;
    case Command::Att:
        report = SearchByAttenuation(project, store, options);
        break;
    case Command::Request:
        report = SearchForRequest(project, store, options);
        break;
    }
    if (!report.Started)
        return Failed;

    if (json) {
        QJsonObject result;
        result.insert(QStringLiteral("accepted"), ListJson(project.Accepted));
        result.insert(QStringLiteral("rejected"), ListJson(project.Rejected));
        PrintJson(result);
        return Ok;
    }

    const bool rejectedShown = showRejected;
    QString heading = LanguageText(12940);
    if (heading.isEmpty())
        heading = QStringLiteral("Search result");
    if (rejectedShown)
        heading += QStringLiteral(" - ") + LanguageText(13170);
    std::printf("%s: %d accepted, %d rejected (%s, flow %s, max. pressure drop %s %s)\n", qPrintable(heading),
                report.Accepted, report.Rejected, qPrintable(project.NoiseUnit()),
                qPrintable(FlowText(project)),
                qPrintable(QString::number(RoundHalfEven(project.MaxPressureShown()))),
                qPrintable(project.PressureUnit()));
    if (!rejectedShown && report.Accepted == 0) {
        std::fflush(stdout);
        PrintError(QStringLiteral("%1; --rejected lists the %2 rejected silencers")
                       .arg(LanguageText(13170).isEmpty()
                                ? QStringLiteral("no silencer meets the requirement")
                                : LanguageText(13170))
                       .arg(report.Rejected));
        return Ok;
    }
    PrintTable(project, rejectedShown ? project.Rejected : project.Accepted, command, rejectedShown);
    return Ok;
}

} // namespace zs::cli
