#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Carries the low-disk-space warning about the recording medium; it always holds.
class RecordingDevice : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::RecordingDevice, Rule)

public:
    RecordingDevice(param::Param* parent, const QString& name);
    ~RecordingDevice() override;

    QStringList messages() const override;
};

} // namespace zor::config
