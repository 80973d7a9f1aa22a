#pragma once

#include "param/leaf/LeafOutput.h"

namespace zor::config {
class Scan;
}

// The sub-sampling ratio that the automatic choice takes: the largest power of two that keeps one stored sample
// per 0.1 mm of the scan's range, raised while the stored samples would exceed 8192.
class SubSamplingAutoValue : public zor::param::LeafOutput<zor::BaseType<unsigned int>>
{
    ZOR_PARAM_TYPE_NAMES(SubSamplingAutoValue, zor::param::LeafOutput<zor::BaseType<unsigned int>>)

public:
    SubSamplingAutoValue(zor::config::Scan* scan, const QString& name);
    ~SubSamplingAutoValue() override;
    // An internal figure: the selector shows it in its automatic choice.
    bool isShown() const override { return false; }
    int validate(QString& /*reason*/) const override { return 2; }
    bool recalculate() const override;

private:
    zor::config::Scan* m_scan;
};
