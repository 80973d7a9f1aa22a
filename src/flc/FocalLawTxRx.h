#pragma once

#include "flc/FocalLaw.h"

namespace zor::flc {

// One beam: its transmit and receive halves, reached also by side (0 transmit, 1 receive).
struct FocalLawTxRx
{
    FocalLaw& half(int side) { return side == 0 ? tx : rx; }
    const FocalLaw& half(int side) const { return side == 0 ? tx : rx; }

    FocalLaw tx;
    FocalLaw rx;
};

} // namespace zor::flc
