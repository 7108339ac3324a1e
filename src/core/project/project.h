#pragma once

#include "acoustics/levels.h"
#include "acoustics/spectrum.h"
#include "components/basecomponent.h"
#include "project/codes.h"
#include "room/local.h"

#include <QString>

#include <memory>

namespace zs {

// The customer of a project.
class VCustomer
{
public:
    // Reads the customer defaults from the settings.
    VCustomer();

    QString name;
    QString department;
    QString address;
    QString city;
    QString attention;
    QString phone;
    QString fax;
    QString email;
};

// The one document of the program: descriptive data, units, the requirement
// spectra and inputs of the current selection, the component lists, the two
// rooms, and the defaults and window states the selection windows share.
class VProject
{
public:
    // Builds every default, reading the unit, market and made-by settings.
    VProject();
    ~VProject();
    VProject(const VProject&) = delete;
    VProject& operator=(const VProject&) = delete;

    // Descriptive data.
    QString ProjectName;
    QString ProjectDate;
    QString ConstructionNr;
    QString MadeBy;
    QString Firm;
    QString Fax;
    QString Phone;
    QString Email;
    QString Note;
    QString Street;
    QString City;
    QString MarketCode;
    QString ProgramVersion;
    QString FileName;
    QString ReportText1;
    QString ReportText2;
    std::unique_ptr<VCustomer> Customer;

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

    // The main window's room command is offered in these markets.
    bool RoomCommandVisible() const;

    // Calculation state.
    CalculationMode CalcMode = CalculationMode::None;
    SystemSide System = SystemSide::Supply;
    int SystemTypeEx = 1;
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
    bool SettingsShown = false;
    bool Changed = false;

    // Remembered defaults of the selection windows.
    int RectWidth = 900;
    int RectHeight = 800;
    int RectLength = 1500;
    int RectBendL1 = 150;
    int RectBendL2 = 150;
    int CircOuterLimit = 0;
    int CircLength = 1500;
    bool RoundInletOffered = false;

    // Window state shared by the selection windows.
    int PositionIndex = -1;
    bool EditExisting = false;
    bool ReplaceAtPosition = false;
    bool KeepInputs = false;
    int LastAddedIndex = -1;
    int ReportChoice = 0;
    bool DetailPrint = false;
    bool RoomWindowOption = true;

    // Drawing-program exchange values.
    QString GeometryText;
    QString FileNameText;
    QString RequestedSet;
    QString DialogKind = QStringLiteral("SEEK");
    QString AnswerText;
    bool NewCaller = false;
    int CallerMajor = -1;
    int CallerMinor = -1;
    int CallerBuild = -1;

    // Component lists.
    VBaseList SilencerList;
    VBaseList SupplyChain;
    VBaseList ExhaustChain;
    VBaseList InletChain;
    VBaseList OutletChain;
    VBaseList Accepted;
    VBaseList Rejected;

    // The room (mode 2) and the surroundings (mode 5).
    std::unique_ptr<VLocal> Room;
    std::unique_ptr<VLocal> Surroundings;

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

    // The chain of the current mode and system: supply/exhaust in mode 2,
    // outlet/inlet in mode 5; none in any other mode.
    VBaseList* CurrentChain();
    VBaseList* ChainOf(CalculationMode mode, SystemSide system);

    // Every component from `position` on takes its input from the one before it.
    void RecalculateChainFrom(int position);

    // Removes components from the front until a room marker is first.
    static void TrimToRoom(VBaseList& list);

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

// The current project: exactly one exists while the program runs. Set by the
// program, the command-line tool and tests; components read units, mode,
// system and chains through it.
VProject* CurrentProject();
void SetCurrentProject(VProject* project);

// Makes a project current for a scope (tests, the command-line tool); the
// previous one is current again afterwards.
class ScopedCurrentProject
{
public:
    explicit ScopedCurrentProject(VProject& project);
    ~ScopedCurrentProject();
    ScopedCurrentProject(const ScopedCurrentProject&) = delete;
    ScopedCurrentProject& operator=(const ScopedCurrentProject&) = delete;

private:
    VProject* previous_;
};

// The side of the current project; supply without one.
SystemSide CurrentSystemSide();

// The level unit of the current project (dB(A) without one).
LevelUnit ProjectLevelUnit();
double WeightedTotalReal(const RealSpectrum& levels);
std::int32_t WeightedTotalWhole(const WholeSpectrum& levels);
double CurveLevel(int band, int rating);

// The version of the project file being read, times ten (19 for "1.9"); files
// being written and objects made in memory count as the newest version.
int LoadingFileVersion();
class ScopedLoadingFileVersion
{
public:
    explicit ScopedLoadingFileVersion(int version);
    ~ScopedLoadingFileVersion();
    ScopedLoadingFileVersion(const ScopedLoadingFileVersion&) = delete;
    ScopedLoadingFileVersion& operator=(const ScopedLoadingFileVersion&) = delete;

private:
    int previous_;
};

} // namespace zs
