/*
 * Builds the product tree for one side from a product store. Each stored product that passes the
 * side filter is placed under its manufacturer's group, which is found by a linear search and
 * created on first sight. Within a group, a product whose name is already present is skipped, so
 * the first one visited by ForEach stays. After collecting, groups are sorted by manufacturer and
 * the leaves of each group by name.
 */
#include "library/userproducts.h"

#include "acoustics/textutil.h"
#include "library/hashtable.h"

#include <algorithm>

namespace zs {

namespace {

// Products every side's tree shows.
constexpr int BothSides = 3;

template <typename T, typename TextOf> void SortNatural(std::vector<T>& nodes, TextOf textOf)
{
    // The stable sort keeps store order among names that compare equal ignoring case. For example,
    // "Fan" and "fan" both stay, in visit order, because the duplicate test uses exact equality.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&](const T& a, const T& b) { return NaturalCompareNoCase(textOf(a), textOf(b)) < 0; });
}

} // namespace

std::vector<UserProductGroup> UserProductTree(const tStringHash& store, int side)
{
    std::vector<UserProductGroup> groups;
    store.ForEach([&](const QString& key, const VHashProduct& product) {
        if (product.KeyPartA != side && product.KeyPartA != BothSides)
            return;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const UserProductGroup& g) {
            return g.Manufacturer == product.Manufacturer;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), UserProductGroup{product.Manufacturer, {}});
        const bool shown =
            std::any_of(group->Products.begin(), group->Products.end(),
                        [&](const UserProductLeaf& leaf) { return leaf.Text == product.ProductName; });
        if (!shown)
            group->Products.push_back({product.ProductName, key});
    });
    SortNatural(groups, [](const UserProductGroup& g) { return g.Manufacturer; });
    for (UserProductGroup& group : groups)
        SortNatural(group.Products, [](const UserProductLeaf& leaf) { return leaf.Text; });
    return groups;
}

} // namespace zs
