/*
 * Implements the shared behaviour of duct-system components and the list that owns them. A
 * component's Lw before comes from another component's LwAfter, through TakeInputFrom or through
 * TakeInputAt by chain index. LwAfter combines it per band with attenuation and regenerated sound
 * and caches the result in lwafter, and the totals weight these bands. Flow, pressure and level
 * units come from the current project state when one exists. WriteXml and ReadXml share the
 * leading element order through VisitLeadingValues, then handle the further fields in matching
 * order.
 */
#include "components/basecomponent.h"

#include "components/componentxml.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "library/product.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "xml/xmlutil.h"

#include <cmath>
#include <stdexcept>

namespace zs {

namespace {

// Throws std::out_of_range outside 0..BandCount-1, so the band accessors here never index past the
// spectrum arrays.
std::size_t BandIndex(int band)
{
    if (band < 0 || band >= BandCount)
        throw std::out_of_range("band index out of range");
    return static_cast<std::size_t>(band);
}

// Energy sum in dB of the attenuated incoming power and the generated power. Example: with
// lwBefore 60, attenuation 10 and generation 50, the result is 10*log10(10^5 + 10^5) ≈ 53.01.
double LevelAfter(double lwBefore, double attenuation, double generation)
{
    return 10.0 *
           std::log10(std::pow(10.0, (lwBefore - attenuation) / 10.0) + std::pow(10.0, generation / 10.0));
}

QString WholeText(double value)
{
    return QString::number(RoundHalfEven(value));
}

} // namespace

// Takes the unit names from the open project. Without a project it falls back to l/s, Pa and
// dB(A).
VBaseComponent::VBaseComponent()
{
    if (const VProjectState* project = CurrentState()) {
        currentflowunit = project->FlowUnit();
        currentpaunit = project->PressureUnit();
        currentnoiseunit = project->NoiseUnit();
    } else {
        currentflowunit = QStringLiteral("l/s");
        currentpaunit = QStringLiteral("Pa");
        currentnoiseunit = QStringLiteral("dB(A)");
    }
}

// The weighted total of lwbefore is rounded to a whole number and kept in sumlwbefore as well as
// returned.
double VBaseComponent::TotalLwBefore()
{
    sumlwbefore = RoundHalfEven(WeightedTotalReal(lwbefore));
    return sumlwbefore;
}

double VBaseComponent::Attenuation(int band) const
{
    return attenuation[BandIndex(band)];
}

double VBaseComponent::PressureDrop()
{
    return pressure;
}

QString VBaseComponent::ProductName()
{
    return productname;
}

double VBaseComponent::LwAfter(int band)
{
    const std::size_t k = BandIndex(band);
    // A band with generation 0 enters as -1000 dB, whose power adds nothing. So 60 dB in with 10
    // dB attenuation gives exactly 50.
    const double generation = soundgeneration[k] == 0 ? -1000.0 : soundgeneration[k];
    lwafter[k] = LevelAfter(lwbefore[k], attenuation[k], generation);
    return lwafter[k];
}

// Here generation 0 enters as 0 dB. With 20 dB in and 20 dB attenuation the result is
// 10*log10(1+1) ≈ 3.01, where LwAfter gives about 0.
double VBaseComponent::LwAfterKeepingEmptyBands(int band)
{
    const std::size_t k = BandIndex(band);
    lwafter[k] = LevelAfter(lwbefore[k], attenuation[k], soundgeneration[k]);
    return lwafter[k];
}

QString VBaseComponent::Label() const
{
    return label;
}

int VBaseComponent::Price()
{
    return price;
}

void VBaseComponent::SetPrice(int value)
{
    price = value;
}

void VBaseComponent::SetLength(int mm)
{
    length1 = mm;
}

QString VBaseComponent::ModelText()
{
    return modelname;
}

QString VBaseComponent::ModelName()
{
    return modelname;
}

// Calls other.LwAfter for every band, which also refreshes the source's lwafter cache.
void VBaseComponent::TakeInputFrom(VBaseComponent& other)
{
    for (int k = 0; k < BandCount; ++k)
        lwbefore[static_cast<std::size_t>(k)] = other.LwAfter(k);
}

// A missing chain or an index outside the chain silences the input (all bands 0) and leaves flow
// alone. Otherwise flow is taken from the source only when this component has none.
void VBaseComponent::TakeInputAt(int index)
{
    VBaseList* chain = CurrentChain();
    VBaseComponent* source = (chain && index >= 0) ? chain->At(index) : nullptr;
    if (!source) {
        lwbefore.fill(0);
        return;
    }
    TakeInputFrom(*source);
    if (flow == 0)
        flow = source->flow;
}

// The three unit names are not copied from this component. The target gets the current project's
// units, or keeps its own when no project is open.
void VBaseComponent::CopyTo(VBaseComponent& target) const
{
    target.SystemTypeEx = SystemTypeEx;
    target.acad = acad;
    target.productname = productname;
    target.manufacturer = manufacturer;
    target.modelname = modelname;
    target.productdesc = productdesc;
    target.price = price;
    target.classtype = classtype;
    target.pressure = pressure;
    target.flow = flow;
    target.length1 = length1;
    target.geometry = geometry;
    target.lwbefore = lwbefore;
    target.lwafter = lwafter;
    target.attenuation = attenuation;
    target.soundgeneration = soundgeneration;
    target.reqattenuation = reqattenuation;
    target.reqlwafter = reqlwafter;
    target.reqsoundgeneration = reqsoundgeneration;
    target.velocity = velocity;
    target.sumlwbeforerating = sumlwbeforerating;
    target.label = label;
    target.hkey = hkey;
    target.airdirection = airdirection;
    target.roomresults = roomresults;
    if (const VProjectState* project = CurrentState()) {
        target.currentflowunit = project->FlowUnit();
        target.currentpaunit = project->PressureUnit();
        target.currentnoiseunit = project->NoiseUnit();
    }
}

QString VBaseComponent::ExchangeLine(const QString& tag, const QString& value)
{
    return tag + QLatin1Char('\t') + value + QLatin1Char('\r');
}

QString VBaseComponent::WriteExchangeRecord(const QString& fileText)
{
    // The generic lambda takes the spectrum by value and serves both real and whole-dB spectra.
    // Each band becomes a ThreeDigitText field, so bands 12, 5, ... give "012005...".
    auto bands = [](auto spectrum) {
        QString text;
        for (auto v : spectrum)
            text += ThreeDigitText(static_cast<double>(v));
        return text;
    };
    const QString name = ProductName();
    const QString length = QString::number(length1);
    QString record;
    record += ExchangeLine(QStringLiteral("#NEW "), name);
    record +=
        ExchangeLine(QStringLiteral("ACAD"), QStringLiteral("(\"3d-vlyd\"(") + acad + QStringLiteral("))"));
    record += ExchangeLine(QStringLiteral("FAB"), QStringLiteral("Vornal"));
    record += ExchangeLine(QStringLiteral("FIL"), fileText);
    record += ExchangeLine(QStringLiteral("TYP"), StripBlanks(modelname));
    record += ExchangeLine(QStringLiteral("SAV"), length);
    // Length goes out twice, under SAV and BNRLGD; the product name also appears under BNR, LOG
    // and DIMENSIONID.
    record += ExchangeLine(QStringLiteral("BNRLGD"), length);
    record += ExchangeLine(QStringLiteral("ANTALPORTE"), QStringLiteral("2"));
    record += ExchangeLine(QStringLiteral("GRP"), QStringLiteral("DMP"));
    record += ExchangeLine(QStringLiteral("BNR"), name);
    record += ExchangeLine(QStringLiteral("LOG"), name);
    record += ExchangeLine(QStringLiteral("DP12"), FormatReal(pressure));
    // Velocity is pure virtual, so each derived class supplies this value.
    record += ExchangeLine(QStringLiteral("V12"), FormatReal(Velocity()));
    record += ExchangeLine(QStringLiteral("FDMP"), bands(attenuation));
    record += ExchangeLine(QStringLiteral("FSTJ"), bands(soundgeneration));
    record += ExchangeLine(QStringLiteral("DIMENSIONID"), name);
    return record;
}

namespace {

// The first values of every component's element, in file order, for reading
// and writing alike.
template <typename Component, typename Text, typename Spectrum>
void VisitLeadingValues(Component& c, Text&& text, Spectrum&& spectrum)
{
    text("classtype", c.classtype);
    text("productname", c.productname);
    text("modelname", c.modelname);
    spectrum("attenuation", c.attenuation);
    spectrum("reqattenuation", c.reqattenuation);
    spectrum("reqsoundgeneration", c.reqsoundgeneration);
    spectrum("reqlwafter", c.reqlwafter);
}

} // namespace

void VBaseComponent::WriteXml(XmlDocument& document, XmlElement& element)
{
    const VProjectState* project = CurrentState();
    const double pressureFactor = project ? project->PressureFactor() : 1.0;
    const LevelUnit unit = ProjectLevelUnit();
    // Only dB(A) and dB(C) recompute the totals on writing; other level units write the stored
    // whole ratings.
    const bool weighted = unit == LevelUnit::dBA || unit == LevelUnit::dBC;

    auto text = [&](const char* name, const QString& value) {
        element.appendChild(AddXmlElement(document, name, value));
    };
    auto spectrum = [&](const char* name, const auto& bands) {
        XmlElement child = AddXmlElement(document, name);
        WriteSpectrumXml(document, child, bands);
        element.appendChild(child);
    };
    VisitLeadingValues(*this, text, spectrum);
    text("velocity", FormatReal(velocity));
    text("length1", QString::number(length1));
    spectrum("lwafter", lwafter);
    spectrum("lwbefore", lwbefore);
    spectrum("soundgeneration", soundgeneration);
    // Pressure is written in the project's unit, rounded: 498 Pa with an "In WG" factor of 249
    // gives "2". A value of 0 or less is written as "0".
    text("pressure", pressure > 0 ? WholeText(pressure / pressureFactor) : QStringLiteral("0"));
    text("productdesc", productdesc);
    text("flow", FormatReal(flow));
    // TotalLwAfter and TotalLwBefore also refresh lwafter, sumlwafter and sumlwbefore as a side
    // effect of writing.
    text("sumlwafter", weighted ? WholeText(TotalLwAfter()) : QString::number(sumlwafterrating));
    text("sumlwbefore", weighted ? WholeText(TotalLwBefore()) : QString::number(sumlwbeforerating));
    text("currentnoiseunit", currentnoiseunit);
    text("currentflowunit", currentflowunit);
    text("currentpaunit", currentpaunit);
    // The image paths come from ImagesDir and modelname at each write; ReadXml does not read them
    // back.
    text("imgmeasurepath", ImagesDir() + QLatin1Char('/') + modelname + QStringLiteral(".bmp"));
    text("imgphotopath", ImagesDir() + QStringLiteral("/Photo/") + modelname + QStringLiteral(".bmp"));
    text("label", label);
    text("hkey", hkey);
    text("airdirection", QString::number(airdirection));
    text("manufacturer", manufacturer);
    text("SystemTypeEx", QString::number(SystemTypeEx));
}

// Reads the fields by name in the order WriteXml writes them. The sums and image paths that
// WriteXml adds are not read.
void VBaseComponent::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    auto text = [&](const char* name, QString& target) { componentxml::ReadText(element, name, target); };
    auto real = [&](const char* name, double& target) { componentxml::ReadReal(element, name, target); };
    auto integer = [&](const char* name, int& target) { componentxml::ReadInteger(element, name, target); };
    auto spectrum = [&](const char* name, auto& bands) { componentxml::ReadSpectrum(element, name, bands); };
    VisitLeadingValues(*this, text, spectrum);
    real("velocity", velocity);
    integer("length1", length1);
    spectrum("lwafter", lwafter);
    spectrum("lwbefore", lwbefore);
    spectrum("soundgeneration", soundgeneration);
    real("pressure", pressure);
    text("productdesc", productdesc);
    real("flow", flow);
    text("currentnoiseunit", currentnoiseunit);
    text("currentflowunit", currentflowunit);
    text("currentpaunit", currentpaunit);
    text("label", label);
    integer("airdirection", airdirection);
    // hkey is read only from file version 13 and manufacturer only from 17. Older files leave the
    // current values.
    const int version = context.FileVersion;
    if (version >= 13)
        text("hkey", hkey);
    if (version >= 17)
        text("manufacturer", manufacturer);
    integer("SystemTypeEx", SystemTypeEx);
}

