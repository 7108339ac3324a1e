// component: one element of a duct system computed as the room window's panels
// compute it. The element comes in and goes out as JSON with the keys of its
// project-file element: the component reads them with its own ReadXml and
// writes its results with its own WriteXml.

#include "cli.h"
#include "warningsjson.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/basesilencer.h"
#include "components/componentinput.h"
#include "components/componentkeys.h"
#include "components/devices.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "room/local.h"
#include "room/panelproducts.h"
#include "xml/xmltree.h"
#include "xml/xmlutil.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace zs::cli {

namespace {

// These three JSON keys are handled by the command itself rather than passed to the class: the
// context object, the class name and the product key.
const QString ContextKey = QStringLiteral("context");
const QString ClassKey = QStringLiteral("classtype");
const QString ProductKeyName = QStringLiteral("hkey");

// The project the component is computed in.
struct Context
{
    // These defaults apply when the JSON has no context: a room, the supply side, the settings'
    // unit and placement 2. ReadContext switches the mode to surroundings for hoods.
    CalculationMode mode = CalculationMode::Room;
    SystemSide system = SystemSide::Supply;
    QString unit; // empty: the unit of the settings
    // Written to both ends of the surroundings' directivity; ReadContext accepts 1 to 100.
    int placement = 2;
};

// The true and false texts a class reads for one of its flags.
using FlagForm = std::pair<QString, QString>;
using FlagForms = QHash<QString, FlagForm>;

// The fallback pair for any key not learned as having flag texts of its own.
const FlagForm BoolForm{QStringLiteral("True"), QStringLiteral("False")};

// A whole JSON number in [lowest, highest].
int WholeValue(const QJsonValue& value, const QString& name, int lowest, int highest)
{
    // Any value that is not a JSON number is refused without calling WholeNumber, so a string such
    // as "3" fails too.
    const std::optional<int> whole =
        value.isDouble() ? WholeNumber(value.toDouble(), lowest, highest) : std::nullopt;
    if (!whole)
        throw InputError(
            QStringLiteral("%1 takes a whole number from %2 to %3").arg(name).arg(lowest).arg(highest));
    return *whole;
}

Context ReadContext(const QJsonObject& json, bool hood)
{
    Context context;
    // Hoods open to the surroundings, everything else serves a room.
    context.mode = hood ? CalculationMode::Surroundings : CalculationMode::Room;
    const QJsonValue value = json.value(ContextKey);
    // A missing context keeps the defaults, so only the hood test above decides the mode.
    if (value.isUndefined())
        return context;
    if (!value.isObject())
        throw InputError(QStringLiteral("\"context\" must be an object (calcmode, system, unit, placement)"));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("calcmode")) {
            // The number is cast to CalculationMode and must then also pass IsRoomMode; the range
            // 2 .. 5 alone is not enough.
            context.mode = static_cast<CalculationMode>(
                WholeValue(it.value(), QStringLiteral("context.calcmode"), 2, 5));
            if (!IsRoomMode(context.mode))
                throw InputError(QStringLiteral("context.calcmode takes 2 (room) or 5 (surroundings)"));
        } else if (key == QLatin1String("system")) {
            context.system =
                static_cast<SystemSide>(WholeValue(it.value(), QStringLiteral("context.system"), 1, 2));
        } else if (key == QLatin1String("unit")) {
            // Assigned before the type test, so a non-string gives an empty text; that, or an
            // unknown unit name, is refused.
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
    // Every file problem becomes an InputError, exit code 1, naming the file.
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("%1: cannot open: %2").arg(fileName, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // The offset of the parse error is reported so the bad position in the file can be found.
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
    // Whole values below 1e15 in size are written as integers, so 250.0 becomes "250" while 0.5
    // goes through FormatReal; the bound keeps the qint64 cast in range.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return FormatReal(value);
}

QString ScalarText(const QString& key, const QJsonValue& value, const FlagForms& forms)
{
    QString text;
    switch (value.type()) {
    // A JSON boolean becomes the class's own texts for this key when LearnFlagForms found them,
    // else "True"/"False", and it returns before the value check.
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
    // Numbers and texts are checked per key; an incomplete input throws UsageError, anything else
    // InputError.
    ThrowIfRefused(ComponentValueProblem(key, text));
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
        // classtype is written only when withClass is set, and context never goes into the
        // element.
        if (key == ClassKey || key == ContextKey)
            continue;
        XmlElement child = document.createElement(key);
        if (key.isEmpty() || child.isNull())
            continue; // no key of any class; reported as unused
        if (it.value().isArray()) {
            const QJsonArray bands = it.value().toArray();
            // A spectrum must be exactly eight finite numbers; a text band, a wrong length or a
            // non-finite value throws before the spectrum check.
            const bool numbers = std::all_of(bands.begin(), bands.end(), [](const QJsonValue& v) {
                return v.isDouble() && std::isfinite(v.toDouble());
            });
            if (bands.size() != BandCount || !numbers)
                throw InputError(QStringLiteral("\"%1\" takes eight numbers, 63 Hz to 8 kHz").arg(key));
            RealSpectrum levels{};
            for (int k = 0; k < BandCount; ++k)
                levels[static_cast<std::size_t>(k)] = bands[k].toDouble();
            // The levels are checked as a whole spectrum for this key before the band children are
            // written in SpectrumElementNames order, 63 Hz first.
            ThrowIfRefused(ComponentSpectrumProblem(key, levels));
            for (int k = 0; k < BandCount; ++k)
                child.appendChild(
                    AddXmlElement(document, QLatin1String(SpectrumElementNames[static_cast<std::size_t>(k)]),
                                  NumberText(bands[k].toDouble())));
        } else {
            const QString text = ScalarText(key, it.value(), forms);
            // An empty text leaves the child empty but still present, so the class still sees the
            // key.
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
    // A fresh component writes its defaults; a child whose text equals either text of a known pair
    // marks that key as a flag with that pair.
    probe.WriteXml(document, element);
    static const QList<FlagForm> pairs{BoolForm,
                                       {QStringLiteral("true"), QStringLiteral("false")},
                                       {QStringLiteral("yes"), QStringLiteral("no")}};
    FlagForms forms;
    for (XmlElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString text = child.text();
        // The comparison is case-sensitive and the three pairs share no text, so at most one pair
        // matches a child.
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
        // The failing text is traced back to a JSON key: a scalar child must equal it, and a
        // spectrum child must contain it among its band texts. The first such child that came from
        // the JSON wins.
        QString key;
        for (XmlElement child = element.firstChildElement(); !child.isNull() && key.isEmpty();
             child = child.nextSiblingElement()) {
            const bool inside = child.firstChildElement().isNull() ? child.text() == e.text()
                                                                   : child.text().contains(e.text());
            if (inside && json.contains(child.tagName()))
                key = child.tagName();
        }
        const QString what = key.isEmpty() ? QStringLiteral("a value") : QStringLiteral("\"%1\"").arg(key);
        // A text that parses as a plain number means the class wanted a whole number, such as
        // "2.5" given for a whole-number field, and the message says so; otherwise it asks for a
        // number.
        const bool real = PlainNumber(e.text()).has_value();
        throw InputError(QStringLiteral("%1: \"%2\" is not %3 (%4)")
                             .arg(what, e.text(),
                                  real ? QStringLiteral("a whole number") : QStringLiteral("a number"),
                                  component.classtype));
    }
}

// One diameter fills the openings the panel fills from it when the JSON leaves them out.
void CompleteDiameters(const VBaseComponent& component, QJsonObject& json)
{
    for (const SharedDiameter& shared : component.PanelSharedDiameters()) {
        const QString source = QLatin1String(shared.from);
        const QString target = QLatin1String(shared.to);
        // A target the JSON already gives is kept; only a missing target copies the source's
        // value.
        if (json.contains(source) && !json.contains(target))
            json.insert(target, json.value(source));
    }
}

void Notice(const QString& text)
{
    PrintError(text);
}

// Spectra become eight numbers, flags true or false, numbers numbers.
QJsonValue ElementValue(const XmlElement& child, const FlagForms& forms)
{
    // An element with children is a spectrum; a band text that is not a plain number becomes 0.
    if (!child.firstChildElement().isNull()) {
        QJsonArray bands;
        for (XmlElement band = child.firstChildElement(); !band.isNull(); band = band.nextSiblingElement())
            bands.append(PlainNumber(band.text()).value_or(0));
        return bands;
    }
    const QString key = child.tagName();
    const QString text = child.text();
    const FlagForm form = forms.value(key, BoolForm);
    // Flag texts are tested first, then plain numbers; anything else is returned as text.
    if (text == form.first)
        return true;
    if (text == form.second)
        return false;
    if (const auto number = PlainNumber(text))
        return *number;
    return text;
}

// Keys the class does not read are told and left out.
void DropUnusedKeys(const QString& className, QJsonObject& json)
{
    const QList<ComponentKey>& keys = ComponentKeys(className);
    // json.keys() is a separate list, so entries can be removed from json inside the loop.
    for (const QString& name : json.keys()) {
        const bool used =
            std::any_of(keys.begin(), keys.end(), [&](const ComponentKey& k) { return k.name == name; });
        // The command's own keys pass even though no class lists them.
        if (used || name == ClassKey || name == ContextKey || name == ProductKeyName)
            continue;
        Notice(QStringLiteral("%1 does not use \"%2\"; ignored").arg(className, name));
        json.remove(name);
    }
}

// The keys of a class with their units and meanings, and an example to fill.
QJsonObject TemplateJson(const QString& className, const QString& dataFolder)
{
    const QList<ComponentKey>& keys = ComponentKeys(className);
    // An empty key list means the class has nothing to describe, and the error lists the classes
    // that do.
    if (keys.isEmpty())
        throw InputError(QStringLiteral("no component class \"%1\"; --template takes one of %2")
                             .arg(className, KeyedComponentClasses().join(QStringLiteral(", "))));
    QJsonArray described;
    for (const ComponentKey& key : keys) {
        QJsonObject entry{{QStringLiteral("key"), key.name}, {QStringLiteral("meaning"), key.meaning}};
        if (!key.unit.isEmpty())
            entry.insert(QStringLiteral("unit"), key.unit);
        if (!key.example.isNull())
            entry.insert(QStringLiteral("example"), key.example);
        described.append(entry);
    }
    // The example's product comes from the catalogue when there is one.
    ScopedDecimalSeparator point(QLatin1Char('.'));
    // The example is built with a decimal point and a current project, since a component takes its
    // units from the current project.
    VProject project;
    ScopedCurrentProject current(project);
    const std::optional<ProductSource> source =
        CreateComponent(className, XmlElement())->PanelProductSource();
    std::unique_ptr<tStringHash> store;
    const QString file = source ? QDir(dataFolder).filePath(QLatin1String(source->file)) : QString();
    // The catalogue is read only when the class requires a product and the file exists; otherwise
    // ComponentExample gets a null store.
    if (source && source->required && QFile::exists(file))
        store = ReadLibraryStore(file, source->capacity);
    QJsonObject result{{ClassKey, className},
                       {QStringLiteral("keys"), described},
                       {QStringLiteral("example"), ComponentExample(className, store.get())}};
    // context is a descriptive string here, which ReadContext refuses, so a template must have it
    // removed or replaced before it can be run.
    result.insert(ContextKey,
                  QStringLiteral("optional: {\"calcmode\": 2 room or 5 surroundings, \"system\": 1 "
                                 "supply or 2 exhaust, \"unit\": \"dB(A)\", \"dB(C)\", \"NR\" or "
                                 "\"NC\", \"placement\": directivity Q}"));
    return result;
}

} // namespace

int RunComponentCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString templateClass = args.takeOption(QStringLiteral("--template"));
    // With --template the command prints only the class's keys and example and reads no component
    // file.
    if (!templateClass.isNull()) {
        args.expectEnd();
        PrintJson(TemplateJson(templateClass, dataFolder));
        return Ok;
    }
    const QString fileName = args.takePositional(QStringLiteral("component file (JSON)"));
    args.expectEnd();

    QJsonObject json = ReadInputFile(fileName);
    const QJsonValue classValue = json.value(ClassKey);
    const QString className = classValue.toString().trimmed();
    // The name is trimmed before the test, so a blank name counts as missing.
    if (!classValue.isString() || className.isEmpty())
        throw InputError(QStringLiteral("%1: \"classtype\" must name the component's class (for example "
                                        "\"VCircStraight\")")
                             .arg(fileName));
    // Names containing "Silencer" are refused before any component is made; the dynamic_cast below
    // catches silencer classes with other names.
    if (className.contains(QLatin1String("Silencer")))
        throw InputError(
            QStringLiteral("%1 is a silencer; the silencer command computes silencers").arg(className));

    // Numbers are read and written with a decimal point, as in project files.
    ScopedDecimalSeparator point(QLatin1Char('.'));
    // The probe is made before any project is current, and serves only to decide the class's kind.
    const std::unique_ptr<VBaseComponent> probe = CreateComponent(className, XmlElement());
    if (!probe)
        throw InputError(QStringLiteral("unknown component class \"%1\"").arg(className));
    if (dynamic_cast<VBaseSilencer*>(probe.get()))
        throw InputError(
            QStringLiteral("%1 is a silencer; the silencer command computes silencers").arg(className));
    if (IsRoomMarker(*probe))
        throw InputError(
            QStringLiteral("%1 is the room marker of a chain; it has nothing to compute").arg(className));

    // Hoods default to surroundings mode, but the context can still set room mode explicitly.
    const Context context = ReadContext(json, dynamic_cast<VBaseHood*>(probe.get()) != nullptr);
    VProject project;
    ScopedCurrentProject current(project);
    project.CalcMode = context.mode;
    project.System = context.system;
    // Without a unit in the context, the project keeps its own noise unit.
    if (!context.unit.isEmpty())
        project.SetNoiseUnit(context.unit);
    // A hood's end reflection takes the directivity of the surroundings' side.
    project.Surroundings->splacement = context.placement;
    project.Surroundings->eplacement = context.placement;

    // Made while the project is current: a component takes its units from it.
    const std::unique_ptr<VBaseComponent> component = CreateComponent(className, XmlElement());
    // A second fresh component supplies the flag texts, so the JSON values have no say in which
    // keys count as flags.
    const FlagForms forms = LearnFlagForms(*CreateComponent(className, XmlElement()));
    // Diameters are completed before unused keys are dropped and before the element is built, so a
    // filled target is read like a given one.
    CompleteDiameters(*component, json);
    DropUnusedKeys(className, json);

    XmlDocument document;
    const XmlElement element = BuildElement(document, json, forms, true);
    // The JSON values are applied over the component's defaults; a value the class cannot convert
    // becomes an InputError naming its key.
    ReadElement(*component, element, json);

    const QJsonValue keyValue = json.value(ProductKeyName);
    // A present but non-string hkey is refused; an absent one gives an empty key.
    if (!keyValue.isUndefined() && !keyValue.isString())
        throw InputError(QStringLiteral("\"hkey\" is a product key text, such as \"9001:0:0:0:0:0\""));
    const QString key = keyValue.toString().trimmed();
    const std::optional<ProductSource> source = component->PanelProductSource();
    if (!key.isEmpty()) {
        if (!source)
            throw InputError(QStringLiteral("%1 takes no product (\"hkey\")").arg(className));
        // The store is read from the data folder, using the file and capacity of the class's own
        // product source.
        const auto store =
            ReadLibraryStore(QDir(dataFolder).filePath(QLatin1String(source->file)), source->capacity);
        const VHashProduct* product = store->FindProduct(key);
        if (!product)
            throw InputError(
                QStringLiteral("unknown product \"%1\" in %2").arg(key, QLatin1String(source->file)));
        // What the JSON gives overrides what the product set.
        const QString refusal =
            TakePanelProduct(*component, *product, key, BuildElement(document, json, forms, false));
        if (!refusal.isEmpty())
            throw InputError(refusal);
    } else if (source && source->required) {
        throw InputError(
            QStringLiteral("%1 is calculated from its catalogue product: give its key as \"hkey\"")
                .arg(className));
    }

    // The velocity check runs after the product is taken, so the product's values count.
    ThrowIfRefused(ComponentVelocityProblem(*component));

    PanelInputs inputs;
    // Only whether pressure and airdirection appear is passed on; their values already reached the
    // component through the element.
    inputs.pressureGiven = json.contains(QStringLiteral("pressure"));
    inputs.airDirectionGiven = json.contains(QStringLiteral("airdirection"));
    inputs.side = project.System;
    PanelResult panel;
    component->Recalculate(inputs, panel);
    // Notices are printed through PrintError and do not stop the command.
    for (const QString& notice : panel.notices)
        Notice(notice);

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
    const std::vector<ValidityWarning> warnings = ComponentWarnings(*component);
    component->ProductName(); // duct parts and tees name themselves by their sizes

    XmlElement written = document.createElement(QStringLiteral("component"));
    // The written element gives the full state after calculation, including values the JSON left
    // out; the result keys inserted below replace any same-named keys.
    component->WriteXml(document, written);
    QJsonObject result;
    for (XmlElement child = written.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        result.insert(child.tagName(), ElementValue(child, forms));

    // These use the values read before WriteXml, so they replace whatever the writing put under
    // the same keys.
    result.insert(QStringLiteral("attenuation"), JsonBands(attenuation));
    result.insert(QStringLiteral("soundgeneration"), JsonBands(generation));
    result.insert(QStringLiteral("lwafter"), JsonBands(lwAfter));
    result.insert(QStringLiteral("sumlwbefore"), sumLwBefore);
    result.insert(QStringLiteral("sumlwafter"), sumLwAfter);
    result.insert(QStringLiteral("totalgeneration"), totalGeneration);
    result.insert(QStringLiteral("velocity"), velocity);
    result.insert(QStringLiteral("pressure"), pressure);
    // Optional results appear only when the panel produced them.
    if (panel.branchAttenuation)
        result.insert(QStringLiteral("attenuationBranch"), *panel.branchAttenuation);
    if (panel.damperPosition)
        result.insert(QStringLiteral("position"), *panel.damperPosition);
    if (panel.insideWorkingArea)
        result.insert(QStringLiteral("insideworkingarea"), *panel.insideWorkingArea);
    InsertWarnings(result, warnings);
    PrintJson(result);
    // Returns Ok even when notices or warnings were reported; failures leave by exception.
    return Ok;
}

} // namespace zs::cli
