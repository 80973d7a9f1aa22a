#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Hands the bytes, as each of the three drag formats a cell takes (a layout, a cell, a new item), to the drop and
// drag-enter logic of an empty cell of an offscreen main window. Each must answer without a crash: the cell stays a
// leaf holding a frame with an item; a refused new item leaves the cell's content as it was, or an empty cell when
// the item could not read its record, and an accepted one shows the class the payload names; an accepted layout names
// no path that does not exist; a payload that reads must write the same fields again. Needs a QApplication. Answers
// null, or what went wrong.
const char* dropPayloadInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
