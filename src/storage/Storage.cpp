#include "storage/Storage.h"

#include "ptwutils/lib/CancelStateGuard.h"
#include "ptwutils/lib/QueuedCall.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "storage/FrameIndex.h"
#include "storage/GuardedMapping.h"
#include "storage/ValueTableReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <QtEndian>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cerrno>
#include <limits>
#include <future>
#include <mutex>
#include <thread>

namespace zor {

namespace {

const char* const context = "File Handling Error";

QString translated(const char* text)
{
    return QCoreApplication::translate(context, text);
}

const qint64 pageBytes = ::sysconf(_SC_PAGESIZE);

// Frames must fit in a QByteArray, whose size is an int less its header.
constexpr qint64 maxFrameSize = std::numeric_limits<int>::max() - 4096;
// The streamed index must fit in a QByteArray too.
constexpr qint64 maxIndexEntries = (std::numeric_limits<int>::max() - 4096) / 16;

bool writeAt(int fd, const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

qint64 readAt(int fd, char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// Makes written bytes durable; a file system that cannot sync (EINVAL) is taken as it is.
bool syncData(int fd)
{
    return ::fdatasync(fd) == 0 || errno == EINVAL;
}

quint64 rotl(quint64 v, int r)
{
    return (v << r) | (v >> (64 - r));
}

// A digest of size bytes that lie at offset in the file, to find another program's change (not to withstand one
// made to pass). The digests of the frames add up (mod 2^64) to the digest of them all, so that a write changes the
// sum by the frame it takes away and the one it puts. Four lanes of one multiplication a word keep it well above
// the speed of writing the frames.
quint64 bytesDigest(const char* data, qint64 size, qint64 offset)
{
    constexpr quint64 k1 = 0x9E3779B97F4A7C15ULL;
    constexpr quint64 k2 = 0xC2B2AE3D27D4EB4FULL;
    quint64 lane[4] = {quint64(offset) * k1 ^ quint64(size), k2, rotl(k1, 17), rotl(k2, 29)};
    qint64 i = 0;
    for (; i + 32 <= size; i += 32) {
        quint64 w[4];
        std::memcpy(w, data + i, 32);
        for (int k = 0; k < 4; ++k)
            lane[k] = (lane[k] ^ w[k]) * k2;
    }
    quint64 tail[4] = {0, 0, 0, 0};
    if (size > i)
        std::memcpy(tail, data + i, size_t(size - i));
    quint64 h = 0;
    for (int k = 0; k < 4; ++k) {
        const quint64 mixed = (lane[k] ^ tail[k]) * k2;
        h = rotl(h ^ (mixed ^ (mixed >> 29)), 23) * k1;
    }
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}

// A span of bytes of the file, [start, end).
struct Range
{
    qint64 start = 0;
    qint64 end = 0;
};

} // namespace

Storage::Exception::Exception(const QString& fileName, const QString& text, int systemError)
    : zor::Exception(translated("Storage file \"%1\" Error: %2").arg(fileName, text), StorageError)
    , m_fileName(fileName)
    , m_systemError(systemError)
{}

Storage::Exception::~Exception() = default;

// The frame namer of a container, shared with the files it opens: a refusal or a loss can be told on any thread.
struct FrameNames
{
    QString name(quint64 id) const
    {
        Storage::FrameNamer namer;
        {
            const std::lock_guard locker(mutex);
            namer = this->namer;
        }
        return namer ? namer(id) : translated("frame %1").arg(id + 1);
    }
    void set(Storage::FrameNamer to)
    {
        const std::lock_guard locker(mutex);
        namer = std::move(to);
    }

private:
    mutable std::mutex mutex;
    Storage::FrameNamer namer;
};

// A descriptor of the reads' own and the frames mapped when the file was opened ([0, its index offset)), held by
// every frame and batch that reads them: a close drops the container's hold, the last reader's goes with it.
struct Storage::OpenedFile
{
    OpenedFile(int fd, const QString& name, std::shared_ptr<const FrameNames> names)
        : fd(fd)
        , name(name)
        , names(std::move(names))
    {}
    ~OpenedFile()
    {
        frames.reset();
        if (fd >= 0)
            ::close(fd);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // The mapped bytes of a whole frame, or null when the frame lies outside the mapping.
    const char* mapped(qint64 offset, qint64 size) const
    {
        return frames && offset <= frames->length() - size ? frames->data() + offset : nullptr;
    }
    bool isLost() const
    {
        return shortFrom.load(std::memory_order_acquire) != noLoss || replaced.load(std::memory_order_acquire) ||
               (frames && frames->isLost());
    }
    void setKnownHeader(const char* header) const
    {
        for (int i = 0; i < 4; ++i) {
            quint64 word = 0;
            std::memcpy(&word, header + 8 * i, 8);
            knownHeader[i].store(word, std::memory_order_relaxed);
        }
    }
    // The file's size and modification time as this container last wrote or judged them: a read that finds others
    // has the file's bytes judged before it trusts them (see Storage::checkReplaced). One fstat a read.
    bool statAsKnown() const
    {
        struct stat now = {};
        if (::fstat(fd, &now) != 0)
            return true;
        return qint64(now.st_size) == knownSize.load(std::memory_order_relaxed) &&
               qint64(now.st_mtim.tv_sec) == knownSeconds.load(std::memory_order_relaxed) &&
               qint64(now.st_mtim.tv_nsec) == knownNanoseconds.load(std::memory_order_relaxed);
    }
    void setKnownStat(const struct stat& now) const
    {
        knownSize.store(qint64(now.st_size), std::memory_order_relaxed);
        knownSeconds.store(qint64(now.st_mtim.tv_sec), std::memory_order_relaxed);
        knownNanoseconds.store(qint64(now.st_mtim.tv_nsec), std::memory_order_relaxed);
    }
    // The mapped header is the one this container last read or wrote: a file copied over the open one (truncated
    // and written again, another recording's bytes in its place) brings its own. Without a mapping nothing tells.
    bool headerAsKnown() const
    {
        if (!frames || frames->length() < headerSize)
            return true;
        quint64 words[4];
        std::memcpy(words, frames->data(), sizeof words);
        for (int i = 0; i < 4; ++i)
            if (words[i] != knownHeader[i].load(std::memory_order_relaxed))
                return false;
        return true;
    }
    // Makes a cut of the file below through known before the mapped frames up to it are handed out. A page the
    // file no longer holds faults when touched, and the guard marks it; the page that holds the file's new end does
    // not, its bytes behind the end read as zeros. So the first page behind the frames is touched, or, when they
    // reach the mapping's last page, the file's size is asked.
    void probe(qint64 through) const
    {
        if (!frames || through <= 0 || through > frames->length())
            return;
        const qint64 next = (through + pageBytes - 1) / pageBytes * pageBytes;
        if (next < frames->length()) {
            const volatile char* behind = frames->data() + next;
            (void)*behind;
            return;
        }
        struct stat now = {};
        if (::fstat(fd, &now) == 0 && qint64(now.st_size) < through)
            noteShortRead(now.st_size);
    }
    // Where the file's frames end now: its present size once it lost something (and no further than the first
    // mapped page it lost, which reads as zeros whatever the file holds again), without end before.
    qint64 presentEnd() const
    {
        if (!isLost())
            return noLoss;
        // Another file's bytes: none of the frames is there any more.
        if (replaced.load(std::memory_order_acquire))
            return headerSize;
        qint64 end = frames ? frames->lostFrom() : noLoss;
        struct stat now = {};
        return ::fstat(fd, &now) == 0 ? std::min(end, qint64(now.st_size)) : std::min(end, shortFrom.load());
    }
    void noteShortRead(qint64 end) const
    {
        qint64 known = shortFrom.load(std::memory_order_relaxed);
        while (end < known && !shortFrom.compare_exchange_weak(known, end, std::memory_order_acq_rel)) {
        }
    }
    // Tells the user once that frame id at offset, of size bytes, lies past the file's present end; lost names
    // how many of all frames the file lost and the first of them. Both frames are named as the bars count them (see
    // frameName), the details give the stored id beside the name.
    // Answers whether this call told it.
    bool tellLost(quint64 id, qint64 offset, qint64 size, qint64 end, const LostFrames& lost) const
    {
        if (told.exchange(true))
            return false;
        gui::postMessage(gui::MessageQueue::Critical,
                         (replaced.load() && writtenInto.load()
                              ? translated("\"%1\" changed on disk: another program wrote into its frames while it "
                                           "was open, and %2 of its %3 frames cannot be read any more, the first of "
                                           "them %4. Close the file and open it again.")
                          : replaced.load()
                              ? translated("\"%1\" changed on disk: another program replaced its contents with "
                                           "another file's while it was open, and %2 of its %3 frames cannot be read "
                                           "any more, the first of them %4. Close the file and open it again.")
                              : translated("\"%1\" changed on disk: another program made it shorter while it was "
                                           "open, and %2 of its %3 frames cannot be read any more, the first of them "
                                           "%4. Close the file and open it again."))
                             .arg(name)
                             .arg(lost.count)
                             .arg(lost.total)
                             .arg(names->name(lost.first >= 0 ? quint64(lost.first) : id)),
                         translated("Error reading file"),
                         translated("%1 (id %2) at offset %3 needs %4 bytes, the file now ends after %5 of them")
                             .arg(names->name(id))
                             .arg(id)
                             .arg(offset)
                             .arg(size)
                             .arg(std::clamp<qint64>(end - offset, 0, size)));
        return true;
    }
    [[noreturn]] void refuse(quint64 id) const
    {
        if (replaced.load() && writtenInto.load())
            throw Exception(name, translated("the file changed on disk: another program wrote into its frames, and "
                                             "%1 cannot be read any more")
                                      .arg(names->name(id)));
        throw Exception(
            name,
            replaced.load()
                ? translated("the file changed on disk: another file's bytes lie where %1 was").arg(names->name(id))
                : translated("the file changed on disk: %1 lies past its present end").arg(names->name(id)));
    }

    static constexpr qint64 noLoss = std::numeric_limits<qint64>::max();

    const int fd;
    const QString name;
    const std::shared_ptr<const FrameNames> names;
    std::unique_ptr<const GuardedMapping> frames;
    // The lowest end of the file that a read found, when one came back short.
    mutable std::atomic<qint64> shortFrom{noLoss};
    mutable std::atomic<bool> told{false};
    // The file holds another file's bytes now, or (writtenInto) this recording's tables with frames that another
    // program wrote into: none of its frames is read either way.
    mutable std::atomic<bool> replaced{false};
    mutable std::atomic<bool> writtenInto{false};
    // The header this container last read or wrote, as the mapping shows it (four words in memory order).
    mutable std::atomic<quint64> knownHeader[4] = {};
    mutable std::atomic<qint64> knownSize{-1};
    mutable std::atomic<qint64> knownSeconds{0};
    mutable std::atomic<qint64> knownNanoseconds{0};
};

struct Storage::Private
{
    QFile file;
    // A descriptor opened for writing when a file opened read-only was made writable meanwhile (see makeWritable),
    // -1 otherwise: writes go through it, reads and the file's identity stay with the file.
    int writeFd = -1;
    int writeHandle() const { return writeFd >= 0 ? writeFd : file.handle(); }
    FrameIndex frameIndex;
    QHash<QString, QVariant> values;
    const std::shared_ptr<FrameNames> names = std::make_shared<FrameNames>();
    qint64 endOffset = headerSize;
    bool writable = false;
    bool modified = false;
    std::recursive_mutex mutex;
    quint32 fixedFrameSize = 0;
    // Size of the file as this container left it; bounds every frame offset taken from the index.
    qint64 fileSize = 0;
    // The index handed out by lockFrameIndex().
    QHash<quint64, qint64> editedIndex;
    // Index and values as the header on disk names them: nothing is written there until a later flush has
    // completed, so that a kill at any moment leaves the last flushed state readable.
    Range table;
    // Free space below endOffset (tables that a later flush replaced), sorted; new frames fill it first.
    QVector<Range> holes;
    // End of the highest frame; a flush puts index and values behind it, so that every frame stays mapped.
    qint64 framesEnd = headerSize;
    // The frame index or the value table could not be read when the file was opened.
    bool damaged = false;
    // Index entries of the opened file whose offset holds no whole frame in front of its tables.
    int unreadableFrames = 0;
    // A frame could not be read whole any more: another program shortened the file. Told to the user once.
    bool changedOnDisk = false;
    // What the frames are read from while the file is open.
    std::shared_ptr<const OpenedFile> opened;
    // The file as this container last read or wrote it, to tell another program's change from its own: its
    // bytes decide, the modification time and the size only spare reading them while they stay as they were.
    // The header is known once read or written (a new container's is not).
    struct OnDisk
    {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modifiedAt = {};
        QByteArray header;
        // The sum of the digests of the indexed frames (see bytesDigest), and the digest of the stored tables.
        quint64 frames = 0;
        quint64 table = 0;
        bool framesKnown = false;
        bool tableKnown = false;
        // The digests of a few frames (the first, middle and last index entries) read at the open: the frames'
        // digests may be made only later, from the file as it is then, and these tell whether it still holds the
        // frames it was opened with.
        struct Sample
        {
            qint64 offset;
            quint64 digest;
        };
        QVector<Sample> samples;
        // The frame index as the stored tables hold it (read at the open or written by the last flush): another
        // writer's save stores it again, whatever frames this container wrote since.
        QByteArray storedEntries;
    } onDisk;
    // The tables that another writer's save put in the file, as the last bytesChange that answered Resaved found
    // them: a flush keeps them until its own header is in place, and reuses the space around them.
    Range otherTable;
    // The digests of the file as it was opened (or its index edited), made by a thread of its own so that an open
    // reads no frame. The thread takes no lock: it reads the held file and writes only its own fields, which
    // are read once it says it is done. A close does not wait for it: it is told to stop and owns what it reads.
    struct DigestJob
    {
        std::shared_ptr<const OpenedFile> file;
        // The index entries in their stream form, a copy of the job's own; empty to take them from the stored table,
        // which the job reads anyway (the index the container read there at the open).
        QByteArray entries;
        bool entriesFromTable = false;
        qint64 frameSize = 0;
        qint64 fileSize = 0;
        Range table;
        std::atomic<bool> stop{false};
        bool framesDone = false;
        bool tableDone = false;
        quint64 frames = 0;
        quint64 tableDigest = 0;
        std::promise<void> finished;

        void run();
    };
    std::shared_ptr<DigestJob> digestJob;
    // The frames' digests start with the first frame read (or the first need of them), not at the open, which reads
    // only the index and the values.
    bool digestsPending = false;
    std::future<void> digestDone;
    QByteArray digestBuffer;

    void noteOnDisk();
    // Takes the digests of the sampled frames of the file as it stands (see OnDisk::samples).
    void noteSamples();
    // The sampled frames still hold the bytes they held when the file was opened (or this container wrote them).
    bool samplesMatch();
    // Whether the file on disk still holds this container's recording: its header names a frame index of this
    // container's entries (its own tables or another writer's behind the frames), and the frames read as they did.
    // All frames are compared when their digests are known (waiting for them only when wait is true), the sampled
    // frames always. The tables the header names are put in tables. When the file holds this recording's tables
    // but its frames read otherwise (another program wrote into them), ownTables is set.
    bool holdsOwnFrames(const struct stat& now, const char* header, bool wait, Range* tables,
                        bool* ownTables = nullptr);
    // Starts the digests of the file as it stands when it is as this container left it; unknown otherwise.
    // The index entries are taken from the stored table when fromTable (as the open read them).
    void startDigests(bool fromTable = false);
    // Takes the digests once their thread has ended (waiting for it), or drops them when stop is true.
    void settleDigests(bool stop = false);
    // The digest of the frame at offset as the file holds it, false when it cannot be read whole.
    bool frameDigestAt(qint64 offset, quint64* digest);
    void noteTable(const char* bytes, qint64 size);
    // The sum of the digests of the indexed frames as the file holds them now.
    bool framesDigest(quint64* sum);
    // The file's size, modification time and header are as this container left them.
    bool unchangedSinceNoted(const struct stat& now, bool* ownHeader = nullptr, char* header = nullptr) const;
    // How the opened file's own bytes stand against this container's, wherever its path points: None, Changed,
    // Grown or Resaved.
    DiskChange bytesChange(const struct stat& now);
    bool overlapsKept(qint64 start, qint64 end) const;
    qint64 allocateFrame(qint64 size);
    qint64 placeTable(qint64 size);
    void release(Range range);
};

namespace {

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A header that another writer of this format wrote when it saved the file: its tables behind the frames.
bool headerOfAWriterBehind(const char* header, qint64 framesEnd, qint64 fileSize)
{
    const quint64 mark = qFromBigEndian<quint64>(header);
    const quint64 form = qFromBigEndian<quint64>(header + 8);
    const quint64 compression = qFromBigEndian<quint64>(header + 16);
    const qint64 indexOffset = qFromBigEndian<qint64>(header + 24);
    return mark == Storage::magic && form >= 1 && form <= Storage::version && compression == 0 &&
           indexOffset >= std::max(framesEnd, Storage::headerSize) && indexOffset < fileSize;
}

// The frame index that the stored tables at indexOffset hold (its entries in stream form) and, when tableEnd is
// asked, where the value table behind it ends; false when they cannot be read whole.
bool storedIndexAt(int fd, qint64 indexOffset, qint64 fileSize, QByteArray* entries, qint64* tableEnd = nullptr)
{
    char countBytes[4];
    if (indexOffset < Storage::headerSize || fileSize - indexOffset < 4 || readAt(fd, countBytes, 4, indexOffset) != 4)
        return false;
    const qint64 entryBytes = qint64(qFromBigEndian<quint32>(countBytes)) * FrameIndex::entrySize;
    if (entryBytes > fileSize - indexOffset - 4 || entryBytes > maxIndexEntries * FrameIndex::entrySize)
        return false;
    *entries = QByteArray(int(entryBytes), Qt::Uninitialized);
    if (readAt(fd, entries->data(), entryBytes, indexOffset + 4) != entryBytes)
        return false;
    if (!tableEnd)
        return true;
    const qint64 position = indexOffset + 4 + entryBytes;
    const qint64 rest = std::min<qint64>(fileSize - position, std::numeric_limits<int>::max() - 4096);
    if (rest <= 0)
        return false;
    const GuardedMapping mapped(fd, position, rest);
    if (!mapped.isValid())
        return false;
    QByteArray bytes = QByteArray::fromRawData(mapped.data(), int(rest));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_6);
    QHash<QString, QVariant> values;
    const bool ok = ValueTableReader::read(stream, values);
    *tableEnd = position + buffer.pos();
    return ok && !mapped.isLost();
}

// Two frame indexes in stream form hold the same entries, in whatever order.
bool sameEntries(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    const auto sorted = [](const QByteArray& entries) {
        std::vector<std::pair<quint64, quint64>> pairs(size_t(entries.size() / FrameIndex::entrySize));
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = {qFromBigEndian<quint64>(entries.constData() + 16 * i),
                        qFromBigEndian<quint64>(entries.constData() + 16 * i + 8)};
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    return sorted(a) == sorted(b);
}

} // namespace

void Storage::Private::noteOnDisk()
{
    struct stat now = {};
    if (::fstat(file.handle(), &now) != 0)
        return;
    onDisk.device = now.st_dev;
    onDisk.inode = now.st_ino;
    onDisk.modifiedAt = now.st_mtim;
    if (opened)
        opened->setKnownStat(now);
}

void Storage::Private::noteSamples()
{
    onDisk.samples.clear();
    const int count = frameIndex.count();
    if (fixedFrameSize == 0 || count == 0)
        return;
    const QByteArray entries = frameIndex.streamed();
    for (const int entry : {0, count / 2, count - 1}) {
        const qint64 offset = qFromBigEndian<qint64>(entries.constData() + qint64(entry) * FrameIndex::entrySize + 8);
        bool known = false;
        for (const OnDisk::Sample& sample : qAsConst(onDisk.samples))
            known = known || sample.offset == offset;
        quint64 digest = 0;
        if (!known && offset >= headerSize && offset <= fileSize - qint64(fixedFrameSize) &&
            frameDigestAt(offset, &digest))
            onDisk.samples.append(OnDisk::Sample{offset, digest});
    }
}

bool Storage::Private::samplesMatch()
{
    for (const OnDisk::Sample& sample : qAsConst(onDisk.samples)) {
        quint64 digest = 0;
        if (!frameDigestAt(sample.offset, &digest) || digest != sample.digest)
            return false;
    }
    return !(opened && opened->isLost());
}

bool Storage::Private::holdsOwnFrames(const struct stat& now, const char* header, bool wait, Range* tables,
                                      bool* ownTables)
{
    const qint64 present = now.st_size;
    // Its own header names its stored tables, which the frames written since may lie behind.
    const bool ownHeader =
        onDisk.header.size() == headerSize && std::memcmp(header, onDisk.header.constData(), size_t(headerSize)) == 0;
    if (present < fileSize || (!ownHeader && !headerOfAWriterBehind(header, framesEnd, present)))
        return false;
    const qint64 indexOffset = qFromBigEndian<qint64>(header + 24);
    QByteArray entries;
    qint64 end = 0;
    if (!storedIndexAt(file.handle(), indexOffset, present, &entries, &end) ||
        !sameEntries(entries, onDisk.storedEntries))
        return false;
    // The frames read otherwise under tables that are still this recording's: another program wrote into them,
    // which is not another file's contents. Its own header names a value table that must read as stored.
    const auto framesOnly = [&] {
        if (ownTables && !ownHeader)
            *ownTables = true;
        else if (ownTables && onDisk.tableKnown && indexOffset == table.start) {
            const qint64 size = table.end - table.start;
            QByteArray bytes(int(std::max<qint64>(size, 0)), Qt::Uninitialized);
            *ownTables = readAt(file.handle(), bytes.data(), size, table.start) == size &&
                         bytesDigest(bytes.constData(), size, table.start) == onDisk.table;
        }
        return false;
    };
    if (!samplesMatch())
        return framesOnly();
    if (digestJob && (wait || digestDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        settleDigests();
    quint64 frames = 0;
    if (onDisk.framesKnown && (!framesDigest(&frames) || frames != onDisk.frames))
        return framesOnly();
    *tables = Range{indexOffset, end};
    return true;
}

namespace {

std::mutex digestHookMutex;
std::function<void()> digestHook;

void runDigestHook()
{
    std::function<void()> hook;
    {
        const std::lock_guard locker(digestHookMutex);
        hook = digestHook;
    }
    if (hook)
        hook();
}

} // namespace

void Storage::setDigestHook(std::function<void()> hook)
{
    const std::lock_guard locker(digestHookMutex);
    digestHook = std::move(hook);
}

void Storage::Private::DigestJob::run()
{
    if (stop.load(std::memory_order_relaxed))
        return;
    const qint64 tableSize = table.end - table.start;
    bool tableRead = false;
    QByteArray tableBytes;
    if (tableSize <= 0) {
        tableDigest = bytesDigest(nullptr, 0, table.start);
        tableRead = true;
    } else if (tableSize <= std::numeric_limits<int>::max() - 4096) {
        tableBytes = QByteArray(int(tableSize), Qt::Uninitialized);
        if (readAt(file->fd, tableBytes.data(), tableSize, table.start) == tableSize) {
            tableDigest = bytesDigest(tableBytes.constData(), tableSize, table.start);
            tableRead = true;
        }
    }
    if (entriesFromTable) {
        if (!tableRead || tableSize < 4)
            return;
        const qint64 count = qFromBigEndian<quint32>(tableBytes.constData());
        if (4 + count * FrameIndex::entrySize > tableSize)
            return;
        entries = tableBytes.mid(4, int(count * FrameIndex::entrySize));
    }
    runDigestHook();
    QByteArray buffer;
    quint64 sum = 0;
    for (const qint64 offset : FrameIndex::offsetsWithin(entries, headerSize, fileSize, frameSize, &stop)) {
        if (stop.load(std::memory_order_relaxed))
            return;
        const char* bytes = file->mapped(offset, frameSize);
        if (!bytes) {
            if (buffer.size() < frameSize)
                buffer.resize(int(frameSize));
            if (readAt(file->fd, buffer.data(), frameSize, offset) != frameSize)
                return;
            bytes = buffer.constData();
        }
        sum += bytesDigest(bytes, frameSize, offset);
    }
    if (stop.load(std::memory_order_relaxed))
        return;
    // The frames as the file holds them: a touch, a chmod or another window's save meanwhile leaves them as they
    // are, so the time does not count (a save compares them with the file's bytes). A file that lost frames does.
    struct stat now = {};
    if (::fstat(file->fd, &now) != 0 || qint64(now.st_size) < fileSize || file->isLost())
        return;
    frames = sum;
    framesDone = true;
    tableDone = tableRead;
}

void Storage::Private::startDigests(bool fromTable)
{
    settleDigests(true);
    onDisk.framesKnown = false;
    // Made from the file as it is: whether it still holds this container's frames is told by the sampled frames
    // and the frame index it names (see holdsOwnFrames), not by its time.
    struct stat now = {};
    if (!file.isOpen() || !opened || ::fstat(file.handle(), &now) != 0 || qint64(now.st_size) < fileSize)
        return;
    const bool noFrames = fixedFrameSize == 0 || frameIndex.isEmpty();
    if (noFrames && table.end <= table.start) {
        onDisk.frames = 0;
        onDisk.framesKnown = true;
        noteTable(nullptr, 0);
        return;
    }
    auto job = std::make_shared<DigestJob>();
    job->file = opened;
    // The stored table's index, read by the job itself, or a copy of its own: shared with the index, the bytes would
    // be freed by whichever thread lets go of them last, behind a count that Qt's own code lowers where the thread
    // sanitizer does not see it.
    if (!noFrames && fromTable) {
        job->entriesFromTable = true;
    } else if (!noFrames) {
        const QByteArray entries = frameIndex.streamed();
        job->entries = QByteArray(entries.constData(), entries.size());
    }
    job->frameSize = fixedFrameSize;
    job->fileSize = fileSize;
    job->table = table;
    digestDone = job->finished.get_future();
    std::thread([job] {
        job->run();
        job->finished.set_value();
    }).detach();
    digestJob = std::move(job);
}

void Storage::Private::settleDigests(bool stop)
{
    if (digestsPending) {
        digestsPending = false;
        if (!stop)
            startDigests(true);
    }
    if (!digestJob)
        return;
    if (stop) {
        digestJob->stop.store(true, std::memory_order_relaxed);
    } else {
        digestDone.wait();
        onDisk.framesKnown = digestJob->framesDone;
        onDisk.frames = digestJob->frames;
        // The stored tables' digest made at the open stays: the job read them later.
        if (!onDisk.tableKnown) {
            onDisk.tableKnown = digestJob->tableDone;
            onDisk.table = digestJob->tableDigest;
        }
    }
    digestJob.reset();
    digestDone = std::future<void>();
}

bool Storage::Private::frameDigestAt(qint64 offset, quint64* digest)
{
    QByteArray& buffer = digestBuffer;
    const qint64 size = fixedFrameSize;
    if (const char* bytes = opened ? opened->mapped(offset, size) : nullptr) {
        *digest = bytesDigest(bytes, size, offset);
        return true;
    }
    if (buffer.size() < size)
        buffer.resize(int(size));
    if (readAt(file.handle(), buffer.data(), size, offset) != size)
        return false;
    *digest = bytesDigest(buffer.constData(), size, offset);
    return true;
}

bool Storage::Private::framesDigest(quint64* sum)
{
    *sum = 0;
    const qint64 size = fixedFrameSize;
    if (size == 0)
        return true;
    for (const qint64 offset : FrameIndex::offsetsWithin(frameIndex.streamed(), headerSize, fileSize, size)) {
        quint64 digest = 0;
        if (!frameDigestAt(offset, &digest))
            return false;
        *sum += digest;
    }
    return !(opened && opened->isLost());
}

bool Storage::Private::unchangedSinceNoted(const struct stat& now, bool* ownHeader, char* header) const
{
    char bytes[headerSize];
    char* into = header ? header : bytes;
    const bool headerKnown = onDisk.header.size() == headerSize;
    const bool own = headerKnown && qint64(now.st_size) >= headerSize &&
                     readAt(file.handle(), into, headerSize, 0) == headerSize &&
                     std::memcmp(into, onDisk.header.constData(), size_t(headerSize)) == 0;
    if (ownHeader)
        *ownHeader = own;
    // Nothing but a write moves the modification time on: while it stays and the size too, the bytes are ours.
    return qint64(now.st_size) == fileSize && sameTime(now.st_mtim, onDisk.modifiedAt) && (own || !headerKnown);
}

Storage::DiskChange Storage::Private::bytesChange(const struct stat& now)
{
    const qint64 present = now.st_size;
    if (present < fileSize)
        return DiskChange::Changed;
    const bool headerKnown = onDisk.header.size() == headerSize;
    char header[headerSize];
    bool ownHeader = false;
    if (unchangedSinceNoted(now, &ownHeader, header))
        return DiskChange::None;
    // Something wrote the file or touched it: its bytes decide. Digests that could not be made before (the file
    // was touched while they were) are made now from the file as it is, once the sampled frames tell that it
    // still holds those it was opened with.
    settleDigests();
    if (!onDisk.framesKnown && samplesMatch()) {
        quint64 frames = 0;
        if (framesDigest(&frames)) {
            onDisk.frames = frames;
            onDisk.framesKnown = true;
        }
    }
    if (!onDisk.framesKnown)
        return DiskChange::Changed;
    // A new container knows no header: only its frames and its size can tell.
    if (!headerKnown) {
        quint64 frames = 0;
        if (!framesDigest(&frames) || frames != onDisk.frames)
            return DiskChange::Changed;
        return present > fileSize ? DiskChange::Grown : DiskChange::None;
    }
    if (present < headerSize || readAt(file.handle(), header, headerSize, 0) != headerSize)
        return DiskChange::Changed;
    Range tables;
    if (!holdsOwnFrames(now, header, true, &tables))
        return DiskChange::Changed;
    if (ownHeader && onDisk.tableKnown && tables.start == table.start) {
        const qint64 size = table.end - table.start;
        QByteArray bytes(int(std::max<qint64>(size, 0)), Qt::Uninitialized);
        if (readAt(file.handle(), bytes.data(), size, table.start) == size &&
            bytesDigest(bytes.constData(), size, table.start) == onDisk.table)
            return present > fileSize ? DiskChange::Grown : DiskChange::None;
    }
    // Another writer of this format saved the file: its tables, behind the frames, are named by its header.
    otherTable = tables;
    return DiskChange::Resaved;
}

void Storage::Private::noteTable(const char* bytes, qint64 size)
{
    onDisk.table = bytesDigest(bytes, size, table.start);
    onDisk.tableKnown = true;
}

bool Storage::Private::overlapsKept(qint64 start, qint64 end) const
{
    if (start < table.end && table.start < end)
        return true;
    for (const Range& hole : holes)
        if (start < hole.end && hole.start < end)
            return true;
    return false;
}

qint64 Storage::Private::allocateFrame(qint64 size)
{
    for (int i = 0; i < holes.size(); ++i) {
        Range& hole = holes[i];
        if (hole.end - hole.start >= size) {
            const qint64 start = hole.start;
            hole.start += size;
            if (hole.start == hole.end)
                holes.remove(i);
            return start;
        }
    }
    const qint64 start = endOffset;
    endOffset += size;
    return start;
}

qint64 Storage::Private::placeTable(qint64 size)
{
    // A replaced table above every frame can take the new one; anywhere else it is left to frames.
    for (const Range& hole : qAsConst(holes))
        if (hole.start >= framesEnd && hole.end - hole.start >= size)
            return hole.start;
    return endOffset;
}

void Storage::Private::release(Range range)
{
    if (range.end <= range.start)
        return;
    auto at = std::lower_bound(holes.begin(), holes.end(), range,
                               [](const Range& a, const Range& b) { return a.start < b.start; });
    const int i = int(at - holes.begin());
    holes.insert(i, range);
    // Merge with the neighbours, then give a trailing hole back to the append position.
    if (i + 1 < holes.size() && holes[i].end >= holes[i + 1].start) {
        holes[i].end = std::max(holes[i].end, holes[i + 1].end);
        holes.remove(i + 1);
    }
    if (i > 0 && holes[i - 1].end >= holes[i].start) {
        holes[i - 1].end = std::max(holes[i - 1].end, holes[i].end);
        holes.remove(i);
    }
    if (!holes.isEmpty() && holes.last().end >= endOffset) {
        endOffset = holes.last().start;
        holes.removeLast();
    }
}

Storage::Storage(QObject* parent)
    : QObject(parent)
    , d(new Private)
{}

Storage::Storage(const QString& path, OpenMode mode, QObject* parent)
    : QObject(parent)
    , d(new Private)
{
    open(path, mode);
}

Storage::~Storage()
{
    // Writing the file must not be cut short by thread cancellation.
    sync::CancelStateGuard noCancel(PTHREAD_CANCEL_DISABLE);
    try {
        close(true);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in zor::Storage::~Storage %1").arg(e.message()));
    } catch (const std::exception& e) {
        HLogger::error(
            QStringLiteral("Exception received in zor::Storage::~Storage %1").arg(QString::fromLocal8Bit(e.what())));
    }
    closeFile();
}

void Storage::fail(const QString& text, int systemError) const
{
    throw Exception(d->file.fileName(), text, systemError);
}

void Storage::setFilePath(const QString& path)
{
    const std::lock_guard locker(d->mutex);
    if (d->file.isOpen())
        throw Exception(
            path,
            translated("Trying to set file path (%1) on an already open file (%2)").arg(path, d->file.fileName()));
    d->file.setFileName(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
}

QString Storage::filePath() const
{
    const std::lock_guard locker(d->mutex);
    return d->file.fileName();
}

void Storage::open(const QString& path, OpenMode mode)
{
    const std::lock_guard locker(d->mutex);
    setFilePath(path);
    open(mode);
}

void Storage::open(OpenMode mode)
{
    const std::lock_guard locker(d->mutex);
    if (d->file.isOpen())
        fail(translated("Trying to open an already open file (%2)").arg(d->file.fileName()));

    QIODevice::OpenMode qtMode = QIODevice::NotOpen;
    QIODevice::OpenMode extra = QIODevice::NotOpen;
    switch (mode) {
    case ReadWrite:
        qtMode = QIODevice::ReadWrite;
        break;
    case ReadWriteTruncate:
        qtMode = QIODevice::ReadWrite | QIODevice::Truncate;
        break;
    case ReadOnly:
        qtMode = QIODevice::ReadOnly;
        break;
    case ReadWriteNoCreate:
        qtMode = QIODevice::ReadWrite;
        extra = QIODevice::ExistingOnly;
        if (d->file.fileName().isEmpty() || !QFileInfo::exists(d->file.fileName()))
            fail(translated("Failed to open storage (no-create mode)"));
        break;
    }
    // A pipe would block the open or read as an empty container; a folder or a socket is no container either.
    struct stat kind = {};
    if (::stat(QFile::encodeName(d->file.fileName()).constData(), &kind) == 0 &&
        (S_ISFIFO(kind.st_mode) || S_ISDIR(kind.st_mode) || S_ISSOCK(kind.st_mode)))
        fail(translated("Failed to open storage (%1)").arg(int(qtMode)) + QStringLiteral(": ") +
             translated("not a regular file"));
    if (!d->file.open(qtMode | extra)) {
        const int error = errno;
        fail(translated("Failed to open storage (%1)").arg(int(qtMode)), error);
    }

    d->damaged = false;
    try {
        d->fileSize = d->file.size();
        d->endOffset = headerSize;
        qint64 mapEnd = 0;
        if (d->fileSize == 0) {
            if (mode == ReadOnly || mode == ReadWriteNoCreate)
                fail(translated("file is empty"));
        } else {
            if (d->fileSize < headerSize)
                fail(translated("Invalid or corrupt file"));
            const QByteArray header = d->file.read(headerSize);
            if (header.size() != headerSize)
                fail(translated("Could not read file: %1")
                         .arg(translated("the header could not be read: %1").arg(d->file.errorString())));
            d->onDisk.header = header;
            const quint64 fileMagic = qFromBigEndian<quint64>(header.constData());
            const quint64 fileVersion = qFromBigEndian<quint64>(header.constData() + 8);
            const quint64 compression = qFromBigEndian<quint64>(header.constData() + 16);
            const qint64 indexOffset = qFromBigEndian<qint64>(header.constData() + 24);
            const bool knownForm = fileMagic != legacyMagic || fileVersion == 1 || fileVersion == 2;
            const bool indexInFile = quint64(indexOffset) < quint64(d->fileSize);
            const bool acceptable = knownForm && indexInFile;
            if (acceptable && fileVersion > version)
                fail(translated("File version is from a future release of software"));
            if (compression != 0)
                fail(translated("unsupported compression format: %1").arg(compression));
            // The device has no error to tell here: name what is wrong with the header.
            if (!knownForm)
                fail(translated("Could not read file: %1")
                         .arg(translated("the header has the old format's mark with version %1").arg(fileVersion)));
            if (!indexInFile)
                fail(translated("Could not read file: %1")
                         .arg(translated("the header's index offset %1 lies outside the file of %2 bytes")
                                  .arg(indexOffset)
                                  .arg(d->fileSize)));

            QString damage;
            const qint64 tableEnd = readIndexAndValues(indexOffset, &damage);
            if (tableEnd < 0) {
                // The caller still gets a container; the log and isDamaged() tell it from an empty one.
                HLogger::warn(QStringLiteral("Storage file \"%1\": %2; it opens with no values and no readable frame")
                                  .arg(d->file.fileName(), damage));
                d->damaged = true;
            }

            const uint frameSize = d->values.value(QStringLiteral("fixedFrameSize")).toUInt();
            if (frameSize > maxFrameSize)
                fail(translated("Invalid or corrupt file"));
            d->fixedFrameSize = frameSize;
            if (frameSize != 0 && !d->frameIndex.isEmpty() && indexOffset >= headerSize + qint64(frameSize))
                mapEnd = indexOffset;
            d->unreadableFrames =
                frameSize == 0 ? 0
                               : d->frameIndex.countOutside(headerSize, std::max(indexOffset, headerSize), frameSize);
            // Frames live behind the header, whatever a damaged header says. What is written from now on goes
            // behind the stored tables (behind everything when they could not be read), so that they stay readable
            // until the next flush has completed.
            d->framesEnd = std::max(indexOffset, headerSize);
            d->table = Range{indexOffset, tableEnd < 0 ? d->fileSize : tableEnd};
            d->endOffset = std::max(d->table.end, d->framesEnd);
        }
        d->writable = mode != ReadOnly;

        const int fd = ::fcntl(d->file.handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            const int error = errno;
            fail(translated("Failed to open storage (%1)").arg(int(qtMode)), error);
        }
        auto opened = std::make_shared<OpenedFile>(fd, d->file.fileName(), d->names);
        if (d->onDisk.header.size() == headerSize)
            opened->setKnownHeader(d->onDisk.header.constData());
        if (mapEnd > 0) {
            auto frames = std::make_unique<const GuardedMapping>(fd, 0, mapEnd);
            if (frames->isValid())
                opened->frames = std::move(frames);
            else
                qWarning("%s", qPrintable(QStringLiteral("Unable to map \"%1\": %2\nframe read performance will be "
                                                         "affected.")
                                              .arg(d->file.fileName(), qt_error_string(errno))));
        }
        d->opened = std::move(opened);
        d->noteOnDisk();
        // What later tells this file's bytes from another's copied over it or written into it: the stored tables
        // as read now (see readIndexAndValues), and a few of its frames.
        d->noteSamples();
        if (d->fixedFrameSize != 0 && !d->frameIndex.isEmpty())
            d->digestsPending = true;
        else
            d->startDigests(true);
    } catch (...) {
        closeFile();
        throw;
    }
}

qint64 Storage::readIndexAndValues(qint64 indexOffset, QString* damage)
{
    d->frameIndex.clear();
    d->values.clear();
    if (!d->file.seek(indexOffset))
        fail(translated("Could not read file: %1")
                 .arg(translated("the index at offset %1 cannot be reached: %2")
                          .arg(indexOffset)
                          .arg(d->file.errorString())));

    // As Qt reads a streamed hash: a table that ends early is empty, and so is everything behind it.
    const int fd = d->file.handle();
    const qint64 available = d->fileSize - indexOffset;
    char countBytes[4];
    if (available < 4 || readAt(fd, countBytes, 4, indexOffset) != 4) {
        *damage = QStringLiteral("the frame index is cut short");
        return -1;
    }
    const quint32 count = qFromBigEndian<quint32>(countBytes);
    const qint64 entryBytes = qint64(count) * FrameIndex::entrySize;
    if (entryBytes > available - 4 || entryBytes > maxIndexEntries * FrameIndex::entrySize) {
        *damage = QStringLiteral("the frame index declares %1 entries, more than the file holds").arg(count);
        return -1;
    }

    // Read straight into place: the index keeps its entries in this form.
    QByteArray entries(int(entryBytes), Qt::Uninitialized);
    if (readAt(fd, entries.data(), entryBytes, indexOffset + 4) != entryBytes) {
        *damage = QStringLiteral("the frame index could not be read: %1").arg(qt_error_string(errno));
        return -1;
    }
    d->frameIndex.setStreamed(entries);
    d->onDisk.storedEntries = entries;
    const qint64 position = indexOffset + 4 + entryBytes;

    // The value table is walked twice (checked, then read by Qt): from a mapping of the rest of the file, so that
    // neither walk waits for the file, guarded as the frames are: a table that another program cuts while it is
    // walked reads as damaged. A table cannot be longer than a byte array.
    const qint64 rest = std::min<qint64>(d->fileSize - position, std::numeric_limits<int>::max() - 4096);
    bool ok = false;
    qint64 tableSize = 0;
    if (rest > 0) {
        const GuardedMapping mapped(fd, position, rest);
        if (mapped.isValid()) {
            QByteArray bytes = QByteArray::fromRawData(mapped.data(), int(rest));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QDataStream stream(&buffer);
            stream.setVersion(QDataStream::Qt_4_6);
            ok = ValueTableReader::read(stream, d->values);
            tableSize = buffer.pos();
            buffer.close();
            if (mapped.isLost()) {
                d->values.clear();
                *damage = QStringLiteral("the file changed on disk while its value table was read");
                return -1;
            }
            // The stored tables' digest, to tell another writer's tables from these later.
            if (ok && 4 + entryBytes + tableSize <= std::numeric_limits<int>::max() - 4096) {
                QByteArray whole;
                whole.reserve(int(4 + entryBytes + tableSize));
                whole.append(countBytes, 4).append(entries).append(mapped.data(), int(tableSize));
                d->onDisk.table = bytesDigest(whole.constData(), whole.size(), indexOffset);
                d->onDisk.tableKnown = true;
            }
        } else if (d->file.seek(position)) {
            QDataStream stream(&d->file);
            stream.setVersion(QDataStream::Qt_4_6);
            ok = ValueTableReader::read(stream, d->values);
            tableSize = d->file.pos() - position;
        }
    }
    if (!ok) {
        *damage = QStringLiteral("the value table could not be read");
        return -1;
    }
    return position + tableSize;
}

void Storage::closeFile()
{
    d->settleDigests(true);
    if (d->writeFd >= 0)
        ::close(d->writeFd);
    d->writeFd = -1;
    d->file.close();
    d->writable = false;
    d->frameIndex.clear();
    d->values.clear();
    d->editedIndex.clear();
    d->endOffset = headerSize;
    d->fixedFrameSize = 0;
    d->fileSize = 0;
    d->table = Range();
    d->holes.clear();
    d->framesEnd = headerSize;
    d->unreadableFrames = 0;
    d->changedOnDisk = false;
    // Frames still held keep the descriptor and the mapping.
    d->opened.reset();
    d->onDisk = Private::OnDisk();
}

void Storage::close(bool flush)
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        return;
    if (flush) {
        // Closed on every path; a flush that fails is reported once the file is closed.
        try {
            this->flush();
        } catch (...) {
            closeFile();
            throw;
        }
    }
    closeFile();
}

void Storage::flush()
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen() || !d->writable || !d->modified)
        return;
    // A flush must not stop halfway.
    sync::CancelStateGuard noCancel(PTHREAD_CANCEL_DISABLE);

    d->values.insert(QStringLiteral("save date"), QDateTime::currentDateTime());
    d->values.insert(QStringLiteral("fixedFrameSize"), QVariant(uint(d->fixedFrameSize)));

    QString problem;
    QByteArray tail;
    if (d->frameIndex.count() > maxIndexEntries) {
        problem = translated("too many frames");
    } else {
        tail = d->frameIndex.toStream();
        QByteArray table;
        QDataStream stream(&table, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_6);
        stream << d->values;
        // What cannot be read back would vanish from the file at the next open.
        QHash<QString, QVariant> readBack;
        if (stream.status() != QDataStream::Ok || !ValueTableReader::readBytes(table, readBack) ||
            readBack.size() != d->values.size())
            problem = translated("the values cannot be stored");
        else if (table.size() > std::numeric_limits<int>::max() - 4096 - tail.size())
            problem = translated("the values are too large");
        else
            tail += table;
    }

    // Another program's file at the path would be overwritten with this one's tables, a file another program
    // changed would be mixed with them (a shortened one would call zeros recorded data).
    DiskChange change = DiskChange::None;
    if (problem.isEmpty()) {
        change = diskChange();
        if (change == DiskChange::Replaced || change == DiskChange::Changed)
            problem = diskChangeWords(change);
    }

    // A file made read-only since it was opened is not written through the descriptor opened before: the
    // container becomes read-only, and makeWritable() takes it up again once the file may be written.
    int refusedBy = 0;
    if (problem.isEmpty() && !d->file.fileName().isEmpty() &&
        ::access(QFile::encodeName(d->file.fileName()).constData(), W_OK) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
        refusedBy = errno;
        d->writable = false;
        problem = translated("the file may not be written any more (it was made read-only)");
    }

    // Nothing is written yet: the container stays open, so that the caller can replace the value.
    if (!problem.isEmpty())
        fail(translated("Could not write file: %1").arg(problem), refusedBy);

    // Its own write would end the digests' reading of the file as it was opened.
    d->settleDigests();

    // What another writer put in the file is kept until the new header is in place, as this container's own
    // tables are: after another writer's save, everything behind the frames counts as its tables.
    if (change == DiskChange::Grown || change == DiskChange::Resaved) {
        struct stat now = {};
        const qint64 present =
            ::fstat(d->file.handle(), &now) == 0 ? std::max(qint64(now.st_size), d->fileSize) : d->fileSize;
        if (change == DiskChange::Resaved) {
            // Only the tables the other writer's header names are kept; the rest behind the frames (this
            // container's earlier tables, the other's older ones) is free, so that two windows saving in turn
            // reuse it rather than growing the file by a table at each save.
            const Range other = d->otherTable;
            const bool known = other.start >= d->framesEnd && other.end > other.start && other.end <= present;
            d->holes.erase(std::remove_if(d->holes.begin(), d->holes.end(),
                                          [&](const Range& hole) { return hole.end > d->framesEnd; }),
                           d->holes.end());
            if (known) {
                d->table = other;
                if (other.start > d->framesEnd)
                    d->holes.append(Range{d->framesEnd, other.start});
                d->endOffset = std::max(other.end, d->framesEnd);
            } else {
                d->table = Range{d->framesEnd, std::max(present, d->framesEnd)};
                d->endOffset = std::max(d->endOffset, present);
            }
        } else {
            d->endOffset = std::max(d->endOffset, present);
        }
        d->fileSize = present;
    }

    // Never over the tables that the stored header names: a kill before the new header is written leaves them.
    const qint64 place = d->placeTable(tail.size());
    QByteArray header;
    {
        QDataStream stream(&header, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_6);
        stream << quint64(magic) << quint64(version) << quint64(0) << qint64(place);
    }

    // Index and values first, then the header that names them: a flush that fails keeps the header as it was.
    const int fd = d->writeHandle();
    QByteArray previous(int(headerSize), '\0');
    const bool tailWritten = writeAt(fd, tail.constData(), tail.size(), place) && syncData(fd);
    if (!tailWritten || readAt(fd, previous.data(), headerSize, 0) < 0 ||
        !writeAt(fd, header.constData(), header.size(), 0) || !syncData(fd)) {
        const int error = errno;
        // The file goes back to what the last complete flush left (no table bytes behind its end), and the
        // container stays open and modified: the caller can read why, free space and flush again.
        if (tailWritten && d->fileSize >= headerSize && !writeAt(fd, previous.constData(), headerSize, 0))
            HLogger::error(QStringLiteral("Storage file \"%1\": the header could not be put back: %2")
                               .arg(d->file.fileName(), qt_error_string(errno)));
        if (::ftruncate(fd, off_t(d->fileSize)) != 0 || !syncData(fd))
            HLogger::error(QStringLiteral("Storage file \"%1\": the unfinished table could not be taken back: %2")
                               .arg(d->file.fileName(), qt_error_string(errno)));
        d->noteOnDisk();
        fail(translated("Could not write file: %1").arg(qt_error_string(error)), error);
    }
    const Range replaced = d->table;
    d->table = Range{place, place + tail.size()};
    if (place == d->endOffset) {
        d->endOffset = d->table.end;
    } else {
        // The table went into a hole: keep what is left of it free.
        for (int i = 0; i < d->holes.size(); ++i) {
            Range& hole = d->holes[i];
            if (hole.start == place) {
                hole.start = d->table.end;
                if (hole.start >= hole.end)
                    d->holes.remove(i);
                break;
            }
        }
    }
    d->release(replaced);
    d->fileSize = std::max(d->fileSize, d->table.end);
    d->onDisk.header = header;
    if (d->opened)
        d->opened->setKnownHeader(header.constData());
    d->noteTable(tail.constData(), tail.size());
    d->onDisk.storedEntries = tail.mid(4, d->frameIndex.count() * FrameIndex::entrySize);
    d->noteOnDisk();
    d->modified = false;
}

Storage::DiskChange Storage::diskChange() const
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        return DiskChange::None;
    const int fd = d->file.handle();
    struct stat mine = {};
    if (::fstat(fd, &mine) != 0 || (d->opened && d->opened->isLost()))
        return DiskChange::Changed;
    struct stat atPath = {};
    const bool samePath = ::stat(QFile::encodeName(d->file.fileName()).constData(), &atPath) == 0 &&
                          atPath.st_dev == mine.st_dev && atPath.st_ino == mine.st_ino;
    const DiskChange own = d->bytesChange(mine);
    if (own == DiskChange::Changed)
        return own;
    return samePath ? own : DiskChange::Replaced;
}

QString Storage::diskChangeWords(DiskChange change) const
{
    if (change == DiskChange::Replaced)
        return translated("the file changed on disk: another file lies at its path now, or none");
    struct stat now = {};
    if (::fstat(d->file.handle(), &now) == 0 && qint64(now.st_size) != d->fileSize) {
        // A shortened file lost frames: the reader tells no more.
        if (qint64(now.st_size) < d->fileSize)
            d->changedOnDisk = true;
        return translated("the file changed on disk: it holds %1 bytes, %2 when it was last read or written")
            .arg(qint64(now.st_size))
            .arg(d->fileSize);
    }
    return translated("the file changed on disk: another program wrote it");
}

void Storage::copyTo(const QString& path) const
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot copy the file to %1, storage is closed").arg(path));
    struct stat now = {};
    const DiskChange own = ::fstat(d->file.handle(), &now) == 0 ? d->bytesChange(now) : DiskChange::Changed;
    if (own == DiskChange::Changed || diskChange() == DiskChange::Changed)
        fail(translated("Cannot copy the file to %1: %2").arg(path, diskChangeWords(DiskChange::Changed)));
    // After another writer's save its header names its tables, which lie behind this container's bytes.
    const qint64 length = own == DiskChange::Resaved ? qint64(now.st_size) : d->fileSize;
    QFile target(path);
    const auto failed = [&](int error) {
        target.close();
        QFile::remove(path);
        fail(translated("Cannot copy the file to %1: %2").arg(path, qt_error_string(error)), error);
    };
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failed(errno);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0; at < length;) {
        const qint64 got = readAt(d->file.handle(), chunk.data(), std::min<qint64>(chunk.size(), length - at), at);
        if (got <= 0)
            failed(got < 0 ? errno : EIO);
        if (!writeAt(target.handle(), chunk.constData(), got, at))
            failed(errno);
        at += got;
    }
    if (!syncData(target.handle()))
        failed(errno);
    target.close();
}

bool Storage::makeWritable()
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        return false;
    if (d->writable)
        return true;
    if (::access(QFile::encodeName(d->file.fileName()).constData(), W_OK) != 0)
        return false;
    // Opened for writing, refused by a flush since.
    if (d->writeFd >= 0 || (d->file.openMode() & QIODevice::WriteOnly)) {
        d->writable = true;
        return true;
    }
    // The path must still name the opened file: another file there is not written as this one.
    const int fd = ::open(QFile::encodeName(d->file.fileName()).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat mine = {};
    struct stat atPath = {};
    if (::fstat(d->file.handle(), &mine) != 0 || ::fstat(fd, &atPath) != 0 || mine.st_dev != atPath.st_dev ||
        mine.st_ino != atPath.st_ino) {
        ::close(fd);
        return false;
    }
    d->writeFd = fd;
    d->writable = true;
    return true;
}

bool Storage::isDamaged() const
{
    const std::lock_guard locker(d->mutex);
    return d->damaged;
}

bool Storage::isOpen() const
{
    const std::lock_guard locker(d->mutex);
    return d->file.isOpen();
}

bool Storage::isWritable() const
{
    const std::lock_guard locker(d->mutex);
    return d->writable;
}

bool Storage::isModified() const
{
    const std::lock_guard locker(d->mutex);
    return d->modified;
}

QVariant Storage::value(const QString& key, const QVariant& defaultValue) const
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot read value (key:%1), storage is closed").arg(key));
    return d->values.value(key, defaultValue);
}

