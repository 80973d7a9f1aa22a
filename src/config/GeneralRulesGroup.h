#pragma once

#include "param/Param.h"

namespace zor::config {

// The advisory rules of an open file. It has no rules yet, so it holds.
class GeneralRulesGroup : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(GeneralRulesGroup, param::Param)

public:
    GeneralRulesGroup(param::Param* parent, const QString& name);
    ~GeneralRulesGroup() override;

    bool holds() const;
};

} // namespace zor::config
