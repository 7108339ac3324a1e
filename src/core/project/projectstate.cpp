/*
 * Keeps each unit name and its conversion factor in step and derives values from the requirement
 * spectra. Each unit setter stores the name and asks the matching factor function for the factor
 * in the same call, so a name never changes without its factor; the noise unit is kept as text and
 * read back as a level unit when weighted totals are computed.
 */
#include "project/projectstate.h"

#include "acoustics/units.h"

namespace zs {

namespace {

// A unit's name and the factor that turns a shown value into the internal one.
void SetUnit(QString& unit, double& factor, const QString& name, double (*factorOf)(const QString&))
{
    unit = name;
    factor = factorOf(name);
}

} // namespace

void VProjectState::SetFlowUnit(const QString& name)
{
    SetUnit(flowUnit_, flowFactor_, name, FlowUnitFactor);
}

void VProjectState::SetVelocityUnit(const QString& name)
{
    SetUnit(velocityUnit_, velocityFactor_, name, VelocityUnitFactor);
}

void VProjectState::SetPressureUnit(const QString& name)
{
    SetUnit(pressureUnit_, pressureFactor_, name, PressureUnitFactor);
}

void VProjectState::SetMeasureUnit(const QString& name)
{
    SetUnit(measureUnit_, measureFactor_, name, LengthUnitFactor);
}

LevelUnit VProjectState::Unit() const
{
    // A noise unit text that LevelUnitFromText does not recognise falls back to dB(A).
    return LevelUnitFromText(noiseUnit_).value_or(LevelUnit::dBA);
}

double VProjectState::WeightedLwBefore() const
{
    return zs::WeightedTotalWhole(LwBefore, Unit());
}

double VProjectState::WeightedLwAfterReq() const
{
    return zs::WeightedTotalWhole(LwAfterReq, Unit());
}

double VProjectState::WeightedGenerationReq() const
{
    return zs::WeightedTotalWhole(GenerationReq, Unit());
}

void VProjectState::DeriveLwAfter()
{
    // Without a per-band requirement, LwAfterReq keeps the values it already holds.
    if (!ReqPerBand)
        return;
    for (std::size_t k = 0; k < LwAfterReq.size(); ++k)
        LwAfterReq[k] = LwBefore[k] - AttenuationReq[k];
}

} // namespace zs
