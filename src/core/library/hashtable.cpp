/*
 * Implements the text keys and the product store declared in the header. tString keeps its
 * original text for display, but compares and hashes the Windows-1252 bytes of a form that is
 * fixed at construction. tStringNoCase uses the ASCII upper-case form as that form. tStringHash
 * wraps a tHashTable of products and builds a temporary tStringNoCase for every lookup, so keys
 * match regardless of ASCII letter case.
 */
#include "library/hashtable.h"

#include "library/codepage.h"

#include <cstring>
#include <typeinfo>

namespace zs {

ECompareException::ECompareException(const tComparable& self, const tComparable& other)
    : std::logic_error(std::string(other.ClassName()) + " cannot be compared with " + self.ClassName())
{
}

std::int32_t TextHash(QByteArrayView bytes)
{
    std::uint32_t h = 0;
    // The hash works in unsigned arithmetic so that wrap-around is defined, and bytes are read
    // unsigned: "AB" gives 65 × 31 + 66 = 2081, and 0xE9 adds 233.
    for (const char c : bytes)
        h = h * 31u + static_cast<unsigned char>(c);
    return static_cast<std::int32_t>(h);
}

// Letters outside a..z, such as "é", are left as they are, so "é" and "É" stay different keys.
QString AsciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return upper;
}

tString::tString(const QString& text) : tString(text, text) {}

// The bytes and hash are computed once here, so later lookups cost nothing extra.
tString::tString(const QString& text, const QString& form)
    : text_(text), form_(form), bytes_(EncodeAnsi(form)), hash_(TextHash(bytes_))
{
}

int tString::Compare(const tComparable& other) const
{
    // Requires the exact same class: a tString compared with a tStringNoCase throws.
    if (typeid(*this) != typeid(other))
        throw ECompareException(*this, other);
    const auto& o = static_cast<const tString&>(other);
    const qsizetype common = std::min(bytes_.size(), o.bytes_.size());
    // memcmp compares as unsigned bytes.
    if (const int c = std::memcmp(bytes_.constData(), o.bytes_.constData(), static_cast<std::size_t>(common)))
        return c < 0 ? -1 : 1;
    // With equal common bytes, the shorter text sorts first: "AB" < "ABC".
    if (bytes_.size() != o.bytes_.size())
        return bytes_.size() < o.bytes_.size() ? -1 : 1;
    // Characters outside the code page all become "?"; keep such texts apart.
    if (bytes_.contains('?'))
        return QString::compare(form_, o.form_, Qt::CaseSensitive);
    return 0;
}

// "Fan a" is compared and hashed as "FAN A", but Text() still returns "Fan a".
tStringNoCase::tStringNoCase(const QString& text) : tString(text, AsciiUpper(text)) {}

tStringHash::tStringHash(int capacity) : table_(capacity, LoadFactor) {}

tStringHash::~tStringHash() = default;

void tStringHash::AddProduct(const QString& key, std::unique_ptr<VHashProduct> product)
{
    Add(key, std::move(product));
}

std::unique_ptr<tStrHashIterator> tStringHash::NewIterator()
{
    return std::make_unique<tStrHashIterator>(*this);
}

bool tStringHash::HasKey(const QString& key) const
{
    // Builds a temporary no-case key, so "abc" finds an entry stored as "ABC".
    return table_.HasKey(tStringNoCase(key));
}

bool tStringHash::HasProduct(const VHashProduct* product) const
{
    // A linear scan comparing pointers, not record contents.
    return product && table_.HasValue(product);
}

VHashProduct* tStringHash::FindProduct(const QString& key)
{
    return table_.Get(tStringNoCase(key));
}

const VHashProduct* tStringHash::FindProduct(const QString& key) const
{
    return table_.Get(tStringNoCase(key));
}

int tStringHash::Add(const QString& key, std::unique_ptr<VHashProduct> product)
{
    if (!product)
        throw std::invalid_argument("A product store holds no empty records (key \"" + key.toStdString() +
                                    "\")");
    // When a key is already present, the table keeps its old key object, so the stored key text
    // keeps its first spelling.
    return table_.Add(std::make_unique<tStringNoCase>(key), std::move(product));
}

std::unique_ptr<VHashProduct> tStringHash::RemoveProduct(const QString& key)
{
    return table_.Remove(tStringNoCase(key));
}

int tStringHash::ProductCount() const
{
    return table_.Count();
}

void tStringHash::ClearKeys()
{
    table_.ClearKeys();
}

void tStringHash::ClearAll()
{
    table_.ClearAll();
}

std::vector<VHashProduct*> tStringHash::Products()
{
    std::vector<VHashProduct*> products;
    products.reserve(static_cast<std::size_t>(ProductCount()));
    // The pointers remain owned by the store and stay valid until their records are removed or the
    // store is cleared.
    ForEach([&](const QString&, VHashProduct& p) { products.push_back(&p); });
    return products;
}

std::vector<const VHashProduct*> tStringHash::Products() const
{
    std::vector<const VHashProduct*> products;
    products.reserve(static_cast<std::size_t>(ProductCount()));
    ForEach([&](const QString&, const VHashProduct& p) { products.push_back(&p); });
    return products;
}

QStringList tStringHash::Keys() const
{
    QStringList keys;
    keys.reserve(ProductCount());
    ForEach([&](const QString& key, const VHashProduct&) { keys.append(key); });
    return keys;
}

tStrHashIterator::tStrHashIterator(tStringHash& store) : tHashTableIterator<VHashProduct>(store.table_) {}

QString tStrHashIterator::CurrentKeyText() const
{
    const tComparable* key = CurrentKey();
    // Every key this store's Add creates is a tStringNoCase, which derives from tString.
    return key ? static_cast<const tString*>(key)->Text() : QString();
}

} // namespace zs
