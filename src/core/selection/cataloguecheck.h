#pragma once

// The catalogue check: every product of a catalogue computed at reference
// conditions with the program's own classes. Collects the attenuation,
// regenerated sound and pressure drop ranges of each family (class and model)
// and flags whatever is implausible, for the maker who keeps the catalogue.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace zs {

// What a flag reports.
enum class CheckProblem
{
    UnsupportedClass,
    NotComputed,
    NonFiniteField,
    NotFinite,
    NegativeAttenuation,
    AttenuationAboveCap,
    LevelOutOfRange,
    FallsWithLength,
    PressureNotPositive,
    PressureTooHigh,
    LevelNotRising,
    CurvesOutOfOrder,
    PressureTooLow,
    BeyondFlankingLimit,
    AttenuationPlateau,
    NoBeaming,
    LiningNotHelping,
    UntestedVelocity,
};

// The problem's name in a report: "unsupportedClass", "notComputed", ...
QString CheckProblemName(CheckProblem problem);

// Smallest and largest finite value seen.
struct CheckRange
{
    double lowest = 0;
    double highest = 0;
    bool any = false;

    void Add(double value);
};

// The products of one class and model of a library.
struct CheckFamily
{
    QString library;
    QString className;
    QString modelName;
    int products = 0;
    int cases = 0; // computations
    int flags = 0;
    CheckRange attenuation;
    CheckRange generation;
    CheckRange pressure;
    QString note; // why the family is not computed, when that is no fault
};

// One flag per product and problem, counting the cases it was found in.
struct CheckFlag
{
    QString library;
    QString key;
    QString className;
    QString modelName;
    QString productName;
    CheckProblem problem = CheckProblem::NotComputed;
    QString detail; // the first case
    int cases = 1;
    std::size_t family = 0; // index into CheckReport::families

    // The detail, followed by how many more cases there were.
    QString Reason() const;
};

struct CheckReport
{
    QStringList notChecked;            // library files that are not there
    std::vector<CheckFamily> families; // in the order they were met
    std::vector<CheckFlag> flags;      // family by family, each family's in the order found

    bool Passed() const { return flags.empty(); }
};

// The reference conditions and limits, one text each.
const QStringList& CheckConditions();

// Checks the silencer, terminal, damper and hood libraries of the data folder
// (the silencer library becomes the process-wide silencer store). Throws
// LibraryError when none of the four is there, one cannot be read or together
// they hold no product.
CheckReport CheckCatalogue(const QString& dataFolder);

} // namespace zs
