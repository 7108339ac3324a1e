#pragma once

// What the sound power search window reads from the project and its
// components when it opens, and the face velocity it shows.

#include "project/codes.h"
#include "selection/search.h"

#include <QString>

#include <optional>

namespace zs {

class VProject;
class VProjectState;

// The kind a silencer of this class belongs to; nothing for any other class.
std::optional<SilencerKind> SilencerKindOfClass(const QString& className);

// The one placement a room chain position takes: in a room supply or exhaust,
// in the surroundings outtake (supply side) or intake (exhaust side); none
// outside the room modes.
PlacementCode RoomPlacement(CalculationMode mode, SystemSide system);

// Starts a search from the silencer at the position index of the silencer
// list: fan name, Lw before and its total, the kind; a rectangular straight
// silencer also gives the pressure-drop factor and the remembered width,
// height and length, a bend the factor, width, height and both legs. Clears
// the edit-existing flag. False (only the flag cleared) when there is no
// silencer there.
bool TakeExistingSilencerInputs(VProject& project);

// The air speed through the face of the project's kind, m/s: the flow through
// the connection diameter of a circular kind, or through width × height of a
// rectangular one; 0 without flow or area.
double FaceVelocity(const VProjectState& project);

} // namespace zs
