/*
 * Keeps one byte array of entries as the source of truth and derives from it whichever lookup
 * suits the ids. Loading goes through setStreamed and rebuildLookup, which tries a plain run of
 * ids first, then a flat table, then a hash table. Additions extend the current form while it
 * still fits and otherwise move on to the next. Entries are always written before the lookup is
 * touched, because a rebuild or a switch to hashing reads them back. In the two table forms a code
 * of 0 means that nothing is stored.
 */
#include "storage/FrameIndex.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace zor {

namespace {

// Dense lookup while the id range is at most this much wider than twice the number of entries.
constexpr quint64 denseSlack = 1024;

// Each step is reversible, so different ids stay different until slotOf masks the result. The
// right shifts carry high bits down into the low ones, which are all that the mask keeps.
quint64 mix(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

} // namespace

quint64 FrameIndex::encode(qint64 offset)
{
    // The most negative offset would read as "no entry"; its neighbour is no valid offset either.
    if (offset == std::numeric_limits<qint64>::min())
        ++offset;
    // Offset 0 becomes 0x8000000000000000, so a frame at the very start still differs from a free
    // slot.
    return quint64(offset) ^ (quint64(1) << 63);
}

void FrameIndex::clear()
{
    m_entries = QByteArray();
    m_dense.reset();
    m_denseSize = 0;
    // Assigning a new vector gives the memory back, which clearing the old one would not.
    m_table = std::vector<Slot>();
    m_lookup = Lookup::Sequence;
    m_ascending = true;
    m_base = 0;
    m_used = 0;
}

// Does no range check: entry must lie in [0, count()).
quint64 FrameIndex::idAt(int entry) const
{
    return qFromBigEndian<quint64>(m_entries.constData() + qint64(entry) * entrySize);
}

qint64 FrameIndex::offsetAt(int entry) const
{
    return qFromBigEndian<qint64>(m_entries.constData() + qint64(entry) * entrySize + 8);
}

QList<quint64> FrameIndex::ids() const
{
    QList<quint64> ids;
    const int n = count();
    ids.reserve(n);
    for (int i = 0; i < n; ++i)
        ids.append(idAt(i));
    return ids;
}

int FrameIndex::countOutside(qint64 low, qint64 high, qint64 size) const
{
    int outside = 0;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const qint64 offset = offsetAt(i);
        // Comparing with high - size avoids the sum offset + size, which could overflow for a wild
        // offset. With low 0, high 100 and size 10, offset 90 is inside and 91 is outside.
        if (offset < low || offset > high - size)
            ++outside;
    }
    return outside;
}

std::vector<qint64> FrameIndex::offsetsWithin(const QByteArray& entries, qint64 low, qint64 high, qint64 size,
                                              const std::atomic<bool>* stop)
{
    std::vector<qint64> offsets;
    const int n = int(entries.size() / entrySize);
    offsets.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // The flag is polled once per 4096 entries to keep the loop cheap. A stopped run returns
        // the same empty vector as a run without matches, so the caller has to look at the flag to
        // tell them apart.
        if (stop && (i & 4095) == 0 && stop->load(std::memory_order_relaxed))
            return {};
        const qint64 offset = qFromBigEndian<qint64>(entries.constData() + qint64(i) * entrySize + 8);
        if (offset >= low && offset <= high - size)
            offsets.push_back(offset);
    }
    // Entries often come in file order already, and the check then saves the sort; unique needs
    // equal offsets side by side.
    if (!std::is_sorted(offsets.begin(), offsets.end()))
        std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

bool FrameIndex::find(quint64 id, qint64* offset) const
{
    if (m_lookup == Lookup::Sequence) {
        const quint64 n = quint64(count());
        if (id < m_base || id - m_base >= n)
            return false;
        // For the descending ids 9, 8, 7 the base is 7: id 9 has position 2 and so reads entry 3 -
        // 1 - 2 = 0.
        const quint64 position = id - m_base;
        *offset = offsetAt(int(m_ascending ? position : n - 1 - position));
        return true;
    }
    quint64 code = 0;
    if (m_lookup == Lookup::Dense) {
        if (id >= m_base && id - m_base < m_denseSize)
            code = m_dense[size_t(id - m_base)];
    } else if (!m_table.empty()) {
        // Linear probing ends at the id or at a free slot. Since insertHashed keeps the table at
        // most half full, there is a free slot to stop at.
        for (size_t slot = slotOf(id);; slot = (slot + 1) & (m_table.size() - 1)) {
            const Slot& s = m_table[slot];
            if (s.code == 0)
                break;
            if (s.id == id) {
                code = s.code;
                break;
            }
        }
    }
    if (code == 0)
        return false;
    *offset = decode(code);
    return true;
}

