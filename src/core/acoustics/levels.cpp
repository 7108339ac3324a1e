/*
 * Turns octave-band spectra into single numbers: A- or C-weighted energy totals, or NR and NC
 * ratings read off linear per-band curves. Small helpers pick the weighting table or rating curve
 * for a unit, and the whole-dB total rounds with RoundHalfEven. Beside these sit the level
 * arithmetic other code uses, such as energy sums and guarded powers and logarithms, plus band
 * labels and the unit texts with their reverse lookup.
 */
#include "acoustics/levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zs {

namespace {

const RealSpectrum& WeightingOf(LevelUnit unit)
{
    // Every unit other than dB(C) gets the A table; callers use it only for the two weighted sums.
    return unit == LevelUnit::dBC ? CWeighting : AWeighting;
}

const RatingCurve& CurveOf(LevelUnit unit)
{
    // Every unit other than NR gets the NC curve; CurveLevel relies on this for dB(A) and dB(C).
    return unit == LevelUnit::NR ? NrCurve : NcCurve;
}

bool IsWeightedSum(LevelUnit unit)
{
    return unit == LevelUnit::dBA || unit == LevelUnit::dBC;
}

bool IsRating(LevelUnit unit)
{
    return unit == LevelUnit::NR || unit == LevelUnit::NC;
}

// Highest rating over the bands; the search starts at 0, so the result is never negative.
template <typename Spectrum> double RatingOf(const Spectrum& levels, LevelUnit unit)
{
    const RatingCurve& curve = CurveOf(unit);
    double rating = 0;
    for (int k = 0; k < BandCount; ++k) {
        // Each band solves a + b·N = L for N. Example: NR with 1 kHz at 40 dB gives (40 − 0) / 1 =
        // 40. The largest band value is the rating.
        rating = std::max(rating, (static_cast<double>(levels[k]) - curve.a[k]) / curve.b[k]);
    }
    return rating;
}

} // namespace

QString BandLabel(int band)
{
    if (band < 0 || band >= BandCount)
        return {};
    const int hz = BandFrequencies[static_cast<std::size_t>(band)];
    // Bands from 1000 Hz up are written in whole kHz by integer division, so 2000 gives "2k".
    return hz >= 1000 ? QString::number(hz / 1000) + QLatin1Char('k') : QString::number(hz);
}

QString LevelUnitText(LevelUnit unit)
{
    switch (unit) {
    case LevelUnit::dBA:
        return QStringLiteral("dB(A)");
    case LevelUnit::dBC:
        return QStringLiteral("dB(C)");
    case LevelUnit::NR:
        return QStringLiteral("NR");
    case LevelUnit::NC:
        return QStringLiteral("NC");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

std::optional<LevelUnit> LevelUnitFromText(const QString& text)
{
    for (LevelUnit unit : {LevelUnit::dBA, LevelUnit::dBC, LevelUnit::NR, LevelUnit::NC}) {
        if (text == LevelUnitText(unit)) {
            return unit;
        }
    }
    return std::nullopt;
}

int RoundHalfEven(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamping comes before the cast because converting an out-of-range double to int is undefined
    // in C++.
    if (value <= lowest) {
        return std::numeric_limits<int>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<int>::max();
    }
    double whole = std::floor(value);
    const double fraction = value - whole;
    // Example: 2.5 stays 2 because 2 is even; 3.5 becomes 4; −2.5 floors to −3, which is odd, so
    // it becomes −2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    return static_cast<int>(whole);
}

double AddLevels(double a, double b)
{
    // Example: two levels of 60 dB sum to 10·lg(2·10^6) ≈ 63.01 dB.
    return 10.0 * std::log10(std::pow(10.0, a / 10.0) + std::pow(10.0, b / 10.0));
}

double EnergySum(std::span<const double> levels)
{
    double sum = 0;
    for (const double level : levels)
        sum += std::pow(10.0, level / 10.0);
    // An empty span leaves the sum at 0, and lg 0 gives −infinity.
    return 10.0 * std::log10(sum);
}

double PowerOf(double base, double exponent)
{
    // A base of 0 or below gives 1 for any exponent.
    return base > 0 ? std::pow(base, exponent) : 1.0;
}

double Log10OrZero(double x)
{
    return x > 0 ? std::log10(x) : 0.0;
}

std::int32_t WeightedTotalWhole(const WholeSpectrum& levels, LevelUnit unit)
{
    if (IsWeightedSum(unit)) {
        const RealSpectrum& weighting = WeightingOf(unit);
        double sum = 0;
        for (int k = 0; k < BandCount; ++k) {
            // A band at 0 dB still adds energy. For example, 0 dB at 1 kHz adds 10^0 = 1.
            sum += std::pow(10.0, (levels[k] + weighting[k]) / 10.0);
        }
        return RoundHalfEven(10.0 * Log10OrZero(sum));
    }
    if (IsRating(unit)) {
        return RoundHalfEven(RatingOf(levels, unit));
    }
    return 0;
}

double WeightedTotalReal(const RealSpectrum& levels, LevelUnit unit)
{
    if (IsWeightedSum(unit)) {
        const RealSpectrum& weighting = WeightingOf(unit);
        double sum = 0;
        for (int k = 0; k < BandCount; ++k) {
            const double weighted = levels[k] + weighting[k];
            // Example: 20 dB at 63 Hz with A weighting gives 20 − 26.2 = −6.2, so that band is
            // left out.
            if (levels[k] != 0 && weighted > 0) {
                sum += std::pow(10.0, weighted / 10.0);
            }
        }
        return 10.0 * Log10OrZero(sum);
    }
    if (IsRating(unit)) {
        return RatingOf(levels, unit);
    }
    return 0;
}

RealSpectrum WeightedBands(const RealSpectrum& levels, LevelUnit unit)
{
    // NR and NC return the levels unchanged.
    if (!IsWeightedSum(unit)) {
        return levels;
    }
    const RealSpectrum& weighting = WeightingOf(unit);
    RealSpectrum weighted{};
    for (int k = 0; k < BandCount; ++k) {
        weighted[k] = levels[k] + weighting[k];
    }
    return weighted;
}

double CurveLevel(int band, int rating, LevelUnit unit)
{
    if (band < 0 || band >= BandCount) {
        return 0;
    }
    const RatingCurve& curve = CurveOf(unit);
    // Example: NR 40 at 63 Hz gives 35.5 + 0.79·40 = 67.1 dB.
    return curve.a[band] + curve.b[band] * rating;
}

} // namespace zs
