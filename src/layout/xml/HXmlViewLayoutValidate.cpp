/*
 * Brings a layout document to its normal form, or refuses it with a storage error. validate works
 * in place: it gathers scan ids into the configuration entries, refuses repeated cursor ids, sets
 * scan types while making the splitter trees binary, and last sorts a sheet's views by the cursors
 * they use. The steps share scanTypes, where -1 marks an id without a type until the third step
 * replaces it. A throw may come after earlier steps have already changed the document.
 */
#include "layout/xml/HXmlViewLayout.h"

#include "ptwutils/lib/Exception.h"

#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

const QString frameClassName = QStringLiteral("HViewFrame");

zor::Exception invalid(const QString& text)
{
    return zor::Exception(text, zor::Exception::StorageError);
}

template <class F>
void forEachView(HLayoutDoc& doc, F f)
{
    for (HLayoutDoc::Window& window : doc.windows) {
        for (HLayoutDoc::Sheet& sheet : window) {
            for (StViewInfo* view : sheet.views)
                f(view);
        }
    }
}

// QHash::insert replaces the value of an existing key, so the test keeps a type that is already
// there.
void insertUnknown(QHash<int, int>& scanTypes, int scanId)
{
    if (!scanTypes.contains(scanId))
        scanTypes.insert(scanId, -1);
}

// In a workspace a view names its entry through configId. Otherwise there is exactly one entry,
// and the scan ids decide between single-scan and multi-scan: if the views carry only id 5 and the
// entry starts empty, one id is counted, the layout becomes single-scan and the entry ends with
// the lone id 0.
void collectScanIds(HLayoutDoc& doc)
{
    if (doc.type == HLayoutDoc::WorkspaceLayout) {
        forEachView(doc, [&](StViewInfo* view) {
            if (view->configId == -1)
                return;
            if (view->configId < -1 || view->configId >= doc.configFiles.size())
                throw invalid(QStringLiteral("Config ID exceeds number of available configs."));
            insertUnknown(doc.configFiles[view->configId].scanTypes, view->scanId);
        });
        for (HLayoutDoc::ConfigFile& entry : doc.configFiles)
            entry.scanCount = entry.scanTypes.size();
        return;
    }

    if (doc.configFiles.size() != 1)
        throw invalid(QStringLiteral("Layouts that are not workspaces must contain exactly ONE config."));
    if (doc.windows.size() != 1)
        throw invalid(QStringLiteral("Layouts that are not workspaces must contain exactly ONE window."));
    HLayoutDoc::ConfigFile& entry = doc.configFiles[0];
    HLayoutDoc::Window& window = doc.windows[0];
    bool viewWithoutScan = false;
    for (HLayoutDoc::Sheet& sheet : window) {
        for (StViewInfo* view : sheet.views) {
            if (view->scanId == -1) {
                if (view->className == frameClassName)
                    viewWithoutScan = true;
            } else {
                insertUnknown(entry.scanTypes, view->scanId);
            }
        }
    }
    entry.scanCount = entry.scanTypes.size();
    if (viewWithoutScan && entry.scanCount > 0)
        throw invalid(QStringLiteral("Some views have a \"scanid\" attribute and others don't.  In a multi-scan "
                                     "layout, all 2D views must have a scanID.  For a single-scan layout, remove all "
                                     "\"scanid\" attributes."));
    // One distinct id means a single scan, and so do frame views without ids. With no frame views
    // and no ids the count is 0, and the layout becomes multi-scan.
    if (viewWithoutScan || entry.scanCount == 1) {
        doc.type = HLayoutDoc::SingleScanLayout;
        entry.scanCount = 1;
        if (!window.isEmpty()) {
            for (StViewInfo* view : window[0].views)
                view->scanId = 0;
        }
        entry.scanTypes.clear();
        entry.scanTypes.insert(0, -1);
    } else {
        doc.type = HLayoutDoc::MultiScanLayout;
    }
}

// One set serves the whole document, so an id may occur only once among the cursors and
// annotations of frame views, even across sheets and windows.
void refuseDuplicateCursorIds(HLayoutDoc& doc)
{
    QSet<int> seen;
    auto check = [&](const QList<StCursorInfo*>& cursors) {
        for (const StCursorInfo* cursor : cursors) {
            if (seen.contains(cursor->id))
                throw invalid(
                    QStringLiteral("Duplicate cursor ID found in the view layout XML.  Duplicate cursor ID = %1")
                        .arg(cursor->id));
            seen.insert(cursor->id);
        }
    };
    forEachView(doc, [&](StViewInfo* view) {
        if (view->className != frameClassName)
            return;
        const int t = view->subType;
        if ((t == 0 || t == 9 || t == 30 || t == 31) && view->configId >= 0 && view->configId < doc.configFiles.size())
            insertUnknown(doc.configFiles[view->configId].scanTypes, view->scanId);
        check(view->cursors);
        check(view->annotations);
    });
}

