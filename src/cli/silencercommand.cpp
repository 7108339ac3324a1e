// silencer: one circular silencer of the catalogue, computed the way the
// selection computes a candidate.

#include "cli.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/circsilencer.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/project.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zs::cli {

namespace {

// Bad input: the message goes to standard error, the tool exits with 1.
class InputError : public std::runtime_error
{
public:
    explicit InputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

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

int LargestStandardLength(const VHashProduct& product)
{
    const auto& lengths = product.CalcData.StandardLengths;
    const int largest = *std::max_element(lengths.begin(), lengths.end());
    return largest > 0 ? largest : 1500;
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

} // namespace

int RunSilencerCommand(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const QString key = args.takeOption(QStringLiteral("--product"));
    if (key.isEmpty())
        throw UsageError("silencer needs --product KEY");
    const double flow = RealOption(args, QStringLiteral("--flow"), 0);
    const int diameterOption = IntegerOption(args, QStringLiteral("--diameter"), 0, 1, 10000);
    const int lengthOption = IntegerOption(args, QStringLiteral("--length"), -1, 0, 100000);
    const WholeSpectrum lwBefore = SpectrumOption(args, QStringLiteral("--lwbefore"));
    const QString unit = args.takeOption(QStringLiteral("--unit"));
    if (!unit.isNull() && !LevelUnitFromText(unit))
        throw InputError(QStringLiteral("--unit takes dB(A), dB(C), NR or NC, not \"%1\"").arg(unit));
    const int mode = IntegerOption(args, QStringLiteral("--mode"), 0, 0, 6);
    const int system = IntegerOption(args, QStringLiteral("--system"), 1, 1, 2);
    args.expectEnd();

    tStringHash store(SilencerCapacity);
    ReadLibrary(store, QDir(dataFolder).filePath(QLatin1String(SilencerFileName)));
    const VHashProduct& product = FindProduct(store, key);

    std::unique_ptr<VBaseCircSilencer> silencer = CreateCircSilencer(product.ClassName);
    if (!silencer)
        throw InputError(QStringLiteral("product \"%1\" is a %2, not a circular silencer")
                             .arg(ProductKey(product), product.ClassName.isEmpty()
                                                           ? QStringLiteral("product without class")
                                                           : product.ClassName));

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

    // The project holds the inputs, as the selection window leaves them.
    VProject project;
    ScopedCurrentProject current(project);
    project.CalcMode = mode;
    project.System = system;
    if (mode == 5)
        project.Placement = system == 1 ? 22 : 21;
    else
        project.Placement = system == 1 ? 12 : 11;
    if (!unit.isNull())
        project.SetNoiseUnit(unit);
    project.AirFlow = flow;
    project.ConnectionDim = diameter;
    project.LwBefore = lwBefore;
    project.SumLwBefore = project.WeightedLwBefore();

    VBaseCircSilencer& s = *silencer;
    s.TakeProjectInputs();
    s.AssignProduct(&product);
    if (sized) {
        s.SetInnerDiameter(diameter);
        s.SetOuterDiameter(diameter);
        s.SetLength(lengthOption >= 0 ? lengthOption : LargestStandardLength(product));
    }
    s.Calculate();
    s.CalcAttenuation(s.OwnRecord());
    const double pressure = s.PressureDrop();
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
    result.insert(QStringLiteral("exchangeRecord"), s.WriteExchangeRecord(project.FileNameText));
    PrintJson(result);
    return Ok;
}

} // namespace zs::cli
