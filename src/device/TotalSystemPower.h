#pragma once

#include "param/leaf/LeafOutput.h"

#include <QList>

namespace zor::device {
class PowerSupply;
} // namespace zor::device

namespace zor::param {
class ParamList;
} // namespace zor::param

// The power drawn from all the supplies of a device: the sum of their energy rates, computed on read. It belongs to
// the line power supply and follows every supply of the list that holds it, including supplies added later.
class TotalSystemPower : public zor::param::LeafOutput<zor::datatype::Power>
{
    ZOR_PARAM_TYPE_NAMES(TotalSystemPower, zor::param::LeafOutput<zor::datatype::Power>)

public:
    TotalSystemPower(zor::device::PowerSupply* parent, const QString& name);

    QString uiNameShort() const override;
    // Only worth showing when there is more than the line power and one battery. Takes the lock.
    bool isShown() const override;
    void notifyDependencyAffected(const zor::param::Param* dependency) override;
    bool recalculate() const override;

private:
    // The list that holds the owning supply; null when the supply is not in a list.
    zor::param::ParamList* supplyList() const;
    // The supplies of that list in order; the owning supply alone when it is not in a list.
    QList<zor::device::PowerSupply*> supplies() const;
    // Depends on the list and on the energy rate of every supply it holds now.
    void followSupplies();

    zor::device::PowerSupply* m_supply;
};
