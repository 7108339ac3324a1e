// component: one element of a duct system computed as the room window's panels
// compute it. The element comes in and goes out as JSON with the keys of its
// project-file element: the component reads them with its own ReadXml and
// writes its results with its own WriteXml.

#include "cli.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/basesilencer.h"
#include "components/box.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/tees.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "room/local.h"
#include "xml/xmltree.h"
#include "xml/xmlutil.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace zs::cli {

namespace {

const QString ContextKey = QStringLiteral("context");
const QString ClassKey = QStringLiteral("classtype");
const QString ProductKeyName = QStringLiteral("hkey");

// The project the component is computed in.
struct Context
{
    int mode = 2;
    int system = 1;
    QString unit; // empty: the unit of the settings
    int placement = 2;
};

// The true and false texts a class reads for one of its flags.
using FlagForm = std::pair<QString, QString>;
using FlagForms = QHash<QString, FlagForm>;

const FlagForm BoolForm{QStringLiteral("True"), QStringLiteral("False")};

// Values that only make sense from a short list, whatever the class.
const QHash<QString, QList<int>>& AllowedValues()
{
    static const QHash<QString, QList<int>> allowed{
        {QStringLiteral("imgindex"), {12, 13, 23}},
        {QStringLiteral("bladeoption"), {1, 2}},
        {QStringLiteral("isoindex"), {0, 1, 2, 3}},
        {QStringLiteral("airdirection"), {0, 1, 2}},
    };
    return allowed;
}

// A whole JSON number in [lowest, highest].
int WholeValue(const QJsonValue& value, const QString& name, int lowest, int highest)
{
    const double v = value.toDouble(std::nan(""));
    if (!value.isDouble() || v != std::floor(v) || v < lowest || v > highest)
        throw InputError(
            QStringLiteral("%1 takes a whole number from %2 to %3").arg(name).arg(lowest).arg(highest));
    return static_cast<int>(v);
}

Context ReadContext(const QJsonObject& json, bool hood)
{
    Context context;
    // Hoods open to the surroundings, everything else serves a room.
    context.mode = hood ? 5 : 2;
    const QJsonValue value = json.value(ContextKey);
    if (value.isUndefined())
        return context;
    if (!value.isObject())
        throw InputError(QStringLiteral("\"context\" must be an object (calcmode, system, unit, placement)"));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("calcmode")) {
            context.mode = WholeValue(it.value(), QStringLiteral("context.calcmode"), 2, 5);
            if (context.mode != 2 && context.mode != 5)
                throw InputError(QStringLiteral("context.calcmode takes 2 (room) or 5 (surroundings)"));
        } else if (key == QLatin1String("system")) {
            context.system = WholeValue(it.value(), QStringLiteral("context.system"), 1, 2);
        } else if (key == QLatin1String("unit")) {
            context.unit = it.value().toString();
            if (!it.value().isString() || !LevelUnitFromText(context.unit))
                throw InputError(QStringLiteral("context.unit takes \"dB(A)\", \"dB(C)\", \"NR\" or \"NC\""));
        } else if (key == QLatin1String("placement")) {
            context.placement = WholeValue(it.value(), QStringLiteral("context.placement"), 1, 100);
        } else {
            throw InputError(
                QStringLiteral("context: unknown key \"%1\" (it takes calcmode, system, unit and placement)")
                    .arg(key));
        }
    }
    return context;
}

QJsonObject ReadInputFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("%1: cannot open: %2").arg(fileName, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw InputError(QStringLiteral("%1: not JSON (%2 at offset %3)")
                             .arg(fileName, error.errorString())
                             .arg(error.offset));
    if (!document.isObject())
        throw InputError(
            QStringLiteral("%1: expected one JSON object describing the component").arg(fileName));
    return document.object();
}

// The text a number is written with in the element: whole numbers without a
// fraction, so that whole-number fields read them.
QString NumberText(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return FormatReal(value);
}

