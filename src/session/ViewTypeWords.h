#pragma once

#include <QHash>
#include <QString>

namespace zor::session {

// The words that name a 2D view type (View2dType::E values) in the attribute "type" of a layout file's views:
// lower-case, without blanks or hyphens, several for most types. Built on first use, never changed afterwards.
const QHash<QString, short>& viewFrameTypeWords();

// The same for the display modes of the 3D view (Model3D::DisplayMode::E values).
const QHash<QString, short>& model3dTypeWords();

} // namespace zor::session
