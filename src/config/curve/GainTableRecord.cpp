/*
 * Packs one gain record: the word in bytes 0-3, the flag in byte 4, the slope in bytes 5-12.
 */
#include "config/curve/GainTableRecord.h"

#include <QtEndian>

#include <cstring>

namespace zor::config {

void writeGainRecord(uchar* record, quint32 position, quint32 gainCode, double slope)
{
    qToLittleEndian<quint32>((position & 0x1FFFFFu) | ((gainCode & 0x7FFu) << 21), record);
    record[4] = 1;
    quint64 bits = 0;
    // Copies the bit pattern; a numeric conversion to an integer would lose the fraction.
    std::memcpy(&bits, &slope, sizeof bits);
    qToLittleEndian<quint64>(bits, record + 5);
}

} // namespace zor::config
