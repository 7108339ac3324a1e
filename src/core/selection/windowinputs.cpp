/*
 * Serves the sound power search window when it opens. It maps a stored silencer's class name to a
 * kind and picks the placement of a room chain position. It copies an existing silencer's inputs
 * into the project and computes the face velocity the window shows. TakeExistingSilencerInputs
 * relies on SilencerKindOfClass to decide whether kind and sizes are copied at all.
 */
#include "selection/windowinputs.h"

#include "components/basesilencer.h"
#include "components/rectsilencer.h"
#include "project/project.h"

#include <numbers>

namespace zs {

std::optional<SilencerKind> SilencerKindOfClass(const QString& className)
{
    // These two class names are treated as straight rectangular before the kind tables are
    // consulted.
    if (className == u"VRectOffsetSilencer" || className == u"VRectLowBuildSilencer")
        return SilencerKind::Rect;
    // The first kind, in this order, whose class list contains the name wins.
    for (const SilencerKind kind :
         {SilencerKind::Circ, SilencerKind::CircBend, SilencerKind::Rect, SilencerKind::RectBend})
        if (SilencerKindClasses(kind).contains(className))
            return kind;
    return std::nullopt;
}

PlacementCode RoomPlacement(CalculationMode mode, SystemSide system)
{
    // Returns the first placement in this order that the mode allows and that lies on the given
    // side; outside the room modes the loop never returns.
    for (const PlacementCode placement :
         {PlacementCode::Supply, PlacementCode::Exhaust, PlacementCode::Outtake, PlacementCode::Intake})
        if (IsRoomMode(mode) && PlacementAllowed(mode, placement) &&
            PlacementSystem(placement, SelectionWindow::SoundPower) == system)
            return placement;
    return PlacementCode::None;
}

bool TakeExistingSilencerInputs(VProject& project)
{
    // The flag is cleared first, so a failed take also leaves it off.
    project.EditExisting = false;
    const int index = project.PositionIndex;
    if (index < 0 || index >= project.SilencerList.Count())
        return false;
    auto* silencer = dynamic_cast<VBaseSilencer*>(project.SilencerList.At(index));
    if (!silencer)
        return false;
    project.FanName = silencer->selectedfan;
    for (int k = 0; k < BandCount; ++k)
        project.SetLwBeforeAt(k, RoundHalfEven(silencer->lwbefore.at(static_cast<std::size_t>(k))));
    project.SumLwBefore = project.WeightedLwBefore();
    const std::optional<SilencerKind> kind = SilencerKindOfClass(silencer->classtype);
    // A class of no known kind still gives fan name and Lw before, but leaves the kind and sizes
    // as they were.
    if (!kind)
        return true;
    project.SilencerKind = SilencerKindKey(*kind);
    // The bend is tested first so that it stores both legs; any other rectangular class stores
    // RectLength instead.
    if (auto* bend = dynamic_cast<VRectBendSilencer*>(silencer)) {
        project.PaFactor = bend->pafactor;
        project.RectWidth = bend->width;
        project.RectHeight = bend->height;
        project.RectBendL1 = bend->length1;
        project.RectBendL2 = bend->Length2;
    } else if (auto* rect = dynamic_cast<VBaseRectSilencer*>(silencer)) {
        project.PaFactor = rect->pafactor;
        project.RectWidth = rect->width;
        project.RectHeight = rect->height;
        project.RectLength = rect->length1;
    }
    return true;
}

double FaceVelocity(const VProjectState& project)
{
    const std::optional<SilencerKind> kind = SilencerKindFromKey(project.SilencerKind);
    const bool rectangular = kind == SilencerKind::Rect || kind == SilencerKind::RectBend;
    double area = 0;
    if (rectangular) {
        // Millimetres to metres: a 600 x 300 mm face is 0.18 m².
        area = (project.Width / 1000.0) * (project.Height / 1000.0);
    } else {
        // A diameter in mm divided by 2000 gives the radius in m: 250 mm gives 0.125 m and about
        // 0.0491 m². An unrecognised kind key also takes this circular branch.
        const double radius = project.ConnectionDim / 2000.0;
        area = std::numbers::pi * radius * radius;
    }
    // The internal flow is in l/s.
    const double flow = project.AirFlow / 1000.0;
    // The negated tests also catch NaN; for example, 500 l/s through 0.18 m² gives 0.5 / 0.18,
    // about 2.78 m/s.
    if (!(flow > 0) || !(area > 0))
        return 0;
    return flow / area;
}

} // namespace zs
