#include "storage/Storage.h"

#include "ptwutils/lib/CancelStateGuard.h"
#include "ptwutils/lib/HLogger.h"
#include "storage/FrameIndex.h"
#include "storage/ValueTableReader.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QtEndian>

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace zor {

namespace {

const char* const context = "File Handling Error";

QString translated(const char* text)
{
    return QCoreApplication::translate(context, text);
}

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

} // namespace

Storage::Exception::Exception(const QString& fileName, const QString& text)
    : zor::Exception(translated("Storage file \"%1\" Error: %2").arg(fileName, text), StorageError)
    , m_fileName(fileName)
{}

Storage::Exception::~Exception() = default;

struct Storage::Private
{
    QFile file;
    FrameIndex frameIndex;
    QHash<QString, QVariant> values;
    qint64 endOffset = headerSize;
    bool writable = false;
    bool modified = false;
    QRecursiveMutex mutex;
    quint32 fixedFrameSize = 0;
    uchar* map = nullptr;
    qint64 mapSize = 0;
    // Size of the file as this container left it; bounds every frame offset taken from the index.
    qint64 fileSize = 0;
    // The index handed out by lockFrameIndex().
    QHash<quint64, qint64> editedIndex;
};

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

void Storage::fail(const QString& text) const
{
    throw Exception(d->file.fileName(), text);
}

void Storage::setFilePath(const QString& path)
{
    QMutexLocker locker(&d->mutex);
    if (d->file.isOpen())
        throw Exception(
            path,
            translated("Trying to set file path (%1) on an already open file (%2)").arg(path, d->file.fileName()));
    d->file.setFileName(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
}

QString Storage::filePath() const
{
    QMutexLocker locker(&d->mutex);
    return d->file.fileName();
}

void Storage::open(const QString& path, OpenMode mode)
{
    QMutexLocker locker(&d->mutex);
    setFilePath(path);
    open(mode);
}

void Storage::open(OpenMode mode)
{
    QMutexLocker locker(&d->mutex);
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
    if (!d->file.open(qtMode | extra))
        fail(translated("Failed to open storage (%1)").arg(int(qtMode)));

    try {
        d->fileSize = d->file.size();
        d->endOffset = headerSize;
        if (d->fileSize == 0) {
            if (mode == ReadOnly || mode == ReadWriteNoCreate)
                fail(translated("file is empty"));
        } else {
            if (d->fileSize < headerSize)
                fail(translated("Invalid or corrupt file"));
            const QByteArray header = d->file.read(headerSize);
            if (header.size() != headerSize)
                fail(translated("Could not read file: %1").arg(d->file.errorString()));
            const quint64 fileMagic = qFromBigEndian<quint64>(header.constData());
            const quint64 fileVersion = qFromBigEndian<quint64>(header.constData() + 8);
            const quint64 compression = qFromBigEndian<quint64>(header.constData() + 16);
            const qint64 indexOffset = qFromBigEndian<qint64>(header.constData() + 24);
            const bool acceptable = (fileMagic != legacyMagic || fileVersion == 1 || fileVersion == 2) &&
                                    quint64(indexOffset) < quint64(d->fileSize);
            if (acceptable && fileVersion > version)
                fail(translated("File version is from a future release of software"));
            if (compression != 0)
                fail(translated("unsupported compression format: %1").arg(compression));
            if (!acceptable)
                fail(translated("Could not read file: %1").arg(d->file.errorString()));

            readIndexAndValues(indexOffset);

            const uint frameSize = d->values.value(QStringLiteral("fixedFrameSize")).toUInt();
            if (frameSize > maxFrameSize)
                fail(translated("Invalid or corrupt file"));
            d->fixedFrameSize = frameSize;
            if (frameSize != 0 && !d->frameIndex.isEmpty() && indexOffset >= headerSize + qint64(frameSize)) {
                d->map = d->file.map(0, indexOffset);
                if (d->map) {
                    d->mapSize = indexOffset;
                } else {
                    const QString warning = QStringLiteral("Unable to map \"%1\": %2\nframe read performance will be "
                                                           "affected.")
                                                .arg(d->file.fileName(), d->file.errorString());
                    qWarning("%s", qPrintable(warning));
                }
            }
            // Frames live behind the header, whatever a damaged header says.
            d->endOffset = std::max(indexOffset, headerSize);
        }
        d->writable = mode != ReadOnly;
    } catch (...) {
        closeFile();
        throw;
    }
}

void Storage::readIndexAndValues(qint64 indexOffset)
{
    d->frameIndex.clear();
    d->values.clear();
    if (!d->file.seek(indexOffset))
        fail(translated("Could not read file: %1").arg(d->file.errorString()));

    // As Qt reads a streamed hash: a table that ends early is empty, and so is everything behind it.
    const int fd = d->file.handle();
    const qint64 available = d->fileSize - indexOffset;
    char countBytes[4];
    if (available < 4 || readAt(fd, countBytes, 4, indexOffset) != 4)
        return;
    const quint32 count = qFromBigEndian<quint32>(countBytes);
    if (quint64(count) * 16 > quint64(available - 4))
        return;

    // Read straight into place: the index keeps its entries in this form.
    const qint64 entryBytes = qint64(count) * FrameIndex::entrySize;
    if (entryBytes > maxIndexEntries * FrameIndex::entrySize)
        return;
    QByteArray entries(int(entryBytes), Qt::Uninitialized);
    if (readAt(fd, entries.data(), entryBytes, indexOffset + 4) != entryBytes)
        return;
    d->frameIndex.setStreamed(entries);
    const qint64 position = indexOffset + 4 + entryBytes;

    if (!d->file.seek(position))
        return;
    QDataStream stream(&d->file);
    stream.setVersion(QDataStream::Qt_4_6);
    ValueTableReader::read(stream, d->values);
}

void Storage::closeFile()
{
    if (d->map) {
        d->file.unmap(d->map);
        d->map = nullptr;
    }
    d->mapSize = 0;
    d->file.close();
    d->writable = false;
    d->frameIndex.clear();
    d->values.clear();
    d->editedIndex.clear();
    d->endOffset = headerSize;
    d->fixedFrameSize = 0;
    d->fileSize = 0;
}

void Storage::close(bool flush)
{
    QMutexLocker locker(&d->mutex);
    if (!d->file.isOpen())
        return;
    if (flush)
        this->flush();
    closeFile();
}

void Storage::flush()
{
    QMutexLocker locker(&d->mutex);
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

    QByteArray header;
    {
        QDataStream stream(&header, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_6);
        stream << quint64(magic) << quint64(version) << quint64(0) << qint64(d->endOffset);
    }

    // Nothing is written yet: the container stays open, so that the caller can replace the value.
    if (!problem.isEmpty())
        fail(translated("Could not write file: %1").arg(problem));

    // Index and values first, then the header that names them: a flush that fails keeps the header as it was.
    const int fd = d->file.handle();
    if (!writeAt(fd, tail.constData(), tail.size(), d->endOffset) || !syncData(fd) ||
        !writeAt(fd, header.constData(), header.size(), 0) || !syncData(fd)) {
        const QString error = qt_error_string(errno);
        const QString path = d->file.fileName();
        closeFile();
        throw Exception(path, translated("Could not write file: %1").arg(error));
    }
    d->fileSize = std::max(d->fileSize, d->endOffset + tail.size());
    d->modified = false;
}

bool Storage::isOpen() const
{
    QMutexLocker locker(&d->mutex);
    return d->file.isOpen();
}

bool Storage::isWritable() const
{
    QMutexLocker locker(&d->mutex);
    return d->writable;
}

bool Storage::isModified() const
{
    QMutexLocker locker(&d->mutex);
    return d->modified;
}

QVariant Storage::value(const QString& key, const QVariant& defaultValue) const
{
    QMutexLocker locker(&d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot read value (key:%1), storage is closed").arg(key));
    return d->values.value(key, defaultValue);
}

void Storage::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot write value (key:%1), storage is closed").arg(key));
    if (!d->writable)
        fail(translated("Cannot write value (key:%1), storage is read-only").arg(key));
    d->values.insert(key, value);
    d->modified = true;
}

QHash<QString, QVariant> Storage::values() const
{
    QMutexLocker locker(&d->mutex);
    return d->values;
}

int Storage::frameCount() const
{
    QMutexLocker locker(&d->mutex);
    return d->frameIndex.count();
}

QList<quint64> Storage::frameIds() const
{
    QMutexLocker locker(&d->mutex);
    return d->frameIndex.ids();
}

void Storage::writeFrame(quint64 id, const QByteArray& data)
{
    QMutexLocker locker(&d->mutex);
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
    // An indexed offset that holds no whole frame of this container is not written over.
    const bool inPlace = indexed && offset >= headerSize && offset <= d->endOffset - size;
    const qint64 target = inPlace ? offset : d->endOffset;
    if (!writeAt(d->file.handle(), data.constData(), size, target)) {
        const int error = errno;
        fail(translated("Could not write frame: %1").arg(qt_error_string(error)));
    }
    if (!inPlace) {
        if (indexed)
            d->frameIndex.setOffset(id, target);
        else
            d->frameIndex.append(id, target);
        d->endOffset += size;
    }
    d->fixedFrameSize = quint32(size);
    d->fileSize = std::max(d->fileSize, target + size);
    d->modified = true;
}

QByteArray Storage::readFrame(quint64 id) const
{
    QMutexLocker locker(&d->mutex);
    if (!d->file.isOpen())
        fail(translated("Cannot read frame %1, storage is closed").arg(id));
    const qint64 size = d->fixedFrameSize;
    qint64 offset = 0;
    if (size == 0 || !d->frameIndex.find(id, &offset))
        return QByteArray();
    // Only offsets of a whole frame behind the header and inside the file.
    if (offset < headerSize || d->fileSize < size || offset > d->fileSize - size)
        return QByteArray();
    if (offset <= d->mapSize - size)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(d->map + offset), int(size));
    QByteArray frame(int(size), Qt::Uninitialized);
    if (readAt(d->file.handle(), frame.data(), size, offset) != size)
        return QByteArray();
    return frame;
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
    d->editedIndex.clear();
    d->modified = d->modified || modified;
    d->mutex.unlock();
}

} // namespace zor
