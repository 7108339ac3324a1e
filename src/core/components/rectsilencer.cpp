/*
 * Models rectangular baffle silencers: face, gap and passage velocities, pressure drop,
 * attenuation per band, sound generation, price, product names and the list of baffle arrangements
 * for a width. VBaseRectSilencer holds the shared geometry (width, height, two baffle kinds
 * bnum1/bwid1 and bnum2/bwid2, side baffles, thickness reduction) and the computed results
 * pressure, attenuation, cappedbands and soundgeneration. AssignProduct copies the product
 * record's fixed data first; the calculations then read these fields together with OwnRecord() and
 * the current project state. VRectSilencer adds a separate path for the sized product family, and
 * VRectOffsetSilencer changes only its exchange, drawing and XML output. CreateRectSilencer picks
 * the class by its saved class name.
 */
#include "components/rectsilencer.h"

#include "components/componentxml.h"

#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/pricecalc.h"
#include "library/product.h"
#include "library/productnumbers.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "xml/xmlutil.h"

#include <array>
#include <cmath>

namespace zs {

namespace {

constexpr double HalfDensity = 0.6;        // rho/2 of air, kg/m3
constexpr double KinematicVisc = 1.509e-5; // m2/s

// Rows of the straight model: K, thickness exponent a, gap exponent b,
// side-baffle exponent c, L0, A0, gap threshold g, linear slope m and intercept i.
enum ModelRow
{
    RowK,
    RowA,
    RowB,
    RowC,
    RowL0,
    RowA0,
    RowG,
    RowM,
    RowI,
    ModelRowCount
};

// The straight attenuation model: nine rows of band values plus the length at which the power-law
// reference level holds.
struct StraightModel
{
    std::array<RealSpectrum, ModelRowCount> rows;
    // Lref of the length line in CalcAttenuation; 1200 mm in DefaultModel.
    double referenceLength;
};

// Used when no product of the library carries the model.
constexpr StraightModel DefaultModel{{{
                                         {0.15, 2.97, 23.76, 363, 4050, 3000, 2160, 1624},
                                         {1.22, 0.713, 0.5, 0.215, 0, 0, 0, 0},
                                         {-0.7, -0.524, -0.6, -0.76, -1, -1, -1, -1},
                                         {-0.21, -0.141, -0.12, -0.76, 0, 0, 0, 0},
                                         {-300, -300, -100, -300, -200, -100, -350, -350},
                                         {1, 0, 0, 0, 0, 3, 2, 2},
                                         {0, 0, 75, 90, 83, 66, 66, 66},
                                         {0, 0, 0, 0, 0, 0, -0.1875, -0.0625},
                                         {0, 0, 1000, 1000, 50, 44, 43.375, 28.125},
                                     }},
                                     1200};

// Copies only the first ModelRowCount rows of the record's RectModel; later rows, such as the
// bend's width exponent row, are not part of the straight model.
StraightModel ModelOf(const VHashProduct& record)
{
    StraightModel model{};
    for (std::size_t row = 0; row < ModelRowCount; ++row)
        model.rows[row] = record.CalcData.RectModel[row];
    model.referenceLength = record.CalcData.ReferenceLength;
    return model;
}

// The first rectangular straight silencer of the library, in store order,
// that carries the straight model.
const VHashProduct* LibraryStraightProduct()
{
    const tStringHash* store = SilencerStore();
    if (!store)
        return nullptr;
    const VHashProduct* found = nullptr;
    // ForEach visits every entry, but the !found test keeps the first match, so later matches
    // never replace it.
    store->ForEach([&](const QString&, const VHashProduct& p) {
        if (!found && p.ClassName == QLatin1String("VRectSilencer") && p.ProductId != SizedRectProductId)
            found = &p;
    });
    return found;
}

// The current project's baffle allowance; the full allowance without a project.
int BaffleAllowance()
{
    const VProjectState* project = CurrentState();
    return project ? project->BaffleAllowance : BaffleAllowanceWithoutRoundInlet;
}

// Arrangement numbers 1 to 9 are written with two digits.
QString ArrangementNumber(int number)
{
    // 7 gives "07", 12 gives "12"; 0 and negatives are written as they are.
    return number >= 1 && number <= 9 ? QStringLiteral("0%1").arg(number) : QString::number(number);
}

QString Number(int value)
{
    return QString::number(value);
}

} // namespace

QString VCodeObj::DisplayText() const
{
    // Thickness and gap joined by a slash, e.g. "100/150".
    return QStringLiteral("%1/%2").arg(thickness).arg(gap);
}

bool IsSizedRectFamily(int productId)
{
    return productId == SizedRectProductId || productId == OtherSizedRectProductId;
}

// ---- VBaseRectSilencer ----

VBaseRectSilencer::VBaseRectSilencer()
{
    // pafactor starts at 1, so pressure drops are unscaled until it is changed; loaded stays false
    // until ReadXml runs.
    geometry = QStringLiteral("R");
    pafactor = 1;
    baffleshapechanged = false;
    loaded = false;
    baffledistance = 0;
}

double VBaseRectSilencer::Velocity()
{
    // Width and height are in mm, so the area is in m²; the flow is scaled by 1/1000 before
    // dividing. A zero flow or a non-positive area gives 0 instead of dividing by zero.
    const double area = (width / 1000.0) * (height / 1000.0);
    if (flow == 0 || area <= 0)
        return 0;
    return (flow / 1000.0) / area;
}

int VBaseRectSilencer::AverageThickness() const
{
    // Mean thickness weighted by count, e.g. 2 × 100 and 1 × 200 give 400 / 3 = 133.3, rounded
    // half-even to 133.
    const int count = bnum1 + bnum2;
    if (count == 0)
        return 0;
    return RoundHalfEven(static_cast<double>(bnum1 * bwid1 + bnum2 * bwid2) / count);
}

int VBaseRectSilencer::NominalGap() const
{
    // With side baffles the walls also bound a gap, so n baffles leave n + 1 spaces; without them,
    // n spaces. Only the bnum1 baffles are counted here.
    const int spaces = numbaffleside > 0 ? bnum1 + 1 : bnum1;
    if (spaces == 0)
        return 0;
    return RoundHalfEven(static_cast<double>(width - bnum1 * bwid1) / spaces);
}

QString VBaseRectSilencer::NominalBaffleText(const QString& separator) const
{
    return Number(AverageThickness()) + separator + Number(NominalGap());
}

int VBaseRectSilencer::BaffleThicknessOf()
{
    // Without first-kind baffles the product's minimum thickness stands in; otherwise the average
    // less the product's thickness reduction.
    if (bnum1 <= 0)
        return minthickness;
    return AverageThickness() - BaffleThicknessReduction;
}

int VBaseRectSilencer::Gap()
{
    const int spaces = numbaffleside > 0 ? bnum1 + 1 : bnum1;
    // Uses bwid1 less the reduction and overwrites baffledistance, so any value set by SetGap
    // lasts only until the next call. Example: width 1200, four 200 mm baffles, no reduction: 400
    // / 5 = 80 with side baffles, 400 / 4 = 100 without.
    baffledistance =
        spaces <= 0
            ? 0
            : RoundHalfEven(static_cast<double>(width - (bwid1 - BaffleThicknessReduction) * bnum1) / spaces);
    return baffledistance;
}

void VBaseRectSilencer::SetGap(int s)
{
    baffledistance = s;
}

double VBaseRectSilencer::InletAreaRatio()
{
    if (width <= 0)
        return 0;
    // Open fraction of the width at the inlet, using the full average thickness (thickness plus
    // reduction back). Width 1000 with three 200 mm baffles gives 1 − 600 / 1000 = 0.4.
    return 1.0 - static_cast<double>(BaffleThicknessOf() + BaffleThicknessReduction) * bnum1 / width;
}

double VBaseRectSilencer::ExpansionAreaRatio()
{
    if (width <= 0)
        return 0;
    // The expansion ratio subtracts the reduction a second time, so with a reduction it is larger
    // than the inlet ratio.
    return 1.0 - static_cast<double>(BaffleThicknessOf() - BaffleThicknessReduction) * bnum1 / width;
}

double VBaseRectSilencer::FrictionAreaRatio()
{
    if (width <= 0)
        return 0;
    // The friction ratio adds the project's baffle allowance to the reduced thickness.
    return 1.0 - static_cast<double>(BaffleThicknessOf() + BaffleAllowance()) * bnum1 / width;
}

double VBaseRectSilencer::GapVelocity()
{
    const double ratio = InletAreaRatio();
    // A zero ratio returns 0 rather than an infinite velocity; the same guard is used for the
    // expansion and friction velocities below.
    if (flow == 0 || ratio == 0)
        return 0;
    return Velocity() / ratio;
}

double VBaseRectSilencer::ExpansionVelocity()
{
    const double ratio = ExpansionAreaRatio();
    if (flow == 0 || ratio == 0)
        return 0;
    return Velocity() / ratio;
}

double VBaseRectSilencer::FrictionVelocity()
{
    const double ratio = FrictionAreaRatio();
    if (flow == 0 || ratio == 0)
        return 0;
    return Velocity() / ratio;
}

double VBaseRectSilencer::InletLoss()
{
    const double v = GapVelocity();
    // Inlet loss is the blocked fraction times the inlet coefficient kinlet times the dynamic
    // pressure at gap velocity.
    return (1.0 - InletAreaRatio()) * kinlet * HalfDensity * v * v;
}

double VBaseRectSilencer::ExpansionLoss()
{
    const double v = ExpansionVelocity();
    // Expansion loss is the square of the blocked fraction times the dynamic pressure at expansion
    // velocity.
    const double open = 1.0 - ExpansionAreaRatio();
    return open * open * HalfDensity * v * v;
}

double VBaseRectSilencer::FrictionLoss()
{
    // Friction over calclength, the length after the product's length deduction, converted from mm
    // to metres.
    return FrictionLossOver(calclength / 1000.0);
}

double VBaseRectSilencer::FrictionLossOver(double metres)
{
    const int count = bnum1 + bnum2;
    const double v = FrictionVelocity();
    if (count == 0 || v <= 0)
        return 0;
    // Hydraulic diameter of one passage, taken as twice the open width per baffle, in metres.
    const double diameter = 2.0 * (FrictionAreaRatio() * width / count) / 1000.0;
    if (diameter <= 0)
        return 0;
    const double reynolds = v * diameter / KinematicVisc;
    // Explicit friction factor in the Swamee–Jain form, with 0.003 as the roughness term; the drop
    // is then lambda × length / diameter × dynamic pressure.
    const double lg = std::log10(5.74 / std::pow(reynolds, 0.9) + 0.003 / (3.7 * diameter));
    const double lambda = 0.25044 / (lg * lg);
    const double drop = lambda * metres / diameter * HalfDensity * v * v;
    return std::isfinite(drop) ? drop : 0;
}

double VBaseRectSilencer::PressureDrop()
{
    // The three losses are summed, then scaled by pafactor; a non-finite result is stored as 0, so
    // pressure always holds a finite number.
    const double drop = (InletLoss() + ExpansionLoss() + FrictionLoss()) * pafactor;
    pressure = std::isfinite(drop) ? drop : 0;
    return pressure;
}

void VBaseRectSilencer::SetLength(int mm)
{
    VBaseSilencer::SetLength(mm);
    const VHashProduct* record = OwnRecord();
    // calclength follows length1 less the product's deduction; without a product the whole length
    // counts.
    calclength = mm - (record ? record->LengthDeduction : 0);
}

void VBaseRectSilencer::CalcAttenuation(const VHashProduct* record, double)
{
    // Model choice: the given record, else the first library straight product, else DefaultModel.
    // The bend calls this with null to get unrounded straight values for its legs.
    StraightModel model = DefaultModel;
    if (record) {
        model = ModelOf(*record);
    } else if (const VHashProduct* library = LibraryStraightProduct()) {
        model = ModelOf(*library);
    }
    const int t = BaffleThicknessOf();
    // A zero thickness leaves attenuation and cappedbands as they were.
    if (t == 0)
        return;
    const int count = bnum1 + bnum2;
    // Side baffles scale the model by (count + 2) / count to the power of row c, e.g. 4 baffles
    // give 1.5.
    const double factor = numbaffleside > 0 && count > 0 ? static_cast<double>(count + 2) / count : 1.0;
    const double s = Gap();
    const auto& r = model.rows;
    for (std::size_t k = 0; k < BandCount; ++k) {
        const double scale = r[RowK][k] * std::pow(factor, r[RowC][k]) * std::pow(t, r[RowA][k]);
        double reference = scale * std::pow(s, r[RowB][k]);
        // Below the gap threshold G the linear form s × m + i applies. Bands where G is 0 always
        // use the power law.
        if (s < r[RowG][k])
            reference = s * r[RowM][k] + r[RowI][k];
        // Above the linear range the power law holds at the threshold gap.
        if (reference >= 1000)
            reference = scale * std::pow(r[RowG][k], r[RowB][k]);
        // Straight line through (L0, A0) and (Lref, Aref).
        const double span = model.referenceLength - r[RowL0][k];
        // With reference 20, A0 0, L0 −300 and Lref 1200 the span is 1500, so calclength 1800
        // gives 20 + 20 / 1500 × 600 = 28.
        double value = reference;
        if (span != 0)
            value += (reference - r[RowA0][k]) / span * (calclength - model.referenceLength);
        if (std::isnan(value))
            value = 0;
        // The capped flag is taken before clamping, so it marks bands whose model value exceeded
        // the cap.
        cappedbands[k] = value > AttenuationCap;
        value = std::min(value, AttenuationCap);
        // Only a given record's result is rounded; library and default results stay unrounded so
        // differences taken from them keep their fractions.
        attenuation[k] = record ? RoundHalfEven(value) : value;
    }
}

void VBaseRectSilencer::GenerationFromRows(double v, const RealSpectrum& slope, const RealSpectrum& intercept)
{
    // Face area in m²; its level 10·log10(area) is added to each band, e.g. 1.2 m × 0.6 m gives
    // −1.43 dB.
    const double area = width * static_cast<double>(height) / 1e6;
    // The negated tests also reject NaN; soundgeneration is then left unchanged.
    if (!(v > 0) || !(area > 0))
        return;
    const double areaLevel = 10.0 * std::log10(area);
    for (std::size_t k = 0; k < BandCount; ++k)
        soundgeneration[k] = RoundHalfEven(slope[k] * std::log10(v) + intercept[k] + areaLevel);
}

void VBaseRectSilencer::Calculate()
{
    const VHashProduct* record = OwnRecord();
    if (flow == 0 || !record)
        return;
    // Supply uses the supply generation velocity with rows 0 and 1, exhaust uses the gap velocity
    // with rows 2 and 3; any other side leaves soundgeneration unchanged.
    const SystemSide system = CurrentSystemSide();
    const auto& rows = record->CalcData.GenerationRows;
    if (system == SystemSide::Supply)
        GenerationFromRows(SupplyGenerationVelocity(), rows[0], rows[1]);
    else if (system == SystemSide::Exhaust)
        GenerationFromRows(GapVelocity(), rows[2], rows[3]);
}

void VBaseRectSilencer::AssignProduct(const VHashProduct* record)
{
    if (!record)
        return;
    // A null record changes nothing; otherwise the base assignment runs first, then the
    // rectangular fields are copied from the record.
    VBaseSilencer::AssignProduct(record);
    numbaffleside = record->SideBaffles;
    BaffleThicknessReduction = record->ThicknessReduction;
    codeprefix = record->CodePrefix;
    baffleshapechar = record->BaffleShapeText;
    minthickness = record->MinBaffleThickness;
    maxthickness = record->MaxBaffleThickness;
    roundinletproduct = IsRoundInletProduct(record->ProductId);
    const VProjectState* project = CurrentState();
    // The project's inlet coefficient overrides the product's only for round-inlet products and
    // only when it differs; that case also sets baffleshapechanged, which adds baffleshapechar to
    // names and model text.
    const double coefficient = project ? project->InletCoefficient : record->InletLossFactor;
    if (roundinletproduct && coefficient != record->InletLossFactor) {
        kinlet = coefficient;
        baffleshapechanged = true;
    } else {
        kinlet = record->InletLossFactor;
        baffleshapechanged = false;
    }
    // Uses the current length1; SetLength keeps calclength in step when the length changes later.
    calclength = length1 - record->LengthDeduction;
}

int VBaseRectSilencer::Price()
{
    const VHashProduct* record = OwnRecord();
    if (!record) {
        // Without a product the price is 1, not 0.
        price = 1;
    } else if (record->ProductId == SizedRectProductId) {
        // Sized family formula: bnum1 = 4, height 600, length1 1500, width 1200 gives 4 × 1793.88
        // + 1.5 × 2194.9 = 10467.87, rounded to 10468.
        price = RoundHalfEven(bnum1 * (height * 1.9179 + 643.14) +
                              (length1 / 1000.0) * (width * static_cast<double>(height) * 0.0015 + 1114.9));
    } else {
        // VPriceCalc sees only the first baffle kind; it returns 0 for missing height, length or
        // product group, and the price is then 0.
        VPriceCalc calc;
        calc.ProductGroup = record->ProductGroup;
        calc.Width = width;
        calc.Height = height;
        calc.Length = length1;
        calc.BaffleCount = bnum1;
        calc.BaffleThickness = bwid1;
        calc.SideBaffleLayers = numbaffleside;
        price = RoundHalfEven(calc.CalculatePrice(3));
    }
    return price;
}

QString VBaseRectSilencer::ProductName()
{
    const QString w = Number(width);
    const QString h = Number(height);
    const QString l = Number(length1);
    QString text = productname;
    // Any name holding "KWMP" is reset to the fixed template before the placeholders are filled.
    if (text.contains(QLatin1String("KWMP")))
        text = QStringLiteral("KWMP W H L C");
    text = ReplaceFirst(text, QStringLiteral("Bt/Bd"), NominalBaffleText(QStringLiteral("/")));
    // Each placeholder form is replaced at its first occurrence only, tried from the run-together
    // form to the dash-separated form.
    text = ReplaceFirst(text, QStringLiteral("WHLC"), w + h + l + code);
    text = ReplaceFirst(text, QStringLiteral("W H L C"), QStringList{w, h, l, code}.join(QLatin1Char(' ')));
    text = ReplaceFirst(text, QStringLiteral("W H L"), QStringList{w, h, l}.join(QLatin1Char(' ')));
    text = ReplaceFirst(text, QStringLiteral("W-H-L-C"), QStringList{w, h, l, code}.join(QLatin1Char('-')));
    if (!cleanoption.isEmpty()) {
        // The clean option is removed from inside the name and appended at the end after " -".
        text = ReplaceFirst(text, QLatin1Char('-') + cleanoption, QString());
        text += QStringLiteral(" -") + cleanoption;
    }
    // The 'r' test keeps the shape letter from being appended when the name already ends in it.
    if (baffleshapechanged && !text.endsWith(QLatin1Char('r')))
        text += QLatin1Char(' ') + baffleshapechar;
    productname = text;
    return productname;
}

QString VBaseRectSilencer::ModelText()
{
    // The shape letter is added only when the inlet coefficient was changed.
    return baffleshapechanged ? ModelName() + baffleshapechar : ModelName();
}

void VBaseRectSilencer::BuildAcadText()
{
    VBaseSilencer::BuildAcadText();
    // Subclasses append after this call and read baffletxt, so the base call must come first.
    baffletxt = NominalBaffleText(QStringLiteral(" "));
}

void VBaseRectSilencer::TakeArrangement(const VCodeObj& arrangement)
{
    code = arrangement.name;
    bnum1 = arrangement.count;
    bwid1 = arrangement.thickness;
    bnum2 = arrangement.count2;
    bwid2 = arrangement.thickness2;
}

int VBaseRectSilencer::MinBaffleCount(int thickness)
{
    const VHashProduct* record = OwnRecord();
    const int maxGap = record ? record->CalcData.MaxGap : 0;
    if (thickness + maxGap <= 0)
        return 0;
    // First estimate of the count: width over thickness plus maximum gap, rounded away from zero.
    int n = RoundAway(static_cast<double>(width) / (thickness + maxGap));
    if (maxthickness == 400) {
        // Heavy baffles: the fewest baffles whose gaps, counted with the walls, stay within the maximum.
        while (n > 0 && RoundHalfEven(static_cast<double>(width - n * thickness) / (n + 1)) <= maxGap)
            --n;
        n += 1;
    }
    return n;
}

int VBaseRectSilencer::AddArrangements(VCodeList& list, int thickness, int start)
{
    if (thickness > maxthickness)
        return 0;
    const VHashProduct* record = OwnRecord();
    const int minGap = record ? record->CalcData.MinGap : 0;
    const int maxGap = record ? record->CalcData.MaxGap : 0;
    if (thickness + minGap <= 0)
        return start;
    const int from = MinBaffleCount(thickness);
    // The largest count is the one whose gaps still hold the minimum gap, truncated toward zero.
    const int to = TruncTowardZero(static_cast<double>(width) / (thickness + minGap));
    if (to < from)
        return start;
    const bool side = numbaffleside > 0;
    int number = start;
    for (int n = from; n <= to; ++n) {
        // The number advances for every count in the range, including skipped ones, so an
        // arrangement's code does not depend on which others pass the checks.
        ++number;
        if (thickness < minthickness || n == 0)
            continue;
        const int s = GapWidth(width, thickness, n);
        // With side baffles a gap at or below the minimum is dropped; without them a gap above the
        // maximum is dropped.
        if (side ? s <= minGap : s > maxGap)
            continue;
        VCodeObj arrangement;
        arrangement.id = number;
        arrangement.count = n;
        arrangement.thickness = thickness;
        arrangement.gap = s;
        arrangement.name = codeprefix;
        // The prefix and number are separated by a blank only with side baffles or a non-empty
        // prefix, e.g. number 7 gives "07" alone.
        if (side || !codeprefix.isEmpty())
            arrangement.name += QLatin1Char(' ');
        arrangement.name += ArrangementNumber(number);
        list.push_back(arrangement);
    }
    return number;
}

void VBaseRectSilencer::BuildArrangements(VCodeList& list)
{
    if (width <= 0)
        return;
    int number = 0;
    // Eight thicknesses, 50 to 400 mm in 50 mm steps; numbering continues from one thickness to
    // the next.
    for (int thickness = 50; thickness <= 400; thickness += 50)
        number = AddArrangements(list, thickness, number);
}

void VBaseRectSilencer::CopySilencerFieldsTo(VBaseSilencer& target) const
{
    VBaseSilencer::CopySilencerFieldsTo(target);
    // A target that is not rectangular gets only the base fields.
    auto* rect = dynamic_cast<VBaseRectSilencer*>(&target);
    if (!rect)
        return;
    rect->width = width;
    rect->height = height;
    rect->code = code;
    rect->codeType = codeType;
    rect->bnum1 = bnum1;
    rect->bwid1 = bwid1;
    rect->bnum2 = bnum2;
    rect->bwid2 = bwid2;
    rect->numbaffleside = numbaffleside;
    rect->BaffleThicknessReduction = BaffleThicknessReduction;
    rect->codeprefix = codeprefix;
    rect->minthickness = minthickness;
    rect->maxthickness = maxthickness;
    rect->baffletxt = baffletxt;
    rect->cleanoption = cleanoption;
    rect->calclength = calclength;
    rect->baffleshapechar = baffleshapechar;
    rect->roundinletproduct = roundinletproduct;
    rect->baffledistance = baffledistance;
    rect->baffleshapechanged = baffleshapechanged;
    rect->gapsized = gapsized;
}

QString VBaseRectSilencer::WriteExchangeRecord(const QString& fileText)
{
    return VBaseSilencer::WriteExchangeRecord(fileText) +
           ExchangeLine(QStringLiteral("GEOM"), QStringLiteral("R"));
}

void VBaseRectSilencer::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseSilencer::WriteXml(document, element);
    // The thickness reduction is written from the product record, and only when one is assigned.
    if (const VHashProduct* record = OwnRecord())
        componentxml::WriteText(document, element, "BaffleThicknessReduction",
                                Number(record->ThicknessReduction));
    componentxml::WriteText(document, element, "width", Number(width));
    componentxml::WriteText(document, element, "height", Number(height));
    componentxml::WriteText(document, element, "baffledistance", Number(baffledistance));
    componentxml::WriteText(document, element, "baffletxt", baffletxt);
    componentxml::WriteText(document, element, "cleanoption", cleanoption);
    componentxml::WriteText(document, element, "numbaffleside", Number(numbaffleside));
    componentxml::WriteText(document, element, "bnum1", Number(bnum1));
    componentxml::WriteText(document, element, "bnum2", Number(bnum2));
    componentxml::WriteText(document, element, "bwid1", Number(bwid1));
    componentxml::WriteText(document, element, "bwid2", Number(bwid2));
    componentxml::WriteText(document, element, "calclength", Number(calclength));
    componentxml::WriteText(document, element, "code", code);
    componentxml::WriteText(document, element, "codeType", codeType);
    componentxml::WriteText(document, element, "baffleshapechanged",
                            baffleshapechanged ? QStringLiteral("yes") : QStringLiteral("no"));
    componentxml::WriteText(document, element, "baffleshapechar", baffleshapechar);
}

