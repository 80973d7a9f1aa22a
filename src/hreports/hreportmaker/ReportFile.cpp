#include "hreports/hreportmaker/ReportFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QVector>
#include <QPair>

#include <algorithm>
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

// The file a report to path lands in: a link is written through, so that the file it points to is replaced and the
// link stays; a dangling link names the file to make.
QString resolvedDestination(const QString& path)
{
    QString destination = QFileInfo(path).absoluteFilePath();
    // As the system gives up on a chain of links.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(destination);
        if (!info.isSymLink())
            break;
        destination = info.symLinkTarget();
    }
    return destination;
}

int nameMax(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return int(limit > 0 && limit < 4096 ? limit : 255);
}

// The temporary file's name beside destination, with the suffix: a hidden name of at most NAME_MAX bytes, so that
// a target whose own name is near that limit still gets one.
QString partName(const QString& destination, const QString& suffix)
{
    const QFileInfo info(destination);
    const int maxBytes = nameMax(info.absolutePath());
    QString name = info.fileName();
    const int fixed = 1 + QFile::encodeName(suffix).size();
    while (!name.isEmpty() && QFile::encodeName(name).size() + fixed > maxBytes)
        name.chop(name.size() > 1 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return info.absolutePath() + QStringLiteral("/.") + name + suffix;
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

bool ReportFile::nameFits(const QString& path)
{
    const QFileInfo info(path);
    return QFile::encodeName(info.fileName()).size() <= nameMax(info.absolutePath());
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
    m_destination = resolvedDestination(m_target);
    struct stat replaced = {};
    const QByteArray target = QFile::encodeName(m_destination);
    const bool replacing = ::stat(target.constData(), &replaced) == 0;
    if (replacing && S_ISDIR(replaced.st_mode))
        return fail(errnoText(EISDIR));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix = QStringLiteral(".");
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
        const QString part = partName(m_destination, suffix);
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

namespace {

// A PDF text string that holds any text: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray pdfText(const QString& text)
{
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode() + 0x10000, 16).right(4).toUpper();
    return bytes + '>';
}

// The number after the last name in the last trailer, or -1.
qint64 trailerNumber(const QByteArray& bytes, int trailer, const char* name, QByteArray* reference = nullptr)
{
    int pos = bytes.indexOf(name, trailer);
    if (pos < 0)
        return -1;
    pos += int(std::strlen(name));
    qint64 value = 0;
    if (!readNumber(bytes, pos, value))
        return -1;
    if (reference) {
        qint64 generation = 0;
        if (!readNumber(bytes, pos, generation) || !readWord(bytes, pos, "R"))
            return -1;
        *reference = QByteArray::number(value) + ' ' + QByteArray::number(generation) + " R";
    }
    return value;
}

// Where the value that starts at pos ends: a literal string with its nesting and escapes, a hexadecimal string, a
// dictionary or array, or a name, number or reference up to the next delimiter.
int valueEnd(const QByteArray& bytes, int pos)
{
    const int size = bytes.size();
    if (pos >= size)
        return size;
    const char first = bytes.at(pos);
    if (first == '(') {
        int depth = 0;
        for (; pos < size; ++pos) {
            const char c = bytes.at(pos);
            if (c == '\\')
                ++pos;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return pos + 1;
        }
        return size;
    }
    if (first == '<' && pos + 1 < size && bytes.at(pos + 1) != '<') {
        const int end = bytes.indexOf('>', pos);
        return end < 0 ? size : end + 1;
    }
    if (first == '<' || first == '[') {
        const QByteArray close = first == '<' ? QByteArrayLiteral(">>") : QByteArrayLiteral("]");
        const int end = bytes.indexOf(close, pos + 1);
        return end < 0 ? size : end + close.size();
    }
    // A name, or numbers and words up to the next name or the dictionary's end (a reference is "n g R").
    ++pos;
    while (pos < size && bytes.at(pos) != '/' && bytes.at(pos) != '>')
        ++pos;
    return pos;
}

// The entries of the printer's information dictionary that the new one does not replace ("/Producer ...",
// "/CreationDate ..."), as they stand in the file; none when the trailer names no such dictionary.
QByteArray keptInfoEntries(const QByteArray& bytes, int trailer, const QVector<QPair<QString, QString>>& replaced)
{
    QByteArray reference;
    if (trailerNumber(bytes, trailer, "/Info", &reference) < 0)
        return QByteArray();
    const QByteArray head = reference.left(reference.size() - 1) + "obj";
    int at = -1;
    for (int from = 0; (from = bytes.indexOf(head, from)) >= 0; from += head.size())
        if (from == 0 || isSpace(bytes.at(from - 1)))
            at = from;
    if (at < 0)
        return QByteArray();
    int pos = bytes.indexOf("<<", at);
    const int objectEnd = bytes.indexOf("endobj", at);
    if (pos < 0 || objectEnd < 0 || pos > objectEnd)
        return QByteArray();
    pos += 2;
    QByteArray kept;
    while (pos < objectEnd) {
        while (pos < objectEnd && isSpace(bytes.at(pos)))
            ++pos;
        if (pos >= objectEnd || bytes.at(pos) != '/')
            break;
        int nameEnd = pos + 1;
        while (nameEnd < objectEnd && !isSpace(bytes.at(nameEnd)) && bytes.at(nameEnd) != '(' &&
               bytes.at(nameEnd) != '<' && bytes.at(nameEnd) != '/' && bytes.at(nameEnd) != '[')
            ++nameEnd;
        const QByteArray name = bytes.mid(pos + 1, nameEnd - pos - 1);
        int valueStart = nameEnd;
        while (valueStart < objectEnd && isSpace(bytes.at(valueStart)))
            ++valueStart;
        const int end = std::min(valueEnd(bytes, valueStart), objectEnd);
        const bool overwritten = std::any_of(replaced.cbegin(), replaced.cend(), [&](const auto& entry) {
            return !entry.second.isEmpty() && entry.first.toLatin1() == name;
        });
        if (!overwritten)
            kept += "\n" + bytes.mid(pos, end - pos).trimmed();
        pos = end;
    }
    return kept;
}

} // namespace

bool ReportFile::appendInfo(const QVector<QPair<QString, QString>>& entries)
{
    QFile file(m_part);
    if (m_fd < 0 || !file.open(QIODevice::ReadOnly))
        return fail(errnoText(EBADF));
    const QByteArray bytes = file.readAll();
    file.close();
    // The printer's own table and trailer stay; an update behind them names the new information (as any PDF may be
    // amended), so that no offset of the printer's objects moves.
    const int trailer = bytes.lastIndexOf("trailer");
    const int mark = bytes.lastIndexOf("startxref");
    int pos = mark + 9;
    qint64 previous = 0;
    QByteArray root;
    const qint64 size = trailer < 0 ? -1 : trailerNumber(bytes, trailer, "/Size");
    if (trailer < 0 || mark < trailer || !readNumber(bytes, pos, previous) || size <= 0 ||
        trailerNumber(bytes, trailer, "/Root", &root) < 0)
        return fail(reportText("the file was not written completely"));
    // The printer's producer and creation date stay beside what the report adds.
    QByteArray info = "\n" + QByteArray::number(size) + " 0 obj\n<<" + keptInfoEntries(bytes, trailer, entries);
    for (const auto& entry : entries)
        if (!entry.second.isEmpty())
            info += "\n/" + entry.first.toLatin1() + ' ' + pdfText(entry.second);
    info += "\n>>\nendobj\n";
    const qint64 object = bytes.size() + 1;
    const qint64 table = bytes.size() + info.size();
    info += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(size) + " 1\n" +
            QByteArray::number(object).rightJustified(10, '0') + " 00000 n \n";
    info += "trailer\n<< /Size " + QByteArray::number(size + 1) + " /Root " + root + " /Info " +
            QByteArray::number(size) + " 0 R /Prev " + QByteArray::number(previous) + " >>\nstartxref\n" +
            QByteArray::number(table) + "\n%%EOF\n";
    if (::lseek(m_fd, 0, SEEK_END) != bytes.size())
        return failFromErrno();
    return write(info);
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
    if (::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_destination).constData()) != 0) {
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
