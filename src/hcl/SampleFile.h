#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zor::hcl {

// The emulator's file of recorded A-scans, mapped into memory: a 12-byte header (rows R, columns W and frames F,
// signed 32-bit little-endian), then F sample frames of R rows of W signed 16-bit samples.
// The header is checked against the file's size when it is opened, so that no row handed out reaches past
// the mapping.
class SampleFile
{
public:
    static constexpr const char* fileName = "data_wide2_16bits";
    static constexpr qint64 headerSize = 12;

    SampleFile() = default;
    ~SampleFile();
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    // The folders searched in this order, each followed by the file name; "" is the current directory.
    static QStringList searchFolders();
    static void setSearchFolders(const QStringList& folders);
    static QStringList defaultSearchFolders();

    // Opens and maps the first file found in the search folders; false, with one critical log line, when none
    // can be used.
    bool open();
    // Opens and maps one file.
    bool openPath(const QString& path);
    void close();
    bool isOpen() const { return m_map != nullptr; }
    QString path() const { return m_file.fileName(); }

    qint32 rows() const { return m_rows; }
    qint32 columns() const { return m_columns; }
    qint32 frames() const { return m_frames; }
    qint64 frameBytes() const { return m_frameBytes; }

    // The W samples of one row of one sample frame, or null for a row the file does not have.
    const uchar* row(quint32 frame, qint64 row) const
    {
        if (!m_map || frame >= quint32(m_frames) || row < 0 || row >= m_rows)
            return nullptr;
        return m_map + headerSize + qint64(frame) * m_frameBytes + row * qint64(m_columns) * 2;
    }

private:
    bool mapOpenFile();

    QFile m_file;
    uchar* m_map = nullptr;
    qint32 m_rows = 0;
    qint32 m_columns = 0;
    qint32 m_frames = 0;
    qint64 m_frameBytes = 0;
};

} // namespace zor::hcl
