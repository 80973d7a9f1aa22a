/*
 * Takes a configuration file through whole recordings and checks both the files on disk and the
 * state the file object reports. A recording begins as a numbered temporary file on the recording
 * medium, receives frames, gets its keys at the conclusion and is then closed. From there it stays
 * pending until a save under a data file name takes it over or a discard removes it. Most tests
 * first save the configuration, because the base name of that path becomes the base name of the
 * recording. The failure tests check what is left behind: the pending recording, an older target
 * file, or no temporary path at all.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/FileTestKit.h"
#include "config/inspection/Inspection.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "device/AgentLocalStorage.h"
#include "device/List.h"
#include "device/Storage.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace zor::config;
using namespace zor::config::test;
using zor::Storage;
using zor::param::ParamDoc;
using zor::param::Transaction;
using zor::test::FileSizeLimit;

namespace {

// Points the internal storage, where recordings go, at a folder of the test.
class FileRecordingTest : public ::testing::Test
{
protected:
    // A recording as the recorder's thread makes it: begin, frames, conclusion, close with flush.
    static void record(File& file, int frames)
    {
        // The recorder runs on its own thread and is joined before returning, so the caller can
        // read the finished file at once. An exception that left the lambda would end the whole
        // process, so failing calls are tested outside this helper.
        std::thread recorder([&] {
            Storage& tmp = file.beginTempRecording();
            // Frame i holds 24 copies of the letter i places after 'a', so frame 2 is 24 times
            // 'c'. This lets a test recognise a frame by its content.
            for (int i = 0; i < frames; ++i)
                tmp.writeFrame(quint64(i), QByteArray(24, char('a' + i)));
            {
                // The transaction covers the conclusion alone and ends before the storage is
                // closed.
                Transaction guard;
                file.concludeTmpRecording();
            }
            tmp.close(true);
        });
        recorder.join();
    }

    // The temporary QFile closes at the end of the statement, leaving an empty file. The tests
    // need just the name to be taken.
    static void touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

    // Must stay declared before medium, which refers to its folder: members are initialised in the
    // order of declaration.
    const InternalStorageAt internal;
    const QTemporaryDir& medium = internal.folder;
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileRecordingTest, recordingTakesTheFirstNumberWithoutADataFile)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    touch(medium.filePath(QStringLiteral("weld_0000.duzozi")));
    touch(medium.filePath(QStringLiteral("weld_0001.duzozi")));
    // A leftover temporary file of a free number is overwritten.
    touch(medium.filePath(QStringLiteral("weld_0002.duzozi.tmp")));
    // Numbers 0000 and 0001 have data files, while 0002 has just a temporary one and therefore
    // counts as free.
    record(*open.file, 3);
    const QString tmp = medium.filePath(QStringLiteral("weld_0002.duzozi.tmp"));
    EXPECT_EQ(open.file->tmpRecordingFilePath(), tmp);
    // Three frames read back from disk show that the empty leftover was replaced by the new
    // recording.
    Storage reread(tmp, Storage::ReadOnly);
    EXPECT_EQ(reread.frameCount(), 3);
}

TEST_F(FileRecordingTest, freeSpaceReadAgainLeavesASavedFileUnmodified)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    {
        Transaction guard;
        // What the disk had at an earlier tick.
        internal.storage->available->setValue(zor::datatype::DataSize(1));
    }
    {
        Transaction guard;
        // The refresh must replace the 1 set above by the real free space, which the check for
        // more than 1.0 confirms.
        zor::device::agent::LocalStorage::refresh(internal.storage);
    }
    Transaction guard;
    EXPECT_GT(internal.storage->available->get().value(), 1.0);
    EXPECT_TRUE(open.file->config().inspection().recordingDeviceReady.get().value());
    EXPECT_FALSE(open.file->isModified().get().value());
    // The free space was written twice. If these writes left undo steps, the depth would be above
    // 1.
    EXPECT_EQ(Transaction::undoStackDepth(open.file->config()), 1u);
}

TEST_F(FileRecordingTest, conclusionWritesTheRecordingKeysAndSavingMakesTheDataFile)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    record(*open.file, 4);
    const QString tmp = open.file->tmpRecordingFilePath();
    const QHash<QString, QVariant> values = storedValues(tmp);
    // The type is checked apart from the value, because toUInt() would also convert a string or a
    // signed number.
    EXPECT_EQ(values.value(QStringLiteral("frameVersion")).userType(), int(QMetaType::UInt));
    EXPECT_EQ(values.value(QStringLiteral("frameVersion")).toUInt(), 1u);
    EXPECT_EQ(values.value(QStringLiteral("dateOfRecording")).toDateTime().timeSpec(), Qt::UTC);
    // The absolute difference accepts a clock step either way, and a minute leaves room for a slow
    // run.
    EXPECT_LE(
        qAbs(values.value(QStringLiteral("dateOfRecording")).toDateTime().secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_TRUE(values.contains(QStringLiteral("frameDataUnitSerial")));
    ParamDoc device;
    device.fromByteArray(values.value(QStringLiteral("device")).toByteArray());
    EXPECT_EQ(ParamDoc::roleOf(device), ParamDoc::extended);

    // Saving the configuration elsewhere keeps the recording pending.
    open.file->saveAs(dir.filePath(QStringLiteral("other.zudav")), true);
    EXPECT_TRUE(QFile::exists(tmp));
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    // Saving under the data file name uses up the pending recording: the temporary file goes, its
    // path is cleared and the file switches to analysis of the saved frames.
    open.file->saveAs(data, true);
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_TRUE(open.file->tmpRecordingFilePath().isEmpty());
    EXPECT_TRUE(open.file->isAnalysis());
    Transaction guard;
    EXPECT_EQ(open.file->storage().frameCount(), 4);
    EXPECT_EQ(open.file->storage().readFrame(2), QByteArray(24, 'c'));
    EXPECT_EQ(open.file->config().inspection().frameQty.get().value(), 4u);
}

TEST_F(FileRecordingTest, aFailedSaveOfTheRecordingKeepsItPendingAndTheOldDataFileWhole)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    record(*open.file, 4);
    const QString tmp = open.file->tmpRecordingFilePath();
    const QString target = dir.filePath(QStringLiteral("weld.duzozi"));
    {
        // The block closes the older file, and so flushes its text to disk, before the save tries
        // to replace it.
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older recording");
    }
    {
        Transaction guard;
        // These 200000 bytes far exceed the 1000 that the limit below allows beyond the size of
        // the recording, so the save cannot complete.
        open.file->layout().setValue(QByteArray(200000, 'r'));
    }
    {
        // The limit lasts for this block, so the second save further down can succeed.
        const FileSizeLimit limit(QFileInfo(tmp).size() + 1000);
        EXPECT_THROW(open.file->saveAs(target, true), zor::Exception);
    }
    EXPECT_EQ(fileBytes(target), QByteArray("an older recording"));
    EXPECT_TRUE(QFile::exists(tmp)) << "the recording is pending again";
    EXPECT_EQ(open.file->tmpRecordingFilePath(), tmp);
    // The two entries are weld.zudav and the older weld.duzozi. Hidden files are counted too, so a
    // partial file with a leading dot would show up. The temporary recording lies in the other
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no part left beside it";
    open.file->saveAs(target, true);
    EXPECT_FALSE(QFile::exists(tmp));
    Transaction guard;
    EXPECT_TRUE(open.file->isAnalysis());
    EXPECT_EQ(open.file->storage().frameCount(), 4);
}

TEST_F(FileRecordingTest, recordedDataFileRoundTripsWithItsFrames)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    record(*open.file, 5);
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    open.file->saveAs(data, false);
    const OpenFile second(QStringLiteral("second"), QString());
    second.file->load(data);
    const QString again = dir.filePath(QStringLiteral("again.duzozi"));
    second.file->saveAs(again, true);
    QHash<QString, QVariant> a = storedValues(data);
    QHash<QString, QVariant> b = storedValues(again);
    // The save date belongs to the single save and not to the content, so it is left out of the
    // comparison.
    a.remove(QStringLiteral("save date"));
    b.remove(QStringLiteral("save date"));
    // Opened for analysis, the copy also stores the software gains, which only the analysis applies.
    const QRegularExpression softwareGain(QStringLiteral("\\s*<softwareGain [^>]*/>"));
    QString copied = QString::fromUtf8(b.value(QStringLiteral("config")).toByteArray());
    EXPECT_TRUE(copied.contains(softwareGain));
    b.insert(QStringLiteral("config"), copied.remove(softwareGain).toUtf8());
    // Comparing the whole maps also catches a key that is present in just one of the files.
    EXPECT_EQ(a, b);
    Storage first(data, Storage::ReadOnly);
    Storage copy(again, Storage::ReadOnly);
    // Asserted, so that the loop does not read frames that are not there.
    ASSERT_EQ(copy.frameCount(), 5);
    for (quint64 id = 0; id < 5; ++id)
        EXPECT_EQ(copy.readFrame(id).toByteArray(), first.readFrame(id).toByteArray());
}

