#pragma once

#include "session/view/ViewOptions.h"

namespace zor::session {

class View3dModel;

// The options of the 3D view: what its scene shows.
class ViewOptions3dModel : public ViewOptions
{
    ZOR_PARAM_TYPE_NAMES(ViewOptions3dModel, ViewOptions)

public:
    ViewOptions3dModel(View3dModel* parent, const QString& name);
    ~ViewOptions3dModel() override;

    unsigned elementVersion() const override;
};

} // namespace zor::session
