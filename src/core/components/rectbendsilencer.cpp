// The rectangular bend silencer.

#include "components/rectsilencer.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "library/product.h"
#include "project/current.h"
#include "xml/xmlutil.h"

#include <algorithm>
#include <cmath>

namespace zs {

namespace {

constexpr double HalfDensity = 0.6; // rho/2 of air, kg/m3
constexpr double BendLossCoefficient = 0.45;
// Row of the bend's width exponent in the record's model rows; K, a and b are rows 0 to 2.
constexpr std::size_t WidthExponentRow = 9;

// A straight silencer with the bend's width and baffles, without side baffles
// or thickness reduction, attenuating over `length` mm: library or default data.
RealSpectrum StraightLegAttenuation(const VBaseRectSilencer& bend, int length)
{
    VRectSilencer leg;
    leg.width = bend.width;
    leg.bnum1 = bend.bnum1;
    leg.bwid1 = bend.bwid1;
    leg.bnum2 = bend.bnum2;
    leg.bwid2 = bend.bwid2;
    leg.calclength = length;
    leg.CalcAttenuation(nullptr);
    return leg.attenuation;
}

} // namespace

VRectBendSilencer::VRectBendSilencer()
{
    classtype = QStringLiteral("VRectBendSilencer");
}

void VRectBendSilencer::CalcAttenuation(const VHashProduct* record, double)
{
    if (!record)
        return;
    const int t = BaffleThicknessOf();
    if (t == 0)
        return;
    const double s = Gap();
    const double w = std::min(width, WidthLimit);
    const auto& rows = record->CalcData.RectModel;
    const int total = length1 + Length2;
    RealSpectrum legs{};
    if (total > BendLength) {
        // The legs beyond the bend add what the straight model gives for their length.
        const RealSpectrum longer = StraightLegAttenuation(*this, total - BendLength);
        const RealSpectrum none = StraightLegAttenuation(*this, 0);
        for (std::size_t k = 0; k < BandCount; ++k)
            legs[k] = longer[k] - none[k];
    }
    for (std::size_t k = 0; k < BandCount; ++k) {
        double value = rows[0][k] * std::pow(t, rows[1][k]) * std::pow(s, rows[2][k]) *
                           std::pow(w, rows[WidthExponentRow][k]) +
                       legs[k];
        if (std::isnan(value))
            value = 0;
        const double rounded = RoundHalfEven(value);
        attenuation[k] = std::min(rounded, AttenuationCap);
        cappedbands[k] = rounded > AttenuationCap;
    }
}

double VRectBendSilencer::PressureDrop()
{
    const double v = GapVelocity();
    // The legs rub over their length beyond the bend; a shorter bend has no legs.
    const double legs = std::max(length1 + Length2 - BendLength, 0) / 1000.0;
    const double drop =
        (BendLossCoefficient * HalfDensity * v * v + InletLoss() + ExpansionLoss() + FrictionLossOver(legs)) *
        pafactor;
    pressure = std::isfinite(drop) ? drop : 0;
    return pressure;
}

QString VRectBendSilencer::ProductName()
{
    // Built from the product's name template every time: the built name holds
    // the letters and the blank that building replaces and appends, so building
    // on it again would change it at each call. A silencer read from a file has
    // no template any more and keeps the name it was saved with.
    if (!OwnRecord())
        return productname;
    QString text = OwnRecord()->ProductName;
    text = ReplaceFirst(text, QStringLiteral("W"), QString::number(width));
    text = ReplaceFirst(text, QStringLiteral("H"), QString::number(height));
    text = ReplaceFirst(text, QStringLiteral("L1"), QString::number(length1));
    text = ReplaceFirst(text, QStringLiteral("L2"), QString::number(Length2));
    text = ReplaceFirst(text, QStringLiteral("C"), code);
    text = ReplaceFirst(text, QStringLiteral("Bt/Bd"), NominalBaffleText(QStringLiteral("/")));
    if (!baffleshapechanged && !text.endsWith(QLatin1Char('r')))
        text += QLatin1Char(' ') + baffleshapechar;
    productname = text;
    return productname;
}

QString VRectBendSilencer::ModelText()
{
    return baffleshapechanged ? ModelName() : ModelName() + baffleshapechar;
}

void VRectBendSilencer::BuildAcadText()
{
    VBaseRectSilencer::BuildAcadText();
    acad += QStringLiteral(" %1 %2 %3 %4 %5").arg(baffletxt).arg(width).arg(height).arg(length1).arg(Length2);
}

QString VRectBendSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseRectSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMPB"));
    record += ExchangeLine(QStringLiteral("OBJID"), QStringLiteral("73"));
    record += ExchangeLine(QStringLiteral("A1"), QString::number(width));
    record += ExchangeLine(QStringLiteral("B1"), QString::number(height));
    return record;
}

void VRectBendSilencer::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseRectSilencer::WriteXml(document, element);
    element.appendChild(AddXmlElement(document, QStringLiteral("Length2"), QString::number(Length2)));
}

void VRectBendSilencer::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseRectSilencer::ReadXml(element, context);
    const XmlElement child = element.firstChildElement(QStringLiteral("Length2"));
    if (!child.isNull())
        Length2 = ParseInteger(child.text());
}

void VRectBendSilencer::CopySilencerFieldsTo(VBaseSilencer& target) const
{
    VBaseRectSilencer::CopySilencerFieldsTo(target);
    if (auto* bend = dynamic_cast<VRectBendSilencer*>(&target))
        bend->Length2 = Length2;
}

} // namespace zs
