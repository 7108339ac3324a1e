/*
 * Builds the one warning a room gets when its calculated attenuation leaves some band without
 * absorption area. RoomWarnings first checks that the attenuation is calculated and that a source
 * adds to the level. It then gathers the bands whose AbsorptionArea is not above 0 and asks
 * MissingInputOf which input to blame. The warning carries that input's key and a text naming the
 * bands.
 */
#include "room/roomvalidity.h"

#include "room/local.h"

#include <QStringList>

namespace zs {

namespace {

struct MissingInput
{
    QString Key;
    QString Text;
};

// The input that leaves the room without absorption: a size, the
// reverberation times or alfa.
MissingInput MissingInputOf(const VLocal& room)
{
    // Sizes are tested first, in the order length, width, height. A NaN fails `value > 0` too, so
    // it is reported as that size missing.
    for (const auto& [key, value] :
         {std::pair{"length", room.length}, std::pair{"width", room.width}, std::pair{"height", room.height}})
        if (!(value > 0))
            return {QLatin1String(key), QStringLiteral("%1 %2 m").arg(QLatin1String(key)).arg(value)};
    // With every size present, a room on octave reverberation times is blamed on them; only
    // otherwise is alfa named.
    if (room.octavets)
        return {QStringLiteral("tsarray"), QStringLiteral("no reverberation time")};
    return {QStringLiteral("alfavalue"), QStringLiteral("alfa %1").arg(room.alfavalue)};
}

// A source the room's level adds up, as VLocal::RoomLevel counts them.
bool HasSources(const VLocal& room)
{
    return (room.scount > 0 && !room.SupplyDevices().empty()) ||
           (room.ecount > 0 && !room.ExhaustDevices().empty()) || (room.ocount > 0 && room.OtherNoise());
}

} // namespace

std::vector<ValidityWarning> RoomWarnings(const VLocal& room, bool attenuationCalculated)
{
    if (!attenuationCalculated || !HasSources(room))
        return {};
    QStringList bands;
    for (int k = 0; k < BandCount; ++k)
        if (!(room.AbsorptionArea(k) > 0))
            bands.append(QStringLiteral("%1 Hz").arg(BandFrequencies[static_cast<std::size_t>(k)]));
    if (bands.isEmpty())
        return {};
    // A full list of BandCount failing bands reads "in every band". A partial list names each
    // band, joined by commas.
    const QString where = bands.size() == BandCount
                              ? QStringLiteral("in every band")
                              : QStringLiteral("at ") + bands.join(QStringLiteral(", "));
    const MissingInput missing = MissingInputOf(room);
    return {{missing.Key, QStringLiteral("no sound absorption (%1: equivalent absorption area 0 m² %2); the "
                                         "reverberant term is taken as 0 dB and the level means nothing")
                              .arg(missing.Text, where)}};
}

} // namespace zs
