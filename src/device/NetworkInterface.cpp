/*
 * Builds the leaves of one network interface and finds particular interfaces of the local device.
 * The constructor labels the address leaves by the kind read from the object name, while the
 * static lookups walk the local device's list in order. They go through List::localDevice(), so
 * they throw instead of returning null when there is no local device.
 */
#include "device/NetworkInterface.h"

#include "device/Device.h"
#include "device/List.h"

#include <QList>
#include <QPair>

namespace zor::device {

using param::LeafT;

NetworkInterface::NetworkInterface(param::Param* parent, const QString& objectName)
    : Param(parent, objectName)
{
    ip = new LeafT<BaseType<QString>>(this, QStringLiteral("IP"));
    mask = new LeafT<BaseType<QString>>(this, QStringLiteral("mask"));
    mac = new LeafT<BaseType<QString>>(this, QStringLiteral("MAC"));
    isUp = new LeafT<BaseType<bool>>(this, QStringLiteral("isUp"), false);
    name = new LeafT<BaseType<QString>>(this, QStringLiteral("name"));
    isUp->setUiName(QStringLiteral("Connected"));
    // An object named eth0 gets the label "Ethernet IP", one named wlan0 gets "WiFi IP".
    const QString kind = kindName(*this);
    ip->setUiName(kind + QStringLiteral(" IP"));
    mask->setUiName(kind + QStringLiteral(" Mask"));
    mac->setUiName(kind + QStringLiteral(" MAC"));
}

QString NetworkInterface::kindName(const NetworkInterface& item)
{
    static const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("eth"), QStringLiteral("Ethernet")},
        {QStringLiteral("wlan"), QStringLiteral("WiFi")},
    };
    const QString objectName = item.objectName();
    for (const auto& kind : kinds)
        if (objectName.startsWith(kind.first))
            return kind.second;
    return QString();
}

// Goes by the flags of the stored QNetworkInterface; an item that was never given one has no flags
// and so counts as external.
NetworkInterface* NetworkInterface::firstExternal()
{
    Device* local = List::localDevice();
    const Device::NetworkInterfaceList& items = *local->networkInterface;
    for (NetworkInterface* item : items.children())
        if (!(item->interface().flags() & QNetworkInterface::IsLoopBack))
            return item;
    return nullptr;
}

bool NetworkInterface::hasWifi()
{
    return wifi() != nullptr;
}

// Matches the object name alone, so a WiFi interface that is down is found too.
NetworkInterface* NetworkInterface::wifi()
{
    Device* local = List::localDevice();
    const Device::NetworkInterfaceList& items = *local->networkInterface;
    for (NetworkInterface* item : items.children())
        if (item->objectName().startsWith(QLatin1String("wlan")))
            return item;
    return nullptr;
}

} // namespace zor::device
