#pragma once

#include <QByteArray>
#include <QString>

namespace zor::io {

// Whole-file access for parameter documents, so that they never touch the file system themselves.
// Failures are zor::Exception with a severity.
class FileAccessor
{
public:
    virtual ~FileAccessor();

    // The path of the file last used; empty before any use.
    virtual QString fileName() const = 0;
    virtual QByteArray read(const QString& fileName) = 0;
    // Replaces the content of the file with the bytes.
    virtual void write(const QString& fileName, const QByteArray& bytes) = 0;
    // Never throws; answers whether the file was deleted.
    virtual bool remove(const QString& fileName) = 0;
    // Whether a file or directory of that path exists; leaves fileName() as it is.
    virtual bool exists(const QString& fileName) = 0;
};

} // namespace zor::io
