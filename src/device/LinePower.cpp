/*
 * Relabels the inherited online flag and adds the output that totals the power of the supply list.
 */
#include "device/LinePower.h"

#include "device/TotalSystemPower.h"

namespace zor::device {

LinePower::LinePower(param::Param* parent, const QString& name)
    : PowerSupply(parent, name)
{
    online->setUiName(QStringLiteral("AC present"));
    totalPower = new TotalSystemPower(this, QStringLiteral("totalPower"));
}

} // namespace zor::device
