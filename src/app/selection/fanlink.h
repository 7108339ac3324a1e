#pragma once

namespace zs {

class TFanFrm;
class TSeekLwFrm;

// The search window's fan buttons open the fan dialog; after OK there, and
// after every placement change while a fan is chosen, the fan's spectrum and
// flow for the current placement become Lw before and the flow, and its product
// name the fan name. Both windows must outlive the link.
void LinkFanDialog(TSeekLwFrm& search, TFanFrm& fans);

} // namespace zs
