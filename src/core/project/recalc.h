#pragma once

namespace zs {

class VProject;
class VLocal;

// Carries every chain of the project from its start, as the room window does:
// supply and exhaust in the room (mode 2), outlet and inlet in the surroundings
// (mode 5); each component takes its input from the one before it and the
// devices hand theirs to their room. Stored attenuation and regenerated sound
// are kept. Then both rooms get their room attenuation and levels. The
// project's mode and system are as before afterwards.
void RecalculateProject(VProject& project);

// The room attenuation as the room window refreshes it: computed from the room
// (supply always, exhaust and other when they have sources), or the user's own
// band-63 value for every band; then the levels. Nothing happens while the room
// has no sources at all. `room` must be the current room of the current project.
void RefreshRoom(VLocal& room, bool calculated);

} // namespace zs
