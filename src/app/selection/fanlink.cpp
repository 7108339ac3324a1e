/*
 * Connects the search window to the fan dialog. A fan request runs the dialog, and both its OK and
 * every later placement change hand the chosen fan's values for the current placement to the
 * search window.
 */
#include "selection/fanlink.h"

#include "selection/fanfrm.h"
#include "selection/fanvalues.h"
#include "selection/seeklwfrm.h"
#include "shell/dialogs.h"

namespace zs {

namespace {

void TakeChosenFan(TSeekLwFrm& search, const TFanFrm& fans)
{
    const std::optional<FanValues>& fan = fans.ChosenFan();
    if (!fan)
        return;
    // A placement the fan has no values for leaves the search fields as they are.
    if (const std::optional<PlacementFanValues> values = FanValuesAt(*fan, search.Placement()))
        search.TakeFanValues(fan->ProductName, values->Flow, values->LwBefore);
}

} // namespace

void LinkFanDialog(TSeekLwFrm& search, TFanFrm& fans)
{
    QObject::connect(&search, &TSeekLwFrm::fanRequested, &search, [&search, &fans] {
        if (RunDialog(fans) == QDialog::Accepted)
            TakeChosenFan(search, fans);
    });
    QObject::connect(&search, &TSeekLwFrm::placementChanged, &search,
                     [&search, &fans] { TakeChosenFan(search, fans); });
}

} // namespace zs