// A text that reads as a number; nothing otherwise.
std::optional<double> NumberOf(const QString& text)
{
    static const QLocale plain = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double value = plain.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString ScalarText(const QString& key, const QJsonValue& value, const FlagForms& forms)
{
    QString text;
    switch (value.type()) {
    case QJsonValue::Bool: {
        const FlagForm form = forms.value(key, BoolForm);
        return value.toBool() ? form.first : form.second;
    }
    case QJsonValue::Double:
        text = NumberText(value.toDouble());
        break;
    case QJsonValue::String:
        text = value.toString();
        break;
    default:
        throw InputError(QStringLiteral("\"%1\": a value must be a number, a text, true or false, or eight "
                                        "numbers for a spectrum")
                             .arg(key));
    }
    if (const auto number = NumberOf(text.trimmed())) {
        if (*number < 0)
            throw InputError(QStringLiteral("\"%1\": %2 must not be negative").arg(key, text));
        const auto allowed = AllowedValues().constFind(key);
        if (allowed != AllowedValues().constEnd() &&
            (*number != std::floor(*number) || !allowed->contains(static_cast<int>(*number)))) {
            QStringList texts;
            for (const int v : *allowed)
                texts.append(QString::number(v));
            throw InputError(QStringLiteral("\"%1\": %2 is not one of %3")
                                 .arg(key, text, texts.join(QStringLiteral(", "))));
        }
    }
    return text;
}

// The component's element as the project file holds it: one child per key,
// spectra as eight band children. The class name is left out when the values
// are applied again over a product, which may name its own class.
XmlElement BuildElement(XmlDocument& document, const QJsonObject& json, const FlagForms& forms,
                        bool withClass)
{
    XmlElement element = document.createElement(QStringLiteral("component"));
    if (withClass)
        element.appendChild(AddXmlElement(document, ClassKey, json.value(ClassKey).toString()));
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString key = it.key();
        if (key == ClassKey || key == ContextKey)
            continue;
        XmlElement child = document.createElement(key);
        if (key.isEmpty() || child.isNull())
            continue; // no key of any class; reported as unused
        if (it.value().isArray()) {
            const QJsonArray bands = it.value().toArray();
            const bool numbers = std::all_of(bands.begin(), bands.end(), [](const QJsonValue& v) {
                return v.isDouble() && std::isfinite(v.toDouble());
            });
            if (bands.size() != BandCount || !numbers)
                throw InputError(QStringLiteral("\"%1\" takes eight numbers, 63 Hz to 8 kHz").arg(key));
            for (int k = 0; k < BandCount; ++k)
                child.appendChild(
                    AddXmlElement(document, QLatin1String(SpectrumElementNames[static_cast<std::size_t>(k)]),
                                  NumberText(bands[k].toDouble())));
        } else {
            const QString text = ScalarText(key, it.value(), forms);
            if (!text.isEmpty())
                child.setText(text);
        }
        element.appendChild(child);
    }
    return element;
}

// The flag texts the class writes, learned from a fresh component of it: most
// flags are "True"/"False", a few keys have their own pair.
FlagForms LearnFlagForms(VBaseComponent& probe)
{
    XmlDocument document;
    XmlElement element = document.createElement(QStringLiteral("component"));
    probe.WriteXml(document, element);
    static const QList<FlagForm> pairs{BoolForm,
                                       {QStringLiteral("true"), QStringLiteral("false")},
                                       {QStringLiteral("yes"), QStringLiteral("no")}};
    FlagForms forms;
    for (XmlElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString text = child.text();
        for (const FlagForm& pair : pairs)
            if (text == pair.first || text == pair.second)
                forms.insert(child.tagName(), pair);
    }
    return forms;
}

