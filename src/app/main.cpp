// Zentrasound: the program.

#include "acoustics/textutil.h"
#include "shell/appstate.h"
#include "shell/program.h"

#include <QApplication>

#include <cstdio>

namespace {

// Without a display the program says so and how to start it anyway, instead of failing inside Qt.
bool DisplayMissing()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform set to anything other than xcb or wayland, such as offscreen, needs no display,
    // so the check only covers the default and those two.
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return false;
    // There is no display only when neither DISPLAY nor WAYLAND_DISPLAY is set to a value.
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (DisplayMissing()) {
        std::fprintf(stderr,
                     "zentrasound: no display to show the window on; without one, run it under Xvfb: "
                     "xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "zentrasound");
        // Returns before QApplication is constructed, so Qt never tries to connect.
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(zs::ApplicationTitle());
    // Forms the version text from three parts joined by dots.
    QApplication::setApplicationVersion(zs::FileVersionText() + QLatin1Char('.') + zs::FileReleaseText() +
                                        QLatin1Char('.') + zs::FileBuildText());
    QApplication::setWindowIcon(zs::ProgramIcon(QStringLiteral("zentrasound")));
    // Drops the program name, so RunProgram receives only the user's arguments.
    return zs::RunProgram(QApplication::arguments().mid(1));
}
