/*
 * Supplies the text of the low-space warning for the recording medium that the inspection
 * configuration selects. The rule depends on that selection and on the ready state, and messages
 * reads the free space afresh at each call.
 */
#include "config/file/RecordingDevice.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "device/Storage.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

RecordingDevice::RecordingDevice(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    Inspection& inspection = configuration().inspection();
    addDependency(&inspection.recordingDeviceReady);
    addDependency(&inspection);
}

RecordingDevice::~RecordingDevice() = default;

QStringList RecordingDevice::messages() const
{
    param::Transaction guard;
    const device::Storage* storage = nullptr;
    try {
        storage = configuration().inspection().recordingDevice.item();
    } catch (const param::ChildNotFoundException&) {
        // A selected device that is not in the tree gives no message instead of an error.
        return QStringList();
    }
    if (!storage)
        return QStringList();
    // Bytes to units of 1048576: 52428800 bytes are shown as 50.0.
    const double megabytes = storage->available->get().value() / 1048576.0;
    return {QCoreApplication::translate(
                "RecordingDevice",
                "Recording device is running low on disk space (%1 Mbytes available). Consider using another device.")
                .arg(megabytes, 0, 'f', 1)};
}

} // namespace zor::config
