#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zs {

class VProject;
class VLocal;
class tStringHash;

// Carries every chain of the project from its start, as the room window does:
// supply and exhaust in the room (mode 2), outlet and inlet in the surroundings
// (mode 5); each component takes its input from the one before it and the
// devices hand theirs to their room. Stored attenuation and regenerated sound
// are kept. Then both rooms get their room attenuation and levels. The
// project's mode and system are as before afterwards.
void RecalculateProject(VProject& project);

// The room attenuation as the room window refreshes it: computed from the room
// (supply always, exhaust and other when they have sources), or the user's own
// band-63 value for every band; then the levels. Nothing happens while the room
// has no sources at all. `room` must be the current room of the current project.
void RefreshRoom(VLocal& room, bool calculated);

// The stores a recompute finds products in, by the library file a room panel
// takes them from (ProductSource::file). A file without a store has no products.
using ProductStores = QHash<QString, const tStringHash*>;

// The process-wide stores that are loaded, by their library files.
ProductStores LoadedProductStores();

// RecalculateProject, with every component of every chain computed again as
// its room panel computes it when its row is opened, after it took its input:
// a component with a product takes the product from `stores` by its key and
// keeps only its stored inputs (ComponentKeys) over it; then it is calculated
// in its panel's order. Silencers and room markers are carried as stored, and
// so is a component whose product is not found, is refused by its panel, or
// is missing where the class needs one. Returns a line for each of these and
// for each panel notice, naming the chain, position, class, label and product key.
QStringList RecomputeProject(VProject& project, const ProductStores& stores);

} // namespace zs
