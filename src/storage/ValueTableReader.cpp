/*
 * Loads a streamed table of named QVariants in two passes over the same bytes. The first pass
 * walks the table and checks that each declared count and length is backed by bytes; the second
 * seeks back and lets Qt build the hash. A QBuffer is walked directly in memory, another device
 * through the stream, and both walks have to accept the same types and lengths, so a change to one
 * belongs in the other as well. The device must be seekable, because the walks and the second pass
 * return to earlier positions.
 */
#include "storage/ValueTableReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QMetaType>
#include <QtEndian>

#include <limits>

namespace zor {

namespace {

bool ok(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

// The type id as QVariant::load maps the ids of streams before Qt 5.
int mappedTypeId(quint32 typeId, int version)
{
    if (version >= QDataStream::Qt_5_0)
        return int(typeId);
    // Below Qt 5 the ranges shift: 127 becomes User, 128 becomes 31, and 76 to 86 become 75 to 85.
    // An id of 0xFFFFFFFF ends up as -98, which matches no case in the walks and is refused.
    if (typeId == 127)
        return QMetaType::User;
    if (typeId >= 128 && typeId != QVariant::UserType)
        return int(typeId - 97);
    if (typeId == 75)
        return QMetaType::QSizePolicy;
    if (typeId > 75 && typeId <= 86)
        return int(typeId - 1);
    return int(typeId);
}

// Types whose stream readers are bounded by the bytes that are present.
bool isBoundedLeaf(int type)
{
    // A built-in type missing from this list makes the whole table unreadable, since the walks
    // refuse it. Before adding one, make sure that its reader does not reserve memory from a count
    // it has not checked.
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QBitArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QLocale:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QRegExp:
    case QMetaType::QUuid:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::SChar:
    case QMetaType::QRegularExpression:
    case QMetaType::Nullptr:
        return true;
    default:
        return false;
    }
}

// Bytes of the stream form of types whose readers take any bytes; 0 for the others.
int fixedSize(int type)
{
    // Double takes 8 bytes at the stream's default precision. The stored width of Float follows
    // that precision setting, so it gets 0 here and Qt reads it.
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return 1;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::QChar:
        return 2;
    case QMetaType::Int:
    case QMetaType::UInt:
        return 4;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return 8;
    default:
        return 0;
    }
}

bool skip(QDataStream& stream, quint32 bytes)
{
    // skipRawData takes an int, so a length above the int range is refused before the cast could
    // turn it negative. Fewer bytes skipped than asked for means that the data ends early.
    return bytes <= quint32(std::numeric_limits<int>::max()) && stream.skipRawData(int(bytes)) == int(bytes);
}

// Declared ahead because the container walks and skipVariant call each other.
bool skipVariant(QDataStream& stream, int depth);

bool skipStrings(QDataStream& stream)
{
    quint32 count = 0;
    stream >> count;
    // The count comes from the file and reserves nothing. The loop stops at the first read that
    // fails, so a huge count over a few bytes ends when those bytes do.
    for (quint32 i = 0; i < count && ok(stream); ++i) {
        QString text;
        stream >> text;
    }
    return ok(stream);
}

bool skipByteArrays(QDataStream& stream)
{
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && ok(stream); ++i) {
        QByteArray bytes;
        stream >> bytes;
    }
    return ok(stream);
}

bool skipVariants(QDataStream& stream, int depth)
{
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && ok(stream); ++i) {
        if (!skipVariant(stream, depth))
            return false;
    }
    return ok(stream);
}

bool skipKeyedVariants(QDataStream& stream, int depth)
{
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && ok(stream); ++i) {
        QString key;
        stream >> key;
        // The key's status is checked first, so that no value is walked from a position where the
        // key was cut off.
        if (!ok(stream) || !skipVariant(stream, depth))
            return false;
    }
    return ok(stream);
}

