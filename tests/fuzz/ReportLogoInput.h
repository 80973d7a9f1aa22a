#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as the report logo a user chose, the way the report header reads it: the answer is no image, or
// one that fits the header's 64 x 64 box; a file that declares a huge image is never decoded. Answers null, or what
// went wrong.
const char* reportLogoInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