// Reads the element; a value the class cannot read is named by its key.
void ReadElement(VBaseComponent& component, const XmlElement& element, const QJsonObject& json)
{
    try {
        component.ReadXml(element, XmlReadContext{});
    } catch (const NumberConversionError& e) {
        QString key;
        for (XmlElement child = element.firstChildElement(); !child.isNull() && key.isEmpty();
             child = child.nextSiblingElement()) {
            const bool inside = child.firstChildElement().isNull() ? child.text() == e.text()
                                                                   : child.text().contains(e.text());
            if (inside && json.contains(child.tagName()))
                key = child.tagName();
        }
        const QString what = key.isEmpty() ? QStringLiteral("a value") : QStringLiteral("\"%1\"").arg(key);
        const bool real = NumberOf(e.text().trimmed()).has_value();
        throw InputError(QStringLiteral("%1: \"%2\" is not %3 (%4)")
                             .arg(what, e.text(),
                                  real ? QStringLiteral("a whole number") : QStringLiteral("a number"),
                                  component.classtype));
    }
}

// Where the products of a class are kept.
struct ProductSource
{
    const char* file;
    int capacity;
};

std::optional<ProductSource> SourceOf(VBaseComponent& component)
{
    if (dynamic_cast<VCircDamper*>(&component))
        return ProductSource{DamperFileName, DamperCapacity};
    if (dynamic_cast<VGenericDiffusor*>(&component) || dynamic_cast<VGenericHood*>(&component))
        return ProductSource{OwnFileName, OwnCapacity};
    if (dynamic_cast<VBaseDiffusor*>(&component))
        return ProductSource{TerminalFileName, TerminalCapacity};
    if (dynamic_cast<VBaseHood*>(&component))
        return ProductSource{HoodFileName, HoodCapacity};
    if (dynamic_cast<VFanObject*>(&component))
        return ProductSource{FanFileName, FanCapacity};
    if (dynamic_cast<VGeneric*>(&component))
        return ProductSource{GenericFileName, GenericCapacity};
    return std::nullopt;
}

// Classes whose sound comes from their catalogue product: without one there is
// nothing to compute.
bool NeedsProduct(VBaseComponent& component)
{
    if (dynamic_cast<VGenericDiffusor*>(&component) || dynamic_cast<VGenericHood*>(&component))
        return false;
    return dynamic_cast<VCircDamper*>(&component) || dynamic_cast<VBaseDiffusor*>(&component) ||
           dynamic_cast<VBaseHood*>(&component);
}

std::unique_ptr<tStringHash> LoadStore(const QString& folder, const ProductSource& source)
{
    const QString path = QDir(folder).filePath(QLatin1String(source.file));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    auto store = std::make_unique<tStringHash>(source.capacity);
    for (const VHashProduct& product : ReadLibraryRecords(file.readAll(), path))
        if (product.ProductId != 0)
            store->Add(ProductKey(product), std::make_unique<VHashProduct>(product));
    return store;
}

// The product must be one the class models, as the room window checks it.
void CheckProductClass(VBaseComponent& component, const VHashProduct& product, const QString& key)
{
    if (dynamic_cast<VCircDamper*>(&component)) {
        static const QStringList dampers{QStringLiteral("VCircDamper"),
                                         QStringLiteral("VCircBalancingDamper"),
                                         QStringLiteral("VCircShutoffDamper")};
        if (!dampers.contains(product.ClassName))
            throw InputError(QStringLiteral("product \"%1\": %2 not supported").arg(key, product.ClassName));
        return;
    }
    if (!NeedsProduct(component))
        return;
    const auto modelled = CreateComponent(product.ClassName, XmlElement());
    if (!modelled || typeid(*modelled) != typeid(component))
        throw InputError(QStringLiteral("product \"%1\" is a %2, not a %3")
                             .arg(key,
                                  product.ClassName.isEmpty() ? QStringLiteral("product without class")
                                                              : product.ClassName,
                                  component.classtype));
}

// One diameter fills the openings the panels fill from it when the JSON leaves them out.
void CompleteDiameters(VBaseComponent& component, QJsonObject& json)
{
    auto copy = [&](const char* from, const char* to) {
        const QString source = QLatin1String(from);
        const QString target = QLatin1String(to);
        if (json.contains(source) && !json.contains(target))
            json.insert(target, json.value(source));
    };
    if (dynamic_cast<VCircBend*>(&component) || dynamic_cast<VCircStraight*>(&component))
        copy("d1", "d2");
    if (dynamic_cast<VTee*>(&component) && !dynamic_cast<VRectTee*>(&component))
        copy("dim1", "dim3");
    if (dynamic_cast<VXTee*>(&component))
        copy("dim2", "dim4");
}

