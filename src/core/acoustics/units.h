#pragma once

#include <QString>

namespace zs {

// Factors of the units the user can choose. Internally flow is l/s, velocity m/s, pressure Pa
// and lengths mm: a shown value is the internal value divided by the factor, an entered value
// is multiplied by it. A unit name the program does not know gives 1 (no conversion).

// "l/s", "m3/h" (also written "m³/h"), "cfm".
double FlowUnitFactor(const QString& unit);
// "m/s", "fpm".
double VelocityUnitFactor(const QString& unit);
// "Pa", "In WG".
double PressureUnitFactor(const QString& unit);
// "mm", "inch".
double LengthUnitFactor(const QString& unit);

} // namespace zs
