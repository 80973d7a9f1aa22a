#pragma once

#include "config/ParamTexts.h"
#include "param/leaf/LeafInput.h"

namespace zor::config {
class Wedge;
}

// Whether the user gives the wedge's whole geometry. Array probes always use it: the leaf reads true wherever it is
// not shown, and it is shown only on mono-element probes.
class CustomizeWedge : public zor::param::LeafInput<zor::BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(CustomizeWedge, zor::param::LeafInput<zor::BaseType<bool>>)

public:
    using LeafInput::LeafInput;
    ~CustomizeWedge() override;
    ZOR_PARAM_TEXTS_DECLARE
    bool isShown() const override;
    TType get() const override;
    QString toString() const override;

private:
    zor::config::Wedge* wedge() const;
};
