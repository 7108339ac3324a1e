/*
 * Runs the program from its arguments to its exit code. It strips an optional leading
 * quit-after-start option, picks the run mode and loads the program data, then routes the core's
 * messages to the message box for the rest of the run. Normal runs begin a recovery session and
 * hand it to the main window; the exchange and automation modes end with an error. After the
 * window is shown, deferred work offers recovery and opens a project named on the command line,
 * and once the event loop ends the user's stores are saved.
 */
#include "shell/program.h"

#include "library/stores.h"
#include "project/projectdocument.h"
#include "project/recovery.h"
#include "shell/appstate.h"
#include "shell/mainform.h"
#include "shell/messagedialog.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace zs {

namespace {

// Shows the text in an error box and yields exit code 1 for the caller to return.
int Fail(const QString& text)
{
    ShowErrorMessage(text);
    return 1;
}

// Keeps the core's messages in the message box while the program runs.
class BoundMessageSink
{
public:
    // Installs the box-backed sink and remembers the one it replaced; the destructor puts that one
    // back when RunProgram returns.
    BoundMessageSink() { previous_ = SetMessageSink(&sink_); }
    ~BoundMessageSink() { SetMessageSink(previous_); }
    BoundMessageSink(const BoundMessageSink&) = delete;
    BoundMessageSink& operator=(const BoundMessageSink&) = delete;

private:
    MessageDialogSink sink_;
    MessageSink* previous_ = nullptr;
};

} // namespace

int RunProgram(QStringList arguments)
{
    SetAppReady(false);
    const bool quitAfterStart =
        !arguments.isEmpty() && arguments.first() == QLatin1String(QuitAfterStartOption);
    if (quitAfterStart)
        arguments.removeFirst();
    const RunMode mode = RunModeOf(arguments);

    // The texts, the stores and the lists; a bad catalogue stops here, before any window exists.
    if (const std::optional<QString> problem = LoadProgramData(DefaultDataFolder(), mode))
        return Fail(QStringLiteral("%1 cannot start: %2").arg(ApplicationTitle(), *problem));
    // Installed only after loading succeeds, so a load problem goes straight to Fail's error box.
    BoundMessageSink sink;

    if (mode == RunMode::Planora) {
        FreeStores();
        return Fail(QStringLiteral("The exchange with Planora is not available in this version: "
                                   "the request in \"%1\" was not read.")
                        .arg(arguments.value(1)));
    }

    ProjectDocument document;
    RecoveryFile recovery(QDir(UserDataFolder()).filePath(QStringLiteral("recovery")));
    const bool normal = mode == RunMode::Normal && !quitAfterStart;
    // Only a normal run without the quit option begins a recovery session. Any other run is
    // treated as OtherRunning, so it offers no recovery and gives the window no recovery file.
    const RecoveryFile::Start session = normal ? recovery.Begin() : RecoveryFile::Start::OtherRunning;
    TMainForm mainForm(document, mode, normal ? &recovery : nullptr);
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
        // The zero timer fires once the event loop runs, so the window is shown and the loop then
        // exits at once.
        QTimer::singleShot(0, &mainForm, [] { QApplication::exit(0); });
        const int result = QApplication::exec();
        FreeStores();
        return result;
    }
    // Deferred to the first turn of the event loop, so the main window is already on screen; the
    // by-reference captures stay valid because exec returns before this scope ends.
    QTimer::singleShot(0, &mainForm, [&mainForm, &arguments, session] {
        if (session == RecoveryFile::Start::Interrupted)
            mainForm.OfferRecovery();
        const QString file = ProjectFileArgument(arguments);
        if (!file.isEmpty())
            mainForm.OpenProjectFile(file);
    });
    const int result = QApplication::exec();

    // The user's own stores go back to their files.
    if (const std::optional<QString> problem = SaveProgramData())
        Fail(*problem);
    return result;
}

} // namespace zs