void FrameIndex::append(quint64 id, qint64 offset)
{
    char entry[entrySize];
    qToBigEndian<quint64>(id, entry);
    qToBigEndian<qint64>(offset, entry + 8);
    if (m_lookup == Lookup::Sequence) {
        const quint64 n = quint64(count());
        if (n == 0) {
            m_base = id;
            m_ascending = true;
        } else if (n == 1 && id + 1 == m_base) {
            m_base = id;
            m_ascending = false;
        } else if (m_ascending && id == m_base + n) {
        } else if (!m_ascending && m_base > 0 && id == m_base - 1) {
            m_base = id;
        } else {
            // The new id breaks the run. The entry goes in first, so that the rebuild sees it as
            // well.
            m_entries.append(entry, entrySize);
            rebuildLookup();
            return;
        }
        m_entries.append(entry, entrySize);
        return;
    }
    m_entries.append(entry, entrySize);
    store(id, encode(offset));
}

void FrameIndex::setOffset(quint64 id, qint64 offset)
{
    // Searched from the end because the last entry of a repeated id is the one that counts. In a
    // sequence this write is the whole update, as find reads the offset from the entry itself.
    for (int i = count() - 1; i >= 0; --i) {
        if (idAt(i) == id) {
            qToBigEndian<qint64>(offset, m_entries.data() + qint64(i) * entrySize + 8);
            break;
        }
    }
    if (m_lookup != Lookup::Sequence)
        store(id, encode(offset));
}

void FrameIndex::setStreamed(const QByteArray& entries)
{
    clear();
    m_entries = entries;
    // Drops an incomplete last entry: 35 bytes become 32, that is two entries.
    m_entries.truncate(entries.size() - entries.size() % entrySize);
    rebuildLookup();
}

QByteArray FrameIndex::toStream() const
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(count()), bytes.data());
    bytes += m_entries;
    return bytes;
}

QHash<quint64, qint64> FrameIndex::toHash() const
{
    // A multi hash keeps repeated ids as separate entries, where a plain insert would replace the
    // earlier one.
    QMultiHash<quint64, qint64> hash;
    const int n = count();
    hash.reserve(n);
    for (int i = 0; i < n; ++i)
        hash.insert(idAt(i), offsetAt(i));
    return hash;
}

void FrameIndex::assign(const QHash<quint64, qint64>& hash)
{
    std::vector<std::pair<quint64, qint64>> entries;
    entries.reserve(size_t(hash.size()));
    for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
        entries.emplace_back(it.key(), it.value());
    // A hash iterates the most recent entry of a key first: keep them oldest first, as Qt streams them.
    std::reverse(entries.begin(), entries.end());
    QByteArray bytes(int(entries.size() * entrySize), Qt::Uninitialized);
    char* out = bytes.data();
    for (const auto& entry : entries) {
        qToBigEndian<quint64>(entry.first, out);
        qToBigEndian<qint64>(entry.second, out + 8);
        out += entrySize;
    }
    // While the lookup is built, a later entry overwrites an earlier one of the same id, so the
    // order set up above decides which offset wins.
    setStreamed(bytes);
}

bool FrameIndex::fitsDense(quint64 low, quint64 high, quint64 entries) const
{
    // Compares the difference and not the number of slots, which would wrap to 0 for the full
    // 64-bit range. Three entries allow a difference of up to 1029.
    return high - low < 2 * entries + denseSlack;
}

// Frees the table held so far, so a caller that still needs its codes must take it out first, as
// growDense does.
void FrameIndex::allocateDense(quint64 base, size_t size)
{
    // calloc: the zero pages cost nothing until an entry lands on them.
    auto* table = static_cast<quint64*>(std::calloc(size, sizeof(quint64)));
    if (!table)
        throw std::bad_alloc();
    m_dense.reset(table);
    m_denseSize = size;
    m_base = base;
}

bool FrameIndex::isSequence(bool ascending) const
{
    const int n = count();
    const quint64 first = idAt(0);
    const char* entry = m_entries.constData();
    for (int i = 0; i < n; ++i, entry += entrySize) {
        const quint64 expected = ascending ? first + quint64(i) : first - quint64(i);
        if (qFromBigEndian<quint64>(entry) != expected)
            return false;
    }
    return true;
}

