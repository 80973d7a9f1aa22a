#pragma once

#include "param/Param.h"

namespace zor::config {

// A scan's choices of the settings of the device's filter features, one named child per feature.
class FiltersSelections : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(FiltersSelections, param::Param)

public:
    using Param::Param;
    ~FiltersSelections() override;
};

} // namespace zor::config
