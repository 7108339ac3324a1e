/*
 * Describes, for each component class, the keys its project-file element takes, with unit, meaning
 * and an example value. Tables are built once into a static hash keyed by classtype. ComponentKeys
 * first resolves a given name through CreateComponent, so any name it accepts maps to its class's
 * table. KeyedComponentClasses keeps the class names that have keys. ComponentExample turns a
 * table into a JSON object and, for classes that need a catalogue product, fills in the first
 * product the panel accepts.
 */
#include "components/componentkeys.h"

#include "components/basecomponent.h"
#include "library/hashtable.h"
#include "project/projectfile.h"
#include "room/panelproducts.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace zs {

namespace {

using Keys = QList<ComponentKey>;

// Holds one value per band, 63 Hz to 8 kHz, as Common's lwbefore describes; the count is not
// checked.
QJsonArray Bands(std::initializer_list<double> values)
{
    QJsonArray bands;
    for (const double v : values)
        bands.append(v);
    return bands;
}

ComponentKey Key(const char* name, const char* unit, const char* meaning, const QJsonValue& example,
                 bool fromProduct = false)
{
    // fromProduct marks keys whose values come from the chosen product; it defaults to false.
    return {QLatin1String(name), QLatin1String(unit), QString::fromUtf8(meaning), example, fromProduct};
}

// A null example keeps the key out of ComponentExample's object.
const QJsonValue None(QJsonValue::Null);

// What every component of a chain takes.
Keys Common()
{
    return {Key("label", "", "the name shown for it in the chain", QStringLiteral("1")),
            Key("lwbefore", "dB", "the sound power that reaches it, 63 Hz to 8 kHz; the chain's when in one",
                Bands({70, 72, 74, 72, 70, 68, 65, 60}))};
}

ComponentKey Flow(const char* meaning, double example)
{
    return Key("flow", "l/s", meaning, example);
}

// Appends, so a class's own keys come first and the common ones last.
Keys With(Keys keys, const Keys& more)
{
    keys.append(more);
    return keys;
}

Keys CircTee(bool cross)
{
    Keys keys{Key("dim1", "mm", "diameter of opening 1", 315),
              Key("dim2", "mm", "diameter of opening 2", 200),
              Key("dim3", "mm", "diameter of opening 3; dim1 when left out", 315)};
    // A cross tee adds a fourth opening.
    if (cross)
        keys.append(Key("dim4", "mm", "diameter of opening 4; dim2 when left out", 200));
    return keys;
}

Keys RectTee(bool cross)
{
    Keys keys;
    // Three or four openings give six or eight keys, each width followed by its height. The
    // parallel arrays are read by the same index.
    const int openings = cross ? 4 : 3;
    static const char* const widths[] = {"width1", "width2", "width3", "width4"};
    static const char* const heights[] = {"height1", "height2", "height3", "height4"};
    static const char* const widthTexts[] = {"width of opening 1", "width of opening 2", "width of opening 3",
                                             "width of opening 4"};
    static const char* const heightTexts[] = {"height of opening 1", "height of opening 2",
                                              "height of opening 3", "height of opening 4"};
    static const int widthExamples[] = {600, 300, 600, 300};
    static const int heightExamples[] = {400, 300, 400, 300};
    for (int i = 0; i < openings; ++i) {
        keys.append(Key(widths[i], "mm", widthTexts[i], widthExamples[i]));
        keys.append(Key(heights[i], "mm", heightTexts[i], heightExamples[i]));
    }
    return keys;
}

// The flows and the path of every tee.
Keys TeePath()
{
    return {Key("flow1", "l/s", "flow at the inlet of the sound path", 400),
            Key("flow2", "l/s", "flow at the outlet of the sound path", 150),
            Key("flow3", "l/s", "flow through the remaining opening; kept, not calculated with", 250),
            Key("imgindex", "", "the sound path: 12 from opening 1 to 2, 13 from 1 to 3, 23 from 2 to 3", 12),
            Flow("flow in the chain; the flow of the component before it when in one", 400)};
}

// Both keys have a null example, so ComponentExample sets hkey only from a product it finds.
const ComponentKey ProductKeyRequired =
    Key("hkey", "", "key of its catalogue product; it is calculated from the product", None);
const ComponentKey ProductKeyOptional =
    Key("hkey", "", "key of a product of the user's own store; optional", None);

Keys OwnValues(bool hood)
{
    Keys keys{ProductKeyOptional, Flow("air flow through the device", 50),
              Key("pressure", "Pa", "pressure drop, as typed", 20),
              Key("attenuation", "dB", "attenuation per band, as typed", Bands({0, 0, 0, 0, 0, 0, 0, 0})),
              Key("soundgeneration", "dB", "flow noise per band, as typed",
                  Bands({30, 31, 32, 33, 34, 35, 36, 37}))};
    // Only hoods take an air direction.
    if (hood)
        keys.append(Key("airdirection", "",
                        "1 outlet (supply), 2 inlet (exhaust); the chain's side when left out", None));
    return keys;
}

Keys Diffuser()
{
    return {ProductKeyRequired, Flow("air flow through the device", 100),
            Key("pressure", "Pa", "pressure drop; held to the product's curves at the flow", 30)};
}

const QHash<QString, Keys>& Tables()
{
    // Built once on first call. Keys are class names as set in classtype, which ComponentKeys
    // looks up.
    static const QHash<QString, Keys> tables = [] {
        QHash<QString, Keys> t;
        const Keys common = Common();
        t.insert(QStringLiteral("VCircBend"),
                 With({Key("d1", "mm", "diameter", 250),
                       Key("d2", "mm", "outlet diameter; d1 when left out", 250), Flow("air flow", 200)},
                      common));
        t.insert(
            QStringLiteral("VCircStraight"),
            With({Key("d1", "mm", "diameter", 250), Key("d2", "mm", "outlet diameter; d1 when left out", 250),
                  Key("length1", "mm", "length", 5000), Flow("air flow", 200)},
                 common));
        t.insert(QStringLiteral("VRectBend"),
                 With({Key("a1", "mm", "inlet width", 600), Key("b", "mm", "height", 400),
                       Key("a2", "mm", "outlet width", 600), Flow("air flow", 900)},
                      common));
        t.insert(QStringLiteral("VRectStraight"),
                 With({Key("a", "mm", "width", 600), Key("b", "mm", "height", 400),
                       Key("length1", "mm", "length", 4000), Flow("air flow", 900)},
                      common));
        t.insert(QStringLiteral("VTee"), With(With(CircTee(false), TeePath()), common));
        t.insert(QStringLiteral("VXTee"), With(With(CircTee(true), TeePath()), common));
        t.insert(QStringLiteral("VRectTee"), With(With(RectTee(false), TeePath()), common));
        t.insert(QStringLiteral("VRectXTee"), With(With(RectTee(true), TeePath()), common));
        t.insert(
            QStringLiteral("VCircDamper"),
            With({ProductKeyRequired, Flow("air flow; held to the product's curves", 300),
                  Key("pressure", "Pa", "pressure drop across the damper; its lowest curve's when 0", 40)},
                 common));
        t.insert(
            QStringLiteral("VRectDamper"),
            With({Key("width", "mm", "width", 600), Key("height", "mm", "height", 400),
                  Key("bladeoption", "", "1 multi blade, 2 single blade", 1),
                  Key("dh", "mm", "blade dimension of the flow noise formula; no flow noise when 0", 150),
                  Flow("air flow", 800), Key("pressure", "Pa", "pressure drop across the damper", 30)},
                 common));
        t.insert(
            QStringLiteral("VBox"),
            With({Key("Width", "mm", "width of the end wall", 800),
                  Key("height", "mm", "height of the end wall", 600),
                  Key("lenght", "mm", "length of the side wall", 1000),
                  Key("isoindex", "", "lining: 0, 1, 2 the fixed linings, 3 the values of \"alfa\"", 3),
                  Key("alfa", "", "absorption coefficient of the lining per band, 0 to 1, with isoindex 3",
                      Bands({0.1, 0.3, 0.6, 0.8, 0.9, 0.9, 0.8, 0.7})),
                  Key("H_side", "", "main connection in a side wall (else in an end wall)", false),
                  Key("h_circ", "", "main connection circular (H_dim) or rectangular (h_width, h_height)",
                      false),
                  Key("H_dim", "mm", "diameter of a circular main connection", None),
                  Key("h_width", "mm", "width of a rectangular main connection", 400),
                  Key("h_height", "mm", "height of a rectangular main connection", 300),
                  Key("c_side", "", "branch connection in a side wall (else in an end wall)", true),
                  Key("c_circ", "", "branch connection circular (c_dim) or rectangular (c_width, c_height)",
                      true),
                  Key("c_dim", "mm", "diameter of a circular branch connection", 315),
                  Key("c_width", "mm", "width of a rectangular branch connection", None),
                  Key("c_height", "mm", "height of a rectangular branch connection", None),
                  Key("baffle", "", "a baffle is fitted", true),
                  Key("baffleside", "", "the baffle runs side to side (else end wall to end wall)", false),
                  Key("bafflewidth", "mm", "baffle width; cut to the box", 600),
                  Key("baffleheight", "mm", "baffle height; cut to the box", 500),
                  Key("baffleIso", "", "the baffle is lined on both sides", false),
                  Flow("air flow", 300)},
                 common));
        // All five diffuser classes share one table.
        for (const char* diffuser : {"VCircDiffusorCirc", "VRectDiffusorCirc", "VCircDiffusorCircBox",
                                     "VRectDiffusorCircBox", "VLowImpulsDiffusor"})
            t.insert(QLatin1String(diffuser), With(Diffuser(), common));
        t.insert(QStringLiteral("VGenericDiffusor"), With(OwnValues(false), common));
        t.insert(QStringLiteral("VCircRoofTop"),
                 With({ProductKeyRequired, Flow("air flow through the hood", 400),
                       Key("airdirection", "",
                           "1 outlet (supply), 2 inlet (exhaust); the chain's side when left out", None)},
                      common));
        t.insert(QStringLiteral("VGenericHood"), With(OwnValues(true), common));
        t.insert(QStringLiteral("VGeneric"), With(OwnValues(false), common));
        // The fan takes only the label from the common keys and no lwbefore. Its flows and spectra
        // are flagged as product values.
        t.insert(QStringLiteral("VFanObject"),
                 {Key("hkey", "",
                      "key of a fan of the user's fan store; its flows and spectra then come from it", None),
                  Key("flow", "l/s", "supply flow", 500, true),
                  Key("flowfromroom", "l/s", "exhaust flow", 500, true),
                  Key("lwpressuresideroom", "dB", "sound power, pressure side toward the room (supply)",
                      Bands({85, 88, 90, 87, 84, 80, 76, 70}), true),
                  Key("lwsuctionsideroom", "dB", "sound power, suction side toward the room (exhaust)",
                      Bands({83, 86, 88, 85, 82, 78, 74, 68}), true),
                  Key("lwpressuresidesurrounding", "dB",
                      "sound power, pressure side toward the surroundings (outlet)",
                      Bands({84, 87, 89, 86, 83, 79, 75, 69}), true),
                  Key("lwsuctionsidesurrounding", "dB",
                      "sound power, suction side toward the surroundings (inlet)",
                      Bands({82, 85, 87, 84, 81, 77, 73, 67}), true),
                  Key("airdirection", "",
                      "1 supply, 2 exhaust: the spectrum it hands on; the chain's side when left out", None),
                  common.front()});
        return t;
    }();
    return tables;
}

const Keys NoKeys;

} // namespace

