/*
 * Combines other rules into one yes/no result. addRule enrols a member and makes the group depend
 * on it, recalculate reads members until one is broken, and brokenRules reads them all to list the
 * broken ones.
 */
#include "config/rules/RulesGroup.h"

#include "param/Transaction.h"

namespace zor::config {

RulesGroup::RulesGroup(param::Param* parent, const QString& name)
    : Rule(parent, name)
{}

RulesGroup::~RulesGroup() = default;

bool RulesGroup::recalculate() const
{
    // A group without members holds.
    bool holds = true;
    for (const Rule* member : m_members) {
        if (!member->get().value()) {
            holds = false;
            break;
        }
    }
    storedValue() = BaseType<bool>(holds);
    return true;
}

bool RulesGroup::isGroup() const
{
    return true;
}

void RulesGroup::addRule(Rule* rule)
{
    // The pointer is stored as given and later read without a null test, so the rule must be
    // non-null and live as long as the group may read it.
    addDependency(rule);
    m_members.append(rule);
}

QList<Rule*> RulesGroup::brokenRules() const
{
    param::Transaction guard;
    QList<Rule*> broken;
    for (Rule* member : m_members) {
        if (!member->get().value())
            broken.append(member);
    }
    return broken;
}

} // namespace zor::config
