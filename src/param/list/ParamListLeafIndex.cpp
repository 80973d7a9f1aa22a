#include "param/list/ParamListLeafIndex.h"

#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

namespace zor::param {

// The display companion (LeafUI of Index) joins when the companions can be built for computed leaves.
ParamList::LeafIndex::LeafIndex(Param* parent, const QString& name)
    : LeafOutput<datatype::Index>(parent, name, true)
{
    Transaction guard;
    try {
        addDependency(this->parent<Param>()->parent<Param>());
    } catch (const zor::Exception& e) {
        HLogger::error((parent ? parent->path() : QString()) + QLatin1Char('/') + name +
                       QStringLiteral(": error connecting to paramlist: ") + e.message());
    }
}

ParamList::LeafIndex::~LeafIndex() = default;

QString ParamList::LeafIndex::uiNameShort() const
{
    return QCoreApplication::translate("zor::param::Leaf", "Index");
}

QString ParamList::LeafIndex::helpString() const
{
    return QCoreApplication::translate("zor::param::Leaf", "Index of this parameter in the list.");
}

bool ParamList::LeafIndex::recalculate() const
{
    Param* self = const_cast<LeafIndex*>(this);
    Param* item = nullptr;
    int index = -1;
    try {
        item = self->parent<Param>();
        Param* list = item->parent<Param>();
        index = list->children().indexOf(item);
    } catch (const zor::Exception& e) {
        HLogger::error((item ? item->objectName() : QString()) + QLatin1Char('/') + objectName() +
                       QStringLiteral(": I have no grand-parent to determine my parent's index: ") + e.message());
        HLogger::error(QStringLiteral("LeafIndex: my path: ") + path());
        storedValue() = TType(unknown);
        return false;
    }
    if (index >= 0) {
        storedValue() = TType(unsigned(index));
        return true;
    }
    storedValue() = TType(unknown);
    return false;
}

void ParamList::LeafIndex::notifyDependencyAffected(const Param* dependency)
{
    const unsigned old = storedValue();
    if (recalculate() && unsigned(storedValue()) == old && !isDirty())
        return;
    LeafOutput<datatype::Index>::notifyDependencyAffected(dependency);
}

QString ParamList::LeafIndex::indexedTypeName() const
{
    const ParamList* list = dynamic_cast<const ParamList*>(parentParam() ? parentParam()->parentParam() : nullptr);
    return list ? list->elementTypeName() : QString();
}

} // namespace zor::param
