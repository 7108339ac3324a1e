#pragma once

// Products and the fixture shared by the search tests: a project in its own
// settings folder, a store the test fills, the messages the search reports
// and short language texts ("T" + number) for the refusals.

#include "selection/search.h"

#include "acoustics/languagetext.h"
#include "acoustics/messagesink.h"
#include "components/basesilencer.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "library/hashtable.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"

#include "core/components/rectfixture.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zs::test {

// A measured straight circular silencer of one diameter and length with
// `att` dB in every band, 10 Pa at 100 l/s and 40 Pa at 200 l/s (times
// `pressureScale`) and little regenerated sound.
inline VHashProduct Measured(std::int32_t id, int diameter, int length, double att = 20, int price = 100,
                             const QString& variant = QStringLiteral("Safe"),
                             const QString& className = QStringLiteral("VCircSilencer"))
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = className;
    p.ModelName = QStringLiteral("ZM");
    p.ProductName = QStringLiteral("ZM%1 %2-%3").arg(id).arg(diameter).arg(length);
    p.ConnectionVariant = variant;
    p.Price = static_cast<std::int16_t>(price);
    p.Attenuation.fill(att);
    TMeasure m;
    m.ConnectionSizes = {diameter, 0, 0, 0, 0, 0};
    m.OuterSizes1 = {diameter + 100.0, 0, 0, 0, 0, 0};
    m.Lengths = {static_cast<double>(length), 0, 0, 0, 0, 0};
    p.Measures = {m};
    p.FlowPoint1 = 100;
    p.FlowPoint2 = 200;
    p.PressurePoint1 = 10;
    p.PressurePoint2 = 40;
    p.CalcData.GenerationRows[4].fill(10);
    p.CalcData.GenerationRows[5].fill(5);
    return p;
}

// A sized circular family with these standard lengths (all coefficient rows 0:
// attenuation L + 1 dB below 1 kHz, 10 L above, L in metres).
inline VHashProduct SizedCirc(std::int32_t id, std::array<std::int32_t, 10> lengths,
                              const QString& variant = QStringLiteral("Safe"))
{
    VHashProduct p;
    p.ProductId = id;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("ZS");
    p.ProductName = QStringLiteral("ZS");
    p.ConnectionVariant = variant;
    p.CalcData.StandardLengths = lengths;
    p.CalcData.GenerationRows[4].fill(10);
    p.CalcData.GenerationRows[5].fill(5);
    return p;
}

// The sized rectangular family built from 500 x 300 mm in lengths of 500 to 2000 mm.
inline VHashProduct SizedRect(std::int32_t id = 111935)
{
    VHashProduct p = SizedRectProduct(id);
    p.CalcData.StandardLengths = {500, 1000, 1500, 2000, 0, 0, 0, 0, 0, 0};
    p.CalcData.Reserved = {500, 300, 0, 0, 0, 0};
    p.ConnectionVariant = QStringLiteral("Safe");
    return p;
}

// A rectangular bend with standard legs of 150 to 1000 mm.
inline VHashProduct Bend(std::int32_t id = 32101,
                         const QString& className = QStringLiteral("VRectBendSilencer"))
{
    VHashProduct p = RectProduct(id, className);
    p.ModelName = QStringLiteral("ZKB");
    p.ProductName = QStringLiteral("ZKB W H L1 L2 C");
    p.CalcData.StandardLengths = {150, 300, 500, 1000, 0, 0, 0, 0, 0, 0};
    return p;
}

// A room's supply chain: a fan of 150 l/s, 2 m of 315 mm duct and the room marker.
inline void AppendFanDuctAndRoom(VBaseList& chain)
{
    auto fan = std::make_unique<VFanObject>();
    fan->airdirection = 1;
    fan->flow = 150;
    fan->lwpressuresideroom = {66, 68, 70, 71, 69, 66, 62, 58};
    chain.Append(std::move(fan));
    auto duct = std::make_unique<VCircStraight>();
    duct->d1 = duct->d2 = 315;
    duct->SetLength(2000);
    duct->flow = 150;
    chain.Append(std::move(duct));
    chain.Append(std::make_unique<VDummyLocal>());
}

// Language texts: "T" + number for the texts the searches report.
class ShortTexts
{
public:
    explicit ShortTexts(const TempFolder& folder)
    {
        QByteArray lines;
        for (const int id :
             {4554, 13130, 14760, 14770, 14780, 14790, 15290, 21280, 21510, 21520, 21530, 21590})
            lines += QByteArray::number(id) + "\tT" + QByteArray::number(id) + "\n";
        folder.write(QStringLiteral("texts.txt"), lines);
        LoadLanguageTexts(folder.path(QStringLiteral("texts.txt")));
    }
    ~ShortTexts() { LoadLanguageTexts(QString()); }
    ShortTexts(const ShortTexts&) = delete;
    ShortTexts& operator=(const ShortTexts&) = delete;
};

struct SearchFixture : ::testing::Test
{
    TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    ShortTexts texts{folder};
    VProject project;
    ScopedCurrentProject current{project};
    tStringHash store{2000};
    CapturedMessages messages;

    // Selection by sound power at supply placement, dB(A), no pressure limit.
    void SetUp() override
    {
        project.CalcMode = CalculationMode::SoundPower;
        project.SetNoiseUnit(QStringLiteral("dB(A)"));
        StorePlacement(project, PlacementCode::Supply, SelectionWindow::SoundPower);
        project.LwBefore = {70, 70, 70, 70, 70, 70, 70, 70};
        project.AirFlow = 150;
    }

    void Add(const VHashProduct& product)
    {
        store.Add(ProductKey(product), std::make_unique<VHashProduct>(product));
    }

    // Every candidate of a list as a silencer, in list order.
    static std::vector<VBaseSilencer*> Silencers(const VBaseList& list)
    {
        std::vector<VBaseSilencer*> result;
        for (const auto& c : list)
            result.push_back(dynamic_cast<VBaseSilencer*>(c.get()));
        return result;
    }
};

} // namespace zs::test
