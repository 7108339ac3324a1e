// How fast the program is ready: the main window built with every store
// loaded, and the whole program from its start to its first shown window.

#include "library/stores.h"
#include "project/projectdocument.h"
#include "shell/mainform.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace zs;

// One document is shared by every iteration, while each window is built, shown and destroyed
// inside the loop. processEvents lets the work queued by show() run inside the timed part.
static void BM_CreateMainWindow(benchmark::State& state)
{
    ProjectDocument document;
    for (auto _ : state) {
        TMainForm form(document, RunMode::Normal);
        form.CreateLongLivedWindows();
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.WorkingWindow());
    }
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMillisecond);

// Times a whole child process that starts with the quit-after-start option and leaves. UseRealTime
// reports wall-clock time, because the child's CPU time is not counted in this process.
static void BM_ProgramStartToFirstWindow(benchmark::State& state)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child runs offscreen, so it needs no display, whatever the caller's platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZS_PROGRAM_PATH), {QString::fromLatin1(QuitAfterStartOption)});
        // The child gets 30 s. A hang or a nonzero exit ends the benchmark with an error instead
        // of timing a failed start.
        if (!program.waitForFinished(30000) || program.exitCode() != 0) {
            state.SkipWithError("the program did not start and leave");
            break;
        }
    }
}
BENCHMARK(BM_ProgramStartToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The offscreen platform is used only when the caller has not already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's stores are loaded once, before any benchmark runs. A returned message means
    // loading failed, and the run ends with exit code 1 without benchmarking.
    if (const std::optional<QString> problem =
            LoadProgramData(QStringLiteral(ZS_BENCH_DATA_DIR), RunMode::Normal)) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stores are freed only after every benchmark has finished.
    FreeStores();
    return 0;
}
