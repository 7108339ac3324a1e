/*
 * Computes the flow noise of circular and rectangular dampers and the blade position of circular
 * ones. A circular damper owns a copy of its catalogue product. Calculate and InsideWorkingArea
 * sort that product's measured sound points by distance from the working point (flow, pressure
 * drop) and look at the points around it; Calculate then interpolates their spectra.
 * DamperPosition finds the pressure curves that bracket the pressure at the current flow and
 * interpolates their orders in log pressure. A rectangular damper needs no product: pressure
 * coefficient, blockage factor, velocity and then a per-band formula follow from its size, blade
 * option and pressure drop.
 */
#include "components/dampers.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/componentxml.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/stores.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zs {

namespace {

// Accessor pair handed to SortByDistance: a sound point's X is its flow and its Y its pressure
// drop, the same axes as the working point (q, P).
double PointFlow(const TSoundPoint& point)
{
    return point.PointX;
}

double PointPressure(const TSoundPoint& point)
{
    return point.PointY;
}

// Distance from a point to the working point, and between two points, both measured through
// PointDistance in the (flow, pressure) plane.
double Distance(const TSoundPoint& point, double flow, double pressure)
{
    return PointDistance(point.PointX, point.PointY, flow, pressure);
}

double Distance(const TSoundPoint& a, const TSoundPoint& b)
{
    return PointDistance(a.PointX, a.PointY, b.PointX, b.PointY);
}

// The sound points around a working point (q, P), each set holding copies.
struct PointSets
{
    // Points at exactly the working flow, above or below the working pressure.
    TSoundPointArray SameFlowHigher;
    TSoundPointArray SameFlowLower;
    // Points at exactly the working pressure, at lower or higher flow.
    TSoundPointArray SamePressureLower;
    TSoundPointArray SamePressureHigher;
    // Points off both axes, by quadrant: upper means higher pressure, left means lower flow.
    TSoundPointArray UpperLeft;
    TSoundPointArray UpperRight;
    TSoundPointArray LowerLeft;
    TSoundPointArray LowerRight;

    // Each test needs both sides filled, so points on one side alone never count as surrounding
    // the working point.
    bool SameFlow() const { return !SameFlowHigher.empty() && !SameFlowLower.empty(); }
    bool SamePressure() const { return !SamePressureLower.empty() && !SamePressureHigher.empty(); }
    bool Quadrants() const
    {
        return !UpperLeft.empty() && !UpperRight.empty() && !LowerLeft.empty() && !LowerRight.empty();
    }
};

// "Same" means exactly equal.
PointSets Classify(const TSoundPointArray& points, double flow, double pressure)
{
    // A point equal to the working point in both coordinates matches no branch and lands in no
    // set, so callers test OnPoint first. Example: for the working point (100, 50), (100, 60) goes
    // to SameFlowHigher, (80, 50) to SamePressureLower and (120, 40) to LowerRight.
    PointSets sets;
    for (const TSoundPoint& p : points) {
        const double q = p.PointX;
        const double dp = p.PointY;
        if (q == flow && dp > pressure)
            sets.SameFlowHigher.push_back(p);
        else if (q == flow && dp < pressure)
            sets.SameFlowLower.push_back(p);
        else if (dp == pressure && q < flow)
            sets.SamePressureLower.push_back(p);
        else if (dp == pressure && q > flow)
            sets.SamePressureHigher.push_back(p);
        else if (q < flow && dp > pressure)
            sets.UpperLeft.push_back(p);
        else if (q > flow && dp > pressure)
            sets.UpperRight.push_back(p);
        else if (q < flow && dp < pressure)
            sets.LowerLeft.push_back(p);
        else if (q > flow && dp < pressure)
            sets.LowerRight.push_back(p);
    }
    return sets;
}

// The point of a non-empty set nearest to (q, P).
TSoundPoint Nearest(TSoundPointArray set, double flow, double pressure)
{
    // The set is taken by value, so this sort leaves the caller's set in its order; front is read
    // unchecked, so the set must not be empty.
    SortByDistance(set, flow, pressure, PointFlow, PointPressure);
    return set.front();
}

// Distance ratio for an interpolation between two points; 0 when they coincide.
double Ratio(double part, double whole)
{
    // Keeps the division away from a zero distance, as when the two points coincide.
    return whole > 0 ? part / whole : 0.0;
}

bool OnPoint(const TSoundPoint& point, double flow, double pressure)
{
    // Exact comparison, the same notion of "same" that Classify uses.
    return point.PointX == flow && point.PointY == pressure;
}

} // namespace

