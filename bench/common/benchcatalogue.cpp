/*
 * Builds, once per process, an in-memory catalogue of 2,000 products, and puts into a project the
 * search duty for each silencer kind. Helper functions fill VHashProduct records of measured
 * circular or rectangular shape. SyntheticCatalogue adds them to a tStringHash under ProductKey in
 * a fixed order, then pads with straight rectangular silencers until the store counts 2,000.
 * SetUpSearch writes a common sound-power duty and then overrides flow and dimensions per kind.
 * The store is a function-local static: the first call builds it, and every later call returns
 * that same store.
 */
#include "benchcatalogue.h"

#include "library/hashtable.h"
#include "library/product.h"
#include "project/project.h"

#include <memory>

namespace zs::bench {

namespace {

// One product with a single measure; its outer sizes and width are offsets from the diameter (315
// gives 415, 465 and 515). The model name cycles through seven values by id. The price is 100 plus
// id mod 300, so id 200000 costs 300.
VHashProduct MeasuredCircular(int id, const QString& className, int diameter, int length)
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = className;
    p.ModelName = QStringLiteral("ZR%1").arg(id % 7);
    p.ProductName = QStringLiteral("ZR %1-%2").arg(diameter).arg(length);
    p.Description = QString(300, QLatin1Char('d'));
    p.Price = static_cast<std::int16_t>(100 + id % 300);
    p.Attenuation = {2, 4, 8, 14, 20, 18, 12, 8};
    TMeasure m;
    m.ConnectionSizes = {diameter, 0, 0, 0, 0, 0};
    m.OuterSizes1 = {diameter + 100.0, 0, 0, 0, 0, 0};
    m.Lengths = {static_cast<double>(length), 0, 0, 0, 0, 0};
    m.Widths = {diameter + 200.0, 0, 0, 0, 0, 0};
    m.OuterSizes2 = {diameter + 150.0, 0, 0, 0, 0, 0};
    p.Measures = {m};
    p.FlowPoint1 = 100;
    p.FlowPoint2 = 400;
    p.PressurePoint1 = 5;
    p.PressurePoint2 = 80;
    // Only generation rows 4 and 5 are filled; the others keep their default values.
    p.CalcData.GenerationRows[4] = {50, 51, 53, 54, 56, 57, 59, 60};
    p.CalcData.GenerationRows[5] = {5, 2, 0, -4, -8, -12, -18, -24};
    p.CalcData.StandardLengths = {length};
    return p;
}

// Ten eight-band rows shared in shape by every rectangular product. They are returned by value, so
// each product holds its own copy.
std::array<RealSpectrum, 10> RectRows()
{
    return {{
        {0.15, 2.97, 23.76, 363, 4050, 3000, 2160, 1624},
        {1.22, 0.713, 0.5, 0.215, 0, 0, 0, 0},
        {-0.7, -0.524, -0.6, -0.76, -1, -1, -1, -1},
        {-0.21, -0.141, -0.12, -0.76, 0, 0, 0, 0},
        {-300, -300, -100, -300, -200, -100, -350, -350},
        {1, 0, 0, 0, 0, 3, 2, 2},
        {0, 0, 75, 90, 83, 66, 66, 66},
        {0, 0, 0, 0, 0, 0, -0.1875, -0.0625},
        {0, 0, 1000, 1000, 50, 44, 43.375, 28.125},
        {0, 0, 0, 0, -0.1, -0.1, -0.1, -0.1},
    }};
}

// A straight baffle silencer with seven standard lengths. keyPart goes into KeyPartA, which the
// sized variants and the bends use to differ while other fields are the same.
VHashProduct Rectangular(int id, const QString& className, std::int16_t keyPart)
{
    VHashProduct p;
    p.ProductId = id;
    p.KeyPartA = keyPart;
    p.ClassName = className;
    p.ModelName = QStringLiteral("ZK");
    p.ProductName = QStringLiteral("ZK Bt/Bd W H L1 L2 C");
    p.Description = QString(300, QLatin1Char('d'));
    p.CodePrefix = QStringLiteral("K");
    p.MinBaffleThickness = 100;
    p.MaxBaffleThickness = 300;
    p.InletLossFactor = 0.5;
    p.BaffleThickness = 100;
    p.ProductGroup = 131;
    p.CalcData.MinGap = 50;
    p.CalcData.MaxGap = 250;
    p.CalcData.Reserved = {300, 200, 0, 0, 0, 0};
    p.CalcData.RectModel = RectRows();
    p.CalcData.ReferenceLength = 1200;
    p.CalcData.GenerationRows[0] = {50, 51, 53, 54, 56, 57, 59, 60};
    p.CalcData.GenerationRows[1] = {6, 3, 0, -3, -8, -12, -18, -24};
    // Row 2 is a copy of row 0.
    p.CalcData.GenerationRows[2] = p.CalcData.GenerationRows[0];
    p.CalcData.GenerationRows[3] = {7, 4, 1, -2, -7, -11, -17, -23};
    p.CalcData.StandardLengths = {150, 300, 500, 750, 1000, 1500, 2000};
    return p;
}

// The sized rectangular family in a few variants of the same product number.
VHashProduct SizedRectangular(std::int16_t keyPart)
{
    // All four sized variants share ProductId 111935 and differ only in KeyPartA (0 to 3). Their
    // baffle thickness is fixed at 200, with minimum equal to maximum.
    VHashProduct p = Rectangular(111935, QStringLiteral("VRectSilencer"), keyPart);
    p.ProductName = QStringLiteral("ZSA");
    p.MinBaffleThickness = 200;
    p.MaxBaffleThickness = 200;
    p.BaffleThickness = 200;
    p.CalcData.Reserved = {500, 300, 0, 0, 0, 0};
    p.CalcData.StandardLengths = {500, 1000, 1500, 2000, 2500, 3000};
    TCalculationData& c = p.CalcData;
    c.AttenuationLengthOffset = 0.1;
    c.FrictionLengthOffset = 0.05;
    c.InletWidthReduction = 200;
    c.SizedAttenuationRows[0] = {8.4, 30, 127, 569, 79, 90, 84, 70};
    c.SizedAttenuationRows[1] = {-0.25, -0.35, -0.5, -0.7, -0.009, -0.011, -0.013, -0.015};
    c.SizedAttenuationRows[2] = {0, 0, 0, 0, 0, 0.85, 0.8, 0.75};
    c.FrictionFactor = 88082;
    c.FrictionExponent = -2.3219;
    c.InletQuadratic = 1.25;
    c.InletLinear = -2.25;
    c.InletConstant = 1;
    c.SizedGenerationRows[0] = {50, 51.5, 53, 54.5, 56, 57.5, 59, 60.5};
    c.SizedGenerationRows[1] = {6, 3.5, 0, -3.5, -8, -12.5, -18, -24.5};
    // Rows 2 and 3 hold one constant in every band.
    c.SizedGenerationRows[2].fill(0.001);
    c.SizedGenerationRows[3].fill(-0.4);
    c.SizedGenerationRows[4] = {57, 56, 54, 52, 49, 46, 42, 37};
    c.SizedGenerationRows[5] = {50, 51.5, 53, 54.5, 56, 57.5, 59, 60.5};
    c.SizedGenerationRows[6] = {2, 2, 1.5, 1, 1, 0.5, 0.5, 0.5};
    return p;
}

} // namespace

