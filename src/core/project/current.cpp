/*
 * Keeps one non-owning pointer to the current project. The accessors return a fixed fallback when
 * none is set: nullptr, the supply side, or dB(A). The level helpers forward to their unit-taking
 * overloads with the project's unit. ScopedCurrentProject saves the pointer on construction and
 * writes it back on destruction, so scopes must nest.
 */
#include "project/current.h"

#include "project/project.h"

namespace zs {

namespace {

VProject* currentProject = nullptr;

} // namespace

VProject* CurrentProject()
{
    return currentProject;
}

void SetCurrentProject(VProject* project)
{
    currentProject = project;
}

ScopedCurrentProject::ScopedCurrentProject(VProject& project) : previous_(currentProject)
{
    // Any SetCurrentProject call made inside the scope is overwritten when the scope ends.
    currentProject = &project;
}

ScopedCurrentProject::~ScopedCurrentProject()
{
    currentProject = previous_;
}

VProjectState* CurrentState()
{
    // Returns the project through its VProjectState base.
    return currentProject;
}

VBaseList* CurrentChain()
{
    return currentProject ? currentProject->CurrentChain() : nullptr;
}

VLocal* CurrentRoom()
{
    if (!currentProject)
        return nullptr;
    // The room and surroundings modes are the only ones with a room. In every other mode the
    // result is nullptr, even though Surroundings exists.
    if (currentProject->CalcMode == CalculationMode::Room)
        return currentProject->Room.get();
    if (currentProject->CalcMode == CalculationMode::Surroundings)
        return currentProject->Surroundings.get();
    return nullptr;
}

VLocal* CurrentSurroundings()
{
    return currentProject ? currentProject->Surroundings.get() : nullptr;
}

SystemSide CurrentSystemSide()
{
    return currentProject ? currentProject->System : SystemSide::Supply;
}

LevelUnit ProjectLevelUnit()
{
    return currentProject ? currentProject->Unit() : LevelUnit::dBA;
}

double WeightedTotalReal(const RealSpectrum& levels)
{
    return WeightedTotalReal(levels, ProjectLevelUnit());
}

std::int32_t WeightedTotalWhole(const WholeSpectrum& levels)
{
    return WeightedTotalWhole(levels, ProjectLevelUnit());
}

double CurveLevel(int band, int rating)
{
    return CurveLevel(band, rating, ProjectLevelUnit());
}

} // namespace zs
