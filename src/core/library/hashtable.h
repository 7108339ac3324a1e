#pragma once

// Hash tables with comparable key objects, and the product store built on them.
// The iteration order of a table (buckets in index order, each chain from its
// head) is what users see in every product list, so the hash function, the
// growth rule and the chain order below must not change.

#include "library/product.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zs {

// A key object: ordered comparison within one class, and a hash.
class tComparable
{
public:
    virtual ~tComparable() = default;
    // Negative, 0 or positive. Throws ECompareException when `other` is of another class.
    virtual int Compare(const tComparable& other) const = 0;
    virtual std::int32_t Hash() const = 0;
    virtual const char* ClassName() const = 0;
};

// Comparison of key objects of different classes: "<other class> cannot be
// compared with <this class>".
class ECompareException : public std::logic_error
{
public:
    ECompareException(const tComparable& self, const tComparable& other);
};

// Misuse of a table iterator: "Iterator no longer valid" (the table changed
// under it) or "The entry is not valid" (not on an entry).
class EIteratorException : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// h = h*31 + byte over the bytes, with 32-bit wrap-around.
std::int32_t TextHash(QByteArrayView bytes);

// A text key; compares and hashes its Windows-1252 bytes.
class tString : public tComparable
{
public:
    explicit tString(const QString& text);

    const QString& Text() const { return text_; }
    int Compare(const tComparable& other) const override;
    std::int32_t Hash() const override { return hash_; }
    const char* ClassName() const override { return "tString"; }

protected:
    // Keys are compared and hashed in `form` (the text itself, or its upper-case form).
    tString(const QString& text, const QString& form);

private:
    QString text_;
    QString form_;
    QByteArray bytes_; // Windows-1252 bytes of form_
    std::int32_t hash_ = 0;
};

// A text key that ignores the case of ASCII letters; its hash is the tString
// hash of the upper-case form.
class tStringNoCase : public tString
{
public:
    explicit tStringNoCase(const QString& text);
    const char* ClassName() const override { return "tStringNoCase"; }
};

// The text with a..z turned into A..Z; nothing else changes.
QString AsciiUpper(const QString& text);

template <class T> class tHashTable;
template <class T> class tHashTableIterator;

// One entry of a bucket chain: key, value and the next entry. It owns all three.
template <class T> class tHashEntry : public tComparable
{
public:
    tHashEntry(std::unique_ptr<tComparable> key, std::unique_ptr<T> value)
        : Key(std::move(key)), Value(std::move(value))
    {
    }

    int Compare(const tComparable& other) const override
    {
        const auto* entry = dynamic_cast<const tHashEntry*>(&other);
        if (!entry)
            throw ECompareException(*this, other);
        return Key->Compare(*entry->Key);
    }
    std::int32_t Hash() const override { return Key->Hash(); }
    const char* ClassName() const override { return "tHashEntry"; }

    std::unique_ptr<tComparable> Key;
    std::unique_ptr<T> Value;
    std::unique_ptr<tHashEntry> Next;
};

// An iterator over a map; the operations in this order.
template <class T> class tMapIterator
{
public:
    virtual ~tMapIterator() = default;
    // Moves to the following entry; after RemoveCurrent it only clears the removed mark.
    virtual void Next() = 0;
    // Removes the current entry and hands back its value; iteration goes on
    // with the following entry at the next Next.
    virtual std::unique_ptr<T> RemoveCurrent() = 0;
    // True when Next would land on an entry.
    virtual bool HasNext() const = 0;
    // The current key and value; nullptr past the end or on a removed entry.
    virtual const tComparable* CurrentKey() const = 0;
    virtual T* CurrentValue() const = 0;
    virtual bool AtEntry() const = 0;
    // Replaces (and frees) the current entry's value.
    virtual void SetCurrentValue(std::unique_ptr<T> value) = 0;
    // False once the table was changed by anything but this iterator.
    virtual bool StillValid() const = 0;
};

