#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Parses the bytes as a parameter document and applies it whole onto an open file's configuration, as the debug
// window's "Open config doc" does. A refused document must leave the configuration exactly as it was; after an
// accepted one the configuration's first document must put it back. Answers null, or what went wrong.
const char* configDocInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
