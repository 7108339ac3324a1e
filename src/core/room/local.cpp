#include "room/local.h"

namespace zs {

VLocal::VLocal(bool surroundings) : surroundings_(surroundings)
{
    if (surroundings) {
        scount = 1;
        ecount = 1;
    }
}

} // namespace zs
