// Zentrasound: start-up and run modes.

#include "acoustics/textutil.h"
#include "library/stores.h"
#include "project/projectdocument.h"
#include "project/recovery.h"
#include "shell/appstate.h"
#include "shell/mainform.h"
#include "shell/messagedialog.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>

using namespace zs;

namespace {

const QString QuitAfterStart = QStringLiteral("--quit-after-start");

// A window program started where no window can be shown says so and how to
// start it anyway, instead of failing inside Qt.
bool DisplayMissing()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int Fail(const QString& text)
{
    ShowMessageDialog(ApplicationTitle(), text, MessageKind::Error, 0, DialogResult::OK, {DialogResult::OK});
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (DisplayMissing()) {
        std::fprintf(stderr,
                     "zentrasound: no display to show the window on; "
                     "without one, run it under Xvfb: xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "zentrasound");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setApplicationVersion(FileVersionText() + QLatin1Char('.') + FileReleaseText() +
                                        QLatin1Char('.') + FileBuildText());
    QApplication::setWindowIcon(ProgramIcon(QStringLiteral("zentrasound")));
    SetAppReady(false);

    QStringList arguments = QApplication::arguments().mid(1);
    const bool quitAfterStart = !arguments.isEmpty() && arguments.first() == QuitAfterStart;
    if (quitAfterStart)
        arguments.removeFirst();
    const RunMode mode = RunModeOf(arguments);

    // The texts, the stores and the lists; a bad catalogue stops here, before any window exists.
    if (const std::optional<QString> problem = LoadProgramData(DefaultDataFolder(), mode))
        return Fail(QStringLiteral("%1 cannot start: %2").arg(ApplicationTitle(), *problem));
    MessageDialogSink sink;
    SetMessageSink(&sink);

    if (mode == RunMode::Planora) {
        FreeStores();
        return Fail(QStringLiteral("The exchange with Planora is not available in this version."));
    }

    ProjectDocument document;
    RecoveryFile recovery(QDir(UserDataFolder()).filePath(QStringLiteral("recovery")));
    const RecoveryFile::Start session =
        mode == RunMode::Normal ? recovery.Begin() : RecoveryFile::Start::OtherRunning;
    TMainForm mainForm(document, mode, mode == RunMode::Normal ? &recovery : nullptr);
    mainForm.CreateLongLivedWindows();
    SetAppReady(true);

    if (mode == RunMode::Automation) {
        // The automation server comes with the drawing-program exchange; until then there is nothing to
        // serve.
        std::fprintf(stderr, "zentrasound: the automation server is not available in this version\n");
        FreeStores();
        return 1;
    }

    mainForm.ShowAtStart();
    if (quitAfterStart) {
        QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    } else {
        QTimer::singleShot(0, &mainForm, [&mainForm, &arguments, session] {
            if (session == RecoveryFile::Start::Interrupted)
                mainForm.OfferRecovery();
            const QString file = ProjectFileArgument(arguments);
            if (!file.isEmpty())
                mainForm.OpenProjectFile(file);
        });
    }
    const int result = app.exec();
    if (quitAfterStart) {
        FreeStores();
        recovery.End();
        return result;
    }

    // The user's own stores go back to their files.
    if (const std::optional<QString> problem = SaveProgramData())
        Fail(*problem);
    SetMessageSink(nullptr);
    return result;
}
