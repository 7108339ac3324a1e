// Recomputing a project's chains from the components' products and stored
// inputs, against carrying the stored values along.

#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "library/hashtable.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/recalc.h"
#include "project/settings.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <memory>

namespace zs {
namespace {

const QString FanKey = QStringLiteral("FAN-1");
const QString DiffuserKey = QStringLiteral("5001:1:0:0:0:0");
const QString MissingDamperKey = QStringLiteral("404:0:0:0:0:0");

std::unique_ptr<VHashProduct> FanProduct()
{
    auto p = std::make_unique<VHashProduct>();
    p->ProductId = 1;
    p->KeyText = FanKey;
    p->NominalFlow = 300;
    p->Spectra[0] = {84, 88, 90, 89, 87, 84, 80, 75};
    return p;
}

// One curve: 0.004 q² Pa and 10 + 20 lg q dB in total; 2 dB attenuation.
std::unique_ptr<VHashProduct> DiffuserProduct()
{
    auto p = std::make_unique<VHashProduct>();
    p->ProductId = 5001;
    p->KeyPartA = 1;
    p->ClassName = QStringLiteral("VCircDiffusorCirc");
    p->ProductName = QStringLiteral("TDC 160");
    p->NominalFlow = 80;
    p->NominalPressure = 25;
    p->Attenuation = {2, 2, 2, 2, 2, 2, 2, 2};
    TCurve curve;
    curve.CurveId = 1;
    curve.PressureCoefficient = 0.004;
    curve.TotalIntercept = 10;
    curve.TotalSlope = 20;
    curve.BandCorrection = {-2, -1, 0, -3, -6, -9, -12, -15};
    p->Curves = {curve};
    return p;
}

// A supply chain as a project file gives it: values that no longer agree with
// the products and the components' own formulas, and no products attached.
class RecomputeTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    tStringHash fans{FanCapacity};
    tStringHash terminals{TerminalCapacity};
    ProductStores stores{{QLatin1String(FanFileName), &fans}, {QLatin1String(TerminalFileName), &terminals}};

    VFanObject* fan = nullptr;
    VCircStraight* duct = nullptr;
    VCircDamper* damper = nullptr;
    VCircDiffusorCirc* diffuser = nullptr;

    void SetUp() override
    {
        fans.AddProduct(FanKey, FanProduct());
        terminals.AddProduct(DiffuserKey, DiffuserProduct());

        auto newFan = std::make_unique<VFanObject>();
        newFan->hkey = FanKey;
        newFan->airdirection = 1;
        newFan->flow = 200;
        newFan->lwpressuresideroom = {50, 50, 50, 50, 50, 50, 50, 50};
        fan = static_cast<VFanObject*>(project.SupplyChain.Append(std::move(newFan)));

        auto newDuct = std::make_unique<VCircStraight>();
        newDuct->d1 = newDuct->d2 = 250;
        newDuct->length1 = 3000;
        newDuct->flow = 200;
        newDuct->attenuation.fill(9);
        duct = static_cast<VCircStraight*>(project.SupplyChain.Append(std::move(newDuct)));

        auto newDamper = std::make_unique<VCircDamper>();
        newDamper->hkey = MissingDamperKey;
        newDamper->label = QStringLiteral("D1");
        newDamper->flow = 200;
        newDamper->pressure = 30;
        newDamper->attenuation.fill(1);
        damper = static_cast<VCircDamper*>(project.SupplyChain.Append(std::move(newDamper)));

        auto newDiffuser = std::make_unique<VCircDiffusorCirc>();
        newDiffuser->hkey = DiffuserKey;
        newDiffuser->flow = 100;
        newDiffuser->pressure = 500;
        newDiffuser->attenuation.fill(7);
        diffuser = static_cast<VCircDiffusorCirc*>(project.SupplyChain.Append(std::move(newDiffuser)));

        project.SupplyChain.Append(std::make_unique<VDummyLocal>());
    }
};

TEST_F(RecomputeTest, CarryingKeepsTheStoredValues)
{
    RecalculateProject(project);
    EXPECT_EQ(fan->lwpressuresideroom[0], 50);
    EXPECT_EQ(duct->attenuation[3], 9);
    EXPECT_EQ(diffuser->attenuation[0], 7);
    EXPECT_EQ(diffuser->pressure, 500);
    EXPECT_EQ(diffuser->soundgeneration[0], 0);
}

TEST_F(RecomputeTest, ComponentsAreComputedFromTheirProductsAndStoredInputs)
{
    const QStringList lines = RecomputeProject(project, stores);

    // The fan's spectra and flow are the product's.
    EXPECT_EQ(fan->lwpressuresideroom, (WholeSpectrum{84, 88, 90, 89, 87, 84, 80, 75}));
    EXPECT_EQ(fan->flow, 300);
    // The duct's attenuation from its own formula.
    VCircStraight fresh;
    fresh.d1 = fresh.d2 = 250;
    fresh.length1 = 3000;
    fresh.CalcAttenuation();
    EXPECT_EQ(duct->attenuation, fresh.attenuation);
    // The diffuser keeps its flow, takes the product's attenuation and curve:
    // 0.004 x 100² = 40 Pa, 10 + 20 lg 100 = 50 dB in total.
    EXPECT_EQ(diffuser->flow, 100);
    EXPECT_EQ(diffuser->attenuation, (RealSpectrum{2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_DOUBLE_EQ(diffuser->pressure, 40);
    EXPECT_EQ(diffuser->soundgeneration, (WholeSpectrum{48, 49, 50, 47, 44, 41, 38, 35}));
    // Each takes its input from the component before it as recomputed.
    for (int k = 0; k < BandCount; ++k)
        EXPECT_DOUBLE_EQ(damper->LwBefore(k), duct->LwAfter(k)) << k;

    // The damper without its product stays as stored and is told; so is the
    // pressure the diffuser's curve does not reach.
    EXPECT_EQ(damper->attenuation[0], 1);
    EXPECT_EQ(damper->pressure, 30);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("supplycomp[2] VCircDamper \"D1\": product \"404:0:0:0:0:0\" is not in "
                             "Damper.dlb; kept as stored"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("supplycomp[3] VCircDiffusorCirc")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("pressure 500 Pa is outside")));
}

TEST_F(RecomputeTest, ComponentsWithoutAProductToTakeStayAsStored)
{
    // A refused product, and a class that needs one without a key.
    terminals.RemoveProduct(DiffuserKey);
    auto other = DiffuserProduct();
    other->ClassName = QStringLiteral("VLowImpulsCirc");
    terminals.AddProduct(DiffuserKey, std::move(other));
    damper->hkey.clear();

    const QStringList lines = RecomputeProject(project, stores);
    EXPECT_EQ(diffuser->attenuation[0], 7);
    EXPECT_EQ(diffuser->pressure, 500);
    EXPECT_EQ(damper->attenuation[0], 1);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("supplycomp[2] VCircDamper \"D1\": no product key; kept as stored"));
    EXPECT_EQ(lines[1],
              QStringLiteral("supplycomp[3] VCircDiffusorCirc \"%1\": product \"5001:1:0:0:0:0\" is a "
                             "VLowImpulsCirc, not a VCircDiffusorCirc; kept as stored")
                  .arg(diffuser->label));
}

} // namespace
} // namespace zs
