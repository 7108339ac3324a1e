// select lw | att | request: the catalogue searches of the selection windows,
// with every input of the windows as an option.

#include "cli.h"
#include "table.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "selection/resultlist.h"
#include "selection/selectioninput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zs::cli {

namespace {

// Options a command does not take are refused rather than ignored.
void Refuse(Arguments& args, const QStringList& options, const QString& why)
{
    // Each named option that is present is taken and refused with a usage error; the three names
    // listed here are taken as flags, every other name as an option with a value.
    for (const QString& name : options) {
        const bool flag = name == QLatin1String("--exact-length") || name == QLatin1String("--round-inlet") ||
                          name == QLatin1String("--cleanable");
        // An option given with an empty value counts as present, since only a null text means
        // absent.
        if (flag ? args.takeFlag(name) : !args.takeOption(name).isNull())
            throw UsageError(QStringLiteral("%1 %2").arg(name, why).toStdString());
    }
}

// Exact, case-sensitive match of the four placement words; anything else is an input error.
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

// A margin to a tenth of a dB.
double MarginValue(double margin)
{
    // Rounds to tenths: 2.34 gives 23.4, rounded 23, so 2.3. Adding 0.0 turns a negative zero into
    // zero: -0.04 gives -0.4, rounded -0.0, printed as 0 rather than -0.
    return std::round(margin * 10) / 10 + 0.0;
}

// Shared fields first, then the shape's: rectangular silencers give sizes, baffle data and code,
// circular ones baffle thickness and inner and outer dimensions, any other kind neither. Each band
// margin is rounded to tenths.
QJsonObject CandidateJson(VBaseSilencer& s, double relativePrice, const CandidateVerdict& verdict)
{
    QJsonObject o;
    o.insert(QStringLiteral("hkey"), s.productkey);
    o.insert(QStringLiteral("classtype"), s.classtype);
    o.insert(QStringLiteral("productname"), s.productname);
    o.insert(QStringLiteral("length1"), s.length1);
    if (auto* rect = dynamic_cast<VBaseRectSilencer*>(&s)) {
        // A bend is looked for only among rectangular silencers, and adds its second length.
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
    o.insert(QStringLiteral("lwafter"), JsonBandsOf([&](int k) { return s.LwAfter(k); }));
    o.insert(QStringLiteral("sumlwafter"), s.TotalLwAfter());
    o.insert(QStringLiteral("pressure"), s.pressure);
    o.insert(QStringLiteral("velocity"), s.Velocity());
    o.insert(QStringLiteral("price"), s.Price());
    o.insert(QStringLiteral("relativePrice"), relativePrice);
    QJsonArray margin;
    for (const double m : verdict.Margin)
        margin.append(MarginValue(m));
    o.insert(QStringLiteral("margin"), margin);
    // totalMargin is left out when the verdict has no total margin, rather than written as null.
    if (verdict.TotalMargin)
        o.insert(QStringLiteral("totalMargin"), MarginValue(*verdict.TotalMargin));
    o.insert(QStringLiteral("governingBand"), BandLabel(verdict.GoverningBand));
    o.insert(QStringLiteral("reasons"), QJsonArray::fromStringList(verdict.Reasons));
    o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(verdict.Warnings));
    return o;
}

QJsonArray ListJson(const VProject& project, const VBaseList& list, SelectionWindow window)
{
    // Prices are worked out for the whole list once and indexed by list position; a non-silencer
    // entry is skipped but keeps its index, so the prices stay aligned with the silencers.
    const std::vector<CandidatePrice> prices = CandidatePrices(list);
    QJsonArray array;
    for (int i = 0; i < list.Count(); ++i) {
        auto* s = dynamic_cast<VBaseSilencer*>(list.At(i));
        if (s)
            array.append(CandidateJson(*s, prices[static_cast<std::size_t>(i)].Relative,
                                       ExplainCandidate(project, *s, window)));
    }
    return array;
}

// The rows of the results window as a table; the attenuation window shows
// the attenuation in the band columns and no totals. Each row has its margin
// (the total's, or the deciding band's) and that band; the last column holds a
// rejected row's reasons, or an accepted row's warnings marked "!".
TextTable ResultTable(const VProject& project, SelectionWindow window, bool rejected, ResultOrder order)
{
    // The attenuation window drops the After and Noise columns; the other columns are the same for
    // every window.
    const bool attenuation = window == SelectionWindow::Attenuation;
    const QString unit = project.NoiseUnit();
    std::vector<TextTable::Column> columns{
        {QStringLiteral("#"), 3},      {QStringLiteral("Product"), 34, true},
        {QStringLiteral("Width"), 6},  {QStringLiteral("Height"), 6},
        {QStringLiteral("Length"), 9}, {QStringLiteral("Price idx"), 9},
        {project.PressureUnit(), 6}};
    if (!attenuation) {
        columns.push_back({QStringLiteral("After ") + unit, 12});
        columns.push_back({QStringLiteral("Noise ") + unit, 12});
    }
    columns.push_back({QStringLiteral("Margin"), 7});
    columns.push_back({QStringLiteral("Band"), 4});
    // One column per band, labelled by BandLabel, after the margin and its band.
    for (int k = 0; k < BandCount; ++k)
        columns.push_back({BandLabel(k), 4});
    columns.push_back({rejected ? QStringLiteral("Reasons") : QStringLiteral("Warnings"), 0, true});
    TextTable table(std::move(columns));
    // A row with no width or no height shows a dash in that cell.
    const auto orDash = [](std::optional<int> value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    for (const ResultRow& r : ResultRows(project, window, rejected, order)) {
        // A second length is shown joined to the first, e.g. 1200 and 600 as "1200+600".
        const QString length =
            r.Length2 ? QStringLiteral("%1+%2").arg(r.Length1).arg(*r.Length2) : QString::number(r.Length1);
        // Cells in column order; the price index has one decimal and appears only where the row's
        // price is shown, else a dash.
        QStringList cells{QString::number(r.Index),
                          r.ProductName,
                          orDash(r.Width),
                          orDash(r.Height),
                          length,
                          r.PriceShown ? QString::number(r.RelativePrice, 'f', 1) : QStringLiteral("-"),
                          QString::number(RoundHalfEven(r.Pressure))};
        if (!attenuation)
            cells << QString::number(RoundHalfEven(r.TotalLwAfter))
                  << QString::number(RoundHalfEven(r.TotalGeneration));
        const CandidateVerdict& v = r.Verdict;
        // The listed margin is rounded to tenths and printed with one decimal, e.g. 2.34 as "2.3".
        cells << QString::number(MarginValue(ListedMargin(v)), 'f', 1) << BandLabel(v.GoverningBand);
        for (const double b : r.Bands)
            cells << QString::number(RoundHalfEven(b));
        const QString separator = QStringLiteral("; ");
        // Rejected rows and accepted rows without warnings show the reasons; accepted rows with
        // warnings show "! " and the warnings instead.
        cells << (rejected || v.Warnings.isEmpty() ? v.Reasons.join(separator)
                                                   : QStringLiteral("! ") + v.Warnings.join(separator));
        table.AddRow(std::move(cells));
    }
    return table;
}

// Flow as shown, up to six significant digits with its unit, e.g. 1234.5678 as "1234.57".
QString FlowText(const VProject& project)
{
    return QStringLiteral("%1 %2").arg(QString::number(project.FlowShown(), 'g', 6), project.FlowUnit());
}

// What the options say beside the window's inputs.
struct SelectionOptions
{
    // placementText and positionText stay null when their options are absent, which the later
    // checks test; projectFile is tested for empty.
    QString placementText;
    QString projectFile;
    QString positionText;
};

// The options of the window's inputs; options of the other windows are refused.
SelectionOptions ReadSelectionOptions(Arguments& args, SelectionInput& input)
{
    // Refusals come before the reads: an option of another window is taken and refused here, so
    // the reads below never see it; e.g. 'select att --lwafter 40' stops with a usage error
    // instead of setting a total.
    const SelectionWindow window = input.Window;
    SelectionOptions o;
    // Options of the other windows.
    if (window != SelectionWindow::SoundPower)
        Refuse(args, {QStringLiteral("--lwafter"), QStringLiteral("--project"), QStringLiteral("--position")},
               QStringLiteral("is for 'select lw'"));
    if (window == SelectionWindow::Attenuation)
        Refuse(args, {QStringLiteral("--lwbefore"), QStringLiteral("--lwafter-bands")},
               QStringLiteral("is not an input of the selection by attenuation"));
    else
        Refuse(args, {QStringLiteral("--maxnoise")}, QStringLiteral("is for 'select att'"));
    if (window == SelectionWindow::SoundPower)
        Refuse(
            args, {QStringLiteral("--reqatt")},
            QStringLiteral(
                "is for 'select att' and 'select request'; 'select lw' takes --lwafter or --lwafter-bands"));
    if (window != SelectionWindow::Request)
        Refuse(args, {QStringLiteral("--set"), QStringLiteral("--cleanable")},
               QStringLiteral("is for 'select request'"));

    // Every input is read whatever the window; those refused above are already taken, so they come
    // back absent.
    input.LwBefore = SpectrumOption(args, QStringLiteral("--lwbefore"));
    input.LwAfterTotal = IntegerOption(args, QStringLiteral("--lwafter"), RequirementRange);
    input.LwAfterBands = SpectrumOption(args, QStringLiteral("--lwafter-bands"));
    input.RequiredAttenuation = SpectrumOption(args, QStringLiteral("--reqatt"));
    input.MaxNoise = SpectrumOption(args, QStringLiteral("--maxnoise"));
    input.Flow = RealOption(args, QStringLiteral("--flow"));
    const QString flowUnit = args.takeOption(QStringLiteral("--flow-unit"));
    // Flow defaults to l/s when --flow-unit is absent; the pressure unit is always Pa.
    input.FlowUnit = flowUnit.isNull() ? QStringLiteral("l/s") : flowUnit;
    input.PressureUnit = QStringLiteral("Pa");
    input.MaxPressure = RealOption(args, QStringLiteral("--pressure"));
    input.Diameter = IntegerOption(args, QStringLiteral("--diameter"), SizeRange);
    input.Width = IntegerOption(args, QStringLiteral("--width"), SizeRange);
    input.Height = IntegerOption(args, QStringLiteral("--height"), SizeRange);
    input.Length = IntegerOption(args, QStringLiteral("--length"), LengthRange);
    input.Length2 = IntegerOption(args, QStringLiteral("--length2"), LengthRange);
    input.ExactLength = args.takeFlag(QStringLiteral("--exact-length"));
    input.PaFactor = RealOption(args, QStringLiteral("--pafactor"));
    input.RoundInlet = args.takeFlag(QStringLiteral("--round-inlet"));
    input.Strict = args.takeFlag(QStringLiteral("--strict"));
    o.placementText = args.takeOption(QStringLiteral("--placement"));
    input.NoiseUnit = args.takeOption(QStringLiteral("--unit"));
    o.projectFile = args.takeOption(QStringLiteral("--project"));
    o.positionText = args.takeOption(QStringLiteral("--position"));
    input.RequestedSet = args.takeOption(QStringLiteral("--set"));
    input.Cleanable = args.takeFlag(QStringLiteral("--cleanable"));
    return o;
}

// How the results are printed.
struct ResultOutput
{
    // Defaults: accepted rows only, the window's order, plain text.
    bool rejected = false;
    ResultOrder order = ResultOrder::Window;
    bool csv = false;
};

// The results as the results window lists them, under a heading with the
// inputs; as CSV the table alone.
void PrintResults(const VProject& project, const SearchReport& report, SelectionWindow window,
                  const ResultOutput& output)
{
    // Language texts that are empty fall back to the English wording. With --rejected the heading
    // says which list follows, and says no silencer meets the requirement when none was accepted.
    const bool showRejected = output.rejected;
    const QString noneMeets = LanguageText(13170).isEmpty()
                                  ? QStringLiteral("no silencer meets the requirement")
                                  : LanguageText(13170);
    QString heading = LanguageText(12940);
    if (heading.isEmpty())
        heading = QStringLiteral("Search result");
    if (showRejected)
        heading += QStringLiteral(" - ") +
                   (report.Accepted == 0 ? noneMeets : QStringLiteral("the rejected silencers"));
    // A search that ran with a maximum of 0 had no pressure limit.
    const QString pressure = project.MaxPressure == 0
                                 ? QStringLiteral("no pressure-drop limit")
                                 : QStringLiteral("max. pressure drop %1 %2")
                                       .arg(QString::number(RoundHalfEven(project.MaxPressureShown())))
                                       .arg(project.PressureUnit());
    // The heading line, with its pressure limit (a maximum of 0 shows as none, any other is shown
    // in the display unit rounded half to even), is plain text only, so CSV output is the table
    // alone.
    if (!output.csv)
        std::printf("%s: %d accepted, %d rejected (%s, flow %s, %s)\n", qPrintable(heading), report.Accepted,
                    report.Rejected, qPrintable(project.NoiseUnit()), qPrintable(FlowText(project)),
                    qPrintable(pressure));
    const TextTable table = ResultTable(project, window, showRejected, output.order);
    // Nothing accepted and accepted rows asked for: CSV still prints the table, plain text prints
    // none, and the message on standard error gives the rejected count and the option that lists
    // them.
    if (!showRejected && report.Accepted == 0) {
        if (output.csv)
            table.Print(true);
        // Flushed first so what went to standard output comes before the message on standard error
        // where both share a terminal.
        std::fflush(stdout);
        PrintError(QStringLiteral("%1; --rejected lists the %2 rejected silencers")
                       .arg(noneMeets)
                       .arg(report.Rejected));
        return;
    }
    table.Print(output.csv);
}

} // namespace

// Picks the window from the subcommand, reads the output and kind options, then the window's
// inputs, refuses leftovers and checks the inputs before loading the catalogue; the project, new
// or from a file, then takes the inputs and runs the search. Returns Failed when the search did
// not start.
int RunSelectCommand(Arguments& args, const QString& sub)
{
    SelectionInput input;
    if (sub == QLatin1String("lw"))
        input.Window = SelectionWindow::SoundPower;
    else if (sub == QLatin1String("att"))
        input.Window = SelectionWindow::Attenuation;
    else if (sub == QLatin1String("request"))
        input.Window = SelectionWindow::Request;
    else
        throw UsageError(sub.isEmpty()
                             ? std::string("select needs lw, att or request")
                             : QStringLiteral("unknown select command \"%1\"").arg(sub).toStdString());
    const SelectionWindow window = input.Window;

    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    // An absent or empty --data uses the default data folder.
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const bool json = args.takeFlag(QStringLiteral("--json"));
    ResultOutput output;
    output.rejected = args.takeFlag(QStringLiteral("--rejected"));
    output.csv = args.takeFlag(QStringLiteral("--csv"));
    const QString sortText = args.takeOption(QStringLiteral("--sort"));
    if (!sortText.isNull()) {
        const std::optional<ResultOrder> order = ResultOrderFromKey(sortText);
        // An unknown sort key is a usage error that lists the keys.
        if (!order)
            throw UsageError(QStringLiteral("--sort takes price, pressure, after, length or name, not \"%1\"")
                                 .arg(sortText)
                                 .toStdString());
        output.order = *order;
    }
    // JSON lists both accepted and rejected candidates, so it takes no CSV or sort; --rejected is
    // still accepted with it and changes nothing.
    if (json && (output.csv || !sortText.isNull()))
        throw UsageError("--json lists the candidates as the search made them; leave out --csv and --sort");

    // The kind, by the key form of the window.
    const QString kindText = args.takeOption(QStringLiteral("--kind"));
    QStringList kindKeys;
    // The allowed keys are the window's keys for the four kinds, in this order; without --kind the
    // first, the circular kind's, is used.
    for (const SilencerKind kind :
         {SilencerKind::Circ, SilencerKind::CircBend, SilencerKind::Rect, SilencerKind::RectBend})
        kindKeys.append(WindowKindKey(window, kind));
    const QString kindKey = kindText.isNull() ? kindKeys.first() : kindText;
    if (!kindKeys.contains(kindKey))
        throw UsageError(QStringLiteral("--kind takes %1, not \"%2\"")
                             .arg(kindKeys.join(QLatin1Char('|')), kindText)
                             .toStdString());
    // The key is one of the window's kind keys, checked just above.
    input.Kind = *SilencerKindFromKey(kindKey);

    const SelectionOptions options = ReadSelectionOptions(args, input);
    const QString& placementText = options.placementText;
    const QString& projectFile = options.projectFile;
    const QString& positionText = options.positionText;
    // Every option has been taken by now, so anything left is refused.
    args.expectEnd();

    // A chain position belongs to a room project.
    if (!projectFile.isEmpty() && positionText.isNull())
        throw UsageError("--project needs --position N (the chain position the silencer goes after)");
    // Either option alone is refused: a position needs a project, and a project needs a position.
    if (projectFile.isEmpty() && !positionText.isNull())
        throw UsageError("--position is a chain position of a room project given with --project");
    // The position is a whole number, -1 or more, after trimming: " 3 " gives 3, while "-2" or "x"
    // is refused.
    if (!positionText.isNull()) {
        bool ok = false;
        input.ChainPosition = positionText.trimmed().toInt(&ok);
        if (!ok || *input.ChainPosition < -1)
            throw InputError(
                QStringLiteral("--position: \"%1\" is not a chain position (-1 or more)").arg(positionText));
    }
    if (!placementText.isNull())
        input.Placement = PlacementOption(placementText);
    // The inputs are checked on their own before any catalogue is loaded.
    ThrowIfRefused(input.Validate());

    // The catalogue first: a new project takes its defaults from it.
    ScopedStores stores;
    // Loaded after `stores` is created, which lives to the end of the command, through the search
    // and the output.
    LoadSilencerStore(QDir(dataFolder).filePath(QLatin1String(SilencerFileName)));
    const tStringHash& store = *SilencerStore();
    // The inputs are checked against the loaded catalogue before any project is made.
    ThrowIfRefused(input.CatalogueProblem(store));

    // Without --project a new project is made for the window; otherwise the file is loaded.
    const std::unique_ptr<VProject> project =
        projectFile.isEmpty() ? NewSelectionProject(window) : LoadProjectFile(projectFile);
    ScopedCurrentProject current(*project);
    // The inputs go into the project; a refusal stops the command before the search.
    ThrowIfRefused(input.Apply(*project));
    const SearchReport report = input.Search(*project, store);
    // A search that did not start prints nothing here, and the command fails.
    if (!report.Started)
        return Failed;

    // JSON is built from the project's Accepted and Rejected lists and returns before the table
    // output.
    if (json) {
        QJsonObject result;
        result.insert(QStringLiteral("accepted"), ListJson(*project, project->Accepted, window));
        result.insert(QStringLiteral("rejected"), ListJson(*project, project->Rejected, window));
        PrintJson(result);
        return Ok;
    }

    PrintResults(*project, report, window, output);
    return Ok;
}

} // namespace zs::cli
