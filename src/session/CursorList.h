#pragma once

#include "param/list/ParamListT.h"
#include "session/Cursor.h"

#include <QList>

namespace zor::param {
// Cursors are made by their owners with their layout id, type and view: a list never creates one by class name.
template <>
struct ElementHasFactory<session::Cursor> : std::false_type
{
};
} // namespace zor::param

namespace zor::session {

// The cursors of a session ("cursors"), or its annotation boxes ("annotations"), in order.
class CursorList : public param::ParamListT<Cursor>
{
    ZOR_PARAM_TYPE_NAMES(CursorList, param::ParamListT<Cursor>)

public:
    CursorList(param::Param* parent, const QString& name);
    ~CursorList() override;

    // The cursor of that layout id; ChildNotFoundException "LayoutID %1 not found in CursorList" when none.
    Cursor* findByLayoutId(int layoutId) const;
    // The cursors whose owner view is that view, in list order.
    QList<Cursor*> cursorsOfView(const QString& viewName) const;
};

} // namespace zor::session
