/*
 * Maps the unit names the user can choose to the factors between internal units and shown values.
 * A name not listed here gives 1.
 */
#include "acoustics/units.h"

namespace zs {

double FlowUnitFactor(const QString& unit)
{
    if (unit == u"m3/h" || unit == u"m\u00B3/h") {
        return 0.278;
    }
    if (unit == u"cfm") {
        return 0.472;
    }
    return 1.0;
}

double VelocityUnitFactor(const QString& unit)
{
    return unit == u"fpm" ? 0.00508 : 1.0;
}

double PressureUnitFactor(const QString& unit)
{
    return unit == u"In WG" ? 249.0 : 1.0;
}

double LengthUnitFactor(const QString& unit)
{
    return unit == u"inch" ? 25.4 : 1.0;
}

} // namespace zs