void VBaseComponent::SetProduct(const VHashProduct& record)
{
    hkey = ProductKey(record);
    modelname = record.ModelName;
    productname = record.ProductName;
    productdesc = record.Description;
    manufacturer = record.Manufacturer;
    for (std::size_t k = 0; k < BandCount; ++k) {
        // Library attenuation and generation are rounded to whole dB here. Flow and pressure below
        // take the product's nominal values, replacing the current ones.
        attenuation[k] = RoundHalfEven(record.Attenuation[k]);
        soundgeneration[k] = RoundHalfEven(record.SoundGeneration[k]);
    }
    flow = record.NominalFlow;
    pressure = record.NominalPressure;
}

// The base class adds nothing to a product record.
void VBaseComponent::WriteProductRecord(ProductDatabaseRecord&) {}

void VBaseComponent::SetAttenuation(int band, double value)
{
    attenuation[BandIndex(band)] = value;
}

double VBaseComponent::TotalGeneration()
{
    // Returns 0 unless at least one band has positive generation. A spectrum of zeros and
    // negatives never reaches WeightedTotalWhole.
    bool any = false;
    for (int v : soundgeneration)
        any = any || v > 0;
    totalgeneration = any ? WeightedTotalWhole(soundgeneration) : 0;
    return totalgeneration;
}

