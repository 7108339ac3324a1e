// silencer: one silencer of the catalogue, computed the way the selection
// computes a candidate. arrangements: the baffle arrangements a rectangular
// product offers for a width.

#include "cli.h"
#include "selection/silencercalc.h"
#include "selection/singlesilencer.h"
#include "warningsjson.h"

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

#include <stdexcept>

namespace zs::cli {

namespace {

// The product under its key, number, product name or model name.
const VHashProduct& FindProduct(const tStringHash& store, const QString& text)
{
    // FindProductByText matches the text against the store. When nothing matches, its Problem text
    // is thrown as an InputError, so the command never goes on with a null product.
    const ProductLookup lookup = FindProductByText(store, text);
    if (!lookup.Product)
        throw InputError(lookup.Problem);
    return *lookup.Product;
}

// The options of the rectangular silencers.
void TakeRectOptions(Arguments& args, SingleSilencerInput& in)
{
    // Each option is taken out of args, so that expectEnd later sees only arguments nobody asked
    // for. IntegerOption refuses a value outside the given range; an absent option gives an empty
    // value.
    in.Width = IntegerOption(args, QStringLiteral("--width"), SizeRange);
    in.Height = IntegerOption(args, QStringLiteral("--height"), SizeRange);
    in.Length2 = IntegerOption(args, QStringLiteral("--length2"), LengthRange);
    // A null text leaves the arrangement the input already holds. Any other text replaces it, even
    // an empty one.
    const QString arrangement = args.takeOption(QStringLiteral("--arrangement"));
    if (!arrangement.isNull())
        in.Arrangement = arrangement;
    in.Baffles = IntegerOption(args, QStringLiteral("--baffles"), BaffleCountRange);
    in.Thickness = IntegerOption(args, QStringLiteral("--thickness"), SizeRange);
    in.PaFactor = RealOption(args, QStringLiteral("--pafactor"));
    in.RoundInlet = args.takeFlag(QStringLiteral("--round-inlet"));
    in.Gap = IntegerOption(args, QStringLiteral("--gap"), SizeRange);
    in.Requirement = IntegerOption(args, QStringLiteral("--requirement"), RequirementRange);
    in.RequiredAttenuation = SpectrumOption(args, QStringLiteral("--reqatt"));
}

// The results every silencer reports.
void InsertResults(QJsonObject& result, VBaseSilencer& s, double pressure)
{
    // The pressure is passed in rather than read from the silencer, because it comes from the
    // selection's result. The spectra go out as band arrays, next to their energy totals.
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

// What every silencer is.
QJsonObject SilencerJson(VBaseSilencer& s)
{
    // These are the fields that both the rectangular and the round form share. RectJson and
    // CircJson start from this object and add their own keys.
    QJsonObject result;
    result.insert(QStringLiteral("classtype"), s.classtype);
    result.insert(QStringLiteral("key"), s.productkey);
    result.insert(QStringLiteral("productname"), s.ProductName());
    result.insert(QStringLiteral("acad"), s.acad);
    return result;
}

// The gap written is the one the selection computed, not a field of the silencer. `sized` decides
// whether "gapsized" appears; the caller derives it from the product's family.
QJsonObject RectJson(VBaseRectSilencer& s, const SingleSilencer& computed, bool sized)
{
    QJsonObject result = SilencerJson(s);
    result.insert(QStringLiteral("width"), s.width);
    result.insert(QStringLiteral("height"), s.height);
    result.insert(QStringLiteral("length1"), s.length1);
    // Only a bend silencer carries a second length. The key keeps its capital L as written, so a
    // client must read "Length2", not "length2".
    if (auto* bend = dynamic_cast<VRectBendSilencer*>(&s))
        result.insert(QStringLiteral("Length2"), bend->Length2);
    result.insert(QStringLiteral("calclength"), s.calclength);
    result.insert(QStringLiteral("code"), s.code);
    result.insert(QStringLiteral("bnum1"), s.bnum1);
    result.insert(QStringLiteral("bwid1"), s.bwid1);
    result.insert(QStringLiteral("numbaffleside"), s.numbaffleside);
    result.insert(QStringLiteral("bafflethickness"), s.BaffleThicknessOf());
    result.insert(QStringLiteral("gap"), computed.Gap);
    result.insert(QStringLiteral("baffledistance"), s.baffledistance);
    result.insert(QStringLiteral("baffletxt"), s.baffletxt);
    // Only sized families report gapsized; every other rectangular product leaves the key out.
    if (sized)
        result.insert(QStringLiteral("gapsized"), s.gapsized);
    result.insert(QStringLiteral("kinlet"), s.kinlet);
    result.insert(QStringLiteral("baffleshapechanged"), s.baffleshapechanged);
    result.insert(QStringLiteral("pafactor"), s.pafactor);
    result.insert(QStringLiteral("price"), s.Price());
    InsertResults(result, s, computed.Pressure);
    result.insert(QStringLiteral("gapVelocity"), s.GapVelocity());
    return result;
}

// A round silencer reports no baffle or price fields. It gives only its length and its inner and
// outer dimensions before the shared results.
QJsonObject CircJson(VBaseCircSilencer& s, const SingleSilencer& computed)
{
    QJsonObject result = SilencerJson(s);
    result.insert(QStringLiteral("length1"), s.length1);
    result.insert(QStringLiteral("InnerDIM"), s.InnerDIM);
    result.insert(QStringLiteral("OuterDIM"), s.OuterDIM);
    InsertResults(result, s, computed.Pressure);
    return result;
}

// Loads the silencer library of the data folder and looks the key up in it. An unknown key throws
// InputError.
const VHashProduct& LoadProduct(const QString& dataFolder, const QString& key)
{
    return FindProduct(LoadSilencerLibrary(dataFolder), key);
}

} // namespace

// Reads every option and checks the input on its own. Only then does it load the product and check
// the input against it. It then computes the silencer and prints it as one JSON object, with its
// exchange record and warnings. Returns Ok; every refusal is thrown.
int RunSilencerCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    // An absent or empty --data falls back to the default data folder.
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString key = args.takeOption(QStringLiteral("--product"));
    if (key.isEmpty())
        throw UsageError("silencer needs --product KEY");
    SingleSilencerInput input;
    // The flow stays optional, so that a missing --flow can be told apart from --flow 0. It is
    // refused only after the product check below.
    const std::optional<double> flow = RealOption(args, QStringLiteral("--flow"));
    input.Flow = flow.value_or(0);
    input.Diameter = IntegerOption(args, QStringLiteral("--diameter"), SizeRange);
    input.Length = IntegerOption(args, QStringLiteral("--length"), LengthRange);
    // Without --lwbefore, the spectrum is value-initialised, so every band is 0.
    input.LwBefore = SpectrumOption(args, QStringLiteral("--lwbefore")).value_or(WholeSpectrum{});
    input.NoiseUnit = args.takeOption(QStringLiteral("--unit"));
    // An unknown unit text is refused here, before any library is read.
    ThrowIfRefused(LevelUnitProblem(input.NoiseUnit));
    // The integer is range-checked before the cast, so the enum only gets 0 to 6 for the mode and
    // 1 or 2 for the system. When the option is absent, the mode is 0 and the system is 1.
    input.Mode =
        static_cast<CalculationMode>(IntegerOption(args, QStringLiteral("--mode"), 0, 6).value_or(0));
    input.System = static_cast<SystemSide>(IntegerOption(args, QStringLiteral("--system"), 1, 2).value_or(1));
    TakeRectOptions(args, input);
    // The first Validate sees the input without a product, so bad options are reported before the
    // library is loaded. expectEnd then refuses any argument left over.
    ThrowIfRefused(input.Validate());
    args.expectEnd();

