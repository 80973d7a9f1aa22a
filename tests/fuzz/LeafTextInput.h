#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// The first byte picks a leaf value type (modulo the count of types), the rest is a stored value text, taken as
// UTF-8 and as Latin-1. For each, fresh leaves of the type (with and without their display-unit companion) read the
// text through fromString and, as a parameter file hands it over, through the "leafValue" attribute, each inside a
// transaction. Neither may throw anything but zor::Exception or leave the transaction open; both forms must give the
// same value; a refused text leaves the value as it was; a number is read as the value the text says. What the leaf
// then writes must read back into a new leaf as the same text (reals: or as a value its tolerance holds equal) and
// nearly the same value, and that second text must be a fixed point; a text XML can carry must also come back
// the same from a written parameter file. Answers null, or what went wrong.
const char* leafTextInput(const uint8_t* data, size_t size);

// The count of value types the first byte chooses among.
int leafTextTypeCount();

} // namespace zor::fuzz
