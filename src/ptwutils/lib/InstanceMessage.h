#pragma once

#include <QByteArray>
#include <QString>

namespace zor {

// The frame of one single-instance message: the four bytes "ZIM1", the length of the text as a 32-bit big-endian
// number, then the text in UTF-8. Any local process may connect, so the reader trusts nothing: it refuses a wrong
// mark, a length over maxTextBytes, text that is not UTF-8 or holds a NUL, and bytes after the frame.
class InstanceMessage
{
public:
    static constexpr int maxTextBytes = 64 * 1024;
    static constexpr int headerBytes = 8;
    static const QByteArray mark;

    // Empty when the text is too long to send.
    static QByteArray encode(const QString& text);

    // Reads a frame fed in pieces of any size.
    class Reader
    {
    public:
        enum State { NeedMore, Complete, Refused };

        // Takes the next bytes; once Complete or Refused, every further byte refuses the frame.
        State feed(const QByteArray& bytes);
        State state() const { return m_state; }
        // The text of a complete frame.
        QString text() const { return m_text; }
        // Why the frame was refused.
        QString error() const { return m_error; }

    private:
        State refuse(const QString& reason);

        State m_state = NeedMore;
        QByteArray m_buffer;
        qint64 m_expected = -1;
        QString m_text;
        QString m_error;
    };
};

} // namespace zor
