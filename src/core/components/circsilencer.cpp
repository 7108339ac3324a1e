/*
 * Computes the acoustic and airflow figures of circular silencers and carries their data through
 * the project file, exchange records and drawing text. AssignProduct copies a catalogue record's
 * diameters, length and two pressure-curve points into the component, and later calls depend on
 * those fields. PressureDrop uses them: measured products follow a power law through the two
 * points, and the sized families use the duct drop. Calculate derives regenerated sound from the
 * record's generation rows at the gap velocity. CalcAttenuation either copies the record's bands
 * or, for sized families, computes them from coefficient rows. Subclasses add naming and exchange
 * tags, and CreateCircSilencer builds them by class name.
 */
#include "components/circsilencer.h"

#include "components/componentxml.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "library/product.h"
#include "library/productnumbers.h"
#include "library/productqueries.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "xml/xmlutil.h"

#include <cmath>
#include <numbers>

namespace zs {

namespace {

constexpr double HalfDensity = 0.6;        // rho/2 of air, kg/m3
constexpr double KinematicVisc = 1.509e-5; // m2/s

// Cross-section of a round duct of diameter d (mm), m2.
double RoundArea(int d)
{
    const double metres = d / 1000.0;
    return std::numbers::pi / 4.0 * metres * metres;
}

// Records give a product's first and second variant in the first two entries
// of an array; the second counts when it is not 0.
template <typename T, std::size_t N> double SecondOrFirst(const std::array<T, N>& values)
{
    // For example, {315, 0} gives 315 and {315, 400} gives 400.
    return values[1] != 0 ? static_cast<double>(values[1]) : static_cast<double>(values[0]);
}

// Returns 0 for an index outside the row, negative ones included, so a short coefficient row adds
// nothing to an exponent.
double RowValue(const std::vector<double>& row, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < row.size() ? row[static_cast<std::size_t>(index)]
                                                                      : 0.0;
}

// The two sized products fix their variant. Any other product goes by its outer diameter: 315 mm
// gives 25, 400 mm gives 50.
int CoefficientVariantOf(int productId, int outerDiameter)
{
    if (productId == SizedCirc25ProductId)
        return 25;
    if (productId == SizedCirc50ProductId)
        return 50;
    return outerDiameter <= 315 ? 25 : 50;
}

} // namespace

// ---- VBaseCircSilencer ----

VBaseCircSilencer::VBaseCircSilencer()
{
    geometry = QStringLiteral("C");
}

int VBaseCircSilencer::ConnectionDiameter() const
{
    return AssignedProductId() == SizedCircLargeProductId ? OuterDIM : InnerDIM;
}

double VBaseCircSilencer::Velocity()
{
    const int d = ConnectionDiameter();
    // The zero guard keeps RoundArea(0) out of the divisor. Flow is in l/s, so /1000 gives m3/s;
    // 200 l/s through 250 mm (0.0491 m2) gives 4.07 m/s.
    if (flow == 0 || d == 0)
        return 0;
    return (flow / 1000.0) / RoundArea(d);
}

double VBaseCircSilencer::GapVelocity()
{
    // Unlike Velocity, this always uses InnerDIM, whatever product is assigned.
    if (flow == 0 || InnerDIM == 0)
        return 0;
    const double d = InnerDIM / 1000.0;
    double section = std::numbers::pi / 4.0 * d * d;
    // A baffle takes a strip of its thickness across the diameter. With 250 mm and a 50 mm baffle:
    // 0.0491 - 0.05 * 0.25 = 0.0366 m2, so 200 l/s gives 5.47 m/s. A baffle wide enough to close
    // the section gives 0.
    if (bafflethickness > 0)
        section -= bafflethickness / 1000.0 * d;
    return section > 0 ? (flow / 1000.0) / section : 0;
}

double VBaseCircSilencer::ReferenceFlow()
{
    const int d = ConnectionDiameter();
    // The flow in l/s that moves at 10 m/s through the connection. For 250 mm: 0.0491 * 10 / 0.001
    // = 491 l/s.
    return d == 0 ? 0 : RoundArea(d) * 10.0 / 0.001;
}

double VBaseCircSilencer::PressureDrop()
{
    double drop = 0;
    if (flow != 0 && InnerDIM != 0 && Pressure_dp1 != 0) {
        // The exponent n comes from the two curve points, drop = dp1 * (flow / q1)^n. With q1 =
        // 200, dp1 = 40, q2 = 100, dp2 = 10, n = ln 4 / ln 2 = 2, so 150 l/s gives 40 * 0.75^2 =
        // 22.5 Pa. Equal or zero points make the result non-finite, and it is then reported as 0.
        const double n = (std::log(Pressure_dp1) - std::log(Pressure_dp2)) /
                         (std::log(Pressure_q1) - std::log(Pressure_q2));
        drop = std::pow(flow, n) * Pressure_dp1 / std::pow(Pressure_q1, n);
        if (!std::isfinite(drop))
            drop = 0;
    }
    // The result is also stored in pressure, and is 0 whenever a guard fails.
    pressure = drop;
    return pressure;
}

void VBaseCircSilencer::Calculate()
{
    // The cross-section term applies only to records outside the sized families, and the group
    // addition set by AssignProduct is added.
    CalculateGeneration(!HasSizedFamilyRecord(), generationaddition);
}

void VBaseCircSilencer::CalculateGeneration(bool areaTerm, int addition)
{
    const VHashProduct* record = OwnRecord();
    // Any failed guard returns early and leaves soundgeneration as it was. That happens with no
    // flow, no record, a side other than supply or exhaust, or a gap velocity that is not positive
    // (NaN included).
    if (flow == 0 || !record)
        return;
    const SystemSide system = CurrentSystemSide();
    if (system != SystemSide::Supply && system != SystemSide::Exhaust)
        return;
    const double v = GapVelocity();
    if (!(v > 0))
        return;
    const RealSpectrum& slope = record->CalcData.GenerationRows[4];
    const RealSpectrum& intercept = record->CalcData.GenerationRows[5];
    // For 250 mm this is 10 * log10(0.0491) = -13.1 dB, so small ducts lower the upper bands.
    const double areaLevel = 10.0 * Log10OrZero(RoundArea(InnerDIM));
    for (std::size_t k = 0; k < BandCount; ++k) {
        // The record's rows 4 and 5 give a slope and intercept per band against log10 of the gap
        // velocity. A slope of 50 and an intercept of -10 at 5 m/s give 50 * 0.699 - 10 = 24.9 dB,
        // which rounds to 25 before the addition.
        double level = slope[k] * std::log10(v) + intercept[k];
        // From 2000 Hz up the level grows with the cross-section.
        if (areaTerm && k >= 5)
            level += areaLevel;
        soundgeneration[k] = RoundHalfEven(level) + addition;
    }
}

void VBaseCircSilencer::BuildAcadText()
{
    VBaseSilencer::BuildAcadText();
    const QString length = QString::number(length1);
    // Product 112481 lists the outer diameter first; every other product lists the inner one
    // first. The length comes last in both.
    if (AssignedProductId() == SizedCircLargeProductId)
        acad += QStringLiteral(" %1 %2 %3").arg(OuterDIM).arg(InnerDIM).arg(length);
    else
        acad += QStringLiteral(" %1 %2 %3").arg(InnerDIM).arg(OuterDIM).arg(length);
}

void VBaseCircSilencer::CalcAttenuation(const VHashProduct* record, double)
{
    if (!record)
        return;
    // Measured products copy the record's rounded bands unchanged. No cap applies, so every capped
    // flag is cleared.
    for (std::size_t k = 0; k < BandCount; ++k)
        attenuation[k] = RoundHalfEven(record->Attenuation[k]);
    cappedbands.reset();
}

void VBaseCircSilencer::AssignProduct(const VHashProduct* record)
{
    if (!record)
        return;
    VBaseSilencer::AssignProduct(record);
    // Reset before the sized-family return, so those families always end with no addition. They
    // also keep their previous pressure points.
    generationaddition = 0;
    // The sized families get their diameters and length from the selection.
    if (IsSizedFamily(record->ProductId))
        return;
    // A measured product without measure data keeps its dimensions; the
    // selection drops such products before assigning them.
    if (!record->Measures.empty()) {
        // The inner diameter takes the project's connection dimension only when the measure offers
        // it as one of its two connection sizes. Otherwise InnerDIM stays as it was.
        const TMeasure& measure = record->Measures.front();
        const VProjectState* project = CurrentState();
        const int connection = project ? project->ConnectionDim : 0;
        if (measure.ConnectionSizes[1] == connection)
            SetInnerDiameter(measure.ConnectionSizes[1]);
        if (measure.ConnectionSizes[0] == connection)
            SetInnerDiameter(measure.ConnectionSizes[0]);
        // The outer diameter and length use the record's second variant when it is set, else the
        // first.
        SetOuterDiameter(RoundHalfEven(SecondOrFirst(measure.OuterSizes1)));
        SetLength(RoundHalfEven(SecondOrFirst(measure.Lengths)));
    }
    Pressure_q1 = record->FlowPoint1;
    Pressure_q2 = record->FlowPoint2;
    Pressure_dp1 = record->PressurePoint1;
    Pressure_dp2 = record->PressurePoint2;
    generationaddition = record->ProductGroup == 264 ? 5 : 0;
}

void VBaseCircSilencer::CopySilencerFieldsTo(VBaseSilencer& target) const
{
    VBaseSilencer::CopySilencerFieldsTo(target);
    // The circular fields are copied only when the target is itself circular; other targets get
    // just the base silencer's fields.
    auto* circular = dynamic_cast<VBaseCircSilencer*>(&target);
    if (!circular)
        return;
    circular->InnerDIM = InnerDIM;
    circular->OuterDIM = OuterDIM;
    circular->Pressure_q1 = Pressure_q1;
    circular->Pressure_q2 = Pressure_q2;
    circular->Pressure_dp1 = Pressure_dp1;
    circular->Pressure_dp2 = Pressure_dp2;
}

QString VBaseCircSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("GEOM"), QStringLiteral("C"));
    // D1 is the connection diameter, so product 112481 writes its outer diameter here.
    record += ExchangeLine(QStringLiteral("D1"), QString::number(ConnectionDiameter()));
    return record;
}

