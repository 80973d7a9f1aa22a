#include "session/RegisterClasses.h"

namespace {
// Before main and before any file: every file of these tests gets the session library's session.
[[maybe_unused]] const bool registered = (zor::session::registerClasses(), true);
} // namespace
