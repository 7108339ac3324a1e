#pragma once

// The candidate product set of a search: the store's records of the wanted
// kind under their key texts. It walks them in the order a product store of
// capacity 100 would (keys compared without regard to ASCII case, the same
// hash and growth), which is the order the candidate lists follow. The set
// only refers to the records; the store must outlive it.

#include "library/hashtable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zs {

struct VHashProduct;

class CandidateSet
{
public:
    static constexpr int DefaultCapacity = 100;

    explicit CandidateSet(int capacity = DefaultCapacity);

    // Empties the set; its bucket count stays as it grew.
    void Clear();
    // Adds the record under its key; a record already under that key (in any
    // letter case) is replaced in its place.
    void Add(const QString& key, const VHashProduct& product);
    int Count() const { return table_.Count(); }
    bool IsEmpty() const { return Count() == 0; }

    // The records in the set's order.
    std::vector<const VHashProduct*> Products() const;
    // The first record the set yields; null when it is empty.
    const VHashProduct* First() const;

    // Fills the set from the store, in store order: every record whose class
    // name is one of `classNames`, or whose product number is `productId`.
    void AddClasses(const tStringHash& store, const QStringList& classNames);
    void AddProductId(const tStringHash& store, int productId);

private:
    struct Ref
    {
        const VHashProduct* product = nullptr;
    };
    tHashTable<Ref> table_;
};

} // namespace zs