// Walks one streamed QVariant without building containers; leaves are read (and dropped) by Qt itself.
bool skipVariant(QDataStream& stream, int depth)
{
    // Top-level values have depth 0 and each nesting adds one; depth maxDepth itself is still
    // accepted. Without the limit, deeply nested input could exhaust the stack here and again when
    // Qt builds the values.
    if (depth > ValueTableReader::maxDepth)
        return false;
    QIODevice* device = stream.device();
    const qint64 start = device->pos();
    quint32 rawType = 0;
    qint8 isNull = 0;
    stream >> rawType;
    // The null flag is one byte that streams carry from Qt 4.2 on. Reading it from an older stream
    // would swallow the first byte of the value.
    if (stream.version() >= QDataStream::Qt_4_2)
        stream >> isNull;
    if (!ok(stream))
        return false;
    const int type = mappedTypeId(rawType, stream.version());
    switch (type) {
    case QMetaType::QVariantList:
        return skipVariants(stream, depth + 1);
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return skipKeyedVariants(stream, depth + 1);
    case QMetaType::QStringList:
        return skipStrings(stream);
    case QMetaType::QByteArrayList:
        return skipByteArrays(stream);
    // A variant inside a variant has its own type id and null flag, so it is walked from the top.
    // It counts as a level, which bounds a long chain of them too.
    case QMetaType::QVariant:
        return skipVariant(stream, depth + 1);
    default:
        break;
    }
    // The common leaves are stepped over here; the others are read by Qt from their start.
    if (const int size = fixedSize(type))
        return skip(stream, quint32(size));
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        quint32 length = 0;
        stream >> length;
        if (!ok(stream))
            return false;
        // This length marks a null string or byte array, with no bytes after it; it must be caught
        // before skip, which would refuse it as too long.
        if (length == 0xFFFFFFFF)
            return true;
        // Qt refuses a text of an odd number of bytes.
        if (type == QMetaType::QString && (length & 1))
            return false;
        return skip(stream, length);
    }
    if (type == QMetaType::QBitArray) {
        // A bit count beyond an int would come back as a negative size.
        quint32 bits = 0;
        stream >> bits;
        if (!ok(stream) || bits > quint32(std::numeric_limits<int>::max()))
            return false;
    }
    // Registered types of the program come with their own readers.
    if (!isBoundedLeaf(type) && type < QMetaType::User)
        return false;
    // Qt's reader for a variant expects the type id first, so the device goes back over the id,
    // the null flag and a bit count already read.
    if (!device->seek(start))
        return false;
    QVariant value;
    stream >> value;
    return ok(stream);
}

// The stream form of the hash is a count followed by key and value pairs. Bytes behind the last
// pair are not looked at.
bool skipTable(QDataStream& stream)
{
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && ok(stream); ++i) {
        QString key;
        stream >> key;
        if (!ok(stream) || !skipVariant(stream, 0))
            return false;
    }
    return ok(stream);
}

// The same walk over bytes in memory, without a call into the stream per field; leaves that it does not step over
// itself are read by Qt through the stream from their start.
class MemoryWalk
{
public:
    // The walk keeps a raw pointer into the buffer's bytes, so the buffer must stay alive and
    // unmodified while the walk is used.
    MemoryWalk(QDataStream& stream, QBuffer& buffer)
        : m_stream(stream)
        , m_buffer(buffer)
        , m_data(buffer.data().constData())
        , m_size(buffer.data().size())
        , m_pos(buffer.pos())
        , m_nullFlag(stream.version() >= QDataStream::Qt_4_2)
    {}

