#pragma once

#include <QDataStream>
#include <QHash>
#include <QString>
#include <QVariant>

namespace zor {

// Reads the value table of a storage container, a streamed QHash<QString, QVariant>, from an untrusted file.
// Before Qt reads the table, a first pass walks it and refuses what Qt would read without bound: containers
// whose declared counts Qt reserves before any element is read, nesting deeper than writers produce, and value
// types whose readers allocate by declared sizes (curves, CBOR, images and the other GUI types), and sizes that no
// Qt value can hold (a bit array of more than INT_MAX bits). The walk seeks back before the leaves it leaves to
// Qt: give it a stream over memory.
class ValueTableReader
{
public:
    static constexpr int maxDepth = 32;

    // Reads the table at the stream's position into values (entries with a repeated key all stay). Answers false,
    // with values empty, when the table is damaged or holds a refused value.
    static bool read(QDataStream& stream, QHash<QString, QVariant>& values);

    // Reads a table from bytes as read() does; used to check a table before it is written.
    static bool readBytes(const QByteArray& bytes, QHash<QString, QVariant>& values);
};

} // namespace zor
