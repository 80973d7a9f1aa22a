#pragma once

#include "config/ParamClassTexts.h"
#include "param/leaf/LeafInput.h"

// Whether the DGS curves correct the reference gain; applies only while DGS is active.
class DGSRefCorrect : public zor::param::LeafInput<zor::BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(DGSRefCorrect, zor::param::LeafInput<zor::BaseType<bool>>)

public:
    DGSRefCorrect(zor::param::Param* scan, const QString& name, zor::param::LeafT<zor::BaseType<bool>>* active);
    ~DGSRefCorrect() override;
    ZOR_PARAM_CLASS_TEXTS
    // Exactly the scan's "dgsActive": no other enabling rule applies.
    bool isEnabled(const zor::param::Param* child = nullptr) const override;

private:
    zor::param::LeafT<zor::BaseType<bool>>* m_active;
};