void VBaseCircSilencer::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseSilencer::WriteXml(document, element);
    // Tag names must match ReadXml below for a project to round-trip.
    componentxml::WriteText(document, element, "InnerDIM", QString::number(InnerDIM));
    componentxml::WriteText(document, element, "OuterDIM", QString::number(OuterDIM));
    componentxml::WriteText(document, element, "Pressure_dp1", FormatReal(Pressure_dp1));
    componentxml::WriteText(document, element, "Pressure_dp2", FormatReal(Pressure_dp2));
    componentxml::WriteText(document, element, "Pressure_q1", FormatReal(Pressure_q1));
    componentxml::WriteText(document, element, "Pressure_q2", FormatReal(Pressure_q2));
}

void VBaseCircSilencer::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    // Reads the base fields first, then the same six tags WriteXml writes.
    VBaseSilencer::ReadXml(element, context);
    componentxml::ReadInteger(element, "InnerDIM", InnerDIM);
    componentxml::ReadInteger(element, "OuterDIM", OuterDIM);
    componentxml::ReadReal(element, "Pressure_dp1", Pressure_dp1);
    componentxml::ReadReal(element, "Pressure_dp2", Pressure_dp2);
    componentxml::ReadReal(element, "Pressure_q1", Pressure_q1);
    componentxml::ReadReal(element, "Pressure_q2", Pressure_q2);
}

