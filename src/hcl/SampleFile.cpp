/*
 * Finds the sample file in a list of folders, maps it and accepts it only if its header agrees
 * with its size. open() and openPath() both start by closing the previous file and end in
 * mapOpenFile(), which fills in the dimensions that row() relies on. The folder list is shared by
 * the whole process and guarded by a mutex.
 */
#include "hcl/SampleFile.h"

#include <QtEndian>

#include <mutex>

#ifndef ZOR_HCL_SAMPLE_DIR
#define ZOR_HCL_SAMPLE_DIR ""
#endif

namespace zor::hcl {

namespace {

std::mutex foldersMutex;

// Built on first use; callers hold foldersMutex for as long as they use the reference.
QStringList& folders()
{
    static QStringList list = SampleFile::defaultSearchFolders();
    return list;
}

} // namespace

SampleFile::~SampleFile()
{
    close();
}

QStringList SampleFile::defaultSearchFolders()
{
    QStringList list{QString(), QStringLiteral("/usr/local/share/ptw/internal/"),
                     QStringLiteral("/usr/share/ptw/internal/")};
    // The file generated into the build tree, so that a program run from there finds it.
    const QString built = QStringLiteral(ZOR_HCL_SAMPLE_DIR);
    if (!built.isEmpty())
        list << built + QLatin1Char('/');
    return list;
}

// Returns a copy, so open() can walk the list without holding the mutex.
QStringList SampleFile::searchFolders()
{
    const std::lock_guard locker(foldersMutex);
    return folders();
}

void SampleFile::setSearchFolders(const QStringList& list)
{
    const std::lock_guard locker(foldersMutex);
    folders() = list;
}

bool SampleFile::open()
{
    close();
    QString lastPath;
    QString lastError = QStringLiteral("no folder to search");
    for (const QString& folder : searchFolders()) {
        lastPath = folder + QLatin1String(fileName);
        m_file.setFileName(lastPath);
        // The first file that can be opened decides: if its content is refused, later folders are
        // not tried.
        if (m_file.open(QIODevice::ReadOnly))
            return mapOpenFile();
        lastError = m_file.errorString();
    }
    qCritical("\"%s\" \"%s\"", qPrintable(lastPath), qPrintable(lastError));
    return false;
}

bool SampleFile::openPath(const QString& path)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        qCritical("\"%s\" \"%s\"", qPrintable(path), qPrintable(m_file.errorString()));
        return false;
    }
    return mapOpenFile();
}

// The members are set only after all checks, so a refused file leaves isOpen() false.
bool SampleFile::mapOpenFile()
{
    const qint64 size = m_file.size();
    if (size <= 0) {
        qCritical("hcl emu usfile size not > 0");
        return false;
    }
    uchar* map = m_file.map(0, size);
    if (!map) {
        qCritical("\"%s\" \"%s\"", qPrintable(m_file.fileName()), qPrintable(m_file.errorString()));
        return false;
    }
    // A file shorter than the header counts as all zeros and is refused below.
    const qint32 rows = size >= headerSize ? qFromLittleEndian<qint32>(map) : 0;
    const qint32 columns = size >= headerSize ? qFromLittleEndian<qint32>(map + 4) : 0;
    const qint32 frames = size >= headerSize ? qFromLittleEndian<qint32>(map + 8) : 0;
    // 64-bit arithmetic throughout: R x W x 2 is at most 2^63, and F frames must fit in what follows the header.
    const quint64 frameBytes = rows > 0 && columns > 0 ? quint64(rows) * quint64(columns) * 2 : 0;
    const quint64 available = size > headerSize ? quint64(size - headerSize) : 0;
    // Dividing avoids an overflowing product, and the zero test comes before it. 2 rows of 100
    // columns take 400 bytes, so a file of 1212 bytes holds at most 3 frames. Extra bytes at the
    // end are accepted.
    if (frames <= 0 || frameBytes == 0 || frameBytes > available || quint64(frames) > available / frameBytes) {
        qCritical("hcl emu usfile \"%s\" does not hold its frames: rows %d columns %d frames %d size %lld",
                  qPrintable(m_file.fileName()), rows, columns, frames, static_cast<long long>(size));
        m_file.unmap(map);
        return false;
    }
    m_map = map;
    m_rows = rows;
    m_columns = columns;
    m_frames = frames;
    m_frameBytes = qint64(frameBytes);
    return true;
}

// May be called repeatedly. Pointers obtained from row() are invalid afterwards.
void SampleFile::close()
{
    if (m_map)
        m_file.unmap(m_map);
    m_map = nullptr;
    m_rows = m_columns = m_frames = 0;
    m_frameBytes = 0;
    if (m_file.isOpen())
        m_file.close();
}

} // namespace zor::hcl
