#pragma once

#include "device/Agent.h"

namespace zor::device::agent {

// Adds one locked hardware description per device registered with the hardware control layer.
class Hcl : public Agent
{
    Q_OBJECT

public:
    explicit Hcl(QObject* parent);
    void populate() override;

public Q_SLOTS:
    void timerCallback() override {}
};

} // namespace zor::device::agent
