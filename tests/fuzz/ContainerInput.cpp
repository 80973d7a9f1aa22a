/*
 * Writes the input to a scratch file and takes it through Storage three times: read everything,
 * rewrite the last frame, then open again and compare that frame. A zor::Exception while opening
 * the raw bytes or rewriting them counts as a proper refusal and ends the input without a
 * complaint. Once the rewrite has been closed without an exception, a failure to open again is
 * reported. The scratch path lives as long as the process and is reused by every input.
 */
#include "fuzz/ContainerInput.h"

#include "storage/Storage.h"

#include <QBitArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace zor::fuzz {

namespace {

// Damaged input can make Qt print a message each time, which would slow the run and bury its
// output.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString scratchPath()
{
    // /dev/shm is held in memory, which spares the disk one file per input; the process id keeps
    // fuzzers running side by side off each other's file.
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QStringLiteral("%1/zor-fuzz-container-%2.zudav").arg(folder).arg(::getpid());
}

bool writeScratch(const QString& path, const uint8_t* data, size_t size)
{
    // Truncating matters because the file is reused: a shorter input must not keep the tail of a
    // longer one before it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        // write() may take only part of the data, so the loop goes on from where it stopped; an
        // error or zero ends it and shows as a short count.
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written <= 0)
            break;
        done += size_t(written);
    }
    ::close(fd);
    return done == size;
}

QString& scratch()
{
    static QString path = scratchPath();
    return path;
}

void removeScratch()
{
    QFile::remove(scratch());
}

// Volatile, so that the compiler cannot drop the sums, and with them the reads that a memory
// checker is meant to see.
volatile unsigned sink = 0;

void touch(const QByteArray& bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += uchar(c);
    sink = sink + sum;
}

} // namespace

const char* containerInput(const uint8_t* data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(&quiet), true);
    (void)installed;
    const QString& path = scratch();
    // Registered after the path exists, so that it runs before the path is destroyed.
    static const bool cleanedAtExit = (std::atexit(&removeScratch), true);
    (void)cleanedAtExit;
    if (!writeScratch(path, data, size))
        return "could not write the scratch file";

    quint64 rewritten = 0;
    QByteArray replacement;
    {
        // The inner scope destroys this reader before the same file is opened for writing below.
        Storage storage;
        storage.setFilePath(path);
        try {
            storage.open(Storage::ReadOnly);
        } catch (const zor::Exception&) {
            return nullptr;
        }
        const QList<quint64> ids = storage.frameIds();
        // Both numbers describe the same frames, so a damaged index must not make them disagree.
        if (ids.size() != storage.frameCount())
            return "frame ids and frame count differ";
        for (quint64 id : ids)
            touch(storage.readFrame(id).bytes());
        const QHash<QString, QVariant> values = storage.values();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            touch(it.key().toUtf8());
            touch(it.value().toString().toUtf8());
            touch(it.value().toByteArray());
            if (it.value().userType() == QMetaType::QBitArray && it.value().toBitArray().size() < 0)
                return "a bit array of negative size was read";
        }
        if (ids.isEmpty())
            return nullptr;
        rewritten = ids.last();
        const Storage::Frame current = storage.readFrame(rewritten);
        if (current.isEmpty())
            return nullptr;
        // The replacement keeps the frame's size and changes only its content, so the rewrite
        // never asks for a longer or shorter frame.
        replacement = QByteArray(current.size(), '\x5A');
    }

    {
        Storage storage;
        storage.setFilePath(path);
        // A container that can be read may still refuse to be written, so opening, writing and
        // closing share one handler.
        try {
            storage.open(Storage::ReadWrite);
            storage.writeFrame(rewritten, replacement);
            storage.close(true);
        } catch (const zor::Exception&) {
            return nullptr;
        }
    }

    // What a successful flush wrote must open again with the frame just written.
    Storage storage;
    storage.setFilePath(path);
    try {
        storage.open(Storage::ReadOnly);
    } catch (const zor::Exception&) {
        return "a flushed container does not open again";
    }
    if (storage.readFrame(rewritten) != replacement)
        return "a rewritten frame does not read back";
    return nullptr;
}

} // namespace zor::fuzz
