#pragma once

#include "device/FeaturesSelections.h"

namespace zor::config {
class Inspection;
}

// The inspection's choice of setting for each "damping" feature of its hardware, rebuilt when the hardware, its
// features or the PA/UT mode change.
class InspectionDevFeatSel : public zor::device::FeaturesSelections
{
    ZOR_PARAM_TYPE_NAMES(InspectionDevFeatSel, zor::device::FeaturesSelections)

public:
    InspectionDevFeatSel(zor::config::Inspection* inspection, const QString& name);
    ~InspectionDevFeatSel() override;

    QString elementTypeName() const override;
    QString defaultItemTypeName() const override;
    QList<zor::device::UT::Feature*> features() override;

private:
    zor::config::Inspection* m_inspection;
};
