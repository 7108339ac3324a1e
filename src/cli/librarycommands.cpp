// library dump | build | list | check

#include "cli.h"
#include "table.h"

#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/productjson.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "selection/search.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

namespace zs::cli {

namespace {

// Implements the four library subcommands, which RunLibraryCommand picks by the subcommand word.
// Each handler first takes its options and positionals from Arguments and calls expectEnd, so a
// leftover word is refused before any file is touched. dump reads a .dlb file record by record and
// prints every record as JSON with the key order of a tStringHash filled from them. build turns
// the "records" array of that JSON form back into a library image written through QSaveFile, and
// list loads a store, filters it by silencer kind and diameter and prints a table, CSV or JSON.
// Failures are thrown as UsageError, InputError or LibraryError, never returned.
QByteArray ReadInput(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LibraryError(QStringLiteral("%1: cannot open: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// An explicit value must parse as an int from 1 to 1000000, so "0", "12abc" or "2000000" are usage
// errors rather than being clamped.
int CapacityOption(Arguments& args)
{
    const QString text = args.takeOption(QStringLiteral("--capacity"));
    if (text.isEmpty())
        return 2000; // the silencer library's store
    bool ok = false;
    const int capacity = text.toInt(&ok);
    if (!ok || capacity < 1 || capacity > 1000000)
        throw UsageError("--capacity takes a whole number from 1 to 1000000");
    return capacity;
}

int Dump(Arguments& args)
{
    // Options go before the positional: takePositional skips only words beginning with "--", so
    // for "--capacity 500 lib.dlb" taking the positional first would return "500".
    const int capacity = CapacityOption(args);
    const QString fileName = args.takePositional(QStringLiteral("library file"));
    args.expectEnd();

    // Every record in file order, and the store the program builds from them.
    QJsonArray jsonRecords;
    tStringHash store(capacity);
    ForEachLibraryRecord(ReadInput(fileName), fileName, [&](VHashProduct& p) {
        // The JSON is appended before the record may be moved into the store below, so this order
        // must stay.
        jsonRecords.append(ProductToJson(p));
        // A record with ProductId 0 still appears under "records" but never enters the store, so
        // "count" and "keys" cover only the records with a nonzero id.
        if (p.ProductId != 0) {
            const QString key = ProductKey(p);
            store.Add(key, std::make_unique<VHashProduct>(std::move(p)));
        }
    });
    QJsonArray keys;
    // Keys come in the store's own iteration order, which need not match the file order of
    // "records".
    store.ForEach([&](const QString& key, const VHashProduct&) { keys.append(key); });

    QJsonObject result;
    result.insert(QStringLiteral("records"), jsonRecords);
    result.insert(QStringLiteral("count"), store.ProductCount());
    result.insert(QStringLiteral("keys"), keys);
    PrintJson(result);
    return Ok;
}

int Build(Arguments& args)
{
    const QString output = args.takeOption(QStringLiteral("--output"), QStringLiteral("-o"));
    if (output.isEmpty())
        throw UsageError("library build needs -o FILE.dlb");
    const QString source = args.takePositional(QStringLiteral("JSON source file"));
    args.expectEnd();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(ReadInput(source), &parseError);
    if (document.isNull())
        throw LibraryError(QStringLiteral("%1: not valid JSON at offset %2: %3")
                               .arg(source)
                               .arg(parseError.offset)
                               .arg(parseError.errorString()));
    // For a document holding an array, document.object() is an empty object, so recordsValue is
    // undefined and the test below reports both cases with the same message.
    const QJsonValue recordsValue = document.object().value(QStringLiteral("records"));
    if (!document.isObject() || !recordsValue.isArray())
        throw LibraryError(QStringLiteral("%1: expected an object with an array \"records\"").arg(source));

    const QJsonArray jsonRecords = recordsValue.toArray();
    std::vector<VHashProduct> records;
    records.reserve(static_cast<std::size_t>(jsonRecords.size()));
    for (qsizetype i = 0; i < jsonRecords.size(); ++i) {
        // Records are numbered from 1 in messages: index 2 gives "src.json: record 3", which
        // ProductFromJson gets to prefix its own errors.
        const QString where = QStringLiteral("%1: record %2").arg(source).arg(i + 1);
        if (!jsonRecords[i].isObject())
            throw LibraryError(where + QStringLiteral(": must be an object"));
        records.push_back(ProductFromJson(jsonRecords[i].toObject(), where));
    }
    // The pointers point into records, which is not changed after this point, so they stay valid
    // through WriteLibraryRecords.
    std::vector<const VHashProduct*> pointers;
    for (const VHashProduct& p : records)
        pointers.push_back(&p);
    const QByteArray image = WriteLibraryRecords(pointers);

    QSaveFile file(output);
    // QSaveFile replaces the output only on commit, so an open, short-write or commit failure
    // leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        throw LibraryError(QStringLiteral("%1: cannot write: %2").arg(output, file.errorString()));
    // The summary goes to standard error so standard output carries nothing but command results.
    std::fprintf(stderr, "%s: %zu records, %lld bytes\n", qPrintable(output), records.size(),
                 static_cast<long long>(image.size()));
    return Ok;
}

// The silencer kind of --kind, nothing when not given.
std::optional<SilencerKind> KindOption(Arguments& args)
{
    const QString text = args.takeOption(QStringLiteral("--kind"));
    // takeOption returns a null string only when the option is absent, so isNull separates "not
    // given" from a given value.
    if (text.isNull())
        return std::nullopt;
    const std::optional<SilencerKind> kind = SilencerKindFromKey(text);
    // The text must equal the key of the kind it maps to, so only the exact spelling of that key
    // is accepted.
    if (!kind || text != SilencerKindKey(*kind))
        throw UsageError(QStringLiteral("--kind takes Circ, CircBend, Rect or RectBend, not \"%1\"")
                             .arg(text)
                             .toStdString());
    return kind;
}

ProductOrder OrderOption(Arguments& args)
{
    const QString text = args.takeOption(QStringLiteral("--sort"));
    if (text.isNull())
        return ProductOrder::Store;
    if (text == QLatin1String("name"))
        return ProductOrder::Name;
    if (text == QLatin1String("key"))
        return ProductOrder::Key;
    throw UsageError(QStringLiteral("--sort takes name or key, not \"%1\"").arg(text).toStdString());
}

// True when the store holds a silencer of any kind.
bool HoldsSilencers(const tStringHash& store)
{
    // Each kind is tried in turn and the loop stops at the first kind with any product; only a
    // store without any of the four kinds returns false.
    for (const SilencerKind kind :
         {SilencerKind::Circ, SilencerKind::CircBend, SilencerKind::Rect, SilencerKind::RectBend})
        if (!ListProducts(store, SilencerKindClasses(kind), std::nullopt, ProductOrder::Store).empty())
            return true;
    return false;
}

int List(Arguments& args)
{
    const int capacity = CapacityOption(args);
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const bool csv = args.takeFlag(QStringLiteral("--csv"));
    const std::optional<SilencerKind> kind = KindOption(args);
    const std::optional<int> diameter = IntegerOption(args, QStringLiteral("--diameter"), SizeRange);
    const ProductOrder order = OrderOption(args);
    const QString fileName = args.takePositional(QStringLiteral("library file"));
    args.expectEnd();
    if (json && csv)
        throw UsageError("give either --json or --csv");
    // A diameter is refused only together with a rectangular kind; without --kind it is passed on
    // to ListProducts unchanged.
    if (diameter && kind && (*kind == SilencerKind::Rect || *kind == SilencerKind::RectBend))
        throw UsageError("--diameter is the connection of the circular kinds; leave it out with --kind " +
                         SilencerKindKey(*kind).toStdString());
    ThrowIfRefused(RangeProblem(QString(), QStringLiteral("--diameter"), diameter, SizeRange));

    const auto store = ReadLibraryStore(fileName, capacity);
    // Only --kind needs a silencer store; a plain list of another library is not checked.
    if (kind && !HoldsSilencers(*store))
        throw InputError(QStringLiteral("%1 holds no silencers; --kind chooses among the silencers of a "
                                        "silencer library such as %2")
                             .arg(fileName, QLatin1String(SilencerFileName)));
    const std::vector<ListedProduct> listed =
        ListProducts(*store, kind ? SilencerKindClasses(*kind) : QStringList(), diameter, order);
    if (json) {
        QJsonArray products;
        for (const auto& [key, p] : listed) {
            QJsonObject o;
            o.insert(QStringLiteral("key"), key);
            o.insert(QStringLiteral("ClassName"), p->ClassName);
            o.insert(QStringLiteral("ModelName"), p->ModelName);
            o.insert(QStringLiteral("ProductName"), p->ProductName);
            products.append(o);
        }
        QJsonObject result;
        result.insert(QStringLiteral("products"), products);
        PrintJson(result);
        return Ok;
    }
    TextTable table({{QStringLiteral("key"), 28, true},
                     {QStringLiteral("class"), 22, true},
                     {QStringLiteral("model"), 18, true},
                     {QStringLiteral("product name"), 0, true}});
    for (const auto& [key, p] : listed)
        table.AddRow({key, p->ClassName, p->ModelName, p->ProductName});
    table.Print(csv);
    // The count line is left out of CSV so that output holds only the rows.
    if (!csv)
        std::printf("%zu products\n", listed.size());
    return Ok;
}

} // namespace

int RunLibraryCommand(Arguments& args, const QString& sub)
{
    // sub is an empty string when no word followed "library", and then ends at the error below
    // with "not \"\"".
    if (sub == QLatin1String("dump"))
        return Dump(args);
    if (sub == QLatin1String("build"))
        return Build(args);
    if (sub == QLatin1String("list"))
        return List(args);
    if (sub == QLatin1String("check"))
        return RunLibraryCheck(args);
    throw UsageError(
        QStringLiteral("library takes dump, build, list or check, not \"%1\"").arg(sub).toStdString());
}

} // namespace zs::cli
