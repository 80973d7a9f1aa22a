#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Opens a container made of the given bytes and reads every frame and value; where it opens read-write, rewrites
// one frame, flushes and opens the result again. Answers null, or what went wrong.
const char* containerInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
