#pragma once

#include "acoustics/spectrum.h"
#include "components/devices.h"
#include "components/readcontext.h"
#include "xml/xmltree.h"

#include <QString>

#include <memory>
#include <vector>

namespace zs {

// The devices of one side of a room; the room owns them.
using VDeviceList = std::vector<std::unique_ptr<VLocalObj>>;

// The three kinds of sound source a room adds up.
enum class RoomSource
{
    Supply,
    Exhaust,
    Other
};

// A room of the room calculation, or the surroundings of an air intake and
// outlet (a free field). It holds the geometry and absorption, the devices
// that open into it with their count, placement and distance, an other-noise
// source and the requirement, and computes the sound pressure level per
// octave band and in total. "Supply" means the sources of system 1 and
// "exhaust" those of system 2 (outlet and inlet in the surroundings).
class VLocal
{
public:
    explicit VLocal(bool surroundings = false);
    ~VLocal();
    VLocal(const VLocal&) = delete;
    VLocal& operator=(const VLocal&) = delete;

    bool IsSurroundings() const { return surroundings_; }

    // Geometry, m, m^2, m^3. RoomSurface and RoomVolume also store theirs.
    double FloorArea() const;
    double SurfaceArea() const;
    double Volume() const;
    double RoomSurface();
    double RoomVolume();

    // Sabine absorption area A of a band: from the per-band reverberation time
    // when that is given, else alfa * S. 0 when it cannot be formed.
    double AbsorptionArea(int band) const;
    // Reverberation time of a band as shown: the stored one when given per
    // band, else 0.16 V / (alfa S).
    double ReverberationTime(int band);
    // 10 lg(4/A), 0 without absorption; also kept for display.
    double ReverberantTerm(int band);
    // 10 lg(Q / (4 pi r^2 N)) of a kind; -1000 (no direct field) without
    // devices or closer than 0.2 m.
    double DirectTerm(RoomSource kind) const;
    // Reverberant and direct term added; stored as the kind's attenuation.
    double CalcRoomAttenuation(RoomSource kind, int band);
    // Every band of the kind's attenuation := -value (the user's own value).
    void SetDefinedAttenuation(RoomSource kind, double value);

    // Supply, exhaust, other and total Lp of a band; returns the total.
    double RoomLevel(int band);
    // Levels of every band; current level := the weighted total rounded. The
    // value returned is not below 0.
    int TotalLevel();
    // Weighted totals of one kind's Lp, rounded (levels computed first).
    int SupplyLevelTotal();
    int ExhaustLevelTotal();
    int OtherLevelTotal();
    // Weighted totals, not rounded, of one side's Lp with the other noise.
    double SupplyAndOtherTotal();
    double ExhaustAndOtherTotal();

    // What the requirement leaves for supply and exhaust after the other
    // noise; 0 when nothing is left or there is no requirement.
    double AvailableLevel();
    // The available level split by the benefit of the supply side, rounded.
    int SupplyRequirement();
    int ExhaustRequirement();

    // Energy sum of the devices' Lw after; 0 for an empty list. Stored.
    double SupplyDevicesLw(int band);
    double ExhaustDevicesLw(int band);
    // Sum of the devices' flows in the display unit, rounded.
    int SupplyFlow() const;
    int ExhaustFlow() const;
    // Air changes per hour of the room.
    double SupplyAirChange();
    double ExhaustAirChange();

    // The devices: as many copies of the given device as the side's count.
    void SetSupplyDevices(const VLocalObj& device);
    void SetExhaustDevices(const VLocalObj& device);
    VDeviceList& SupplyDevices() { return supplyDevices_; }
    VDeviceList& ExhaustDevices() { return exhaustDevices_; }
    const VDeviceList& SupplyDevices() const { return supplyDevices_; }
    const VDeviceList& ExhaustDevices() const { return exhaustDevices_; }

    // The other-noise source; nullptr when there is none.
    VLocalObj* OtherNoise() const { return otherNoise_.get(); }
    void SetOtherNoise(std::unique_ptr<VLocalObj> source) { otherNoise_ = std::move(source); }

    // Band access.
    double SupplyAttenuation(int band) const { return supplyatt.at(Band(band)); }
    void SetSupplyAttenuation(int band, double value) { supplyatt.at(Band(band)) = value; }
    double ExhaustAttenuation(int band) const { return exhaustatt.at(Band(band)); }
    void SetExhaustAttenuation(int band, double value) { exhaustatt.at(Band(band)) = value; }
    double OtherAttenuation(int band) const { return otheratt.at(Band(band)); }
    void SetOtherAttenuation(int band, double value) { otheratt.at(Band(band)) = value; }
    double Ts(int band) const { return tsarray.at(Band(band)); }
    void SetTs(int band, double value) { tsarray.at(Band(band)) = value; }
    double Alfa() const { return alfavalue; }
    void SetAlfa(double value) { alfavalue = value; }

    // Results of the last RoomLevel per band.
    double TotalLp(int band) const { return totallp.at(Band(band)); }
    double SupplyLp(int band) const { return supplylp.at(Band(band)); }
    double ExhaustLp(int band) const { return exhaustlp.at(Band(band)); }
    double OtherLp(int band) const { return otherlp.at(Band(band)); }
    // The reverberant term as last computed (4.0 before that).
    double StoredReverberantTerm(int band) const { return reverberantterm.at(Band(band)); }

    // The room's element content. Reading may throw NumberConversionError for
    // a value that is not a number; an unknown device class is reported and
    // skipped.
    void WriteXml(XmlDocument& document, XmlElement& element);
    void ReadXml(const XmlElement& element, const XmlReadContext& context);

    // A device of the class a room element names; nullptr for an unknown name.
    static std::unique_ptr<VLocalObj> CreateDevice(const QString& classtype);

    QString roomname;
    int reqlp = 35;
    int currlp = 0;
    double length = 3.0;
    double width = 5.0;
    double height = 2.8;
    int attenuationtypeid = 2;
    double alfavalue = 0;
    bool octavets = false;
    RealSpectrum tsarray{};
    RealSpectrum supplyatt{};
    RealSpectrum exhaustatt{};
    RealSpectrum otheratt{};
    double sdistance = 1.0;
    int scount = 0;
    int splacement = 2;
    double edistance = 1.0;
    int ecount = 0;
    int eplacement = 2;
    double odistance = 1.0;
    int ocount = 0;
    int oplacement = 2;
    double benifitsupply = 3;

    // Stored results.
    double surface = 0;
    double volume = 0;
    RealSpectrum totallp{};
    RealSpectrum supplylp{};
    RealSpectrum exhaustlp{};
    RealSpectrum otherlp{};
    RealSpectrum supplydeviceslw{};
    RealSpectrum exhaustdeviceslw{};
    RealSpectrum reverberantterm{4, 4, 4, 4, 4, 4, 4, 4};

private:
    static std::size_t Band(int band) { return static_cast<std::size_t>(band); }
    void FillDevices(VDeviceList& list, const VLocalObj& device, int count);
    double DevicesLw(const VDeviceList& list, int band) const;
    double AirChange(const VDeviceList& list);
    void ComputeLevels();
    RealSpectrum& AttenuationOf(RoomSource kind);

    bool surroundings_;
    VDeviceList supplyDevices_;
    VDeviceList exhaustDevices_;
    std::unique_ptr<VLocalObj> otherNoise_;
};

} // namespace zs