// 2,000 products as a large catalogue holds them: mostly measured circular
// silencers in every size and length, circular bends, the sized families, a
// few rectangular bends and straight baffle silencers.
const tStringHash& SyntheticCatalogue()
{
    // A static initialised by a lambda runs once, even with concurrent first callers, and the
    // store lives until the program exits.
    static const std::unique_ptr<tStringHash> store = [] {
        auto s = std::make_unique<tStringHash>(2000);
        // Each add copies the product into a new heap object whose unique_ptr is passed to the
        // store.
        const auto add = [&](const VHashProduct& p) {
            s->Add(ProductKey(p), std::make_unique<VHashProduct>(p));
        };
        const int diameters[] = {100, 125, 160, 200, 250, 315, 400, 500, 630, 800};
        const int lengths[] = {300, 600, 900, 1200, 1500, 1800, 2100};
        int id = 200000;
        // This loop adds 1,400 measured products with ids 200000 to 201399. The diameter follows i
        // mod 10, so every tenth product is a VRectCircSilencer and all of these have diameter
        // 100. The length changes every ten products (i = 10 to 19 get 600) and wraps after 70, so
        // each size and length pair occurs 20 times.
        for (int i = 0; i < 1400; ++i)
            add(MeasuredCircular(
                id++, i % 10 == 0 ? QStringLiteral("VRectCircSilencer") : QStringLiteral("VCircSilencer"),
                diameters[i % 10], lengths[(i / 10) % 7]));
        // This loop adds 300 bends with ids 201400 to 201699 and lengths from 400 to 850 in steps
        // of 50.
        for (int i = 0; i < 300; ++i)
            add(MeasuredCircular(id++, QStringLiteral("VCircBendSilencer"), diameters[i % 10],
                                 400 + 50 * (i % 10)));
        // Three fixed ids are built with size 0. Their measures are cleared, so they carry only
        // their four standard lengths.
        for (const int sized : {112481, 112529, 112530}) {
            VHashProduct p = MeasuredCircular(sized, QStringLiteral("VCircSilencer"), 0, 0);
            p.Measures.clear();
            p.CalcData.StandardLengths = {1000, 1500, 2000, 3000};
            add(p);
        }
        for (std::int16_t k = 0; k < 4; ++k)
            add(SizedRectangular(k));
        // This loop adds 40 bends with ids 300000 to 300039 and KeyPartA 0 to 39.
        for (std::int16_t k = 0; k < 40; ++k)
            add(Rectangular(300000 + k, QStringLiteral("VRectBendSilencer"), k));
        // If every earlier add counted, 1,747 products are already in, so 253 straight silencers
        // follow with ids from 201700. The loop condition, not a fixed count, makes the total
        // 2,000.
        while (s->ProductCount() < 2000)
            add(Rectangular(id++, QStringLiteral("VRectSilencer"), 0));
        return s;
    }();
    return *store;
}

