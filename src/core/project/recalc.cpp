/*
 * Recalculates a whole project outside the room window by walking its four chains in order.
 * CarryProject sets mode and system for each chain, has every component take its input from the
 * one before, refreshes the room after the two room chains and the surroundings after the two
 * surroundings chains, and a ModeGuard puts the mode and system back on exit. RecalculateProject
 * passes no extra step; RecomputeProject passes one that recomputes each component as its panel
 * does and collects a line for each notice.
 */
#include "project/recalc.h"

#include "acoustics/levels.h"
#include "components/basesilencer.h"
#include "components/componentkeys.h"
#include "components/devices.h"
#include "library/stores.h"
#include "project/project.h"
#include "room/local.h"
#include "room/panelproducts.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace zs {

namespace {

// Restores the project's mode and system when it goes out of scope.
class ModeGuard
{
public:
    explicit ModeGuard(VProject& project)
        : project_(project), mode_(project.CalcMode), system_(project.System)
    {
    }
    // A destructor also runs when a step throws, so the project's mode and system are restored on
    // every exit from CarryProject.
    ~ModeGuard()
    {
        project_.CalcMode = mode_;
        project_.System = system_;
    }
    // Copying is deleted, so exactly one guard restores a given saved state.
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    VProject& project_;
    CalculationMode mode_;
    SystemSide system_;
};

// What happens to a component of a chain after it took its input, by its index.
using ComponentStep = std::function<void(VBaseComponent&, int)>;

void CarryChain(VProject& project, CalculationMode mode, SystemSide system, const ComponentStep& step)
{
    // Mode and system are set before the chain is fetched, so CurrentChain and every TakeInputAt
    // in this walk see this chain's setting.
    project.CalcMode = mode;
    project.System = system;
    VBaseList* chain = project.CurrentChain();
    for (int i = 0; chain && i < chain->Count(); ++i) {
        // Each component gets the index of the one before it; the first gets -1. A null chain runs
        // no steps.
        chain->At(i)->TakeInputAt(i - 1);
        if (step)
            step(*chain->At(i), i);
    }
}

// Every chain carried into its room, and both rooms refreshed.
void CarryProject(VProject& project, const ComponentStep& step)
{
    // RefreshRoom requires its room to belong to the current project, so this project is made
    // current for the whole walk.
    ScopedCurrentProject current(project);
    ModeGuard guard(project);
    CarryChain(project, CalculationMode::Room, SystemSide::Supply, step);
    CarryChain(project, CalculationMode::Room, SystemSide::Exhaust, step);
    project.CalcMode = CalculationMode::Room;
    // The room is refreshed only after both of its chains have been carried, so it sees inputs
    // from both supply and exhaust.
    RefreshRoom(*project.Room, project.RoomWindowOption);
    CarryChain(project, CalculationMode::Surroundings, SystemSide::Supply, step);
    CarryChain(project, CalculationMode::Surroundings, SystemSide::Exhaust, step);
    project.CalcMode = CalculationMode::Surroundings;
    RefreshRoom(*project.Surroundings, project.RoomWindowOption);
}

// The chain's name in the project's JSON form.
QString ChainName(const VProject& project)
{
    // Room mode gives supplycomp or exhaustcomp; any other mode gives outletcomp or inletcomp.
    const bool room = project.CalcMode == CalculationMode::Room;
    if (project.System == SystemSide::Supply)
        return room ? QStringLiteral("supplycomp") : QStringLiteral("outletcomp");
    return room ? QStringLiteral("exhaustcomp") : QStringLiteral("inletcomp");
}

// An element of the stored values of `keys` the user gives (not those the
// product gives), the product key left out.
XmlElement StoredInputs(VBaseComponent& component, const QList<ComponentKey>& keys, XmlDocument& document)
{
    XmlElement stored = document.createElement("component");
    // The whole component is written first, and then only the user-given children named in keys
    // are moved into the result; product-given keys, hkey and keys with no stored child are
    // skipped.
    component.WriteXml(document, stored);
    XmlElement kept = document.createElement("component");
    for (const ComponentKey& key : keys) {
        const XmlElement child = stored.firstChildElement(key.name);
        if (key.fromProduct || key.name == QLatin1String("hkey") || child.isNull())
            continue;
        stored.removeChild(child);
        kept.appendChild(child);
    }
    return kept;
}

// The component computed again as its panel computes it; why it stays as
// stored otherwise. The panel's notices go to `notices`.
QString RecomputeComponent(VBaseComponent& component, const ProductStores& stores, SystemSide side,
                           QStringList& notices)
{
    const QList<ComponentKey>& keys = ComponentKeys(component.classtype);
    // An empty result means nothing to report: classes with no keys, silencers and room markers
    // keep only the input they were carried.
    if (keys.isEmpty() || dynamic_cast<VBaseSilencer*>(&component) || IsRoomMarker(component))
        return {};
    const std::optional<ProductSource> source = component.PanelProductSource();
    // With a product source and a key, the product is looked up in the store for the source's
    // file; a missing store or product, or a refusal from TakePanelProduct, keeps the component as
    // stored. A required source with no key is also kept, while a component with no source, or an
    // optional source and no key, goes straight to Recalculate.
    if (source && !component.hkey.isEmpty()) {
        const QString file = QLatin1String(source->file);
        const tStringHash* store = stores.value(file);
        const VHashProduct* product = store ? store->FindProduct(component.hkey) : nullptr;
        if (!product)
            return QStringLiteral("product \"%1\" is not in %2; kept as stored").arg(component.hkey, file);
        XmlDocument document;
        const QString refusal =
            TakePanelProduct(component, *product, component.hkey, StoredInputs(component, keys, document));
        if (!refusal.isEmpty())
            return refusal + QStringLiteral("; kept as stored");
    } else if (source && source->required) {
        return QStringLiteral("no product key; kept as stored");
    }
    PanelInputs inputs;
    inputs.side = side;
    // Pressure counts as given only when the class lists a user-given "pressure" key.
    inputs.pressureGiven = std::any_of(keys.begin(), keys.end(), [](const ComponentKey& key) {
        return key.name == QLatin1String("pressure") && !key.fromProduct;
    });
    PanelResult result;
    component.Recalculate(inputs, result);
    // The caller's notices are replaced by those of this panel run.
    notices = result.notices;
    return {};
}

} // namespace

