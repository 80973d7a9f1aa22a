#pragma once

#include "config/rules/Rule.h"

#include <QList>

namespace zor::config {

// A rule that holds while every member holds. The members are parameters of the tree; the group only refers to
// them, in enrolment order.
class RulesGroup : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::RulesGroup, Rule)

public:
    RulesGroup(param::Param* parent, const QString& name);
    ~RulesGroup() override;

    // Stops at the first broken member.
    bool recalculate() const override;
    bool isGroup() const override;

    // The group follows the rule from now on; enrolling a rule twice lists it twice.
    void addRule(Rule* rule);
    // Every broken member in enrolment order, each member read (and brought up to date) in turn.
    QList<Rule*> brokenRules() const;

private:
    QList<Rule*> m_members;
};

} // namespace zor::config
