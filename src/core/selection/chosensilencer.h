#pragma once

// The silencer a results window works on and hands to the project, and what
// the results and silencer-list windows show of a chosen silencer: the
// working copy of a candidate, adding it to the silencer list or a room
// chain, leaving without adding, the size adjustments of the sized families,
// and the texts and marks of the details.

#include "acoustics/spectrum.h"
#include "components/rectsilencer.h"
#include "project/projectdocument.h"
#include "selection/inputrules.h"

#include <QLocale>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zs {

class VProject;
class tStringHash;

// The fire class as the windows show it: of the classes E with safe
// connection, E, EI with safe connection and EI the last that is set (not 0),
// as "E30 med skyddsavtånd (0,2 m)", "E30", "EI60 med ...", "EI60"; empty
// when none is set.
QString FireClassText(const VBaseSilencer& silencer);

// "(Pressure drop factor 1.5)" for a factor above 1, one decimal in `locale`;
// empty otherwise.
QString PaFactorNote(double pafactor, const QLocale& locale = QLocale::c());

// The length a list shows: both legs of a rectangular bend, else length1.
int ShownLength(const VBaseComponent& component);

// The total Lw after requirement the silencer was selected for; none for a
// silencer of the quick selection, which has no requirement (999).
std::optional<double> LwAfterRequirementOf(const VBaseSilencer& silencer);

// A new silencer of a silencer class; null for any other class name.
std::unique_ptr<VBaseSilencer> CreateSilencer(const QString& className);

// A copy of a candidate of the same class (an offset silencer stays one),
// with its own copy of the product record and every value computed.
std::unique_ptr<VBaseSilencer> CopyCandidate(const VBaseSilencer& candidate);

// The working silencer of a results window: a copy of the candidate that,
// when the window replaces a silencer (replace-at-position flag), carries
// the label of the one it replaces.
std::unique_ptr<VBaseSilencer> WorkingSilencer(VProject& project, const VBaseSilencer& candidate);

// Where "Add to list" put the silencer.
struct AddedSilencer
{
    VBaseSilencer* Silencer = nullptr;
    int Index = -1;
    // It took the place of the one at the position index, which is freed.
    bool Replaced = false;
    // The list or chain that changed.
    ProjectPart Part;
};

// Hands the chosen silencer to the project and clears the keep-inputs flag.
//   Room modes (2, 5): into the chain of the project's side, in place of the
//   component at the position index with the replace-at-position flag, else
//   directly after it; the chain is carried on from the silencer and its
//   index becomes the project's last added index.
//   Quick selection (1): in place of the silencer at the position index with
//   the replace-at-position flag, else appended.
//   Other modes: appended to an empty list, in place of the silencer at the
//   position index with the flag, else inserted directly after it.
// The replace-at-position flag is cleared; a position index outside the list
// or chain replaces nothing and inserts at the nearest end. A room mode
// without a side has no chain: nothing is added (Silencer null). Does not
// mark the project changed (the document overload does).
AddedSilencer AddChosenSilencer(VProject& project, std::unique_ptr<VBaseSilencer> silencer);
// The same on the document's project; marks it changed and tells the windows.
AddedSilencer AddChosenSilencer(ProjectDocument& document, std::unique_ptr<VBaseSilencer> silencer);

// How a results window closed without adding.
enum class ResultsExit
{
    Cancel,
    Retry,
    Close
};
// Retry keeps the search inputs for the search window, every other exit
// clears that flag. In the room modes the chain of the project's side is
// carried on again from the position index, since the search and the working
// silencer carried their own output down it; true when it was.
bool LeaveResults(VProject& project, ResultsExit exit);
// The same on the document's project; tells the windows of a recalculated
// chain (without marking the project changed).
bool LeaveResults(ProjectDocument& document, ResultsExit exit);

