#pragma once

#include "session/view/View.h"
#include "session/view/ViewOptions3dModel.h"

namespace zor::session {

// The model of the 3D view of a file.
class View3dModel : public View
{
    ZOR_PARAM_TYPE_NAMES(View3dModel, View)

public:
    View3dModel(param::Param* parent, const QString& name);
    ~View3dModel() override;

    int classType() const override;

    ViewOptions3dModel options;
};

} // namespace zor::session
