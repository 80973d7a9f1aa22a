#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// The first byte chooses how the rest is cut into pieces (1 to 256 bytes); the pieces are fed to the
// single-instance frame reader as a connection would deliver them. A complete frame must encode back to exactly
// the bytes read, a refusal must give a reason, and the reader must never buffer more than one frame. Answers
// null, or what went wrong.
const char* instanceMessageInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
