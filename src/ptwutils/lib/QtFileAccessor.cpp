#include "ptwutils/lib/QtFileAccessor.h"

#include "ptwutils/lib/CommitWhole.h"

#include "ptwutils/lib/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zor::io {

namespace {

const char* const context = "QtFileAccessor";

Exception openError(const QString& fileName)
{
    return Exception(QCoreApplication::translate(context, "Parameter file %1 could not be opened.").arg(fileName), 3);
}

} // namespace

QtFileAccessor::QtFileAccessor()
    : m_file(QSharedPointer<QFile>::create())
{}

QtFileAccessor::~QtFileAccessor() = default;

QString QtFileAccessor::fileName() const
{
    return m_file->fileName();
}

QByteArray QtFileAccessor::read(const QString& fileName)
{
    // Also keeps pipes and devices out, whose reading might never end.
    if (!isReadableFile(fileName))
        throw Exception(QCoreApplication::translate(context, "File %1 is invalid").arg(fileName), 3);
    m_file->setFileName(fileName);
    open(QIODevice::ReadOnly);
    const QByteArray bytes = m_file->readAll();
    const bool failed = m_file->error() != QFileDevice::NoError;
    m_file->close();
    if (failed)
        throw Exception(QStringLiteral("Error occurs while reading file"), 5);
    return bytes;
}

void QtFileAccessor::write(const QString& fileName, const QByteArray& bytes)
{
    m_file->setFileName(fileName);
    // QSaveFile would open an empty name (a temporary file in the current directory) and fail only at commit.
    if (fileName.isEmpty())
        throw openError(fileName);
    // The user's old file stays untouched until the new content is complete on disk.
    QSaveFile file(fileName);
    openDevice(file, QIODevice::WriteOnly);
    if (file.write(bytes) != bytes.size() || !commitWhole(file)) {
        file.cancelWriting();
        throw Exception(QStringLiteral("Error occurs while saving file"), 5);
    }
}

bool QtFileAccessor::remove(const QString& fileName)
{
    m_file->setFileName(fileName);
    return m_file->remove();
}

bool QtFileAccessor::exists(const QString& fileName)
{
    return QFile::exists(fileName);
}

bool QtFileAccessor::isReadableFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && info.isFile() && info.isReadable();
}

void QtFileAccessor::open(QIODevice::OpenMode mode)
{
    openDevice(*m_file, mode);
}

void QtFileAccessor::openDevice(QFileDevice& device, QIODevice::OpenMode mode) const
{
    if (!device.open(mode))
        throw openError(fileName());
}

} // namespace zor::io
