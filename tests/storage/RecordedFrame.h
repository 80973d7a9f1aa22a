#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zor::test {

// The frame that the test recorder writes under an id: its bytes tell the id and their place.
inline QByteArray recordedFrame(quint64 id, int size)
{
    QByteArray frame(size, Qt::Uninitialized);
    char* bytes = frame.data();
    quint64 x = id * 0x9E3779B97F4A7C15ULL + 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        bytes[i] = char(x & 0xFF);
    }
    return frame;
}

} // namespace zor::test