void FrameIndex::rebuildLookup()
{
    m_dense.reset();
    m_denseSize = 0;
    m_table = std::vector<Slot>();
    m_used = 0;
    m_lookup = Lookup::Sequence;
    m_ascending = true;
    m_base = 0;
    const int n = count();
    if (n == 0)
        return;
    const quint64 first = idAt(0);
    const quint64 last = idAt(n - 1);
    // The comparison of both ends is a cheap filter; only isSequence proves that the ids between
    // them run without gaps or repeats.
    if (last >= first && last - first == quint64(n - 1) && isSequence(true)) {
        m_base = first;
        return;
    }
    if (first > last && first - last == quint64(n - 1) && isSequence(false)) {
        m_base = last;
        m_ascending = false;
        return;
    }
    m_lookup = Lookup::Dense;

    // A recording numbers its frames from 0: try that in one pass over the entries.
    const size_t optimistic = size_t(2 * quint64(n) + denseSlack);
    allocateDense(0, optimistic);
    const char* entry = m_entries.constData();
    int i = 0;
    for (; i < n; ++i, entry += entrySize) {
        const quint64 id = qFromBigEndian<quint64>(entry);
        if (id >= optimistic)
            break;
        m_dense[size_t(id)] = encode(qFromBigEndian<qint64>(entry + 8));
    }
    if (i == n)
        return;

    // Some id lay beyond the first table, so the real range is measured. The partly filled table
    // is dropped by either outcome below.
    quint64 low = std::numeric_limits<quint64>::max();
    quint64 high = 0;
    for (int k = 0; k < n; ++k) {
        low = std::min(low, idAt(k));
        high = std::max(high, idAt(k));
    }
    if (fitsDense(low, high, quint64(n))) {
        allocateDense(low, size_t(high - low + 1));
        for (int k = 0; k < n; ++k)
            m_dense[size_t(idAt(k) - low)] = encode(offsetAt(k));
        return;
    }
    makeHashed();
}

void FrameIndex::store(quint64 id, quint64 code)
{
    if (m_lookup == Lookup::Hashed) {
        insertHashed(id, code);
        return;
    }
    if (m_denseSize == 0 || id < m_base || id - m_base >= m_denseSize) {
        const quint64 low = m_denseSize == 0 ? id : std::min(m_base, id);
        const quint64 high = m_denseSize == 0 ? id : std::max(m_base + m_denseSize - 1, id);
        // With three entries loaded into 1030 slots from 0, adding id 2000 asks for 2000 < 2 * 4 +
        // 1024, which fails. makeHashed then picks the new entry up from m_entries, so nothing is
        // left to store.
        if (!fitsDense(low, high, quint64(count()))) {
            makeHashed();
            return;
        }
        growDense(id);
    }
    // Uses m_base afresh, since growDense may have lowered it.
    m_dense[size_t(id - m_base)] = code;
}

void FrameIndex::growDense(quint64 id)
{
    if (m_denseSize == 0) {
        allocateDense(id, 64);
        return;
    }
    std::unique_ptr<quint64[], FreeDeleter> old(m_dense.release());
    const size_t oldSize = m_denseSize;
    const quint64 oldBase = m_base;
    if (id >= oldBase + oldSize) {
        // Room ahead for the ids that follow, as a recording adds them one by one.
        allocateDense(oldBase, std::max(size_t(id - oldBase + 1), oldSize * 2));
        std::memcpy(m_dense.get(), old.get(), oldSize * sizeof(quint64));
        return;
    }
    // Growing downwards also leaves room below id, but never past 0. With base 100, size 64 and id
    // 90, front is 10 and slack 64: the new base is 26 and the old codes start at index 74, which
    // is id 100 again.
    const quint64 front = oldBase - id;
    const quint64 slack = std::min<quint64>(id, std::max<quint64>(front, oldSize));
    allocateDense(id - slack, size_t(oldSize + front + slack));
    std::memcpy(m_dense.get() + front + slack, old.get(), oldSize * sizeof(quint64));
}

void FrameIndex::makeHashed()
{
    m_dense.reset();
    m_denseSize = 0;
    m_lookup = Lookup::Hashed;
    // Drawn before the first insertion, because every slot position depends on it; a later change
    // would make stored ids unfindable.
    m_seed = QRandomGenerator::global()->generate64();
    size_t size = 16;
    while (size < 2 * size_t(count()))
        size *= 2;
    m_table.assign(size, Slot{0, 0});
    m_used = 0;
    const int n = count();
    for (int i = 0; i < n; ++i)
        insertHashed(idAt(i), encode(offsetAt(i)));
}

size_t FrameIndex::slotOf(quint64 id) const
{
    return size_t(mix(id ^ m_seed)) & (m_table.size() - 1);
}

void FrameIndex::insertHashed(quint64 id, quint64 code)
{
    // A table of 16 takes 8 ids; the next call doubles it to 32. The mask changes with the size,
    // so the old slots are inserted anew, and they fill at most a quarter of the new table, so
    // this does not recurse further.
    if (2 * (m_used + 1) > m_table.size()) {
        std::vector<Slot> old;
        old.swap(m_table);
        m_table.assign(std::max<size_t>(16, old.size() * 2), Slot{0, 0});
        m_used = 0;
        for (const Slot& s : old)
            if (s.code != 0)
                insertHashed(s.id, s.code);
    }
    for (size_t slot = slotOf(id);; slot = (slot + 1) & (m_table.size() - 1)) {
        Slot& s = m_table[slot];
        if (s.code == 0) {
            s = {id, code};
            ++m_used;
            return;
        }
        if (s.id == id) {
            s.code = code;
            return;
        }
    }
}

} // namespace zor
