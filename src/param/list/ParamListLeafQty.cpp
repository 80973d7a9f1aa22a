#include "param/list/ParamListLeafQty.h"

#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::param {

ParamList::LeafQty::LeafQty(Param* parent, const QString& name, ParamList* list)
    : LeafOutput<BaseType<unsigned int>>(parent, name)
    , m_list(list)
{
    Transaction guard;
    addDependency(list);
}

ParamList::LeafQty::~LeafQty() = default;

QString ParamList::LeafQty::uiNameShort() const
{
    return QCoreApplication::translate("zor::param::Leaf", "%1 Qty").arg(m_list->elementTypeName());
}

QString ParamList::LeafQty::helpString() const
{
    return QCoreApplication::translate("zor::param::Leaf", "Sets the quantity of %1").arg(m_list->elementTypeName());
}

bool ParamList::LeafQty::isUiEnabled() const
{
    return true;
}

bool ParamList::LeafQty::setValue(const TType& qty)
{
    Transaction guard;
    return m_list->setQty(qty, QString());
}

BaseType<unsigned int> ParamList::LeafQty::max() const
{
    return TType(m_list->maxQty());
}

BaseType<unsigned int> ParamList::LeafQty::min() const
{
    return TType(m_list->minQty());
}

bool ParamList::LeafQty::recalculate() const
{
    storedValue() = TType(unsigned(m_list->children().size()));
    return true;
}

} // namespace zor::param
