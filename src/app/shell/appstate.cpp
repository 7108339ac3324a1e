#include "shell/appstate.h"

namespace zs {

namespace {

bool appReady = false;
bool showSettinsOnProjectStart = false;

} // namespace

QString ApplicationTitle()
{
    return QStringLiteral("Zentrasound");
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