void Storage::setValue(const QString& key, const QVariant& value)
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot write value (key:%1), storage is closed").arg(key));
    if (!d->writable)
        fail(translated("Cannot write value (key:%1), storage is read-only").arg(key));
    d->values.insert(key, value);
    d->modified = true;
}

QHash<QString, QVariant> Storage::values() const
{
    const std::lock_guard locker(d->mutex);
    return d->values;
}

int Storage::frameCount() const
{
    const std::lock_guard locker(d->mutex);
    return d->frameIndex.count();
}

QList<quint64> Storage::frameIds() const
{
    const std::lock_guard locker(d->mutex);
    return d->frameIndex.ids();
}

bool Storage::holdsFrame(quint64 id) const
{
    const std::lock_guard locker(d->mutex);
    qint64 offset = 0;
    return d->frameIndex.find(id, &offset);
}

void Storage::writeFrame(quint64 id, const QByteArray& data)
{
    const std::lock_guard locker(d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot write frame %1, storage is closed").arg(id));
    if (!d->writable)
        fail(translated("Cannot write frame %1, storage is read-only").arg(id));
    const qint64 size = data.size();
    if (size == 0 || size > maxFrameSize)
        fail(translated("Could not write frame: %1").arg(translated("frame %1 has %2 bytes").arg(id).arg(size)));
    // A frame of another size would overwrite its neighbour or leave a gap.
    if (d->fixedFrameSize != 0 && size != qint64(d->fixedFrameSize))
        fail(translated("Could not write frame: %1")
                 .arg(translated("frame %1 has %2 bytes, the frames of this file have %3")
                          .arg(id)
                          .arg(size)
                          .arg(d->fixedFrameSize)));

    qint64 offset = 0;
    const bool indexed = d->frameIndex.find(id, &offset);
    // An indexed offset that holds no whole frame of this container, or lies in the stored tables or in free
    // space, is not written over.
    const bool inPlace =
        indexed && offset >= headerSize && offset <= d->endOffset - size && !d->overlapsKept(offset, offset + size);
    // The frame this write takes away leaves the digest of the frames; one of a size not known yet would join it.
    d->settleDigests();
    quint64 takenAway = 0;
    if (d->fixedFrameSize == 0 && !d->frameIndex.isEmpty())
        d->onDisk.framesKnown = false;
    else if (indexed && d->onDisk.framesKnown && offset >= headerSize && offset <= d->fileSize - size)
        d->onDisk.framesKnown = d->frameDigestAt(offset, &takenAway);
    const qint64 savedEnd = d->endOffset;
    const QVector<Range> savedHoles = inPlace ? QVector<Range>() : d->holes;
    const qint64 target = inPlace ? offset : d->allocateFrame(size);
    if (!writeAt(d->writeHandle(), data.constData(), size, target)) {
        const int error = errno;
        // What a short write left lies behind the stored tables: the file is still as this container knows it.
        d->noteOnDisk();
        if (!inPlace) {
            d->endOffset = savedEnd;
            d->holes = savedHoles;
        }
        fail(translated("Could not write frame: %1").arg(qt_error_string(error)), error);
    }
    if (!inPlace) {
        if (indexed)
            d->frameIndex.setOffset(id, target);
        else
            d->frameIndex.append(id, target);
        d->framesEnd = std::max(d->framesEnd, target + size);
    }
    d->fixedFrameSize = quint32(size);
    d->fileSize = std::max(d->fileSize, target + size);
    const quint64 written = bytesDigest(data.constData(), size, target);
    d->onDisk.frames += written - takenAway;
    for (Private::OnDisk::Sample& sample : d->onDisk.samples)
        if (sample.offset == target)
            sample.digest = written;
    d->noteOnDisk();
    d->modified = true;
}

QByteArray Storage::Frame::bytes() const
{
    return m_file ? QByteArray::fromRawData(m_data, m_size) : m_copy;
}

QByteArray Storage::Frame::toByteArray() const
{
    return m_file ? QByteArray(m_data, m_size) : m_copy;
}

bool Storage::Frame::operator==(const QByteArray& other) const
{
    if (isNull() || other.isNull())
        return isNull() == other.isNull();
    return m_size == other.size() && std::memcmp(m_data, other.constData(), size_t(m_size)) == 0;
}

Storage::Frame Storage::readFrame(quint64 id) const
{
    std::shared_ptr<const OpenedFile> opened;
    qint64 size = 0;
    qint64 offset = 0;
    {
        const std::lock_guard locker(d->mutex);
        if (!d->file.isOpen())
            fail(translated("Cannot read frame %1, storage is closed").arg(id));
        size = d->fixedFrameSize;
        if (size == 0 || !d->frameIndex.find(id, &offset))
            return Frame();
        // Only offsets of a whole frame behind the header and inside the file.
        if (offset < headerSize || d->fileSize < size || offset > d->fileSize - size)
            return Frame();
        opened = d->opened;
        if (d->digestsPending) {
            d->digestsPending = false;
            d->startDigests(true);
        }
    }
    // The bytes are read without the lock: the held file cannot close under the read.
    opened->probe(offset + size);
    if (!opened->headerAsKnown() || !opened->statAsKnown())
        checkReplaced(*opened);
    const qint64 end = opened->presentEnd();
    if (offset > end - size) {
        tellLost(*opened, id, offset, size, end);
        opened->refuse(id);
    }
    Frame frame;
    frame.m_size = int(size);
    if (const char* mapped = opened->mapped(offset, size)) {
        frame.m_data = mapped;
        frame.m_file = std::move(opened);
        return frame;
    }
    QByteArray bytes(int(size), Qt::Uninitialized);
    const qint64 got = readAt(opened->fd, bytes.data(), size, offset);
    if (got < 0) {
        const int error = errno;
        throw Exception(opened->name, translated("Could not read frame %1: %2").arg(id).arg(qt_error_string(error)),
                        error);
    }
    if (got != size) {
        opened->noteShortRead(offset + got);
        tellLost(*opened, id, offset, size, offset + got);
        opened->refuse(id);
    }
    frame.m_copy = bytes;
    frame.m_data = frame.m_copy.constData();
    return frame;
}

void Storage::readFrames(const quint64* ids, int count, FrameBatch& batch) const
{
    count = std::max(count, 0);
    if (batch.m_entries.size() < size_t(count))
        batch.m_entries.resize(size_t(count));
    qint64 size = 0;
    // The end of the batch's highest frame.
    qint64 through = 0;
    {
        const std::lock_guard locker(d->mutex);
        if (!d->file.isOpen())
            fail(translated("Cannot read frame %1, storage is closed").arg(count > 0 ? ids[0] : 0));
        size = d->fixedFrameSize;
        for (int i = 0; i < count; ++i) {
            qint64 offset = -1;
            // Only offsets of a whole frame behind the header and inside the file.
            if (size == 0 || !d->frameIndex.find(ids[i], &offset) || offset < headerSize || d->fileSize < size ||
                offset > d->fileSize - size)
                offset = -1;
            else
                through = std::max(through, offset + size);
            batch.m_entries[size_t(i)] = FrameBatch::Entry{nullptr, offset, false};
        }
        // The same file as the last batch costs no count of its holders.
        if (batch.m_file != d->opened)
            batch.m_file = d->opened;
        if (d->digestsPending) {
            d->digestsPending = false;
            d->startDigests(true);
        }
    }
    batch.m_count = count;
    batch.m_frameSize = int(size);
    const OpenedFile& file = *batch.m_file;
    file.probe(std::min(through, file.frames ? file.frames->length() : 0));
    if (!file.headerAsKnown() || !file.statAsKnown())
        checkReplaced(file);
    const qint64 end = file.presentEnd();

    // Mapped frames in place; the others into the batch's buffer, each run of neighbours in one read.
    size_t buffered = 0;
    for (int i = 0; i < count; ++i) {
        FrameBatch::Entry& entry = batch.m_entries[size_t(i)];
        if (entry.offset < 0)
            continue;
        if (entry.offset > end - size)
            entry.lost = true;
        else if (!(entry.data = file.mapped(entry.offset, size)))
            buffered += size_t(size);
    }
    if (buffered > batch.m_buffer.size())
        batch.m_buffer.resize(buffered);
    char* into = batch.m_buffer.data();
    for (int i = 0; i < count;) {
        FrameBatch::Entry& first = batch.m_entries[size_t(i)];
        if (first.offset < 0 || first.lost || first.data) {
            ++i;
            continue;
        }
        int n = 1;
        while (i + n < count) {
            const FrameBatch::Entry& next = batch.m_entries[size_t(i + n)];
            if (next.offset != first.offset + n * size || next.lost || next.data)
                break;
            ++n;
        }
        const qint64 got = readAt(file.fd, into, n * size, first.offset);
        if (got < 0) {
            const int error = errno;
            throw Exception(file.name,
                            translated("Could not read frame %1: %2").arg(ids[i]).arg(qt_error_string(error)), error);
        }
        if (got < n * size)
            file.noteShortRead(first.offset + got);
        for (int k = 0; k < n; ++k) {
            FrameBatch::Entry& entry = batch.m_entries[size_t(i + k)];
            if ((k + 1) * size <= got)
                entry.data = into + k * size;
            else
                entry.lost = true;
        }
        into += n * size;
        i += n;
    }
    for (int i = 0; i < count; ++i) {
        const FrameBatch::Entry& entry = batch.m_entries[size_t(i)];
        if (entry.lost) {
            tellLost(file, ids[i], entry.offset, size, std::min(end, file.presentEnd()));
            break;
        }
    }
}

void Storage::checkReplaced(const OpenedFile& opened) const
{
    const std::lock_guard locker(d->mutex);
    if (d->opened.get() != &opened || opened.replaced.load())
        return;
    char header[headerSize];
    struct stat now = {};
    const bool read = readAt(opened.fd, header, headerSize, 0) == headerSize;
    // A file too short for a header was cut, which its reads tell.
    if (!read || ::fstat(opened.fd, &now) != 0)
        return;
    const bool headerKnown = d->onDisk.header.size() == headerSize;
    const bool ownHeader = headerKnown && std::memcmp(header, d->onDisk.header.constData(), size_t(headerSize)) == 0;
    // The container's own write, or a page the guard put zeros in, whose loss tells itself. A new container (its
    // header not written yet) is judged by its saves only.
    if (!headerKnown || d->unchangedSinceNoted(now) || (ownHeader && qint64(now.st_size) < d->fileSize)) {
        opened.setKnownHeader(header);
        opened.setKnownStat(now);
        return;
    }
    // The file was written or touched: a touch, a chmod or another window's save leave this container's frames
    // as they were; another recording copied over it (whatever its size) does not.
    Range tables;
    bool ownTables = false;
    if (d->holdsOwnFrames(now, header, false, &tables, &ownTables)) {
        opened.setKnownHeader(header);
        opened.setKnownStat(now);
        return;
    }
    opened.writtenInto.store(ownTables, std::memory_order_relaxed);
    opened.replaced.store(true, std::memory_order_release);
}

void Storage::tellLost(const OpenedFile& opened, quint64 id, qint64 offset, qint64 size, qint64 end) const
{
    // Said in the container's own thread, where its receivers are.
    if (opened.tellLost(id, offset, size, end, lostFrames(opened))) {
        auto* self = const_cast<Storage*>(this);
        sync::invokeQueued(self, [self] { emit self->framesLost(); });
    }
}

int Storage::unreadableFrameCount() const
{
    const std::lock_guard locker(d->mutex);
    return d->unreadableFrames;
}

qint64 Storage::firstLostFrame() const
{
    return firstLostFrame(0, std::numeric_limits<quint64>::max());
}

qint64 Storage::firstLostFrame(quint64 lowest, quint64 highest) const
{
    const std::lock_guard locker(d->mutex);
    if (!d->opened)
        return -1;
    // Another file copied over this one since the last read is found as a read would find it.
    if (!d->opened->headerAsKnown() || !d->opened->statAsKnown())
        checkReplaced(*d->opened);
    return lostFrames(*d->opened, true, lowest, highest).first;
}

void Storage::setFrameNamer(FrameNamer namer)
{
    d->names->set(std::move(namer));
}

QString Storage::frameName(quint64 id) const
{
    return d->names->name(id);
}

void Storage::noticeLoss() const
{
    std::shared_ptr<const OpenedFile> opened;
    {
        const std::lock_guard locker(d->mutex);
        opened = d->opened;
    }
    if (!opened || !opened->isLost() || opened->told.load())
        return;
    const LostFrames lost = lostFrames(*opened, true);
    qint64 offset = -1;
    qint64 size = 0;
    {
        const std::lock_guard locker(d->mutex);
        size = d->fixedFrameSize;
        if (lost.first < 0 || !d->frameIndex.find(quint64(lost.first), &offset))
            return;
    }
    tellLost(*opened, quint64(lost.first), offset, size, opened->presentEnd());
}

Storage::LostFrames Storage::lostFrames(const OpenedFile& opened, bool always, quint64 lowest, quint64 highest) const
{
    const std::lock_guard locker(d->mutex);
    LostFrames lost;
    const qint64 size = d->fixedFrameSize;
    lost.total = d->frameIndex.count();
    // Told once: the count is not made again for every refused frame.
    if ((opened.told.load() && !always) || d->opened.get() != &opened || size == 0)
        return lost;
    // What the file holds now, and no further than the first mapped page it lost, which reads as zeros.
    qint64 end = opened.presentEnd();
    struct stat now = {};
    if (::fstat(opened.fd, &now) == 0)
        end = std::min(end, qint64(now.st_size));
    if (end >= d->fileSize)
        return lost;
    qint64& first = lost.first;
    const QHash<quint64, qint64> index = d->frameIndex.toHash();
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.value() >= headerSize && it.value() > end - size && it.key() >= lowest && it.key() <= highest &&
            it.key() <= quint64(std::numeric_limits<qint64>::max())) {
            ++lost.count;
            if (first < 0 || qint64(it.key()) < first)
                first = qint64(it.key());
        }
    return lost;
}

bool Storage::hasChangedOnDisk() const
{
    const std::lock_guard locker(d->mutex);
    return d->changedOnDisk || (d->opened && d->opened->isLost());
}

QHash<quint64, qint64>& Storage::lockFrameIndex()
{
    d->mutex.lock();
    d->editedIndex = d->frameIndex.toHash();
    return d->editedIndex;
}

void Storage::unlockFrameIndex(bool modified)
{
    d->frameIndex.assign(d->editedIndex);
    // Edited offsets may point anywhere: a later flush still goes behind every frame.
    const qint64 size = qint64(d->fixedFrameSize);
    for (auto it = d->editedIndex.cbegin(); it != d->editedIndex.cend(); ++it)
        if (it.value() >= headerSize && it.value() <= std::numeric_limits<qint64>::max() - size)
            d->framesEnd = std::max(d->framesEnd, std::min(it.value() + size, d->fileSize));
    d->editedIndex.clear();
    if (size != 0)
        d->unreadableFrames = d->frameIndex.countOutside(headerSize, d->fileSize, size);
    // The digests follow the edited index, read from the file while it is as this container left it.
    d->startDigests();
    d->modified = d->modified || modified;
    d->mutex.unlock();
}

} // namespace zor
