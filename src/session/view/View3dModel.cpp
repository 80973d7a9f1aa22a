#include "session/view/View3dModel.h"

#include "param/Transaction.h"

namespace zor::session {

View3dModel::View3dModel(param::Param* parent, const QString& name)
    : View(parent, name)
    , options(this, QStringLiteral("options"))
{
    // The type leaf was computed for the base: it reads this class from now on.
    param::Transaction guard;
    type.invalidate();
}

View3dModel::~View3dModel()
{
    param::Transaction guard;
}

int View3dModel::classType() const
{
    return enums::ViewType::VIEW_3D;
}

} // namespace zor::session
