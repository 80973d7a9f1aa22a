#pragma once

#include <QtGlobal>

namespace zor {
class Storage;
}

namespace zor::hcl {

// How a frame stored in a container stands against the form a recorder writes (FrameData::hasRecordForm): the one
// judgement of the open, the views and the exports.
enum class StoredFrameForm {
    // The id is not indexed.
    Absent,
    Recorded,
    // Its bytes were written over, or the index places it where the file holds no whole frame.
    Damaged,
};

// The form of the stored frame id. A frame the file lost is refused as Storage::readFrame refuses it.
StoredFrameForm storedFrameForm(const Storage& storage, quint64 id);
// The same judgement of the bytes a read of the frame id already gave (none: null or size 0).
StoredFrameForm storedFrameForm(const Storage& storage, quint64 id, const char* bytes, int size);

// The lowest id from lowest to highest (both included) of the stored frames whose form is Damaged, -1 when none is.
// The frames are read in batches in place, and only the headers the judgement walks are touched. A frame the file
// lost is refused as Storage::readFrame refuses it.
qint64 firstDamagedFrame(const Storage& storage, quint64 lowest, quint64 highest);

} // namespace zor::hcl
