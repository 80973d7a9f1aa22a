#include "param/Action.h"

namespace zor::param {

Action::~Action() = default;

} // namespace zor::param
