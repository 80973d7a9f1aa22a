#include "datasource/reader/DuZoziFileReader.h"

#include "ptwutils/lib/Exception.h"
#include "storage/Storage.h"

#include <algorithm>

namespace zor::datasource {

namespace {

// Frames looked up at once: one hold of the container's lock for all of them.
constexpr int batchFrames = 32;

// The frame two steps on is asked for while the steps behind work on this one: their searches stop at each beam's
// echo, keep few loads in flight and stall on every line of a frame not yet in the cache (on a long recording,
// without it a C-scan pass takes about twice as long). Only a hint: a prefetch never faults, also past the end of a
// file that was shortened. Always inlined: the compiler takes a function made only of prefetches for one without
// effects and drops its calls.
__attribute__((always_inline)) inline void prefetchFrame(const char* frame, qint64 size)
{
    // Larger frames would push out of the cache what the steps still read.
    constexpr qint64 maxBytes = qint64(32) << 10;
    if (!frame || size > maxBytes)
        return;
    for (qint64 offset = 0; offset < size; offset += 64)
        __builtin_prefetch(frame + offset);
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
    // Read a batch at a time into memory that the whole pass reuses. The batch keeps its frames readable until the
    // next read into it, even when another thread closes the container meanwhile: every step behind reads the
    // emitted frame in place before the emission returns.
    Storage::FrameBatch batch;
    quint64 ids[batchFrames];
    int batchStart = 0;
    int inBatch = 0;
    // The list is read again before every frame: a receiver may change the settings.
    for (int i = 0; i < s->frameIds.size(); ++i) {
        if (m_cancelled && m_cancelled()) {
            m_stoppedEarly = true;
            s->storage->noticeLoss();
            return;
        }
        const quint64 id = quint64(s->frameIds.at(i));
        int k = i - batchStart;
        if (k < 0 || k >= inBatch || ids[k] != id) {
            batchStart = i;
            inBatch = std::min(batchFrames, int(s->frameIds.size()) - i);
            for (int j = 0; j < inBatch; ++j)
                ids[j] = quint64(s->frameIds.at(i + j));
            k = 0;
            try {
                s->storage->readFrames(ids, inBatch, batch);
            } catch (const zor::Exception&) {
                inBatch = 0;
                emit output(emptyFrame());
                continue;
            }
        }
        const qint64 size = batch.frameSize();
        const char* data = batch.data(k);
        if (k + 2 < inBatch)
            prefetchFrame(batch.data(k + 2), size);
        const hcl::FrameData frame(reinterpret_cast<const uchar*>(data), data ? size : 0);
        try {
            emit output(data && frame.isValid() ? frame : emptyFrame());
            continue;
        } catch (const zor::Exception&) {
        }
        // A step behind failed on this frame: it goes on as the empty frame.
        emit output(emptyFrame());
    }
    // Frames of pages the file lost were read as zeros in place, which only marked the loss.
    s->storage->noticeLoss();
}

} // namespace zor::datasource
