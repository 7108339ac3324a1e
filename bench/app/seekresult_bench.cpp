// A search by sound power on the synthetic catalogue of 2,000 products and
// the results list filled from it, as the results window would.

#include "common/benchcatalogue.h"

#include "acoustics/messagesink.h"
#include "models/seekresultmodel.h"
#include "project/current.h"
#include "project/project.h"
#include "project/settings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zs;

// Runs once for each of the four silencer kinds, since DenseRange(0, 3) is cast to SilencerKind.
// Each iteration searches and then builds, filters and price-sorts a new model, so the timed cost
// covers all of these steps.
static void BM_SearchAndFillResults(benchmark::State& state)
{
    // The temporary settings folder is declared before everything else, so it is destroyed last
    // and outlives the project and the captured messages.
    QTemporaryDir settingsDir;
    ScopedSettingsFolder settings(settingsDir.path());
    const auto kind = static_cast<SilencerKind>(state.range(0));
    const tStringHash& store = bench::SyntheticCatalogue();
    CapturedMessages messages;
    VProject project;
    ScopedCurrentProject current(project);
    bench::SetUpSearch(project, kind);
    int rows = 0;
    for (auto _ : state) {
        SearchBySoundPower(project, store);
        SeekResultModel model(project);
        model.SetRejected(true);
        model.sort(model.ColumnOf(ResultField::Price), Qt::AscendingOrder);
        // Only the last iteration's count survives; it is reported as the "rows" counter.
        rows = model.rowCount();
        // Reading the first cell makes the model produce data, not only a row count.
        benchmark::DoNotOptimize(model.data(model.index(0, 0)));
    }
    state.SetLabel(SilencerKindKey(kind).toStdString());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SearchAndFillResults)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