// ---- VCircDamper ----

VCircDamper::VCircDamper()
{
    classtype = QStringLiteral("VCircDamper");
    modelname = LanguageText(9510);
    label = modelname;
    geometry = QStringLiteral("C");
}

void VCircDamper::SetProduct(const VHashProduct& record)
{
    // The base copy runs first, and the store lookup then uses hkey as it stands after that call.
    // A key the store does not know, or no store at all, falls back to the record that was passed
    // in.
    VBaseComponent::SetProduct(record);
    const VHashProduct* source = &record;
    if (const tStringHash* store = DamperStore()) {
        if (const VHashProduct* stored = store->FindProduct(hkey))
            source = stored;
    }
    product_ = CopyProduct(*source);
    // Only curves whose CurveOrder is not -1 are counted; with none, DamperPosition returns 0 at
    // once.
    curvecount = static_cast<int>(std::count_if(product_->Curves.begin(), product_->Curves.end(),
                                                [](const TCurve& c) { return CurveOrder(c) != -1; }));
    hasopencurve = std::any_of(product_->Curves.begin(), product_->Curves.end(),
                               [](const TCurve& c) { return c.CurveId == 1; });
}

double VCircDamper::Velocity()
{
    return velocity;
}

double VCircDamper::MinCurvePressure() const
{
    // With no product or no curves, these seeds come back (10000 here, 0 from MaxCurvePressure).
    // FindBracketingCurves then finds no bracket for any pressure. The bounds come from each
    // curve's first pressure field for the minimum and its second for the maximum.
    double result = 10000;
    if (product_)
        for (const TCurve& c : product_->Curves)
            result = std::min(result, c.CurvePressure1);
    return result;
}

double VCircDamper::MaxCurvePressure() const
{
    double result = 0;
    if (product_)
        for (const TCurve& c : product_->Curves)
            result = std::max(result, c.CurvePressure2);
    return result;
}

double VCircDamper::MinCurveFlow() const
{
    double result = 10000;
    if (product_)
        for (const TCurve& c : product_->Curves)
            result = std::min(result, c.CurveFlow1);
    return result;
}

double VCircDamper::MaxCurveFlow() const
{
    double result = 0;
    if (product_)
        for (const TCurve& c : product_->Curves)
            result = std::max(result, c.CurveFlow2);
    return result;
}

double VCircDamper::CurvePressureAtFlow(const TCurve& curve) const
{
    // !(flow > 0) also catches NaN, so pow never gets a base that is zero, negative or NaN.
    // Example: K = 2 and n = 2 at a flow of 5 give 50.
    if (!(flow > 0))
        return 0;
    return CurveCoefficient(curve) * std::pow(flow, CurveExponent(curve));
}

