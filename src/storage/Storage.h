#pragma once

#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace zor {

// The random-access container file behind configuration and data files: a table of named values and any number
// of frames of one fixed size, each under a 64-bit id.
//
// File layout (big-endian): magic, version 3, compression 0 and the index offset as 64-bit integers; the frames
// from offset 32; at the index offset the frame index (a streamed QHash<quint64, qint64>) and the value table (a
// streamed QHash<QString, QVariant>), all at stream version Qt_4_6. Frames are written at once; index and values
// reach the file at flush().
//
// A recorder may be killed at any moment: what the last completed flush stored stays readable. Nothing is
// written over the index and values that the stored header names; a flush writes the new ones behind every frame,
// makes them durable, and only then points the header at them. The table it replaces (16 bytes per frame plus the
// values) becomes free space that the frames written after the next flush fill. So a flush costs for good less
// than one frame when the frames written between two flushes outweigh the table, and otherwise the part of the
// table that they do not fill: a recorder should flush after more frame bytes than the table holds (every N frames
// with N * frame size well above 16 * frame count + values), or the file grows by about the table at each flush.
// An id written again is replaced in place, as the format asks; a kill during that write can tear that frame.
//
// One recursive mutex serialises every operation, so that a recorder thread can write frames while other threads
// read frames and values; a read holds it only to look its frames up, never while their bytes are read. The frames
// of an opened file are mapped and handed out in place; frames written since the file was opened are read from a
// descriptor of the reads' own. Both are held by every frame and batch read from them, so that a frame stays
// readable while its holder keeps it, whatever another thread closes or reopens meanwhile. A file shortened by
// another program while it is open never kills the process: the mapped pages it lost read as zeros, the frames it
// lost are refused from then on, and the user is told once. A read that finds the file's size, time or header moved
// judges its bytes before it hands a frame out: another recording copied over it, of whatever size, has all its
// frames refused as another file's; a touch, a chmod or another window's save leaves them readable.
class Storage : public QObject
{
    Q_OBJECT

    // The opened file as its readers hold it.
    struct OpenedFile;

public:
    // A fixed type makes any int a valid value, so that a caller's unknown mode is refused rather than undefined.
    enum OpenMode : int { ReadWrite = 0, ReadWriteTruncate = 1, ReadOnly = 2, ReadWriteNoCreate = 3 };

    // The bytes of one frame, readable while this handle or a copy of it lives. Copies are cheap and may travel
    // to other threads.
    class Frame
    {
    public:
        Frame() = default;

        // No such frame.
        bool isNull() const { return m_data == nullptr; }
        bool isEmpty() const { return m_size == 0; }
        int size() const { return m_size; }
        const char* constData() const { return m_data; }
        // The bytes without a copy: the byte array is valid only while this frame lives.
        QByteArray bytes() const;
        // A copy that owes nothing to the container or to this frame.
        QByteArray toByteArray() const;

        bool operator==(const QByteArray& other) const;
        bool operator!=(const QByteArray& other) const { return !(*this == other); }

    private:
        friend class Storage;

        std::shared_ptr<const OpenedFile> m_file; // keeps a mapped frame mapped
        QByteArray m_copy;
        const char* m_data = nullptr;
        int m_size = 0;
    };

    // Consecutive frames read in one call (see readFrames), readable while the batch lives and until the next read
    // into it. A pass reads into one batch again and again: it allocates nothing per frame.
    class FrameBatch
    {
    public:
        FrameBatch() = default;

        int count() const { return m_count; }
        // Null for an id that is not indexed, whose offset holds no whole frame, or whose frame the file lost.
        const char* data(int i) const { return m_entries[size_t(i)].data; }
        int frameSize() const { return m_frameSize; }
        // The frame was refused because another program shortened the file.
        bool isLost(int i) const { return m_entries[size_t(i)].lost; }

    private:
        friend class Storage;

        struct Entry
        {
            const char* data;
            qint64 offset;
            bool lost;
        };

        std::shared_ptr<const OpenedFile> m_file;
        std::vector<Entry> m_entries;
        std::vector<char> m_buffer; // frames read from the descriptor
        int m_count = 0;
        int m_frameSize = 0;
    };

    // "Storage file \"<file>\" Error: <text>", severity 4. A failure of the system's own (the file could not be
    // opened or written) keeps its errno, from which a caller can tell the user why.
    class Exception : public zor::Exception
    {
    public:
        Exception(const QString& fileName, const QString& text, int systemError = 0);
        ~Exception() override;

        QString fileName() const { return m_fileName; }
        // The errno of the failed call, 0 when the failure was not the system's.
        int systemError() const { return m_systemError; }

    private:
        QString m_fileName;
        int m_systemError;
    };

    static constexpr quint64 magic = 0xA33DFA861E94E4D1ULL;
    static constexpr quint64 legacyMagic = 0x414DA9CAD2EB8465ULL;
    static constexpr quint64 version = 3;
    static constexpr qint64 headerSize = 32;

    explicit Storage(QObject* parent = nullptr);
    // Opens at once; a failed open throws.
    Storage(const QString& path, OpenMode mode, QObject* parent = nullptr);
    // Closes with a flush; a failing flush is logged, never thrown.
    ~Storage() override;

    void setFilePath(const QString& path);
    QString filePath() const;

    void open(OpenMode mode);
    void open(const QString& path, OpenMode mode);
    // The container is closed when close returns, also when the flush fails; the failure is thrown after that.
    void close(bool flush);
    // Writes frame index, values and header when the container is open, writable and modified.
    void flush();