void Notice(const QString& text)
{
    PrintError(text);
}

// What the class adds to the common results.
struct Extras
{
    std::optional<double> branch;
    std::optional<double> position;
    std::optional<bool> inside;
};

bool TeeDimensionsComplete(VTee& tee)
{
    if (auto* rect = dynamic_cast<VRectTee*>(&tee))
        return rect->width1 > 0 && rect->height1 > 0 && rect->width2 > 0 && rect->height2 > 0 &&
               rect->width3 > 0 && rect->height3 > 0;
    return tee.dim1 > 0 && tee.dim2 > 0;
}

void ComputeTee(VTee& tee, Extras& extras)
{
    if (TeeDimensionsComplete(tee)) {
        extras.branch = tee.BranchAttenuation();
    } else {
        tee.attenuation.fill(0);
        extras.branch = 0;
    }
    if (tee.flow1 > 0 && tee.flow2 > 0)
        tee.Calculate();
    else
        tee.soundgeneration.fill(0);
}

void ComputeDamper(VCircDamper& damper, Extras& extras)
{
    const VHashProduct* product = damper.Product();
    if (product && !product->Curves.empty()) {
        if (damper.pressure == 0)
            damper.pressure = damper.MinCurvePressure();
        const double lowest = damper.MinCurveFlow();
        const double highest = damper.MaxCurveFlow();
        if (lowest <= highest && (damper.flow < lowest || damper.flow > highest)) {
            const double limited = std::clamp(damper.flow, lowest, highest);
            Notice(QStringLiteral(
                       "flow %1 l/s is outside the damper's curves (%2 to %3 l/s); calculated at %4 l/s")
                       .arg(FormatReal(damper.flow), FormatReal(lowest), FormatReal(highest),
                            FormatReal(limited)));
            damper.flow = limited;
        }
    }
    extras.inside = damper.InsideWorkingArea();
    if (!*extras.inside)
        Notice(QStringLiteral("Warning: outside working area"));
    damper.Calculate();
    extras.position = damper.DamperPosition();
}

void ComputeBox(VBox& box)
{
    if (box.baffle) {
        const double widest = box.baffleside ? box.length : box.width;
        box.bafflewidth = std::min(box.bafflewidth, widest);
        box.baffleheight = std::min(box.baffleheight, box.height);
    }
    box.BoxAttenuation();
    box.soundgeneration.fill(0);
}

void ComputeDiffusor(VBaseDiffusor& device, bool pressureGiven)
{
    if (dynamic_cast<VGenericDiffusor*>(&device))
        return; // its bands are what the user typed
    if (device.FirstCurve()) {
        const double first = device.DiffusorCurvePressure(device.FirstCurve());
        const double last = device.DiffusorCurvePressure(device.LastCurve());
        const double limited = std::clamp(device.pressure, std::min(first, last), std::max(first, last));
        if (pressureGiven && limited != device.pressure)
            Notice(QStringLiteral("pressure %1 Pa is outside the device's curves at this flow (%2 to %3 Pa); "
                                  "calculated at %4 Pa")
                       .arg(FormatReal(device.pressure), FormatReal(std::min(first, last)),
                            FormatReal(std::max(first, last)), FormatReal(limited)));
        device.pressure = limited;
    } else {
        device.pressure = 0;
    }
    device.Calculate();
}

