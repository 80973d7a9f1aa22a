#pragma once

#include "config/file/File.h"
#include "param/Param.h"
#include "param/Transaction.h"
#include "storage/Storage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QVariant>

namespace zor::config::test {

// The session a file builds in these tests: it counts the sync requests it receives.
class CountingSession : public param::Param
{
    Q_OBJECT

public:
    using Param::Param;

    int syncRequests = 0;

public Q_SLOTS:
    void followSetUp() { ++syncRequests; }
};

inline param::Param* countingSessionCreator(File* file, const QString& name)
{
    return new CountingSession(file, name);
}

// The sync requests that reached the file's session once the queued calls were delivered.
inline int deliveredSyncRequests(File& file)
{
    QCoreApplication::sendPostedEvents();
    param::Transaction guard;
    return static_cast<CountingSession&>(file.session()).syncRequests;
}

// The container's value table, read by a container of its own.
inline QHash<QString, QVariant> storedValues(const QString& path)
{
    Storage storage(path, Storage::ReadOnly);
    return storage.values();
}

inline void writeValues(const QString& path, const QHash<QString, QVariant>& values, int frames = 0)
{
    Storage storage(path, Storage::ReadWriteTruncate);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        storage.setValue(it.key(), it.value());
    for (int i = 0; i < frames; ++i)
        storage.writeFrame(quint64(i), QByteArray(32, char(i)));
    storage.close(true);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace zor::config::test
