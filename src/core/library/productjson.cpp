/*
 * Converts a product record to and from a JSON object by running the shared field sequence of
 * productlayout.h with one of two visitors. The writer turns each visited field into a JSON value
 * and nests sub-writers for lists and the calculation data. The reader looks each name up, checks
 * its type, range and array length, and fills the record. Each reader collects the names it asked
 * for and, once the visit ends, throws on any other key, so a misspelt field fails instead of
 * being dropped. Nested objects get their own reader, whose error messages carry the full path.
 */
#include "library/productjson.h"

#include "library/productlayout.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

namespace zs {

namespace {

QJsonValue RealToJson(double v)
{
    // JSON has no literal for NaN or infinity, so these become texts that JsonReader::number maps
    // back.
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return v;
}

// Builds one JSON object; list and object create a fresh writer per element and insert its result.
struct JsonWriter
{
    QJsonObject result;

    // Integers of both widths become plain JSON numbers; reals pass through RealToJson.
    static QJsonValue value(std::int16_t v) { return v; }
    static QJsonValue value(std::int32_t v) { return v; }
    static QJsonValue value(double v) { return RealToJson(v); }
    static QJsonValue value(const QString& v) { return v; }
    // Recurses per element, so nested arrays such as the duct row sets become arrays of arrays.
    template <class T, std::size_t N> static QJsonValue value(const std::array<T, N>& values)
    {
        QJsonArray array;
        for (const T& v : values)
            array.append(value(v));
        return array;
    }
    static QJsonValue value(const std::vector<double>& values)
    {
        QJsonArray array;
        for (double v : values)
            array.append(value(v));
        return array;
    }

    template <class T> void field(const char* name, const T& v)
    {
        result.insert(QLatin1String(name), value(v));
    }
    template <class T, class F> void list(const char* name, const std::vector<T>& items, F visit)
    {
        QJsonArray array;
        for (const T& item : items) {
            JsonWriter sub;
            visit(item, sub);
            array.append(sub.result);
        }
        result.insert(QLatin1String(name), array);
    }
    template <class T, class F> void object(const char* name, const T& v, F visit)
    {
        JsonWriter sub;
        visit(v, sub);
        result.insert(QLatin1String(name), sub.result);
    }
    // The two duct row sets are written as a 2 × 8 array of rows whose lengths follow
    // DuctRowSizes.
    void ductRows(const char* name, const std::array<DuctRowSet, 2>& rows) { field(name, rows); }
    // Each of the four spectra becomes its own named field; the band-by-band interleave applies
    // only to the binary form.
    void interleaved(const char* const* names, const std::array<RealSpectrum, 4>& spectra)
    {
        for (std::size_t i = 0; i < spectra.size(); ++i)
            field(names[i], spectra[i]);
    }
};

// Holds a reference to the object being read, so it must not outlive that object; readObject keeps
// the nested object alive for the whole visit.
struct JsonReader
{
    const QJsonObject& source;
    // The message prefix: the caller's `where`, extended with ": path" for each nesting level.
    QString where;
    // Every name asked for through take, found or not; rejectUnknown compares the object's keys
    // against it.
    QSet<QString> known;

    [[noreturn]] void fail(const QString& path, const QString& problem) const
    {
        throw LibraryError(QStringLiteral("%1: field \"%2\" %3").arg(where, path, problem));
    }

    // Accepts a JSON number or one of the three texts RealToJson writes; anything else, including
    // null, fails.
    double number(const QJsonValue& v, const QString& path) const
    {
        if (v.isDouble())
            return v.toDouble();
        if (v.isString()) {
            const QString s = v.toString();
            if (s == QLatin1String("NaN"))
                return std::numeric_limits<double>::quiet_NaN();
            if (s == QLatin1String("Infinity"))
                return std::numeric_limits<double>::infinity();
            if (s == QLatin1String("-Infinity"))
                return -std::numeric_limits<double>::infinity();
        }
        fail(path, QStringLiteral("must be a number"));
    }
    template <class I> I integer(const QJsonValue& v, const QString& path) const
    {
        // A non-number becomes NaN, which fails the whole-number test. Examples: 2.5 fails, and
        // 40000 fails for int16 because the bound is 32767.
        const double d = v.isDouble() ? v.toDouble() : std::nan("");
        if (!(d == std::floor(d)) || d < std::numeric_limits<I>::min() || d > std::numeric_limits<I>::max())
            fail(path, QStringLiteral("must be a whole number from %1 to %2")
                           .arg(std::numeric_limits<I>::min())
                           .arg(std::numeric_limits<I>::max()));
        return static_cast<I>(d);
    }