    const VHashProduct& product = LoadProduct(dataFolder, key);
    // The project is bound as current until the function returns; the exchange record later takes
    // its file name text.
    VProject project;
    ScopedCurrentProject current(project);
    // What the product needs is told first; a silencer at no flow is asked for with --flow 0.
    ThrowIfRefused(input.Validate(product));
    if (!flow)
        throw UsageError("silencer needs the flow: --flow Q (l/s; --flow 0 for the attenuation alone)");
    // Compute reports a failure in Problem rather than throwing. The check must come before
    // computed.Silencer is used.
    SingleSilencer computed = input.Compute(product, project);
    ThrowIfRefused(computed.Problem);

    QJsonObject result;
    // Anything that is not rectangular is taken as round. The reference dynamic_cast throws
    // std::bad_cast if the silencer is neither.
    if (auto* rect = dynamic_cast<VBaseRectSilencer*>(computed.Silencer.get()))
        result = RectJson(*rect, computed, IsSizedRectFamily(product.ProductId));
    else
        result = CircJson(dynamic_cast<VBaseCircSilencer&>(*computed.Silencer), computed);
    result.insert(QStringLiteral("exchangeRecord"),
                  computed.Silencer->WriteExchangeRecord(project.FileNameText));
    // The warnings key is added only when the component has warnings.
    InsertWarnings(result, ComponentWarnings(*computed.Silencer));
    PrintJson(result);
    return Ok;
}

// Lists, as JSON, the baffle arrangements that a rectangular product offers for one width. Both
// --product and --width are required.
int RunArrangementsCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString key = args.takeOption(QStringLiteral("--product"));
    if (key.isEmpty())
        throw UsageError("arrangements needs --product KEY");
    const std::optional<int> width = IntegerOption(args, QStringLiteral("--width"), SizeRange);
    if (!width)
        throw UsageError("arrangements needs --width W");
    // The width is checked once more, against SizeRange, with a refusal that names --width.
    ThrowIfRefused(RangeProblem(QString(), QStringLiteral("--width"), *width, SizeRange));
    args.expectEnd();

    const VHashProduct& product = LoadProduct(dataFolder, key);
    // CreateRectSilencer gives nothing for a class that is not a rectangular silencer. The error
    // names the product's key and class.
    if (!CreateRectSilencer(product.ClassName))
        throw InputError(QStringLiteral("product \"%1\" is a %2, not a rectangular silencer")
                             .arg(ProductKey(product), ClassText(product)));
    VProject project;
    ScopedCurrentProject current(project);
    // The project is put in sound-power mode before the arrangements are asked for.
    project.CalcMode = CalculationMode::SoundPower;

    QJsonArray list;
    // Each arrangement becomes one object with id, name, baffle count, thickness and gap, in the
    // order ArrangementsOf returns them.
    for (const VCodeObj& a : ArrangementsOf(product, *width)) {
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
    result.insert(QStringLiteral("width"), *width);
    result.insert(QStringLiteral("arrangements"), list);
    PrintJson(result);
    return Ok;
}

} // namespace zs::cli