// ---- VCircSilencer ----

VCircSilencer::VCircSilencer()
{
    classtype = QStringLiteral("VCircSilencer");
}

int VCircSilencer::CoefficientVariant() const
{
    return CoefficientVariantOf(AssignedProductId(), OuterDIM);
}

double VCircSilencer::PressureDrop()
{
    // Without a record it returns 0 and leaves pressure untouched. Sized families use the duct
    // drop at the current flow; all others use the two-point power law.
    if (!OwnRecord())
        return 0;
    if (HasSizedFamilyRecord()) {
        pressure = DuctPressureDrop(flow);
        return pressure;
    }
    return VBaseCircSilencer::PressureDrop();
}

double VCircSilencer::InletLoss()
{
    const double outer = RoundArea(OuterDIM);
    if (outer <= 0)
        return 0;
    const double v = GapVelocity();
    // (1 - Ai/Ao) * 0.85 * rho/2 * v^2 at the gap velocity. With 250 mm inside 400 mm, the area
    // ratio is 0.391. At 5 m/s this gives 0.609 * 0.85 * 0.6 * 25 = 7.77 Pa. The outer-area guard
    // avoids dividing by zero.
    return (1.0 - RoundArea(InnerDIM) / outer) * 0.85 * HalfDensity * v * v;
}

