#pragma once

#include "components/basecomponent.h"

#include <QString>

#include <bitset>
#include <memory>
#include <optional>

namespace zs {

struct VHashProduct;

// What every silencer has: a private copy of its product record, the project
// inputs it was selected for, fire-class and baffle data, and the requirement
// test that decides whether a candidate meets the requirement where it sits.
class VBaseSilencer : public VBaseComponent
{
public:
    VBaseSilencer();
    ~VBaseSilencer() override;

    QString WriteExchangeRecord(const QString& fileText) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;

    // Air velocity in the free section between or beside the baffles, m/s.
    virtual double GapVelocity() = 0;
    // Flow that gives 10 m/s in the connection, l/s; 0 for silencers without a
    // round connection.
    virtual double ReferenceFlow();
    virtual int BaffleThicknessOf();
    virtual void SetBaffleThickness(int mm);
    // acad := the model text without blanks; subclasses append their dimensions.
    virtual void BuildAcadText();
    // Computes `attenuation` from a product record (which may be null).
    virtual void CalcAttenuation(const VHashProduct* record, double value = 0) = 0;
    // Takes a private copy of the record and the product data; null does nothing.
    virtual void AssignProduct(const VHashProduct* record);

    // Units, fan, placement, flow, the per-band inputs and the requirements of
    // the current project.
    void TakeProjectInputs();
    // Every band's attenuation reaches the project's required attenuation.
    bool AttenuationMet() const;
    // No band's regenerated sound exceeds the project's allowed value.
    bool GenerationMet() const;
    // In the room modes carries this silencer's output down the current chain
    // and records the room results; with `check` judges the result against the
    // project's requirement in its level unit.
    bool RequirementTest(bool check);
    // ProductId of the own record; -1 without one.
    int AssignedProductId() const;
    // Connection diameters of the circular silencers, through the diameter
    // tables of the sized circular families. Nothing without an own record.
    void SetInnerDiameter(int d);
    void SetOuterDiameter(int d);
    // Pressure drop of a sized circular family at flow q (l/s); 0 for any other product.
    double DuctPressureDrop(double q);
    // Copies everything to another silencer, which then gets its own copy of the record.
    void CopySilencerTo(VBaseSilencer& target) const;

    // The private record copy; null until a product is assigned.
    const VHashProduct* OwnRecord() const { return record_.get(); }
    // The own record is one of the sized circular families (112481, 112529, 112530).
    bool HasSizedFamilyRecord() const;

    int bafflethickness = 0;
    int FireclassE = 0;
    int FireClassESafe = 0;
    int FireClassEI = 0;
    int FireClassEISafe = 0;
    double ReqPressureDrop = 0;
    // Total Lw after requirement (XML "ReqLwAfter"); named apart from the
    // per-band requirement accessors of the component.
    double ReqLwAfterTotal = 0;
    double reqnoisesum = 0;
    QString selectedfan;
    QString placementtxt;
    double kinlet = 0;
    bool lengthoption = false;
    QString productkey;
    double pafactor = 1;
    int IsInserted = 0;
    // Set by the gap sizing of the sized rectangular family.
    bool gapsized = false;
    // The band levels the last requirement test judged further down the
    // chain (in the room, the room's levels); none when it judged this
    // silencer's own output. Not kept in files.
    std::optional<RealSpectrum> passedlevels;
    // The bands whose attenuation CalcAttenuation cut to the cap.
    std::bitset<BandCount> cappedbands;

    // Attenuation is cut to this, dB (the sized rectangular family has its own cap).
    static constexpr double AttenuationCap = 60;
    // Air velocity in a silencer's free section up to which its data hold, m/s.
    static constexpr double MaxFreeVelocity = 20;

protected:
    // Class fields that CopySilencerTo carries over before the product is
    // assigned to the target; each class adds its own after its parent's.
    virtual void CopySilencerFieldsTo(VBaseSilencer& target) const;

private:
    // Records the level a component of the chain passes on.
    void RecordPassedLevel(VBaseComponent& component);
    void RecordRoomDeviceLevels(VBaseComponent& device);

    std::unique_ptr<VHashProduct> record_;
};

} // namespace zs