bool VCircDamper::FindBracketingCurves()
{
    // The indices are reset to 0, not -1, so after a failed search both name the first curve;
    // DamperPosition does not read them in that case.
    lowercurve = 0;
    uppercurve = 0;
    const double p = pressure;
    // The pressure must lie from the rounded smallest p1 up to, but not including, the largest p2.
    // A pressure equal to the largest p2 is outside.
    if (!product_ || RoundHalfEven(MinCurvePressure()) > p || MaxCurvePressure() <= p)
        return false;
    // Because lowerValue starts at 0, a lower bracket must have a positive curve pressure. Because
    // upperValue starts at 1e8, an upper one must lie below 1e8.
    double lowerValue = 0;
    double upperValue = 1e8;
    bool lowerFound = false;
    bool upperFound = false;
    const auto& curves = product_->Curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const double pc = CurvePressureAtFlow(curves[i]);
        // The lower bracket is the largest curve pressure at this flow not above p; the upper is
        // the smallest not below it. A curve through exactly p is both. Example: curves giving 20,
        // 50 and 80 Pa with p = 60 pick the 50 Pa curve as lower and the 80 Pa curve as upper.
        if (pc > 0 && pc <= p && pc > lowerValue) {
            lowercurve = static_cast<int>(i);
            lowerValue = pc;
            lowerFound = true;
        }
        if (pc >= p && pc < upperValue) {
            uppercurve = static_cast<int>(i);
            upperValue = pc;
            upperFound = true;
        }
    }
    return lowerFound && upperFound;
}

double VCircDamper::DamperPosition()
{
    position = 0;
    // No pressure drop, no product or no ordered curve gives position 0. The check on pressure 0
    // also keeps 0 out of the log below.
    if (pressure == 0 || !product_ || curvecount == 0)
        return position;
    // A working point on no curve has no position: 0, not the first curve's setting.
    if (!FindBracketingCurves())
        return position;
    const TCurve& lower = product_->Curves[static_cast<std::size_t>(lowercurve)];
    const TCurve& upper = product_->Curves[static_cast<std::size_t>(uppercurve)];
    const int b = CurveOrder(lower);
    const int c = CurveOrder(upper);
    // When the two brackets have different orders, the order is interpolated linearly in log
    // pressure. Example: orders 2 and 3 at 50 and 80 Pa with P = 60 give 2 + (ln 60 − ln 50)/(ln
    // 80 − ln 50) ≈ 2.39. A result not above 0 leaves position at 0.
    if (b != c && b != -1 && c != -1) {
        const double pLower = CurvePressureAtFlow(lower);
        const double pUpper = CurvePressureAtFlow(upper);
        const double span = std::log(pUpper) - std::log(pLower);
        if (span != 0) {
            const double value = b + (c - b) * (std::log(pressure) - std::log(pLower)) / span;
            if (value > 0)
                position = value;
        }
    } else if (b == c && b >= 0) {
        // Both brackets share one order (a single curve through P, or two curves with the same
        // order), and that order is the position. Unequal orders with -1 on either side leave 0.
        position = b;
    }
    return position;
}

bool VCircDamper::InsideWorkingArea()
{
    if (!product_ || product_->SoundPoints.empty())
        return false;
    TSoundPointArray& points = product_->SoundPoints;
    // Sorts the product's own sound points, not a copy, so their stored order changes with each
    // working point; Calculate sorts them the same way.
    SortByDistance(points, flow, pressure, PointFlow, PointPressure);
    // An exact hit by the nearest point is enough. Otherwise the Classify sets decide.
    if (OnPoint(points.front(), flow, pressure))
        return true;
    const PointSets sets = Classify(points, flow, pressure);
    return sets.SameFlow() || sets.SamePressure() || sets.Quadrants();
}