// The panel's order of calculation for the class.
Extras Compute(VBaseComponent& component, const QJsonObject& json, const Context& context)
{
    Extras extras;
    const bool directionGiven = json.contains(QStringLiteral("airdirection"));
    if (auto* straight = dynamic_cast<VCircStraight*>(&component)) {
        straight->Calculate();
        straight->CalcAttenuation();
    } else if (auto* rectStraight = dynamic_cast<VRectStraight*>(&component)) {
        rectStraight->Calculate();
        rectStraight->CalcAttenuation();
    } else if (auto* rectBend = dynamic_cast<VRectBend*>(&component)) {
        rectBend->Calculate();
        rectBend->CalcAttenuation();
    } else if (auto* tee = dynamic_cast<VTee*>(&component)) {
        ComputeTee(*tee, extras);
    } else if (auto* damper = dynamic_cast<VCircDamper*>(&component)) {
        ComputeDamper(*damper, extras);
    } else if (auto* box = dynamic_cast<VBox*>(&component)) {
        ComputeBox(*box);
    } else if (auto* device = dynamic_cast<VBaseDiffusor*>(&component)) {
        ComputeDiffusor(*device, json.contains(QStringLiteral("pressure")));
    } else if (auto* hood = dynamic_cast<VBaseHood*>(&component)) {
        if (!directionGiven)
            hood->airdirection = context.system;
        // An own hood keeps the bands its user typed.
        if (!dynamic_cast<VGenericHood*>(hood)) {
            hood->Calculate();
            hood->HoodEndReflection();
        }
    } else if (auto* fan = dynamic_cast<VFanObject*>(&component)) {
        if (!directionGiven)
            fan->airdirection = context.system;
    } else {
        // Circular bends, rectangular dampers, own components.
        component.Calculate();
    }
    return extras;
}

template <typename Spectrum> QJsonArray JsonBands(const Spectrum& bands)
{
    QJsonArray array;
    for (const auto value : bands)
        array.append(static_cast<double>(value));
    return array;
}

// Spectra become eight numbers, flags true or false, numbers numbers.
QJsonValue ElementValue(const XmlElement& child, const FlagForms& forms)
{
    if (!child.firstChildElement().isNull()) {
        QJsonArray bands;
        for (XmlElement band = child.firstChildElement(); !band.isNull(); band = band.nextSiblingElement())
            bands.append(NumberOf(band.text()).value_or(0));
        return bands;
    }
    const QString key = child.tagName();
    const QString text = child.text();
    const FlagForm form = forms.value(key, BoolForm);
    if (text == form.first)
        return true;
    if (text == form.second)
        return false;
    if (const auto number = NumberOf(text))
        return *number;
    return text;
}

} // namespace

int RunComponentCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString fileName = args.takePositional(QStringLiteral("component file (JSON)"));
    args.expectEnd();

    QJsonObject json = ReadInputFile(fileName);
    const QJsonValue classValue = json.value(ClassKey);
    const QString className = classValue.toString().trimmed();
    if (!classValue.isString() || className.isEmpty())
        throw InputError(QStringLiteral("%1: \"classtype\" must name the component's class (for example "
                                        "\"VCircStraight\")")
                             .arg(fileName));
    if (className.contains(QLatin1String("Silencer")))
        throw InputError(
            QStringLiteral("%1 is a silencer; the silencer command computes silencers").arg(className));

    // Numbers are read and written with a decimal point, as in project files.
    ScopedDecimalSeparator point(QLatin1Char('.'));
    const std::unique_ptr<VBaseComponent> probe = CreateComponent(className, XmlElement());
    if (!probe)
        throw InputError(QStringLiteral("unknown component class \"%1\"").arg(className));
    if (dynamic_cast<VBaseSilencer*>(probe.get()))
        throw InputError(
            QStringLiteral("%1 is a silencer; the silencer command computes silencers").arg(className));
    if (IsRoomMarker(*probe))
        throw InputError(
            QStringLiteral("%1 is the room marker of a chain; it has nothing to compute").arg(className));

    const Context context = ReadContext(json, dynamic_cast<VBaseHood*>(probe.get()) != nullptr);
    VProject project;
    ScopedCurrentProject current(project);
    project.CalcMode = static_cast<CalculationMode>(context.mode);
    project.System = static_cast<SystemSide>(context.system);
    if (!context.unit.isEmpty())
        project.SetNoiseUnit(context.unit);
    // A hood's end reflection takes the directivity of the surroundings' side.
    project.Surroundings->splacement = context.placement;
    project.Surroundings->eplacement = context.placement;

    // Made while the project is current: a component takes its units from it.
    const std::unique_ptr<VBaseComponent> component = CreateComponent(className, XmlElement());
    const FlagForms forms = LearnFlagForms(*CreateComponent(className, XmlElement()));
    CompleteDiameters(*component, json);

    XmlDocument document;
    const XmlElement element = BuildElement(document, json, forms, true);
    ReadElement(*component, element, json);

    const QJsonValue keyValue = json.value(ProductKeyName);
    if (!keyValue.isUndefined() && !keyValue.isString())
        throw InputError(QStringLiteral("\"hkey\" is a product key text, such as \"9001:0:0:0:0:0\""));
    const QString key = keyValue.toString().trimmed();
    if (!key.isEmpty()) {
        const auto source = SourceOf(*component);
        if (!source)
            throw InputError(QStringLiteral("%1 takes no product (\"hkey\")").arg(className));
        const auto store = LoadStore(dataFolder, *source);
        const VHashProduct* product = store->FindProduct(key);
        if (!product)
            throw InputError(
                QStringLiteral("unknown product \"%1\" in %2").arg(key, QLatin1String(source->file)));
        CheckProductClass(*component, *product, key);
        component->SetProduct(*product);
        // What the JSON gives overrides what the product set.
        ReadElement(*component, BuildElement(document, json, forms, false), json);
    } else if (NeedsProduct(*component)) {
        throw InputError(
            QStringLiteral("%1 is calculated from its catalogue product: give its key as \"hkey\"")
                .arg(className));
    }

    const Extras extras = Compute(*component, json, context);

    // The results, before writing: a tee's writing refreshes its attenuation.
    const double sumLwBefore = component->TotalLwBefore();
    RealSpectrum lwAfter{};
    for (int k = 0; k < BandCount; ++k)
        lwAfter[static_cast<std::size_t>(k)] = component->LwAfter(k);
    const double sumLwAfter = component->TotalLwAfter();
    const double totalGeneration = component->TotalGeneration();
    const double velocity = component->Velocity();
    const double pressure = component->PressureDrop();
    const RealSpectrum attenuation = component->attenuation;
    const WholeSpectrum generation = component->soundgeneration;
    component->ProductName(); // duct parts and tees name themselves by their sizes

    XmlElement written = document.createElement(QStringLiteral("component"));
    component->WriteXml(document, written);
    QJsonObject result;
    QSet<QString> writtenKeys;
    for (XmlElement child = written.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        writtenKeys.insert(child.tagName());
        result.insert(child.tagName(), ElementValue(child, forms));
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != ContextKey && !writtenKeys.contains(it.key()))
            Notice(QStringLiteral("%1 does not use \"%2\"; ignored").arg(component->classtype, it.key()));

    result.insert(QStringLiteral("attenuation"), JsonBands(attenuation));
    result.insert(QStringLiteral("soundgeneration"), JsonBands(generation));
    result.insert(QStringLiteral("lwafter"), JsonBands(lwAfter));
    result.insert(QStringLiteral("sumlwbefore"), sumLwBefore);
    result.insert(QStringLiteral("sumlwafter"), sumLwAfter);
    result.insert(QStringLiteral("totalgeneration"), totalGeneration);
    result.insert(QStringLiteral("velocity"), velocity);
    result.insert(QStringLiteral("pressure"), pressure);
    if (extras.branch)
        result.insert(QStringLiteral("attenuationBranch"), *extras.branch);
    if (extras.position)
        result.insert(QStringLiteral("position"), *extras.position);
    if (extras.inside)
        result.insert(QStringLiteral("insideworkingarea"), *extras.inside);
    PrintJson(result);
    return Ok;
}

} // namespace zs::cli
