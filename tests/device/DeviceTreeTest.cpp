/*
 * Builds the device tree under a root of its own and checks what lands in it: the local device,
 * its emulated UTs, their values and their locks. The values come from hardware profiles, either
 * built in or read from the user's folder, which the fixture's temporary home keeps apart from the
 * real one. A test that writes a profile or registers a device does so before build(), because
 * build() fills the tree. Parameter values are read under a param::Transaction. Tests that loop
 * over profiles call TearDown() themselves, so that each case starts without a tree.
 */
#include "device/DeviceTestUtil.h"

#include "device/Device.h"
#include "device/List.h"
#include "device/UT.h"
#include "hcl/Emu.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/Exception.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zor::device;
using zor::device::test::DeviceTree;

namespace {

// Sorted so that the comparison does not depend on the order in which the UTs were added.
QStringList utNames(const Device* device)
{
    QStringList names;
    const UtList& uts = *device->ut;
    for (const UT* ut : uts.children())
        names << ut->objectName();
    names.sort();
    return names;
}

// A registered device that reports a type text of its choice.
class KindDevice : public zor::hcl::Emu
{
public:
    // The hardware model is fixed to "tarnwing" whatever the kind, so tests can tell apart what
    // follows from the model and what follows from the type text.
    KindDevice(const QString& name, const QString& kind)
        : Emu(name, QStringLiteral("tarnwing"))
        , m_kind(kind)
    {}
    QString type() const override { return m_kind; }

private:
    const QString m_kind;
};

} // namespace

TEST(DeviceListTest, localDeviceBeforeCreateThrows)
{
    // A try block rather than EXPECT_THROW, because the message is compared too. No fixture is
    // used: the point is the state before any list exists.
    try {
        List::localDevice();
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No local device exist"));
    }
}

TEST_F(DeviceTree, startUpFillsFourLockedEmulatedUts)
{
    build();
    zor::param::Transaction guard;
    Device* local = List::localDevice();
    EXPECT_EQ(local->objectName(), QStringLiteral("local"));
    EXPECT_TRUE(local->isLocal->get().value());
    // The names are in text order, so 16128 comes before 1664.
    EXPECT_EQ(utNames(local), (QStringList{"emu-arvix16128", "emu-arvix1664", "emu-arvixplus", "emu-tarnwing"}));
    const UtList& uts = *local->ut;
    for (const UT* ut : uts.children()) {
        SCOPED_TRACE(ut->objectName().toStdString());
        // A UT of the emulator is named "emu-" plus its hardware id, which the other tests rely on
        // when they look one up by name.
        EXPECT_EQ(QStringLiteral("emu-") + ut->hwId->get().value(), ut->objectName());
        EXPECT_EQ(ut->type->get(), zor::enums::Device::Type::EMULATOR);
        EXPECT_EQ(ut->firmwareVersion->get().value(), QStringLiteral("unknown"));
        EXPECT_EQ(ut->frameVersion->get().value(), 1u);
        EXPECT_EQ(ut->bucketSize->get().value(), 2.0);
        EXPECT_EQ(ut->bufferSize->get().value(), 67108864.0);
        EXPECT_TRUE(ut->isLocked());
    }
    UT* arvix1664 = (*local->ut)[QStringLiteral("emu-arvix1664")];
    EXPECT_EQ(arvix1664->pa->virtualChannelQty->get().value(), 64u);
    EXPECT_EQ((*local->ut)[QStringLiteral("emu-tarnwing")]->ut->maxDutyCycle->get().value(), 50.0);
    // The two trailing spaces are part of the value, so loading the profile must not trim it.
    EXPECT_EQ((*local->ut)[QStringLiteral("emu-arvix16128")]->productId->get().value(), QStringLiteral("140303  "));
}

TEST_F(DeviceTree, typeOfAUtFollowsTheTypeTextOfItsDevice)
{
    // The match is exact and case-sensitive: "tov" gives HARDWARE and "emu" gives EMULATOR, while
    // other texts, such as the empty one and "TOV", end up as OFFLINE.
    const struct
    {
        const char* name;
        const char* kind;
        zor::enums::Device::Type::E type;
    } cases[] = {{"rig-tov", "tov", zor::enums::Device::Type::HARDWARE},
                 {"rig-emu", "emu", zor::enums::Device::Type::EMULATOR},
                 {"rig-lab", "lab", zor::enums::Device::Type::OFFLINE},
                 {"rig-empty", "", zor::enums::Device::Type::OFFLINE},
                 {"rig-upper", "TOV", zor::enums::Device::Type::OFFLINE}};
    // Gone before the tree is torn down, so that they leave the registry themselves.
    std::vector<std::unique_ptr<KindDevice>> devices;
    // The devices have to exist before build(), which makes a UT for each of them under the
    // device's own name.
    for (const auto& c : cases)
        devices.push_back(std::make_unique<KindDevice>(QString::fromUtf8(c.name), QString::fromUtf8(c.kind)));
    build();
    zor::param::Transaction guard;
    UtList& uts = *List::localDevice()->ut;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UT* ut = uts[QString::fromUtf8(c.name)];
        EXPECT_EQ(ut->type->get(), c.type);
        // The hardware id comes from the model given to Emu, not from the type text.
        EXPECT_EQ(ut->hwId->get().value(), QStringLiteral("tarnwing"));
        EXPECT_TRUE(ut->isLocked());
    }
}

