#pragma once

#include "config/inspection/NoDataMeasurement.h"
#include "param/value/MeasuredTypes.h"

// A length a measuring cursor publishes (its minimum, maximum, average or current reading), shown through its "_ui"
// companion in the user's length unit.
class MeasValue : public zor::config::NoDataMeasurement<zor::datatype::Length>
{
    ZOR_PARAM_TYPE_NAMES(MeasValue, zor::param::LeafRTInput<zor::datatype::Length>)

public:
    MeasValue(zor::param::Param* parent, const QString& name, const QString& uiName);
    ~MeasValue() override;
};
