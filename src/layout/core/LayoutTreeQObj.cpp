#include "layout/core/LayoutTreeQObj.h"

#include "layout/core/ChildSheet.h"
#include "layout/core/LayoutItem.h"
#include "layout/core/StLayoutContext.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Axis.h"
#include "session/CursorList.h"

namespace {

// The file of the view whose cursor or annotation records hold the layout id; the last such view wins, empty when
// none.
QString layoutTreeFileOfCursor(const HLayoutDoc::Sheet& sheet, int layoutId)
{
    QString name;
    for (const StViewInfo* view : sheet.views) {
        for (const QList<StCursorInfo*>* records : {&view->cursors, &view->annotations}) {
            for (const StCursorInfo* cursor : *records) {
                if (cursor->id == layoutId)
                    name = view->configName;
            }
        }
    }
    return name;
}

// Whether a view of the sheet holds a cursor or annotation record of that layout id, whatever file it names.
bool layoutTreeSheetHolds(const HLayoutDoc::Sheet& sheet, int layoutId)
{
    for (const StViewInfo* view : sheet.views)
        for (const QList<StCursorInfo*>* records : {&view->cursors, &view->annotations})
            for (const StCursorInfo* cursor : *records)
                if (cursor->id == layoutId)
                    return true;
    return false;
}

zor::session::CursorList& layoutTreeListOf(const QString& fileName, const QString& listName)
{
    if (!zor::param::System::exists())
        throw zor::param::ChildNotFoundException(QStringLiteral("No open files: the parameter root is not built"));
    zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
    zor::param::Param* file = (*files)[fileName];
    zor::param::Param* list = (*(*file)[QStringLiteral("session")])[listName];
    auto* cursors = dynamic_cast<zor::session::CursorList*>(list);
    if (!cursors)
        throw zor::Exception(QStringLiteral("The session of %1 holds no list %2").arg(fileName, listName),
                             zor::Exception::MissingChild);
    return *cursors;
}

// The point of the cursor of that layout id: a cursor's, else an annotation's (a box linked to a cursor).
zor::session::CursorPos* layoutTreePointOf(const QString& fileName, int layoutId, int point)
{
    zor::session::CursorList& cursors = layoutTreeListOf(fileName, QStringLiteral("cursors"));
    zor::session::Cursor* cursor = nullptr;
    try {
        cursor = cursors.findByLayoutId(layoutId);
    } catch (const zor::param::ChildNotFoundException&) {
        cursor = layoutTreeListOf(fileName, QStringLiteral("annotations")).findByLayoutId(layoutId);
    }
    // A negative index turns into one far out of bounds, which the list refuses.
    return cursor->point[unsigned(point)];
}

} // namespace

LayoutTreeQObj::LayoutTreeQObj(QObject* parent)
    : QObject(parent)
{}

LayoutTreeQObj::~LayoutTreeQObj() = default;

void LayoutTreeQObj::connectSheet(ChildSheet* sheet)
{
    connect(sheet, &ChildSheet::signalContentGotFocus, this, &LayoutTreeQObj::slotContentGotFocus);
}

void LayoutTreeQObj::slotContentGotFocus(LayoutItem* item, unsigned int)
{
    if (m_focusedItem)
        m_focusedItem->setFocused(false);
    m_focusedItem = item;
    if (item)
        item->setFocused(true);
}

void LayoutTreeQObj::linkCursors(const HLayoutDoc& doc, const HLayoutDoc::Sheet& sheet, const StLayoutContext& context)
{
    if (doc.cursorLinks.isEmpty())
        return;
    // The links of one load are validated and committed together.
    zor::param::Transaction guard;
    for (const HLayoutDoc::CursorLink* link : doc.cursorLinks) {
        // A link between cursors that no view of this sheet holds is another sheet's of the document (a session's or
        // a data file's window of several sheets): it is made when that sheet loads, once its views made the cursors.
        if (!layoutTreeSheetHolds(sheet, link->cursorIdA) && !layoutTreeSheetHolds(sheet, link->cursorIdB))
            continue;
        QString fileName = context.configName;
        if (fileName.isEmpty()) {
            const QString a = layoutTreeFileOfCursor(sheet, link->cursorIdA);
            const QString b = layoutTreeFileOfCursor(sheet, link->cursorIdB);
            if (a.isEmpty() || b.isEmpty()) {
                // Both missing: a link of another sheet. One missing: a link to a cursor the layout does not hold,
                // left out while the other links load.
                if (a.isEmpty() != b.isEmpty())
                    HLogger::warn(QStringLiteral("The layout links cursor %1 to cursor %2, which no view of the "
                                                 "sheet holds: the link is left out")
                                      .arg(a.isEmpty() ? link->cursorIdB : link->cursorIdA)
                                      .arg(a.isEmpty() ? link->cursorIdA : link->cursorIdB));
                continue;
            }
            if (a != b) {
                HLogger::error(QStringLiteral("configs are not the same when trying to link cursors?"));
                continue;
            }
            fileName = a;
        }
        try {
            zor::session::CursorPos* pointA = layoutTreePointOf(fileName, link->cursorIdA, link->pointA);
            zor::session::CursorPos* pointB = layoutTreePointOf(fileName, link->cursorIdB, link->pointB);
            const zor::cursor::Axis axis(zor::enums::Axis::E(link->axis));
            if (!axis.hasImplementation())
                throw zor::Exception(QStringLiteral("axis %1 cannot be linked").arg(link->axis),
                                     zor::Exception::StorageError);
            axis.link(pointA, pointB);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Error creating links between cursors: ") + e.message());
        }
    }
}
