#include "device/TotalSystemPower.h"

#include "device/PowerSupply.h"
#include "param/ParamList.h"
#include "param/Transaction.h"

#include <QCoreApplication>

using zor::device::PowerSupply;
using zor::param::Transaction;

TotalSystemPower::TotalSystemPower(PowerSupply* parent, const QString& name)
    : LeafOutput<zor::datatype::Power>(parent, name)
    , m_supply(parent)
{
    followSupplies();
}

QString TotalSystemPower::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::PowerSupply", "Total Power");
}

bool TotalSystemPower::isShown() const
{
    Transaction guard;
    return supplies().size() > 2 && LeafOutput<zor::datatype::Power>::isShown();
}

void TotalSystemPower::notifyDependencyAffected(const zor::param::Param* dependency)
{
    // A dying leaf must not record dependencies again: nothing would clear them.
    if (!isDying())
        followSupplies();
    LeafOutput<zor::datatype::Power>::notifyDependencyAffected(dependency);
}

bool TotalSystemPower::recalculate() const
{
    Transaction guard;
    double total = 0.0;
    for (const PowerSupply* supply : supplies())
        total += supply->energyRate->get().value();
    storedValue() = zor::datatype::Power(total);
    return true;
}

zor::param::ParamList* TotalSystemPower::supplyList() const
{
    return dynamic_cast<zor::param::ParamList*>(m_supply->parentParam());
}

QList<PowerSupply*> TotalSystemPower::supplies() const
{
    zor::param::ParamList* list = supplyList();
    if (!list)
        return {m_supply};
    QList<PowerSupply*> found;
    for (zor::param::Param* item : list->children()) {
        if (auto* supply = dynamic_cast<PowerSupply*>(item))
            found.append(supply);
    }
    return found;
}

void TotalSystemPower::followSupplies()
{
    // Dependencies on supplies that have left the list stay: a cancelled removal brings them back without a
    // notification, and a deleted supply drops its dependents itself.
    Transaction guard;
    if (zor::param::ParamList* list = supplyList())
        ensureDependency(list);
    for (PowerSupply* supply : supplies())
        ensureDependency(supply->energyRate);
}
