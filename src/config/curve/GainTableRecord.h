#pragma once

#include <QtGlobal>

namespace zor::config {

// One 13-byte record of the gain tables the hardware executes: a little-endian word of the position (bits 0-20)
// and the 11-bit gain code in tenths of dB (bits 21-31; bits beyond either field dropped), the used flag 1, then the
// slope to the next record as a little-endian IEEE double.
void writeGainRecord(uchar* record, quint32 position, quint32 gainCode, double slope = 0.0);

} // namespace zor::config