double VCircSilencer::ExpansionLoss()
{
    const double outer = RoundArea(OuterDIM);
    if (outer <= 0)
        return 0;
    const double v = GapVelocity();
    const double ratio = 1.0 - RoundArea(InnerDIM) / outer;
    // The squared area-ratio form; with the same 250/400 mm and 5 m/s it gives 0.609^2 * 0.6 * 25
    // = 5.57 Pa.
    return ratio * ratio * HalfDensity * v * v;
}

double VCircSilencer::FrictionLoss()
{
    const double d = InnerDIM / 1000.0;
    const double v = GapVelocity();
    if (d <= 0 || v <= 0)
        return 0;
    const double reynolds = v * d / KinematicVisc;
    // A Swamee–Jain form of the friction factor feeds the Darcy–Weisbach drop, with lengths in
    // metres. For d = 0.25 m and v = 5 m/s, Re = 82,800 and lambda is about 0.0315. Over 1000 mm
    // that gives 0.0315 * 4 * 0.6 * 25 = 1.89 Pa.
    const double lg = std::log10(5.74 / std::pow(reynolds, 0.9) + 0.0012 / (3.7 * d));
    const double lambda = 0.25044 / (lg * lg);
    const double drop = lambda * (length1 / 1000.0) / d * HalfDensity * v * v;
    return std::isfinite(drop) ? drop : 0;
}

void VCircSilencer::CalcAttenuation(const VHashProduct* record, double value)
{
    // A null record or a measured product falls back to copying the record's bands.
    if (!record || !IsSizedFamily(record->ProductId)) {
        VBaseCircSilencer::CalcAttenuation(record, value);
        return;
    }
    const int variant = CoefficientVariantOf(record->ProductId, OuterDIM);
    // Variant 25 reads coefficient set 0, and variant 50 reads set 1. Diameter and length are
    // taken in metres before their logarithms.
    const DuctRowSet& rows = record->CalcData.DuctRows[variant == 25 ? 0 : 1];
    const double lgD = std::log10(InnerDIM / 1000.0);
    const double lgL = std::log10(length1 / 1000.0);
    for (int k = 0; k < BandCount; ++k) {
        // Low bands use a model linear in length. Band 0 to 3 always does, band 4 below 300 mm,
        // and bands 5 and 6 below 250 mm. For example, 280 mm is linear at band 4 and uses the
        // power law from band 5.
        const bool linear = k <= 3 || (k == 4 && InnerDIM < 300) || ((k == 5 || k == 6) && InnerDIM < 250);
        double result;
        if (linear) {
            const double slope = std::pow(10.0, RowValue(rows[0], k) * lgD + RowValue(rows[1], k));
            const double constant = std::pow(10.0, RowValue(rows[4], k) * lgD + RowValue(rows[5], k));
            result = slope * (length1 / 1000.0) + constant;
        } else {
            // Rows 2, 3, 6 and 7 start at band 4, hence the shift. Only k >= 4 reaches here, so j
            // is never negative.
            const int j = k - 4;
            const double slope = std::pow(10.0, RowValue(rows[2], j) * lgD + RowValue(rows[3], j));
            const double constant = std::pow(10.0, RowValue(rows[6], j) * lgD + RowValue(rows[7], j));
            result = std::pow(10.0, slope * lgL + constant);
        }
        // A NaN becomes 0. An infinite result exceeds the cap, so it is stored as the cap and
        // flagged.
        if (std::isnan(result))
            result = 0;
        attenuation[static_cast<std::size_t>(k)] = std::min(result, AttenuationCap);
        cappedbands[static_cast<std::size_t>(k)] = result > AttenuationCap;
    }
}

QString VCircSilencer::ProductName()
{
    const int id = AssignedProductId();
    // Only the three sized products rebuild the name; for any other product the stored productname
    // is returned unchanged.
    if (id == SizedCircLargeProductId)
        productname = QStringLiteral("%1 %2 %3 %4").arg(ModelName()).arg(OuterDIM).arg(InnerDIM).arg(length1);
    else if (id == SizedCirc50ProductId || id == SizedCirc25ProductId)
        productname = QStringLiteral("%1 %2 %3 %4").arg(ModelName()).arg(InnerDIM).arg(OuterDIM).arg(length1);
    return productname;
}