    bool table()
    {
        quint32 count = 0;
        if (!number(count))
            return false;
        // Each pair needs at least 8 bytes, a key length and a type id, so a false count runs out
        // of data soon: a count of 1000 in front of three pairs that end the buffer fails at the
        // fourth key.
        for (quint32 i = 0; i < count; ++i)
            if (!string() || !variant(0))
                return false;
        return true;
    }

private:
    bool number(quint32& value)
    {
        // Compares what is left instead of adding to the position, so nothing can overflow, and a
        // failed read leaves the position alone. Numbers are taken as big-endian, the stream's
        // default order.
        if (m_size - m_pos < 4)
            return false;
        value = qFromBigEndian<quint32>(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    bool skip(quint32 bytes)
    {
        // The comparison is made in 64 bits, so even the largest length cannot wrap. With 10 bytes
        // left, skip(12) answers false and does not move.
        if (m_size - m_pos < qint64(bytes))
            return false;
        m_pos += bytes;
        return true;
    }
    // The length counts bytes, not characters: a key of three UTF-16 units stores length 6 and
    // moves the position by 10.
    bool string()
    {
        quint32 length = 0;
        if (!number(length))
            return false;
        // Qt refuses a text of an odd number of bytes.
        return length == 0xFFFFFFFF || ((length & 1) == 0 && skip(length));
    }
    bool byteArray()
    {
        quint32 length = 0;
        return number(length) && (length == 0xFFFFFFFF || skip(length));
    }
    template <typename Element>
    bool sequence(Element element)
    {
        quint32 count = 0;
        if (!number(count))
            return false;
        for (quint32 i = 0; i < count; ++i)
            if (!element())
                return false;
        return true;
    }
    // Steps over one value by moving m_pos alone; the buffer's own position is touched just for
    // leaves that Qt reads. An Int at stream version Qt_4_6 takes 9 bytes: 4 for the type id, 1
    // for the null flag and 4 for the number.
    bool variant(int depth)
    {
        if (depth > ValueTableReader::maxDepth)
            return false;
        const qint64 start = m_pos;
        quint32 rawType = 0;
        if (!number(rawType) || (m_nullFlag && !skip(1)))
            return false;
        const int type = mappedTypeId(rawType, m_stream.version());
        switch (type) {
        case QMetaType::QVariantList:
            return sequence([&] { return variant(depth + 1); });
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return sequence([&] { return string() && variant(depth + 1); });
        case QMetaType::QStringList:
            return sequence([&] { return string(); });
        case QMetaType::QByteArrayList:
            return sequence([&] { return byteArray(); });
        case QMetaType::QVariant:
            return variant(depth + 1);
        case QMetaType::QString:
            return string();
        case QMetaType::QByteArray:
            return byteArray();
        default:
            break;
        }
        if (const int size = fixedSize(type))
            return skip(quint32(size));
        if (type == QMetaType::QBitArray) {
            // A bit count beyond an int would come back as a negative size.
            const qint64 at = m_pos;
            quint32 bits = 0;
            if (!number(bits) || bits > quint32(std::numeric_limits<int>::max()))
                return false;
            m_pos = at;
        }
        if (!isBoundedLeaf(type) && type < QMetaType::User)
            return false;
        // The buffer's position lags behind m_pos, so it is set to the start of this value before
        // Qt reads from it.
        if (!m_buffer.seek(start))
            return false;
        QVariant value;
        m_stream >> value;
        if (!ok(m_stream))
            return false;
        // How many bytes the leaf took is known from Qt's reading alone; without taking the
        // position over, the next field would be read from inside this value.
        m_pos = m_buffer.pos();
        return true;
    }

    QDataStream& m_stream;
    QBuffer& m_buffer;
    const char* m_data;
    qint64 m_size;
    qint64 m_pos;
    bool m_nullFlag;
};

} // namespace

// Answers true with the stream placed right behind the table. On failure values is empty and the
// device position is not restored, so a caller that reads on must seek first.
bool ValueTableReader::read(QDataStream& stream, QHash<QString, QVariant>& values)
{
    values.clear();
    QIODevice* device = stream.device();
    if (!device || !ok(stream))
        return false;
    const qint64 start = device->pos();
    auto* buffer = qobject_cast<QBuffer*>(device);
    const bool walked = buffer ? MemoryWalk(stream, *buffer).table() : skipTable(stream);
    if (!walked || !device->seek(start)) {
        // A failed walk is reported by the return value; the status is cleared so that the caller
        // can go on using the stream.
        stream.resetStatus();
        return false;
    }
    // The walk found every declared element present, so what Qt reserves is bounded by the bytes.
    stream >> values;
    // Qt's own reading can still fail after a good walk, so entries it may have stored are
    // dropped.
    if (!ok(stream)) {
        values.clear();
        return false;
    }
    return true;
}

bool ValueTableReader::readBytes(const QByteArray& bytes, QHash<QString, QVariant>& values)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&buffer);
    // The version must be set before the read, as it decides the type id mapping and whether a
    // null flag is expected. The bytes have to be written at the same version.
    stream.setVersion(QDataStream::Qt_4_6);
    return read(stream, values);
}

} // namespace zor
