#include "acoustics/units.h"

#include <gtest/gtest.h>

namespace zs {
namespace {

TEST(UnitsFactor, KnownNamesAndFallback)
{
    struct Case
    {
        double (*factor)(const QString&);
        QString name;
        double expected;
    };
    const Case cases[] = {
        {FlowUnitFactor, QStringLiteral("l/s"), 1},
        {FlowUnitFactor, QStringLiteral("m3/h"), 0.278},
        {FlowUnitFactor, QString::fromUtf8("m\u00B3/h"), 0.278},
        {FlowUnitFactor, QStringLiteral("cfm"), 0.472},
        {FlowUnitFactor, QStringLiteral("M3/H"), 1},
        {VelocityUnitFactor, QStringLiteral("m/s"), 1},
        {VelocityUnitFactor, QStringLiteral("fpm"), 0.00508},
        {PressureUnitFactor, QStringLiteral("Pa"), 1},
        {PressureUnitFactor, QStringLiteral("In WG"), 249},
        {PressureUnitFactor, QStringLiteral("inWG"), 1},
        {LengthUnitFactor, QStringLiteral("mm"), 1},
        {LengthUnitFactor, QStringLiteral("inch"), 25.4},
        // Names of another quantity or no name at all do not convert.
        {LengthUnitFactor, QStringLiteral("cfm"), 1},
        {FlowUnitFactor, QString(), 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.factor(c.name), c.expected) << c.name.toStdString();
    }
}

} // namespace
} // namespace zs
