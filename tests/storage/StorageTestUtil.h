/*
 * Puts container files together byte by byte and gives the storage tests a temporary folder,
 * direct file access and the text of thrown failures. The byte helpers build on one another:
 * integers make the header and the index, and containerBytes joins these with the frames and a
 * value table. The fixture reads and writes with QFile alone, so a test can hold a container's
 * result against bytes that did not pass through Storage.
 */
#pragma once

#include "storage/Storage.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace zor {

// A frame that fails an expectation shows as the byte array it holds.
inline void PrintTo(const Storage::Frame& frame, std::ostream* os)
{
    *os << ::testing::PrintToString(frame.toByteArray());
}

} // namespace zor

namespace zor::test {

inline QByteArray be64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian<quint64>(value, bytes.data());
    return bytes;
}

inline QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

// Four fields of 8 bytes make 32 bytes, so frames start at offset 32 and the index offset lies at
// byte 24.
inline QByteArray header(quint64 magic, quint64 version, quint64 compression, qint64 indexOffset)
{
    return be64(magic) + be64(version) + be64(compression) + be64(quint64(indexOffset));
}

// The stream form of a QString: byte length, then UTF-16 big-endian.
inline QByteArray streamedString(const QString& text)
{
    // size() counts UTF-16 units of two bytes: "ab" gives the length 4, then 00 61 00 62.
    QByteArray bytes = be32(quint32(text.size() * 2));
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// A 4-byte count, then 16 bytes an entry (id, file offset): two entries take 36 bytes.
inline QByteArray streamedIndex(const QVector<std::pair<quint64, qint64>>& entries)
{
    QByteArray bytes = be32(quint32(entries.size()));
    for (const auto& entry : entries)
        bytes += be64(entry.first) + be64(quint64(entry.second));
    return bytes;
}

inline QByteArray streamedValues(const QHash<QString, QVariant>& values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The encoding of a QVariant depends on the stream version; unset, it would follow the Qt in
    // use.
    stream.setVersion(QDataStream::Qt_4_6);
    stream << values;
    return bytes;
}

// A container file put together byte by byte: header, frames, index and value table.
inline QByteArray containerBytes(const QVector<QByteArray>& frames, const QVector<std::pair<quint64, qint64>>& index,
                                 const QByteArray& valueTable)
{
    QByteArray body;
    for (const QByteArray& frame : frames)
        body += frame;
    // The index lies right behind the frames: two frames of 8 bytes put it at 32 + 16 = 48.
    return header(Storage::magic, 3, 0, 32 + body.size()) + body + streamedIndex(index) + valueTable;
}

inline QByteArray frameOf(int size, char fill)
{
    return QByteArray(size, fill);
}

class StorageFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("file.duzozi")) const { return m_dir.filePath(name); }

    void writeFile(const QString& file, const QByteArray& bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    QByteArray readFile(const QString& file) const
    {
        QFile in(file);
        // A file that cannot be opened compares equal to an empty one.
        if (!in.open(QIODevice::ReadOnly))
            return QByteArray();
        return in.readAll();
    }

    // The text of the storage failure that body throws, empty when it throws none.
    template <typename Body>
    static QString failureOf(Body body)
    {
        try {
            body();
        } catch (const Storage::Exception& e) {
            return e.message();
        }
        return QString();
    }

    static QString wrapped(const QString& file, const QString& text)
    {
        return QStringLiteral("Storage file \"%1\" Error: %2").arg(file, text);
    }

    // Made anew for each test and removed with its contents afterwards.
    QTemporaryDir m_dir;
};

} // namespace zor::test
