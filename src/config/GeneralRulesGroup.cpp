#include "config/GeneralRulesGroup.h"

namespace zor::config {

GeneralRulesGroup::GeneralRulesGroup(param::Param* parent, const QString& name)
    : Param(parent, name)
{}

GeneralRulesGroup::~GeneralRulesGroup() = default;

bool GeneralRulesGroup::holds() const
{
    return true;
}

} // namespace zor::config
