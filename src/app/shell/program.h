#pragma once

// The program from its arguments to its end, once the application object exists.

#include <QStringList>

namespace zs {

// Leaves right after the main window is shown (start-up timing).
inline constexpr char QuitAfterStartOption[] = "--quit-after-start";

// Runs the program with the arguments after its name and returns its exit code.
// Start-up stops with a message before any window exists when the program's
// data cannot be read.
int RunProgram(QStringList arguments);

} // namespace zs
