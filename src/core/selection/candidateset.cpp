/*
 * Holds candidate records in a tHashTable keyed by tStringNoCase, each entry holding only a
 * pointer to the store's record. Iteration therefore follows the table's own order. Products and
 * First both walk the table with ForEach. The two fill methods scan a store and Add each matching
 * record under its store key.
 */
#include "selection/candidateset.h"

#include "library/product.h"

namespace zs {

CandidateSet::CandidateSet(int capacity) : table_(capacity, tStringHash::LoadFactor) {}

void CandidateSet::Clear()
{
    table_.ClearAll();
}

void CandidateSet::Add(const QString& key, const VHashProduct& product)
{
    table_.Add(std::make_unique<tStringNoCase>(key), std::make_unique<Ref>(Ref{&product}));
}

std::vector<const VHashProduct*> CandidateSet::Products() const
{
    std::vector<const VHashProduct*> products;
    products.reserve(static_cast<std::size_t>(Count()));
    table_.ForEach([&](const tComparable&, const Ref& ref) { products.push_back(ref.product); });
    return products;
}

const VHashProduct* CandidateSet::First() const
{
    const VHashProduct* first = nullptr;
    // The whole table is walked, but only the first record visited is kept.
    table_.ForEach([&](const tComparable&, const Ref& ref) {
        if (!first)
            first = ref.product;
    });
    return first;
}

void CandidateSet::AddClasses(const tStringHash& store, const QStringList& classNames)
{
    store.ForEach([&](const QString& key, const VHashProduct& product) {
        if (classNames.contains(product.ClassName))
            Add(key, product);
    });
}

void CandidateSet::AddProductId(const tStringHash& store, int productId)
{
    store.ForEach([&](const QString& key, const VHashProduct& product) {
        if (product.ProductId == productId)
            Add(key, product);
    });
}

} // namespace zs
