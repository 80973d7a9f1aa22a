#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Loads the bytes into an open file twice: as a whole configuration or data file, and as the "config" value of an
// otherwise valid configuration file. A refused load must leave the file, its configuration XML, its container and
// the local device's "ut" list as they were; an accepted one must save and reload to the same configuration XML.
// Builds the parameter tree once when the process has none, and the file that shows the loads once, not per input.
// Answers null, or what went wrong.
const char* openFileInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
