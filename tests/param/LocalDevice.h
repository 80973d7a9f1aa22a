#pragma once

#include "param/leaf/LeafT.h"
#include "param/list/ParamListT.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QString>

namespace zor::param::testkit {

// The part of the device tree that the preferences read: "dev", its device "local" and that device's list
// "backlight" (empty), under a root of the caller's; gone again with this object.
class LocalDevice
{
public:
    explicit LocalDevice(Param* root)
    {
        Transaction guard;
        m_dev = new Param(root, devName);
        local = new Param(m_dev, QStringLiteral("local"));
        backlight = new ParamListT<LeafT<datatype::Percent>>(local, QStringLiteral("backlight"));
    }
    ~LocalDevice()
    {
        Transaction guard;
        delete m_dev;
    }
    LocalDevice(const LocalDevice&) = delete;
    LocalDevice& operator=(const LocalDevice&) = delete;

    Param* local;
    ParamListT<LeafT<datatype::Percent>>* backlight;

private:
    Param* m_dev;
};

} // namespace zor::param::testkit
