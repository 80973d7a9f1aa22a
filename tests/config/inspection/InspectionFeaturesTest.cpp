/*
 * Tests the device feature selections of an inspection, with damping as the example, and the
 * channel quantities read from the hardware. A selection is offered according to the circuits that
 * the probes and scans use, and its setting is stored with the configuration unless the feature is
 * volatile. A change of setting passes through dampingWatcher to its dependents, which a counting
 * Listener makes visible. Changes mostly go through committed(), and reads open their own
 * Transaction.
 */
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/InspectionDevFeatSel.h"
#include "config/inspection/InspectionFeatSettingSel.h"
#include "param/ParamDoc.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Type = zor::enums::Device::Type::E;

namespace {

// Counts the notifications of the parameters it depends on.
class Listener : public Param
{
public:
    Listener(Param* parent, Param* watched)
        : Param(parent, QStringLiteral("listener"))
    {
        // Opened here although listen() already holds one, so the constructor does not rely on its
        // caller for a transaction.
        Transaction guard;
        addDependency(watched);
    }
    void notifyDependencyAffected(const Param* dependency) override
    {
        ++count;
        // The base handler still runs, so counting does not replace the normal handling of a
        // notification.
        Param::notifyDependencyAffected(dependency);
    }
    int count = 0;
};

InspectionFeatSettingSel* damping(Inspection& inspection)
{
    Transaction guard;
    // The cast gives null for an entry of another type. Callers that use the result directly rely
    // on their set-up to offer a damping feature with settings.
    return dynamic_cast<InspectionFeatSettingSel*>(inspection.deviceFeaturesSelections()[QStringLiteral("damping")]);
}

// A conventional set-up on the tarnwing emulator, whose conventional circuit has a damping feature.
class InspectionFeaturesTest : public ::testing::Test
{
protected:
    void SetUp() override { setUp(config, {"config::ProbeMono"}, {"config::Conventional"}); }

    void TearDown() override
    {
        Transaction guard;
        // The listener's parent is config and it depends on the inspection's watcher, so it is
        // deleted here, before the fixture's members and the open file go. In tests that never
        // call listen() the pointer is null and the delete does nothing.
        delete listener;
    }

    void listen()
    {
        Transaction guard;
        // Created on request and not in SetUp, so that count starts at zero after any changes a
        // test makes first.
        listener = new Listener(&config, config.inspection().dampingWatcher);
    }

    const OpenFile open{QStringLiteral("file1"), QStringLiteral("lumet")};
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
    Listener* listener = nullptr;
};

} // namespace

TEST_F(InspectionFeaturesTest, selectionsHoldOnlyTheDampingFeaturesOfTheMode)
{
    {
        // The block ends this reading transaction before setUp changes the probes and scans.
        Transaction guard;
        EXPECT_EQ(inspection.deviceFeaturesSelections().selectionsByName(),
                  (QHash<QString, QString>{{"damping", "_50_OHM"}}));
        ASSERT_NE(damping(inspection), nullptr);
        EXPECT_EQ(damping(inspection)->widgetProperties(), Param::WP_PLAYMODE_ENABLED);
    }
    // Phased array only: the conventional circuit's damping is not offered.
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Transaction guard;
    EXPECT_TRUE(inspection.deviceFeaturesSelections().selectionsByName().isEmpty());
}

TEST_F(InspectionFeaturesTest, anotherDampingSettingNotifiesTheWatchersDependentsOnce)
{
    listen();
    ASSERT_TRUE(committed([&] { damping(inspection)->setValue(QStringLiteral("_400_OHM")); }));
    EXPECT_EQ(listener->count, 1);
    // Setting the same value again returns false and leaves the count at 1, although the
    // transaction itself commits.
    ASSERT_TRUE(committed([&] { EXPECT_FALSE(damping(inspection)->setValue(QStringLiteral("_400_OHM"))); }));
    EXPECT_EQ(listener->count, 1);
    ASSERT_TRUE(committed([&] { damping(inspection)->setValue(QStringLiteral("_50_OHM")); }));
    EXPECT_EQ(listener->count, 2);
}

TEST_F(InspectionFeaturesTest, aNotificationWithoutAnotherDampingSettingPassesNothingOn)
{
    // This change comes before listen(), so it is not counted. The setting then stays at _400_OHM
    // for the rest of the test.
    ASSERT_TRUE(committed([&] { damping(inspection)->setValue(QStringLiteral("_400_OHM")); }));
    listen();
    ASSERT_TRUE(committed([&] {
        // The watcher is notified directly, then an unrelated voltage changes. Neither step alters
        // the damping setting, so the count must stay at zero.
        inspection.dampingWatcher->notifyDependencyAffected(&inspection.deviceFeaturesSelections());
        inspection.voltageMono.setValue(zor::datatype::ElectricPotential(90));
    }));
    EXPECT_EQ(listener->count, 0);
}