    bool isOpen() const;
    bool isWritable() const;
    // Makes the container writable when the file it opened may be written now (it was opened read-only, or a flush
    // found it made read-only since) and its path still names that file; answers whether it is writable.
    bool makeWritable();
    bool isModified() const;
    // True when the frame index or the value table of the opened file could not be read: the container then
    // opened with no values and no readable frame (a WARN line names the file and what failed), unlike an empty file.
    bool isDamaged() const;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    // A copy of the value table.
    QHash<QString, QVariant> values() const;

    int frameCount() const;
    QList<quint64> frameIds() const;
    // Whether the frame index holds the id.
    bool holdsFrame(quint64 id) const;
    void writeFrame(quint64 id, const QByteArray& data);
    // The frame's bytes; null for an id that is not indexed or whose offset holds no whole frame. A frame that the
    // file no longer holds whole (it was shortened on disk) is refused with an exception, and the user is told.
    Frame readFrame(quint64 id) const;
    // The frames of count ids at once, into batch (whose memory is reused): one lookup under the lock for all of
    // them, their bytes read after it. A frame the file lost is refused (isLost) and the user is told, as above.
    void readFrames(const quint64* ids, int count, FrameBatch& batch) const;
    // Index entries of the opened file whose offset holds no whole frame in front of its tables (past the end, in
    // the header, or a frame size that does not fit): those frames cannot be read.
    int unreadableFrameCount() const;
    // A frame could not be read whole since the file was opened: another program shortened it.
    bool hasChangedOnDisk() const;
    // The lowest id of the frames another program's shortening of the file took away, -1 when it lost none.
    qint64 firstLostFrame() const;
    // The lowest id from lowest to highest (both included) of those frames, -1 when it lost none of them.
    qint64 firstLostFrame(quint64 lowest, quint64 highest) const;
    // Tells the user, once, that the file lost frames that a read found only as zeros in place (see readFrames):
    // a reader calls it once it has read its frames.
    void noticeLoss() const;
    // How the words that tell the user of a lost frame name it, as the bars count frames: set from above, where the
    // recording's layout is known, and kept over open and close. Called on any thread, so it reads nothing but what
    // it captured. Null names "frame N" (N = id + 1).
    using FrameNamer = std::function<QString(quint64 id)>;
    void setFrameNamer(FrameNamer namer);
    // A frame's id in the user's words, by the namer.
    QString frameName(quint64 id) const;

    // How the file on disk stands against what this container last read or wrote there. Its bytes decide, not its
    // times: a chmod, a touch or a link beside it changes nothing.
    enum class DiskChange {
        // The path names the opened file, whose bytes are as this container left them.
        None,
        // Another file lies at the path, or none: the opened file was replaced (renamed over) or moved away, but
        // its bytes are as this container left them and it can still be copied.
        Replaced,
        // The opened file's own bytes changed (copied over, shortened, frames written by another program).
        Changed,
        // Bytes were added behind what this container left, which it does not read.
        Grown,
        // Another writer of this format saved the file (another window of this program): its frames are as this
        // container left them, its header and tables are the other writer's.
        Resaved,
    };
    // None on a closed container. A flush refuses to write when it is Replaced or Changed; after Grown or
    // Resaved it writes behind whatever lies in the file now.
    DiskChange diskChange() const;
    // Writes the opened file as it stands into a new file at path (replacing any file there): a file replaced at
    // its own path is saved from here. Refused when the opened file's bytes changed; a failure of the system's own
    // keeps its errno.
    void copyTo(const QString& path) const;

    // For tests: called on the thread that makes the frames' digests once it has read the stored tables and before
    // it reads the first frame, so that a test can change the file while the digests are made. Null for none.
    static void setDigestHook(std::function<void()> hook);

    // Direct editing of the frame index: takes the lock and keeps it until unlockFrameIndex(), which ORs its
    // argument into the modified flag. Nothing is written before the next flush.
    QHash<quint64, qint64>& lockFrameIndex();
    void unlockFrameIndex(bool modified);

Q_SIGNALS:
    // The user was just told that the file lost frames: a view of every frame can draw them as lost. Once per
    // opened file, from the thread whose read found the loss.
    void framesLost();

private:
    struct Private;
    // The frames the file lost: the lowest id (-1 for none), how many, and how many frames it indexes.
    struct LostFrames
    {
        qint64 first = -1;
        int count = 0;
        int total = 0;
    };
    // Counted for the one message that tells the loss (none once it was told), or always; of the ids from lowest to
    // highest.
    LostFrames lostFrames(const OpenedFile& opened, bool always = false, quint64 lowest = 0,
                          quint64 highest = std::numeric_limits<quint64>::max()) const;

    // Tells the user once that the file lost frames, frame id at offset among them, and says so with framesLost.
    void tellLost(const OpenedFile& opened, quint64 id, qint64 offset, qint64 size, qint64 end) const;
    // The mapped header is not the one this container knows: tells another window's save from another file's
    // bytes copied over the opened file, whose frames are then all lost.
    void checkReplaced(const OpenedFile& opened) const;
    [[noreturn]] void fail(const QString& text, int systemError = 0) const;
    void closeFile();
    QString diskChangeWords(DiskChange change) const;
    // Answers the end of the value table, or -1 with the reason when a table cannot be read.
    qint64 readIndexAndValues(qint64 indexOffset, QString* damage);

    std::unique_ptr<Private> d;
};

} // namespace zor
