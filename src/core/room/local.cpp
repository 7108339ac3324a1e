/*
 * Computes the sound pressure level of a room, or of the surroundings, per octave band from its
 * box geometry, absorption, the devices of each side and an other-noise source, and splits a level
 * requirement between the two sides. CalcRoomAttenuation forms each kind's attenuation, or
 * SetDefinedAttenuation sets it. RoomLevel adds that attenuation to the first device's Lw after
 * plus 10 lg of the side's count and stores every result spectrum. The totals recompute all bands
 * first, and WriteXml and ReadXml share one visitor, so value names and order match.
 */
#include "room/local.h"

#include "acoustics/levels.h"
#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "acoustics/units.h"
#include "components/componentxml.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "xml/xmlutil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zs {

namespace {

// The level of a source that is not there: it weighs nothing in any sum.
constexpr double NoLevel = -1000.0;

// Reals in the fixed form with two decimals and the current decimal separator.
QString TwoDecimals(double value)
{
    // QString::number always writes '.', so it is swapped for the separator: 1.5 becomes "1.50",
    // then "1,50" with a comma separator.
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), CurrentDecimalSeparator());
    return text;
}

QString FlowUnitName()
{
    const VProjectState* project = CurrentState();
    // Without a current project the flow is taken to be in l/s.
    return project ? project->FlowUnit() : QStringLiteral("l/s");
}

} // namespace

VLocal::VLocal(bool surroundings) : surroundings_(surroundings)
{
    // The surroundings start with one outlet and one inlet; a room starts with none, as the member
    // defaults give.
    if (surroundings) {
        scount = 1;
        ecount = 1;
    }
}

VLocal::~VLocal() = default;

// ---- Geometry and absorption ----

double VLocal::FloorArea() const
{
    return length * width;
}

double VLocal::SurfaceArea() const
{
    // A closed box: with the defaults 3 x 5 x 2.8 m this is 2 x (15 + 14 + 8.4) = 74.8 m², and the
    // volume is 42 m³.
    return 2 * (length * width + width * height + length * height);
}

double VLocal::Volume() const
{
    return length * width * height;
}

double VLocal::RoomSurface()
{
    surface = SurfaceArea();
    return surface;
}

double VLocal::RoomVolume()
{
    volume = Volume();
    return volume;
}

double VLocal::AbsorptionArea(int band) const
{
    // Sabine's relation read backwards, A = 0.16 V / T: V = 42 m³ and T = 0.5 s give 13.44 m². A
    // band with no time set (0) gives 0.
    if (octavets) {
        const double v = Volume();
        const double ts = Ts(band);
        return v > 0 && ts > 0 ? 0.16 * v / ts : 0;
    }
    // Without per-band times one absorption coefficient covers all bands: alfa 0.2 on 74.8 m²
    // gives 14.96 m².
    const double s = SurfaceArea();
    return s > 0 && alfavalue > 0 ? alfavalue * s : 0;
}

double VLocal::ReverberationTime(int band)
{
    if (octavets)
        return Ts(band);
    const double v = RoomVolume();
    const double s = RoomSurface();
    // The same relation solved for T: 0.16 x 42 / 14.96 ≈ 0.45 s, alike in every band; this call
    // also stores volume and surface.
    return v > 0 && s > 0 && alfavalue > 0 ? 0.16 * v / (alfavalue * s) : 0;
}

double VLocal::ReverberantTerm(int band)
{
    const double a = AbsorptionArea(band);
    // A = 13.44 m² gives 10 lg(0.298) ≈ -5.3 dB. Without absorption the term is 0, not NoLevel, so
    // it still weighs in the sum with the direct term.
    const double term = a > 0 ? 10.0 * std::log10(4.0 / a) : 0;
    reverberantterm.at(Band(band)) = term;
    return term;
}

