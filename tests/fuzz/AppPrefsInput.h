#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// The preferences input (PrefsInput.h) given to the application's own preferences group: every preference it adds
// must validate after any bytes, and what it saves must load back silently to the same bytes.
const char* appPrefsInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
