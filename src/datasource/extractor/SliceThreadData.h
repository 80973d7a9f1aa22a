#pragma once

#include <QtGlobal>

namespace zor::datasource {

// The range of stripes one worker of the space-envelope extraction computes.
struct SliceThreadData
{
    qint32 firstStripe = 0;
    qint32 endStripe = 0; // one past the last
    qint32 beams = 0;
    qint32 samplesPerBeam = 0;
};

} // namespace zor::datasource
