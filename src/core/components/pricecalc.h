#pragma once

#include <QString>

namespace zs {

// Price of a rectangular baffle silencer from its product group and dimensions. Fill the
// inputs, then ask CalculatePrice for a price kind; Message() tells why a price is 0.
class VPriceCalc
{
public:
    // Inputs.
    int ProductGroup = 0;     // g
    int Width = 0;            // W, mm
    int Height = 0;           // H, mm
    int Length = 0;           // L, mm
    int BaffleCount = 0;      // n
    int BaffleThickness = 0;  // t, mm; 100, 150, ..., 400 carry a material rate
    int SideBaffleLayers = 0; // s

    // Constants.
    static constexpr double SheetPriceNormal = 3.0;
    static constexpr double SheetPriceLarge = 4.0;
    static constexpr double HourlyRate = 12.0;
    static constexpr double SideBaffleRate = 12.7; // k_s
    static constexpr double BaffleRateP = 8.9;
    static constexpr double BaffleRateQ = 4.96;
    static constexpr double BaffleRateR = 2.48;
    static constexpr double FrameFactorSmall = 0.85;  // W and H both <= 800
    static constexpr double FrameFactorMedium = 0.85; // a side above 800, both <= 2000
    static constexpr double FrameFactorLarge = 0.85;  // a side above 2000
    static constexpr double Margin = 0.466;
    static constexpr double MarkupA = 0.5;
    static constexpr double MarkupB = 0.08;
    static constexpr double MarkupC = 0.08;

    // Group B: 131, 1720, 1721, 1722, 2276. Group A: 133, 1723, 2277.
    static bool IsGroupA(int group);
    static bool IsGroupB(int group);

    // Terms. Groups outside A and B give 0 for the minutes, casing and baffle terms.
    double SheetPrice() const;
    double FrameMinutes() const;
    double BaffleMinutes() const;
    double LabourCost() const;
    double CasingCost() const;
    double SideBaffleCost() const;
    double BaffleCost() const;
    double GroupFactor() const;
    double MarkupFactor() const;

    // Kind 1: cost, 2: with markup, 3: with markup and margin; any other kind gives 0.
    // Without height, length or a known product group the price is 0 and Message() says why.
    double CalculatePrice(int kind);

    const QString& Message() const { return message_; }

private:
    double FrameFactor() const;

    QString message_;
};

} // namespace zs
