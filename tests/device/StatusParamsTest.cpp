/*
 * Exercises the parameters that describe a device's state: storage, network interfaces, power
 * supplies, fixed features, enum names and creation of items by type name. Most objects are built
 * bare with a null parent, while the tests on local interfaces call the fixture's build() first so
 * that List::localDevice() has a device to return. Where a test itself constructs or writes
 * parameters, it opens a Transaction beforehand and keeps it to the end. Derived values are read
 * back with get() inside that same transaction, so they must follow their inputs without waiting
 * for it to end.
 */
#include "device/DeviceTestUtil.h"

#include "device/Device.h"
#include "device/NetworkInterface.h"
#include "device/PowerSupplyList.h"
#include "device/Storage.h"
#include "param/ChildNotFoundException.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

using namespace zor::device;
using zor::param::Transaction;

TEST(StorageTest, lowDiskSpaceBelowOneHundredMebibytes)
{
    // The limit is 100 · 1024 · 1024 = 104857600 bytes and is exclusive: one byte less is low, the
    // limit itself is not. NaN compares false with any number, so an unknown size raises no
    // warning.
    const struct
    {
        double available;
        bool low;
    } cases[] = {{0, true},
                 {104857599, true},
                 {104857600, false},
                 {5e9, false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    Transaction guard;
    Storage storage(nullptr, QStringLiteral("Internal"), QStringLiteral("Internal storage"), false);
    EXPECT_EQ(storage.uiNameShort(), QStringLiteral("Internal storage"));
    for (const auto& c : cases) {
        storage.available->setValue(zor::datatype::DataSize(c.available));
        EXPECT_EQ(storage.lowDiskSpace->get().value(), c.low) << c.available;
    }
    EXPECT_EQ(storage.lowDiskSpace->typeName(), QStringLiteral("device::Storage::LowDiskSpace"));
}

TEST(NetworkInterfaceTest, displayNamesFollowTheKindOfInterface)
{
    // The name picks the prefix of the labels, and the match is case-sensitive: "Wlan0" is treated
    // like the unknown "usb0". Without a match the prefix is empty but its separating space stays,
    // hence " IP".
    const struct
    {
        const char* name;
        const char* ip;
        const char* mask;
        const char* mac;
    } cases[] = {{"wlan0", "WiFi IP", "WiFi Mask", "WiFi MAC"},
                 {"eth1", "Ethernet IP", "Ethernet Mask", "Ethernet MAC"},
                 {"usb0", " IP", " Mask", " MAC"},
                 {"Wlan0", " IP", " Mask", " MAC"}};
    Transaction guard;
    for (const auto& c : cases) {
        NetworkInterface item(nullptr, QString::fromUtf8(c.name));
        EXPECT_EQ(item.ip->uiNameShort(), QString::fromUtf8(c.ip)) << c.name;
        EXPECT_EQ(item.mask->uiNameShort(), QString::fromUtf8(c.mask)) << c.name;
        EXPECT_EQ(item.mac->uiNameShort(), QString::fromUtf8(c.mac)) << c.name;
        EXPECT_EQ(item.isUp->uiNameShort(), QStringLiteral("Connected"));
    }
}

TEST(NetworkInterfaceTest, lookupsWithoutLocalDeviceThrow)
{
    // No device tree exists here. A missing local device is reported by an exception, unlike a
    // device without WiFi, for which wifi() returns null and hasWifi() false.
    EXPECT_THROW(NetworkInterface::firstExternal(), zor::Exception);
    EXPECT_THROW(NetworkInterface::hasWifi(), zor::Exception);
}

// The base supplies build(), which has to run before List::localDevice() is dereferenced.
class LocalInterfacesTest : public zor::device::test::DeviceTree
{
};

TEST_F(LocalInterfacesTest, wifiAndExternalLookups)
{
    build();
    Transaction guard;
    auto& interfaces = *List::localDevice()->networkInterface;
    interfaces.addNamedChild(QStringLiteral("eth0"));
    // Only eth0 exists at this point; the same two calls must change their answer once wlan0 is
    // added below.
    EXPECT_FALSE(NetworkInterface::hasWifi());
    EXPECT_EQ(NetworkInterface::wifi(), nullptr);
    // An interface whose system object is unknown counts as external.
    EXPECT_EQ(NetworkInterface::firstExternal()->objectName(), QStringLiteral("eth0"));
    auto* wlan = interfaces.addNamedChild(QStringLiteral("wlan0"));
    EXPECT_TRUE(NetworkInterface::hasWifi());
    EXPECT_EQ(NetworkInterface::wifi(), wlan);
}

TEST_F(LocalInterfacesTest, loopbackInterfaceIsNotExternal)
{
    // A default-constructed QNetworkInterface is invalid, so isValid() after the loop tells
    // whether the machine has a loopback at all.
    QNetworkInterface loopback;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.flags() & QNetworkInterface::IsLoopBack)
            loopback = i;
    if (!loopback.isValid())
        GTEST_SKIP() << "no loopback interface";
    build();
    Transaction guard;
    auto& interfaces = *List::localDevice()->networkInterface;
    // Attaching the system object is what lets the lookup see the loopback flag; without one, the
    // child would count as external.
    static_cast<NetworkInterface*>(interfaces.addNamedChild(QStringLiteral("lo")))->setInterface(loopback);
    EXPECT_EQ(NetworkInterface::firstExternal(), nullptr);
    // The loopback child was added first, so the search has to pass over it and go on to eth0.
    interfaces.addNamedChild(QStringLiteral("eth0"));
    EXPECT_EQ(NetworkInterface::firstExternal()->objectName(), QStringLiteral("eth0"));
}

TEST(PowerSupplyTest, listPositionsAndLinePower)
{
    Transaction guard;
    PowerSupplyList list(nullptr, QStringLiteral("powerSupply"));
    // On an empty list the missing line supply is an exception, not an answer of "offline".
    EXPECT_THROW(list.isLinePowerOnline(), zor::param::ChildNotFoundException);
    auto* line = static_cast<PowerSupply*>(list.addNamedChild(QStringLiteral("line")));
    list.addNamedChild(QStringLiteral("battery1"));
    EXPECT_EQ(list.linePower(), line);
    EXPECT_EQ(list.firstBattery()->objectName(), QStringLiteral("battery1"));
    // One line supply and one battery are present, so a request for a second battery has nothing
    // to return and throws.
    EXPECT_THROW(list.secondBattery(), zor::param::ChildNotFoundException);
    // A new supply reads as offline until its online parameter is set; the list then gives the new
    // state with no further call.
    EXPECT_FALSE(list.isLinePowerOnline());
    line->online->setValue(zor::BaseType<bool>(true));
    EXPECT_TRUE(list.isLinePowerOnline());
    EXPECT_EQ(line->percentage->uiNameShort(), QStringLiteral("Remaining Charge"));
    EXPECT_EQ(line->energyRate->uiNameShort(), QStringLiteral("Energy Rate"));
    EXPECT_EQ(line->typePath(), QStringLiteral("[QObject][Param][device::PowerSupply]"));
}

TEST(FeaturesTest, fixedFeaturesAreSetAndLocked)
{
    Transaction guard;
    Device device(nullptr, QStringLiteral("local"));
    EXPECT_TRUE(device.features->hasVGAPort->get().value());
    EXPECT_EQ(device.features->nbBatteries->get().value(), 2u);
    // Writes to these locked features are dropped without an exception: after false and 5, the
    // reads below still give true and 2.
    device.features->hasVGAPort->setValue(zor::BaseType<bool>(false));
    device.features->nbBatteries->setValue(zor::BaseType<unsigned int>(5u));
    EXPECT_TRUE(device.features->hasVGAPort->get().value());
    EXPECT_EQ(device.features->nbBatteries->get().value(), 2u);
}

TEST(DeviceEnumsTest, namesOfDeviceEnums)
{
    // Pins the position of names in the list, so inserting a state before one of them makes the
    // test fail.
    EXPECT_EQ(zor::enums::Device::BatteryState::strings.list().at(1), QStringLiteral("Charging"));
    EXPECT_EQ(zor::enums::Device::BatteryState::strings.list().at(7), QStringLiteral("Absent"));
    EXPECT_EQ(zor::enums::Device::Type::strings.list().at(2), QStringLiteral("Offline"));
}

TEST(DeviceFactoryTest, statusItemsAreCreatedByName)
{
    Transaction guard;
    PowerSupplyList supplies(nullptr, QStringLiteral("p"));
    // The dynamic_cast proves the concrete class: a child of another type would give null.
    EXPECT_TRUE(dynamic_cast<PowerSupply*>(supplies.addNamedChild("x", "device::PowerSupply")));
    Device::NetworkInterfaceList interfaces(nullptr, QStringLiteral("n"));
    EXPECT_TRUE(dynamic_cast<NetworkInterface*>(interfaces.addNamedChild("eth0", "device::NetworkInterface")));
    Device::StorageList storage(nullptr, QStringLiteral("s"));
    EXPECT_THROW(storage.internal(), zor::param::ChildNotFoundException);
}
