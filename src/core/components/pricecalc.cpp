/*
 * Prices a silencer from its sizes in mm, product group, baffles and side baffles. CalculatePrice
 * first checks height, length and group, leaving a message and returning 0 on the first that
 * fails. Otherwise it sums labour, baffle cost, frame, side baffles and casing, scales the sum by
 * the group factor, then adds markup and margin according to the kind. Only the groups in IsGroupA
 * and IsGroupB have working times, and the part prices are 0 for any other group.
 */
#include "components/pricecalc.h"

namespace zs {

bool VPriceCalc::IsGroupA(int group)
{
    return group == 133 || group == 1723 || group == 2277;
}

bool VPriceCalc::IsGroupB(int group)
{
    return group == 131 || group == 1720 || group == 1721 || group == 1722 || group == 2276;
}

double VPriceCalc::SheetPrice() const
{
    // Either size at its limit is enough: 1600 x 500 takes the large-sheet price.
    return (Width >= 1600 || Height >= 2000) ? SheetPriceLarge : SheetPriceNormal;
}

double VPriceCalc::FrameMinutes() const
{
    // Width 1000 and height 500 give 1500 / 100 * 1.5 = 22.5 minutes; group A adds 10.
    const double minutes = (static_cast<double>(Width) + Height) / 100.0 * 1.5;
    if (IsGroupB(ProductGroup)) {
        return minutes;
    }
    if (IsGroupA(ProductGroup)) {
        return minutes + 10.0;
    }
    return 0;
}

double VPriceCalc::BaffleMinutes() const
{
    double base = 0;
    if (IsGroupB(ProductGroup)) {
        base = 10;
    } else if (IsGroupA(ProductGroup)) {
        base = 25;
    } else {
        return 0;
    }
    const bool wide = Width > 1850;
    const bool longer = Length > 1850;
    // Group A, width 2000, length 1000 and three baffles: only wide holds, so 22 per baffle, 25 +
    // 66 = 91 minutes.
    const double perBaffle = (wide && longer) ? 29 : ((wide || longer) ? 22 : 15);
    return base + BaffleCount * perBaffle;
}

double VPriceCalc::LabourCost() const
{
    return (FrameMinutes() + BaffleMinutes()) / 60.0 * HourlyRate;
}

double VPriceCalc::CasingCost() const
{
    const double w = Width;
    const double h = Height;
    const double l = Length;
    const double s = SheetPrice();
    switch (ProductGroup) {
    case 131:
    case 1720:
    case 1722:
    case 2276:
        // Sizes in mm, so / 1e6 gives m²: length 1000, width 500 and height 300 give 1.6 m², times
        // 1.2 times the sheet price.
        return s * (l * (w + h) * 2 / 1e6) * 1.2;
    case 1721:
        return s * (l * (w + h) * 2 / 1e6) * 1.2 * 1.3;
    default:
        break;
    }
    if (IsGroupA(ProductGroup)) {
        return (l + w) * (2 * w + 2 * h) / 1e6 * s * 1.3;
    }
    return 0;
}

double VPriceCalc::SideBaffleCost() const
{
    return Height / 1000.0 * (Length - 50.0) / 1000.0 * SideBaffleLayers * 1.2 * SideBaffleRate;
}

namespace {

constexpr double p = VPriceCalc::BaffleRateP;
constexpr double q = VPriceCalc::BaffleRateQ;
constexpr double r = VPriceCalc::BaffleRateR;

// Group B: material rate e and frame rate d by baffle thickness.
struct GroupBRate
{
    int thickness;
    double e;
    double d;
};
// Looked up by exact thickness with no break; each thickness appears once, so at most one row
// matches.
constexpr GroupBRate GroupBRates[] = {
    {100, 2 * p, 0.26},
    {150, p + 12.7, 0.26},
    {200, 2 * p + 4 * r / 3, 0.26},
    {250, 2 * p + q + r / 3, 0.31},
    {300, 2 * p + q + 4 * r / 3, 0.36},
    {350, 2 * p + 2 * q + r / 3, 0.41},
    {400, 2 * p + 2 * q + 4 * r / 3, 0.46},
};

// Group A: material rate f by baffle thickness.
struct GroupARate
{
    int thickness;
    double f;
};
constexpr GroupARate GroupARates[] = {
    {100, 2 * p},         {150, p + 12.7},          {200, 2 * 12.7},      {250, 2 * p + q + r},
    {300, 2 * p + 2 * q}, {350, 2 * p + 2 * q + r}, {400, 2 * p + 3 * q},
};

} // namespace

double VPriceCalc::BaffleCost() const
{
    const double h = Height;
    const double l = Length;
    const double n = BaffleCount;
    const double s = SheetPrice();

    // An unlisted thickness has no material rate. In group B the frame part is scaled by d,
    // which is 0 then, so the whole term vanishes; in group A the frame part stays.
    if (IsGroupB(ProductGroup)) {
        double e = 0;
        double d = 0;
        for (const GroupBRate& rate : GroupBRates) {
            if (rate.thickness == BaffleThickness) {
                e = rate.e;
                d = rate.d;
            }
        }
        // Baffle area h x (l - 50) per baffle at rate e, plus frame length 2h + 2l - 100 at rate
        // d. Height 1000, length 1050 and two baffles of 300 give 2.4 e plus 4 m x 0.36 x 1.2 x 2
        // = 3.456 times the sheet price.
        return h / 1000 * (l - 50) / 1000 * n * 1.2 * e +
               s * ((2 * h / 1000 + (2 * l - 100) / 1000) * d * 1.2) * n;
    }
    if (IsGroupA(ProductGroup)) {
        double f = 0;
        for (const GroupARate& rate : GroupARates) {
            if (rate.thickness == BaffleThickness) {
                f = rate.f;
            }
        }
        const double g = static_cast<double>(Width) + Length;
        return (g - 100) * (h / 1000) / 1000 * n * 1.2 * f +
               ((g - 50) * 2 / 1000 + 2 * h / 1000) * 0.26 * 1.2 * s * n;
    }
    return 0;
}

double VPriceCalc::GroupFactor() const
{
    switch (ProductGroup) {
    case 131:
    case 133:
        return 0.8;
    case 1720:
    case 1721:
    case 1722:
    case 1723:
        return 1.0;
    case 2276:
    case 2277:
        return 0.9;
    default:
        return 1.0;
    }
}

double VPriceCalc::MarkupFactor() const
{
    // The markups compound: A 0.1, B 0.05 and C 0.2 give 1 / 0.8 * 1.1 * 1.05 - 1 = 0.44375.
    return 1 / (1 - MarkupC) * (MarkupA + 1) * (MarkupB + 1) - 1;
}

double VPriceCalc::FrameFactor() const
{
    // Both sizes must fit the bound: 800 x 900 is medium.
    if (Width <= 800 && Height <= 800) {
        return FrameFactorSmall;
    }
    if (Width <= 2000 && Height <= 2000) {
        return FrameFactorMedium;
    }
    return FrameFactorLarge;
}

double VPriceCalc::CalculatePrice(int kind)
{
    // Cleared on every call, so a priced result leaves no message from an earlier failure.
    message_.clear();
    if (Height < 1) {
        message_ = QStringLiteral("You need to state a silencer height to calculate the price...");
        return 0;
    }
    if (Length <= 0) {
        message_ = QStringLiteral("You need to state a silencer length to calculate the price...");
        return 0;
    }
    // Working times exist only for groups A and B; any other group has no price.
    if (!IsGroupA(ProductGroup) && !IsGroupB(ProductGroup)) {
        message_ = QStringLiteral("No price can be calculated for product group %1...").arg(ProductGroup);
        return 0;
    }

    // The perimeter in m times the size factor: 500 x 300 gives 3.2 m.
    const double frame = (4.0 * Width / 1000 + 4.0 * Height / 1000) * FrameFactor();
    double price = LabourCost() + BaffleCost() + frame + SideBaffleCost() + CasingCost();
    price *= GroupFactor();

    // Kind 1 is the net price, 2 adds the markup, and 3 also divides by 1 - Margin; any other kind
    // gives 0 with no message.
    switch (kind) {
    case 1:
        return price;
    case 2:
        return price * (1 + MarkupFactor());
    case 3:
        return price * (1 + MarkupFactor()) / (1 - Margin);
    default:
        return 0;
    }
}

} // namespace zs
