#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Walks a frame record made of the given bytes the way the readers do and reads every sample of each scan found.
// Answers null, or what went wrong.
const char* frameRecordInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
