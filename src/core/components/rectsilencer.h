#pragma once

#include "components/basesilencer.h"

#include <QString>

#include <memory>
#include <vector>

namespace zs {

// One baffle arrangement a rectangular product offers for a width.
struct VCodeObj
{
    int id = 0;    // running number
    QString name;  // code prefix and number, e.g. "A 01"
    int count = 0; // baffles of the first kind
    int thickness = 0;
    int count2 = 0; // second kind; never generated
    int thickness2 = 0;
    int gap = 0; // air gap between the baffles, mm

    // "thickness/gap".
    QString DisplayText() const;

    bool operator==(const VCodeObj&) const = default;
};

// The arrangements of one enumeration, in the order they were found.
using VCodeList = std::vector<VCodeObj>;

// The sized rectangular family (products 111935 and 111936): the air gap is
// sized to the requirement and the values come from their own coefficient rows.
bool IsSizedRectFamily(int productId);

// Rectangular silencer: a duct of width W and height H with parallel
// absorbing baffles. Holds the baffle arrangement, enumerates the
// arrangements a product offers for a width, and computes attenuation (power
// law of thickness, gap and side-baffle factor, extended linearly in length),
// regenerated sound and pressure drop (inlet, expansion and friction losses).
class VBaseRectSilencer : public VBaseSilencer
{
public:
    VBaseRectSilencer();

    // Face velocity in the W x H section, m/s.
    double Velocity() override;
    // (inlet + expansion + friction loss) x pafactor, stored in `pressure`.
    double PressureDrop() override;
    QString ProductName() override;
    // 1 without a product; otherwise the list price, rounded.
    int Price() override;
    // Keeps `calclength` in step.
    void SetLength(int mm) override;
    QString ModelText() override;
    // Regenerated sound from the supply or exhaust rows of the own record.
    void Calculate() override;
    QString WriteExchangeRecord(const QString& fileText) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    double GapVelocity() override;
    int BaffleThicknessOf() override;
    void BuildAcadText() override;
    // Straight model with the record's coefficients; without a record those of
    // the library's first rectangular straight silencer, or the default table.
    // `value` is not used here.
    void CalcAttenuation(const VHashProduct* record, double value = 0) override;
    void AssignProduct(const VHashProduct* record) override;

    // Air gap s between the baffles, mm; stored in `baffledistance`.
    virtual int Gap();
    virtual void SetGap(int s);
    // Pressure-drop parts, Pa.
    virtual double InletLoss();
    virtual double ExpansionLoss();
    virtual double FrictionLoss();
    // Smallest baffle count offered for a thickness at the current width.
    virtual int MinBaffleCount(int thickness);
    // Appends the arrangements of one thickness to `list`, numbering on from
    // `start`; returns the last number used (0 above the product's maximum thickness).
    virtual int AddArrangements(VCodeList& list, int thickness, int start);
    // The arrangements of thicknesses 50, 100, ... 400 mm; nothing without a width.
    virtual void BuildArrangements(VCodeList& list);

    // Takes code, counts and thicknesses of an arrangement.
    void TakeArrangement(const VCodeObj& arrangement);

    // Nominal values of the arrangement: mean thickness of both baffle kinds
    // and the gap between nominal baffles (with side baffles counted as one
    // more gap), both rounded.
    int AverageThickness() const;
    int NominalGap() const;
    // Free-area ratios: at the inlet (phi_b), behind it (phi_1) and for
    // friction with the process-wide baffle allowance (phi_2).
    double InletAreaRatio();
    double ExpansionAreaRatio();
    double FrictionAreaRatio();
    // Face velocity over phi_1 and phi_2; 0 without flow.
    double ExpansionVelocity();
    double FrictionVelocity();
    // The velocity the supply side's regenerated sound grows with: behind
    // the inlet for straight silencers.
    virtual double SupplyGenerationVelocity() { return ExpansionVelocity(); }

