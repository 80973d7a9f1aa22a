/*
 * Turns a NewItemPayload into one byte stream and back, so that a drag can carry a view record
 * with its cursors, annotations, options and layout context. Writing and reading go through the
 * same fields in the same order, with integers fixed at 32 bits and XML documents sent as text.
 * Reading runs through a PayloadReader whose methods return false at the first failure and keep
 * its reason, so the calls chain with && and stop there. The cursor lists own their records
 * through raw pointers, which is why they are emptied with deletion before a read fills them
 * again.
 */
#include "zentrelW6/sheet/NewItemPayload.h"

#include "param/xml/XmlInputGuard.h"

#include <QDataStream>
#include <QIODevice>

#include <memory>

namespace {

// Id, type and the length of the XML text: the least a cursor record takes in the stream.
constexpr qint64 smallestCursorRecord = 12;

// A null document becomes an empty text, which readXml turns back into a null document, so an
// unset options field survives the round trip.
QString xmlText(const QDomDocument& document)
{
    return document.isNull() ? QString() : document.toString(1);
}

void writeCursors(QDataStream& out, const QList<StCursorInfo*>& cursors)
{
    // The count goes first because readCursors checks it against the bytes left before it builds a
    // record. Each pointer is dereferenced, so the list must hold no null.
    out << qint32(cursors.size());
    for (const StCursorInfo* cursor : cursors)
        out << qint32(cursor->id) << qint32(cursor->type) << xmlText(cursor->options);
}

class PayloadReader
{
public:
    explicit PayloadReader(const QByteArray& bytes)
        : m_in(bytes)
    {
        // Must be the version toBytes sets, or strings and other Qt types could be decoded
        // differently from how they were written.
        m_in.setVersion(QDataStream::Qt_5_15);
    }

    template <class T>
    bool read(T& value, const char* field)
    {
        m_in >> value;
        if (m_in.status() != QDataStream::Ok)
            return fail(QStringLiteral("the payload ends or breaks in its field \"%1\"").arg(QLatin1String(field)));
        return true;
    }

    bool readXml(QDomDocument& document, const char* field)
    {
        QString text;
        if (!read(text, field))
            return false;
        // Dropped before parsing, so an empty text gives a null document rather than the previous
        // content.
        document = QDomDocument();
        if (text.isEmpty())
            return true;
        const QByteArray utf8 = text.toUtf8();
        // The guard sees the same UTF-8 bytes that setContent gets afterwards; a text it refuses
        // does not reach the parser.
        zor::param::XmlInputGuard::Problem problem;
        if (!zor::param::XmlInputGuard::check(utf8, &problem))
            return fail(QStringLiteral("the XML of the field \"%1\" is refused: %2")
                            .arg(QLatin1String(field), problem.message));
        QString error;
        if (!document.setContent(utf8, &error))
            return fail(
                QStringLiteral("the XML of the field \"%1\" does not parse: %2").arg(QLatin1String(field), error));
        return true;
    }

    bool readCursors(QList<StCursorInfo*>& cursors, const char* field)
    {
        qint32 count = 0;
        if (!read(count, field))
            return false;
        // With 30 bytes left at most 30 / 12 = 2 records are accepted. A negative or oversized
        // count is refused before the loop allocates anything.
        if (count < 0 || qint64(count) > m_in.device()->bytesAvailable() / smallestCursorRecord)
            return fail(QStringLiteral("the payload cannot hold %1 records in its field \"%2\"")
                            .arg(count)
                            .arg(QLatin1String(field)));
        for (qint32 i = 0; i < count; ++i) {
            // Owned here until the record is complete: a failed read frees it, while records
            // already appended stay with the list and its owner.
            auto cursor = std::make_unique<StCursorInfo>();
            qint32 id = 0;
            qint32 type = 0;
            if (!read(id, field) || !read(type, field) || !readXml(cursor->options, field))
                return false;
            cursor->id = id;
            cursor->type = type;
            cursors.append(cursor.release());
        }
        return true;
    }

    bool fail(const QString& reason)
    {
        m_reason = reason;
        return false;
    }
    const QString& reason() const { return m_reason; }

private:
    QDataStream m_in;
    QString m_reason;
};

void clearRecords(QList<StCursorInfo*>& cursors)
{
    qDeleteAll(cursors);
    cursors.clear();
}

} // namespace

QByteArray NewItemPayload::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    // This order is the format. A field added or moved here needs the same change in the read
    // chain of fromBytes.
    out << fileId << className << qint32(view.id) << qint32(view.scanId) << qint32(view.configId) << view.className
        << qint32(view.subType) << view.noDataCursor << qint32(view.dataCursor) << qint32(view.referenceCursor);
    writeCursors(out, view.cursors);
    writeCursors(out, view.annotations);
    out << xmlText(view.options) << context;
    return bytes;
}

bool NewItemPayload::fromBytes(const QByteArray& bytes, QString* reason)
{
    // readCursors appends, so records of an earlier read would otherwise stay in front of the new
    // ones.
    clearRecords(view.cursors);
    clearRecords(view.annotations);
    PayloadReader in(bytes);
    // Read into locals of exactly 32 bits, matching the casts in toBytes; a field the chain does
    // not reach stays 0.
    qint32 id = 0;
    qint32 scanId = 0;
    qint32 configId = 0;
    qint32 subType = 0;
    qint32 dataCursor = 0;
    qint32 referenceCursor = 0;
    bool ok = in.read(fileId, "file id") && in.read(className, "class name") && in.read(id, "id") &&
              in.read(scanId, "scan id") && in.read(configId, "config id") && in.read(view.className, "view class") &&
              in.read(subType, "view type") && in.read(view.noDataCursor, "no data cursor") &&
              in.read(dataCursor, "data cursor") && in.read(referenceCursor, "reference cursor") &&
              in.readCursors(view.cursors, "cursors") && in.readCursors(view.annotations, "annotations") &&
              in.readXml(view.options, "options");
    if (ok) {
        // The context's own reader leaves it as it was when the stream breaks, so the status decides.
        StLayoutContext read;
        ok = in.read(read, "layout context");
        if (ok)
            context = read;
    }
    view.id = id;
    view.scanId = scanId;
    view.configId = configId;
    view.subType = subType;
    view.dataCursor = dataCursor;
    view.referenceCursor = referenceCursor;
    if (!ok && reason)
        *reason = in.reason();
    return ok;
}
