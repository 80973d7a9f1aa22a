#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as an XML document whose root is taken as a "point" element (and, when they are no XML, as the
// text of each of the point's children). Reading never fails; what the point then writes must read back as the
// same point, and that second writing must be the same text. Answers null, or what went wrong.
const char* angularPointInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
