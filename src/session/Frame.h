#pragma once

#include "hcl/FrameData.h"

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

#include <atomic>
#include <memory>

namespace zor::hcl {
class Device;
}

namespace zor::session {

class Session;

// One acquired frame as the session hands it to views and the recorder: an implicitly shared handle on the frame's
// id, its record, the session that produced it and that session's device. The record is a copy of the device's
// bytes, taken before the device slot is released, so that the device may overwrite its ring while copies of the
// frame wait in queues. Id 0 marks the end of an acquisition and carries no record.
class Frame
{
public:
    Frame() = default;
    // Copies the bytes of the record; a null record gives a frame without bytes.
    Frame(quint64 id, const hcl::FrameData& record, const Session* owner, hcl::Device* device = nullptr);

    quint64 id() const { return d ? d->id : 0; }
    bool isNull() const { return !d; }
    // The frame's own copy of the record; a null record for the end frame.
    const hcl::FrameData* rawFrame() const;
    // Whether a newer frame was delivered after this one.
    bool hasSuccessor() const { return d && d->successor.load(std::memory_order_acquire); }
    const Session* owner() const { return d ? d->owner : nullptr; }
    hcl::Device* device() const { return d ? d->device : nullptr; }

    // Marks this frame as followed by a newer one; every copy sees it.
    void setHasSuccessor() const;

private:
    struct Data
    {
        quint64 id = 0;
        QByteArray bytes;
        hcl::FrameData record;
        const Session* owner = nullptr;
        hcl::Device* device = nullptr;
        // The link to the next frame is a flag, not a reference, so that a frame held long by one reader does not
        // keep every later frame alive.
        std::atomic<bool> successor{false};
    };

    std::shared_ptr<Data> d;
};

} // namespace zor::session

Q_DECLARE_METATYPE(zor::session::Frame)