void VBaseRectSilencer::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseSilencer::ReadXml(element, context);
    componentxml::ReadInteger(element, "BaffleThicknessReduction", BaffleThicknessReduction);
    componentxml::ReadInteger(element, "width", width);
    componentxml::ReadInteger(element, "height", height);
    componentxml::ReadInteger(element, "baffledistance", baffledistance);
    componentxml::ReadText(element, "baffletxt", baffletxt);
    componentxml::ReadText(element, "cleanoption", cleanoption);
    componentxml::ReadInteger(element, "numbaffleside", numbaffleside);
    componentxml::ReadInteger(element, "bnum1", bnum1);
    componentxml::ReadInteger(element, "bnum2", bnum2);
    componentxml::ReadInteger(element, "bwid1", bwid1);
    componentxml::ReadInteger(element, "bwid2", bwid2);
    componentxml::ReadInteger(element, "calclength", calclength);
    componentxml::ReadText(element, "code", code);
    const int version = context.FileVersion;
    // codeType is read only from version 1.3 and baffleshapechanged only from 1.4; older files
    // keep the current values.
    if (version >= 13)
        componentxml::ReadText(element, "codeType", codeType);
    if (version >= 14)
        baffleshapechanged =
            componentxml::Child(element, "baffleshapechanged").text() == QLatin1String("yes");
    // Marks the silencer as read from a file; VRectSilencer::PressureDrop then returns the stored
    // pressure without recomputing.
    loaded = true;
}

