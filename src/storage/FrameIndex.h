#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zor {

// The frame index of a storage container: frame id to absolute offset, in the order the entries were read or
// added. An id may occur more than once (as a streamed QHash allows); its most recent entry counts.
// The entries are kept in their stream form (id and offset, big-endian), so that opening a container reads them
// straight into place. When the ids run one by one upwards or downwards (a recording's running frame numbers, as
// this program writes them) the entries themselves are the lookup table; other ids go through a flat table while
// they are dense and through a seeded open-addressing table otherwise, so that neither opening nor lookup depends
// on the ids that a file happens to hold.
class FrameIndex
{
public:
    static constexpr int entrySize = 16;

    FrameIndex() = default;
    FrameIndex(const FrameIndex&) = delete;
    FrameIndex& operator=(const FrameIndex&) = delete;

    void clear();
    int count() const { return int(m_entries.size() / entrySize); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QList<quint64> ids() const;

    // The offset of the id's most recent entry; false when the id is not indexed.
    bool find(quint64 id, qint64* offset) const;
    // Adds an entry (for an id that is not indexed yet).
    void append(quint64 id, qint64 offset);
    // Moves the most recent entry of an indexed id.
    void setOffset(quint64 id, qint64 offset);

    // Takes entries in their stream form (a multiple of 16 bytes) and builds the lookup.
    void setStreamed(const QByteArray& entries);
    // The stream form of a QHash<quint64, qint64>: the count, then id and offset of every entry.
    QByteArray toStream() const;

    QHash<quint64, qint64> toHash() const;
    // Entries whose frame of size bytes does not lie wholly in [low, high).
    int countOutside(qint64 low, qint64 high, qint64 size) const;
    // The entries in their stream form (shared, not copied).
    QByteArray streamed() const { return m_entries; }
    // The distinct offsets of entries in stream form whose frame of size bytes lies wholly in [low, high),
    // ascending; empty once stop is set.
    static std::vector<qint64> offsetsWithin(const QByteArray& entries, qint64 low, qint64 high, qint64 size,
                                             const std::atomic<bool>* stop = nullptr);
    void assign(const QHash<quint64, qint64>& hash);

private:
    struct Slot
    {
        quint64 id;
        quint64 code; // encoded offset, 0 for a free slot
    };
    struct FreeDeleter
    {
        void operator()(quint64* p) const { std::free(p); }
    };

    // Offsets are kept with the sign bit flipped, so that zeroed memory reads as "no entry".
    static quint64 encode(qint64 offset);
    static qint64 decode(quint64 code) { return qint64(code ^ (quint64(1) << 63)); }

    enum class Lookup { Sequence, Dense, Hashed };

    quint64 idAt(int entry) const;
    qint64 offsetAt(int entry) const;
    void rebuildLookup();
    bool isSequence(bool ascending) const;
    bool fitsDense(quint64 low, quint64 high, quint64 entries) const;
    void allocateDense(quint64 base, size_t size);
    void store(quint64 id, quint64 code);
    void growDense(quint64 id);
    void makeHashed();
    void insertHashed(quint64 id, quint64 code);
    size_t slotOf(quint64 id) const;

    QByteArray m_entries;
    Lookup m_lookup = Lookup::Sequence;
    bool m_ascending = true; // Sequence: entry i holds id m_base + i, or m_base + count - 1 - i
    quint64 m_base = 0;
    std::unique_ptr<quint64[], FreeDeleter> m_dense; // Dense: code by id - m_base
    size_t m_denseSize = 0;
    std::vector<Slot> m_table; // power-of-two size, at most half full
    size_t m_used = 0;
    quint64 m_seed = 0;
};

} // namespace zor
