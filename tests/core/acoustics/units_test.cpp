/*
 * Checks that each unit-factor function maps a unit name to its conversion factor and falls back
 * to 1 for a name it does not match. One parameterised suite runs every case through whichever
 * function the case names.
 */
#include "acoustics/units.h"

#include <gtest/gtest.h>

#include <string>

namespace zs {
namespace {

struct FactorCase
{
    const char* name;
    // The function under test, so one table can cover flow, velocity, pressure and length factors.
    double (*factor)(const QString&);
    QString unit;
    double expected;
};

using UnitsFactor = ::testing::TestWithParam<FactorCase>;

TEST_P(UnitsFactor, KnownNamesAndFallback)
{
    const FactorCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.factor(c.unit), c.expected) << c.unit.toStdString();
}

// Matching is exact in letter case and spacing: "M3/H" and "inWG" fall back to 1. The superscript
// form m³/h is accepted beside m3/h.
const FactorCase FactorCases[] = {
    {"LitresPerSecond", FlowUnitFactor, QStringLiteral("l/s"), 1},
    {"CubicMetresPerHour", FlowUnitFactor, QStringLiteral("m3/h"), 0.278},
    {"CubicMetresPerHourWithSuperscript", FlowUnitFactor, QString::fromUtf8("m\u00B3/h"), 0.278},
    {"CubicFeetPerMinute", FlowUnitFactor, QStringLiteral("cfm"), 0.472},
    {"FlowNameInUpperCase", FlowUnitFactor, QStringLiteral("M3/H"), 1},
    {"MetresPerSecond", VelocityUnitFactor, QStringLiteral("m/s"), 1},
    {"FeetPerMinute", VelocityUnitFactor, QStringLiteral("fpm"), 0.00508},
    {"Pascal", PressureUnitFactor, QStringLiteral("Pa"), 1},
    {"InchesWaterGauge", PressureUnitFactor, QStringLiteral("In WG"), 249},
    {"PressureNameWithoutBlank", PressureUnitFactor, QStringLiteral("inWG"), 1},
    {"Millimetres", LengthUnitFactor, QStringLiteral("mm"), 1},
    {"Inches", LengthUnitFactor, QStringLiteral("inch"), 25.4},
    // Names of another quantity or no name at all do not convert.
    {"NameOfAnotherQuantity", LengthUnitFactor, QStringLiteral("cfm"), 1},
    {"NoName", FlowUnitFactor, QString(), 1},
};
// The empty prefix leaves the suite name bare. The generator makes each case's name field its test
// name, so every name must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(, UnitsFactor, ::testing::ValuesIn(FactorCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zs
