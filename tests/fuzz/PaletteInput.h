#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as a palette file's content. A refusal must be a zor::Exception that leaves no name and no stops;
// a read palette must have finite stop positions from 0 to 1 and valid colours, must write and read back with the
// same name, colours and positions (to the writer's six digits), and must give gradient stops on the 0..1 axis in
// both forms.
// Answers null, or what went wrong.
const char* paletteInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
