/*
 * Stores the state of one file object in the application settings and restores it into another, as
 * happens between two runs of the program. The settings are the link between the two objects, so
 * each test starts and ends with them empty. A saved file without changes comes back through its
 * path, whereas a changed one also brings its configuration and layout and comes back modified.
 * The other tests cover a configuration file that has vanished, states that must be refused, and
 * the clearing of a state.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"
#include "device/List.h"
#include "device/Storage.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/VersionException.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// Holds the helpers that read or change a file. Each opens its own transaction and returns a copy,
// so the result can be used after the transaction has ended.
class FileStateTest : public ::testing::Test
{
protected:
    // QSettings persist beyond the object and the process, so they are cleared on both sides of a
    // test to keep one state from reaching the next.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }

    // The serialised form lets two configurations be compared in a single check.
    static QByteArray configXml(File& file)
    {
        Transaction guard;
        return ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
    }
    static QString filePath(File& file)
    {
        Transaction guard;
        return file.get().filePath();
    }
    static bool isModified(File& file)
    {
        Transaction guard;
        return file.isModified().get().value();
    }
    static void changeProduct(File& file)
    {
        Transaction guard;
        file.config().productId().setValue(zor::BaseType<QString>(QStringLiteral("lumet")));
        guard.validateAndCommitOrCancel();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileStateTest, unmodifiedSavedFileStoresOnlyItsPathAndReopens)
{
    const OpenFile first(QStringLiteral("first"), QString());
    const OpenFile empty(QStringLiteral("empty"), QString());
    // A file that was never saved has no path to store. Checking this first shows that the
    // restorable state found below comes from the other file.
    empty.file->storeState();
    EXPECT_FALSE(empty.file->hasRestorableState());

    const QString path = dir.filePath(QStringLiteral("weld.zudav"));
    first.file->saveAs(path, true);
    first.file->storeState();
    QSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("state/ver")).toULongLong(), 8u);
    EXPECT_EQ(settings.value(QStringLiteral("state/file")).toString(), path);
    // Without changes the file on disk already holds everything, so its content is not copied into
    // the settings.
    EXPECT_FALSE(settings.contains(QStringLiteral("state/config")));
    EXPECT_FALSE(settings.contains(QStringLiteral("state/layout")));

    const OpenFile second(QStringLiteral("second"), QString());
    ASSERT_TRUE(second.file->hasRestorableState());
    second.file->restoreState();
    EXPECT_EQ(filePath(*second.file), path);
    EXPECT_FALSE(isModified(*second.file));
    EXPECT_EQ(configXml(*second.file), configXml(*first.file));
}

TEST_F(FileStateTest, modifiedConfigurationAndLayoutComeBackModified)
{
    const OpenFile first(QStringLiteral("first"), QString());
    const QString path = dir.filePath(QStringLiteral("weld.zudav"));
    first.file->saveAs(path, true);
    changeProduct(*first.file);
    {
        Transaction guard;
        first.file->layout().setValue(QByteArray("sheets"));
    }
    first.file->storeState();
    // Written straight into the settings, so the test relies on storeState() for the other keys
    // alone.
    QSettings().setValue(QStringLiteral("state/sessionLayout"), QByteArray("session"));

    const OpenFile second(QStringLiteral("second"), QString());
    second.file->restoreState();
    // The file on disk still has the product from before the change, so this match proves that the
    // configuration came from the settings.
    EXPECT_EQ(configXml(*second.file), configXml(*first.file));
    EXPECT_TRUE(isModified(*second.file));
    Transaction guard;
    EXPECT_EQ(second.file->layout().get(), QByteArray("sheets"));
    EXPECT_EQ(second.file->sessionLayout().get(), QByteArray("session"));
}

TEST_F(FileStateTest, deletedConfigurationFileIsAdoptedUnderTheInternalStorage)
{
    const OpenFile first(QStringLiteral("first"), QString());
    const QString path = dir.filePath(QStringLiteral("gone.zudav"));
    first.file->saveAs(path, true);
    changeProduct(*first.file);
    first.file->storeState();
    ASSERT_TRUE(QFile::remove(path));

    // Must exist before restoreState(), which places the orphaned configuration under its folder.
    const InternalStorageAt internal;
    const QString mountPoint = internal.folder.path();
    const OpenFile second(QStringLiteral("second"), QString());
    second.file->restoreState();
    // Just the file name is kept: gone.zudav moves from the deleted path to the mount point.
    EXPECT_EQ(filePath(*second.file), mountPoint + QStringLiteral("/gone.zudav"));
    EXPECT_FALSE(second.file->storage().isOpen());
    EXPECT_EQ(configXml(*second.file), configXml(*first.file));
    EXPECT_TRUE(isModified(*second.file));
}

TEST_F(FileStateTest, restoreRefusesNewerUnreadableMissingOrAbsentState)
{
    const OpenFile file(QStringLiteral("file1"), QString());
    try {
        file.file->restoreState();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No session found"));
        EXPECT_EQ(e.severity(), 4);
    }
    QSettings settings;
    // The settings keep growing from step to step. Here they hold a path without a configuration,
    // so there is nothing to adopt and the missing file is an error, unlike in the test above.
    settings.setValue(QStringLiteral("state/file"), dir.filePath(QStringLiteral("missing.zudav")));
    try {
        file.file->restoreState();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("File not found: missing.zudav"));
    }
    settings.setValue(QStringLiteral("state/file"), dir.filePath(QStringLiteral("missing.duzozi")));
    try {
        file.file->restoreState();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" : No such file")));
    }
    // One above the 8 that storeState() writes, so the state counts as coming from a newer
    // program.
    settings.setValue(QStringLiteral("state/ver"), 9);
    EXPECT_THROW(file.file->restoreState(), zor::VersionException);
    settings.setValue(QStringLiteral("state/ver"), QStringLiteral("eight"));
    EXPECT_THROW(file.file->restoreState(), zor::Exception);
    // None of the five refused attempts may leave a path behind in the file.
    EXPECT_TRUE(filePath(*file.file).isEmpty());
}

TEST_F(FileStateTest, clearStateLeavesTheSessionLayoutAlone)
{
    const OpenFile file(QStringLiteral("file1"), QString());
    file.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    changeProduct(*file.file);
    file.file->storeState();
    QSettings().setValue(QStringLiteral("state/sessionLayout"), QByteArray("session"));
    file.file->clearState();
    QSettings settings;
    EXPECT_FALSE(file.file->hasRestorableState());
    // Comparing the complete key list catches any state key left over. The session layout on its
    // own does not count as a restorable state.
    EXPECT_EQ(settings.allKeys(), QStringList{QStringLiteral("state/sessionLayout")});
}
