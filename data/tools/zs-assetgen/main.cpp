// zs-assetgen: renders the program's pictures and its manual at build time.
//
//   zs-assetgen pictures MANIFEST DATA-FOLDER IMAGES-FOLDER [STAMP]
//   zs-assetgen manual SOURCE OUT.pdf [name=value ...]
//   zs-assetgen render DRAWING.svg WIDTHxHEIGHT OUT.png

#include "manual.h"
#include "pictures.h"
#include "render.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

int Usage()
{
    std::fputs("usage: zs-assetgen pictures MANIFEST DATA-FOLDER IMAGES-FOLDER [STAMP]\n"
               "       zs-assetgen manual SOURCE OUT.pdf [name=value ...]\n"
               "       zs-assetgen render DRAWING.svg WIDTHxHEIGHT OUT.png\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Rendering text needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a build has none.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage();

    using namespace zs::assetgen;
    try {
        const QString& command = args.first();
        if (command == QLatin1String("pictures") && (args.size() == 4 || args.size() == 5)) {
            const QStringList written = MakePictures({args[1], args[2], args[3], args.value(4)});
            std::printf("%lld pictures in %s\n", static_cast<long long>(written.size()), qPrintable(args[3]));
        } else if (command == QLatin1String("manual") && args.size() >= 3) {
            ManualJob job{args[1], args[2], {}};
            for (const QString& pair : args.mid(3)) {
                const qsizetype equals = pair.indexOf(QLatin1Char('='));
                if (equals <= 0)
                    return Usage();
                job.values.insert(pair.left(equals), pair.mid(equals + 1));
            }
            const int pages = MakeManual(job);
            std::printf("%s: %d pages\n", qPrintable(args[2]), pages);
        } else if (command == QLatin1String("render") && args.size() == 4) {
            SaveImage(RenderSvg(args[1], ParseSize(args[2]), Qt::transparent), args[3]);
        } else {
            return Usage();
        }
    } catch (const AssetError& error) {
        std::fprintf(stderr, "zs-assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
