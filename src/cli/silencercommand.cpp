// silencer: one silencer of the catalogue, computed the way the selection
// computes a candidate. arrangements: the baffle arrangements a rectangular
// product offers for a width.

#include "cli.h"
#include "selection/silencercalc.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/project.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zs::cli {

namespace {

double RealOption(Arguments& args, const QString& name, double fallback)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return fallback;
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

int IntegerOption(Arguments& args, const QString& name, int fallback, int lowest, int highest)
{
    const QString text = args.takeOption(name);
    if (text.isNull())
        return fallback;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw InputError(QStringLiteral("%1: \"%2\" is not a whole number").arg(name, text));
    if (value < lowest || value > highest)
        throw InputError(
            QStringLiteral("%1: %2 is outside %3 to %4").arg(name).arg(value).arg(lowest).arg(highest));
    return value;
}

WholeSpectrum SpectrumOption(Arguments& args, const QString& name)
{
    const QString text = args.takeOption(name);
    WholeSpectrum bands{};
    if (text.isNull())
        return bands;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != BandCount)
        throw InputError(
            QStringLiteral("%1 takes eight levels separated by commas (63 Hz to 8 kHz), not \"%2\"")
                .arg(name, text));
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

// The product under its key, or the one product with this number.
const VHashProduct& FindProduct(const tStringHash& store, const QString& key)
{
    if (const VHashProduct* product = store.FindProduct(key))
        return *product;
    bool isNumber = false;
    const int id = key.trimmed().toInt(&isNumber);
    std::vector<const VHashProduct*> matches;
    QStringList keys;
    if (isNumber) {
        store.ForEach([&](const QString& k, const VHashProduct& p) {
            if (p.ProductId == id) {
                matches.push_back(&p);
                keys.append(k);
            }
        });
    }
    if (matches.size() == 1)
        return *matches.front();
    if (matches.size() > 1)
        throw InputError(QStringLiteral("product number %1 is not unique; give one of the keys %2")
                             .arg(id)
                             .arg(keys.join(QStringLiteral(", "))));
    throw InputError(QStringLiteral("unknown product \"%1\"").arg(key));
}

QString DiameterList(std::span<const int> diameters)
{
    QStringList texts;
    for (const int d : diameters)
        texts.append(QString::number(d));
    return texts.join(QStringLiteral(", "));
}

template <typename Spectrum> QJsonArray JsonBands(const Spectrum& bands)
{
    QJsonArray array;
    for (const auto value : bands)
        array.append(static_cast<double>(value));
    return array;
}

// The options of the rectangular silencers; a value of -1 (or a null text) was not given.
struct RectOptions
{
    int width = -1;
    int height = -1;
    int length2 = -1;
    QString arrangement;
    int baffles = -1;
    int thickness = -1;
    double pafactor = -1;
    bool roundInlet = false;
    int gap = -1;
    int requirement = -1;
    QString reqatt;
    WholeSpectrum reqattBands{};