// What the details mark red (over) or green (within).
struct ResultMarks
{
    // Per-band requirement: the level judged (after the silencer, or what
    // reaches the room in a room chain) above the band's requirement.
    std::array<bool, BandCount> BandOver{};
    // Total requirement: the judged total above the silencer's requirement.
    bool TotalOver = false;
    // A required attenuation above 0 and above the attenuation.
    std::array<bool, BandCount> AttenuationShort{};
    // Against the silencer's pressure limit; none without one.
    std::optional<bool> PressureOver;
};
// The silencer against the requirements it was selected for (its own, not
// the project's latest search), unrounded values deciding.
ResultMarks MarkResults(VBaseSilencer& silencer, bool perBand);

// ---- The measure tab ----

// The windows that show a silencer's details.
enum class DetailsWindow
{
    Results,      // the results windows
    SilencerList, // the silencer list of the sound power selection
    QuickList     // the quick selection's list
};

// The places of the measure tab: two cross-section values, the outer width of
// an offset silencer and two lengths.
enum class DimensionSlot
{
    Inner,
    Outer,
    OuterWidth,
    Length1,
    Length2
};

struct DimensionField
{
    DimensionSlot Slot = DimensionSlot::Inner;
    // Its caption: the language text, ", A" added for the outer width.
    int LabelId = 0;
    QString Label;
    int Value = 0;
};

// What the measure tab shows of a silencer, by class: the fields in slot
// order (a slot not listed is hidden) and the baffle text "thickness/gap" of
// the nominal baffles where the window shows it (captioned BaffleTextLabel()).
// Circular silencers show their connection diameter as the inner one.
struct Dimensions
{
    std::vector<DimensionField> Fields;
    std::optional<QString> BaffleText;
};
Dimensions DimensionsOf(VBaseSilencer& silencer, DetailsWindow window);
// "Baffle thickness/air gap (Bt/Bd)".
QString BaffleTextLabel();

// ---- Size adjustment of the sized families in a results window ----

// The sizes a results window lets the user change.
enum class SizeField
{
    CircLength, // CBoxCircSilencerLength
    RectWidth,  // CBoxSilencerWidth
    RectHeight, // CBoxSilencerHeight
    RectLength  // CBoxSilencerLength
};
// A size as typed (none for text that is not a whole number) against its
// limits for the product: "Value must be numeric!"; circular length 1000 to
// 20000 mm; width at least 400 mm for products 97158 to 97161 and 500 mm for
// 111935; height at least 300 mm; rectangular length 500 to 3000 mm. The
// problem names the field and carries the language text.
std::optional<InputProblem> SizeProblem(SizeField field, std::optional<int> value, int productId);

// A sized circular family's working silencer in another length and, when
// given, another connection diameter of its table; recomputed and carried
// through the room chain. A refused value changes nothing.
std::optional<InputProblem> ResizeCircular(VBaseSilencer& working, VProject& project,
                                           std::optional<int> length,
                                           std::optional<int> diameter = std::nullopt);

// A rectangular working silencer at a size and baffle arrangement: the air
// gap follows as width / baffle count - thickness (rounded), the silencer is
// recomputed and carried through the room chain. A refused size, or an
// arrangement that leaves no air gap, changes nothing.
struct RectSize
{
    int Width = 0;
    int Height = 0;
    int Length = 0;
    VCodeObj Arrangement;
};
std::optional<InputProblem> ResizeRect(VBaseRectSilencer& working, VProject& project, const RectSize& size);

// The rectangular families a results window offers by code, and the product
// key each stands for: "GHA" 18166, "KWM" 97159, "KWMT" 97158, "KWMP" 97160
// (an offset silencer), any other code the sized family 111935.
QString FamilyProductKey(const QString& code);
// A new working silencer of the family's class with the project's inputs
// and, when the store has the family's product, that product; with the
// replace-at-position flag it carries the replaced silencer's label.
std::unique_ptr<VBaseRectSilencer> FamilySilencer(const QString& code, const tStringHash& store,
                                                  VProject& project);
// Products 97158 to 97161 have fixed baffles: no baffle count or price factor
// to set, and their arrangements are listed by code rather than by baffle text.
bool HasFixedBaffles(int productId);
QString ArrangementItemText(int productId, const VCodeObj& arrangement);

} // namespace zs