const QList<ComponentKey>& ComponentKeys(const QString& className)
{
    // By the class the name is read as.
    const std::unique_ptr<VBaseComponent> made = CreateComponent(className, XmlElement());
    if (!made)
        return NoKeys;
    const auto it = Tables().constFind(made->classtype);
    return it == Tables().constEnd() ? NoKeys : *it;
}

QStringList KeyedComponentClasses()
{
    QStringList names = ComponentClassNames();
    // Drops every class whose table is missing or empty.
    names.removeIf([](const QString& name) { return ComponentKeys(name).isEmpty(); });
    return names;
}

QJsonObject ComponentExample(const QString& className, const tStringHash* products)
{
    const QList<ComponentKey>& keys = ComponentKeys(className);
    if (keys.isEmpty())
        return {};
    // classtype keeps the name as given, not the resolved one.
    QJsonObject example{{QStringLiteral("classtype"), className}};
    for (const ComponentKey& key : keys)
        if (!key.example.isNull())
            example.insert(key.name, key.example);
    const std::unique_ptr<VBaseComponent> component = CreateComponent(className, XmlElement());
    const std::optional<ProductSource> source = component ? component->PanelProductSource() : std::nullopt;
    // Without a product store, or for classes whose panel product is optional or absent, the
    // example has no hkey.
    if (!products || !source || !source->required)
        return example;
    QStringList productKeys;
    products->ForEach([&](const QString& key, const VHashProduct&) { productKeys.append(key); });
    // Sorted so the same store always yields the same product, whatever order ForEach visits it
    // in.
    productKeys.sort();
    for (const QString& key : productKeys) {
        const VHashProduct& product = *products->FindProduct(key);
        // Products the panel would refuse are skipped, and the first accepted one wins. If none
        // passes, the example has no hkey.
        if (!PanelProductRefusal(*component, product, key).isEmpty())
            continue;
        example.insert(QStringLiteral("hkey"), key);
        // Nominal flow and pressure replace the example's only when positive and when the class
        // has that key.
        if (product.NominalFlow > 0 && example.contains(QStringLiteral("flow")))
            example.insert(QStringLiteral("flow"), product.NominalFlow);
        if (product.NominalPressure > 0 && example.contains(QStringLiteral("pressure")))
            example.insert(QStringLiteral("pressure"), product.NominalPressure);
        break;
    }
    return example;
}

} // namespace zs
