#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as a layout cell's view record and loads it into an offscreen view frame on an open file (test views
// stand in for the classes not built yet): byte 0 the requested view type (value - 5), byte 1 the scan index (signed),
// byte 2 flags (1 no data cursor, 2 a live layout, 4 encoders, 8 an options document follows), bytes 3 and 4 the data
// and reference cursor ids (signed), byte 5 the number of cursor entries, then two bytes (type, id) per entry, then the
// options document's text. A frame without a view must come from a refused record (no row, no scan); a frame with a
// view is shown and must save the requested type back; destroying the frame must leave the session's views and cursors
// as they were. Needs a QApplication. Answers null, or what went wrong.
const char* viewRecordInput(const uint8_t* data, size_t size);

// The same, without showing the frame and with at most 4 cursor entries (the options document follows the entries
// read).
const char* viewRecordInputQuick(const uint8_t* data, size_t size);

} // namespace zor::fuzz
