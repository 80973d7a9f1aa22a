#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Parses the bytes as a product profile twice. Each parse must answer the same map, or fail the same way with one
// of the two format errors ("Missing = at line %1." or "Missing ] at line %1."), never anything else. Answers null,
// or what went wrong.
const char* productProfileInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
