#pragma once

// The candidate lists of a search as the results windows list them.

#include "acoustics/spectrum.h"
#include "selection/search.h"
#include "selection/verdict.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zs {

class VBaseList;
class VProject;

// One candidate: its price and its price relative to the cheapest of its list.
struct CandidatePrice
{
    int Price = 0;
    double Relative = 0;
};
// Every entry of the list in list order (0 for an entry that is no silencer).
std::vector<CandidatePrice> CandidatePrices(const VBaseList& list);

// One row of a results list.
struct ResultRow
{
    // Position in the candidate list.
    int Index = 0;
    QString ProductName;
    // Rectangular candidates only; a bend also has its second leg.
    std::optional<int> Width;
    std::optional<int> Height;
    int Length1 = 0;
    std::optional<int> Length2;
    int Price = 0;
    double RelativePrice = 0;
    // Without it the price column shows "-".
    bool PriceShown = false;
    // Pressure drop in the project's pressure unit.
    double Pressure = 0;
    double TotalLwAfter = 0;
    double TotalGeneration = 0;
    // Lw after per band; in the attenuation window the attenuation.
    RealSpectrum Bands{};
    // Why it was accepted or rejected.
    CandidateVerdict Verdict;

    // The product code (model name) and the candidate's label.
    QString ProductCode;
    QString Label;
    // Flow in the project's flow unit; weighted total of Lw before.
    double Flow = 0;
    double TotalLwBefore = 0;
    // Per band: Lw before and after, attenuation and flow noise.
    RealSpectrum LwBefore{};
    RealSpectrum LwAfter{};
    RealSpectrum Attenuation{};
    RealSpectrum Noise{};
    // The Lw after each band may reach by the requirement as the verdict
    // judges it (for a total, the band level with the total's margin); none in
    // the attenuation window and where the chain beyond the candidate judged.
    std::optional<RealSpectrum> RequiredLwAfter;
    // What the window marks, judged on the unrounded values: the bands over
    // the per-band requirement (in the attenuation window the bands that miss
    // it), the total over the total requirement, and the pressure drop over
    // the maximum (nothing without a maximum).
    std::array<bool, BandCount> BandOver{};
    bool TotalOver = false;
    std::optional<bool> PressureOver;
};

// What the band columns of a results list show.
enum class BandDisplay
{
    LwAfter,
    LwAfterA, // Lw after with the A-weighting of each band
    Attenuation,
    Noise,
    NoiseA // flow noise with the A-weighting of each band
};
RealSpectrum BandValues(const ResultRow& row, BandDisplay display);

// The orders a results list can be sorted in: the window's own, or by a
// column, always stably (equal keys keep the window's order):
//   Price     relative price, cheapest first; rows without a price last
//   Pressure  pressure drop, lowest first
//   After     total Lw after, lowest first; in the attenuation window the
//             sum of the band attenuations, largest first
//   Length    length (both legs of a bend), shortest first
//   Name      product name, ignoring case
enum class ResultOrder
{
    Window,
    Price,
    Pressure,
    After,
    Length,
    Name
};
// "price", "pressure", "after", "length", "name"; nothing for any other text.
std::optional<ResultOrder> ResultOrderFromKey(const QString& key);

// The rejected or the accepted candidates of the project as the window lists
// them: sorted by width, widest first (candidates without a width last); in
// the attenuation window by relative price, largest first for accepted and
// smallest first for rejected candidates. Equal keys keep the list order.
// Another order sorts these rows again.
std::vector<ResultRow> ResultRows(const VProject& project, SelectionWindow window, bool rejected,
                                  ResultOrder order = ResultOrder::Window);
// Sorts rows of the window stably in the order.
void SortResultRows(std::vector<ResultRow>& rows, SelectionWindow window, ResultOrder order);

// Sorts rows by a column's key, ascending or descending; rows without a key
// ("-" in the column) come last either way, equal keys in list order (Index).
using NumericResultKey = std::function<std::optional<double>(const ResultRow&)>;
using TextResultKey = std::function<QString(const ResultRow&)>; // compared ignoring case
void SortResultRowsBy(std::vector<ResultRow>& rows, const NumericResultKey& key, bool descending);
void SortResultRowsBy(std::vector<ResultRow>& rows, const TextResultKey& key, bool descending);

} // namespace zs
