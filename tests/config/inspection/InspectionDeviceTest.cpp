/*
 * Checks how an Inspection picks its device and recording medium, when a choice is refused or
 * replaced, what is written to documents, and how the data resolution follows from the device.
 * Tests add devices and storages through scoped helper objects, and the end of a block is often
 * the event under test: the entry disappears and the selection has to react. The small reading
 * helpers open a Transaction of their own, so tests call them between transactions. Changes are
 * made through committed() or in an explicit transaction that is committed or cancelled.
 */
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"

#include "param/ParamDoc.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Type = zor::enums::Device::Type::E;
using UserState = zor::enums::UserState::E;

namespace {

// Returns the name of the selected device. The result is constructed before the guard is
// destroyed, so the value is read while the transaction is still open.
QString selected(const Inspection& inspection)
{
    Transaction guard;
    return inspection.device.get().value();
}

// Asks whether a device could be chosen without choosing it, so one test can try several devices
// and leave the selection as it is.
bool selectable(const Inspection& inspection, zor::device::UT* ut)
{
    Transaction guard;
    return inspection.device.isSelectable(ut);
}

// Returns void because ASSERT_TRUE requires it. A failure ends only this helper; the calling test
// continues.
void setAnalysis(Config& config, bool on)
{
    ASSERT_TRUE(committed([&] { config.analysis().setValue(zor::BaseType<bool>(on)); }));
}

// Tries to change the user state and tells whether it was taken. The reason is fetched with a
// separate validation first, since the closing call returns only a yes or no. A state that does
// not validate is cancelled, so the former one remains.
bool setUserState(Config& config, UserState state, QString* reason = nullptr)
{
    Transaction guard;
    config.userState().setValue(UserStateValue(state));
    QString why(QLatin1String(""));
    const bool valid = Transaction::Validate(why);
    if (reason)
        *reason = why;
    // The closing call has to stand on the left of &&: with the operands swapped, an invalid state
    // would skip it and the transaction would not be finished here.
    return guard.validateAndCommitOrCancel() && valid;
}

// Writes only the inspection, not the whole configuration, so the searches in the result cannot
// hit elements from elsewhere.
QByteArray inspectionXml(Config& config, ParamDoc::RoleE role)
{
    Transaction guard;
    return ParamDoc(&config.inspection(), role).toByteArray();
}

} // namespace

// The product lumet normally selects emu-tarnwing. A device of type HARDWARE takes over as soon as
// it is listed, although its profile "nothing-known" matches no product.
TEST(InspectionDeviceTest, aHardwareDescriptionWinsWhateverTheProductIds)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    const Inspection& inspection = open.file->config().inspection();
    EXPECT_EQ(selected(inspection), QStringLiteral("emu-tarnwing"));
    {
        // Exists until the end of this block; its removal is what triggers the return to the
        // emulator.
        const ExtraUt hardware(QStringLiteral("hw-unknown"), QStringLiteral("nothing-known"), Type::HARDWARE);
        EXPECT_EQ(selected(inspection), QStringLiteral("hw-unknown"));
    }
    // Gone again: back to the product's match.
    EXPECT_EQ(selected(inspection), QStringLiteral("emu-tarnwing"));
}

// Three products give three different emulators from the same list, so picking simply the first or
// the last entry could not satisfy all the cases.
TEST(InspectionDeviceTest, emulatorsAreChosenByTheProductsIdsNotTheListOrder)
{
    const struct
    {
        const char* product;
        const char* device;
    } cases[] = {{"lumet", "emu-tarnwing"}, {"arvixplus", "emu-arvixplus"}, {"arvix1664", "emu-arvix1664"}};
    for (const auto& c : cases) {
        // Opens a new file for each product, so the result is the initial choice and not a
        // reaction to a changed product.
        const OpenFile open(QStringLiteral("file1"), QLatin1String(c.product));
        EXPECT_EQ(selected(open.file->config().inspection()), QLatin1String(c.device)) << c.product;
    }
}

// The ids are derived from the product: lumet gives tarnwing, and after the change in the same
// open file the list must be arvixplus. A list read once at opening would still show the old id.
TEST(InspectionDeviceTest, productIdsAreReadAgainWhenTheProductChanges)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    {
        // The block closes this guard before the product is changed by a commit of its own.
        Transaction guard;
        EXPECT_EQ(config.inspection().device.hardwareProfileIds(), QStringList{"tarnwing"});
    }
    ASSERT_TRUE(committed([&] { config.productId().setValue(zor::BaseType<QString>(QStringLiteral("arvixplus"))); }));
    Transaction guard;
    EXPECT_EQ(config.inspection().device.hardwareProfileIds(), QStringList{"arvixplus"});
}

