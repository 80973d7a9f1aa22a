/*
 * Pairs one beam's two delay halves; half() takes 0 for transmit, anything else for receive.
 */
#pragma once

#include "flc/FocalLawDelay.h"

namespace zor::flc {

struct FocalLawDelayTxRx
{
    FocalLawDelay& half(int side) { return side == 0 ? tx : rx; }
    const FocalLawDelay& half(int side) const { return side == 0 ? tx : rx; }

    FocalLawDelay tx;
    FocalLawDelay rx;
};

} // namespace zor::flc
