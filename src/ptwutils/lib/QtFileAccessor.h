#pragma once

#include "ptwutils/lib/FileAccessor.h"

#include <QIODevice>
#include <QSharedPointer>

class QFile;
class QFileDevice;

namespace zor::io {

// The file accessor over a QFile. Relative paths resolve against the current directory. Writing goes through a
// temporary file that replaces the old one only once the new content is complete.
class QtFileAccessor : public FileAccessor
{
public:
    QtFileAccessor();
    ~QtFileAccessor() override;

    QString fileName() const override;
    QByteArray read(const QString& fileName) override;
    void write(const QString& fileName, const QByteArray& bytes) override;
    bool remove(const QString& fileName) override;
    bool exists(const QString& fileName) override;

    // True when the path exists, is a regular file and is readable.
    static bool isReadableFile(const QString& fileName);

protected:
    // Opens the held file in the mode, or throws "could not be opened" (severity 3).
    void open(QIODevice::OpenMode mode);

private:
    void openDevice(QFileDevice& device, QIODevice::OpenMode mode) const;

    QSharedPointer<QFile> m_file;
};

} // namespace zor::io
