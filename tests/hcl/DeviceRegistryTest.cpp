/*
 * Tests the device registry, the holding of a device, its change signals and the lookup of
 * hardware profiles. Tests that use the built-in emulators bracket their work with init and
 * cleanup, which are counted, so each init needs its cleanup or the registry lives on into the
 * next test. Others construct Emu objects directly, which enter the registry by themselves and
 * leave it when destroyed. HomeFolder and CriticalCapture swap process-wide state, the HOME
 * variable and Qt's message handler, and put it back when they go out of scope.
 */
#include "hcl/Device.h"

#include "hcl/DeviceHeldException.h"
#include "hcl/Emu.h"
#include "hcl/Hcl.h"
#include "ptwutils/lib/Exception.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using zor::hcl::Device;
using zor::hcl::Emu;

namespace {

// Kept outside the class because Qt takes a plain function as message handler, which cannot carry
// an object.
QStringList criticalLines;

// Messages of other types are dropped, not passed on to the previous handler.
void collectCriticals(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg)
        criticalLines << message;
}

// Critical lines written through Qt's message output while it lives.
class CriticalCapture
{
public:
    // Starts with an empty list that all captures share, so a second capture made while one lives
    // would clear the first one's lines.
    CriticalCapture()
    {
        criticalLines.clear();
        m_previous = qInstallMessageHandler(&collectCriticals);
    }
    ~CriticalCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return criticalLines; }

private:
    QtMessageHandler m_previous;
};

// A home folder of its own, so that the user's profile folder is a temporary one.
class HomeFolder
{
public:
    HomeFolder()
        : m_previous(qgetenv("HOME"))
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
    }
    // Runs before the members are destroyed, so HOME is restored before the temporary folder is
    // removed.
    ~HomeFolder() { qputenv("HOME", m_previous); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Sorted, so that comparisons do not depend on the registry's own order.
QStringList registeredNames()
{
    QStringList names = zor::hcl::devices().keys();
    names.sort();
    return names;
}

} // namespace

TEST(DeviceRegistryTest, initRegistersOneEmulatorPerBuiltInProfile)
{
    HomeFolder home;
    zor::hcl::init();
    EXPECT_EQ(registeredNames(), (QStringList{"emu-arvix16128", "emu-arvix1664", "emu-arvixplus", "emu-tarnwing"}));
    for (auto it = zor::hcl::devices().cbegin(); it != zor::hcl::devices().cend(); ++it) {
        EXPECT_EQ(it.value()->objectName(), it.key());
        // The registry key is the profile name behind a prefix: profile "arvix1664" gives
        // "emu-arvix1664".
        EXPECT_EQ(QStringLiteral("emu-") + it.value()->hwProfile(), it.key());
        EXPECT_EQ(it.value()->type(), "emu");
        EXPECT_EQ(it.value()->memorySize(), 67108864u);
        EXPECT_EQ(it.value()->activeChannelQty(), it.key() == "emu-arvixplus" ? 32 : 16);
        EXPECT_EQ(it.value()->firmwareVersion(), "unknown");
        EXPECT_FALSE(zor::hcl::hwProfile(*it.value()).isEmpty());
    }
    zor::hcl::cleanup();
    EXPECT_TRUE(zor::hcl::devices().isEmpty());
    EXPECT_FALSE(zor::hcl::isInitialized());
}

// Two inits need two cleanups: the second init keeps the same device objects, the first cleanup
// changes nothing visible, and the last one destroys the devices.
TEST(DeviceRegistryTest, nestedInitAndCleanupCount)
{
    zor::hcl::init();
    // A QPointer turns null when its object is destroyed, which lets the end of the test see the
    // deletion without touching a dangling pointer.
    QPointer<Device> first = zor::hcl::devices().value("emu-arvix1664");
    zor::hcl::init();
    EXPECT_EQ(zor::hcl::devices().size(), 4);
    EXPECT_EQ(zor::hcl::devices().value("emu-arvix1664"), first.data());
    zor::hcl::cleanup();
    EXPECT_TRUE(zor::hcl::isInitialized());
    EXPECT_EQ(zor::hcl::devices().size(), 4);
    EXPECT_FALSE(first.isNull());
    zor::hcl::cleanup();
    EXPECT_FALSE(zor::hcl::isInitialized());
    EXPECT_TRUE(zor::hcl::devices().isEmpty());
    EXPECT_TRUE(first.isNull());
}

// The refusal does not depend on who asks: "A" cannot hold again what "A" already holds, and the
// exception names the current holder.
TEST(DeviceHolderTest, aHeldDeviceRefusesEveryFurtherHold)
{
    Emu device("emu-arvix1664", "arvix1664");
    QSignalSpy holder(&device, &Device::holderChanged);
    device.hold("A");
    ASSERT_EQ(holder.count(), 1);
    EXPECT_EQ(holder.at(0).at(0).toString(), "A");
    EXPECT_TRUE(device.isHeld());
    try {
        device.hold("A");
        ADD_FAILURE() << "no exception";
    } catch (const zor::hcl::DeviceHeldException& failure) {
        EXPECT_EQ(failure.message(), "Device 'emu-arvix1664' is currently held by 'A'");
        EXPECT_EQ(failure.severity(), 4);
    }
    EXPECT_EQ(device.holder(), "A");
    device.release();
    EXPECT_FALSE(device.isHeld());
    device.hold("B");
    EXPECT_EQ(device.holder(), "B");
    // Hold by "A", release and hold by "B" make three signals; the refused hold added none.
    EXPECT_EQ(holder.count(), 3);
}

