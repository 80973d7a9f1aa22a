#pragma once

#include "param/leaf/LeafInput.h"
#include "param/Param.h"

namespace zor::config::wizard::velocity::sectorial {

// The velocity calibration wizard's settings that only sectorial scans have: the extractor and the angle range.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::velocity::sectorial::Params, param::Param)

public:
    using AngleIn = param::LeafInput<datatype::Angle>;

    Params(param::Param* scan, const QString& name)
        : Param(scan, name)
        , extractor(this, QStringLiteral("extractor"), datatype::Angle(0), true)
        , startAngleWizard(this, QStringLiteral("startAngleWizard"), datatype::Angle(0), true)
        , stopAngleWizard(this, QStringLiteral("stopAngleWizard"), datatype::Angle(0), true)
    {}
    ~Params() override = default;

    AngleIn extractor;
    AngleIn startAngleWizard;
    AngleIn stopAngleWizard;
};

} // namespace zor::config::wizard::velocity::sectorial
