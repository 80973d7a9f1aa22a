#pragma once

#include "param/Param.h"

namespace zor::session {

// A session cursor, gate or box: the positions a view cursor writes and the measurements read from them. Made by
// its owner inside the session's "cursors" or "annotations" list.
class Cursor : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(Cursor, param::Param)

public:
    Cursor(param::Param* parent, const QString& name);
    ~Cursor() override;

    TypeE type() const override;
};

} // namespace zor::session
