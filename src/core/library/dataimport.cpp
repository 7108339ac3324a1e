#include "library/dataimport.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/libraryfile.h"
#include "library/stores.h"

#include <QStringList>
#include <QUuid>

#include <optional>

namespace zs {

namespace {

constexpr QStringView FanFileSuffix = u"FanData.ini";
constexpr QStringView ManufacturerKey = u"manufacturer";

// Every imported record is a user product: product number 1, kind 3, keyed by its KeyText.
VHashProduct UserProduct(const IniSection& section)
{
    VHashProduct p;
    p.ProductId = 1;
    p.KeyPartA = 3;
    p.ProductName = section.Value(u"productname").value_or(QString());
    return p;
}

// A whole number, or the fallback when the key is absent or not a number.
int IntegerOr(const IniSection& section, QStringView key, int fallback)
{
    bool ok = false;
    const int value = section.Value(key).value_or(QString()).toInt(&ok, 10);
    return ok ? value : fallback;
}

void ReadFlowAndPressure(const IniSection& section, VHashProduct& p)
{
    p.NominalFlow = IntegerOr(section, u"flow", 0);
    p.NominalPressure = IntegerOr(section, u"pressure", 0);
}

QString Where(const IniSection& section, QStringView key)
{
    return QStringLiteral("Section \"%1\", key \"%2\"").arg(section.Name, key.toString());
}

// Up to eight whole numbers separated by ":", 63 Hz first; missing bands are
// 0, and so is the whole list when the key is absent or empty.
RealSpectrum BandList(const IniSection& section, QStringView key)
{
    RealSpectrum bands{};
    const QString text = section.Value(key).value_or(QString());
    if (text.isEmpty())
        return bands;
    const QStringList values = text.split(u':');
    if (values.size() > BandCount)
        throw DataImportError(QStringLiteral("%1: \"%2\" has more than %3 band values")
                                  .arg(Where(section, key), text)
                                  .arg(BandCount));
    for (qsizetype band = 0; band < values.size(); ++band) {
        try {
            bands[static_cast<std::size_t>(band)] = ParseInteger(values[band]);
        } catch (const NumberConversionError& e) {
            throw DataImportError(
                QStringLiteral("%1: %2").arg(Where(section, key), QString::fromUtf8(e.what())));
        }
    }
    return bands;
}

// Stores the record under a new unique key, so importing a file again adds new records.
void AddUnderNewKey(tStringHash& store, const VHashProduct& record)
{
    auto product = std::make_unique<VHashProduct>(record);
    product->KeyText = QUuid::createUuid().toString();
    const QString key = product->KeyText;
    store.Add(key, std::move(product));
}

void ImportFans(const std::vector<IniSection>& sections, tStringHash& store, int& added)
{
    for (std::size_t i = 1; i < sections.size(); ++i) {
        const IniSection& section = sections[i];
        std::optional<VHashProduct> fan;
        for (const IniLine& line : section.Lines) {
            if (!line.Key.startsWith(ManufacturerKey))
                continue;
            if (!fan)
                fan = FanRecord(section);
            fan->Manufacturer = line.Value;
            AddUnderNewKey(store, *fan);
            ++added;
        }
    }
}

void ImportGenericSources(const std::vector<IniSection>& sections, tStringHash& store, int& added)
{
    for (std::size_t i = 1; i < sections.size(); ++i) {
        if (sections[i].Lines.size() < 2)
            continue;
        AddUnderNewKey(store, GenericRecord(sections[i]));
        ++added;
    }
}

// Writes a user store to its file; a failure is added to the result's error.
void WriteStore(const tStringHash* store, const char* name, DataImportResult& result)
{
    if (!store)
        return;
    try {
        WriteLibrary(*store, UserStoreFile(name));
    } catch (const LibraryError& e) {
        if (!result.Error.isEmpty())
            result.Error += QStringLiteral("; ");
        result.Error += e.text();
    }
}

} // namespace

bool IsFanDataFile(const QString& fileName)
{
    return fileName.endsWith(FanFileSuffix, Qt::CaseSensitive);
}

DataImportError::DataImportError(const QString& message) : std::runtime_error(message.toStdString()) {}

VHashProduct FanRecord(const IniSection& section)
{
    VHashProduct fan = UserProduct(section);
    ReadFlowAndPressure(section, fan);
    // One flow in the file: the fan moves it on either side.
    fan.SecondFlow = fan.NominalFlow;
    const RealSpectrum pressureSide = BandList(section, u"lwpressside");
    const RealSpectrum suctionSide = BandList(section, u"lwsuctionside");
    fan.SoundGeneration = pressureSide;
    fan.Attenuation = suctionSide;
    // Pressure-side room, suction-side surroundings, pressure-side surroundings, suction-side room.
    fan.Spectra = {pressureSide, suctionSide, pressureSide, suctionSide};
    return fan;
}

VHashProduct GenericRecord(const IniSection& section)
{
    VHashProduct source = UserProduct(section);
    source.Manufacturer = LanguageText(IntegerOr(section, u"group", DefaultSourceGroupText));
    if (source.Manufacturer.isEmpty())
        source.Manufacturer = LanguageText(DefaultSourceGroupText);
    ReadFlowAndPressure(section, source);
    source.Attenuation = BandList(section, u"attenuation");
    source.SoundGeneration = BandList(section, u"noise");
    return source;
}

DataImportResult ImportDataFile(const QString& fileName)
{
    DataImportResult result;
    try {
        EnsureUserStores();
        const bool fans = IsFanDataFile(fileName);
        if (fans && !FanStore())
            throw DataImportError(QStringLiteral("The fan library is not loaded"));
        const std::vector<IniSection> sections = ReadIniFile(fileName);
        // The counts are added up as records go in, so a stop keeps what was added.
        if (fans)
            ImportFans(sections, *FanStore(), result.Added);
        else
            ImportGenericSources(sections, *GenericStore(), result.Added);
    } catch (const std::runtime_error& e) {
        // A bad value, an unreadable file or a user store that cannot be loaded.
        result.Error = QString::fromUtf8(e.what());
    }
    WriteStore(FanStore(), FanFileName, result);
    WriteStore(GenericStore(), GenericFileName, result);
    return result;
}

} // namespace zs