    bool AnyGiven() const
    {
        return width >= 0 || height >= 0 || length2 >= 0 || !arrangement.isNull() || baffles >= 0 ||
               thickness >= 0 || pafactor >= 0 || roundInlet || gap >= 0 || requirement >= 0 ||
               !reqatt.isNull();
    }
};

RectOptions TakeRectOptions(Arguments& args)
{
    RectOptions o;
    o.width = IntegerOption(args, QStringLiteral("--width"), -1, 1, 100000);
    o.height = IntegerOption(args, QStringLiteral("--height"), -1, 1, 100000);
    o.length2 = IntegerOption(args, QStringLiteral("--length2"), -1, 0, 100000);
    o.arrangement = args.takeOption(QStringLiteral("--arrangement"));
    o.baffles = IntegerOption(args, QStringLiteral("--baffles"), -1, 1, 1000);
    o.thickness = IntegerOption(args, QStringLiteral("--thickness"), -1, 1, 10000);
    const QString pafactor = args.takeOption(QStringLiteral("--pafactor"));
    if (!pafactor.isNull()) {
        Arguments one(QStringList{QStringLiteral("--pafactor"), pafactor});
        o.pafactor = RealOption(one, QStringLiteral("--pafactor"), 1);
        if (!(o.pafactor > 0))
            throw InputError(QStringLiteral("--pafactor: \"%1\" must be above 0").arg(pafactor));
    }
    o.roundInlet = args.takeFlag(QStringLiteral("--round-inlet"));
    o.gap = IntegerOption(args, QStringLiteral("--gap"), -1, 1, 10000);
    o.requirement = IntegerOption(args, QStringLiteral("--requirement"), -1, 0, 200);
    o.reqatt = args.takeOption(QStringLiteral("--reqatt"));
    if (!o.reqatt.isNull()) {
        Arguments one(QStringList{QStringLiteral("--reqatt"), o.reqatt});
        o.reqattBands = SpectrumOption(one, QStringLiteral("--reqatt"));
    }
    if (!o.arrangement.isNull() && (o.baffles >= 0 || o.thickness >= 0))
        throw UsageError("give the baffles either as --arrangement CODE or as --baffles N [--thickness T]");
    if (o.thickness >= 0 && o.baffles < 0)
        throw UsageError("--thickness needs --baffles");
    return o;
}

QString ClassText(const VHashProduct& product)
{
    return product.ClassName.isEmpty() ? QStringLiteral("product without class") : product.ClassName;
}

QString ArrangementNames(const VCodeList& list)
{
    QStringList names;
    for (const VCodeObj& a : list)
        names.append(QStringLiteral("\"%1\"").arg(a.name));
    return names.join(QStringLiteral(", "));
}

// The results every silencer reports.
void InsertResults(QJsonObject& result, VBaseSilencer& s, double pressure)
{
    result.insert(QStringLiteral("attenuation"), JsonBands(s.attenuation));
    result.insert(QStringLiteral("soundgeneration"), JsonBands(s.soundgeneration));
    result.insert(QStringLiteral("lwbefore"), JsonBands(s.lwbefore));
    const double sumLwBefore = s.TotalLwBefore();
    const double sumLwAfter = s.TotalLwAfter();
    result.insert(QStringLiteral("lwafter"), JsonBands(s.lwafter));
    result.insert(QStringLiteral("sumlwbefore"), sumLwBefore);
    result.insert(QStringLiteral("sumlwafter"), sumLwAfter);
    result.insert(QStringLiteral("totalgeneration"), s.TotalGeneration());
    result.insert(QStringLiteral("velocity"), s.Velocity());
    result.insert(QStringLiteral("pressure"), pressure);
}

struct CommonOptions
{
    double flow = 0;
    int length = -1;
    WholeSpectrum lwBefore{};
    QString unit;
    CalculationMode mode = CalculationMode::SoundPower;
    SystemSide system = SystemSide::Supply;
};

int RunRectSilencer(const VHashProduct& product, const CommonOptions& common, const RectOptions& o)
{
    const bool bend = product.ClassName == QLatin1String("VRectBendSilencer") ||
                      product.ClassName == QLatin1String("VRectBendOffsetSilencer");
    const bool sized = IsSizedRectFamily(product.ProductId);
    const QString name = ProductKey(product);
    if (o.width < 0 || o.height < 0)
        throw InputError(
            QStringLiteral("product \"%1\" is a %2; give its size with --width W and --height H (mm)")
                .arg(name, product.ClassName));
    if (bend && (common.length < 0 || o.length2 < 0))
        throw InputError(
            QStringLiteral("product \"%1\" is a bend; give both legs with --length L1 and --length2 L2")
                .arg(name));
    if (!bend && o.length2 >= 0)
        throw InputError(QStringLiteral("--length2 is the second leg of a bend; product \"%1\" is a %2")
                             .arg(name, product.ClassName));
    if (!sized && o.gap >= 0)
        throw InputError(
            QStringLiteral("--gap is for the sized family (products 111935 and 111936), not for product %1")
                .arg(product.ProductId));
    if (sized && o.gap < 0) {
        if (common.mode == CalculationMode::Attenuation && o.reqatt.isNull())
            throw InputError(QStringLiteral("product %1 sizes its gap to the required attenuation in mode 4: "
                                            "give --reqatt a,b,c,d,e,f,g,h or a fixed --gap S")
                                 .arg(product.ProductId));
        if (common.mode != CalculationMode::Attenuation && o.requirement < 0)
            throw InputError(QStringLiteral("product %1 sizes its gap to the total requirement: "
                                            "give --requirement TOTAL or a fixed --gap S")
                                 .arg(product.ProductId));
    }

    // The baffles: an arrangement the product offers, or a count and thickness of one's own.
    const VCodeList arrangements = ArrangementsOf(product, o.width);
    VCodeObj baffles;
    if (!o.arrangement.isNull()) {
        const auto it = std::find_if(arrangements.begin(), arrangements.end(),
                                     [&](const VCodeObj& a) { return a.name == o.arrangement; });
        if (it == arrangements.end())
            throw InputError(
                arrangements.empty()
                    ? QStringLiteral("product \"%1\" offers no arrangement for width %2")
                          .arg(name)
                          .arg(o.width)
                    : QStringLiteral("product \"%1\" offers no arrangement \"%2\" for width %3; it offers %4")
                          .arg(name, o.arrangement)
                          .arg(o.width)
                          .arg(ArrangementNames(arrangements)));
        baffles = *it;
    } else if (o.baffles >= 0) {
        baffles.count = o.baffles;
        baffles.thickness = o.thickness >= 0 ? o.thickness : RoundHalfEven(product.BaffleThickness);
        if (baffles.thickness <= 0)
            throw InputError(
                QStringLiteral("product \"%1\" has no baffle thickness; give --thickness T").arg(name));
        const auto it = std::find_if(arrangements.begin(), arrangements.end(), [&](const VCodeObj& a) {
            return a.count == baffles.count && a.thickness == baffles.thickness;
        });
        if (it != arrangements.end())
            baffles.name = it->name;
    } else {
        throw InputError(QStringLiteral("give the baffles of product \"%1\" with --arrangement CODE (see "
                                        "'zentrasound-cli arrangements') or --baffles N [--thickness T]")
                             .arg(name));
    }

    VProject project;
    ScopedCurrentProject current(project);
    SetUpProject(project, common.mode, common.system, common.unit, common.flow, common.lwBefore);
    project.Width = o.width;
    project.Height = o.height;
    project.InletCoefficient = o.roundInlet ? 0.25 : 0.85;
    project.PaFactor = o.pafactor > 0 ? o.pafactor : 1.0;
    if (o.requirement >= 0)
        project.TotalLwAfterReq = o.requirement;
    project.AttenuationReq = o.reqattBands;

    RectInputs inputs;
    inputs.width = o.width;
    inputs.height = o.height;
    inputs.length = common.length >= 0 ? common.length : LargestStandardLength(product);
    inputs.length2 = o.length2;
    inputs.baffles = baffles;
    inputs.gap = o.gap;
    const RectResult computed = ComputeRectSilencer(product, project, inputs);
    VBaseRectSilencer& s = *computed.silencer;
    auto* bendSilencer = dynamic_cast<VRectBendSilencer*>(&s);
    const int gap = computed.gap;
    const double pressure = computed.pressure;
    s.RequirementTest(true);
    s.BuildAcadText();

    QJsonObject result;
    result.insert(QStringLiteral("classtype"), s.classtype);
    result.insert(QStringLiteral("key"), s.productkey);
    result.insert(QStringLiteral("productname"), s.ProductName());
    result.insert(QStringLiteral("acad"), s.acad);
    result.insert(QStringLiteral("width"), s.width);
    result.insert(QStringLiteral("height"), s.height);
    result.insert(QStringLiteral("length1"), s.length1);
    if (bendSilencer)
        result.insert(QStringLiteral("Length2"), bendSilencer->Length2);
    result.insert(QStringLiteral("calclength"), s.calclength);
    result.insert(QStringLiteral("code"), s.code);
    result.insert(QStringLiteral("bnum1"), s.bnum1);
    result.insert(QStringLiteral("bwid1"), s.bwid1);
    result.insert(QStringLiteral("numbaffleside"), s.numbaffleside);
    result.insert(QStringLiteral("bafflethickness"), s.BaffleThicknessOf());
    result.insert(QStringLiteral("gap"), gap);
    result.insert(QStringLiteral("baffledistance"), s.baffledistance);
    result.insert(QStringLiteral("baffletxt"), s.baffletxt);
    if (sized)
        result.insert(QStringLiteral("gapsized"), s.gapsized);
    result.insert(QStringLiteral("kinlet"), s.kinlet);
    result.insert(QStringLiteral("baffleshapechanged"), s.baffleshapechanged);
    result.insert(QStringLiteral("pafactor"), s.pafactor);
    result.insert(QStringLiteral("price"), s.Price());
    InsertResults(result, s, pressure);
    result.insert(QStringLiteral("gapVelocity"), s.GapVelocity());
    result.insert(QStringLiteral("exchangeRecord"), s.WriteExchangeRecord(project.FileNameText));
    PrintJson(result);
    return Ok;
}

const VHashProduct& LoadProduct(const QString& dataFolder, const QString& key)
{
    return FindProduct(LoadSilencerLibrary(dataFolder), key);
}

} // namespace

int RunSilencerCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString key = args.takeOption(QStringLiteral("--product"));
    if (key.isEmpty())
        throw UsageError("silencer needs --product KEY");
    CommonOptions common;
    common.flow = RealOption(args, QStringLiteral("--flow"), 0);
    const int diameterOption = IntegerOption(args, QStringLiteral("--diameter"), 0, 1, 10000);
    common.length = IntegerOption(args, QStringLiteral("--length"), -1, 0, 100000);
    common.lwBefore = SpectrumOption(args, QStringLiteral("--lwbefore"));
    common.unit = args.takeOption(QStringLiteral("--unit"));
    if (!common.unit.isNull() && !LevelUnitFromText(common.unit))
        throw InputError(QStringLiteral("--unit takes dB(A), dB(C), NR or NC, not \"%1\"").arg(common.unit));
    common.mode = static_cast<CalculationMode>(IntegerOption(args, QStringLiteral("--mode"), 0, 0, 6));
    common.system = static_cast<SystemSide>(IntegerOption(args, QStringLiteral("--system"), 1, 1, 2));
    const RectOptions rect = TakeRectOptions(args);
    args.expectEnd();

    const VHashProduct& product = LoadProduct(dataFolder, key);

    if (CreateRectSilencer(product.ClassName)) {
        if (diameterOption != 0)
            throw InputError(QStringLiteral("--diameter is for circular silencers; product \"%1\" is a %2")
                                 .arg(ProductKey(product), product.ClassName));
        return RunRectSilencer(product, common, rect);
    }
    if (!CreateCircSilencer(product.ClassName))
        throw InputError(QStringLiteral("product \"%1\" is a %2, not a silencer")
                             .arg(ProductKey(product), ClassText(product)));
    if (rect.AnyGiven())
        throw InputError(QStringLiteral("the size, baffle, gap and requirement options are for rectangular "
                                        "silencers; product \"%1\" is a %2")
                             .arg(ProductKey(product), product.ClassName));

    // The connection diameter the silencer is selected for.
    const bool sized = IsSizedFamily(product.ProductId);
    int diameter = diameterOption;
    if (sized) {
        if (diameter == 0)
            throw InputError(
                QStringLiteral("product %1 is built in several diameters; choose one with --diameter (%2)")
                    .arg(product.ProductId)
                    .arg(DiameterList(SizedFamilyDiameters(product.ProductId))));
        if (!ValidSizedDiameter(product.ProductId, diameter, true))
            throw InputError(QStringLiteral("product %1 is not built in diameter %2; it is built in %3")
                                 .arg(product.ProductId)
                                 .arg(diameter)
                                 .arg(DiameterList(SizedFamilyDiameters(product.ProductId))));
    } else {
        if (product.Measures.empty())
            throw InputError(QStringLiteral("No measure data found on product ") + product.ProductName);
        const auto& sizes = product.Measures.front().ConnectionSizes;
        if (diameter == 0)
            diameter = sizes[0] != 0 ? sizes[0] : sizes[1];
        else if (diameter != sizes[0] && diameter != sizes[1])
            throw InputError(QStringLiteral("product \"%1\" has no connection of diameter %2 (it has %3)")
                                 .arg(ProductKey(product))
                                 .arg(diameter)
                                 .arg(sizes[1] != 0 && sizes[1] != sizes[0]
                                          ? QStringLiteral("%1 and %2").arg(sizes[0]).arg(sizes[1])
                                          : QString::number(sizes[0])));
    }

    VProject project;
    ScopedCurrentProject current(project);
    SetUpProject(project, common.mode, common.system, common.unit, common.flow, common.lwBefore);
    project.ConnectionDim = diameter;

    const std::unique_ptr<VBaseCircSilencer> silencer = AssignCircSilencer(product, diameter, common.length);
    VBaseCircSilencer& s = *silencer;
    const double pressure = ComputeCircSilencer(s);
    s.RequirementTest(true);
    s.BuildAcadText();

    QJsonObject result;
    result.insert(QStringLiteral("classtype"), s.classtype);
    result.insert(QStringLiteral("key"), s.productkey);
    result.insert(QStringLiteral("productname"), s.ProductName());
    result.insert(QStringLiteral("acad"), s.acad);
    result.insert(QStringLiteral("length1"), s.length1);
    result.insert(QStringLiteral("InnerDIM"), s.InnerDIM);
    result.insert(QStringLiteral("OuterDIM"), s.OuterDIM);
    InsertResults(result, s, pressure);
    result.insert(QStringLiteral("exchangeRecord"), s.WriteExchangeRecord(project.FileNameText));
    PrintJson(result);
    return Ok;
}

int RunArrangementsCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString key = args.takeOption(QStringLiteral("--product"));
    if (key.isEmpty())
        throw UsageError("arrangements needs --product KEY");
    const int width = IntegerOption(args, QStringLiteral("--width"), -1, 1, 100000);
    if (width < 0)
        throw UsageError("arrangements needs --width W");
    args.expectEnd();

    const VHashProduct& product = LoadProduct(dataFolder, key);
    if (!CreateRectSilencer(product.ClassName))
        throw InputError(QStringLiteral("product \"%1\" is a %2, not a rectangular silencer")
                             .arg(ProductKey(product), ClassText(product)));
    VProject project;
    ScopedCurrentProject current(project);
    project.CalcMode = CalculationMode::SoundPower;

    QJsonArray list;
    for (const VCodeObj& a : ArrangementsOf(product, width)) {
        QJsonObject item;
        item.insert(QStringLiteral("id"), a.id);
        item.insert(QStringLiteral("name"), a.name);
        item.insert(QStringLiteral("count"), a.count);
        item.insert(QStringLiteral("thickness"), a.thickness);
        item.insert(QStringLiteral("gap"), a.gap);
        list.append(item);
    }
    QJsonObject result;
    result.insert(QStringLiteral("key"), ProductKey(product));
    result.insert(QStringLiteral("width"), width);
    result.insert(QStringLiteral("arrangements"), list);
    PrintJson(result);
    return Ok;
}

} // namespace zs::cli
