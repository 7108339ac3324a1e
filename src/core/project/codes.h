#pragma once

// The project's named codes. Project files, exchange texts and the command
// line carry them as the numbers given here; inside the program they are
// compared by name.

namespace zs {

// What the project is being used for: it decides the working window and the
// chain a component finds itself in.
enum class CalculationMode : int
{
    None = -1,          // a new project before any window took it, or a file without a mode
    SoundPower = 0,     // selection by sound power
    QuickList = 1,      // the quick-selection list
    Room = 2,           // a room with its supply and exhaust chains
    DraftixRequest = 3, // a request of the duct-design program
    Attenuation = 4,    // selection by attenuation
    Surroundings = 5,   // the surroundings with their outlet and inlet chains
    PlanoraRequest = 6  // a request of the CAD program
};

// The room and the surroundings: the modes with chains.
constexpr bool IsRoomMode(CalculationMode mode)
{
    return mode == CalculationMode::Room || mode == CalculationMode::Surroundings;
}

// The side of a duct system. In the surroundings the supply side is the
// outlet and the exhaust side the inlet.
enum class SystemSide : int
{
    None = 0,
    Supply = 1,
    Exhaust = 2
};

// Where a silencer sits, as the selection windows store it.
enum class PlacementCode : int
{
    None = 0,
    Exhaust = 11,
    Supply = 12,
    Intake = 21,
    Outtake = 22
};

// The placement number of the quick selection (stored as "systemTypeEx").
enum class PlacementNumber : int
{
    Supply = 1,
    Outtake = 2,
    Exhaust = 3,
    Intake = 4
};

// The number a code is stored and shown as.
template <typename Code> constexpr int CodeNumber(Code code)
{
    return static_cast<int>(code);
}

} // namespace zs
