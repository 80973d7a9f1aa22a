#include "hreports/hreportmaker/ReportFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::report {

namespace {

QString reportText(const char* text)
{
    return QCoreApplication::translate("ReportMsg", text);
}

QString errnoText(int error)
{
    return qt_error_string(error);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Reads a decimal number at pos after any white space; false when there is none.
bool readNumber(const QByteArray& bytes, int& pos, qint64& value)
{
    while (pos < bytes.size() && isSpace(bytes.at(pos)))
        ++pos;
    const int start = pos;
    value = 0;
    while (pos < bytes.size() && bytes.at(pos) >= '0' && bytes.at(pos) <= '9' && pos - start < 12)
        value = value * 10 + (bytes.at(pos++) - '0');
    return pos > start;
}

bool readWord(const QByteArray& bytes, int& pos, const char* word)
{
    while (pos < bytes.size() && isSpace(bytes.at(pos)))
        ++pos;
    const int length = int(std::strlen(word));
    if (bytes.mid(pos, length) != word)
        return false;
    pos += length;
    return true;
}

} // namespace

bool isWholePdf(const QByteArray& bytes)
{
    if (!bytes.startsWith("%PDF-"))
        return false;
    int end = bytes.size();
    while (end > 0 && isSpace(bytes.at(end - 1)))
        --end;
    if (end < 5 || bytes.mid(end - 5, 5) != "%%EOF")
        return false;
    const int mark = bytes.lastIndexOf("startxref", end - 5);
    if (mark < 0)
        return false;
    int pos = mark + 9;
    qint64 table = 0;
    if (!readNumber(bytes, pos, table) || table <= 0 || table >= mark)
        return false;
    pos = int(table);
    if (!readWord(bytes, pos, "xref"))
        return false;
    int objects = 0;
    for (;;) {
        const int section = pos;
        if (readWord(bytes, pos, "trailer"))
            break;
        pos = section;
        qint64 first = 0;
        qint64 count = 0;
        if (!readNumber(bytes, pos, first) || !readNumber(bytes, pos, count) || count > bytes.size() / 18)
            return false;
        for (qint64 i = 0; i < count; ++i) {
            qint64 offset = 0;
            qint64 generation = 0;
            if (!readNumber(bytes, pos, offset) || !readNumber(bytes, pos, generation))
                return false;
            while (pos < bytes.size() && isSpace(bytes.at(pos)))
                ++pos;
            if (pos >= bytes.size())
                return false;
            const char kind = bytes.at(pos++);
            if (kind == 'f')
                continue;
            if (kind != 'n' || offset <= 0 || offset >= table)
                return false;
            // The object must stand where the table says, under its own number.
            int at = int(offset);
            qint64 number = 0;
            qint64 objectGeneration = 0;
            if (!readNumber(bytes, at, number) || number != first + i || !readNumber(bytes, at, objectGeneration) ||
                objectGeneration != generation || !readWord(bytes, at, "obj"))
                return false;
            ++objects;
        }
    }
    return objects > 0;
}

ReportFile::ReportFile(const QString& target)
    : m_target(target)
{}

ReportFile::~ReportFile()
{
    discard();
}

bool ReportFile::fail(const QString& reason)
{
    m_error = QFileInfo(m_target).absoluteFilePath() + QStringLiteral(": ") + reason;
    return false;
}

bool ReportFile::failFromErrno()
{
    return fail(errnoText(errno));
}

bool ReportFile::create()
{
    discard();
    m_error.clear();
    struct stat replaced = {};
    const QByteArray target = QFile::encodeName(m_target);
    const bool replacing = ::stat(target.constData(), &replaced) == 0;
    if (replacing && S_ISDIR(replaced.st_mode))
        return fail(errnoText(EISDIR));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix = QStringLiteral(".");
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
        const QString part = m_target + suffix;
        // 0666 lets the umask decide, as for any new file.
        const int fd = ::open(QFile::encodeName(part).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failFromErrno();
        }
        m_fd = fd;
        m_part = part;
        if (replacing && ::fchmod(fd, replaced.st_mode & 07777) != 0) {
            const int error = errno;
            discard();
            return fail(errnoText(error));
        }
        return true;
    }
    return fail(errnoText(EEXIST));
}

bool ReportFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return fail(errnoText(EBADF));
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failFromErrno();
        }
        data += written;
        left -= written;
    }
    return true;
}

bool ReportFile::checkWholePdf()
{
    QFile file(m_part);
    if (m_fd < 0 || !file.open(QIODevice::ReadOnly))
        return fail(errnoText(EBADF));
    if (isWholePdf(file.readAll()))
        return true;
    // The printer does not say why it stopped writing: ask the file system, by writing on at the end.
    if (::lseek(m_fd, 0, SEEK_END) >= 0) {
        const QByteArray probe(64 * 1024, '\0');
        if (!write(probe) || ::fsync(m_fd) != 0)
            return m_error.isEmpty() ? failFromErrno() : false;
    }
    return fail(reportText("the file was not written completely"));
}

bool ReportFile::commit()
{
    if (m_fd < 0)
        return fail(errnoText(EBADF));
    if (::fsync(m_fd) != 0)
        return failFromErrno();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        discard();
        return fail(errnoText(error));
    }
    if (::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        discard();
        return fail(errnoText(error));
    }
    m_part.clear();
    return true;
}

void ReportFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_part.isEmpty()) {
        ::unlink(QFile::encodeName(m_part).constData());
        m_part.clear();
    }
}

} // namespace zor::report