TEST_F(DeviceTree, lockedUtKeepsItsValues)
{
    build();
    zor::param::Transaction guard;
    UT* ut = (*List::localDevice()->ut)[QStringLiteral("emu-arvix1664")];
    // Writing to a locked UT is ignored without an exception: the gain stays at 84.5 instead of
    // becoming 1.0.
    ut->pa->gainMax->setValue(zor::datatype::Gain(1.0));
    EXPECT_EQ(ut->pa->gainMax->get().value(), 84.5);
}

TEST_F(DeviceTree, destroyClearsTheLocalDevice)
{
    build();
    List::destroy();
    list = nullptr;
    EXPECT_THROW(List::localDevice(), zor::Exception);
}

TEST_F(DeviceTree, listCanBeBuiltAgainAfterDestroy)
{
    build();
    List::destroy();
    // Uses the same root and the same name, so destroy() must have freed both the branch and the
    // single instance. Assigning list again lets TearDown() destroy the new one.
    list = List::create(root, QStringLiteral("dev"));
    zor::param::Transaction guard;
    EXPECT_EQ(List::localDevice()->ut->children().size(), 4);
}

TEST_F(DeviceTree, brokenUserProfileFallsBackToTheBuiltInOneAndLeavesNothingOfItself)
{
    // Documents that once crashed the XML parser, kept for the description's fuzz target.
    auto kept = [](const char* name) {
        QFile file(zor::test::fuzzInputsDir() + QStringLiteral("/regressions/ut_description/") + QLatin1String(name));
        // An unreadable file gives an empty array, which the assertion below turns into a failure
        // instead of an empty test case.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Both arrays must outlive the table, which only stores pointers into them.
    const QByteArray deep = kept("nested_26000_deep.xml");
    const QByteArray entities = kept("entity_4000_referenced_100000.xml");
    ASSERT_FALSE(deep.isEmpty() || entities.isEmpty());
    // In "fails late" and "bad values" the product id and the gain of 33 come before the part that
    // is refused. A loader that applied settings as it read them would leave those two behind, so
    // the whole document has to be dropped.
    const struct
    {
        const char* what;
        const char* text;
    } cases[] = {
        {"truncated", "<tarnwing><pa><gainMax leafValue="},
        {"fails late", "<!DOCTYPE NorrelParameters><tarnwing docrole=\"extended\" ver=\"2\">"
                       "<productId leafValue=\"LEFTOVER\"/><pa><gainMax leafValue=\"33\"/>"
                       "<features><item class=\"no::SuchClass\"/></features></pa></tarnwing>"},
        {"bad values", "<!DOCTYPE NorrelParameters><tarnwing docrole=\"extended\" ver=\"2\">"
                       "<productId leafValue=\"LEFTOVER\"/><pa><gainMax leafValue=\"33\"/>"
                       "<acqFreqsStr leafValue=\"75 MHz\"/></pa></tarnwing>"},
        {"nested 26000 deep", deep.constData()},
        {"entities", entities.constData()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is named after the hardware id, which ties it to emu-tarnwing. Truncate matters
        // because each case writes the same path.
        QFile broken(home.profileFolder() + QStringLiteral("/tarnwing.xml"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(c.text);
        // Closing flushes the text to disk before build() reads it.
        broken.close();
        build();
        {
            zor::param::Transaction guard;
            UT* ut = (*List::localDevice()->ut)[QStringLiteral("emu-tarnwing")];
            // 76.0 is the built-in gain; 33 would mean that part of the refused profile had been
            // kept.
            EXPECT_EQ(ut->pa->gainMax->get().value(), 76.0);
            EXPECT_EQ(ut->ut->maxDutyCycle->get().value(), 50.0);
            EXPECT_NE(ut->productId->get().value(), QStringLiteral("LEFTOVER"));
            EXPECT_NE(ut->pa->acqFreqsStr->get().value(), QStringLiteral("75 MHz"));
            EXPECT_TRUE(ut->isValid());
        }
        // Leaves list and root null and the hardware layer shut down, so the next case can build
        // again and gtest's own call after the test finds nothing left to free.
        TearDown();
    }
}

TEST_F(DeviceTree, userProfileWithNoSettingsFallsBackToTheBuiltInOneWithOneLogLine)
{
    // Both documents are well-formed XML but hold no setting, so it is the missing content and not
    // a parse error that must trigger the fallback.
    const struct
    {
        const char* what;
        const char* text;
    } cases[] = {
        {"own root, empty", "<!DOCTYPE NorrelParameters><tarnwing docrole=\"extended\" ver=\"2\"/>"},
        {"other root, text and a comment", "<profile> spare <!-- nothing --> </profile>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile empty(home.profileFolder() + QStringLiteral("/tarnwing.xml"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        empty.write(c.text);
        empty.close();
        const int level = HLogger::runTimeLevel();
        // The fallback line still has to appear with the level at Error. The old level is put back
        // right after the capture, as it is shared by the whole process.
        HLogger::setRunTimeLevel(HLogger::Error);
        // The capture surrounds build() alone, so the count below covers just the messages of one
        // start-up.
        testing::internal::CaptureStderr();
        build();
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        HLogger::setRunTimeLevel(level);
        // Counted rather than searched for, so that reporting the same profile twice fails as
        // well.
        EXPECT_EQ(log.count(QStringLiteral("the built-in profile is used")), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("\"tarnwing\""))) << log.toStdString();
        {
            zor::param::Transaction guard;
            UT* ut = (*List::localDevice()->ut)[QStringLiteral("emu-tarnwing")];
            EXPECT_EQ(ut->pa->gainMax->get().value(), 76.0);
            EXPECT_EQ(ut->ut->maxDutyCycle->get().value(), 50.0);
        }
        TearDown();
    }
}

TEST_F(DeviceTree, userProfileReplacesTheBuiltInOne)
{
    QFile own(home.profileFolder() + QStringLiteral("/tarnwing.xml"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("<!DOCTYPE NorrelParameters><tarnwing docrole=\"extended\" ver=\"2\"><pa><gainMax leafValue=\"33\"/></pa>"
              "</tarnwing>");
    own.close();
    build();
    zor::param::Transaction guard;
    // 33.0 comes from the user's file; the built-in profile would give 76.0.
    EXPECT_EQ((*List::localDevice()->ut)[QStringLiteral("emu-tarnwing")]->pa->gainMax->get().value(), 33.0);
}

TEST_F(DeviceTree, typePathsOfListAndDevice)
{
    build();
    // The path runs from the base class to the most derived one, and the list's path includes its
    // template base with the element type.
    EXPECT_EQ(list->typePath(),
              QStringLiteral("[QObject][Param][param::ParamList][param::ParamListT<device::Device>][device::List]"));
    EXPECT_EQ(List::localDevice()->typePath(), QStringLiteral("[QObject][Param][device::Device]"));
}

TEST_F(DeviceTree, hostnameIsLockedAndEndsInLocal)
{
    build();
    zor::param::Transaction guard;
    Device* local = List::localDevice();
    // The name depends on the machine, so only its ending is checked and the full text is
    // remembered for the comparison after the refused write.
    const QString before = local->hostname->get().value();
    EXPECT_TRUE(before.endsWith(QStringLiteral(".local")));
    local->hostname->setValue(zor::BaseType<QString>(QStringLiteral("other")));
    EXPECT_EQ(local->hostname->get().value(), before);
}

TEST(DeviceTest, onlyTheDeviceNamedLocalIsLocal)
{
    zor::param::Transaction guard;
    // Made without a tree, so the name alone decides. Both devices are declared after the guard
    // and are therefore destroyed while the transaction is still open.
    Device local(nullptr, QStringLiteral("local"));
    Device other(nullptr, QStringLiteral("remote"));
    EXPECT_TRUE(local.isLocal->get().value());
    EXPECT_FALSE(other.isLocal->get().value());
}

TEST_F(DeviceTree, brightnessPreferenceStandsForTheLocalDevicesFirstBacklight)
{
    build();
    zor::param::Transaction guard;
    // addNamedChild() returns a more general type. The static_cast is unchecked and relies on
    // backlight holding Percent leaves.
    auto* backlight = static_cast<zor::param::LeafT<zor::datatype::Percent>*>(
        List::localDevice()->backlight->addNamedChild(QStringLiteral("screen")));
    // Created after the backlight, so that there is a first one for the brightness preference to
    // stand for.
    auto* prefs = new zor::param::Prefs(root, QStringLiteral("prefs"));
    ASSERT_NE(prefs->brightness(), nullptr);
    EXPECT_EQ(prefs->brightness()->target(), backlight);
    // Deleted here, under the guard, because TearDown() destroys the device list before the root;
    // left to the root, the preferences would outlive the backlight they refer to.
    delete prefs;
}