double VLocal::DirectTerm(RoomSource kind) const
{
    int n = scount;
    int q = splacement;
    double r = sdistance;
    if (kind == RoomSource::Exhaust) {
        n = ecount;
        q = eplacement;
        r = edistance;
    } else if (kind == RoomSource::Other) {
        n = ocount;
        q = oplacement;
        r = odistance;
    }
    // Only the nearest device counts for the direct field.
    if (n == 0 || r < 0.2)
        return NoLevel;
    // q is promoted to double, so there is no integer division: Q = 2, r = 1 m, N = 1 give 10 lg(2
    // / 12.57) ≈ -8.0 dB.
    return 10.0 * Log10OrZero(q / (4 * std::numbers::pi * r * r * n));
}

RealSpectrum& VLocal::AttenuationOf(RoomSource kind)
{
    switch (kind) {
    case RoomSource::Supply:
        return supplyatt;
    case RoomSource::Exhaust:
        return exhaustatt;
    case RoomSource::Other:
        break;
    }
    return otheratt;
}

double VLocal::CalcRoomAttenuation(RoomSource kind, int band)
{
    // The value stored here is what RoomLevel adds for this kind and band, so this has to run
    // before RoomLevel for that band.
    const double value = AddLevels(ReverberantTerm(band), DirectTerm(kind));
    AttenuationOf(kind).at(Band(band)) = value;
    return value;
}

void VLocal::SetDefinedAttenuation(RoomSource kind, double value)
{
    // Stored negated because RoomLevel adds the attenuation to the Lw: a user value of 5 dB
    // becomes -5 in every band.
    AttenuationOf(kind).fill(-value);
}

// ---- Levels ----

double VLocal::RoomLevel(int band)
{
    const std::size_t k = Band(band);
    // All devices of a side count for the reverberant field: 10 lg N on top of
    // the first device's level. A side or source with no count adds nothing.
    auto side = [&](VDeviceList& devices, const RealSpectrum& att, int count) {
        if (devices.empty() || count <= 0)
            return NoLevel;
        // The side's count, not the list's size, gives the 10 lg N: Lw 40 dB, attenuation -5.3 dB
        // and count 4 give 40 - 5.3 + 6.0 = 40.7 dB. Only the front device is read.
        return devices.front()->LwAfter(band) + att.at(k) + 10.0 * std::log10(count);
    };
    // The at() calls in this line throw for a band out of range before the unchecked [] of the
    // next lines are reached.
    supplylp.at(k) = side(supplyDevices_, supplyatt, scount);
    exhaustlp[k] = side(exhaustDevices_, exhaustatt, ecount);
    // The other noise uses its sound generation in place of an Lw after, with the same count term.
    otherlp[k] = otherNoise_ && ocount > 0
                     ? 10.0 * std::log10(ocount) + otherNoise_->SoundGeneration(band) + otheratt[k]
                     : NoLevel;
    totallp[k] = EnergySum(std::array{supplylp[k], exhaustlp[k], otherlp[k]});
    return totallp[k];
}

void VLocal::ComputeLevels()
{
    for (int k = 0; k < BandCount; ++k)
        RoomLevel(k);
}

int VLocal::TotalLevel()
{
    ComputeLevels();
    // currlp keeps the rounded total even when it is negative; only the returned value is clamped,
    // so -3 is stored and 0 returned.
    currlp = RoundHalfEven(WeightedTotalReal(totallp));
    return std::max(currlp, 0);
}

int VLocal::SupplyLevelTotal()
{
    // Each of these totals recomputes every band and so overwrites all stored Lp spectra, but
    // reuses the attenuations already stored.
    ComputeLevels();
    return RoundHalfEven(WeightedTotalReal(supplylp));
}

int VLocal::ExhaustLevelTotal()
{
    ComputeLevels();
    return RoundHalfEven(WeightedTotalReal(exhaustlp));
}

int VLocal::OtherLevelTotal()
{
    ComputeLevels();
    return RoundHalfEven(WeightedTotalReal(otherlp));
}

double VLocal::SupplyAndOtherTotal()
{
    ComputeLevels();
    // Supply and other are combined band by band before the weighting, not as two weighted totals.
    RealSpectrum sum{};
    for (std::size_t k = 0; k < BandCount; ++k)
        sum[k] = AddLevels(supplylp[k], otherlp[k]);
    return WeightedTotalReal(sum);
}

