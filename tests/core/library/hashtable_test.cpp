/*
 * Checks the hash store that keeps product records under text keys. tString hashes the
 * Windows-1252 bytes of its text by multiplying the running value by 31 and adding each byte, so
 * "AB" gives 65 * 31 + 66. tStringNoCase hashes and compares the ASCII upper-case form.
 * tStringHash owns its VHashProduct records and treats keys case-insensitively. A key goes into
 * bucket |hash| mod bucket count, and a new entry heads its chain. Before an insertion that finds
 * the count above the threshold, the table grows to twice the buckets plus one. Iterators walk
 * buckets in order and chains from the head, and they throw once an entry is added or removed
 * behind them.
 */
#include "library/hashtable.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace zs {
namespace {

std::unique_ptr<VHashProduct> Product(int id)
{
    // A record with only its ProductId set, which the tests use to tell records apart.
    auto p = std::make_unique<VHashProduct>();
    p->ProductId = id;
    return p;
}

// Store whose keys and records mark the insertion: record id = position.
tStringHash& Fill(tStringHash& store, const QStringList& keys)
{
    // Record ids start at 1, so the i-th key (from 0) holds id i + 1.
    for (int i = 0; i < keys.size(); ++i)
        store.Add(keys[i], Product(i + 1));
    return store;
}

// Names a parameterised case after its name field.
using test::CaseName;

struct HashCase
{
    const char* name;
    const char* utf8;
    // Expected hash as a signed 32-bit value, so a sum that overflows shows up negative.
    std::int32_t hash;
};

using TextHashBytes = ::testing::TestWithParam<HashCase>;

TEST_P(TextHashBytes, HashesWindows1252Bytes)
{
    const HashCase& c = GetParam();
    const QString text = QString::fromUtf8(c.utf8);
    // The text is converted to the code page before hashing; the euro sign and ä each become one
    // byte.
    EXPECT_EQ(tString(text).Hash(), c.hash) << c.utf8;
}

const HashCase HashCases[] = {
    {"Empty", "", 0},
    {"OneLetter", "A", 65},
    {"TwoLetters", "AB", 65 * 31 + 66},
    {"EuroSign", "\xE2\x82\xAC", 0x80}, // one byte 0x80
    {"AUmlaut", "\xC3\xA4", 0xE4},
};
INSTANTIATE_TEST_SUITE_P(, TextHashBytes, ::testing::ValuesIn(HashCases), CaseName);

TEST(TextHashTest, HashWrapsAroundAt32Bits)
{
    // The 31-multiplier sum of these ten letters overflows 32 bits and wraps to a negative hash;
    // this is the value the ordering cases below use.
    EXPECT_EQ(tString(QStringLiteral("HELLOWORLD")).Hash(), -1039490560);
}

TEST(TextHashTest, NoCaseKeysHashTheirAsciiUpperCaseForm)
{
    // "ab" hashes as "AB": 65 * 31 + 66 = 2081.
    EXPECT_EQ(tStringNoCase(QStringLiteral("ab")).Hash(), 2081);
    EXPECT_EQ(tStringNoCase(QStringLiteral("aB")).Compare(tStringNoCase(QStringLiteral("Ab"))), 0);
    EXPECT_NE(tString(QStringLiteral("ab")).Compare(tString(QStringLiteral("AB"))), 0);
    // Only ASCII letters fold.
    EXPECT_NE(
        tStringNoCase(QString::fromUtf8("\xC3\xA4")).Compare(tStringNoCase(QString::fromUtf8("\xC3\x84"))),
        0);
    // Folding stops at ASCII, so ä keeps its own byte 0xE4 as its hash.
    EXPECT_EQ(tStringNoCase(QString::fromUtf8("\xC3\xA4")).Hash(), 0xE4);
}

TEST(TextHashTest, ComparesBytesUnsignedAndKeepsUnmappableTextsApart)
{
    // A shorter text that is a prefix of a longer one sorts before it.
    EXPECT_LT(tString(QStringLiteral("A")).Compare(tString(QStringLiteral("AB"))), 0);
    // Bytes compare unsigned, so 0xE4 sorts above 'z' (0x7A).
    EXPECT_GT(tString(QString::fromUtf8("\xC3\xA4")).Compare(tString(QStringLiteral("z"))), 0);
    // Both become "?" in the code page but are different keys.
    EXPECT_NE(tString(QString::fromUtf8("\xE4\xB8\x80")).Compare(tString(QString::fromUtf8("\xE4\xBA\x8C"))),
              0);
}

TEST(TextHashTest, KeysOfDifferentClassesDoNotCompare)
{
    // Both keys hold "a", but they are of different classes.
    const tString plain(QStringLiteral("a"));
    const tStringNoCase folded(QStringLiteral("a"));
    try {
        (void)plain.Compare(folded);
        FAIL() << "no exception";
    } catch (const ECompareException& e) {
        EXPECT_STREQ(e.what(), "tStringNoCase cannot be compared with tString");
    }
    // Same hash, so the new key meets the stored one in its chain.
    tHashTable<int> table(3);
    // "A" hashes to 65 for both key classes and lands in the same bucket of 3, so adding the
    // second key has to compare it with the first, and that comparison throws.
    table.Add(std::make_unique<tString>(QStringLiteral("A")), std::make_unique<int>(1));
    EXPECT_THROW(table.Add(std::make_unique<tStringNoCase>(QStringLiteral("A")), std::make_unique<int>(2)),
                 ECompareException);
}

TEST(StringHashTest, ReplacingAKeyInAnyCaseKeepsTheCount)
{
    tStringHash store;
    // Add returns 1 when it inserts a new key and 0 when it replaces the record of an existing
    // key.
    EXPECT_EQ(store.Add(QStringLiteral("18166:1:0:-1:-1:-1"), Product(1)), 1);
    EXPECT_EQ(store.Add(QStringLiteral("abc"), Product(2)), 1);
    EXPECT_EQ(store.Add(QStringLiteral("ABC"), Product(3)), 0);
    // AddProduct also replaces in place, so the count stays at 2 and "abc" now finds record 4.
    store.AddProduct(QStringLiteral("aBc"), Product(4));
    EXPECT_EQ(store.ProductCount(), 2);
    ASSERT_NE(store.FindProduct(QStringLiteral("abc")), nullptr);
    EXPECT_EQ(store.FindProduct(QStringLiteral("abc"))->ProductId, 4);
    EXPECT_TRUE(store.HasKey(QStringLiteral("ABC")));
    // The key keeps the text it was first stored under.
    EXPECT_EQ(store.Keys(), (QStringList{QStringLiteral("18166:1:0:-1:-1:-1"), QStringLiteral("abc")}));
    EXPECT_EQ(store.FindProduct(QStringLiteral("missing")), nullptr);
    // A null record is refused with std::invalid_argument.
    EXPECT_THROW(store.Add(QStringLiteral("x"), nullptr), std::invalid_argument);
}

TEST(StringHashTest, RemoveAndClear)
{
    tStringHash store;
    Fill(store, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const VHashProduct* b = store.FindProduct(QStringLiteral("b"));
    EXPECT_TRUE(store.HasProduct(b));

    // Removal ignores case and hands ownership of the record back to the caller.
    std::unique_ptr<VHashProduct> removed = store.RemoveProduct(QStringLiteral("B"));
    ASSERT_EQ(removed.get(), b);
    EXPECT_FALSE(store.HasProduct(b));
    EXPECT_FALSE(store.HasKey(QStringLiteral("b")));
    EXPECT_EQ(store.ProductCount(), 2);
    // A second removal finds nothing and returns nullptr.
    EXPECT_EQ(store.RemoveProduct(QStringLiteral("b")), nullptr);
    EXPECT_FALSE(store.HasProduct(nullptr));

    store.ClearKeys();
    EXPECT_EQ(store.ProductCount(), 0);
    EXPECT_TRUE(store.Keys().isEmpty());
    Fill(store, {QStringLiteral("a")});
    store.ClearAll();
    EXPECT_EQ(store.ProductCount(), 0);
    EXPECT_FALSE(store.HasKey(QStringLiteral("a")));
}

TEST(StringHashTest, GrowsWhenTheThresholdIsBelowTheCount)
{
    // 2000 buckets give a threshold of 1500. Adding the 1501st entry sees a count of 1500, which
    // is not above the threshold; adding the 1502nd sees 1501 and grows to 2 * 2000 + 1 = 4001
    // buckets with threshold round(3000.75) = 3001.
    tStringHash store(2000);
    for (int i = 0; i < 1501; ++i)
        store.Add(QString::number(i), Product(i + 1));
    EXPECT_EQ(store.BucketCount(), 2000);
    store.Add(QStringLiteral("1501"), Product(1502));
    EXPECT_EQ(store.BucketCount(), 4001);
    EXPECT_EQ(store.Table().Threshold(), 3001);
    EXPECT_EQ(store.ProductCount(), 1502);
    // Every key must still be found after the rehash.
    for (int i = 0; i < 1502; ++i)
        ASSERT_EQ(store.FindProduct(QString::number(i))->ProductId, i + 1);
}

TEST(StringHashTest, InvalidCapacityIsRejected)
{
    // A capacity of zero or less is refused.
    EXPECT_THROW(tStringHash(0), std::invalid_argument);
    EXPECT_THROW(tStringHash(-5), std::invalid_argument);
}

// Hashes: A 65, B 66, C 67, V 86, HELLOWORLD -1039490560.
// Three buckets, threshold round(2.25) = 2; growth to 7 buckets, threshold 5.
struct OrderCase
{
    // The keys are added in this order.
    const char* name;
    QStringList added;
    int buckets;
    // Expected order of keys, by bucket and, within a bucket, from the chain head.
    QStringList order;
};

using StringHashIterationOrder = ::testing::TestWithParam<OrderCase>;

TEST_P(StringHashIterationOrder, FollowsBucketsAndChainHeads)
{
    const OrderCase& c = GetParam();
    // 3 buckets, so the first growth happens while the fourth key is added.
    tStringHash store(3);
    Fill(store, c.added);
    EXPECT_EQ(store.BucketCount(), c.buckets);
    EXPECT_EQ(store.Keys(), c.order);

    QStringList walked;
    auto it = store.NewIterator();
    // CurrentValue returns nullptr past the last entry, which ends the walk.
    for (VHashProduct* p = it->CurrentValue(); p; p = it->CurrentValue()) {
        walked.append(it->CurrentKeyText());
        // The iterator's key text must find the very record the iterator shows.
        EXPECT_EQ(p, store.FindProduct(it->CurrentKeyText()));
        it->Next();
    }
    EXPECT_EQ(walked, c.order);
}

// A 65 mod 3 = 2, V 86 mod 3 = 2, B 66 mod 3 = 0. With 7 buckets, A and V go to bucket 2, B to 3
// and C to 4. For the six-key case, F is 70 mod 7 = 0 and comes first.
const OrderCase OrderCases[] = {
    // V and A share bucket 2; the newer entry heads the chain.
    {"ChainHeadFirst", {"A", "V", "B"}, 3, {"B", "V", "A"}},
    // The fourth entry grows the table before it goes in: the chain of
    // bucket 2 is visited V, A and both land in bucket 2 of 7, reversed.
    {"GrowthReversesAChain", {"A", "V", "B", "C"}, 7, {"A", "V", "B", "C"}},
    // |hash| mod 3 = 1 (not the unsigned or floored remainder).
    {"NegativeHash", {"B", "HELLOWORLD", "A"}, 3, {"B", "HELLOWORLD", "A"}},
    // Threshold 5 after the first growth: the seventh entry grows to 15.
    {"BeforeTheSecondGrowth", {"A", "B", "C", "D", "E", "F"}, 7, {"F", "A", "B", "C", "D", "E"}},
    {"SecondGrowth", {"A", "B", "C", "D", "E", "F", "G"}, 15, {"A", "B", "C", "D", "E", "F", "G"}},
};
INSTANTIATE_TEST_SUITE_P(, StringHashIterationOrder, ::testing::ValuesIn(OrderCases), CaseName);

TEST(StringHashIteratorTest, AddingDuringIterationInvalidatesTheIterator)
{
    // B goes to bucket 0 and A to bucket 2, so an iterator starts at B.
    tStringHash store(3);
    Fill(store, {QStringLiteral("A"), QStringLiteral("B")});

    // The key "a" matches the stored "A" regardless of case.
    auto it = store.NewIterator();
    // Replacing a record under an existing key is not a change of the table.
    store.Add(QStringLiteral("a"), Product(9));
    EXPECT_TRUE(it->StillValid());
    EXPECT_EQ(it->CurrentValue()->ProductId, 2); // B first: bucket 0

    // A new key changes the table, so the iterator is no longer valid.
    store.Add(QStringLiteral("C"), Product(3));
    EXPECT_FALSE(it->StillValid());
    for (auto op :
         {+[](tStrHashIterator& i) { i.Next(); }, +[](tStrHashIterator& i) { (void)i.CurrentValue(); },
          +[](tStrHashIterator& i) { (void)i.HasNext(); },
          +[](tStrHashIterator& i) { (void)i.RemoveCurrent(); }}) {
        // Every operation on an invalidated iterator must throw EIteratorException with this
        // message.
        try {
            op(*it);
            ADD_FAILURE() << "no exception";
        } catch (const EIteratorException& e) {
            EXPECT_STREQ(e.what(), "Iterator no longer valid");
        }
    }

    // A removal also invalidates an iterator made before it.
    auto second = store.NewIterator();
    (void)store.RemoveProduct(QStringLiteral("c"));
    EXPECT_THROW(second->Next(), EIteratorException);

    // So does ClearAll.
    auto third = store.NewIterator();
    store.ClearAll();
    EXPECT_THROW((void)third->CurrentKey(), EIteratorException);

    // ForEach guards itself the same way.
    Fill(store, {QStringLiteral("A"), QStringLiteral("B")});
    // Adding a key from inside the ForEach callback makes ForEach throw.
    EXPECT_THROW(
        store.ForEach([&](const QString&, VHashProduct&) { store.Add(QStringLiteral("Z"), Product(5)); }),
        EIteratorException);
}

TEST(StringHashIteratorTest, RemoveCurrentKeepsTheIteratorGoing)
{
    tStringHash store(3);
    // Four keys in 3 buckets: the fourth key grows the table to 7 before it goes in.
    Fill(store,
         {QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("B"), QStringLiteral("HELLOWORLD")});
    ASSERT_EQ(store.BucketCount(), 7); // the fourth entry grew the table
    const QStringList order = store.Keys();
    ASSERT_EQ(order.size(), 4);

    // Remove the first, keep the second, remove the third and the fourth.
    auto it = store.NewIterator();
    QStringList seen;
    QStringList removed;
    int index = 0;
    // Removes the entries at positions 0, 2 and 3 while walking, and keeps position 1.
    while (it->CurrentValue()) {
        seen.append(it->CurrentKeyText());
        EXPECT_TRUE(it->AtEntry());
        if (index != 1) {
            removed.append(it->CurrentKeyText());
            // After RemoveCurrent the iterator stays valid but stands on no entry: no value, an
            // empty key text, and a second RemoveCurrent or SetCurrentValue throws. HasNext is
            // true only while entries remain behind it, and Next still moves on to the following
            // entry.
            std::unique_ptr<VHashProduct> p = it->RemoveCurrent();
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(it->StillValid());
            EXPECT_FALSE(it->AtEntry());
            EXPECT_EQ(it->CurrentValue(), nullptr);
            EXPECT_TRUE(it->CurrentKeyText().isEmpty());
            EXPECT_EQ(it->HasNext(), index < 3);
            EXPECT_THROW(it->SetCurrentValue(Product(7)), EIteratorException);
            EXPECT_THROW((void)it->RemoveCurrent(), EIteratorException);
        }
        it->Next();
        ++index;
    }
    EXPECT_EQ(seen, order);
    // Only the entry at position 1 is left.
    EXPECT_EQ(store.Keys(), QStringList{order[1]});
    EXPECT_EQ(store.ProductCount(), 1);

    // Past the end.
    EXPECT_FALSE(it->AtEntry());
    EXPECT_FALSE(it->HasNext());
    // Past the end the iterator stays valid but has no entry, so SetCurrentValue throws with a
    // different message from the one for an invalidated iterator.
    try {
        it->SetCurrentValue(Product(8));
        FAIL() << "no exception";
    } catch (const EIteratorException& e) {
        EXPECT_STREQ(e.what(), "The entry is not valid");
    }
    // Next past the end is allowed and leaves CurrentKey null.
    it->Next(); // stays past the end
    EXPECT_EQ(it->CurrentKey(), nullptr);
}

TEST(StringHashIteratorTest, HasNextAndSetCurrentValue)
{
    tStringHash store(3);
    Fill(store, {QStringLiteral("A"), QStringLiteral("B")}); // order B, A
    auto it = store.NewIterator();
    EXPECT_TRUE(it->HasNext());
    // Replaces B's record in the store without invalidating the iterator, unlike adding a key.
    it->SetCurrentValue(Product(42));
    EXPECT_TRUE(it->StillValid());
    EXPECT_EQ(store.FindProduct(QStringLiteral("B"))->ProductId, 42);
    it->Next();
    EXPECT_TRUE(it->AtEntry());
    // At A, the last entry, HasNext is false although AtEntry is true; VisitedCount counts both B
    // and A.
    EXPECT_FALSE(it->HasNext());
    EXPECT_EQ(it->VisitedCount(), 2);

    tStringHash empty;
    // An iterator over an empty store starts past the end.
    auto none = empty.NewIterator();
    EXPECT_FALSE(none->AtEntry());
    EXPECT_FALSE(none->HasNext());
    EXPECT_EQ(none->CurrentValue(), nullptr);
}

} // namespace
} // namespace zs
