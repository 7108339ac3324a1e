#include "project/recalc.h"

#include "acoustics/levels.h"
#include "project/project.h"
#include "room/local.h"

namespace zs {

namespace {

// Restores the project's mode and system when it goes out of scope.
class ModeGuard
{
public:
    explicit ModeGuard(VProject& project)
        : project_(project), mode_(project.CalcMode), system_(project.System)
    {
    }
    ~ModeGuard()
    {
        project_.CalcMode = mode_;
        project_.System = system_;
    }
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    VProject& project_;
    CalculationMode mode_;
    SystemSide system_;
};

void CarryChain(VProject& project, CalculationMode mode, SystemSide system)
{
    project.CalcMode = mode;
    project.System = system;
    VBaseList* chain = project.CurrentChain();
    for (int i = 0; chain && i < chain->Count(); ++i)
        chain->At(i)->TakeInputAt(i - 1);
}

} // namespace

void RefreshRoom(VLocal& room, bool calculated)
{
    if (room.scount == 0 && room.ecount == 0 && room.ocount == 0)
        return;
    if (calculated) {
        for (int k = 0; k < BandCount; ++k) {
            room.CalcRoomAttenuation(RoomSource::Supply, k);
            if (room.ecount > 0)
                room.CalcRoomAttenuation(RoomSource::Exhaust, k);
            if (room.ocount > 0)
                room.CalcRoomAttenuation(RoomSource::Other, k);
        }
    } else {
        room.SetDefinedAttenuation(RoomSource::Supply, -RoundHalfEven(room.SupplyAttenuation(0)));
        room.SetDefinedAttenuation(RoomSource::Exhaust, -RoundHalfEven(room.ExhaustAttenuation(0)));
        room.SetDefinedAttenuation(RoomSource::Other, -RoundHalfEven(room.OtherAttenuation(0)));
    }
    room.TotalLevel();
}

void RecalculateProject(VProject& project)
{
    ScopedCurrentProject current(project);
    ModeGuard guard(project);
    CarryChain(project, CalculationMode::Room, SystemSide::Supply);
    CarryChain(project, CalculationMode::Room, SystemSide::Exhaust);
    project.CalcMode = CalculationMode::Room;
    RefreshRoom(*project.Room, project.RoomWindowOption);
    CarryChain(project, CalculationMode::Surroundings, SystemSide::Supply);
    CarryChain(project, CalculationMode::Surroundings, SystemSide::Exhaust);
    project.CalcMode = CalculationMode::Surroundings;
    RefreshRoom(*project.Surroundings, project.RoomWindowOption);
}

} // namespace zs