// ---- VRectSilencer ----

VRectSilencer::VRectSilencer()
{
    classtype = QStringLiteral("VRectSilencer");
}

bool VRectSilencer::HasSizedRectRecord() const
{
    const VHashProduct* record = OwnRecord();
    return record && IsSizedRectFamily(record->ProductId);
}

double VRectSilencer::PressureDrop()
{
    // A silencer read from a file keeps its stored pressure; with no product 0 is returned and
    // pressure is not updated.
    if (loaded)
        return pressure;
    if (!OwnRecord())
        return 0;
    if (!HasSizedRectRecord())
        return VBaseRectSilencer::PressureDrop();
    const double v = Velocity();
    // The sized family uses face velocity, not gap velocity, times its loss coefficient and
    // pafactor.
    const double drop = HalfDensity * v * v * LossCoefficient() * pafactor;
    pressure = std::isfinite(drop) ? drop : 0;
    return pressure;
}

QString VRectSilencer::ProductName()
{
    const int id = AssignedProductId();
    const QString w = Number(width);
    const QString h = Number(height);
    const QString l = Number(length1);
    // Round-inlet products, a range of code-named products and the sized family each get a fixed
    // name layout; every other product uses the base placeholder template.
    if (id == RoundInletProductId) {
        QString text = QStringList{ModelName(), NominalBaffleText(QStringLiteral("/")), w, h, l, code}.join(
            QLatin1Char(' '));
        if (baffleshapechanged && !text.endsWith(QLatin1Char('r')))
            text += QLatin1Char(' ') + baffleshapechar;
        productname = text;
    } else if (id >= FirstCodeNamedRectProductId && id <= LastCodeNamedRectProductId) {
        productname = QStringList{ModelName(), w, h, l, code}.join(QLatin1Char(' '));
    } else if (IsSizedRectFamily(id)) {
        productname =
            QStringList{ModelName(), NominalBaffleText(QStringLiteral(" ")), w, h, l}.join(QLatin1Char(' '));
    } else {
        return VBaseRectSilencer::ProductName();
    }
    return productname;
}

