#pragma once

#include "acoustics/spectrum.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zs {

// A measured curve of an air terminal device or a damper at one setting.
struct TCurve
{
    std::int32_t CurveId = 0;
    double PressureCoefficient = 0; // k of dp = k*f*q^2
    double PowerCoefficient = 0;    // C of formula 3
    double PowerExponent = 0;       // E of formula 3
    double TotalIntercept = 0;      // A of formula 2 and of the total level
    double TotalSlope = 0;          // B of formula 2 and of the total level
    double CurveFlow1 = 0;
    double CurveFlow2 = 0;
    double CurvePressure1 = 0;
    double CurvePressure2 = 0;
    double PressureFactor = 0; // f; -1 reads as 1
    std::array<double, 3> Reserved{};
    RealSpectrum BandCorrection{};
    RealSpectrum BandIntercept{};
    RealSpectrum BandSlope{};
    std::array<double, 16> ReservedSpectra{}; // two spectra, kept

    bool operator==(const TCurve&) const = default;
};

// A measured sound spectrum at one operating point (dampers).
struct TSoundPoint
{
    std::int32_t PointId = 0;
    double PointX = 0;
    double PointY = 0;
    RealSpectrum PointSpectrum{};

    bool operator==(const TSoundPoint&) const = default;
};
using TSoundPointArray = std::vector<TSoundPoint>;

// A measurement or dimension record.
struct TMeasure
{
    std::int32_t MeasureId = 0;
    double Reserved = 0;
    std::array<std::int32_t, 6> ConnectionSizes{};
    std::array<double, 6> OuterSizes1{};
    std::array<double, 6> ReservedSizes{};
    std::array<double, 6> OuterSizes2{};
    std::array<double, 6> Lengths{};
    std::array<double, 6> Widths{};

    bool operator==(const TMeasure&) const = default;
};

// Seven, seven, four, four, seven, seven, four, four reals: one coefficient
// variant of the sized circular families.
inline constexpr std::array<int, 8> DuctRowSizes{7, 7, 4, 4, 7, 7, 4, 4};
using DuctRowSet = std::array<std::vector<double>, 8>;

// The silencer calculation coefficients of one product.
struct TCalculationData
{
    TCalculationData();

    std::int32_t MinGap = 0;
    std::int32_t MaxGap = 0;
    std::array<std::int32_t, 6> Reserved{};
    std::array<RealSpectrum, 10> RectModel{};
    double ReferenceLength = 0;
    std::array<RealSpectrum, 6> GenerationRows{};
    std::array<std::int32_t, 10> StandardLengths{};
    double FrictionLengthOffset = 0;
    double AttenuationLengthOffset = 0;
    std::int32_t InletWidthReduction = 0;
    std::array<RealSpectrum, 3> SizedAttenuationRows{};
    std::int32_t FrictionFactor = 0;
    double FrictionExponent = 0;
    double InletQuadratic = 0;
    double InletLinear = 0;
    double InletConstant = 0;
    std::array<RealSpectrum, 7> SizedGenerationRows{};
    // Index 0: coefficient variant 25, index 1: variant 50. Zero in version-1 records.
    std::array<DuctRowSet, 2> DuctRows;

    bool operator==(const TCalculationData&) const = default;
};

// One product of a library file.
struct VHashProduct
{
    std::int32_t Version = 2;
    std::int32_t ProductId = 0;
    std::int16_t DeviceGroup = 0;
    QString ClassName;
    QString ModelName;
    QString ProductName;
    QString Description;
    QString DimensionText;
    QString ConnectionSizeText;
    QString Manufacturer;
    std::int16_t Reserved2 = 0;
    std::int16_t FlowPatternId = 0;
    std::int16_t Reserved3 = 0;
    std::int16_t KeyPartC = 0;
    std::int16_t KeyPartA = 0;
    std::int16_t KeyPartD = 0;
    std::int16_t KeyPartE = 0;
    std::int16_t Reserved4 = 0;
    RealSpectrum Reserved5{};
    QString LengthOption;
    QString ConnectionVariant;
    std::int16_t SideBaffles = 0;
    std::int16_t ThicknessReduction = 0;
    std::int16_t LengthDeduction = 0;
    std::int16_t MinBaffleThickness = 0;
    std::int16_t MaxBaffleThickness = 0;
    double InletLossFactor = 0;
    QString CodePrefix;
    double FlowPoint1 = 0;
    double FlowPoint2 = 0;
    double PressurePoint1 = 0;
    double PressurePoint2 = 0;
    std::int16_t CurveKind = 0;
    std::int16_t Price = 0;
    double BaffleThickness = 0;
    RealSpectrum Spectrum1{};
    RealSpectrum Attenuation{};
    std::vector<TCurve> Curves;
    TSoundPointArray SoundPoints;
    std::vector<TMeasure> Measures;
    TCalculationData CalcData;
    QString BaffleShapeText;
    std::int32_t ProductGroup = 0;
    std::int16_t KeyPartB = 0;
    QString KeyText;
    double NominalFlow = 0;
    std::int32_t NominalPressure = 0;
    RealSpectrum SoundGeneration{};
    double SecondFlow = 0;
    // Spectra2..Spectra5, stored interleaved band by band in the file. Fans:
    // pressure-side room, suction-side surroundings, pressure-side
    // surroundings, suction-side room.
    std::array<RealSpectrum, 4> Spectra{};

    // Not in the file.
    QStringList Notes;
    bool Flag = false;

    bool operator==(const VHashProduct&) const = default;
};

// The key a record is stored under: KeyText for ProductId below 2, otherwise
// "ProductId:KeyPartA:KeyPartB:KeyPartC:KeyPartD:KeyPartE".
QString ProductKey(const VHashProduct& product);

// The last measure with MeasureId == key; else the last one whose id is not 53.
const TMeasure* FindMeasure(const VHashProduct& product, std::int32_t key);

// ConnectionSizeText, else the first non-zero connection size of FindMeasure(-1).
QString ConnectionText(const VHashProduct& product);

// Curve evaluation.
double CurveBandLevel(const TCurve& curve, int band, int formula, double flow);
double CurveTotalLevel(const TCurve& curve, double flow);
// The record is never changed: a PressureFactor of -1 counts as 1 and a zero
// CurvePressure1 as 0.0001 only for the computation.
double CurvePressure(const TCurve& curve, double flow);
int CurveOrder(const TCurve& curve);
double CurveExponent(const TCurve& curve);
double CurveCoefficient(const TCurve& curve);

} // namespace zs
