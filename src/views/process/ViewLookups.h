#pragma once

#include <QString>

namespace zor::config {
class File;
class Scan;
} // namespace zor::config
namespace zor::session {
class Cursor;
class View2dData;
} // namespace zor::session
struct ViewDataDims;

// The parameter-tree objects a view's records name, found inside the caller's Transaction. Each raises the tree's
// child-not-found exception when a name is missing.
namespace zor::view {

// Root "files", then the view's file key.
config::File& viewFile(const ViewDataDims& dims);
// The file's scan list, then the view's scan name.
config::Scan& viewScan(const ViewDataDims& dims);
// The file's session view list, then the view name; a view that is not a 2D model counts as missing.
session::View2dData& viewModel(const ViewDataDims& dims);
// The item of the model's master-cursor selection; the selection's own failures pass.
session::Cursor& viewMasterCursor(const ViewDataDims& dims);
// The model's master cursor with its points, or null while the view has none: its file, its model or the cursor the
// model names is not there yet (a view is made before its model settles) or no longer. Raises nothing.
session::Cursor* viewMasterCursorIfAny(const ViewDataDims& dims, unsigned points);

} // namespace zor::view