void VRectSilencer::Calculate()
{
    if (HasSizedRectRecord())
        CalculateSized();
    else
        VBaseRectSilencer::Calculate();
}

void VRectSilencer::CalcAttenuation(const VHashProduct* record, double value)
{
    if (!record || !IsSizedRectFamily(record->ProductId)) {
        VBaseRectSilencer::CalcAttenuation(record, value);
        return;
    }
    // A positive value is used as the gap and the band values stay unrounded; otherwise the
    // computed gap is used and the values are rounded.
    const double c = value > 0 ? value : Gap();
    for (int k = 0; k < BandCount; ++k) {
        const double a = SizedAttenuation(k, c);
        attenuation[static_cast<std::size_t>(k)] = value > 0 ? a : RoundHalfEven(a);
        // Sized bands count as capped when they reach the sized cap, equality included.
        cappedbands[static_cast<std::size_t>(k)] = a >= SizedAttenuationCap;
    }
}

void VRectSilencer::BuildAcadText()
{
    VBaseRectSilencer::BuildAcadText();
    acad += QStringLiteral(" %1 %2 %3 %4").arg(baffletxt).arg(width).arg(height).arg(length1);
}

QString VRectSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseRectSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMP"));
    record += ExchangeLine(QStringLiteral("OBJID"), QStringLiteral("72"));
    record += ExchangeLine(QStringLiteral("A1"), Number(width));
    record += ExchangeLine(QStringLiteral("B1"), Number(height));
    return record;
}

