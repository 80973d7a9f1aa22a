/*
 * Pins the shape and defaults of a newly opened configuration: the names and order of children,
 * list limits, derived values, and the settings inspection takes from the selected device. Each
 * test opens its own file and reads parameters under a Transaction. The structural test goes
 * through keysOf, which reduces a parameter to its ordered child names, so a child that is added,
 * renamed or moved shows up as a list difference.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/file/ReferenceAScanList.h"
#include "config/scan/SScan.h"
#include "device/UT.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::OpenFile;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// Keeps the children's own order, which the callers compare along with the names.
QStringList keysOf(const Param& param)
{
    QStringList names;
    for (const Param* child : param.children()) {
        // Helper children are left out by name: anything starting with "inputWatcher_" or ending
        // in "_ui". A child "width_ui" would be dropped while "width" stays.
        if (!child->objectName().startsWith(QLatin1String("inputWatcher_")) &&
            !child->objectName().endsWith(QLatin1String("_ui")))
            names << child->objectName();
    }
    return names;
}

} // namespace

TEST(SkeletonsTest, configurationPartsHaveTheirKeysInOrder)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    Config& config = open.file->config();
    EXPECT_EQ(keysOf(*open.file),
              (QStringList{"layoutIsModified", "configIsModified", "isModified", "dateOfRecording",
                           "frameDataUnitSerial", "unitSerial", "loadFailed", "misc", "measurementsPool", "layout",
                           "sessionLayout", "config", "action", "session", "GeneralRulesGroup"}));
    // Only the last key of the part is pinned, so children ahead of "weld" may change without
    // failing here.
    EXPECT_EQ(keysOf(config.part()).last(), QStringLiteral("weld"));
    EXPECT_EQ(config.part().weld()->typeName(), QStringLiteral("config::Weld"));
    EXPECT_EQ(keysOf(*config.part().weld()), (QStringList{"weldtype", "direction"}));
    // Index 0 is read without adding anything: a new file must already hold a probe, and further
    // down a scan.
    Probe* probe = config.probes()[0u];
    EXPECT_EQ(keysOf(*probe), (QStringList{"index",
                                           "type",
                                           "isMonoDualCrystal",
                                           "shape",
                                           "userType",
                                           "connector",
                                           "manufacturer",
                                           "frequency",
                                           "model",
                                           "serial",
                                           "lastCalibration",
                                           "pulseType",
                                           "pulseWidth",
                                           "elementSizeDim1",
                                           "elementSizeDim2",
                                           "elementOffsetDim1",
                                           "elementOffsetDim2",
                                           "elementPitchDim1",
                                           "elementPitchDim2",
                                           "nbElementsDim1",
                                           "nbElementsDim2",
                                           "nbElements",
                                           "firstElement",
                                           "width",
                                           "length",
                                           "elementLayout",
                                           "elementActMask",
                                           "wedgePos",
                                           "flcProbeWedge3D",
                                           "name",
                                           "wedge"}));
    // A probe without a wedge still has a wedge object, of type WedgeNone, so wedge() can be
    // followed without a null test here.
    EXPECT_EQ(probe->wedge()->typeName(), QStringLiteral("config::WedgeNone"));
    // The scan's own children are pinned with the scans.
    EXPECT_EQ(keysOf(*config.scans()[0u]).mid(0, 2), (QStringList{"index", "type"}));
    // These are the upper limits of the lists, not their current sizes.
    EXPECT_EQ(config.referencesAScansList().maxQty(), 100u);
    EXPECT_EQ(config.probes().maxQty(), 6u);
}

TEST(SkeletonsTest, partRadiusIsHalfTheDiameter)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Part& part = open.file->config().part();
    Transaction guard;
    // The default radius of 50 corresponds to a diameter of 100.
    EXPECT_DOUBLE_EQ(part.radius.get().value(), 50);
    // Only the diameter is written. The radius must follow within the same transaction: 30 gives
    // 15.
    part.diameter.setValue(zor::datatype::Length(30));
    EXPECT_DOUBLE_EQ(part.radius.get().value(), 15);
    // The geometry is a setting of its own: a part given a diameter is still a plate.
    EXPECT_TRUE(part.partGeometry.isPlate());
    EXPECT_FALSE(part.partGeometry.isPipe());
    EXPECT_EQ(part.elementVersion(), 4u);
}

TEST(SkeletonsTest, focalisationDefaultsByScanKind)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Transaction guard;
    // The static_cast is unchecked and relies on the type string passed to addNamedChild; the two
    // must be changed together.
    auto* linear =
        static_cast<LScan*>(config.scans().addNamedChild(QStringLiteral("l"), QStringLiteral("config::LScan")));
    // Relies on the first scan of a new file being a sectorial one.
    auto* sectorial = static_cast<SScan*>(config.scans()[0u]);
    using Mode = zor::enums::Scan::Focalisation;
    // The default depends on the scan kind, and so does the range: CONSTANT_PATH is the sectorial
    // default but is out of range for a linear scan. A default shared by both kinds would
    // therefore be invalid for one of them.
    EXPECT_EQ(int(linear->focalisation.get().value()), Mode::CONSTANT_DEPTH);
    EXPECT_EQ(int(sectorial->focalisation.get().value()), Mode::CONSTANT_PATH);
    EXPECT_FALSE(linear->focalisation.isInRange(FocalisationValue(Mode::CONSTANT_PATH)));
    EXPECT_TRUE(sectorial->focalisation.isInRange(FocalisationValue(Mode::CONSTANT_OFFSET)));
    EXPECT_FALSE(sectorial->focalisation.isInRange(FocalisationValue(Mode::NATURAL)));
    EXPECT_FALSE(sectorial->focalisation.isInRange(FocalisationValue(Mode::NONE)));
    EXPECT_FALSE(sectorial->isCurvedPA());
    EXPECT_TRUE(sectorial->usesProbe(0));
}

TEST(SkeletonsTest, sessionSyncRequestOutsideAFileDoesNothing)
{
    Transaction guard;
    // A parameter with no parent has no file above it.
    Param loose(nullptr, QStringLiteral("loose"));
    // The request must return quietly here, although looking up the file for the same parameter
    // throws.
    File::requestSessionSync(&loose);
    EXPECT_THROW(File::fileOf(&loose), File::NotOnFileException);
    const OpenFile open(QStringLiteral("file1"), QString());
    // The lookup starts at a parameter inside the configuration and has to arrive at the very file
    // object that was opened.
    EXPECT_EQ(File::fileOf(&open.file->config().part()), open.file);
    File::requestSessionSync(&open.file->config().part());
}

TEST(SkeletonsTest, inspectionReadsTheSelectedHardwareDescription)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Inspection& inspection = open.file->config().inspection();
    Transaction guard;
    // An assertion rather than an expectation, because the loop dereferences the list.
    ASSERT_NE(inspection.device.targetList(), nullptr);
    for (Param* item : inspection.device.targetList()->children()) {
        // Devices are selected by object name. Every value read from the inspection below must
        // then reflect this device, not the one chosen in the previous round.
        inspection.device.setValue(item->objectName());
        // The cast is unchecked: the target list has to hold device::UT items only.
        const auto* ut = static_cast<zor::device::UT*>(item);
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_EQ(unsigned(inspection.paAllowedActiveChannelQty->get()), unsigned(ut->pa->activeChannelQty->get()));
        // Unlike the active channel quantity, this one is expected to be 128 whichever device is
        // selected.
        EXPECT_EQ(unsigned(inspection.paAllowedVirtualChannelQty->get()), 128u);
        // The data resolution follows the bucket size: one byte selects value 0, any other size
        // value 1.
        const bool oneByte = ut->bucketSize->get().value() == 1;
        EXPECT_EQ(int(inspection.dataRes.get().value()), oneByte ? 0 : 1);
    }
    QString reason(QLatin1String(""));
    // Asked once, for the last device selected. The answer 2 is distinct from the 0 with which a
    // refused scan answers.
    EXPECT_EQ(inspection.dataRes.validate(reason), 2);
}