// Tries the same product change twice: alone, where the selected device no longer fits and the
// change fails, and together with a fitting device, where it passes. Validation therefore has to
// judge the final state of the transaction and not its single steps.
TEST(InspectionDeviceTest, aProductThatRefusesTheSelectedHardwareIsRefusedForIt)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
    // No scans: their settings would also have to suit the other hardware.
    setUp(config, {}, {});
    setChecks(*open.file, true);
    // Declared outside the block so that the text outlives the guard, which must be closed before
    // the changes are tried.
    QString tarnwingRefused;
    {
        Transaction guard;
        const zor::device::UT* tarnwing = localUts()[QStringLiteral("emu-tarnwing")];
        // Fatal, because the next statement reads the name of this device.
        ASSERT_NE(tarnwing, nullptr);
        tarnwingRefused = QStringLiteral("%1: \"%2\" cannot be chosen here.")
                              .arg(inspection.device.uiNameShort(), tarnwing->uiNameShort());
    }
    // Only sets the value and does not commit, so it can be used alone or combined with another
    // change in one transaction.
    const auto toArvixPlus = [&] { config.productId().setValue(zor::BaseType<QString>(QStringLiteral("arvixplus"))); };

    // The hardware of the old product: the new product's profiles do not name it.
    const Refusals alone = refusalsOf(toArvixPlus, {&inspection.device});
    // The device must give exactly one reason, and the reason reported for the whole change must
    // be that one.
    EXPECT_EQ(alone.reasons, QSet<QString>{tarnwingRefused});
    EXPECT_TRUE(alone.reasons.contains(alone.reported)) << alone.reported.toStdString();
    {
        // The refusal has to undo the product as well, not just keep the device.
        Transaction guard;
        EXPECT_EQ(config.productId().get().value(), QStringLiteral("lumet"));
    }
    EXPECT_EQ(selected(inspection), QStringLiteral("emu-tarnwing"));

    // Together with hardware the new product names, the change is taken.
    const Refusals withDevice = refusalsOf(
        [&] {
            toArvixPlus();
            inspection.device.setValue(QStringLiteral("emu-arvixplus"));
        },
        {&inspection.device});
    // A null report stands for a change that was accepted.
    EXPECT_TRUE(withDevice.reported.isNull()) << withDevice.reported.toStdString();
    EXPECT_EQ(selected(inspection), QStringLiteral("emu-arvixplus"));
}

// Shows the rules one at a time. The offline entry has a foreign profile and is selectable, an
// emulator with the same profile is not, and one with the profile tarnwing is. The last one then
// becomes unselectable while its holder is another file.
TEST(InspectionDeviceTest, offlineIsAlwaysSelectableAndAnotherFilesHardwareNever)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    const Inspection& inspection = open.file->config().inspection();
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvix1664"), Type::OFFLINE);
    const ExtraUt emulator(QStringLiteral("emu-other"), QStringLiteral("arvix1664"), Type::EMULATOR);
    const ExtraUt held(QStringLiteral("emu-held"), QStringLiteral("tarnwing"), Type::EMULATOR);
    EXPECT_TRUE(selectable(inspection, offline.ut));
    EXPECT_FALSE(selectable(inspection, emulator.ut));
    EXPECT_TRUE(selectable(inspection, held.ut));

    ASSERT_TRUE(committed([&] { held.ut->holder->setValue(zor::BaseType<QString>(QStringLiteral("file2"))); }));
    EXPECT_FALSE(selectable(inspection, held.ut));
    // Being held is not an obstacle in itself: with the holder set to this file's own name, the
    // device is selectable again.
    ASSERT_TRUE(committed([&] { held.ut->holder->setValue(zor::BaseType<QString>(QStringLiteral("file1"))); }));
    EXPECT_TRUE(selectable(inspection, held.ut));
}

// The counterpart to the holder rule above: a device held by "file2" is refused to a file that has
// a parent, but not to one created with a null parent.
TEST(InspectionDeviceTest, aFileWithoutParentMayTakeHeldHardware)
{
    // Kept outside the blocks because the file is created and deleted in two separate
    // transactions, with the committed change in between.
    File* file = nullptr;
    {
        Transaction guard;
        file = new File(nullptr, QStringLiteral("loose"), QStringLiteral("lumet"));
    }
    {
        const ExtraUt held(QStringLiteral("emu-held"), QStringLiteral("tarnwing"), Type::EMULATOR);
        ASSERT_TRUE(committed([&] { held.ut->holder->setValue(zor::BaseType<QString>(QStringLiteral("file2"))); }));
        EXPECT_TRUE(selectable(file->config().inspection(), held.ut));
    }
    // The file is deleted inside a transaction, as it was created, and after the extra device has
    // gone.
    Transaction guard;
    delete file;
}