// A chained hash table that owns its keys and values. A new entry goes to the
// head of its bucket's chain; the table grows to 2n+1 buckets when an insert
// finds more entries than the threshold (bucket count x load factor, rounded).
template <class T> class tHashTable
{
public:
    using Entry = tHashEntry<T>;

    explicit tHashTable(int bucketCount, double loadFactor = 0.75) : loadFactor_(loadFactor)
    {
        if (bucketCount < 1)
            throw std::invalid_argument("A hash table needs at least one bucket");
        if (!(loadFactor > 0))
            throw std::invalid_argument("The load factor of a hash table must be above 0");
        buckets_.resize(static_cast<std::size_t>(bucketCount));
        threshold_ = ThresholdFor(bucketCount);
    }
    ~tHashTable() { FreeEntries(); }
    tHashTable(const tHashTable&) = delete;
    tHashTable& operator=(const tHashTable&) = delete;

    // Rehashes into 2n+1 buckets: old buckets in index order, each chain from
    // its head, every entry moved to the head of its new chain.
    void Grow()
    {
        const int newCount = 2 * BucketCount() + 1;
        std::vector<std::unique_ptr<Entry>> grown(static_cast<std::size_t>(newCount));
        threshold_ = ThresholdFor(newCount);
        ++modCount_;
        for (auto& head : buckets_) {
            while (head) {
                std::unique_ptr<Entry> entry = std::move(head);
                head = std::move(entry->Next);
                auto& target = grown[BucketOf(entry->Key->Hash(), newCount)];
                entry->Next = std::move(target);
                target = std::move(entry);
            }
        }
        buckets_ = std::move(grown);
    }

    int Put(std::unique_ptr<tComparable> key, std::unique_ptr<T> value)
    {
        return Add(std::move(key), std::move(value));
    }

    std::unique_ptr<tHashTableIterator<T>> NewIterator()
    {
        return std::make_unique<tHashTableIterator<T>>(*this);
    }

    bool HasKey(const tComparable& key) const { return Find(key) != nullptr; }

    bool HasValue(const T* value) const
    {
        for (const auto& head : buckets_)
            for (const Entry* e = head.get(); e; e = e->Next.get())
                if (e->Value.get() == value)
                    return true;
        return false;
    }

    T* Get(const tComparable& key) const
    {
        const Entry* e = Find(key);
        return e ? e->Value.get() : nullptr;
    }

    // 1 when a new entry was made, 0 when an equal key's value was replaced
    // (the old value and the new key object are freed then).
    int Add(std::unique_ptr<tComparable> key, std::unique_ptr<T> value)
    {
        if (!key)
            throw std::invalid_argument("A hash table key must not be empty");
        std::size_t bucket = BucketOf(key->Hash(), BucketCount());
        for (Entry* e = buckets_[bucket].get(); e; e = e->Next.get()) {
            if (e->Key->Compare(*key) == 0) {
                e->Value = std::move(value);
                return 0;
            }
        }
        ++modCount_;
        if (threshold_ < count_) {
            Grow();
            bucket = BucketOf(key->Hash(), BucketCount());
        }
        auto entry = std::make_unique<Entry>(std::move(key), std::move(value));
        entry->Next = std::move(buckets_[bucket]);
        buckets_[bucket] = std::move(entry);
        ++count_;
        return 1;
    }

    // Removes the entry with an equal key and hands back its value; nullptr
    // when there is none.
    std::unique_ptr<T> Remove(const tComparable& key)
    {
        std::unique_ptr<Entry>* link = &buckets_[BucketOf(key.Hash(), BucketCount())];
        while (*link && (*link)->Key->Compare(key) != 0)
            link = &(*link)->Next;
        if (!*link)
            return nullptr;
        std::unique_ptr<Entry> entry = std::move(*link);
        *link = std::move(entry->Next);
        ++modCount_;
        --count_;
        return std::move(entry->Value);
    }

    int Count() const { return count_; }

    // Both remove every entry and free keys and values: the table owns its values.
    void ClearKeys() { ClearAll(); }
    void ClearAll()
    {
        ++modCount_;
        FreeEntries();
        count_ = 0;
    }

    int BucketCount() const { return static_cast<int>(buckets_.size()); }
    int Threshold() const { return threshold_; }
    double LoadFactor() const { return loadFactor_; }
    std::uint64_t ModificationCount() const { return modCount_; }

    // Calls f(key, value) for every entry in iteration order. f must not change
    // the table; if it does, EIteratorException("Iterator no longer valid").
    template <class F> void ForEach(F&& f) const
    {
        const std::uint64_t seen = modCount_;
        for (const auto& head : buckets_) {
            for (const Entry* e = head.get(); e; e = e->Next.get()) {
                f(static_cast<const tComparable&>(*e->Key), *e->Value);
                if (modCount_ != seen)
                    throw EIteratorException("Iterator no longer valid");
            }
        }
    }

private:
    friend class tHashTableIterator<T>;

    static std::size_t BucketOf(std::int32_t hash, int bucketCount)
    {
        return static_cast<std::size_t>(std::llabs(static_cast<long long>(hash)) % bucketCount);
    }

    int ThresholdFor(int bucketCount) const
    {
        return static_cast<int>(std::nearbyint(bucketCount * loadFactor_));
    }

    const Entry* Find(const tComparable& key) const
    {
        for (const Entry* e = buckets_[BucketOf(key.Hash(), BucketCount())].get(); e; e = e->Next.get())
            if (e->Key->Compare(key) == 0)
                return e;
        return nullptr;
    }

    // Unlinks chains one entry at a time, so long chains never recurse.
    void FreeEntries()
    {
        for (auto& head : buckets_) {
            while (head) {
                std::unique_ptr<Entry> next = std::move(head->Next);
                head = std::move(next);
            }
        }
    }

    std::vector<std::unique_ptr<Entry>> buckets_;
    int threshold_ = 0;
    double loadFactor_;
    int count_ = 0;
    std::uint64_t modCount_ = 0;
};

