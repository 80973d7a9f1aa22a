#include "session/SessionTestKit.h"

#include "hcl/FrameData.h"
#include "hcl/HclTestUtil.h"
#include "hcl/ScanHeader.h"

namespace zor::session::test {

QByteArray frameRecord(quint64 id, quint32 beams, quint32 samples, qint32 scanCount, qint32 indexCount,
                       quint64 interval, int slack)
{
    hcl::ScanHeader::Fields fields;
    fields.frameNumber = hcl::ScanHeader::frameNumberOfId(id);
    fields.scanCount = 1;
    fields.scanEncoder = scanCount;
    fields.indexEncoder = indexCount;
    fields.beamCount = beams;
    fields.sampleCount = samples;
    fields.frameInterval = interval;
    const int size = int(hcl::FrameData::recordSize({fields}));
    QByteArray bytes(size + slack, '\0');
    for (int i = hcl::ScanHeader::size; i < size; ++i)
        bytes[i] = char(id * 31 + quint64(i) * 7);
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(bytes.data()), fields);
    return bytes;
}

SampleFileAt::SampleFileAt()
{
    m_saved = hcl::SampleFile::searchFolders();
    hcl::SampleFile::setSearchFolders({m_dir.path() + QLatin1Char('/')});
    hcl::test::writeSampleFile(m_dir.path() + QLatin1Char('/') + QLatin1String(hcl::SampleFile::fileName), 64, 8192, 2,
                               [](int f, int r, int c) { return qint16((f * 7 + r * 3 + c) % 2000); });
}

SampleFileAt::~SampleFileAt()
{
    hcl::SampleFile::setSearchFolders(m_saved);
}

} // namespace zor::session::test
