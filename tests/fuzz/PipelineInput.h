#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Bytes 0-39 choose the extraction settings (gates, group, beam, stripes, gain), the rest is a frame record. Runs
// the frame through every extractor kind, the soft gain and the cumulators. Answers null, or what went wrong.
const char* pipelineInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
