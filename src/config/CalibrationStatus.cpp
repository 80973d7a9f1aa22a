/*
 * Sets up a calibration status that starts at NONE; whether it has the automatic guard is fixed at
 * construction.
 */
#include "config/CalibrationStatus.h"

namespace zor::config {

CalibrationStatus::CalibrationStatus(param::Param* parent, const QString& name, bool automaticGuard)
    : LeafInput(parent, name, CalibrationStatusValue(enums::CalibrationStatus::NONE))
    , m_automaticGuard(automaticGuard)
{}

CalibrationStatus::~CalibrationStatus() = default;

unsigned CalibrationStatus::elementVersion() const
{
    return 2;
}

} // namespace zor::config