double VLocal::ExhaustAndOtherTotal()
{
    ComputeLevels();
    RealSpectrum sum{};
    for (std::size_t k = 0; k < BandCount; ++k)
        sum[k] = AddLevels(exhaustlp[k], otherlp[k]);
    return WeightedTotalReal(sum);
}

// ---- Requirement ----

double VLocal::AvailableLevel()
{
    // A requirement of 0 or less means none is set.
    if (reqlp <= 0)
        return 0;
    // Energy subtraction: a requirement of 35 dB and other noise of 30 dB leave 10 lg(3162 - 1000)
    // ≈ 33.3 dB. Other noise at or above the requirement leaves 0.
    const double left = std::pow(10.0, reqlp / 10.0) - std::pow(10.0, OtherLevelTotal() / 10.0);
    return left > 0 ? 10.0 * std::log10(left) : 0;
}

int VLocal::SupplyRequirement()
{
    // The supply side gets L - y and the exhaust side L - x, which together
    // give L again.
    const double x = benifitsupply;
    // x = 3 gives y = -10 lg(1 - 0.501) ≈ 3.02, so the two shares carry 0.499 and 0.501 of the
    // available energy. A benefit of 0 or less gives y = 0.
    const double y = x > 0 ? -10.0 * std::log10(1 - std::pow(10.0, -x / 10.0)) : 0;
    return RoundHalfEven(AvailableLevel() - y);
}

int VLocal::ExhaustRequirement()
{
    // The exhaust side is lowered by the benefit itself; the supply share takes the rest of the
    // energy.
    return RoundHalfEven(AvailableLevel() - benifitsupply);
}

// ---- Devices ----

double VLocal::DevicesLw(const VDeviceList& list, int band) const
{
    // An empty list gives 0 dB, not NoLevel.
    if (list.empty())
        return 0;
    double sum = 0;
    for (const auto& device : list)
        sum += std::pow(10.0, device->LwAfter(band) / 10.0);
    return 10.0 * std::log10(sum);
}

double VLocal::SupplyDevicesLw(int band)
{
    supplydeviceslw.at(Band(band)) = DevicesLw(supplyDevices_, band);
    return supplydeviceslw[Band(band)];
}

double VLocal::ExhaustDevicesLw(int band)
{
    exhaustdeviceslw.at(Band(band)) = DevicesLw(exhaustDevices_, band);
    return exhaustdeviceslw[Band(band)];
}

namespace {
double FlowSum(const VDeviceList& list)
{
    double sum = 0;
    for (const auto& device : list)
        sum += device->FlowShown();
    return sum;
}
} // namespace

int VLocal::SupplyFlow() const
{
    return RoundHalfEven(FlowSum(supplyDevices_));
}

int VLocal::ExhaustFlow() const
{
    return RoundHalfEven(FlowSum(exhaustDevices_));
}

double VLocal::AirChange(const VDeviceList& list)
{
    const double f = FlowSum(list);
    const double v = RoomVolume();
    // No flow or an empty room gives 0 air changes rather than a division by zero.
    if (f == 0 || v == 0)
        return 0;
    const QString unit = FlowUnitName();
    // A flow in m³/h over a volume in m³ is already changes per hour; both spellings of the unit
    // count.
    if (unit == QLatin1String("m3/h") || unit == QStringLiteral("m\u00B3/h"))
        return f / v;
    if (unit == QLatin1String("cfm"))
        return f * 1.7 / v;
    // l/s, and any unit the program does not know (it converts as l/s).
    return f / FlowUnitFactor(QStringLiteral("m\u00B3/h")) / v;
}

double VLocal::SupplyAirChange()
{
    return AirChange(supplyDevices_);
}

double VLocal::ExhaustAirChange()
{
    return AirChange(exhaustDevices_);
}

void VLocal::FillDevices(VDeviceList& list, const VLocalObj& device, int count)
{
    // The copies are made first: the device may be one of the list's own.
    VDeviceList copies;
    // A count of 0 or less leaves the side with no devices.
    for (int i = 0; i < count; ++i)
        copies.push_back(device.Clone());
    // The old devices are released only now, after every copy is made.
    list = std::move(copies);
}

