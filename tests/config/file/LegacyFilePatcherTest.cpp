/*
 * Checks how loading a data file of an old version moves its frames to the ids of the encoder
 * raster. The fixture writes such files itself: it stores one source configuration with a version
 * number and a few frames, and the same configuration later tells which ids those frames should
 * get. The tests load the file into a second open file and look at the ids in memory, the bytes on
 * disk or the log. The source setup must be committed before a file is written, because the stored
 * configuration and the expected ids both come from it.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/FileTestKit.h"
#include "config/inspection/Inspection.h"
#include "config/ProbeTestKit.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "param/ActionList.h"
#include "ptwutils/lib/VersionCheckScope.h"
#include "ptwutils/lib/VersionException.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zor::config;
using namespace zor::config::test;
using zor::Storage;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

const std::string patching = "PATCHING LEGACY ENCODED FILE";

// Builds a zeroed frame with the kind in bytes 4 to 7 and the scan position in bytes 8 to 11,
// little-endian and in thousandths of a millimetre, so 5 mm is stored as 5000. Below 16 bytes
// neither field is written, which gives a frame without a usable header.
QByteArray frameAt(double scanMm, quint32 kind = 1, int size = 32)
{
    QByteArray frame(size, '\0');
    if (size >= 16) {
        qToLittleEndian<quint32>(kind, reinterpret_cast<uchar*>(frame.data()) + 4);
        qToLittleEndian<qint32>(qint32(scanMm * 1000), reinterpret_cast<uchar*>(frame.data()) + 8);
    }
    return frame;
}

class LegacyFilePatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HLogger::setRunTimeLevel(HLogger::Warn);
        Transaction guard;
        EncodersConfig& encoders = source.file->config().encoders();
        // With the scan axis alone a frame is placed by its scan position, so rasterIds can pass a
        // fixed index position of 0.
        encoders.setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AXIS_ONLY));
        guard.validateAndCommitOrCancel();
    }

    // A data file of that configuration file version whose frames sit under shifted ids.
    QString legacyFile(const QString& name, quint64 version, const QList<QByteArray>& frames,
                       const QVariant& fixed = QVariant())
    {
        const QString path = dir.filePath(name);
        Storage storage(path, Storage::ReadWriteTruncate);
        Transaction guard;
        storage.setValue(QStringLiteral("config"), ParamDoc(&source.file->config(), ParamDoc::normal).toByteArray(-1));
        storage.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue(version));
        zor::device::UT* ut = source.file->config().inspection().device.item();
        storage.setValue(QStringLiteral("device"), ParamDoc(ut, ParamDoc::extended).toByteArray(-1));
        // An invalid variant leaves the key out, so by default the file carries no mark of an
        // earlier repair.
        if (fixed.isValid())
            storage.setValue(QStringLiteral("FrameIdHashFixed"), fixed);
        // The ids run on from 1000 in recording order, whatever the positions: frames at 0, 5 and
        // 12 mm are stored as 1000, 1001 and 1002.
        quint64 id = 1000;
        for (const QByteArray& frame : frames)
            storage.writeFrame(id++, frame);
        storage.close(true);
        return path;
    }

    // Returns a set, so comparisons ignore the order in which the storage lists its frames.
    static QSet<quint64> ids(const Storage& storage)
    {
        const QList<quint64> all = storage.frameIds();
        return QSet<quint64>(all.begin(), all.end());
    }

    // Asks the source encoders for the frame number at each scan position. Positions that share a
    // number collapse into one entry, as colliding frames do in the repaired storage.
    QSet<quint64> rasterIds(const QList<double>& positions)
    {
        Transaction guard;
        QSet<quint64> result;
        for (double p : positions)
            result.insert(quint64(qint64(source.file->config().encoders().frameIndexAt(p, 0))));
        return result;
    }

    // Files opened inside a test body are destroyed before the fixture's members, so they are
    // closed by the time this directory is removed.
    QTemporaryDir dir;
    const OpenFile source{QStringLiteral("source"), QString()};
};

} // namespace

TEST_F(LegacyFilePatcherTest, shiftedVersionFourFileIsRepairedOnceAndMarked)
{
    const QString path = legacyFile(QStringLiteral("old.duzozi"), 4, {frameAt(0), frameAt(5), frameAt(12)});
    // Declared outside the log scope because the same object loads the path a second time further
    // down.
    const OpenFile open(QStringLiteral("shown"), QString());
    {
        ErrorCapture log;
        open.file->load(path);
        EXPECT_EQ(log.count(patching), 1) << log.text();
        EXPECT_EQ(log.count(path.toStdString()), 1);
    }
    EXPECT_EQ(ids(open.file->storage()), rasterIds({0, 5, 12}));
    {
        // Reads the path through a separate storage, which shows that the repair and its mark
        // reached the disk and not just the loaded object.
        Storage reread(path, Storage::ReadOnly);
        EXPECT_TRUE(reread.value(QStringLiteral("FrameIdHashFixed")).toBool());
        EXPECT_EQ(ids(reread), rasterIds({0, 5, 12}));
        EXPECT_EQ(reread.readFrame(*rasterIds({5}).begin()), frameAt(5));
    }
    ErrorCapture log;
    open.file->load(path);
    // The mark written by the first load stops the second one from repairing again.
    EXPECT_EQ(log.count(patching), 0);
}

// Each file misses one condition of the repair: version 5 is too new, one is already marked, one
// holds a frame of kind 9, and one has frames of 8 bytes. A single frame of an unknown kind is
// enough to leave the whole file alone.
TEST_F(LegacyFilePatcherTest, filesOutsideItsCaseAreLeftUntouched)
{
    const QList<QByteArray> frames{frameAt(0), frameAt(5)};
    const QString current = legacyFile(QStringLiteral("v5.duzozi"), 5, frames);
    const QString fixed = legacyFile(QStringLiteral("fixed.duzozi"), 4, frames, true);
    const QString badKind = legacyFile(QStringLiteral("kind.duzozi"), 4, {frameAt(0), frameAt(5, 9)});
    const QString tiny = legacyFile(QStringLiteral("tiny.duzozi"), 4, {frameAt(0, 1, 8), frameAt(5, 1, 8)});
    for (const QString& path : {current, fixed, badKind, tiny}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = fileBytes(path);
        const OpenFile open(QStringLiteral("shown"), QString());
        ErrorCapture log;
        open.file->load(path);
        EXPECT_EQ(log.count(patching), 0);
        // Comparing all bytes also rules out that a skipped file gets the mark.
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST_F(LegacyFilePatcherTest, readOnlyTrialOrLossyRepairsStayInMemory)
{
    const QString readOnly = legacyFile(QStringLiteral("ro.duzozi"), 4, {frameAt(0), frameAt(5)});
    // Two frames at 5 mm claim the same raster number, so three stored frames become two after the
    // repair.
    const QString colliding = legacyFile(QStringLiteral("twice.duzozi"), 4, {frameAt(0), frameAt(5), frameAt(5)});
    const QByteArray readOnlyBytes = fileBytes(readOnly);
    const QByteArray collidingBytes = fileBytes(colliding);
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(readOnly, true);
    EXPECT_EQ(ids(open.file->storage()), rasterIds({0, 5}));
    open.file->load(colliding);
    // The later recorded of the two frames at one raster number wins.
    {
        Transaction guard;
        EXPECT_EQ(open.file->storage().frameCount(), 2);
    }
    EXPECT_EQ(fileBytes(readOnly), readOnlyBytes);
    EXPECT_EQ(fileBytes(colliding), collidingBytes);

    const QString trial = legacyFile(QStringLiteral("trial.duzozi"), 4, {frameAt(0), frameAt(5)});
    const QByteArray trialBytes = fileBytes(trial);
    {
        // While this scope lives, loading the version 4 file throws instead of repairing it.
        const zor::VersionCheckScope strict(true);
        EXPECT_THROW(open.file->load(trial), zor::VersionException);
    }
    EXPECT_EQ(fileBytes(trial), trialBytes);
}

TEST_F(LegacyFilePatcherTest, actionListKeepsItsOwnCommandsWhateverTheFileHolds)
{
    const QString path = legacyFile(QStringLiteral("acts.duzozi"), 8, {frameAt(0)});
    const OpenFile open(QStringLiteral("shown"), QString());
    open.file->load(path);
    Transaction guard;
    ParamDoc doc;
    // The element go names no command of the list. Applying it must neither add a child nor drop
    // or reorder the existing three.
    doc.fromByteArray("<action><go/></action>");
    doc.applyTo(&open.file->action());
    QStringList names;
    for (const zor::param::Param* command : open.file->action().Param::children())
        names << command->objectName();
    EXPECT_EQ(names, (QStringList{"changelogofile", "clearlogofile", "clearRefAscanList"}));
}

TEST_F(LegacyFilePatcherTest, aSaveAfterALossyRepairKeepsEveryFrameTheFileHolds)
{
    // The two frames at 5 mm differ in kind, so their bytes differ and the final comparison can
    // tell which of them survived.
    const QList<QByteArray> frames{frameAt(0), frameAt(5), frameAt(5, 2)};
    const QString colliding = legacyFile(QStringLiteral("twice.duzozi"), 4, frames);
    {
        const OpenFile open(QStringLiteral("shown"), QString());
        open.file->load(colliding);
        {
            Transaction guard;
            ASSERT_EQ(open.file->storage().frameCount(), 2);
        }
        open.file->save();
        Transaction guard;
        EXPECT_EQ(open.file->storage().frameCount(), 2) << "the repair still holds in memory";
    }
    // Opened after the block above has destroyed the loaded file, so this reads what the save left
    // on disk: three frames, although memory held two.
    const Storage reread(colliding, Storage::ReadOnly);
    QList<QByteArray> stored;
    for (const quint64 id : reread.frameIds())
        stored.append(reread.readFrame(id).toByteArray());
    // Frames are compared by content whatever their ids, so both lists are sorted first.
    std::sort(stored.begin(), stored.end());
    QList<QByteArray> expected = frames;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
}
