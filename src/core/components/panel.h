#pragma once

// What a room panel hands a component when it computes it, and what it shows
// besides the component's own fields. Each class computes in its panel's order
// (VBaseComponent::Recalculate); the panels and the command-line tool share it.

#include "project/codes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zs {

// What the panel knows beyond the component.
struct PanelInputs
{
    bool pressureGiven = false;     // the user typed a pressure drop
    bool airDirectionGiven = false; // the user chose an air direction
    SystemSide side = SystemSide::Supply;

    // The air direction of hoods and fans: the one chosen, else the side's.
    int AirDirection(int chosen) const { return airDirectionGiven ? chosen : CodeNumber(side); }
};

// What the panel shows besides the component's fields.
struct PanelResult
{
    std::optional<double> branchAttenuation; // tees, unrounded dB
    std::optional<double> damperPosition;    // circular dampers, %
    std::optional<bool> insideWorkingArea;   // circular dampers
    QStringList notices;                     // shown next to the fields, in order
};

// Where a panel takes the products of a class from, and which it takes.
struct ProductSource
{
    const char* file; // library file in the data folder
    int capacity;     // bucket count of its store
    bool required;    // computed from its catalogue product: nothing to compute without one
    // The product classes taken. Empty: any class for an optional product; for
    // a required one the classes a project file reads as the class itself.
    QStringList classes;
};

// Two openings the panel gives one diameter: `to` takes the diameter of `from`
// when only `from` is set. Named by their element keys.
struct SharedDiameter
{
    const char* from;
    const char* to;
};

} // namespace zs
