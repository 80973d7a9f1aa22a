#include "device/AgentLocalStorage.h"

#include "device/Device.h"
#include "device/List.h"
#include "device/Storage.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimerEvent>

#include <exception>

namespace zor::device::agent {

namespace {

const QString internalName = QStringLiteral("Internal");

// A size the operating system could not tell (-1) counts as none.
double bytes(qint64 value)
{
    return value > 0 ? double(value) : 0.0;
}

} // namespace

LocalStorage::LocalStorage(QObject* parent)
    : Agent(parent, QStringLiteral("DeviceAgentLocalStorage"), 0)
{}

void LocalStorage::populate()
{
    addInternal(defaultFolder());
    // The timer belongs to the manager thread: it is started there once its event loop runs.
    QMetaObject::invokeMethod(this, "startRefreshing", Qt::QueuedConnection);
}

QString LocalStorage::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Storage* LocalStorage::addInternal(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        HLogger::warn(QStringLiteral("The internal storage's folder \"%1\" cannot be created: recording is not "
                                     "possible on this machine")
                          .arg(folder));
    }
    param::Transaction guard;
    Device::StorageList& list = *List::localDevice()->storage;
    // Media are built directly: the bracket makes the list tell its selections.
    list.beginModifyChildren();
    auto* medium = new Storage(&list, internalName, internalName, false);
    list.endModifyChildren();
    medium->mountPoint->setValue(BaseType<QString>(folder.isEmpty() ? folder : QFileInfo(folder).absoluteFilePath()));
    refresh(medium);
    return medium;
}

void LocalStorage::refresh(Storage* medium)
{
    param::Transaction guard;
    const QString folder = medium->mountPoint->get().value();
    QStorageInfo disk;
    // An empty path would describe the working directory's disk.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        disk.setPath(folder);
    const bool mounted = disk.isValid() && disk.isReady();
    medium->isMounted->setValue(BaseType<bool>(mounted));
    medium->isReadOnly->setValue(BaseType<bool>(mounted && (disk.isReadOnly() || !QFileInfo(folder).isWritable())));
    medium->size->setValue(datatype::DataSize(mounted ? bytes(disk.bytesTotal()) : 0.0));
    medium->available->setValue(datatype::DataSize(mounted ? bytes(disk.bytesAvailable()) : 0.0));
}

void LocalStorage::startRefreshing()
{
    m_refresh.start(refreshInterval, this);
}

void LocalStorage::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_refresh.timerId())
        timerCallback();
    else
        Agent::timerEvent(event);
}

void LocalStorage::timerCallback()
{
    try {
        param::Transaction guard;
        Storage* medium = List::localDevice()->storage->internal();
        refresh(medium);
        guard.validateAndCommitOrCancel();
    } catch (const std::exception& e) {
        // The medium may have been taken away meanwhile; the next tick tries again.
        HLogger::debug(QStringLiteral("Exception received in zor::device::agent::LocalStorage::timerCallback ") +
                       QString::fromUtf8(e.what()));
    }
}

} // namespace zor::device::agent
