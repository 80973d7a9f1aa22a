#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Parses the bytes as a parameter document and applies it, whole or not at all, as the hardware description of a
// new UT of the local device, the way a hardware profile or a data file's stored description arrives. A refused
// description must leave the UT as it was; an accepted one must give a UT whose own document (in the extended role,
// as data files keep it), applied to another new UT, reads back to the same bytes. Answers null, or what went wrong.
const char* utDescriptionInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