// Adds a device that has nothing to do with the selection. Outside analysis the changed list alone
// resets the choice to emu-tarnwing; in analysis file_rec_001 stays.
TEST(InspectionDeviceTest, outsideAnalysisAChangedListDefaultsAgainInsideAStoredChoiceStays)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvix1664"), Type::OFFLINE);
    for (const bool analysis : {false, true}) {
        setAnalysis(config, analysis);
        // Set again in each round, because the first round ends with the default selected.
        ASSERT_TRUE(committed([&] { config.inspection().device.setValue(QStringLiteral("file_rec_001")); }));
        {
            // Its profile "x" does not belong to the product, so it cannot be the new selection
            // itself; only its arrival in the list matters.
            const ExtraUt another(QStringLiteral("emu-another"), QStringLiteral("x"), Type::EMULATOR);
            EXPECT_EQ(selected(config.inspection()), analysis ? "file_rec_001" : "emu-tarnwing") << analysis;
        }
    }
    setAnalysis(config, false);
}

// The limit of the rule that analysis keeps a stored choice: it holds while the device is listed.
// When the block ends the device is gone, and the default takes over although analysis is still
// on.
TEST(InspectionDeviceTest, inAnalysisAChoiceThatDisappearsGivesWayToTheDefault)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    setAnalysis(config, true);
    {
        const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvix1664"), Type::OFFLINE);
        ASSERT_TRUE(committed([&] { config.inspection().device.setValue(QStringLiteral("file_rec_001")); }));
        EXPECT_EQ(selected(config.inspection()), QStringLiteral("file_rec_001"));
    }
    EXPECT_EQ(selected(config.inspection()), QStringLiteral("emu-tarnwing"));
    setAnalysis(config, false);
}

// Loads a document whose two selections are blank and expects the defaults instead of blank names.
TEST(InspectionDeviceTest, emptyStoredSelectionsLoadTheDefaults)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    const ExtraStorage usb(QStringLiteral("usb"), 1e12);
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvix1664"), Type::OFFLINE);
    // Moves both selections away from their defaults first; otherwise the final checks would pass
    // even if loading did nothing.
    ASSERT_TRUE(committed([&] {
        config.inspection().device.setValue(QStringLiteral("file_rec_001"));
        config.inspection().recordingDevice.setValue(QStringLiteral("usb"));
    }));
    QDomDocument doc;
    doc.setContent(QByteArray("<inspection ver=\"2\"><device leafValue=\"\"/><recordingDevice leafValue=\"\"/>"
                              "</inspection>"));
    {
        Transaction guard;
        config.inspection().fromElement(doc.documentElement());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_EQ(config.inspection().device.get().value(), QStringLiteral("emu-tarnwing"));
    EXPECT_EQ(config.inspection().recordingDevice.get().value(), QStringLiteral("Internal"));
}

// For each role, states whether the device's value and the recording device are written. A normal
// document contains neither, extended and unknown add the device, and replacement and debug
// contain both.
TEST(InspectionDeviceTest, eachDocumentRoleWritesWhatItShould)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    const struct
    {
        ParamDoc::RoleE role;
        bool deviceValue;
        bool recording;
    } cases[] = {{ParamDoc::unknown, true, false},
                 {ParamDoc::normal, false, false},
                 {ParamDoc::extended, true, false},
                 {ParamDoc::replacement, true, true},
                 {ParamDoc::debug, true, true}};
    for (const auto& c : cases) {
        const QByteArray xml = inspectionXml(config, c.role);
        EXPECT_EQ(xml.contains("<device ") && xml.contains("leafValue=\"emu-tarnwing\""), c.deviceValue) << c.role;
        // The space after the tag name matters: without it, the search would also match an element
        // whose name merely begins the same way, such as recordingDeviceReady.
        EXPECT_EQ(xml.contains("<recordingDevice "), c.recording) << c.role;
    }
}

// Entering analysis resets the medium from usb to Internal. Within analysis a name that matches no
// storage is acceptable, and after leaving it the selection must be Internal again.
TEST(InspectionRecordingTest, followsTheInternalStorageAndTakesAnyNameInAnalysis)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    const ExtraStorage usb(QStringLiteral("usb"), 1e12);
    EXPECT_TRUE(committed([&] { config.inspection().recordingDevice.setValue(QStringLiteral("usb")); }));
    setAnalysis(config, true);
    {
        Transaction guard;
        EXPECT_EQ(config.inspection().recordingDevice.get().value(), QStringLiteral("Internal"));
    }
    {
        Transaction guard;
        config.inspection().recordingDevice.setValue(QStringLiteral("gone-medium"));
        QString reason(QLatin1String(""));
        // The answer 2 means fully acceptable, so the unknown name is not just tolerated as an
        // intermediate input.
        EXPECT_EQ(config.inspection().recordingDevice.validate(reason), 2);
        guard.validateAndCommitOrCancel();
    }
    setAnalysis(config, false);
    Transaction guard;
    EXPECT_EQ(config.inspection().recordingDevice.get().value(), QStringLiteral("Internal"));
}