void VCircDamper::Calculate()
{
    // Cleared first, so the early return and the no-case path both leave every band at 0.
    soundgeneration.fill(0);
    if (!product_ || product_->SoundPoints.empty())
        return;
    const double q = flow;
    const double p = pressure;
    TSoundPointArray& points = product_->SoundPoints;
    // After the sort, front() is the nearest point, and only that point is checked for an exact
    // hit.
    SortByDistance(points, q, p, PointFlow, PointPressure);
    RealSpectrum bands{};
    if (OnPoint(points.front(), q, p)) {
        bands = points.front().PointSpectrum;
    } else {
        // The cases are tried in this order and the first that applies wins, even when a later
        // case would use nearer points. When none applies, bands stays 0.
        const PointSets sets = Classify(points, q, p);
        if (sets.SameFlow()) {
            const TSoundPoint upper = Nearest(sets.SameFlowHigher, q, p);
            const TSoundPoint lower = Nearest(sets.SameFlowLower, q, p);
            // t is the distance from the upper point to the working point, as a share of the
            // distance between the upper and lower points. The spectrum goes from the upper
            // point's (t = 0) toward the lower point's (t = 1). Example: t = 0.25 with band levels
            // of 50 above and 40 below gives 47.5.
            const double t = Ratio(Distance(upper, upper.PointX, p), Distance(upper, lower));
            for (std::size_t k = 0; k < BandCount; ++k)
                bands[k] = upper.PointSpectrum[k] + (lower.PointSpectrum[k] - upper.PointSpectrum[k]) * t;
        } else if (sets.SamePressure()) {
            const TSoundPoint a = Nearest(sets.SamePressureLower, q, p);
            const TSoundPoint b = Nearest(sets.SamePressureHigher, q, p);
            // The same form along the flow axis, going from the lower-flow point a toward the
            // higher-flow point b.
            const double t = Ratio(Distance(a, q, a.PointY), Distance(a, b));
            for (std::size_t k = 0; k < BandCount; ++k)
                bands[k] = a.PointSpectrum[k] + (b.PointSpectrum[k] - a.PointSpectrum[k]) * t;
        } else if (sets.Quadrants()) {
            const TSoundPoint ul = Nearest(sets.UpperLeft, q, p);
            const TSoundPoint ur = Nearest(sets.UpperRight, q, p);
            const TSoundPoint ll = Nearest(sets.LowerLeft, q, p);
            const TSoundPoint lr = Nearest(sets.LowerRight, q, p);
            // Both ratios are measured from the upper-left point: tx along flow against the ul–ur
            // distance, ty along pressure against the ul–ll distance. The upper and lower rows
            // share tx, and the result then moves from the upper row toward the lower one by ty.
            const double tx = Ratio(Distance(ul, q, ul.PointY), Distance(ul, ur));
            const double ty = Ratio(Distance(ul, ul.PointX, p), Distance(ul, ll));
            for (std::size_t k = 0; k < BandCount; ++k) {
                const double upper = ul.PointSpectrum[k] + (ur.PointSpectrum[k] - ul.PointSpectrum[k]) * tx;
                const double lower = ll.PointSpectrum[k] + (lr.PointSpectrum[k] - ll.PointSpectrum[k]) * tx;
                bands[k] = upper - ty * (upper - lower);
            }
        }
    }
    // Bands go through RoundHalfEven only here, so the interpolation works on unrounded values.
    for (std::size_t k = 0; k < BandCount; ++k)
        soundgeneration[k] = RoundHalfEven(bands[k]);
}

void VCircDamper::CopyInto(VCircDamper& target) const
{
    // The common fields go through CopyTo. product_ is not copied, so the copied curve indices
    // refer to whatever product the target already holds.
    CopyTo(target);
    target.position = position;
    target.lowercurve = lowercurve;
    target.uppercurve = uppercurve;
    target.curvecount = curvecount;
    target.hasopencurve = hasopencurve;
}

std::unique_ptr<VCircDamper> VCircDamper::Copy() const
{
    auto copy = std::make_unique<VCircDamper>();
    CopyInto(*copy);
    return copy;
}

// ---- VRectDamper ----

VRectDamper::VRectDamper()
{
    classtype = QStringLiteral("VRectDamper");
    modelname = LanguageText(9510);
    productname = modelname + QStringLiteral(" (R)");
    geometry = QStringLiteral("R");
}

double VRectDamper::DamperPressureCoefficient() const
{
    // !(flow > 0) keeps a zero or NaN flow out of the division. Example: width 500, height 400,
    // flow 1000 and P 50 give a ratio of 200 and C ≈ 3.29.
    if (!(flow > 0))
        return 0;
    const double ratio = width * height / flow;
    return pressure * 1.64602e-6 * ratio * ratio;
}

