#pragma once

#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafTEnum.h"

namespace zor::config {
class Probe;
}

using PulseTypeValue = zor::param::EnumValueOf<zor::enums::Probe::PulseType>;

// The waveform that excites a probe; the product profile may give its default.
class PulseType : public zor::param::LeafInput<PulseTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(PulseType, zor::param::LeafInput<PulseTypeValue>)

public:
    PulseType(zor::config::Probe* probe, const QString& name);
    ~PulseType() override;

    QString uiNameShort() const override;
    QString helpString() const override;
    QString helpFile() const override;
    TType defaultValue() const override;

private:
    zor::config::Probe* m_probe;
};
