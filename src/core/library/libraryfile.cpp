/*
 * Reads and writes a product library stored as one binary property of a streamed object.
 * ReadRecords passes the optional resource header, checks the signature and walks the property
 * list, then decodes each counted record of the first store property through ReadOneProduct.
 * LibraryImage builds the same layout around a block made by WriteOneProduct. Record bodies are
 * walked by layout::VisitProductBody with either a RecordReader over a bounded ByteReader or a
 * RecordWriter over a ByteWriter, so one field order serves both directions. Faults inside reading
 * are raised as Malformed and become LibraryError, naming the source, in ForEachLibraryRecord.
 */
#include "library/libraryfile.h"

#include "library/codepage.h"
#include "library/hashtable.h"
#include "library/productlayout.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zs {

LibraryError::LibraryError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

const QByteArray Signature = QByteArrayLiteral("TPF0");
const QByteArray StoreName = QByteArrayLiteral("tStringHash");
constexpr char BinaryValue = 10;
// The smallest record: Version and ProductId of an empty record.
constexpr qsizetype EmptyRecordSize = 2 * sizeof(std::int32_t);

// Raised inside the reader; turned into a LibraryError that names the source.
struct Malformed
{
    // This holds the message text only; the record index and the source name are prefixed as it
    // travels up.
    QString what;
};

