#pragma once

// Products and fixture shared by the rectangular silencer tests.

#include "components/rectsilencer.h"

#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/product.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <vector>

namespace zs::test {

// The coefficient rows the model falls back on, in record form.
inline std::array<RealSpectrum, 10> DefaultRectRows()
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
        {},
    }};
}

// A straight baffle silencer: prefix "A", baffles 100 to 300 mm, gaps 50 to
// 250 mm, the default rows with reference length 1200, price group 131.
inline VHashProduct RectProduct(std::int32_t id = 32001,
                                const QString& className = QStringLiteral("VRectSilencer"))
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = className;
    p.ModelName = QStringLiteral("ZBS");
    p.ProductName = QStringLiteral("ZBS Bt/Bd W H L C");
    p.CodePrefix = QStringLiteral("A");
    p.MinBaffleThickness = 100;
    p.MaxBaffleThickness = 300;
    p.InletLossFactor = 0.5;
    p.BaffleThickness = 100;
    p.ProductGroup = 131;
    p.BaffleShapeText = QStringLiteral("r");
    p.CalcData.MinGap = 50;
    p.CalcData.MaxGap = 250;
    p.CalcData.RectModel = DefaultRectRows();
    p.CalcData.ReferenceLength = 1200;
    // Supply and exhaust rows: 10 dB per decade of velocity over 20 (supply) or 25 dB (exhaust).
    p.CalcData.GenerationRows[0] = {10, 10, 10, 10, 10, 10, 10, 10};
    p.CalcData.GenerationRows[1] = {20, 20, 20, 20, 20, 20, 20, 20};
    p.CalcData.GenerationRows[2] = {10, 10, 10, 10, 10, 10, 10, 10};
    p.CalcData.GenerationRows[3] = {25, 25, 25, 25, 25, 25, 25, 25};
    return p;
}

// The sized rectangular family: 200 mm baffles, the gap sized to the requirement.
inline VHashProduct SizedRectProduct(std::int32_t id = 111935)
{
    VHashProduct p = RectProduct(id);
    p.ModelName = QStringLiteral("ZSA");
    p.ProductName = QStringLiteral("ZSA");
    p.CodePrefix = QStringLiteral("S");
    p.MinBaffleThickness = 200;
    p.MaxBaffleThickness = 200;
    p.BaffleThickness = 200;
    p.ProductGroup = 0;
    TCalculationData& c = p.CalcData;
    c.AttenuationLengthOffset = 0.1;
    c.FrictionLengthOffset = 0.2;
    c.InletWidthReduction = 40;
    // a, b, w of the attenuation: a power of the gap below 1000 Hz, an
    // exponential of the gap above.
    c.SizedAttenuationRows[0] = {2, 4, 8, 16, 60, 50, 40, 30};
    c.SizedAttenuationRows[1] = {-0.25, -0.35, -0.5, -0.7, -0.009, -0.011, -0.013, -0.015};
    c.SizedAttenuationRows[2] = {0, 0, 0, 0, 0, 0.85, 0.8, 0.75};
    c.FrictionFactor = 3;
    c.FrictionExponent = -0.9;
    c.InletQuadratic = 0.5;
    c.InletLinear = -0.2;
    c.InletConstant = 0.1;
    c.SizedGenerationRows[0] = {10, 10, 10, 10, 10, 10, 10, 10};
    c.SizedGenerationRows[1] = {30, 29, 28, 27, 26, 25, 24, 23};
    c.SizedGenerationRows[2] = {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001};
    c.SizedGenerationRows[3] = {-0.2, -0.2, -0.2, -0.2, -0.2, -0.2, -0.2, -0.2};
    c.SizedGenerationRows[4] = {50, 49, 48, 47, 46, 45, 44, 43};
    c.SizedGenerationRows[5] = {20, 20, 20, 20, 20, 20, 20, 20};
    c.SizedGenerationRows[6] = {2, 2, 1, 1, 1, 0, 0, 0};
    return p;
}

// A project in selection mode 0, no process-wide stores, the allowance at 4 mm.
struct RectFixture : ::testing::Test
{
    TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    ScopedStores stores;
    VProject project;
    ScopedCurrentProject current{project};

    void SetUp() override { project.CalcMode = CalculationMode::SoundPower; }

    // Loads these records as the silencer library (the other start-up libraries empty).
    void LoadLibrary(const std::vector<const VHashProduct*>& records)
    {
        folder.write(QLatin1String(SilencerFileName), WriteLibraryRecords(records));
        for (const char* name : {TerminalFileName, DamperFileName, HoodFileName})
            folder.write(QLatin1String(name), WriteLibraryRecords({}));
        CreateStartupStores(false, folder.root() + QStringLiteral("/"));
    }
};

// A silencer of width W with n baffles of thickness t, attenuating over `length` mm.
inline void Arrange(VBaseRectSilencer& s, int width, int count, int thickness, int length = 1200)
{
    s.width = width;
    s.bnum1 = count;
    s.bwid1 = thickness;
    s.SetLength(length);
}

inline QStringList ExchangeLines(const QString& record)
{
    QStringList lines = record.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR";
    lines.removeLast();
    return lines;
}

} // namespace zs::test
