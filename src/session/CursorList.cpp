#include "session/CursorList.h"

namespace zor::session {

CursorList::CursorList(param::Param* parent, const QString& name)
    : ParamListT(parent, name)
{}

CursorList::~CursorList() = default;

} // namespace zor::session