// Bounded little-endian reader over a byte range.
class ByteReader
{
public:
    // The reader keeps only the pointer and does not own the bytes, so they must outlive it. scope
    // names the range in error messages.
    ByteReader(const char* data, qsizetype size, const char* scope) : data_(data), size_(size), scope_(scope)
    {
    }

    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return size_ - pos_; }
    QLatin1String scope() const { return QLatin1String(scope_); }
    // Returns -1 at the end so callers can tell it apart from any byte value 0..255.
    int peek() const { return remaining() > 0 ? static_cast<quint8>(data_[pos_]) : -1; }

    // Every read goes through here. A negative or too large count throws Malformed before the
    // position moves, so no pointer past the range is returned.
    const char* take(qsizetype n, const char* item)
    {
        if (n < 0 || remaining() < n)
            runsPast(QLatin1String(item), pos_);
        const char* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    quint8 u8(const char* item) { return static_cast<quint8>(*take(1, item)); }
    std::int16_t i16() { return qFromLittleEndian<qint16>(take(2, "a number")); }
    std::int32_t i32() { return qFromLittleEndian<qint32>(take(4, "a number")); }
    double real()
    {
        const quint64 bits = qFromLittleEndian<quint64>(take(8, "a number"));
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Reads a 32-bit byte count followed by that many bytes, decoded with DecodeAnsi. A count of
    // zero or below gives an empty string and consumes only the four count bytes.
    QString text()
    {
        const qsizetype at = pos_;
        const std::int32_t n = i32();
        if (n <= 0)
            return QString();
        // This is checked here so the message gives the claimed length and the offset of the count
        // rather than of the text.
        if (n > remaining())
            runsPast(QStringLiteral("a text of %1 bytes").arg(n), at);
        return DecodeAnsi(QByteArrayView(take(n, "a text"), n));
    }
    // The length is one byte, so names hold at most 255 bytes.
    QByteArray shortName(const char* item)
    {
        const quint8 n = u8(item);
        return QByteArray(take(n, item), n);
    }

private:
    [[noreturn]] void runsPast(const QString& item, qsizetype at) const
    {
        throw Malformed{
            QStringLiteral("%1 at byte %2 runs past the end of %3").arg(item).arg(at).arg(scope())};
    }

    const char* data_;
    qsizetype size_;
    const char* scope_;
    qsizetype pos_ = 0;
};

// The bytes one list entry (a curve, sound point or measure: numbers only)
// takes in the file.
struct SizeCounter
{
    qsizetype bytes = 0;

    // Each size matches what ByteWriter writes for that type; the names are ignored.
    void field(const char*, std::int16_t) { bytes += 2; }
    void field(const char*, std::int32_t) { bytes += 4; }
    void field(const char*, double) { bytes += 8; }
    template <class T, std::size_t N> void field(const char* name, const std::array<T, N>& values)
    {
        for (const T& v : values)
            field(name, v);
    }
};

// The file size of one entry of a list visited by `visit`.
template <class T, class F> qsizetype EntrySize(F visit)
{
    // The size is computed once per T from a default entry and cached in the static. That works
    // because these entries hold numbers only and so have a fixed size.
    static const qsizetype size = [&] {
        const T entry{};
        SizeCounter counter;
        visit(entry, counter);
        return counter.bytes;
    }();
    return size;
}

class ByteWriter
{
public:
    QByteArray bytes;

    void i16(std::int16_t v) { put(qToLittleEndian<qint16>(v)); }
    void i32(std::int32_t v) { put(qToLittleEndian<qint32>(v)); }
    void real(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        put(qToLittleEndian<quint64>(bits));
    }
    void text(const QString& s)
    {
        const QByteArray encoded = EncodeAnsi(s);
        // The count is the encoded byte length, not the character count, so it matches what text()
        // consumes on the reading side.
        i32(static_cast<std::int32_t>(encoded.size()));
        bytes.append(encoded);
    }
    void shortName(const QByteArray& name)
    {
        bytes.append(static_cast<char>(name.size()));
        bytes.append(name);
    }

private:
    // Appends the value's bytes as they lie in memory, which is why callers convert to
    // little-endian first.
    template <class T> void put(T v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
};

struct RecordReader
{
    ByteReader& in;
    // This is the record's own version, and it decides whether duct rows are present.
    int version;

    void field(const char*, std::int16_t& v) { v = in.i16(); }
    void field(const char*, std::int32_t& v) { v = in.i32(); }
    void field(const char*, double& v) { v = in.real(); }
    void field(const char*, QString& v) { v = in.text(); }
    template <class T, std::size_t N> void field(const char* name, std::array<T, N>& values)
    {
        for (T& v : values)
            field(name, v);
    }
    template <class T, class F> void list(const char* name, std::vector<T>& items, F visit)
    {
        // The count is stored as the highest index; the new length is taken
        // from its low 16 bits, so an empty list (-1) reads as 0 entries.
        const auto length = static_cast<quint16>(static_cast<quint16>(in.i32()) + 1);
        // For example, a stored count of 2 gives a length of 3, and with 24-byte entries 72 bytes
        // must remain. Otherwise the list is rejected before any entry is built.
        const qsizetype need = length * EntrySize<T>(visit);
        if (need > in.remaining())
            throw Malformed{QStringLiteral("%1 %2 need %3 bytes but %4 are left in %5")
                                .arg(length)
                                .arg(QLatin1String(name))
                                .arg(need)
                                .arg(in.remaining())
                                .arg(in.scope())};
        // Grown entry by entry, as the bytes are read.
        items.clear();
        for (quint16 i = 0; i < length; ++i) {
            T item{};
            visit(item, *this);
            items.push_back(item);
        }
    }
    template <class T, class F> void object(const char*, T& value, F visit) { visit(value, *this); }
    void ductRows(const char* name, std::array<DuctRowSet, 2>& rows)
    {
        // Records older than version 2 carry no duct rows, so the rows keep what they held. Newer
        // rows are read at the length each already has, so they must be sized before this call.
        if (version < 2)
            return;
        for (DuctRowSet& set : rows)
            for (std::vector<double>& row : set)
                for (double& v : row)
                    field(name, v);
    }
    // Values are stored band by band: band 0 of all four spectra, then band 1, and so on.
    void interleaved(const char* const*, std::array<RealSpectrum, 4>& spectra)
    {
        for (int band = 0; band < BandCount; ++band)
            for (RealSpectrum& s : spectra)
                s[static_cast<std::size_t>(band)] = in.real();
    }
};

struct RecordWriter
{
    ByteWriter& out;

    void field(const char*, std::int16_t v) { out.i16(v); }
    void field(const char*, std::int32_t v) { out.i32(v); }
    void field(const char*, double v) { out.real(v); }
    void field(const char*, const QString& v) { out.text(v); }
    template <class T, std::size_t N> void field(const char* name, const std::array<T, N>& values)
    {
        for (const T& v : values)
            field(name, v);
    }
    template <class T, class F> void list(const char*, const std::vector<T>& items, F visit)
    {
        // The highest index is stored, so an empty list writes -1 and three items write 2,
        // matching list() on the reading side.
        out.i32(static_cast<std::int32_t>(items.size()) - 1);
        for (const T& item : items)
            visit(item, *this);
    }
    template <class T, class F> void object(const char*, const T& value, F visit) { visit(value, *this); }
    void ductRows(const char*, const std::array<DuctRowSet, 2>& rows)
    {
        for (const DuctRowSet& set : rows)
            for (std::size_t r = 0; r < set.size(); ++r)
                for (std::size_t i = 0; i < static_cast<std::size_t>(DuctRowSizes[r]); ++i)
                    out.real(i < set[r].size() ? set[r][i] : 0.0);
    }
    void interleaved(const char* const*, const std::array<RealSpectrum, 4>& spectra)
    {
        for (std::size_t band = 0; band < BandCount; ++band)
            for (const RealSpectrum& s : spectra)
                out.real(s[band]);
    }
};

VHashProduct ReadOneProduct(ByteReader& in)
{
    VHashProduct p;
    p.Version = in.i32();
    p.ProductId = in.i32();
    // A zero id marks an empty record that ends after these eight bytes.
    if (p.ProductId == 0)
        return p;
    // The version read from the record, not the one the writer uses, steers ductRows.
    RecordReader reader{in, p.Version};
    layout::VisitProductBody(p, reader);
    // Highest setting first; equal settings keep their file order.
    std::stable_sort(p.Curves.begin(), p.Curves.end(),
                     [](const TCurve& a, const TCurve& b) { return CurveOrder(a) > CurveOrder(b); });
    return p;
}

void WriteOneProduct(ByteWriter& out, const VHashProduct& p)
{
    // Every record is written as version 2, so duct rows are always included.
    out.i32(2);
    out.i32(p.ProductId);
    if (p.ProductId == 0)
        return;
    RecordWriter writer{out};
    layout::VisitProductBody(p, writer);
}

// Skips the resource header some tools put in front of the stream.
void SkipResourceHeader(ByteReader& in)
{
    // Only a leading 0xFF byte marks the header; any other first byte leaves the position
    // unchanged.
    if (in.peek() != 0xFF)
        return;
    in.u8("the resource header");
    if (in.i16() != 10)
        throw Malformed{QStringLiteral("invalid stream format: the resource header is not of type 10")};
    // The name ends at a zero byte.
    while (in.u8("the resource name") != 0) {
    }
    // Two further values of 16 and 32 bits are read past without use.
    in.i16();
    in.i32();
}

// Hands every record of the image to `take`, in file order.
void ReadRecords(const QByteArray& bytes, const std::function<void(VHashProduct&)>& take)
{
    ByteReader in(bytes.constData(), bytes.size(), "the file");
    SkipResourceHeader(in);
    // The length is checked first so a short file gets the signature message rather than the
    // runs-past message.
    if (in.remaining() < 4 || QByteArrayView(in.take(4, "the signature"), 4) != Signature)
        throw Malformed{QStringLiteral("not a product library (bad signature)")};
    // The class and object names are read only to get past them.
    in.shortName("the class name");
    in.shortName("the object name");

    bool found = false;
    for (;;) {
        // An empty name, that is a zero length byte, closes the property list.
        const QByteArray property = in.shortName("a property name");
        if (property.isEmpty())
            break; // end of properties
        const quint8 type = in.u8("a property type");
        if (type != BinaryValue)
            throw Malformed{QStringLiteral("property \"%1\" has an unsupported value type %2")
                                .arg(QString::fromLatin1(property))
                                .arg(type)};
        const std::int32_t size = in.i32();
        if (size < 0)
            throw Malformed{QStringLiteral("the data block has a negative size (%1)").arg(size)};
        if (size > in.remaining())
            throw Malformed{
                QStringLiteral("the data block of %1 bytes runs past the end of the file").arg(size)};
        const char* block = in.take(size, "the data block");
        // Blocks of other properties, and any store after the first, are skipped unread.
        if (property != StoreName || found)
            continue;
        found = true;

        // The block gets its own reader, so offsets in record messages count from the start of the
        // block.
        ByteReader data(block, size, "the data block");
        const std::int32_t count = data.i32();
        // This is checked before the byte bound so an oversized count gets its own message.
        if (count > MaxLibraryRecords)
            throw Malformed{
                QStringLiteral("the data block claims %1 records, more than the %2 a library may hold")
                    .arg(count)
                    .arg(MaxLibraryRecords)};
        // Every record needs at least eight bytes, so a block with 100 bytes left after the count
        // allows at most 12 records; impossible counts fail before any record is read.
        if (count < 0 || count > data.remaining() / EmptyRecordSize)
            throw Malformed{
                QStringLiteral("the data block claims %1 records but holds %2 bytes").arg(count).arg(size)};
        for (std::int32_t i = 0; i < count; ++i) {
            const qsizetype start = data.position();
            // Records already handed to take stay with the caller if a later one fails.
            try {
                VHashProduct record = ReadOneProduct(data);
                take(record);
            } catch (const Malformed& m) {
                throw Malformed{QStringLiteral("record %1 of %2 (from byte %3 of the data block): %4")
                                    .arg(i + 1)
                                    .arg(count)
                                    .arg(start)
                                    .arg(m.what)};
            }
        }
        // The counted records must fill the block: bytes after them mean a
        // count or a record that does not fit the file, and records read wrongly.
        if (data.remaining() > 0)
            throw Malformed{
                QStringLiteral("%1 bytes are left in the data block after its %2 record%3: the file "
                               "is damaged")
                    .arg(data.remaining())
                    .arg(count)
                    .arg(count == 1 ? "" : "s")};
    }
    // A stream whose properties parse but hold no store entry is still rejected.
    if (!found)
        throw Malformed{QStringLiteral("the stream holds no product store")};
}

// Lays out exactly what ReadRecords expects: the signature, the store name as class name, an empty
// object name, one binary property of that name, then the two terminating zero bytes.
QByteArray LibraryImage(const QByteArray& dataBlock)
{
    ByteWriter out;
    out.bytes.append(Signature);
    out.shortName(StoreName);
    out.shortName(QByteArray());
    out.shortName(StoreName);
    out.bytes.append(BinaryValue);
    out.i32(static_cast<std::int32_t>(dataBlock.size()));
    out.bytes.append(dataBlock);
    out.bytes.append('\0'); // end of properties
    out.bytes.append('\0'); // end of children
    return out.bytes;
}

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LibraryError(QStringLiteral("%1: cannot open: %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LibraryError(QStringLiteral("%1: cannot read: %2").arg(fileName, file.errorString()));
    return bytes;
}

} // namespace

// Faults are reported as LibraryError prefixed with what, for example a file name.
void ForEachLibraryRecord(const QByteArray& bytes, const QString& what,
                          const std::function<void(VHashProduct&)>& take)
{
    try {
        ReadRecords(bytes, take);
    } catch (const Malformed& m) {
        throw LibraryError(QStringLiteral("%1: %2").arg(what, m.what));
    }
}

std::vector<VHashProduct> ReadLibraryRecords(const QByteArray& bytes, const QString& what)
{
    std::vector<VHashProduct> records;
    // Each record is moved out of the reader's temporary.
    ForEachLibraryRecord(bytes, what, [&](VHashProduct& p) { records.push_back(std::move(p)); });
    return records;
}

// The pointers are only read, not kept, and each must be non-null.
QByteArray WriteLibraryRecords(const std::vector<const VHashProduct*>& records)
{
    ByteWriter data;
    data.i32(static_cast<std::int32_t>(records.size()));
    for (const VHashProduct* p : records)
        WriteOneProduct(data, *p);
    return LibraryImage(data.bytes);
}

// Returns the bare record, with no count or stream wrapper around it.
QByteArray WriteProduct(const VHashProduct& product)
{
    ByteWriter out;
    WriteOneProduct(out, product);
    return out.bytes;
}

std::unique_ptr<VHashProduct> CopyProduct(const VHashProduct& product)
{
    // The product is copied by writing it and reading it back, so the copy has version 2 and its
    // curves are re-sorted by CurveOrder.
    const QByteArray bytes = WriteProduct(product);
    ByteReader in(bytes.constData(), bytes.size(), "the record");
    auto copy = std::make_unique<VHashProduct>(ReadOneProduct(in));
    // Notes and Flag are assigned from the source after the round trip.
    copy->Notes = product.Notes;
    copy->Flag = product.Flag;
    return copy;
}

void ReadLibrary(tStringHash& store, const QString& fileName)
{
    // The products go into the store once the whole file has read; empty
    // records are not kept.
    std::vector<std::unique_ptr<VHashProduct>> products;
    // A malformed file throws before any Add, so the store is left as it was.
    ForEachLibraryRecord(ReadWholeFile(fileName), fileName, [&](VHashProduct& p) {
        if (p.ProductId != 0)
            products.push_back(std::make_unique<VHashProduct>(std::move(p)));
    });
    for (std::unique_ptr<VHashProduct>& p : products) {
        // The key is taken before the move, while p still owns the product.
        const QString key = ProductKey(*p);
        store.Add(key, std::move(p));
    }
}

std::unique_ptr<tStringHash> ReadLibraryStore(const QString& fileName, int capacity)
{
    auto store = std::make_unique<tStringHash>(capacity);
    ReadLibrary(*store, fileName);
    return store;
}

void WriteLibrary(const tStringHash& store, const QString& fileName)
{
    std::vector<const VHashProduct*> records;
    // The pointers are gathered in the order ForEach visits, without regrowth.
    records.reserve(static_cast<std::size_t>(store.ProductCount()));
    store.ForEach([&](const QString&, const VHashProduct& p) { records.push_back(&p); });
    const QByteArray image = WriteLibraryRecords(records);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(fileName);
    // The checks short-circuit, so the error string comes from the first step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        throw LibraryError(QStringLiteral("%1: cannot write: %2").arg(fileName, file.errorString()));
}

} // namespace zs
