#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Applies the bytes as a probe file, then as a wedge file, to the probe of a test configuration through the
// commands' load path, answering Yes to every question. Afterwards the probe must still be there and the
// configuration must validate; the probe is then put back as it was, so inputs do not pile up. Needs a
// QApplication. Answers null, or what went wrong.
const char* probeFileInput(const uint8_t* data, size_t size);
// Closes the configuration the inputs load into (a test process goes on after its replay).
void releaseProbeFileInput();

} // namespace zor::fuzz
