#include "datasource/reader/DuZoziFileReader.h"

#include "ptwutils/lib/Exception.h"
#include "storage/Storage.h"

namespace zor::datasource {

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
