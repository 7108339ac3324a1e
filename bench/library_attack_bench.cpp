// Library files made to cost time or memory: each is read (or refused) the way
// the program reads its start-up libraries. peakRssMB is the process's peak
// resident set after the runs; run one benchmark at a time to see its own, e.g.
//   zs_benchmarks --benchmark_filter=MillionEmptyRecords

#include "library/hashtable.h"
#include "library/libraryfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace zs;

namespace {

// A library image around the given data block.
QByteArray Image(const QByteArray& block)
{
    QByteArray image = WriteLibraryRecords({});
    const qsizetype sizeAt = image.size() - 2 - 4 - 4; // data size, then the count, then the two end bytes
    qToLittleEndian<qint32>(static_cast<qint32>(block.size()), image.data() + sizeAt);
    return image.left(sizeAt + 4) + block + QByteArray(2, '\0');
}

QString WriteAttack(const QString& name, const QByteArray& image)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(name);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(image);
    return file;
}

// `count` empty records (version 2, ProductId 0): eight bytes each.
QByteArray EmptyRecords(qint32 count)
{
    QByteArray block(4 + 8 * static_cast<qsizetype>(count), '\0');
    qToLittleEndian<qint32>(count, block.data());
    for (qint32 i = 0; i < count; ++i)
        block[4 + 8 * static_cast<qsizetype>(i)] = 2;
    return block;
}

// One record whose curve, point and measure lists each claim 65,535 entries
// with none of them in the file.
QByteArray HugeListsRecord()
{
    VHashProduct p;
    p.ProductId = 5;
    QByteArray record = WriteProduct(p);
    const QByteArray noLists(12, '\xff'); // three high indexes of -1 in a row
    const qsizetype at = record.indexOf(noLists);
    for (int list = 0; list < 3; ++list)
        qToLittleEndian<qint32>(65534, record.data() + at + 4 * list);
    QByteArray block(4, '\0');
    qToLittleEndian<qint32>(1, block.data());
    return block + record;
}

void ReadAttack(benchmark::State& state, const QString& file)
{
    bool refused = false;
    for (auto _ : state) {
        tStringHash store(2000);
        try {
            ReadLibrary(store, file);
        } catch (const LibraryError&) {
            refused = true;
        }
        benchmark::DoNotOptimize(store.ProductCount());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["refused"] = refused ? 1 : 0;
}

// 8 MB of file claiming a million records.
void BM_AttackMillionEmptyRecords(benchmark::State& state)
{
    static const QString file = WriteAttack(QStringLiteral("million.dlb"), Image(EmptyRecords(1000000)));
    ReadAttack(state, file);
}
BENCHMARK(BM_AttackMillionEmptyRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// 800 kB of file holding 100,000 empty records.
void BM_AttackHundredThousandEmptyRecords(benchmark::State& state)
{
    static const QString file = WriteAttack(QStringLiteral("many.dlb"), Image(EmptyRecords(100000)));
    ReadAttack(state, file);
}
BENCHMARK(BM_AttackHundredThousandEmptyRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// A record of a few kilobytes claiming 65,535 curves, points and measures.
void BM_AttackHugeLists(benchmark::State& state)
{
    static const QString file = WriteAttack(QStringLiteral("lists.dlb"), Image(HugeListsRecord()));
    ReadAttack(state, file);
}
BENCHMARK(BM_AttackHugeLists)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
