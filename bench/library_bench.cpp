/*
 * Measures how long a 2,000-product library file takes to read, and two ways of walking the store
 * that reading fills. LibraryFile writes the file once into a temporary folder that lasts for the
 * whole process. The read benchmark fills a new tStringHash in every iteration. The two iteration
 * benchmarks read the file once before their loop, so they time only the sum of ProductIds, done
 * either through ForEach or through an explicit iterator.
 */
#include "library/hashtable.h"
#include "library/libraryfile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zs;

namespace {

// A silencer library of 2,000 products with a realistic amount of data each.
const QString& LibraryFile()
{
    // The folder is static so the file stays on disk for every benchmark that calls this.
    static QTemporaryDir dir;
    static const QString path = [] {
        // The records are sized once and never grown, so the pointers taken into them stay valid
        // until the file is written.
        std::vector<VHashProduct> records(2000);
        std::vector<const VHashProduct*> pointers;
        for (int i = 0; i < 2000; ++i) {
            VHashProduct& p = records[static_cast<std::size_t>(i)];
            p.ProductId = 100000 + i;
            // KeyPartA cycles 0 to 3, and the model name changes every ten products.
            p.KeyPartA = static_cast<std::int16_t>(i % 4);
            p.ClassName = QStringLiteral("VRectSilencer");
            p.ModelName = QStringLiteral("Model %1").arg(i / 10);
            p.ProductName = QStringLiteral("RS-W-H-L-%1").arg(i);
            p.Description = QString(400, QLatin1Char('d'));
            p.Measures.resize(2);
            p.Curves.resize(3);
            p.CalcData.StandardLengths = {600, 900, 1200, 1500};
            pointers.push_back(&p);
        }
        const QString file = dir.filePath(QStringLiteral("Silencer.dlb"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(WriteLibraryRecords(pointers));
        return file;
    }();
    return path;
}

void BM_ReadSilencerLibrary(benchmark::State& state)
{
    const QString& file = LibraryFile();
    for (auto _ : state) {
        tStringHash store(2000);
        ReadLibrary(store, file);
        benchmark::DoNotOptimize(store.ProductCount());
    }
}
BENCHMARK(BM_ReadSilencerLibrary)->Unit(benchmark::kMillisecond);

void BM_IterateSilencerStore(benchmark::State& state)
{
    tStringHash store(2000);
    ReadLibrary(store, LibraryFile());
    for (auto _ : state) {
        double sum = 0;
        // The callback form: the store drives the walk.
        store.ForEach([&](const QString&, const VHashProduct& p) { sum += p.ProductId; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IterateSilencerStore)->Unit(benchmark::kMicrosecond);

void BM_IterateSilencerStoreWithIterator(benchmark::State& state)
{
    tStringHash store(2000);
    ReadLibrary(store, LibraryFile());
    for (auto _ : state) {
        double sum = 0;
        auto it = store.NewIterator();
        // The comma expression advances first and then reads, so the loop ends at the first null
        // CurrentValue.
        for (VHashProduct* p = it->CurrentValue(); p; p = (it->Next(), it->CurrentValue()))
            sum += p->ProductId;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IterateSilencerStoreWithIterator)->Unit(benchmark::kMicrosecond);

} // namespace