TEST_F(InspectionFeaturesTest, anEmptyDampingSettingNeverNotifies)
{
    // Kept in scope for the whole test, since the inspection's device setting names this unit.
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("tarnwing"), Type::OFFLINE);
    ASSERT_TRUE(committed([&] {
        // The feature gets no settings below it, so the selection exists under its name but has an
        // empty value.
        offline.ut->ut->features->addNamedChild(QStringLiteral("damping"));
        inspection.device.setValue(QStringLiteral("file_rec_001"));
    }));
    listen();
    {
        Transaction guard;
        ASSERT_TRUE(inspection.deviceFeaturesSelections().selectionsByName().contains("damping"));
        EXPECT_TRUE(inspection.deviceFeaturesSelections().selectionsByName().value("damping").isEmpty());
    }
    ASSERT_TRUE(committed([&] { inspection.voltageMono.setValue(zor::datatype::ElectricPotential(90)); }));
    {
        Transaction guard;
        // The direct call makes sure that the watcher is notified at least once, whether or not
        // the voltage change reached it.
        inspection.dampingWatcher->notifyDependencyAffected(&inspection.deviceFeaturesSelections());
        // The count is read after this commit, so a notification sent while committing would be
        // seen too.
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(listener->count, 0);
}

TEST_F(InspectionFeaturesTest, aVolatileFeaturesChoiceIsNotStored)
{
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("tarnwing"), Type::OFFLINE);
    // Kept outside the lambda because a later commit makes this same feature volatile.
    zor::device::UT::Feature* feature = nullptr;
    ASSERT_TRUE(committed([&] {
        // The cast is unchecked and relies on the children of features being Feature objects.
        feature = static_cast<zor::device::UT::Feature*>(offline.ut->ut->features->addNamedChild("damping"));
        feature->settings().addNamedChild(QStringLiteral("_50_OHM"));
        feature->settings().addNamedChild(QStringLiteral("_400_OHM"));
        inspection.device.setValue(QStringLiteral("file_rec_001"));
    }));
    ASSERT_TRUE(committed([&] { damping(inspection)->setValue(QStringLiteral("_400_OHM")); }));
    // Shows that the choice is written while the feature is not volatile; without this, the
    // missing tag below would prove nothing.
    EXPECT_TRUE(savedXml(config).contains("<damping leafValue=\"_400_OHM\"/>"));
    ASSERT_TRUE(committed([&] { feature->isVolatile->setValue(zor::BaseType<bool>(true)); }));
    EXPECT_FALSE(savedXml(config).contains("<damping"));
}

TEST_F(InspectionFeaturesTest, channelQuantitiesFollowTheHardware)
{
    {
        Transaction guard;
        const unsigned expected = localUts()[QStringLiteral("emu-tarnwing")]->pa->activeChannelQty->get().value();
        EXPECT_EQ(inspection.paAllowedActiveChannelQty->get().value(), expected);
        // The get() above has brought the value up to date, so it is no longer dirty.
        EXPECT_FALSE(inspection.paAllowedActiveChannelQty->isDirty());
        EXPECT_EQ(inspection.paAllowedVirtualChannelQty->get().value(), 128u);
    }
    Transaction guard;
    inspection.device.setValue(QStringLiteral("no-such-device"));
    // With an unknown device the active quantity falls back to 1 and stays dirty even after being
    // read, while the virtual quantity is 128 in both situations.
    EXPECT_EQ(inspection.paAllowedActiveChannelQty->get().value(), 1u);
    EXPECT_TRUE(inspection.paAllowedActiveChannelQty->isDirty());
    EXPECT_EQ(inspection.paAllowedVirtualChannelQty->get().value(), 128u);
    // Takes back the unknown device name, which was needed just for these checks.
    Transaction::cancel();
}

TEST(InspectionFeaturesModeTest, theModeDecidesWhoseDampingIsOffered)
{
    const OpenFile open(QStringLiteral("modeFile"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvixplus"), Type::OFFLINE);
    zor::device::UT::Feature* paDamping = nullptr;
    zor::device::UT::Feature* utDamping = nullptr;
    ASSERT_TRUE(committed([&] {
        paDamping = static_cast<zor::device::UT::Feature*>(offline.ut->pa->features->addNamedChild("damping"));
        // The phased-array feature gets one setting and the conventional one gets two, so the two
        // lists differ in content as well as in address.
        paDamping->settings().addNamedChild(QStringLiteral("_25_OHM"));
        utDamping = static_cast<zor::device::UT::Feature*>(offline.ut->ut->features->addNamedChild("damping"));
        utDamping->settings().addNamedChild(QStringLiteral("_50_OHM"));
        utDamping->settings().addNamedChild(QStringLiteral("_400_OHM"));
    }));
    const struct
    {
        QStringList probes, scans;
        zor::device::UT::Feature* offered;
    } cases[] = {
        {{"config::ProbeMono"}, {"config::Conventional"}, utDamping},
        {{"config::Probe1d"}, {"config::SScan"}, paDamping},
        // Both circuits: one selection per name, the phased-array circuit's first.
        {{"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"}, paDamping},
    };
    for (const auto& c : cases) {
        setUp(config, c.probes, c.scans);
        // The device is selected for each case after its setUp, so that the selections are checked
        // against the offline unit that carries both features.
        ASSERT_TRUE(committed([&] { inspection.device.setValue(QStringLiteral("file_rec_001")); }));
        Transaction guard;
        const std::string what = c.scans.join(QLatin1Char('+')).toStdString();
        ASSERT_EQ(inspection.deviceFeaturesSelections().selectionsByName().size(), 1) << what;
        InspectionFeatSettingSel* selection = damping(inspection);
        ASSERT_NE(selection, nullptr) << what;
        // Compares addresses. Both features are named damping, so the name cannot tell which
        // circuit the offered settings belong to.
        EXPECT_EQ(selection->targetList(), &c.offered->settings()) << what;
    }
}
