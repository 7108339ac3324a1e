#pragma once

// Why a search accepted or rejected a candidate, from the candidate as the
// search left it: the margin to the requirement per band and in total, the
// band that decides, a rejection's reasons and an acceptance's warnings as
// short sentences. The searches decide by the same rules (PressureWithinLimit,
// JudgedByGapSizing), so a candidate is accepted exactly when it has no reason.

#include "acoustics/spectrum.h"
#include "selection/search.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zs {

class VBaseSilencer;
class VProject;

struct CandidateVerdict
{
    bool Accepted = false;
    // Requirement minus result per band, dB (positive: met with room to
    // spare). Sound power window and requests: the Lw after requirement,
    // per band or, for a total, the total against each band's weighted level
    // (the rating curve's band level for NR and NC); in a room chain what
    // reaches the room against what the room allows. Attenuation window: the
    // smaller of attenuation minus required attenuation and allowed flow noise
    // minus flow noise.
    RealSpectrum Margin{};
    // The total's margin in the level unit; none in the attenuation window.
    std::optional<double> TotalMargin;
    // The band with the smallest margin, 0 (63 Hz) to 7 (8 kHz).
    int GoverningBand = 0;
    // Empty exactly when accepted.
    QStringList Reasons;
    // What is doubtful: a sized gap that misses with its own flow noise, and
    // the product's validity warnings (a flow outside the measured range, a
    // band at the attenuation cap).
    QStringList Warnings;
};

// The margin a results list shows: the total's, or without a total the
// deciding band's.
double ListedMargin(const CandidateVerdict& verdict);

CandidateVerdict ExplainCandidate(const VProject& project, VBaseSilencer& candidate, SelectionWindow window);

// A maximum pressure drop of 0 is no limit; a drop equal to the maximum passes.
bool PressureWithinLimit(const VProject& project, double drop);

// A sized rectangular candidate outside a request is accepted on its gap
// sizing (which leaves flow noise out) rather than on the requirement test.
bool JudgedByGapSizing(const VBaseSilencer& candidate, SelectionWindow window);

} // namespace zs