// Walks a tHashTable in its iteration order. Every operation but StillValid
// fails with "Iterator no longer valid" once the table was changed by
// anything other than this iterator's RemoveCurrent. The table must outlive it.
template <class T> class tHashTableIterator : public tMapIterator<T>
{
public:
    explicit tHashTableIterator(tHashTable<T>& table) : table_(&table), seen_(table.modCount_)
    {
        SeekFrom(0);
        if (current_)
            ++visited_;
    }

    void Next() override
    {
        CheckValid();
        if (removed_) {
            removed_ = false;
            return;
        }
        Advance();
    }

    std::unique_ptr<T> RemoveCurrent() override
    {
        CheckValid();
        if (!current_ || removed_)
            throw EIteratorException("The entry is not valid");
        const typename tHashTable<T>::Entry* doomed = current_;
        Advance();
        std::unique_ptr<T> value = table_->Remove(*doomed->Key);
        removed_ = true;
        seen_ = table_->modCount_;
        return value;
    }

    bool HasNext() const override
    {
        CheckValid();
        if (removed_)
            return current_ != nullptr;
        if (!current_)
            return false;
        if (current_->Next)
            return true;
        for (std::size_t b = bucket_ + 1; b < table_->buckets_.size(); ++b)
            if (table_->buckets_[b])
                return true;
        return false;
    }

    const tComparable* CurrentKey() const override
    {
        CheckValid();
        return OnEntry() ? current_->Key.get() : nullptr;
    }

    T* CurrentValue() const override
    {
        CheckValid();
        return OnEntry() ? current_->Value.get() : nullptr;
    }

    bool AtEntry() const override
    {
        CheckValid();
        return OnEntry();
    }

    void SetCurrentValue(std::unique_ptr<T> value) override
    {
        CheckValid();
        if (!OnEntry())
            throw EIteratorException("The entry is not valid");
        current_->Value = std::move(value);
    }

    bool StillValid() const override { return seen_ == table_->modCount_; }

    // Number of steps that found an entry, the first positioning included.
    int VisitedCount() const { return visited_; }

private:
    using Entry = typename tHashTable<T>::Entry;

    void CheckValid() const
    {
        if (!StillValid())
            throw EIteratorException("Iterator no longer valid");
    }

    bool OnEntry() const { return current_ && !removed_; }

    // First entry of the first non-empty bucket from `bucket` on.
    void SeekFrom(std::size_t bucket)
    {
        current_ = nullptr;
        for (bucket_ = bucket; bucket_ < table_->buckets_.size(); ++bucket_) {
            if (table_->buckets_[bucket_]) {
                current_ = table_->buckets_[bucket_].get();
                return;
            }
        }
    }

    void Advance()
    {
        if (!current_)
            return;
        if (current_->Next)
            current_ = current_->Next.get();
        else
            SeekFrom(bucket_ + 1);
        if (current_)
            ++visited_;
    }

    tHashTable<T>* table_;
    std::uint64_t seen_;
    std::size_t bucket_ = 0;
    Entry* current_ = nullptr;
    int visited_ = 0;
    bool removed_ = false;
};