void VLocal::SetSupplyDevices(const VLocalObj& device)
{
    // The list follows scount at this call; changing scount later does not resize it.
    FillDevices(supplyDevices_, device, scount);
}

void VLocal::SetExhaustDevices(const VLocalObj& device)
{
    FillDevices(exhaustDevices_, device, ecount);
}

std::unique_ptr<VLocalObj> VLocal::CreateDevice(const QString& classtype)
{
    static const QStringList roofTops{"VCircRoofTop", "VCircJetRoofTop"};
    static const QStringList rectCirc{"VRectDiffusorCirc", "VRectDiffusorCircSide"};
    static const QStringList circBox{"VCircDiffusorCircBox", "VCircDiffusorCircCyl"};
    static const QStringList rectBox{"VRectDiffusorCircBox", "VGrillCircBoxSide", "VGrillCircBoxBack",
                                     "VGrillCircBoxTop"};
    static const QStringList lowImpulse{"VLowImpulsBoxCirc",    "VLowImpulsBulgeRect",   "VLowImpulsCirc",
                                        "VLowImpulsCornerCirc", "VLowImpulsHalfCircTop", "VLowImpulsRect"};
    static const QStringList generic{"VGenericDiffusor", "VGeneric"};

    // Several stored names map to one class, for example VCircJetRoofTop to VCircRoofTop.
    if (roofTops.contains(classtype))
        return std::make_unique<VCircRoofTop>();
    if (classtype == QLatin1String("VCircDiffusorCirc"))
        return std::make_unique<VCircDiffusorCirc>();
    if (rectCirc.contains(classtype))
        return std::make_unique<VRectDiffusorCirc>();
    if (circBox.contains(classtype))
        return std::make_unique<VCircDiffusorCircBox>();
    if (rectBox.contains(classtype))
        return std::make_unique<VRectDiffusorCircBox>();
    if (lowImpulse.contains(classtype))
        return std::make_unique<VLowImpulsDiffusor>();
    if (generic.contains(classtype))
        return std::make_unique<VGenericDiffusor>();
    if (classtype == QLatin1String("VGenericHood"))
        return std::make_unique<VGenericHood>();
    return nullptr;
}

// ---- XML ----

namespace {

// The room's own values in file order, for reading and writing alike: `v`
// offers real(name, value), integer(name, value) and text(name, value).
template <typename Room, typename Visitor> void VisitRoomValues(Room& room, Visitor&& v)
{
    // Only band 0 of each attenuation is written and read back; the other bands keep what they
    // hold.
    v.real("benifitsupply", room.benifitsupply);
    v.real("supplyatt", room.supplyatt[0]);
    v.real("sdistance", room.sdistance);
    v.integer("scount", room.scount);
    v.integer("splacement", room.splacement);
    v.real("exhaustatt", room.exhaustatt[0]);
    v.real("edistance", room.edistance);
    v.integer("ecount", room.ecount);
    v.integer("eplacement", room.eplacement);
    v.real("otheratt", room.otheratt[0]);
    v.real("odistance", room.odistance);
    v.integer("ocount", room.ocount);
    v.integer("oplacement", room.oplacement);
    v.text("roomname", room.roomname);
    v.integer("reqlp", room.reqlp);
    v.integer("currlp", room.currlp);
}

// The room's size, written after the values for reports.
template <typename Room, typename Visitor> void VisitRoomSize(Room& room, Visitor&& v)
{
    v.real("width", room.width);
    v.real("length", room.length);
    v.real("height", room.height);
}

struct RoomWriter
{
    XmlDocument& document;
    XmlElement& element;
    void text(const char* name, const QString& value)
    {
        element.appendChild(AddXmlElement(document, name, value));
    }
    void real(const char* name, double value) { text(name, FormatReal(value)); }
    void integer(const char* name, int value) { text(name, QString::number(value)); }
};

struct RoomReader
{
    const XmlElement& element;
    void text(const char* name, QString& target) { componentxml::ReadText(element, name, target); }
    void real(const char* name, double& target) { componentxml::ReadReal(element, name, target); }
    void integer(const char* name, int& target) { componentxml::ReadInteger(element, name, target); }
};

} // namespace

