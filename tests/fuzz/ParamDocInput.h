#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Parses the bytes as a parameter document and applies it, whole or not at all, onto a small committed tree of
// groups, leaves and lists. A refused document must leave the tree exactly as it was; after an accepted one the tree's
// documents in every role must parse and its own document must read back to the same tree. Answers null, or what
// went wrong.
const char* paramDocInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