class tStrHashIterator;

// A product store: product records under their key texts, keys compared
// without regard to the case of ASCII letters. The store owns its records.
// Its iteration order is the order every product list shows.
class tStringHash
{
public:
    static constexpr int DefaultCapacity = 100;
    static constexpr double LoadFactor = 0.75;

    // `capacity` is the initial bucket count (at least 1).
    explicit tStringHash(int capacity = DefaultCapacity);
    ~tStringHash();
    tStringHash(const tStringHash&) = delete;
    tStringHash& operator=(const tStringHash&) = delete;

    // As Add.
    void AddProduct(const QString& key, std::unique_ptr<VHashProduct> product);
    std::unique_ptr<tStrHashIterator> NewIterator();
    bool HasKey(const QString& key) const;
    // True when the store holds this very record.
    bool HasProduct(const VHashProduct* product) const;
    // nullptr when the key is absent.
    VHashProduct* FindProduct(const QString& key);
    const VHashProduct* FindProduct(const QString& key) const;
    // Stores the record under the key: 1 for a new key, 0 when the key was
    // present (in any letter case) and its old record was freed. The record must not be null.
    int Add(const QString& key, std::unique_ptr<VHashProduct> product);
    // Takes the record out of the store; nullptr when the key is absent.
    std::unique_ptr<VHashProduct> RemoveProduct(const QString& key);
    int ProductCount() const;
    // Both empty the store and free its records.
    void ClearKeys();
    void ClearAll();

    int BucketCount() const { return table_.BucketCount(); }

    // f(key text, record) for every record in store order; f must not change the store.
    template <class F> void ForEach(F&& f)
    {
        table_.ForEach([&](const tComparable& key, VHashProduct& product) { f(KeyText(key), product); });
    }
    template <class F> void ForEach(F&& f) const
    {
        table_.ForEach(
            [&](const tComparable& key, const VHashProduct& product) { f(KeyText(key), product); });
    }

    // The records and keys in store order (a snapshot, for range-for).
    std::vector<VHashProduct*> Products();
    std::vector<const VHashProduct*> Products() const;
    QStringList Keys() const;

    const tHashTable<VHashProduct>& Table() const { return table_; }

private:
    friend class tStrHashIterator;

    static const QString& KeyText(const tComparable& key) { return static_cast<const tString&>(key).Text(); }

    tHashTable<VHashProduct> table_;
};

// The store's iterator; behaves as tHashTableIterator.
class tStrHashIterator : public tHashTableIterator<VHashProduct>
{
public:
    explicit tStrHashIterator(tStringHash& store);
    // The current key text; empty past the end or on a removed entry.
    QString CurrentKeyText() const;
};

} // namespace zs
