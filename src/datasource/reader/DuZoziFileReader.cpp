#include "datasource/reader/DuZoziFileReader.h"

#include "ptwutils/lib/Exception.h"
#include "storage/Storage.h"

namespace zor::datasource {

namespace {

// The frames of a file lie one behind the other, so the frame two steps on (the step from the last frame to this
// one) is asked for while the steps behind work on this one: their searches stop at each beam's echo, keep few
// loads in flight and stall on every line of a frame not yet in the cache (on a long recording, without it a C-scan
// pass takes about twice as long). Only a hint: a prefetch never faults, wherever the guess points, so addresses
// are reckoned as numbers. Always inlined: the compiler takes a function made only of prefetches for one without
// effects and drops its calls.
__attribute__((always_inline)) inline void prefetchAhead(quintptr frame, qint64 size, quintptr previous)
{
    constexpr quintptr framesAhead = 2;
    // Larger frames would push out of the cache what the steps still read.
    constexpr quintptr maxBytes = quintptr(32) << 10;
    if (previous == 0 || frame <= previous || frame - previous > maxBytes || quintptr(size) > maxBytes)
        return;
    const quintptr from = frame + framesAhead * (frame - previous);
    for (quintptr offset = 0; offset < quintptr(size); offset += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(from + offset));
}

} // namespace

const hcl::FrameData& DuZoziFileReader::emptyFrame()
{
    static const hcl::FrameData empty;
    return empty;
}

void DuZoziFileReader::execute()
{
    m_stoppedEarly = false;
    const ReaderSettings* s = settings();
    if (s->frameIds.isEmpty() || !s->storage || !s->storage->isOpen())
        return;
    quintptr previous = 0;
    // The list is read again after every frame: a receiver may change the settings.
    for (int i = 0; i < s->frameIds.size(); ++i) {
        if (m_cancelled && m_cancelled()) {
            m_stoppedEarly = true;
            return;
        }
        try {
            // Held until the emission returns: every step behind reads the frame in place, and the frame stays
            // readable even when another thread closes the container meanwhile.
            const Storage::Frame bytes = s->storage->readFrame(quint64(s->frameIds.at(i)));
            const hcl::FrameData frame(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
            const quintptr at = reinterpret_cast<quintptr>(bytes.constData());
            prefetchAhead(at, bytes.size(), previous);
            previous = at;
            if (!bytes.isNull() && frame.isValid())
                emit output(frame);
            else
                emit output(emptyFrame());
            continue;
        } catch (const zor::Exception&) {
        }
        emit output(emptyFrame());
    }
}

} // namespace zor::datasource
