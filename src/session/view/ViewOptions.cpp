/*
 * Hands parent and name to Param and adds nothing else.
 */
#include "session/view/ViewOptions.h"

namespace zor::session {

ViewOptions::ViewOptions(param::Param* parent, const QString& name)
    : Param(parent, name)
{}

ViewOptions::~ViewOptions() = default;

} // namespace zor::session
