/*
 * Finds a session's cursors by walking the list's children from first to last and comparing one
 * leaf value of each, with a transaction open for the whole search.
 */
#include "session/CursorList.h"

#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

namespace zor::session {

CursorList::CursorList(param::Param* parent, const QString& name)
    : ParamListT(parent, name)
{}

CursorList::~CursorList() = default;

Cursor* CursorList::findByLayoutId(int layoutId) const
{
    param::Transaction guard;
    const auto cursors = children();
    for (int i = 0; i < cursors.size(); ++i) {
        // The first match wins: were two cursors to share an id, the later one would not be
        // reached.
        if (cursors.at(i)->layoutId.get().value() == layoutId)
            return cursors.at(i);
    }
    throw param::ChildNotFoundException(QStringLiteral("LayoutID %1 not found in CursorList").arg(layoutId));
}

QList<Cursor*> CursorList::cursorsOfView(const QString& viewName) const
{
    param::Transaction guard;
    QList<Cursor*> found;
    const auto cursors = children();
    for (int i = 0; i < cursors.size(); ++i) {
        if (cursors.at(i)->ownerView.get().value() == viewName)
            found.append(cursors.at(i));
    }
    // Stays empty when no cursor names that view, where the search by layout id throws.
    return found;
}

} // namespace zor::session