TEST_F(FileRecordingTest, pendingRecordingIsDiscardedWithAWarningAtTheNextStart)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    record(*open.file, 1);
    const QString pending = open.file->tmpRecordingFilePath();
    // The level is opened for the second recording and set back to Warn afterwards, since it
    // outlives this test.
    HLogger::setRunTimeLevel(HLogger::Trace);
    ErrorCapture log;
    record(*open.file, 1);
    HLogger::setRunTimeLevel(HLogger::Warn);
    // The expected text contains the full signature of beginTempRecording, so a change to that
    // signature has to be followed here.
    EXPECT_EQ(log.count(QStringLiteral("zor::Storage& zor::config::File::beginTempRecording() const discarding "
                                       "non-explicitely discarded TMP recording file %1")
                            .arg(pending)
                            .toStdString()),
              1)
        << log.text();
    // Discarding the first recording frees its number, so the second one gets the same path.
    EXPECT_EQ(open.file->tmpRecordingFilePath(), pending);
    open.file->discardTmpRecording();
    EXPECT_FALSE(QFile::exists(pending));
    // Discarding with nothing pending must do nothing and not throw.
    open.file->discardTmpRecording();
}

TEST_F(FileRecordingTest, allNamesTakenFailsAndDiscards)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("full.zudav")), true);
    // Takes each four-digit number from 0000 to 9999; n = 7 gives full_0007.duzozi.
    for (int n = 0; n < 10000; ++n)
        touch(medium.filePath(QStringLiteral("full_%1.duzozi").arg(n, 4, 10, QLatin1Char('0'))));
    EXPECT_THROW(open.file->beginTempRecording(), zor::Exception);
    EXPECT_TRUE(open.file->tmpRecordingFilePath().isEmpty());
}

