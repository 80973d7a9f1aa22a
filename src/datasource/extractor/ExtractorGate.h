#pragma once

#include "hcl/Bucket.h"

#include <QtGlobal>

namespace zor::datasource {

// One gate of an extraction, in sample positions within a beam.
struct ExtractorGate
{
    enum Detection : quint32 { Peak = 0, Flank = 1 };

    bool enabled = false;
    quint32 start = 0;
    quint32 end = 0;       // inclusive
    quint32 reference = 0; // where interface alignment moves the echo (synchronisation gate)
    hcl::Bucket threshold = 0;
    quint32 detection = Peak; // any other value detects nothing
    bool absolute = false;
};

} // namespace zor::datasource