// Free space is checked on the way into recording and does not block unrelated edits: with too
// little space the operator's name can still be changed, while RECORD is refused.
TEST(InspectionRecordingTest, recordingOnAFullMediumIsRefusedOtherChangesAreNot)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    // A medium of the test: the internal one tells the disk's real free space.
    const ExtraStorage usb(QStringLiteral("usb"), 1e12);
    ASSERT_TRUE(committed([&] { config.inspection().recordingDevice.setValue(QStringLiteral("usb")); }));
    // Pausing comes first, while there is still room, so the later refusal can only come from the
    // step to RECORD.
    ASSERT_TRUE(setUserState(config, UserState::PAUSE));
    ASSERT_TRUE(committed([&] { usb.storage->available->setValue(zor::datatype::DataSize(1e6)); }));
    {
        Transaction guard;
        EXPECT_FALSE(config.inspection().recordingDeviceReady.get().value());
    }
    QString reason;
    EXPECT_FALSE(setUserState(config, UserState::RECORD, &reason));
    // Looks for the sentence within the reason, so further text around it is allowed.
    EXPECT_TRUE(reason.contains(QStringLiteral("The recording device doesn't have enough free space to continue.")))
        << reason.toStdString();
    EXPECT_TRUE(committed([&] { config.inspection().operatorName.setValue(zor::BaseType<QString>("paused")); }));

    // With space again the same step succeeds, which shows that the lack of space was the cause.
    // STOP then ends the recording before the medium is removed.
    ASSERT_TRUE(committed([&] { usb.storage->available->setValue(zor::datatype::DataSize(1e12)); }));
    EXPECT_TRUE(setUserState(config, UserState::RECORD));
    EXPECT_TRUE(setUserState(config, UserState::STOP));
}

// With no storage at all the state reads false, and reading it does not clear its dirty mark. The
// order of the two checks matters, since the first one performs the read.
TEST(InspectionRecordingTest, withoutMediumItIsNotReadyAndStaysStale)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    const WithoutInternalStorage none;
    Transaction guard;
    const Inspection& inspection = open.file->config().inspection();
    EXPECT_FALSE(inspection.recordingDeviceReady.get().value());
    EXPECT_TRUE(inspection.recordingDeviceReady.isDirty());
}

// A bucket of size 1 makes the resolution 8 bits, which validation rejects. The test shows this
// from outside as a refused commit, then from inside by reading the value and the exact reason.
TEST(InspectionDataResTest, aOneByteBucketIsEightBitsAndRefused)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    // An offline entry can be selected for any product, so the refusal comes from the bucket size
    // and not from the choice of device.
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("tarnwing"), Type::OFFLINE);
    setChecks(*open.file, true);
    EXPECT_FALSE(committed([&] {
        offline.ut->bucketSize->setValue(zor::datatype::DataSize(1));
        config.inspection().device.setValue(QStringLiteral("file_rec_001"));
    }));
    // With the checks off, the two changes are made again in an open transaction, where the
    // derived value can be read before anything is decided.
    setChecks(*open.file, false);
    Transaction guard;
    offline.ut->bucketSize->setValue(zor::datatype::DataSize(1));
    config.inspection().device.setValue(QStringLiteral("file_rec_001"));
    EXPECT_EQ(config.inspection().dataRes.get().value(), zor::enums::DataResolution::BITS_8);
    QString reason(QLatin1String(""));
    EXPECT_EQ(config.inspection().dataRes.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Data Resolution has to be 16bits signed otherwise some view/datasource code "
                                     "segfaults"));
    // Leaves the 8 bit state uncommitted, so it does not remain in the file.
    guard.cancel();
}

// Selects a name that matches no device, so there is no bucket size to derive the resolution from.
// The value must fall back to 16 bits, and the log must say so.
TEST(InspectionDataResTest, withoutDeviceItWarnsAndReadsSixteenBits)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Inspection& inspection = open.file->config().inspection();
    // The level belongs to the logger and not to this test, so it is remembered and put back
    // before the result is checked.
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Trace);
    std::string log;
    {
        // Has to exist before the value is read, because that read writes the warning.
        ErrorStreamCapture errors;
        Transaction guard;
        inspection.device.setValue(QStringLiteral("no-such-device"));
        EXPECT_EQ(inspection.dataRes.get().value(), zor::enums::DataResolution::BITS_16);
        // Copied into a variable outside the block, since the capture ends with the block.
        log = errors.text();
        guard.cancel();
    }
    HLogger::setRunTimeLevel(level);
    EXPECT_NE(log.find("Inspection::DataRes could not properly determine it's value, defaulting to 16bits"),
              std::string::npos)
        << log;
}
