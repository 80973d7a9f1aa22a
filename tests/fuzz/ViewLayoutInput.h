#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as view-layout XML the way configuration files, sessions and layout files hand them over. A
// refusal must be a zor::Exception that leaves a cleared document; a read document must be in normal form (splitters
// of two children in a known direction, at most 256 views a sheet, one window and one entry outside workspaces);
// what it writes must read back, or be refused cleanly, with the same windows, sheets and name. Where there is a
// QApplication, the first sheet is also loaded into a layout tree of stand-in items: refused with the tree
// unchanged, or built whole.
// Answers null, or what went wrong.
const char* viewLayoutInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
