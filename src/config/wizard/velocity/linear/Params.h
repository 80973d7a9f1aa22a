#pragma once

#include "param/leaf/LeafInput.h"
#include "param/Param.h"

namespace zor::config::wizard::velocity::linear {

// The velocity calibration wizard's settings that only linear scans have: the extractor and the angle.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::velocity::linear::Params, param::Param)

public:
    Params(param::Param* scan, const QString& name)
        : Param(scan, name)
        , extractor(this, QStringLiteral("extractor"), datatype::IntegerIndex(0), true)
        , angleWizard(this, QStringLiteral("angleWizard"), datatype::Angle(0), true)
    {}
    ~Params() override = default;

    param::LeafInput<datatype::IntegerIndex> extractor;
    param::LeafInput<datatype::Angle> angleWizard;
};

} // namespace zor::config::wizard::velocity::linear
