#pragma once

#include "ptwutils/lib/Exception.h"

#include <QString>

namespace zor::hcl {

// hold() on a device that somebody holds already.
class DeviceHeldException : public zor::Exception
{
public:
    DeviceHeldException(const QString& device, const QString& holder);
};

} // namespace zor::hcl