QString VCircSilencer::ModelName()
{
    const int id = AssignedProductId();
    const QString variant = id == SizedCirc50ProductId   ? QStringLiteral("50")
                            : id == SizedCirc25ProductId ? QStringLiteral("25")
                                                         : QString();
    // Appends the variant only once: "X" becomes "X50", while a model name already containing "50"
    // is kept. The member modelname itself is not changed.
    if (!variant.isEmpty() && !modelname.contains(variant))
        return modelname + variant;
    return modelname;
}

QString VCircSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseCircSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMP"));
    record += ExchangeLine(QStringLiteral("OBJID"), QStringLiteral("13"));
    // DP10 is the duct pressure drop at ReferenceFlow, the flow at 10 m/s, matching V10.
    record += ExchangeLine(QStringLiteral("DP10"), FormatReal(DuctPressureDrop(ReferenceFlow())));
    record += ExchangeLine(QStringLiteral("V10"), QStringLiteral("10"));
    return record;
}

// ---- VRectLowBuildSilencer ----

VRectLowBuildSilencer::VRectLowBuildSilencer()
{
    classtype = QStringLiteral("VRectLowBuildSilencer");
}

QString VRectLowBuildSilencer::WriteExchangeRecord(const QString& fileText)
{
    // Builds on VCircSilencer's record, so it also carries DP10 and V10.
    QString record = VCircSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMP"));
    record += ExchangeLine(QStringLiteral("OBJID"), QStringLiteral("13"));
    return record;
}

// ---- VCircBendSilencer ----

VCircBendSilencer::VCircBendSilencer()
{
    classtype = QStringLiteral("VCircBendSilencer");
}

void VCircBendSilencer::Calculate()
{
    // Bend silencers take neither the cross-section term nor generationaddition.
    CalculateGeneration(false, 0);
}

QString VCircBendSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseCircSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMPB"));
    record += ExchangeLine(QStringLiteral("OBJID"), QStringLiteral("14"));
    return record;
}

// ---- VRectCircSilencer ----

VRectCircSilencer::VRectCircSilencer()
{
    classtype = QStringLiteral("VRectCircSilencer");
}

QString VRectCircSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseCircSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMP"));
    record += ExchangeLine(QStringLiteral("OBJID"), QStringLiteral("721"));
    return record;
}

void VRectCircSilencer::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseCircSilencer::WriteXml(document, element);
    componentxml::WriteText(document, element, "Width", QString::number(Width));
}

void VRectCircSilencer::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseCircSilencer::ReadXml(element, context);
    componentxml::ReadInteger(element, "Width", Width);
}

void VRectCircSilencer::AssignProduct(const VHashProduct* record)
{
    if (!record)
        return;
    // The base call runs first. Then the record's second outer size replaces the outer diameter
    // the base took from OuterSizes1, and the width is added, following the same second-or-first
    // rule.
    VBaseCircSilencer::AssignProduct(record);
    if (IsSizedFamily(record->ProductId) || record->Measures.empty())
        return;
    const TMeasure& measure = record->Measures.front();
    SetOuterDiameter(RoundHalfEven(SecondOrFirst(measure.OuterSizes2)));
    Width = RoundHalfEven(SecondOrFirst(measure.Widths));
}

void VRectCircSilencer::CopySilencerFieldsTo(VBaseSilencer& target) const
{
    VBaseCircSilencer::CopySilencerFieldsTo(target);
    if (auto* rectCirc = dynamic_cast<VRectCircSilencer*>(&target))
        rectCirc->Width = Width;
}

std::unique_ptr<VBaseCircSilencer> CreateCircSilencer(const QString& className)
{
    // These names match the classtype each constructor sets. Any other name yields null.
    if (className == QLatin1String("VCircSilencer"))
        return std::make_unique<VCircSilencer>();
    if (className == QLatin1String("VRectLowBuildSilencer"))
        return std::make_unique<VRectLowBuildSilencer>();
    if (className == QLatin1String("VCircBendSilencer"))
        return std::make_unique<VCircBendSilencer>();
    if (className == QLatin1String("VRectCircSilencer"))
        return std::make_unique<VRectCircSilencer>();
    return nullptr;
}

} // namespace zs
