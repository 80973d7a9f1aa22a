#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Loads the bytes as a view-appearance INI file twice, without crash or hang; both loads must give the same record.
// Answers null, or what went wrong.
const char* viewAppearanceInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
