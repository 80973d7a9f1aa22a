/*
 * Builds and reads length-prefixed message frames. encode() makes a whole frame, while a Reader
 * gathers pieces in m_buffer and moves from NeedMore to Complete or Refused. m_expected stays
 * negative until the header has been read, which is how feed() tells the header stage from the
 * text stage.
 */
#include "ptwutils/lib/InstanceMessage.h"

#include <QTextCodec>

namespace zor {

const QByteArray InstanceMessage::mark = QByteArrayLiteral("ZIM1");

QByteArray InstanceMessage::encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > maxTextBytes)
        return QByteArray();
    QByteArray frame = mark;
    const quint32 n = quint32(utf8.size());
    // A text of 258 bytes gives the length bytes 0, 0, 1, 2.
    frame.append(char((n >> 24) & 0xFF));
    frame.append(char((n >> 16) & 0xFF));
    frame.append(char((n >> 8) & 0xFF));
    frame.append(char(n & 0xFF));
    frame.append(utf8);
    return frame;
}

InstanceMessage::Reader::State InstanceMessage::Reader::refuse(const QString& reason)
{
    m_state = Refused;
    m_error = reason;
    // Dropping the text as well means that a frame refused after Complete no longer hands it out.
    m_buffer.clear();
    m_text.clear();
    return m_state;
}

InstanceMessage::Reader::State InstanceMessage::Reader::feed(const QByteArray& bytes)
{
    // An empty piece changes nothing, even after Complete.
    if (m_state == Refused || bytes.isEmpty())
        return m_state;
    if (m_state == Complete)
        return refuse(QStringLiteral("bytes after the end of the message"));
    // Never hold more than one whole frame: the length is checked as soon as the header is in.
    const qint64 limit = m_expected < 0 ? headerBytes : headerBytes + m_expected;
    // With a 5-byte text the limit is 13, so a piece that would bring the buffer to 14 is refused
    // before it is copied.
    if (qint64(m_buffer.size()) + bytes.size() > limit && m_expected >= 0)
        return refuse(QStringLiteral("bytes after the end of the message"));
    m_buffer.append(bytes);
    if (m_expected < 0) {
        // Compares only as much of the mark as has arrived, so a wrong first byte is refused at
        // once.
        const int head = qMin(m_buffer.size(), mark.size());
        if (m_buffer.left(head) != mark.left(head))
            return refuse(QStringLiteral("not a single-instance message"));
        if (m_buffer.size() < headerBytes)
            return m_state;
        const auto* h = reinterpret_cast<const unsigned char*>(m_buffer.constData()) + mark.size();
        const quint32 n = (quint32(h[0]) << 24) | (quint32(h[1]) << 16) | (quint32(h[2]) << 8) | quint32(h[3]);
        if (n > quint32(maxTextBytes))
            return refuse(QStringLiteral("message of %1 bytes is longer than %2").arg(n).arg(maxTextBytes));
        m_expected = qint64(n);
        // The piece that completed the header may also carry text, so the excess is tested again
        // now that the length is known.
        if (m_buffer.size() > headerBytes + m_expected)
            return refuse(QStringLiteral("bytes after the end of the message"));
    }
    // A length of 0 passes with the header alone and completes with an empty text.
    if (m_buffer.size() < headerBytes + m_expected)
        return m_state;
    const QByteArray utf8 = m_buffer.mid(headerBytes);
    if (utf8.contains('\0'))
        return refuse(QStringLiteral("message holds a NUL character"));
    QTextCodec::ConverterState converter(QTextCodec::ConvertInvalidToNull);
    const QString text = QTextCodec::codecForMib(106)->toUnicode(utf8.constData(), utf8.size(), &converter);
    // remainingChars catches a multi-byte sequence cut off at the end of the text.
    if (converter.invalidChars != 0 || converter.remainingChars != 0)
        return refuse(QStringLiteral("message is not UTF-8 text"));
    m_buffer.clear();
    m_text = text;
    m_state = Complete;
    return m_state;
}

} // namespace zor