    int width = 0;
    int height = 0;
    QString code;
    QString codeType;
    int bnum1 = 0;
    int bwid1 = 0;
    int bnum2 = 0;
    int bwid2 = 0;
    int numbaffleside = 0;
    int BaffleThicknessReduction = 0;
    QString codeprefix;
    int minthickness = 0;
    int maxthickness = 0;
    QString baffletxt;
    QString cleanoption;
    int calclength = 0;
    QString baffleshapechar;
    bool roundinletproduct = false;
    int baffledistance = 0;
    // The inlet coefficient differs from the product's (round-nosed baffles).
    bool baffleshapechanged = false;
    // Read from a project file.
    bool loaded = false;

protected:
    void CopySilencerFieldsTo(VBaseSilencer& target) const override;
    // Every band of `soundgeneration` at velocity v from a slope and an
    // intercept row, with the cross-section term; nothing when v or the area is 0.
    void GenerationFromRows(double v, const RealSpectrum& slope, const RealSpectrum& intercept);
    // Friction loss over a length in metres.
    double FrictionLossOver(double metres);
    // The arrangement text added to the product and drawing texts.
    QString NominalBaffleText(const QString& separator) const;
};

// Straight rectangular silencer; the sized rectangular family is of this class.
class VRectSilencer : public VBaseRectSilencer
{
public:
    VRectSilencer();

    // A silencer read from a file keeps its stored pressure drop; 0 without a product.
    double PressureDrop() override;
    QString ProductName() override;
    void Calculate() override;
    QString WriteExchangeRecord(const QString& fileText) override;
    void BuildAcadText() override;
    // The sized family: attenuation at gap `value` when it is above 0 (not
    // rounded), else at Gap() (rounded).
    void CalcAttenuation(const VHashProduct* record, double value = 0) override;
    // The sized family sizes its gap on first use.
    int Gap() override;

    // Sized family: pressure-drop coefficients at the gap (plus 10 mm at a
    // length of exactly 500 mm).
    virtual double FrictionCoefficient();
    virtual double WidthRatio();
    virtual double InletCoefficient();
    double LossCoefficient();
    // Face area (m2) the flow needs within the pressure limit and 20 m/s in the gaps.
    double RequiredFaceArea();
    // Widest gap between 50 and 200 mm that still meets the requirement;
    // sets `baffledistance` and the sizing flag and returns the gap.
    int SizeGap();

    // The own record is of the sized family.
    bool HasSizedRectRecord() const;
    // Sized family: attenuation of one band at gap c (mm), capped, not rounded.
    double SizedAttenuation(int band, double c) const;
    // Sized family: air velocity in gaps of c mm beside its baffles at face velocity v, m/s.
    static double SizedGapVelocity(double v, double c);
    // The sized family's attenuation is cut to this, dB.
    static constexpr double SizedAttenuationCap = 50;
    // Sized family: regenerated sound at gap `gap` (Gap() when 0 or less).
    void CalculateSized(double gap = 0);

private:
    double SizedGapForCoefficients();
    int SizeGapPerBand();
    int SizeGapToTotal();
    // The levels the requirement is judged at, before this silencer's attenuation.
    RealSpectrum SizingLevels() const;
};

// Straight rectangular silencer in an offset casing; with side baffles the
// drawing programs get a different object.
class VRectOffsetSilencer : public VBaseRectSilencer
{
public:
    VRectOffsetSilencer();

    QString WriteExchangeRecord(const QString& fileText) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    void BuildAcadText() override;

    int outerwidth = 0;
    // Kept with the silencer; no operation gives it a meaning.
    int spare = 0;

protected:
    void CopySilencerFieldsTo(VBaseSilencer& target) const override;
};

// 90 degree rectangular bend with baffles and two legs (`length1`, `Length2`):
// a bend term plus the straight model for the legs beyond 300 mm.
class VRectBendSilencer : public VBaseRectSilencer
{
public:
    VRectBendSilencer();

    double PressureDrop() override;
    QString ProductName() override;
    QString ModelText() override;
    // Regenerated sound at the gap velocity for both systems.
    double SupplyGenerationVelocity() override { return GapVelocity(); }
    QString WriteExchangeRecord(const QString& fileText) override;
    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    void BuildAcadText() override;
    void CalcAttenuation(const VHashProduct* record, double value = 0) override;

    int Length2 = 0;

    // Lengths up to this sum are the bend alone, mm.
    static constexpr int BendLength = 300;
    // The width term counts widths up to this, mm.
    static constexpr int WidthLimit = 1500;

protected:
    void CopySilencerFieldsTo(VBaseSilencer& target) const override;
};

// A new rectangular silencer of the named class ("VRectSilencer",
// "VRectOffsetSilencer", "VRectBendSilencer"; "VRectBendOffsetSilencer" gives
// a VRectBendSilencer); null for any other name.
std::unique_ptr<VBaseRectSilencer> CreateRectSilencer(const QString& className);

} // namespace zs
