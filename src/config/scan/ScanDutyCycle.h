#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/value/MeasuredTypes.h"
#include "param/list/ParamListItemSelection.h"

#include <QPointer>

namespace zor::config {
class Scan;
}

// The share of the pulse period a scan spends acquiring its range, in percent; refused above the selected device's
// "maxDutyCycle" (100 without a device), and at a velocity of 0.
class ScanDutyCycle : public zor::param::LeafOutput<zor::datatype::Percent>
{
    ZOR_PARAM_TYPE_NAMES(ScanDutyCycle, zor::param::LeafOutput<zor::datatype::Percent>)

public:
    // The scan's "rangePath", "velocity" and "prf" must exist when it is built.
    ScanDutyCycle(zor::config::Scan* scan, const QString& name);
    ~ScanDutyCycle() override;

    // (range / velocity x 200) / (1,000,000 / PRF): the two-way acquisition time over the pulse period.
    bool recalculate() const override;
    TType min() const override;
    TType max() const override;
    int validate(QString& reason) const override;

private:
    zor::config::Scan* m_scan;
    QPointer<zor::param::ParamList::ItemSelection> m_deviceSelection;
};
