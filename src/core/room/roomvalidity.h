#pragma once

// Where a room's computed level rests on doubtful ground.

#include "components/validity.h"

#include <vector>

namespace zs {

class VLocal;

// A room with sources whose attenuation is calculated but which has no sound
// absorption in some band (no alfa, no reverberation time, or no surfaces):
// the reverberant term 10 lg(4/A) is then set to 0 dB, which means nothing.
// Nothing when the room's attenuation is the user's own value
// (`attenuationCalculated` false) or no source adds to its level.
std::vector<ValidityWarning> RoomWarnings(const VLocal& room, bool attenuationCalculated = true);

} // namespace zs
