#include "datasource/CScanPassKit.h"
#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"
#include "storage/Storage.h"

#include <gtest/gtest.h>

#include <algorithm>

// The C-scan's pass over the built-in sample's frames split over a pool of threads against the same pass on one.
TEST(SampleCScanPassTest, givesTheSameCellsOnThreadsAsOnOne)
{
    zor::Storage storage(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), zor::Storage::ReadOnly);
    QList<quint32> ids;
    for (quint64 id : storage.frameIds())
        ids.append(quint32(id));
    std::sort(ids.begin(), ids.end());
    ASSERT_GT(ids.size(), 8);
    const zor::Storage::Frame first = storage.readFrame(ids.first());
    const zor::hcl::FrameData frame(reinterpret_cast<const uchar*>(first.constData()), first.size());
    const zor::hcl::ScanHeader header(frame.data());
    for (int threads : {2, 3, 8})
        zor::test::expectSplitEqualsSingle(&storage, ids, header.beamCount(), header.samplesPerBeam(), ids.size(),
                                           threads);
}
