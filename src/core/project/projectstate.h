#pragma once

#include "acoustics/levels.h"
#include "acoustics/spectrum.h"
#include "library/productnumbers.h"
#include "project/codes.h"

#include <QString>

namespace zs {

// What components and rooms read from the current project: units, mode,
// system and placement, the requirement spectra and the inputs of the current
// selection.
class VProjectState
{
public:
    // Units: the name and the factor that turns a shown value into the internal one.
    const QString& FlowUnit() const { return flowUnit_; }
    const QString& VelocityUnit() const { return velocityUnit_; }
    const QString& PressureUnit() const { return pressureUnit_; }
    const QString& MeasureUnit() const { return measureUnit_; }
    const QString& NoiseUnit() const { return noiseUnit_; }
    double FlowFactor() const { return flowFactor_; }
    double VelocityFactor() const { return velocityFactor_; }
    double PressureFactor() const { return pressureFactor_; }
    double MeasureFactor() const { return measureFactor_; }
    void SetFlowUnit(const QString& name);
    void SetVelocityUnit(const QString& name);
    void SetPressureUnit(const QString& name);
    void SetMeasureUnit(const QString& name);
    void SetNoiseUnit(const QString& name) { noiseUnit_ = name; }
    // The level unit; dB(A) for a name outside the four.
    LevelUnit Unit() const;

    // Calculation state.
    CalculationMode CalcMode = CalculationMode::None;
    SystemSide System = SystemSide::Supply;
    int SystemTypeEx = CodeNumber(PlacementNumber::Supply);
    PlacementCode Placement = PlacementCode::None;
    WholeSpectrum LwBefore{};
    WholeSpectrum LwAfterReq{};
    WholeSpectrum AttenuationReq{};
    WholeSpectrum GenerationReq{};
    double SumLwBefore = 0;
    double SumLwAfterReq = 0;
    int TotalLwAfterReq = 0;
    bool ReqPerBand = false;
    double AirFlow = 0;
    double MaxPressure = 0;
    int ConnectionDim = 0;
    int Height = 0;
    int Width = 0;
    int L1 = 0;
    int L2 = 0;
    int ConnectionSizeCount = 0;
    QString SilencerKind = QStringLiteral("Circ");
    QString FanName;
    QString FireClass;
    QString FireMinutes;
    bool Cleanable = false;
    bool SafeConnection = false;
    double InletCoefficient = 0.25;
    double PaFactor = 1.0;
    int NrBefore = 0;
    int NrAfter = 0;
    QString NrUnit;
    QString SumLwBeforeUnit;

    // Whether the silencer library offers a rectangular silencer with a round
    // inlet, and the extra baffle thickness (mm) the rectangular friction model
    // adds: 0 with such a product, 4 without one or without a library.
    bool RoundInletOffered = false;
    int BaffleAllowance = BaffleAllowanceWithoutRoundInlet;

    // The position in the chain a selection is made for (-1 for none).
    int PositionIndex = -1;
    // The product set a drawing-program request asks for.
    QString RequestedSet;

    // Band access.
    int LwBeforeAt(int band) const { return LwBefore.at(static_cast<std::size_t>(band)); }
    void SetLwBeforeAt(int band, int value) { LwBefore.at(static_cast<std::size_t>(band)) = value; }
    int LwAfterReqAt(int band) const { return LwAfterReq.at(static_cast<std::size_t>(band)); }
    void SetLwAfterReqAt(int band, int value) { LwAfterReq.at(static_cast<std::size_t>(band)) = value; }
    int AttenuationReqAt(int band) const { return AttenuationReq.at(static_cast<std::size_t>(band)); }
    void SetAttenuationReqAt(int band, int value)
    {
        AttenuationReq.at(static_cast<std::size_t>(band)) = value;
    }
    int GenerationReqAt(int band) const { return GenerationReq.at(static_cast<std::size_t>(band)); }
    void SetGenerationReqAt(int band, int value) { GenerationReq.at(static_cast<std::size_t>(band)) = value; }

    // Weighted totals in the level unit, rounded to whole dB.
    double WeightedLwBefore() const;
    double WeightedLwAfterReq() const;
    double WeightedGenerationReq() const;

    // With the requirement per band: Lw after requirement := Lw before - attenuation requirement.
    void DeriveLwAfter();

    double FlowShown() const { return AirFlow / flowFactor_; }
    void SetFlowShown(double value) { AirFlow = value * flowFactor_; }
    double MaxPressureShown() const { return MaxPressure / pressureFactor_; }
    void SetMaxPressureShown(double value) { MaxPressure = value * pressureFactor_; }
    int TotalLwAfterRequirement() const { return TotalLwAfterReq; }

private:
    QString flowUnit_ = QStringLiteral("l/s");
    QString velocityUnit_ = QStringLiteral("m/s");
    QString pressureUnit_ = QStringLiteral("Pa");
    QString measureUnit_ = QStringLiteral("mm");
    QString noiseUnit_ = QStringLiteral("dB(A)");
    double flowFactor_ = 1;
    double velocityFactor_ = 1;
    double pressureFactor_ = 1;
    double measureFactor_ = 1;
};

} // namespace zs
