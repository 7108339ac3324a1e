#pragma once

#include "components/basesilencer.h"

#include <QString>

#include <memory>

namespace zs {

// Circular silencers. Measured products take attenuation, regenerated sound
// and pressure drop from their record; the sized circular families (112481,
// 112529, 112530), built in any diameter of a fixed table and any length, are
// computed from coefficient rows.
class VBaseCircSilencer : public VBaseSilencer
{
public:
    VBaseCircSilencer();

    // Face velocity in the connection, m/s.
    double Velocity() override;
    double PressureDrop() override;
    void Calculate() override;
    QString WriteExchangeRecord(const QString& fileText) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    double GapVelocity() override;
    double ReferenceFlow() override;
    void BuildAcadText() override;
    void CalcAttenuation(const VHashProduct* record, double value = 0) override;
    void AssignProduct(const VHashProduct* record) override;

    // OuterDIM for product 112481, InnerDIM otherwise (also without a record).
    int ConnectionDiameter() const;

    double Pressure_q1 = 0;
    double Pressure_q2 = 0;
    double Pressure_dp1 = 0;
    double Pressure_dp2 = 0;
    // Added to every band of the regenerated sound: 5 dB for product group 264.
    int generationaddition = 0;
    int InnerDIM = 0;
    int OuterDIM = 0;

protected:
    void CopySilencerFieldsTo(VBaseSilencer& target) const override;
    // Regenerated sound from the record's circular rows at the gap velocity.
    void CalculateGeneration(bool areaTerm, int addition);
};

// Straight circular silencer; the sized circular families are of this class.
class VCircSilencer : public VBaseCircSilencer
{
public:
    VCircSilencer();

    double PressureDrop() override;
    QString ProductName() override;
    QString ModelName() override;
    QString WriteExchangeRecord(const QString& fileText) override;
    void CalcAttenuation(const VHashProduct* record, double value = 0) override;

    // Pressure-drop parts of the sized families, Pa.
    virtual double InletLoss();
    virtual double ExpansionLoss();
    virtual double FrictionLoss();

    // Coefficient variant of a sized family: 25 or 50.
    int CoefficientVariant() const;
};

// Low-build rectangular silencer with round connections.
class VRectLowBuildSilencer : public VCircSilencer
{
public:
    VRectLowBuildSilencer();

    QString WriteExchangeRecord(const QString& fileText) override;
};

// Circular bend silencer.
class VCircBendSilencer : public VBaseCircSilencer
{
public:
    VCircBendSilencer();

    void Calculate() override;
    QString WriteExchangeRecord(const QString& fileText) override;
};

// Rectangular silencer with circular connections.
class VRectCircSilencer : public VBaseCircSilencer
{
public:
    VRectCircSilencer();

    QString WriteExchangeRecord(const QString& fileText) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    void AssignProduct(const VHashProduct* record) override;

    int Width = 0;

protected:
    void CopySilencerFieldsTo(VBaseSilencer& target) const override;
};

// A new circular silencer of the named class ("VCircSilencer",
// "VRectLowBuildSilencer", "VCircBendSilencer", "VRectCircSilencer"); null for
// any other name.
std::unique_ptr<VBaseCircSilencer> CreateCircSilencer(const QString& className);

} // namespace zs
