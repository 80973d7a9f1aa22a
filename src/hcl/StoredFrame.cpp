#include "hcl/StoredFrame.h"

#include "hcl/FrameData.h"
#include "storage/Storage.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace zor::hcl {

namespace {

StoredFrameForm formOf(const char* bytes, int size)
{
    if (!bytes || size == 0)
        return StoredFrameForm::Absent;
    return FrameData(reinterpret_cast<const uchar*>(bytes), size).hasRecordForm() ? StoredFrameForm::Recorded
                                                                                  : StoredFrameForm::Damaged;
}

// Frames a batch holds: frames not mapped are read whole into the batch, so a batch stays within a few MiB.
int batchCount(int frameSize)
{
    constexpr int maxCount = 256;
    constexpr int maxBytes = 4 << 20;
    return frameSize <= 0 ? 1 : std::clamp(maxBytes / frameSize, 1, maxCount);
}

} // namespace

StoredFrameForm storedFrameForm(const Storage& storage, quint64 id)
{
    const Storage::Frame frame = storage.readFrame(id);
    return storedFrameForm(storage, id, frame.constData(), frame.size());
}

StoredFrameForm storedFrameForm(const Storage& storage, quint64 id, const char* bytes, int size)
{
    // An indexed frame with no whole frame at its offset is one the recording claims and the file cannot give.
    if ((!bytes || size == 0) && storage.holdsFrame(id))
        return StoredFrameForm::Damaged;
    return formOf(bytes, size);
}

qint64 firstDamagedFrame(const Storage& storage, quint64 lowest, quint64 highest)
{
    std::vector<quint64> ids;
    for (const quint64 id : storage.frameIds())
        if (id >= lowest && id <= highest)
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    Storage::FrameBatch batch;
    // One frame first: its size tells how many the next batches hold.
    int next = 1;
    for (size_t at = 0; at < ids.size();) {
        const int count = int(std::min(ids.size() - at, size_t(next)));
        storage.readFrames(ids.data() + at, count, batch);
        for (int i = 0; i < count; ++i) {
            // Refused in the words a single read gives.
            if (batch.isLost(i))
                (void)storage.readFrame(ids[at + size_t(i)]);
            // Every id here is indexed: one with no whole frame at its offset is damaged too.
            if (!batch.data(i) || formOf(batch.data(i), batch.frameSize()) == StoredFrameForm::Damaged)
                return qint64(ids[at + size_t(i)]);
        }
        at += size_t(count);
        next = batchCount(batch.frameSize());
    }
    return -1;
}

} // namespace zor::hcl
