#include "project/projectstate.h"

#include "acoustics/units.h"

namespace zs {

void VProjectState::SetFlowUnit(const QString& name)
{
    flowUnit_ = name;
    flowFactor_ = FlowUnitFactor(name);
}

void VProjectState::SetVelocityUnit(const QString& name)
{
    velocityUnit_ = name;
    velocityFactor_ = VelocityUnitFactor(name);
}

void VProjectState::SetPressureUnit(const QString& name)
{
    pressureUnit_ = name;
    pressureFactor_ = PressureUnitFactor(name);
}

void VProjectState::SetMeasureUnit(const QString& name)
{
    measureUnit_ = name;
    measureFactor_ = LengthUnitFactor(name);
}

LevelUnit VProjectState::Unit() const
{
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
    if (!ReqPerBand)
        return;
    for (std::size_t k = 0; k < LwAfterReq.size(); ++k)
        LwAfterReq[k] = LwBefore[k] - AttenuationReq[k];
}

} // namespace zs
