#pragma once

#include "config/inspection/NoDataMeasurement.h"
#include "param/value/MeasuredTypes.h"

// The material loss a measuring cursor publishes beside its lengths; a percentage needs no unit conversion, so the
// leaf is its own display leaf.
class MaterialLossValue : public zor::config::NoDataMeasurement<zor::datatype::Percent>
{
    ZOR_PARAM_TYPE_NAMES(MaterialLossValue, zor::param::LeafRTInput<zor::datatype::Percent>)

public:
    MaterialLossValue(zor::param::Param* parent, const QString& name, const QString& uiName);
    ~MaterialLossValue() override;
};
