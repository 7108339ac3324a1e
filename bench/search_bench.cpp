// A full search of each kind on the demo catalogue and on a synthetic
// catalogue of 2,000 products.

#include "common/benchcatalogue.h"

#include "acoustics/messagesink.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/product.h"
#include "project/project.h"
#include "project/settings.h"
#include "selection/search.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zs;
using zs::bench::SetUpSearch;
using zs::bench::SyntheticCatalogue;

namespace {

// Where the build puts the program's data folder.
#ifndef ZS_BENCH_DATA_DIR
#define ZS_BENCH_DATA_DIR "../bin/Data"
#endif

// Keeps the temporary folder and the settings redirection together. dir is declared first because
// folder is built from its path.
struct Settings
{
    QTemporaryDir dir;
    ScopedSettingsFolder folder{dir.path()};
};

// A function static builds this once, on first use, and keeps it for the whole process.
Settings& BenchSettings()
{
    static Settings settings;
    return settings;
}

// The demo library is read once from the data folder. ZS_BENCH_DATA_DIR falls back to a path
// relative to the working directory.
const tStringHash& DemoCatalogue()
{
    static const std::unique_ptr<tStringHash> store = [] {
        auto s = std::make_unique<tStringHash>(2000);
        ReadLibrary(*s, QStringLiteral(ZS_BENCH_DATA_DIR "/Silencer.dlb"));
        return s;
    }();
    return *store;
}

// Both catalogues are searched the same way, once per silencer kind. "candidates" reports accepted
// plus rejected results from the last iteration.
void RunSearch(benchmark::State& state, const tStringHash& store)
{
    // This call is made only so the settings folder is in place before the project is made.
    BenchSettings();
    const auto kind = static_cast<SilencerKind>(state.range(0));
    CapturedMessages messages;
    VProject project;
    ScopedCurrentProject current(project);
    SetUpSearch(project, kind);
    int candidates = 0;
    for (auto _ : state) {
        const SearchReport report = SearchBySoundPower(project, store);
        candidates = report.Accepted + report.Rejected;
        benchmark::DoNotOptimize(candidates);
    }
    state.SetLabel(SilencerKindKey(kind).toStdString());
    state.counters["candidates"] = candidates;
}

void BM_SearchDemoCatalogue(benchmark::State& state)
{
    RunSearch(state, DemoCatalogue());
}
// DenseRange(0, 3) runs one benchmark for each SilencerKind value.
BENCHMARK(BM_SearchDemoCatalogue)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SearchSyntheticCatalogue(benchmark::State& state)
{
    RunSearch(state, SyntheticCatalogue());
}
BENCHMARK(BM_SearchSyntheticCatalogue)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
