#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Parses the bytes as a parameter document and applies it, whole or not at all, onto a small committed tree of
// groups, leaves and lists; then writes the tree in every role. A refused document must leave the tree exactly as
// it was; an accepted one must give a tree whose own document reads back to the same bytes. Answers null, or what
// went wrong.
const char* paramDocInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
