#pragma once

#include "device/Agent.h"

#include <QBasicTimer>
#include <QString>

namespace zor::device {
class Storage;
}

namespace zor::device::agent {

// Gives the local device of a desktop machine its "Internal" storage: a folder under the user's data location,
// where recordings and adopted configurations go, with the free space of the disk that holds it.
class LocalStorage : public Agent
{
    Q_OBJECT

public:
    // How often the free space is read again (ms), so that a long recording sees the disk fill.
    static constexpr int refreshInterval = 10000;

    explicit LocalStorage(QObject* parent);
    void populate() override;

    // Adds "Internal" to the local device on the folder, created when missing; answers the new medium.
    static Storage* addInternal(const QString& folder);
    // The user's data location of the application, where the internal storage is mounted.
    static QString defaultFolder();
    // Reads size, free space, read-only and mounted state of the disk under the medium's mount point again.
    static void refresh(Storage* medium);

public Q_SLOTS:
    void timerCallback() override;
    void timerEvent(QTimerEvent* event) override;

private Q_SLOTS:
    void startRefreshing();

private:
    QBasicTimer m_refresh;
};

} // namespace zor::device::agent
