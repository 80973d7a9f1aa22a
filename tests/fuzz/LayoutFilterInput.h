#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// The first eight bytes describe a configuration (type, flags, scan count, six scan kinds), the rest is read as a
// user layout file: a refusal must be a zor::Exception; a read layout is described and matched against the
// description. The description keeps to its six places, and a layout or description of more than six scans suits
// nothing. Answers null, or what went wrong.
const char* layoutFilterInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
