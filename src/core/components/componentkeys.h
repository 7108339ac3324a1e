#pragma once

// The keys of a component's project-file element that a user gives: one table
// per class. The component command reads only these, its template lists them,
// and recomputing a project keeps their stored values over the product's.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace zs {

class tStringHash;

struct ComponentKey
{
    QString name;    // the element key
    QString unit;    // empty: none
    QString meaning; // one line for the user
    // A value the class computes with; null: left out of the example (an
    // alternative to another key, or a value the chain gives by default).
    QJsonValue example;
    // The product gives it when the component has one; a stored value is
    // replaced by the product's when the component is recomputed.
    bool fromProduct = false;
};

// The keys of a class, by any name a project file reads as it (also
// "VCircJetRoofTop", "VGrillCircBoxTop"); empty for silencers, the room
// marker and unknown names.
const QList<ComponentKey>& ComponentKeys(const QString& className);

// Every name a project file reads as a class that has keys, sorted.
QStringList KeyedComponentClasses();

// A ready-to-compute element of the class as JSON: "classtype" and every
// example value. A class calculated from its catalogue product takes the
// first product by key of `products` (the store of its product source) that
// its panel takes, as "hkey", with that product's nominal flow and pressure.
// Empty for a class without keys.
QJsonObject ComponentExample(const QString& className, const tStringHash* products);

} // namespace zs