    void read(const QJsonValue& v, const QString& path, std::int16_t& out) const
    {
        out = integer<std::int16_t>(v, path);
    }
    void read(const QJsonValue& v, const QString& path, std::int32_t& out) const
    {
        out = integer<std::int32_t>(v, path);
    }
    void read(const QJsonValue& v, const QString& path, double& out) const { out = number(v, path); }
    // Texts must be JSON strings; a number is not turned into text.
    void read(const QJsonValue& v, const QString& path, QString& out) const
    {
        if (!v.isString())
            fail(path, QStringLiteral("must be a text"));
        out = v.toString();
    }
    // The length must match exactly: 7 entries where 8 are expected fail.
    QJsonArray array(const QJsonValue& v, const QString& path, qsizetype size) const
    {
        if (!v.isArray() || v.toArray().size() != size)
            fail(path, QStringLiteral("must be an array of %1 entries").arg(size));
        return v.toArray();
    }
    template <class T, std::size_t N>
    void read(const QJsonValue& v, const QString& path, std::array<T, N>& out) const
    {
        const QJsonArray a = array(v, path, static_cast<qsizetype>(N));
        for (std::size_t i = 0; i < N; ++i)
            read(a[static_cast<qsizetype>(i)], QStringLiteral("%1[%2]").arg(path).arg(i), out[i]);
    }
    // The expected length is the vector's present size, which is why the calculation data's rows
    // must already be sized before reading.
    void read(const QJsonValue& v, const QString& path, std::vector<double>& out) const
    {
        const QJsonArray a = array(v, path, static_cast<qsizetype>(out.size()));
        for (std::size_t i = 0; i < out.size(); ++i)
            read(a[static_cast<qsizetype>(i)], QStringLiteral("%1[%2]").arg(path).arg(i), out[i]);
    }

    // The name is marked known even when absent, so an optional field never trips rejectUnknown.
    std::optional<QJsonValue> take(const char* name)
    {
        const QString key = QLatin1String(name);
        known.insert(key);
        auto it = source.constFind(key);
        if (it == source.constEnd())
            return std::nullopt;
        return it.value();
    }
    // Paths start at the bare name; the enclosing levels come from `where`.
    QString path(const char* name) const { return QLatin1String(name); }

    // A missing field leaves the record's default in place.
    template <class T> void field(const char* name, T& out)
    {
        if (const auto v = take(name))
            read(*v, path(name), out);
    }
    template <class T, class F> void list(const char* name, std::vector<T>& items, F visit)
    {
        const auto v = take(name);
        if (!v)
            return;
        if (!v->isArray())
            fail(path(name), QStringLiteral("must be an array"));
        const QJsonArray a = v->toArray();
        // Refuses lists longer than 65535 entries.
        if (a.size() > 65535)
            fail(path(name), QStringLiteral("holds more than 65535 entries"));
        // Elements start from defaults, so fields missing in an element stay zero and a new
        // TCalculationData has its duct rows sized.
        items.assign(static_cast<std::size_t>(a.size()), T{});
        for (qsizetype i = 0; i < a.size(); ++i)
            readObject(a[i], QStringLiteral("%1[%2]").arg(path(name)).arg(i),
                       items[static_cast<std::size_t>(i)], visit);
    }
    template <class T, class F> void object(const char* name, T& out, F visit)
    {
        if (const auto v = take(name))
            readObject(*v, path(name), out, visit);
    }
    // Each element or nested object gets its own reader with an empty known set. Unknown keys
    // inside it are reported with the path, e.g. "lib: Curves[2]: unknown field".
    template <class T, class F> void readObject(const QJsonValue& v, const QString& at, T& out, F visit) const
    {
        if (!v.isObject())
            fail(at, QStringLiteral("must be an object"));
        const QJsonObject sub = v.toObject();
        JsonReader reader{sub, QStringLiteral("%1: %2").arg(where, at), {}};
        visit(out, reader);
        reader.rejectUnknown();
    }
    void ductRows(const char* name, std::array<DuctRowSet, 2>& rows)
    {
        // An absent DuctRows keeps the constructor's zero rows; a present one must be exactly 2
        // sets of 8 rows with the sizes already held.
        if (const auto v = take(name)) {
            const QJsonArray sets = array(*v, path(name), 2);
            for (qsizetype s = 0; s < 2; ++s) {
                const QString at = QStringLiteral("%1[%2]").arg(path(name)).arg(s);
                const QJsonArray set = array(sets[s], at, 8);
                for (qsizetype r = 0; r < 8; ++r)
                    read(set[r], QStringLiteral("%1[%2]").arg(at).arg(r),
                         rows[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)]);
            }
        }
    }
    void interleaved(const char* const* names, std::array<RealSpectrum, 4>& spectra)
    {
        for (std::size_t i = 0; i < spectra.size(); ++i)
            field(names[i], spectra[i]);
    }
    // Runs only after the visit, because take fills known as fields are read.
    void rejectUnknown() const
    {
        for (auto it = source.constBegin(); it != source.constEnd(); ++it)
            if (!known.contains(it.key()))
                throw LibraryError(QStringLiteral("%1: unknown field \"%2\"").arg(where, it.key()));
    }
};

} // namespace

// Version goes first and is dropped for an empty record, so an empty record is just {"ProductId":
// 0}.
QJsonObject ProductToJson(const VHashProduct& p)
{
    JsonWriter writer;
    writer.field("Version", p.Version);
    writer.field("ProductId", p.ProductId);
    if (p.ProductId == 0) {
        writer.result.remove(QStringLiteral("Version"));
        return writer.result;
    }
    layout::VisitProductBody(p, writer);
    // The key is derived through ProductKey from fields already written; the reader skips it.
    writer.result.insert(QStringLiteral("key"), ProductKey(p));
    return writer.result;
}

VHashProduct ProductFromJson(const QJsonObject& object, const QString& where)
{
    VHashProduct p;
    // "key" and "Version" start as known, so they are accepted and ignored; Version keeps the
    // default 2.
    JsonReader reader{object, where, {QStringLiteral("key"), QStringLiteral("Version")}};
    reader.field("ProductId", p.ProductId);
    // With ProductId 0 the body is not visited, so any body field present is reported as unknown.
    if (p.ProductId != 0)
        layout::VisitProductBody(p, reader);
    reader.rejectUnknown();
    return p;
}

} // namespace zs
