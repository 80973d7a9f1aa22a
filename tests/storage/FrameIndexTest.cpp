/*
 * Fills an index of frame ids and file offsets by appending, from streamed entries or from a hash,
 * then checks lookups, count, order and the bytes streamed back. The cases vary how far apart the
 * ids lie and whether one repeats, because lookups can go through a flat table or have to manage
 * without it.
 */
#include "storage/FrameIndex.h"
#include "storage/StorageTestUtil.h"

#include <gtest/gtest.h>

#include <limits>

using zor::FrameIndex;
using namespace zor::test;

namespace {

qint64 offsetOf(const FrameIndex& index, quint64 id)
{
    // Finding nothing gives -12345, an offset no test stores, so a missing id fails the comparison
    // that asked for it.
    qint64 offset = -12345;
    return index.find(id, &offset) ? offset : -12345;
}

void fillStreamed(FrameIndex& index, const QVector<std::pair<quint64, qint64>>& entries)
{
    // setStreamed takes the entries without the four bytes before them, while toStream gives the
    // bytes with them.
    index.setStreamed(streamedIndex(entries).mid(4));
}

} // namespace

TEST(FrameIndexTest, runningFrameNumbersAreFoundAsTheyAreAdded)
{
    FrameIndex index;
    for (quint64 id = 0; id < 5000; ++id) {
        index.append(id, qint64(32 + id * 10));
        ASSERT_EQ(offsetOf(index, id), qint64(32 + id * 10)) << id;
    }
    EXPECT_EQ(index.count(), 5000);
    EXPECT_EQ(offsetOf(index, 5000), -12345);
    EXPECT_EQ(index.ids().first(), 0u);
    EXPECT_EQ(index.ids().last(), 4999u);
}

TEST(FrameIndexTest, idsAddedDownwardsAndScatteredAreAllFound)
{
    FrameIndex index;
    for (quint64 id = 2000; id > 1000; --id)
        index.append(id, qint64(id));
    // Far apart: the lookup can no longer be a flat table.
    const quint64 scattered[] = {0, std::numeric_limits<quint64>::max(), 1ULL << 40, 77, 1ULL << 63};
    for (quint64 id : scattered)
        index.append(id, 5);
    for (quint64 id = 2000; id > 1000; --id)
        ASSERT_EQ(offsetOf(index, id), qint64(id)) << id;
    for (quint64 id : scattered)
        EXPECT_EQ(offsetOf(index, id), 5) << id;
    EXPECT_EQ(offsetOf(index, 1000), -12345);
    EXPECT_EQ(index.count(), 1005);
}

TEST(FrameIndexTest, streamedEntriesKeepTheirOrderAndTheLastOfAnIdCounts)
{
    // The same list runs once with ids 1 to 3 and once with an id at 2^50, so the later offset 48
    // has to win over 32 for close and for distant ids.
    for (quint64 far : {quint64(3), quint64(1) << 50}) {
        FrameIndex index;
        fillStreamed(index, {{far, 32}, {1, 40}, {far, 48}, {2, 56}});
        EXPECT_EQ(index.count(), 4);
        EXPECT_EQ(index.ids(), (QList<quint64>{far, 1, far, 2}));
        EXPECT_EQ(offsetOf(index, far), 48);
        EXPECT_EQ(index.toStream(), streamedIndex({{far, 32}, {1, 40}, {far, 48}, {2, 56}}));
    }
}

TEST(FrameIndexTest, hashRoundTripKeepsRepeatedIdsAndWhichOneCounts)
{
    FrameIndex index;
    fillStreamed(index, {{7, 32}, {8, 40}, {7, 48}});
    const QHash<quint64, qint64> hash = index.toHash();
    EXPECT_EQ(hash.size(), 3);
    // QHash::value gives the value inserted last for a repeated key, so toHash has to insert 32
    // before 48.
    EXPECT_EQ(hash.value(7), 48);
    FrameIndex back;
    back.assign(hash);
    EXPECT_EQ(back.count(), 3);
    EXPECT_EQ(offsetOf(back, 7), 48);
    EXPECT_EQ(offsetOf(back, 8), 40);
}

TEST(FrameIndexTest, idsFarFromZeroStillGetTheFlatTable)
{
    FrameIndex index;
    QVector<std::pair<quint64, qint64>> entries;
    for (quint64 i = 0; i < 3000; ++i)
        entries.append({(1ULL << 40) + 2999 - i, qint64(32 + i)});
    fillStreamed(index, entries);
    for (quint64 i = 0; i < 3000; ++i)
        ASSERT_EQ(offsetOf(index, (1ULL << 40) + 2999 - i), qint64(32 + i));
    EXPECT_EQ(offsetOf(index, (1ULL << 40) + 3000), -12345);
    // Id 5 stretches the range down by about 2^40; the older entries must outlive that, as id 2^40
    // + 17 does with offset 32 + 2982 = 3014.
    index.append(5, 7);
    EXPECT_EQ(offsetOf(index, 5), 7);
    EXPECT_EQ(offsetOf(index, (1ULL << 40) + 17), qint64(32 + 2999 - 17));
}

TEST(FrameIndexTest, movedEntryKeepsTheCount)
{
    FrameIndex index;
    fillStreamed(index, {{1, 0}, {2, 40}});
    index.setOffset(1, 1000);
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(offsetOf(index, 1), 1000);
    EXPECT_EQ(index.toStream(), streamedIndex({{1, 1000}, {2, 40}}));
}
