#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as a chosen reference A-scan file (a raw amplitude CSV document) into a sample vector, once for
// the first column and once for a column chosen by the first byte. The reader must stay within its bounds (no more
// samples than it accepts) and accept only a file with a version row of 1.3 or newer. Needs a QApplication (the
// reader's progress dialog). Answers null, or what went wrong.
const char* refAScanCsvInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