TEST_F(FileRecordingTest, concludingWithoutAnAcquisitionDeviceFailsAfterTheConfigurationKeys)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    // Begun here without the helper, because the storage must stay open for a look at its keys
    // after the failed conclusion.
    Storage& tmp = open.file->beginTempRecording();
    {
        Transaction guard;
        Inspection& inspection = open.file->config().inspection();
        inspection.device.setValue(QStringLiteral("nowhere"));
        try {
            open.file->concludeTmpRecording();
            // Unlike FAIL(), this does not return from the test, so the storage is still closed
            // and the recording discarded below.
            ADD_FAILURE();
        } catch (const zor::Exception& e) {
            EXPECT_EQ(e.severity(), 5);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("An unexpected software error occured.")));
        }
        // The configuration is written before the device is looked up and the frame version after
        // it, so a failed conclusion leaves the first key without the second.
        EXPECT_TRUE(tmp.value(QStringLiteral("config")).isValid());
        EXPECT_FALSE(tmp.value(QStringLiteral("frameVersion")).isValid());
        guard.validateAndCommitOrCancel();
    }
    tmp.close(true);
    open.file->discardTmpRecording();
}

TEST_F(FileRecordingTest, aMediumWithoutAMountPointIsRefused)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    const ExtraStorage usb(QStringLiteral("usb"), 1e12);
    ASSERT_TRUE(committed([&] { open.file->config().inspection().recordingDevice.setValue(QStringLiteral("usb")); }));
    try {
        open.file->beginTempRecording();
        ADD_FAILURE() << "a recording began on " << open.file->tmpRecordingFilePath().toStdString();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The recording medium usb has no mount point"));
    }
    EXPECT_TRUE(open.file->tmpRecordingFilePath().isEmpty());
    // An empty mount point joined with the file name would have put the recording in the root
    // folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/weld_0000.duzozi.tmp")));
}
