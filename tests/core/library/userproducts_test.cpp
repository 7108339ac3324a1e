/*
 * Checks UserProductTree, which picks the products of one side from a store, groups them by
 * manufacturer, and orders both groups and names case-insensitively with numbers compared by
 * value. Products on side 3 appear in the trees of both side 1 and side 2.
 */
#include "library/userproducts.h"

#include "library/hashtable.h"

#include <gtest/gtest.h>

using namespace zs;

namespace {

// The side goes into KeyPartA. The key is stored both as KeyText and as the store key, so the
// leaves can report it.
void AddFan(tStringHash& store, const QString& key, const QString& manufacturer, const QString& name,
            int side)
{
    auto product = std::make_unique<VHashProduct>();
    product->ProductId = 1;
    product->KeyText = key;
    product->Manufacturer = manufacturer;
    product->ProductName = name;
    product->KeyPartA = static_cast<std::int16_t>(side);
    store.Add(key, std::move(product));
}

TEST(UserProductTree, GroupsBySideAndManufacturerInNaturalOrder)
{
    tStringHash store(7);
    AddFan(store, "k1", "Nordvent", "RX 10", 3);
    AddFan(store, "k2", "airline", "AX 100", 1);
    AddFan(store, "k3", "airline", "ax 20", 3);
    AddFan(store, "k4", "airline", "AX 3", 2);
    AddFan(store, "k5", "Exhaustco", "E 1", 2);
    AddFan(store, "k6", "airline", "AX 100", 3); // only the exhaust tree shows this name once

    // Side 1 takes k2 together with the side-3 products k1, k3 and k6, and leaves out Exhaustco's
    // side-2 product. "ax 20" sorts before "AX 100" because 20 < 100, regardless of case.
    const std::vector<UserProductGroup> supply = UserProductTree(store, 1);
    ASSERT_EQ(supply.size(), 2u);
    EXPECT_EQ(supply[0].Manufacturer, "airline");
    ASSERT_EQ(supply[0].Products.size(), 2u);
    EXPECT_EQ(supply[0].Products[0], (UserProductLeaf{"ax 20", "k3"}));
    EXPECT_EQ(supply[0].Products[1].Text, "AX 100");
    EXPECT_EQ(supply[1].Manufacturer, "Nordvent");

    const std::vector<UserProductGroup> exhaust = UserProductTree(store, 2);
    EXPECT_EQ(exhaust, (std::vector<UserProductGroup>{
                           {"airline", {{"AX 3", "k4"}, {"ax 20", "k3"}, {"AX 100", "k6"}}},
                           {"Exhaustco", {{"E 1", "k5"}}},
                           {"Nordvent", {{"RX 10", "k1"}}},
                       }));
}

TEST(UserProductTree, EmptyForAnEmptyStoreOrASideWithoutProducts)
{
    tStringHash store(3);
    EXPECT_TRUE(UserProductTree(store, 1).empty());
    AddFan(store, "k1", "Airline", "AX 1", 2);
    // A store whose only product is on side 2 gives an empty side 1 tree, not a tree with an empty
    // group.
    EXPECT_TRUE(UserProductTree(store, 1).empty());
}

} // namespace