double VRectDamper::BlockageFactor() const
{
    const double c = DamperPressureCoefficient();
    // A negative C, as from a negative pressure, or a blade option other than 1 or 2 gives 0, and
    // Velocity then returns 0.
    if (c < 0 || (bladeoption != 1 && bladeoption != 2))
        return 0;
    // Only the multi-blade option with C above 4 uses the power form. Every other case uses (√C −
    // 1)/(C − 1), which equals 1/(√C + 1). Example: C ≈ 3.29 gives ≈ 0.355.
    if (bladeoption == 1 && c > 4)
        return 0.68 * std::pow(c, -0.15) - 0.22;
    // (√C − 1)/(C − 1) tends to 1/2 at C = 1.
    if (c == 1)
        return 0.5;
    // C = 0, which a flow that is not positive produces, gives 1.
    return (std::sqrt(c) - 1.0) / (c - 1.0);
}

double VRectDamper::Velocity()
{
    const double divisor = BlockageFactor() * width * height;
    // Example: 1000 / (0.355 × 500 × 400) × 1003.09 ≈ 14.1.
    velocity = divisor > 0 ? flow / divisor * 1003.09 : 0.0;
    return velocity;
}

double VRectDamper::StrouhalNumber(int band, double u) const
{
    // at() throws std::out_of_range for a band index outside BandFrequencies.
    return dh * BandFrequencies.at(static_cast<std::size_t>(band)) / u * 0.001;
}

double VRectDamper::SpectrumTerm(int band, double u) const
{
    const double st = StrouhalNumber(band, u);
    // The formula switches at St = 25, and St = 25 itself takes the first branch.
    return st <= 25 ? -36.6 - 10.7 * std::log10(st) : -1.1 - 35.9 * std::log10(st);
}

void VRectDamper::Calculate()
{
    // Velocity recomputes and stores U before the check, so the velocity field is updated even
    // when every band stays 0.
    const double u = Velocity();
    soundgeneration.fill(0);
    if (!(u > 0 && dh > 0 && width > 0 && height > 0))
        return;
    for (int k = 0; k < BandCount; ++k) {
        const double f = BandFrequencies[static_cast<std::size_t>(k)];
        // Each band adds up log10 terms for frequency relative to 63, the Strouhal spectrum term,
        // velocity, area and dh.
        const double level = 10.0 * std::log10(f / 63.0) + SpectrumTerm(k, u) + 50.0 * std::log10(u / 0.305) +
                             10.0 * std::log10(width * height * 1.0765e-5) + 10.0 * std::log10(dh * 0.00328);
        // A rounded level below 1 is written as 0.
        const int rounded = RoundHalfEven(level);
        SetSoundGeneration(k, rounded < 1 ? 0 : rounded);
    }
}

void VRectDamper::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseComponent::WriteXml(document, element);
    // Written after the base fields. ReadXml looks up each child by name, so the order of the
    // children does not matter to it.
    componentxml::WriteInteger(document, element, "bladeoption", bladeoption);
    componentxml::WriteReal(document, element, "height", height);
    componentxml::WriteReal(document, element, "width", width);
    componentxml::WriteReal(document, element, "dh", dh);
}

void VRectDamper::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    // An absent child keeps the current value. For a fresh damper that is bladeoption 1 and zero
    // sizes, which Calculate turns into 0 in every band.
    VBaseComponent::ReadXml(element, context);
    componentxml::ReadInteger(element, "bladeoption", bladeoption);
    componentxml::ReadReal(element, "height", height);
    componentxml::ReadReal(element, "width", width);
    componentxml::ReadReal(element, "dh", dh);
}

void VRectDamper::CopyInto(VRectDamper& target) const
{
    CopyTo(target);
    target.bladeoption = bladeoption;
    target.width = width;
    target.height = height;
    target.dh = dh;
}

std::unique_ptr<VRectDamper> VRectDamper::Copy() const
{
    auto copy = std::make_unique<VRectDamper>();
    CopyInto(*copy);
    return copy;
}

} // namespace zs
