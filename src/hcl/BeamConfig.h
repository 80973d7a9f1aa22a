#pragma once

#include "hcl/ChannelTable.h"

#include <QtGlobal>

namespace zor::hcl {

// One beam of a scan as the session hands it down; the acquisition master passes it on unread.
struct BeamConfig
{
    quint32 word = 0;
    ChannelTable transmit;
    ChannelTable receive;
    quint32 word2 = 0;
    quint32 word3 = 0;
};

} // namespace zor::hcl
