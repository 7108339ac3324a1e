#pragma once

// The trees of the user's own products (fans, own devices, own components):
// manufacturers with their products, for one side of the duct system.

#include <QString>

#include <vector>

namespace zs {

class tStringHash;

// A product node: the product name it shows and the key it is stored under.
struct UserProductLeaf
{
    QString Text;
    QString Key;

    bool operator==(const UserProductLeaf&) const = default;
};

// A manufacturer node and its products.
struct UserProductGroup
{
    QString Manufacturer;
    std::vector<UserProductLeaf> Products;

    bool operator==(const UserProductGroup&) const = default;
};

// The products a tree shows for `side` (1 supply, 2 exhaust): those whose
// KeyPartA is the side or 3, under their manufacturer. Manufacturers and the
// products of each are in natural order ignoring case; a product whose name
// its manufacturer already shows is left out (the first in store order stays).
std::vector<UserProductGroup> UserProductTree(const tStringHash& store, int side);

} // namespace zs
