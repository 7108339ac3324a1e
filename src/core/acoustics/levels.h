#pragma once

#include "acoustics/spectrum.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace zs {

// The single-number level a project reports: A- or C-weighted total, or an NR or NC rating.
enum class LevelUnit
{
    dBA,
    dBC,
    NR,
    NC
};

// "dB(A)", "dB(C)", "NR", "NC".
// The short band name of headers, axes and field names: "63", "125", "250",
// "500", "1k", "2k", "4k", "8k"; empty outside 0 to 7.
QString BandLabel(int band);

QString LevelUnitText(LevelUnit unit);
// The unit of one of the four exact texts; nothing for any other text.
std::optional<LevelUnit> LevelUnitFromText(const QString& text);

// Band corrections added to the band level before summing (63 Hz first).
inline constexpr RealSpectrum AWeighting{-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
inline constexpr RealSpectrum CWeighting{-0.8, -0.2, 0.0, 0.0, 0.0, -0.2, -0.8, -3.0};

// Rating curve: the level of band k at rating N is a[k] + b[k] * N.
struct RatingCurve
{
    RealSpectrum a;
    RealSpectrum b;
};
inline constexpr RatingCurve NrCurve{{35.5, 22, 12, 4.8, 0, -3.5, -6.1, -8},
                                     {0.79, 0.87, 0.93, 0.974, 1, 1.015, 1.025, 1.03}};
inline constexpr RatingCurve NcCurve{{37.509, 25.195, 16.544, 7.89, 2, -0.622, -3.296, -4.296},
                                     {0.657, 0.77, 0.844, 0.918, 0.981, 1.004, 1.027, 1.027}};

// Whole-dB rounding used everywhere: nearest whole number, halves to the even neighbour
// (43.5 -> 44, 44.5 -> 44). Values beyond the int range are clamped; NaN gives 0.
int RoundHalfEven(double value);

// Energy sum of two levels: 10 lg(10^(a/10) + 10^(b/10)).
double AddLevels(double a, double b);
// Energy sum of levels in their order: 10 lg Σ 10^(L/10); -infinity for no level.
double EnergySum(std::span<const double> levels);
// base^exponent for a positive base, otherwise 1.
double PowerOf(double base, double exponent);
// lg x for a positive x, otherwise 0.
double Log10OrZero(double x);

// Total level of a whole-dB spectrum in the given unit, rounded to a whole number.
// dB(A)/dB(C): every band takes part, also a band of 0 dB. NR/NC: never below 0.
std::int32_t WeightedTotalWhole(const WholeSpectrum& levels, LevelUnit unit);
// Total level of a real spectrum, not rounded. In dB(A)/dB(C) a band of exactly 0 dB, or one
// whose weighted level is 0 or less, is left out; an empty sum gives 0.
double WeightedTotalReal(const RealSpectrum& levels, LevelUnit unit);

// Band levels with the A or C correction added (dB(A), dB(C)); NR and NC leave them as they are.
RealSpectrum WeightedBands(const RealSpectrum& levels, LevelUnit unit);

// Level of band 0..7 on the rating curve `rating`: the NR curve for NR, the NC curve for
// every other unit. 0 for a band outside 0..7.
double CurveLevel(int band, int rating, LevelUnit unit);

} // namespace zs
