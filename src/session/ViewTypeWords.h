#pragma once

#include <QHash>
#include <QString>
#include <QVector>

namespace zor::session {

// The words that name the 2D view kinds (zor::enums::View2dType values) in view-layout files, lower-case.
const QHash<QString, short>& viewFrameTypeWords();
// The words that name the 3D view's display modes (zor::enums::Model3D::DisplayMode values).
const QHash<QString, short>& model3dTypeWords();
// The short label of each 2D view kind for thumbnail cells, by value; empty for a kind without one.
const QVector<QString>& view2dTypeShortLabels();

} // namespace zor::session