double VBaseComponent::TotalLwAfter()
{
    // Totals what LwAfter returns: a fan gives its level without storing it.
    RealSpectrum after{};
    // Each band goes through the virtual LwAfter, so a derived override decides the values that
    // are totalled.
    for (int k = 0; k < BandCount; ++k)
        after[static_cast<std::size_t>(k)] = LwAfter(k);
    sumlwafter = RoundHalfEven(WeightedTotalReal(after));
    return sumlwafter;
}

double VBaseComponent::FlowShown() const
{
    const VProjectState* project = CurrentState();
    // Divides by the project's flow factor: 278 l/s with the m3/h factor 0.278 shows 1000.
    // SetFlowShown multiplies back.
    return flow / (project ? project->FlowFactor() : 1.0);
}

void VBaseComponent::SetFlowShown(double value)
{
    const VProjectState* project = CurrentState();
    flow = value * (project ? project->FlowFactor() : 1.0);
}

VBaseComponent* VBaseList::At(int index) const
{
    // Any index outside the list gives nullptr; TakeInputAt relies on this to silence its input.
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

VBaseComponent* VBaseList::Append(std::unique_ptr<VBaseComponent> component)
{
    items_.push_back(std::move(component));
    return items_.back().get();
}

VBaseComponent* VBaseList::Insert(int index, std::unique_ptr<VBaseComponent> component)
{
    // The index is clamped: a negative one inserts at the front, and one beyond Count appends.
    index = std::clamp(index, 0, Count());
    return items_.insert(items_.begin() + index, std::move(component))->get();
}

int VBaseList::IndexOf(const VBaseComponent* component) const
{
    // Searches by pointer identity. A component not in the list gives -1, which Delete ignores, so
    // Remove then does nothing.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].get() == component)
            return i;
    return -1;
}

void VBaseList::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void VBaseList::Remove(const VBaseComponent* component)
{
    Delete(IndexOf(component));
}

std::unique_ptr<VBaseComponent> VBaseList::Take(int index)
{
    // Out of range gives nullptr. Otherwise ownership passes to the caller and the list shrinks by
    // one.
    if (index < 0 || index >= Count())
        return nullptr;
    auto component = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return component;
}

void VBaseList::Clear()
{
    // From the front, as the components were added.
    for (auto& item : items_)
        item.reset();
    // Drops the now-empty pointers left by the loop above.
    items_.clear();
}

} // namespace zs
