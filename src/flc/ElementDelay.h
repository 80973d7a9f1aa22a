#pragma once

#include <QtGlobal>

namespace zor::flc {

struct ElementDelay
{
    qint32 delay = 0; // ns
    bool valid = false;
};

} // namespace zor::flc
