#pragma once

// The inputs of the selection windows (by sound power, by attenuation, a
// drawing program's request) as one value. A window and the command line fill
// it, check it, write it into the project and run the window's search.

#include "acoustics/spectrum.h"
#include "project/codes.h"
#include "selection/inputrules.h"
#include "selection/search.h"

#include <QString>

#include <memory>
#include <optional>

namespace zs {

class VProject;
class tStringHash;

// The key a window stores for a kind: a request keeps the drawing program's
// "C", "CB", "R" or "RB", the other windows "Circ", "CircBend", "Rect" or "RectBend".
QString WindowKindKey(SelectionWindow window, SilencerKind kind);

// A project for a search outside a room: level unit dB(A) and the window's
// calculation mode (sound power, attenuation or request).
std::unique_ptr<VProject> NewSelectionProject(SelectionWindow window);

struct SelectionInput
{
    SelectionWindow Window = SelectionWindow::SoundPower;
    SilencerKind Kind = SilencerKind::Circ;

    // Units; a null text leaves the project's own.
    QString FlowUnit;
    QString PressureUnit;
    QString NoiseUnit;

    // Lw before; not given, the project's (in a room, the chain position's).
    std::optional<WholeSpectrum> LwBefore;
    // The requirement: a total (sound power window), per band (sound power
    // window and request), the required attenuation (attenuation window and
    // request) and the allowed flow noise (attenuation window, 99 dB per band
    // when not given).
    std::optional<int> LwAfterTotal;
    std::optional<WholeSpectrum> LwAfterBands;
    std::optional<WholeSpectrum> RequiredAttenuation;
    std::optional<WholeSpectrum> MaxNoise;

    // Flow and maximum pressure drop in the shown units; not given, the project's.
    std::optional<double> Flow;
    std::optional<double> MaxPressure;

    // Size: the connection diameter of the circular kinds, width and height of
    // the rectangular ones (not given: the remembered ones). Lengths not given
    // set no limit: 3000 mm for a rectangular straight silencer, 2000 mm for
    // each leg of a bend, none for a circular one.
    std::optional<int> Diameter;
    std::optional<int> Width;
    std::optional<int> Height;
    std::optional<int> Length;
    std::optional<int> Length2;
    bool ExactLength = false;
    // A sized rectangular candidate must meet the whole requirement, flow
    // noise included (SearchOptions::Strict).
    bool Strict = false;
    // Rectangular kinds: pressure-drop factor (1.0 when not given) and round inlet.
    std::optional<double> PaFactor;
    bool RoundInlet = false;

    // Not given: the window's default placement.
    std::optional<PlacementCode> Placement;
    // In a room project the position in the chain the silencer goes after
    // (-1: before the first component); not given, the project's position index.
    std::optional<int> ChainPosition;

    // Request: the product set, the cleanable flag and the chosen cleaning
    // option (empty: the first one, language text 13130).
    QString RequestedSet;
    bool Cleanable = false;
    QString CleanOption;

    // What the window and kind need and refuse, from the inputs alone (values
    // outside their plausible range, inputrules.h, included; the flow, unless
    // a chain position supplies it); the first problem found.
    std::optional<InputProblem> Validate() const;

    // What the catalogue cannot give: a circular diameter no product of the
    // kind is searched in (a straight circular request takes the next larger
    // one instead, see Search), and a circular request's product set that no
    // product of the kind belongs to. The messages list what there is.
    std::optional<InputProblem> CatalogueProblem(const tStringHash& store) const;

    // Checks the inputs against the project (the flow and the maximum
    // pressure drop within their ranges in the units they are entered in, a
    // chain position needs a room project, a chain of the room or
    // surroundings takes only its placements, the position must be in the
    // chain) and, when they pass, writes them into
    // it: units, kind key, placement and system, in a room the inputs of the
    // chain position, Lw before, flow, pressure, the requirement and the size.
    // A refused project is left as it was.
    std::optional<InputProblem> Apply(VProject& project) const;

    // The window's search on the project Apply wrote. A request for a
    // circular diameter the catalogue does not offer is searched with the next
    // larger one, and the user is told through the message sink.
    SearchReport Search(VProject& project, const tStringHash& store) const;
};

} // namespace zs