void VLocal::WriteXml(XmlDocument& document, XmlElement& element)
{
    RoomWriter w{document, element};
    VisitRoomValues(*this, w);

    // For reports only.
    w.integer("supplyflow", SupplyFlow());
    w.integer("exhaustflow", ExhaustFlow());
    w.text("supplyach", TwoDecimals(SupplyAirChange()));
    w.text("exhaustach", TwoDecimals(ExhaustAirChange()));
    VisitRoomSize(*this, w);

    // The othernoise element is written even without a source; read back empty, it clears the
    // source.
    XmlElement other = AddXmlElement(document, QStringLiteral("othernoise"));
    if (otherNoise_) {
        XmlElement source = AddXmlElement(document, QStringLiteral("o_noise"));
        otherNoise_->WriteXml(document, source);
        other.appendChild(source);
    }
    element.appendChild(other);

    // Both sides share one devices element and differ only by tag: s_device for supply, e_device
    // for exhaust.
    XmlElement devices = AddXmlElement(document, QStringLiteral("devices"));
    auto writeDevices = [&](const VDeviceList& list, const QString& name) {
        for (const auto& device : list) {
            XmlElement child = AddXmlElement(document, name);
            device->WriteXml(document, child);
            devices.appendChild(child);
        }
    };
    writeDevices(supplyDevices_, QStringLiteral("s_device"));
    writeDevices(exhaustDevices_, QStringLiteral("e_device"));
    element.appendChild(devices);

    w.text("octavets", octavets ? QStringLiteral("yes") : QStringLiteral("no"));
    w.integer("attenuationtypeid", attenuationtypeid);
    XmlElement ts = AddXmlElement(document, QStringLiteral("tsarray"));
    WriteSpectrumXml(document, ts, tsarray);
    element.appendChild(ts);
    w.real("alfavalue", alfavalue);
}

void VLocal::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    auto child = [&](const char* name) { return componentxml::Child(element, name); };
    RoomReader r{element};
    VisitRoomValues(*this, r);
    VisitRoomSize(*this, r);
    // Read for every file version here, and once more below for versions above 14.
    r.integer("attenuationtypeid", attenuationtypeid);

    const XmlElement other = child("othernoise");
    // Without an othernoise element the current source stays as it is.
    if (!other.isNull()) {
        otherNoise_.reset();
        // Every child makes a new source; the last one stays.
        for (XmlElement e = other.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            auto source = std::make_unique<VLocalObj>();
            source->ReadXml(e, context);
            otherNoise_ = std::move(source);
        }
    }

    const XmlElement devices = child("devices");
    // A devices element replaces both lists; without it the current devices stay.
    if (!devices.isNull()) {
        supplyDevices_.clear();
        exhaustDevices_.clear();
        for (XmlElement e = devices.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // The classtype child decides the class; a device of an unknown class is reported and
            // skipped while the rest still load.
            auto device = CreateDevice(e.firstChildElement(QStringLiteral("classtype")).text());
            if (!device) {
                ReportMessage(QStringLiteral("Error loading object"));
                continue;
            }
            // Any tag other than s_device goes to the exhaust side.
            device->ReadXml(e, context);
            (e.tagName() == QLatin1String("s_device") ? supplyDevices_ : exhaustDevices_)
                .push_back(std::move(device));
        }
    }

    const int version = context.FileVersion;
    // Files of version 14 or below leave octavets and the times as they are; alfavalue is read
    // only above 15.
    if (version > 14) {
        // Anything but the text "yes" reads as false.
        octavets = child("octavets").text() == QLatin1String("yes");
        r.integer("attenuationtypeid", attenuationtypeid);
        const XmlElement ts = child("tsarray");
        if (!ts.isNull())
            ReadSpectrumXml(ts, tsarray);
    }
    if (version > 15)
        r.real("alfavalue", alfavalue);
}

} // namespace zs
