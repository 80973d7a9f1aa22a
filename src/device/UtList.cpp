/*
 * Picks the hardware entry by a linear scan in list order, with one Transaction alive across the
 * type reads and the fallback lookup.
 */
#include "device/UtList.h"

#include "param/Transaction.h"

namespace zor::device {

UtList::UtList(param::Param* parent, const QString& name)
    : ParamListT<UT>(parent, name)
{}

UT* UtList::hardwareUt() const
{
    param::Transaction guard;
    const QList<UT*> items = children();
    for (UT* item : items)
        if (item->type->get() == enums::Device::Type::HARDWARE)
            return item;
    return (*this)[0u];
}

} // namespace zor::device
