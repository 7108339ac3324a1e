// The class a project file's component element is read into, by the class
// name the element holds.

#include "project/projectfile.h"

#include "components/box.h"
#include "components/circsilencer.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/rectsilencer.h"
#include "components/tees.h"

#include <QHash>

#include <functional>

namespace zs {

namespace {

using Maker = std::function<std::unique_ptr<VBaseComponent>()>;

// Returns a factory rather than an object, so each lookup builds a fresh default-constructed
// component.
template <class T> Maker Make()
{
    return [] { return std::make_unique<T>(); };
}

const QHash<QString, Maker>& Makers()
{
    // This function-local static is built once, on the first call. Several keys map to the same
    // class (for example "VCircBalancingDamper" and "VCircDamper"), so the keys are the accepted
    // names, not distinct classes.
    static const QHash<QString, Maker> makers{
        {QStringLiteral("VFanObject"), Make<VFanObject>()},
        {QStringLiteral("VGeneric"), Make<VGeneric>()},
        {QStringLiteral("VTee"), Make<VTee>()},
        {QStringLiteral("VXTee"), Make<VXTee>()},
        {QStringLiteral("VRectTee"), Make<VRectTee>()},
        {QStringLiteral("VRectXTee"), Make<VRectXTee>()},
        {QStringLiteral("VCircDamper"), Make<VCircDamper>()},
        {QStringLiteral("VCircBalancingDamper"), Make<VCircDamper>()},
        {QStringLiteral("VRectDamper"), Make<VRectDamper>()},
        {QStringLiteral("VCircDiffusorCirc"), Make<VCircDiffusorCirc>()},
        {QStringLiteral("VRectDiffusorCirc"), Make<VRectDiffusorCirc>()},
        {QStringLiteral("VRectDiffusorCircSide"), Make<VRectDiffusorCirc>()},
        {QStringLiteral("VCircDiffusorCircBox"), Make<VCircDiffusorCircBox>()},
        {QStringLiteral("VCircDiffusorCircCyl"), Make<VCircDiffusorCircBox>()},
        {QStringLiteral("VRectDiffusorCircBox"), Make<VRectDiffusorCircBox>()},
        {QStringLiteral("VGrillCircBoxSide"), Make<VRectDiffusorCircBox>()},
        {QStringLiteral("VGrillCircBoxBack"), Make<VRectDiffusorCircBox>()},
        {QStringLiteral("VGrillCircBoxTop"), Make<VRectDiffusorCircBox>()},
        {QStringLiteral("VLowImpulsBoxCirc"), Make<VLowImpulsDiffusor>()},
        {QStringLiteral("VLowImpulsBulgeRect"), Make<VLowImpulsDiffusor>()},
        {QStringLiteral("VLowImpulsCirc"), Make<VLowImpulsDiffusor>()},
        {QStringLiteral("VLowImpulsCornerCirc"), Make<VLowImpulsDiffusor>()},
        {QStringLiteral("VLowImpulsHalfCircTop"), Make<VLowImpulsDiffusor>()},
        {QStringLiteral("VLowImpulsRect"), Make<VLowImpulsDiffusor>()},
        {QStringLiteral("VCircSilencer"), Make<VCircSilencer>()},
        {QStringLiteral("VRectCircSilencer"), Make<VRectCircSilencer>()},
        {QStringLiteral("VCircBendSilencer"), Make<VCircBendSilencer>()},
        // Saved like every other silencer; without it such a silencer would be
        // dropped when the project is opened again.
        {QStringLiteral("VRectLowBuildSilencer"), Make<VRectLowBuildSilencer>()},
        {QStringLiteral("VRectSilencer"), Make<VRectSilencer>()},
        {QStringLiteral("VRectBendSilencer"), Make<VRectBendSilencer>()},
        {QStringLiteral("VRectBendOffsetSilencer"), Make<VRectBendSilencer>()},
        {QStringLiteral("VDummyLocal"), Make<VDummyLocal>()},
        {QStringLiteral("VBox"), Make<VBox>()},
        {QStringLiteral("VGenericDiffusor"), Make<VGenericDiffusor>()},
        {QStringLiteral("VCircBend"), Make<VCircBend>()},
        {QStringLiteral("VCircStraight"), Make<VCircStraight>()},
        {QStringLiteral("VRectBend"), Make<VRectBend>()},
        {QStringLiteral("VRectStraight"), Make<VRectStraight>()},
        {QStringLiteral("VCircRoofTop"), Make<VCircRoofTop>()},
        {QStringLiteral("VCircJetRoofTop"), Make<VCircRoofTop>()},
        {QStringLiteral("VGenericHood"), Make<VGenericHood>()},
    };
    return makers;
}

} // namespace

// An unknown or differently cased class name yields nullptr, and the caller must handle it.
// Matching is exact on the QString key.
std::unique_ptr<VBaseComponent> CreateComponent(const QString& className, const XmlElement& element)
{
    // An offset silencer without side baffles is an ordinary baffle silencer.
    if (className == QLatin1String("VRectOffsetSilencer")) {
        // ok stays false for empty or non-numeric text, so a missing count reads as no side
        // baffles.
        bool ok = false;
        const int sides =
            element.firstChildElement(QStringLiteral("numbaffleside")).text().trimmed().toInt(&ok);
        // For example, text " 2 " trims to 2 and gives an offset silencer, while "0", "" or "x"
        // give a plain VRectSilencer.
        if (ok && sides > 0)
            return std::make_unique<VRectOffsetSilencer>();
        return std::make_unique<VRectSilencer>();
    }
    const auto it = Makers().constFind(className);
    // Calling the found Maker builds a new component. The same static table serves both the find
    // and the end comparison.
    return it == Makers().constEnd() ? nullptr : it.value()();
}

QStringList ComponentClassNames()
{
    // QHash keys come out in no fixed order, hence the sort.
    QStringList names = Makers().keys();
    // This name is handled before the table lookup and is not a key, so it must be added by hand
    // to be listed.
    names.append(QStringLiteral("VRectOffsetSilencer"));
    names.sort();
    return names;
}

} // namespace zs
