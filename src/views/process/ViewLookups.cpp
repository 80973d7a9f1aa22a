/*
 * Walks the parameter tree from the names held in a view's dimensions to the live objects. A file
 * key leads to the file, and from there one path goes to its scan and the other through its
 * session to the 2D view model and its master cursor. Nothing is cached, so each call sees the
 * tree as it is now. The throwing lookups build on viewFile(), while viewMasterCursorIfAny()
 * repeats the path with calls that give null.
 */
#include "views/process/ViewLookups.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/process/ViewDataDims.h"

namespace zor::view {

config::File& viewFile(const ViewDataDims& dims)
{
    return config::openFile(dims.fileKey);
}

config::Scan& viewScan(const ViewDataDims& dims)
{
    return *viewFile(dims).config().scans()[dims.scanId];
}

session::View2dData& viewModel(const ViewDataDims& dims)
{
    auto& session = static_cast<session::Session&>(viewFile(dims).session());
    // A view of another type casts to null and ends in the same exception type as an absent name,
    // so callers handle one case.
    auto* model = dynamic_cast<session::View2dData*>(session.views[dims.viewName]);
    if (!model)
        throw param::ChildNotFoundException(dims.viewName + QStringLiteral(" is not a 2D view model"));
    return *model;
}

session::Cursor& viewMasterCursor(const ViewDataDims& dims)
{
    return *viewModel(dims).masterCursor.item();
}

session::Cursor* viewMasterCursorIfAny(const ViewDataDims& dims, unsigned points)
{
    config::File* file = config::findOpenFile(dims.fileKey);
    if (!file)
        return nullptr;
    auto& session = static_cast<session::Session&>(file->session());
    auto* model = dynamic_cast<session::View2dData*>(session.views.findChild(dims.viewName));
    session::Cursor* master = model ? model->masterCursor.tryItem() : nullptr;
    // With points 2, a cursor holding one point gives null, so the caller may index the points it
    // asked for.
    return master && unsigned(master->point.children().size()) >= points ? master : nullptr;
}

} // namespace zor::view
