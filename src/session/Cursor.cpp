#include "session/Cursor.h"

#include "param/Transaction.h"

namespace zor::session {

Cursor::Cursor(param::Param* parent, const QString& name)
    : Param(parent, name)
{}

Cursor::~Cursor()
{
    param::Transaction guard;
}

param::Param::TypeE Cursor::type() const
{
    return GROUP;
}

} // namespace zor::session
