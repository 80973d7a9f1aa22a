#pragma once

#include "param/leaf/LeafT.h"
#include "param/Param.h"

#include <QNetworkInterface>

namespace zor::device {

// A network interface of a device; its display names follow the kind of interface its name tells.
class NetworkInterface : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::NetworkInterface, zor::param::Param)

public:
    NetworkInterface(param::Param* parent, const QString& name);

    // "Ethernet" for names beginning with "eth", "WiFi" for "wlan", else empty.
    static QString kindName(const NetworkInterface& item);
    // The first interface of the local device that is not a loopback interface, or null.
    static NetworkInterface* firstExternal();
    static bool hasWifi();
    static NetworkInterface* wifi();

    const QNetworkInterface& interface() const { return m_interface; }
    void setInterface(const QNetworkInterface& interface) { m_interface = interface; }

    param::LeafT<BaseType<QString>>* ip;
    param::LeafT<BaseType<QString>>* mask;
    param::LeafT<BaseType<QString>>* mac;
    param::LeafT<BaseType<bool>>* isUp;
    param::LeafT<BaseType<QString>>* name;

private:
    QNetworkInterface m_interface;
};

} // namespace zor::device