// A typical duty of each kind: 315 mm at 500 l/s, a 2,000 l/s duct sized
// freely, an 800 x 600 mm bend at 1,500 l/s.
void SetUpSearch(VProject& project, SilencerKind kind)
{
    // Every kind is searched by sound power, at a supply placement, in dB(A).
    project.CalcMode = CalculationMode::SoundPower;
    project.SetNoiseUnit(QStringLiteral("dB(A)"));
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::SoundPower);
    project.SilencerKind = SilencerKindKey(kind);
    project.LwBefore = {72, 74, 73, 70, 68, 65, 61, 56};
    // SumLwBefore is taken from WeightedLwBefore only after the band levels and the noise unit
    // have been set.
    project.SumLwBefore = project.WeightedLwBefore();
    project.TotalLwAfterReq = 50;
    project.MaxPressure = 100;
    project.AirFlow = 500;
    project.ConnectionDim = 315;
    project.L1 = 0;
    // Circ and CircBend keep the common duty of 315 mm at 500 l/s with L1 0. Rect raises the flow
    // and sets L1. RectBend also sets width, height and L2, which no other kind touches.
    switch (kind) {
    case SilencerKind::Circ:
    case SilencerKind::CircBend:
        break;
    case SilencerKind::Rect:
        project.AirFlow = 2000;
        project.L1 = 3000;
        break;
    case SilencerKind::RectBend:
        project.AirFlow = 1500;
        project.MaxPressure = 150;
        project.Width = 800;
        project.Height = 600;
        project.L1 = 2000;
        project.L2 = 2000;
        break;
    }
}

} // namespace zs::bench
