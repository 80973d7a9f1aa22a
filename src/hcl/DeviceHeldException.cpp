/*
 * Builds the message from the device and holder names and classes it as StorageError.
 */
#include "hcl/DeviceHeldException.h"

namespace zor::hcl {

DeviceHeldException::DeviceHeldException(const QString& device, const QString& holder)
    : zor::Exception(QStringLiteral("Device '%1' is currently held by '%2'").arg(device, holder), StorageError)
{}

} // namespace zor::hcl
