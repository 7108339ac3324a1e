#include "shell/appstate.h"

#include <QFile>

// The program's pictures live in a static library's resources, which must be
// registered before first use.
static void RegisterProgramIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace zs {

namespace {

bool appReady = false;
bool showSettinsOnProjectStart = false;

} // namespace

QString ApplicationTitle()
{
    return QStringLiteral("Zentrasound");
}

QIcon ProgramIcon(const QString& name)
{
    static const bool registered = (RegisterProgramIcons(), true);
    Q_UNUSED(registered);
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

bool AppReady()
{
    return appReady;
}

void SetAppReady(bool ready)
{
    appReady = ready;
}

bool ShowSettinsOnProjectStart()
{
    return showSettinsOnProjectStart;
}

void SetShowSettinsOnProjectStart(bool show)
{
    showSettinsOnProjectStart = show;
}

} // namespace zs
