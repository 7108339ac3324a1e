/*
 * Times saving and loading a project file of 500 components. LargeProject builds the project once
 * and writes it once in its constructor, so the load benchmark finds a file even when run alone.
 * Large() keeps that instance in a function static, so both benchmarks share one project, one file
 * and one temporary settings folder.
 */
#include "components/circsilencer.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zs;

namespace {

// A project of 500 components spread over the silencer list and the chains.
struct LargeProject
{
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir exists before the settings folder and
    // the path that both use its path.
    ScopedSettingsFolder settings{dir.path()};
    VProject project;
    QString path = dir.filePath(QStringLiteral("large.zs4"));

    LargeProject()
    {
        VBaseList* lists[] = {&project.SilencerList, &project.SupplyChain, &project.ExhaustChain};
        // i mod 3 picks both the type and the list: circular silencers go to SilencerList,
        // straights to SupplyChain and fans to ExhaustChain, giving 167, 167 and 166 components.
        for (int i = 0; i < 500; ++i) {
            std::unique_ptr<VBaseComponent> c;
            switch (i % 3) {
            case 0:
                c = std::make_unique<VCircSilencer>();
                break;
            case 1:
                c = std::make_unique<VCircStraight>();
                break;
            default:
                c = std::make_unique<VFanObject>();
            }
            c->label = QStringLiteral("component %1").arg(i);
            c->flow = 100 + i;
            // Every band gets distinct values; band 2, for example, has attenuation 3, lwbefore 78
            // and generation 42.
            for (int k = 0; k < BandCount; ++k) {
                c->attenuation[k] = k * 1.5;
                c->lwbefore[k] = 80 - k;
                c->soundgeneration[k] = 40 + k;
            }
            lists[i % 3]->Append(std::move(c));
        }
        WriteProjectFile(project, path);
    }
};

LargeProject& Large()
{
    static LargeProject large;
    return large;
}

void BM_SaveProject500(benchmark::State& state)
{
    LargeProject& large = Large();
    for (auto _ : state)
        WriteProjectFile(large.project, large.path);
}
BENCHMARK(BM_SaveProject500)->Unit(benchmark::kMillisecond);

void BM_LoadProject500(benchmark::State& state)
{
    LargeProject& large = Large();
    for (auto _ : state) {
        auto loaded = LoadProjectFile(large.path);
        // Reading the supply chain's count keeps the load from being optimised away.
        benchmark::DoNotOptimize(loaded->SupplyChain.Count());
    }
}
BENCHMARK(BM_LoadProject500)->Unit(benchmark::kMillisecond);

} // namespace
