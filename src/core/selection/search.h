#pragma once

// The catalogue searches of the selection windows, without the windows. A
// search reads its inputs from the project as the windows store them (kind
// key, placement and system, level unit, Lw before, the per-band or total
// requirement, required attenuation and allowed flow noise, flow, maximum
// pressure drop, connection diameter, width, height, L1, L2, pressure-drop
// factor, inlet coefficient, cleanable flag, requested product set), checks
// them, and fills the project's accepted and rejected candidate lists. Every
// candidate is a new silencer that owns a copy of its product record.
//
// Refused inputs are reported through the message sink with their language
// text and leave both lists as they were. A measured circular product without
// measurement data is reported ("No measure data found on product ...") and
// skipped; the search goes on.

#include "project/codes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace zs {

class VProject;
class tStringHash;
struct VHashProduct;

// The kinds a search looks for. The project keeps the key "Circ", "CircBend",
// "Rect" or "RectBend"; a drawing program's request says "C", "CB", "R" or "RB".
enum class SilencerKind
{
    Circ,
    CircBend,
    Rect,
    RectBend
};

// Either form of the key; nothing for any other text.
std::optional<SilencerKind> SilencerKindFromKey(const QString& key);
// "Circ", "CircBend", "Rect", "RectBend".
QString SilencerKindKey(SilencerKind kind);
// The product classes a circular or bend kind searches ("Rect" searches the
// sized family, product 111935).
QStringList SilencerKindClasses(SilencerKind kind);

// The longest rectangular straight silencer and bend leg a search takes, mm;
// a window without a length searches up to them.
inline constexpr int LongestRectLength = 3000;
inline constexpr int LongestBendLeg = 2000;

// The narrowest air gap of the sized rectangular family, mm.
inline constexpr int NarrowestSizedGap = 50;

// Whose rules a search follows.
enum class SelectionWindow
{
    SoundPower,  // selection by sound power, also for a room chain position
    Attenuation, // selection by attenuation
    Request      // a drawing program's request
};

// The side a placement counts to. The sound power window counts exhaust to the
// exhaust side and outtake to the supply side; the attenuation and request
// windows the other way round. None for any other code.
SystemSide PlacementSystem(PlacementCode placement, SelectionWindow window);
// Stores placement and system; false, changing nothing, for an unknown code.
bool StorePlacement(VProject& project, PlacementCode placement, SelectionWindow window);
// The placement a window starts with: outtake in the surroundings, supply otherwise.
PlacementCode DefaultPlacement(CalculationMode mode);
// A room chain takes supply or exhaust, a surroundings chain outtake or
// intake; outside the room modes any of the four codes.
bool PlacementAllowed(CalculationMode mode, PlacementCode placement);

// What a search window holds in its controls rather than in the project.
struct SearchOptions
{
    // The length is exact rather than a maximum.
    bool ExactLength = false;
    // The chosen cleaning option; its first character becomes a bend
    // candidate's cleaning option when the project says cleanable.
    QString CleanOption;
    // A sized rectangular candidate (whose gap is sized without flow noise)
    // is kept only when it meets the whole requirement, flow noise included,
    // with its gap narrowed mm by mm down to 50 mm where needed.
    bool Strict = false;
};

// What became of a search.
struct SearchReport
{
    // False when an input check refused the search; the lists are untouched.
    bool Started = false;
    // The refusal: language text number and text, the control that takes the
    // focus, and the value a window puts into that control (-1: none).
    int MessageId = 0;
    QString Message;
    QString Focus;
    int Corrected = -1;

    int Accepted = 0;
    int Rejected = 0;
};

// Selection by sound power (calculation mode 0, or a chain position in the
// room modes 2 and 5, where candidates are judged by what reaches the room).
SearchReport SearchBySoundPower(VProject& project, const tStringHash& store,
                                const SearchOptions& options = {});
// Selection by required attenuation and allowed flow noise (mode 4).
SearchReport SearchByAttenuation(VProject& project, const tStringHash& store,
                                 const SearchOptions& options = {});
// A drawing program's request (mode 3, requirement per band): circular
// products of the requested product set only; a rectangular request first at
// the requested size, then sized freely when nothing passed there.
SearchReport SearchForRequest(VProject& project, const tStringHash& store, const SearchOptions& options = {});

// Room modes: the inputs a search window takes from the component at the
// position index of the current chain: Lw before := its level after, rounded;
// the flow (a tee's branch flow); on the exhaust side the per-band requirement
// stored in it. The total requirement becomes the level the room allows that
// side. False (nothing but the total changed) when there is no such component.
bool TakeChainPositionInputs(VProject& project);

// The lengths a sized product is tried in for a length limit: its non-zero
// standard lengths below the limit, in list order, then the limit itself; the
// limit alone when the length is exact. Without a limit (0) every non-zero
// standard length.
std::vector<int> TriedLengths(const VHashProduct& product, int maxLength, bool exact);

// The standard heights of the sizing search, 300 to 4200 mm in steps of 300.
std::span<const int> StandardHeights();
// The smallest standard height not below `mm`; 4200 above that.
int StandardHeightAtLeast(int mm);
// width / height strictly between 0.5 and 3.
bool ProportionAllowed(int width, int height);

// The smallest width and height a rectangular product is built in (its
// calculation data), mm.
int SmallestWidth(const VHashProduct& product);
int SmallestHeight(const VHashProduct& product);

// The connection diameters a circular kind offers, as its diameter list shows
// them: the diameter table when the first product of the kind's candidate set
// is a sized family, otherwise every product's connection; distinct, ascending.
QList<int> OfferedDiameters(const tStringHash& store, SilencerKind kind);

// Every connection diameter a circular search of the kind finds a product in
// (ConnectionDiameters of the kind's products); distinct, ascending.
QList<int> SearchedDiameters(const tStringHash& store, SilencerKind kind);

// The product sets (connection variants) of the kind's products, which a
// circular request chooses among; distinct, ascending.
QStringList ProductSets(const tStringHash& store, SilencerKind kind);

// The diameter a circular straight request for `requested` mm is searched
// with: itself when offered, else the next larger one (the largest when none
// is larger), with the text that tells the user. Circular bends keep the
// requested diameter.
struct DiameterChoice
{
    int Diameter = 0;
    bool Substituted = false;
    QString Message;
};
DiameterChoice ChooseRequestDiameter(const tStringHash& store, SilencerKind kind, int requested);

} // namespace zs
