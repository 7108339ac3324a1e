#pragma once

#include "library/product.h"
#include "library/stores.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace zs::test {

// A test fixture that also takes one case of a table as its parameter.
template <typename Fixture, typename Case> struct CasesOf : Fixture, ::testing::WithParamInterface<Case>
{
};

// Names a parameterised case by the `name` field of its parameter.
inline constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// A private temporary folder for files a test writes.
class TempFolder
{
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString root() const { return dir_.path(); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// The process-wide stores loaded from empty start-up libraries in a folder of
// the test's own, which is also the user's data folder. Everything is freed
// and reset when it goes.
struct EmptyStartupStores
{
    EmptyStartupStores();
    ~EmptyStartupStores();
    EmptyStartupStores(const EmptyStartupStores&) = delete;
    EmptyStartupStores& operator=(const EmptyStartupStores&) = delete;

    ScopedStores stores;
    TempFolder folder;
};

// A damper curve with dp = k q^2, given by its two measured points at q1 and q2.
TCurve SquareLawCurve(int id, double k, double q1, double q2);

// A measured sound spectrum at an operating point (flow, pressure).
TSoundPoint SoundPoint(double flow, double pressure, const RealSpectrum& spectrum);

// A measured straight circular silencer, product 20001 "CSA": connection 250 mm,
// outer 400 mm, 900 mm long, measured at 100 l/s (20 Pa) and 200 l/s (80 Pa).
VHashProduct MeasuredCircularSilencer();

// A library image holding this record as a version-1 record (without the
// sized circular duct rows). BaffleShapeText and KeyText must be empty.
QByteArray VersionOneLibrary(const VHashProduct& product);

} // namespace zs::test