void RefreshRoom(VLocal& room, bool calculated)
{
    // A room with no supply, exhaust or other sources is left untouched, including its total
    // level.
    if (room.scount == 0 && room.ecount == 0 && room.ocount == 0)
        return;
    if (calculated) {
        for (int k = 0; k < BandCount; ++k) {
            room.CalcRoomAttenuation(RoomSource::Supply, k);
            // Supply is computed for every band; exhaust and other are computed only when they
            // have sources.
            if (room.ecount > 0)
                room.CalcRoomAttenuation(RoomSource::Exhaust, k);
            if (room.ocount > 0)
                room.CalcRoomAttenuation(RoomSource::Other, k);
        }
    } else {
        // Each source gets its own band-0 attenuation, rounded and negated, as its defined
        // attenuation.
        room.SetDefinedAttenuation(RoomSource::Supply, -RoundHalfEven(room.SupplyAttenuation(0)));
        room.SetDefinedAttenuation(RoomSource::Exhaust, -RoundHalfEven(room.ExhaustAttenuation(0)));
        room.SetDefinedAttenuation(RoomSource::Other, -RoundHalfEven(room.OtherAttenuation(0)));
    }
    // Levels are totalled in both branches, after the attenuation is set.
    room.TotalLevel();
}

void RecalculateProject(VProject& project)
{
    // With a null step, CarryChain only passes the inputs along, because it checks the step before
    // calling it.
    CarryProject(project, nullptr);
}

ProductStores LoadedProductStores()
{
    ProductStores stores;
    const std::pair<const char*, tStringHash*> loaded[] = {
        {TerminalFileName, TerminalStore()}, {DamperFileName, DamperStore()},
        {HoodFileName, HoodStore()},         {FanFileName, FanStore()},
        {OwnFileName, OwnStore()},           {GenericFileName, GenericStore()}};
    // Stores that are not loaded are left out, so a recompute reports their products as not found.
    for (const auto& [file, store] : loaded)
        if (store)
            stores.insert(QLatin1String(file), store);
    return stores;
}

QStringList RecomputeProject(VProject& project, const ProductStores& stores)
{
    QStringList lines;
    CarryProject(project, [&](VBaseComponent& component, int index) {
        QStringList notices;
        // project.System is read when the step runs, so it is the system of the chain being
        // carried.
        const QString kept = RecomputeComponent(component, stores, project.System, notices);
        if (!kept.isEmpty())
            notices.prepend(kept);
        // This gives, for example, supplycomp[2] followed by the class and the quoted label, then
        // ": " and the notice.
        const QString name = QStringLiteral("%1[%2] %3 \"%4\"")
                                 .arg(ChainName(project))
                                 .arg(index)
                                 .arg(component.classtype, component.label);
        for (const QString& notice : notices)
            lines.append(name + QStringLiteral(": ") + notice);
    });
    return lines;
}

} // namespace zs
