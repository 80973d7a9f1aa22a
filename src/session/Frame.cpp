/*
 * Builds a frame around its own copy of the record's bytes, shared by all copies of the handle.
 */
#include "session/Frame.h"

namespace zor::session {

Frame::Frame(quint64 id, const hcl::FrameData& record, const Session* owner, hcl::Device* device)
    : d(std::make_shared<Data>())
{
    d->id = id;
    d->owner = owner;
    d->device = device;
    if (!record.isNull()) {
        d->bytes = QByteArray(reinterpret_cast<const char*>(record.data()), int(record.size()));
        d->record = hcl::FrameData(d->bytes);
    }
}

const hcl::FrameData* Frame::rawFrame() const
{
    // One shared null record serves empty handles, so the returned pointer is never null.
    static const hcl::FrameData none;
    return d ? &d->record : &none;
}

void Frame::setHasSuccessor() const
{
    if (d)
        d->successor.store(true, std::memory_order_release);
}

} // namespace zor::session
