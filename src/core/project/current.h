#pragma once

// The current project: exactly one exists while the program runs. Set by the
// program, the command-line tool and tests; components read units, mode,
// system and chains through it.

#include "acoustics/levels.h"
#include "acoustics/spectrum.h"
#include "project/codes.h"

#include <cstdint>

namespace zs {

class VProject;
class VProjectState;
class VBaseList;
class VLocal;

VProject* CurrentProject();
void SetCurrentProject(VProject* project);

// Makes a project current for a scope (tests, the command-line tool); the
// previous one is current again afterwards.
class ScopedCurrentProject
{
public:
    explicit ScopedCurrentProject(VProject& project);
    ~ScopedCurrentProject();
    ScopedCurrentProject(const ScopedCurrentProject&) = delete;
    ScopedCurrentProject& operator=(const ScopedCurrentProject&) = delete;

private:
    VProject* previous_;
};

// The calculation state of the current project; nullptr without one.
VProjectState* CurrentState();

// The chain of the current project's mode and system; nullptr without a
// project or outside the room modes.
VBaseList* CurrentChain();

// The room of the current calculation mode: the project's room in the room mode,
// its surroundings in the surroundings mode; nullptr otherwise or without a project.
VLocal* CurrentRoom();

// The surroundings of the current project whatever its mode; nullptr without one.
VLocal* CurrentSurroundings();

// The side of the current project; supply without one.
SystemSide CurrentSystemSide();

// The level unit of the current project (dB(A) without one).
LevelUnit ProjectLevelUnit();
double WeightedTotalReal(const RealSpectrum& levels);
std::int32_t WeightedTotalWhole(const WholeSpectrum& levels);
double CurveLevel(int band, int rating);

} // namespace zs