// A new device is unheld, idle and has its pulsers enabled, so setting those same values must not
// signal; each real change afterwards signals once.
TEST(DeviceHolderTest, unchangedValuesSignalNothing)
{
    Emu device("emu-x", "x");
    QSignalSpy holder(&device, &Device::holderChanged);
    QSignalSpy status(&device, &Device::statusChanged);
    QSignalSpy pulsers(&device, &Device::pulsersEnabledChanged);
    device.release();
    device.setStatus(Device::Idle);
    device.setPulsersEnabled(true);
    EXPECT_EQ(holder.count() + status.count() + pulsers.count(), 0);
    device.setPulsersEnabled(false);
    device.setStatus(Device::Stopping);
    EXPECT_EQ(pulsers.count(), 1);
    EXPECT_EQ(status.count(), 1);
    // Reads through Qt's property system, so the status must also be reachable there under its
    // name and enum type.
    EXPECT_EQ(device.property("status").value<Device::Status>(), Device::Stopping);
    device.setStatus(Device::Idle);
}

// The later device takes over the shared name. Deleting the older one must therefore check that
// the entry is its own before removing it, or the newer device would vanish from the registry.
TEST(DeviceRegistryTest, aNewerDeviceOfTheSameNameKeepsItsEntry)
{
    auto* older = new Emu("emu-twin", "twin");
    auto* newer = new Emu("emu-twin", "twin");
    EXPECT_EQ(zor::hcl::devices().value("emu-twin"), newer);
    delete older;
    EXPECT_EQ(zor::hcl::devices().value("emu-twin"), newer);
    delete newer;
    EXPECT_FALSE(zor::hcl::devices().contains("emu-twin"));
}

// The registry holds the four emulators here, so the failure comes from none of them counting as
// hardware, not from an empty list.
TEST(DeviceRegistryTest, firstHwDeviceFailsWithOnlyEmulators)
{
    zor::hcl::init();
    // Installed after init, so that critical lines from the setup are not counted.
    CriticalCapture log;
    try {
        zor::hcl::firstHwDevice();
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& failure) {
        EXPECT_EQ(failure.message(), "firstHwDevice Could not find real HW in HCL's list");
        EXPECT_EQ(failure.severity(), 4);
    }
    // The inner quotes are part of the line, as QDebug writes a QString in quotes.
    EXPECT_EQ(log.lines(), QStringList{"\"firstHwDevice Could not find real HW in HCL's list\""});
    zor::hcl::cleanup();
}

TEST(HardwareProfileTest, userFolderOverridesTheBuiltInProfile)
{
    HomeFolder home;
    zor::hcl::init();
    EXPECT_EQ(zor::hcl::userProfileFolder(), home.path() + "/hcl/hwprofiles");
    // Read while the temporary home has no profile folder yet, so this is the built-in text.
    const QByteArray builtIn = zor::hcl::hwProfile("arvix1664");
    EXPECT_TRUE(builtIn.startsWith("<?xml"));

    ASSERT_TRUE(QDir().mkpath(zor::hcl::userProfileFolder()));
    QFile user(zor::hcl::userProfileFolder() + "/arvix1664.xml");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("<param name=\"user\"/>\n");
    user.close();
    // The user's file appeared after init and after a first read of this profile, so the lookup
    // must go to the folder on each call and not keep earlier bytes.
    EXPECT_EQ(zor::hcl::hwProfile("arvix1664"), QByteArray("<param name=\"user\"/>\n"));
    EXPECT_EQ(zor::hcl::hwProfile("arvixplus"), zor::hcl::hwProfile("arvixplus"));
    // A profile without a user file still comes from the built-in set, even though the user folder
    // now exists.
    EXPECT_FALSE(zor::hcl::hwProfile("arvixplus").isEmpty());
    zor::hcl::cleanup();
}

// A missing profile is reported by empty bytes and a log line, not by an exception.
TEST(HardwareProfileTest, unknownProfileGivesEmptyBytesAndOneCriticalLine)
{
    HomeFolder home;
    zor::hcl::init();
    CriticalCapture log;
    EXPECT_TRUE(zor::hcl::hwProfile("nosuch").isEmpty());
    // ASSERT stops the test here if there is no line, since at(0) below needs one.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().at(0).startsWith("hwProfile \"nosuch\" \":/hwprofiles/nosuch.xml\" \""))
        << qPrintable(log.lines().at(0));
    zor::hcl::cleanup();
}

TEST(HardwareProfileTest, layerVersions)
{
    EXPECT_EQ(zor::hcl::frameVersion(), 1);
    EXPECT_TRUE(zor::hcl::version().startsWith("v"));
    EXPECT_EQ(zor::hcl::version(), zor::hcl::version());
}

// List equality also checks the order, which matters because the position in the array selects the
// name: index 0 is "50_MSPS" and index 5 is "200_MSPS".
TEST(HclConstantsTest, sampleRateNamesFollowTheClockFrequencyCodes)
{
    const QStringList names(std::begin(zor::hcl::sampleRateNames), std::end(zor::hcl::sampleRateNames));
    EXPECT_EQ(names, (QStringList{"50_MSPS", "62_5_MSPS", "65_MSPS", "100_MSPS", "125_MSPS", "200_MSPS"}));
}
