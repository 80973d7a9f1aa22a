#pragma once

#include "views/process/ExtendedProperties.h"

namespace zor::view {
class HSLScan;
}

// The sectorial and linear scan's extended properties: the draw callbacks reach the view through it.
struct SLScanProperties : ExtendedProperties
{
    explicit SLScanProperties(zor::view::HSLScan* view)
        : view(view)
    {}
    zor::view::HSLScan* const view;
};
