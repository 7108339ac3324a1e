/*
 * Evaluates product records without changing them. It sizes the duct coefficient rows of new
 * calculation data and builds the key a record is stored under. It also picks a measure and a
 * connection size to show, and computes band levels, pressure drops, a sort rank and a power-law
 * fit from a curve's stored coefficients and points.
 */
#include "library/product.h"

#include <cmath>

namespace zs {

TCalculationData::TCalculationData()
{
    // Both variant sets get rows of 7, 7, 4, 4, 7, 7, 4, 4 zeros; the JSON reader takes each row's
    // present size as the length it demands.
    for (auto& set : DuctRows)
        for (std::size_t row = 0; row < set.size(); ++row)
            set[row].assign(DuctRowSizes[row], 0.0);
}

QString ProductKey(const VHashProduct& p)
{
    if (p.ProductId < 2)
        return p.KeyText;
    // Parts go in A, B, C, D, E order: ProductId 500 with parts 1 to 5 gives "500:1:2:3:4:5"; ids
    // 0 and 1 use KeyText instead.
    return QStringLiteral("%1:%2:%3:%4:%5:%6")
        .arg(p.ProductId)
        .arg(p.KeyPartA)
        .arg(p.KeyPartB)
        .arg(p.KeyPartC)
        .arg(p.KeyPartD)
        .arg(p.KeyPartE);
}

const TMeasure* FindMeasure(const VHashProduct& product, std::int32_t key)
{
    const TMeasure* fallback = nullptr;
    const TMeasure* match = nullptr;
    // Every measure is scanned, so the last hit wins. Ids 53, 0, 7 with key 5 give the id-7
    // measure; no measures or only id-53 ones give null.
    for (const TMeasure& m : product.Measures) {
        if (m.MeasureId == key)
            match = &m;
        if (m.MeasureId != 53)
            fallback = &m;
    }
    return match ? match : fallback;
}

QString ConnectionText(const VHashProduct& product)
{
    if (!product.ConnectionSizeText.isEmpty())
        return product.ConnectionSizeText;
    // Key -1 matches no usual id, so this is in effect the last measure whose id is not 53; a
    // measure with only zero sizes also ends in "0".
    if (const TMeasure* m = FindMeasure(product, -1)) {
        for (std::int32_t size : m->ConnectionSizes)
            if (size != 0)
                return QString::number(size);
    }
    // Neither a size text nor a measure: no size to show.
    return QStringLiteral("0");
}

double CurveBandLevel(const TCurve& curve, int band, int formula, double flow)
{
    if (band < 0 || band >= BandCount)
        return 0;
    const auto k = static_cast<std::size_t>(band);
    switch (formula) {
    case 1:
        // Intercept 20, slope 10 and flow 100 give 20 + 10 × 2 = 40.
        return curve.BandIntercept[k] + curve.BandSlope[k] * std::log10(flow);
    case 2:
        return curve.TotalIntercept + curve.TotalSlope * std::log10(flow) + curve.BandCorrection[k];
    case 3:
        return curve.PowerCoefficient * std::pow(flow, curve.PowerExponent) + curve.BandCorrection[k];
    default:
        return 0;
    }
}

double CurveTotalLevel(const TCurve& curve, double flow)
{
    return curve.TotalIntercept + curve.TotalSlope * std::log10(flow);
}

double CurvePressure(const TCurve& curve, double flow)
{
    const double f = curve.PressureFactor == -1 ? 1.0 : curve.PressureFactor;
    // k 2, factor -1 and flow 3 give 2 × 1 × 9 = 18.
    return curve.PressureCoefficient * f * flow * flow;
}

int CurveOrder(const TCurve& curve)
{
    switch (curve.CurveId) {
    case 1:
    case 20:
        return 100;
    case 2:
        return 25;
    case 3:
        return 50;
    case 4:
        return 75;
    case 5:
        return 0;
    case 6:
        return 30;
    case 7:
        return 35;
    case 8:
        return 40;
    case 9:
        return 45;
    case 10:
        return 55;
    case 11:
        return 60;
    case 12:
        return 65;
    case 13:
        return 70;
    case 14:
        return 80;
    case 15:
        return 85;
    case 17:
        return 20;
    case 18:
        return 90;
    case 19:
        return 10;
    case 194:
        return 3;
    case 195:
        return 4;
    case 196:
        return 5;
    case 197:
        return 7;
    case 198:
        return 9;
    case 199:
        return 1;
    default:
        // Ids not listed rank -1; ids 1 and 20 share 100.
        return -1;
    }
}

namespace {
double FirstPressure(const TCurve& curve)
{
    // Replacing zero keeps the logarithm in CurveExponent finite.
    return curve.CurvePressure1 == 0 ? 0.0001 : curve.CurvePressure1;
}
} // namespace

double CurveExponent(const TCurve& curve)
{
    // Fits p = C·q^n through both points: flows 2 and 4 with pressures 4 and 16 give n =
    // ln(0.25)/ln(0.5) = 2, and CurveCoefficient then gives 4 / 2² = 1.
    return std::log(FirstPressure(curve) / curve.CurvePressure2) /
           std::log(curve.CurveFlow1 / curve.CurveFlow2);
}

double CurveCoefficient(const TCurve& curve)
{
    return FirstPressure(curve) / std::pow(curve.CurveFlow1, CurveExponent(curve));
}

} // namespace zs
