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

// The file of the view whose cursor records hold the layout id (annotations are not searched); the last such view
// wins, empty when none.
QString layoutTreeFileOfCursor(const HLayoutDoc::Sheet& sheet, int layoutId)
{
    QString name;
    for (const StViewInfo* view : sheet.views) {
        for (const StCursorInfo* cursor : view->cursors) {
            if (cursor->id == layoutId)
                name = view->configName;
        }
    }
    return name;
}

zor::session::CursorList& layoutTreeCursorsOf(const QString& fileName)
{
    if (!zor::param::System::exists())
        throw zor::param::ChildNotFoundException(QStringLiteral("No open files: the parameter root is not built"));
    zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
    zor::param::Param* file = (*files)[fileName];
    zor::param::Param* list = (*(*file)[QStringLiteral("session")])[QStringLiteral("cursors")];
    auto* cursors = dynamic_cast<zor::session::CursorList*>(list);
    if (!cursors)
        throw zor::Exception(QStringLiteral("The session of %1 holds no cursor list").arg(fileName),
                             zor::Exception::MissingChild);
    return *cursors;
}

zor::session::CursorPos* layoutTreePointOf(zor::session::CursorList& cursors, int layoutId, int point)
{
    // A negative index turns into one far out of bounds, which the list refuses.
    return cursors.findByLayoutId(layoutId)->point[unsigned(point)];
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
        QString fileName = context.configName;
        if (fileName.isEmpty()) {
            const QString a = layoutTreeFileOfCursor(sheet, link->cursorIdA);
            const QString b = layoutTreeFileOfCursor(sheet, link->cursorIdB);
            if (a.isEmpty() || b.isEmpty())
                continue;
            if (a != b) {
                HLogger::error(QStringLiteral("configs are not the same when trying to link cursors?"));
                continue;
            }
            fileName = a;
        }
        try {
            zor::session::CursorList& cursors = layoutTreeCursorsOf(fileName);
            zor::session::CursorPos* pointA = layoutTreePointOf(cursors, link->cursorIdA, link->pointA);
            zor::session::CursorPos* pointB = layoutTreePointOf(cursors, link->cursorIdB, link->pointB);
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
