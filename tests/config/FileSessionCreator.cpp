#include "config/FileTestKit.h"

namespace zor::config::test {
namespace {
// Before main, so that every file of the executable builds a counting session.
[[maybe_unused]] const bool installed = (File::setSessionCreator(&countingSessionCreator), true);
} // namespace
} // namespace zor::config::test
