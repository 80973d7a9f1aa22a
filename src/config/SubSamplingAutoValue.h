#pragma once

#include "param/LeafOutput.h"

// The sub-sampling ratio that the automatic choice takes; its rule comes with the acquisition window.
class SubSamplingAutoValue : public zor::param::LeafOutput<zor::BaseType<unsigned int>>
{
    ZOR_PARAM_TYPE_NAMES(SubSamplingAutoValue, zor::param::LeafOutput<zor::BaseType<unsigned int>>)

public:
    using LeafOutput::LeafOutput;
    ~SubSamplingAutoValue() override;
    bool recalculate() const override;
};
