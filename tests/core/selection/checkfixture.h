#pragma once

// Products that pass every test of the catalogue check at its reference
// conditions, for a catalogue a test writes and plants faults in.

#include "library/libraryfile.h"
#include "library/product.h"

#include "testutil.h"

#include <array>

#include <vector>

namespace zs::test {

// Attenuation of a short and a longer product of one size.
inline constexpr RealSpectrum ShortAttenuation{3, 6, 12, 20, 26, 24, 18, 12};
inline constexpr RealSpectrum LongAttenuation{4, 8, 16, 28, 36, 33, 25, 17};

// A measured circular silencer of 250 mm, 1.6 Pa at 196 l/s and 9.3 Pa at 491 l/s.
inline VHashProduct CheckedCircSilencer(std::int32_t id, int length, const RealSpectrum& attenuation)
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("CHK");
    p.ProductName = QStringLiteral("CHK 250-%1").arg(length);
    p.Attenuation = attenuation;
    p.FlowPoint1 = 196;
    p.FlowPoint2 = 491;
    p.PressurePoint1 = 1.6;
    p.PressurePoint2 = 9.3;
    TMeasure m;
    m.ConnectionSizes = {250, 0, 0, 0, 0, 0};
    m.OuterSizes1 = {360, 0, 0, 0, 0, 0};
    m.Lengths = {static_cast<double>(length), 0, 0, 0, 0, 0};
    p.Measures = {m};
    p.CalcData.GenerationRows[4] = {50, 50, 50, 50, 50, 50, 50, 50};
    p.CalcData.GenerationRows[5] = {-10, -10, -10, -10, -10, -10, -10, -10};
    return p;
}

// Coefficient rows of a baffle silencer that stays below the flanking limit:
// 200 mm baffles with 100 mm gaps give 6 to 40 dB at 1.5 m, gaps below
// 95 to 100 mm add nothing in the middle and high bands.
inline std::array<RealSpectrum, 10> PlausibleRectRows()
{
    return {{
        {0.1976, 1.4103, 12.4204, 163.1185, 1414.2781, 3617.1076, 3417.6799, 2940.3866},
        {1.1, 0.8, 0.55, 0.3, 0.1, 0, 0, 0},
        {-0.6, -0.55, -0.6, -0.75, -0.95, -1.05, -1.1, -1.15},
        {-0.2, -0.15, -0.1, -0.3, 0, 0, 0, 0},
        {-200, -200, -300, -450, -550, -550, -450, -400},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 60, 95, 100, 100, 90, 85},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1000, 1000, 1000, 28.7317, 24.2139, 17.7653},
        {},
    }};
}

// A straight baffle silencer with plausible coefficient rows, in lengths of 500 to 1500 mm.
inline VHashProduct CheckedBaffleSilencer(std::int32_t id)
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VRectSilencer");
    p.ModelName = QStringLiteral("RBK");
    p.ProductName = QStringLiteral("RBK W H L C");
    p.CodePrefix = QStringLiteral("R");
    p.MinBaffleThickness = 100;
    p.MaxBaffleThickness = 300;
    p.InletLossFactor = 0.5;
    p.BaffleThickness = 200;
    p.CalcData.MinGap = 50;
    p.CalcData.MaxGap = 250;
    p.CalcData.RectModel = PlausibleRectRows();
    p.CalcData.ReferenceLength = 1000;
    p.CalcData.StandardLengths = {500, 1000, 1500};
    for (const std::size_t row : {0, 2})
        p.CalcData.GenerationRows[row] = {55, 55, 55, 55, 55, 55, 55, 55};
    for (const std::size_t row : {1, 3})
        p.CalcData.GenerationRows[row] = {-5, -5, -6, -8, -10, -14, -18, -24};
    return p;
}

// One curve of a terminal device from 50 to 200 l/s at dp = k q^2; band
// levels (formula 1) of `intercept` + `slope` lg q.
inline TCurve CheckedCurve(int id, double k, double intercept = -20, double slope = 30)
{
    TCurve curve;
    curve.CurveId = id;
    curve.PressureCoefficient = k;
    curve.PressureFactor = 1;
    curve.CurveFlow1 = 50;
    curve.CurveFlow2 = 200;
    curve.BandIntercept.fill(intercept);
    curve.BandSlope.fill(slope);
    return curve;
}

// A circular ceiling diffuser on one curve: 31 dB at 50 l/s up to 49 dB at 200 l/s.
inline VHashProduct CheckedTerminal(std::int32_t id)
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VCircDiffusorCirc");
    p.ModelName = QStringLiteral("KDA");
    p.ProductName = QStringLiteral("KDA 160");
    p.CurveKind = 1;
    p.KeyPartA = 1;
    p.NominalFlow = 100;
    p.Curves = {CheckedCurve(1, 0.001)};
    return p;
}

// Writes the records as the library `fileName` of the folder.
inline void WriteCatalogue(const TempFolder& folder, const char* fileName,
                           const std::vector<VHashProduct>& records)
{
    std::vector<const VHashProduct*> pointers;
    for (const VHashProduct& p : records)
        pointers.push_back(&p);
    folder.write(QLatin1String(fileName), WriteLibraryRecords(pointers));
}

} // namespace zs::test
