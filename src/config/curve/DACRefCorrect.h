#pragma once

#include "config/ParamClassTexts.h"
#include "param/leaf/LeafInput.h"

// Whether the DAC curves correct the reference gain; applies only while the DAC is active.
class DACRefCorrect : public zor::param::LeafInput<zor::BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(DACRefCorrect, zor::param::LeafInput<zor::BaseType<bool>>)

public:
    DACRefCorrect(zor::param::Param* scan, const QString& name, zor::param::LeafT<zor::BaseType<bool>>* active);
    ~DACRefCorrect() override;
    ZOR_PARAM_CLASS_TEXTS
    // Exactly the scan's "dacActive": no other enabling rule applies.
    bool isEnabled(const zor::param::Param* child = nullptr) const override;

private:
    zor::param::LeafT<zor::BaseType<bool>>* m_active;
};
