#pragma once

// The program's process-wide flags, apart from the project document and the
// core's stores: whether start-up has finished, and whether the project data
// dialog opens with each new working window.

#include <QIcon>
#include <QString>

namespace zs {

// The program's title, in window captions and boxes.
QString ApplicationTitle();

// A picture of the program's own (":/icons/NAME.svg"); none when there is no such picture.
QIcon ProgramIcon(const QString& name);

// False until every start-up window exists; automation calls answer "notready" until then.
bool AppReady();
void SetAppReady(bool ready);

// The user asked for the project data dialog whenever a new working window opens.
// Read from the settings at start; the project data dialog's check box changes it.
bool ShowSettinsOnProjectStart();
void SetShowSettinsOnProjectStart(bool show);

} // namespace zs
