#include "session/view/ViewOptions3dModel.h"

#include "session/view/View3dModel.h"

namespace zor::session {

ViewOptions3dModel::ViewOptions3dModel(View3dModel* parent, const QString& name)
    : ViewOptions(parent, name)
{}

ViewOptions3dModel::~ViewOptions3dModel() = default;

unsigned ViewOptions3dModel::elementVersion() const
{
    return 2;
}

} // namespace zor::session