// ---- VRectOffsetSilencer ----

VRectOffsetSilencer::VRectOffsetSilencer()
{
    classtype = QStringLiteral("VRectOffsetSilencer");
}

QString VRectOffsetSilencer::WriteExchangeRecord(const QString& fileText)
{
    QString record = VBaseRectSilencer::WriteExchangeRecord(fileText);
    record += ExchangeLine(QStringLiteral("ICON"), QStringLiteral("#DMP"));
    // With side baffles the object id becomes 74; without them it matches the straight silencer's
    // 72.
    record += ExchangeLine(QStringLiteral("OBJID"),
                           numbaffleside > 0 ? QStringLiteral("74") : QStringLiteral("72"));
    record += ExchangeLine(QStringLiteral("A1"), Number(width));
    record += ExchangeLine(QStringLiteral("B1"), Number(height));
    return record;
}

void VRectOffsetSilencer::BuildAcadText()
{
    VBaseRectSilencer::BuildAcadText();
    // With side baffles the drawing text also carries spare, the total baffle count and the width
    // plus 200.
    if (numbaffleside > 0)
        acad += QStringLiteral(" %1 %2 %3 %4 %5 %6 %7")
                    .arg(baffletxt)
                    .arg(spare)
                    .arg(bnum1 + bnum2)
                    .arg(width + 200)
                    .arg(width)
                    .arg(height)
                    .arg(length1);
    else
        acad += QStringLiteral(" %1 %2 %3 %4").arg(baffletxt).arg(width).arg(height).arg(length1);
}