// Type 2 is the default, which a frame view may override for its scan through its subtype. The
// last such view visited wins: subtype 0 followed by subtype 9 leaves type 1.
void setScanTypesAndBinarise(HLayoutDoc& doc)
{
    for (HLayoutDoc::ConfigFile& entry : doc.configFiles) {
        for (auto it = entry.scanTypes.begin(); it != entry.scanTypes.end(); ++it)
            it.value() = 2;
    }
    for (HLayoutDoc::Window& window : doc.windows) {
        for (HLayoutDoc::Sheet& sheet : window) {
            for (const StViewInfo* view : sheet.views) {
                if (view->className != frameClassName || view->subType > 31)
                    continue;
                // A view without a configuration refers to the first entry; the bounds test also
                // covers a document with no entries.
                const int index = view->configId == -1 ? 0 : view->configId;
                if (index < 0 || index >= doc.configFiles.size())
                    continue;
                int scanType = -1;
                switch (view->subType) {
                case 0:
                case 17:
                    scanType = 0;
                    break;
                case 9:
                    scanType = 1;
                    break;
                case 27:
                case 31:
                    scanType = 3;
                    break;
                default:
                    break;
                }
                if (scanType >= 0)
                    doc.configFiles[index].scanTypes.insert(view->scanId, scanType);
            }
            sheet.root.makeBinary();
        }
    }
}

// The first view of the sheet holding a cursor of that id (annotations are not searched).
StViewInfo* holderOf(const HLayoutDoc::Sheet& sheet, int cursorId)
{
    for (StViewInfo* view : sheet.views) {
        for (const StCursorInfo* cursor : view->cursors) {
            if (cursor->id == cursorId)
                return view;
        }
    }
    return nullptr;
}

// An edge leads from the view holding a cursor to the view using it, and views without a data
// cursor start as ready. Taking a view places it and moves its dependents to the front. With A
// free, B using a cursor of A and C one of B, the result is A, B, C, whatever order the sheet had.
void orderViews(HLayoutDoc::Sheet& sheet)
{
    using Edge = QPair<StViewInfo*, StViewInfo*>;
    QList<Edge> edges;
    QList<StViewInfo*> ready;
    QList<StViewInfo*> sorted;
    for (StViewInfo* view : sheet.views) {
        if (view->dataCursor == -1) {
            ready.append(view);
        } else {
            // The search stays within the sheet, so a cursor in another sheet counts as missing.
            StViewInfo* master = holderOf(sheet, view->dataCursor);
            if (!master)
                throw invalid(QStringLiteral("Master cursor not found.  datacursor=%1").arg(view->dataCursor));
            if (master == view)
                throw invalid(QStringLiteral("Views cannot depend on a cursor contained in itself.  datacursor=%1")
                                  .arg(view->dataCursor));
            edges.append(Edge(master, view));
        }
        if (view->referenceCursor != -1) {
            StViewInfo* reference = holderOf(sheet, view->referenceCursor);
            if (!reference)
                throw invalid(QStringLiteral("Reference cursor not found.  refcursor=%1").arg(view->referenceCursor));
            if (reference == view)
                throw invalid(QStringLiteral("Views cannot depend on a cursor contained in itself.  refcursor=%1")
                                  .arg(view->referenceCursor));
            if (!edges.contains(Edge(reference, view)))
                edges.append(Edge(reference, view));
        }
    }
    while (!ready.isEmpty()) {
        StViewInfo* w = ready.takeFirst();
        // A view can arrive twice, through its data cursor and its reference cursor; only the
        // first arrival places it.
        if (!sorted.contains(w))
            sorted.append(w);
        // The edge added last first: each goes to the front, so the dependents come next in the order added.
        for (int i = edges.size() - 1; i >= 0; --i) {
            if (edges.at(i).first != w)
                continue;
            ready.prepend(edges.at(i).second);
            edges.removeAt(i);
        }
    }
    // An edge remains when its first view was never taken, as when two views use each other's data
    // cursors. With none left, sorted holds every view of the sheet, so the assignment loses no
    // pointer.
    if (!edges.isEmpty())
        throw invalid(QStringLiteral("Views do not form a directed graph"));
    sheet.views = sorted;
}

} // namespace

// The order matters: scan ids are renumbered before types are stored under them, and the third
// step overwrites the -1 entries of the first two.
void HXmlViewLayout::validate(HLayoutDoc& doc)
{
    collectScanIds(doc);
    refuseDuplicateCursorIds(doc);
    setScanTypesAndBinarise(doc);
    for (HLayoutDoc::Window& window : doc.windows) {
        for (HLayoutDoc::Sheet& sheet : window)
            orderViews(sheet);
    }
}