void VRectOffsetSilencer::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseRectSilencer::WriteXml(document, element);
    componentxml::WriteText(document, element, "outerwidth", Number(outerwidth));
}

void VRectOffsetSilencer::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseRectSilencer::ReadXml(element, context);
    componentxml::ReadInteger(element, "outerwidth", outerwidth);
}

void VRectOffsetSilencer::CopySilencerFieldsTo(VBaseSilencer& target) const
{
    VBaseRectSilencer::CopySilencerFieldsTo(target);
    if (auto* offset = dynamic_cast<VRectOffsetSilencer*>(&target)) {
        offset->outerwidth = outerwidth;
        offset->spare = spare;
    }
}

std::unique_ptr<VBaseRectSilencer> CreateRectSilencer(const QString& className)
{
    if (className == QLatin1String("VRectSilencer"))
        return std::make_unique<VRectSilencer>();
    if (className == QLatin1String("VRectOffsetSilencer"))
        return std::make_unique<VRectOffsetSilencer>();
    // Both bend class names create the same bend class; an unknown name gives nullptr.
    if (className == QLatin1String("VRectBendSilencer") ||
        className == QLatin1String("VRectBendOffsetSilencer"))
        return std::make_unique<VRectBendSilencer>();
    return nullptr;
}

} // namespace zs
