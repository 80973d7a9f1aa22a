/*
 * Checks the file object itself: its child parameters and type names, its identity, the requests
 * for session synchronisation, the look-up from a parameter to its file, and the flags that tell
 * whether something needs saving. Synchronisation requests travel as posted events, so the tests
 * deliver the events before they compare counts. The modified flags follow the layout and the
 * configuration separately and are combined into one. The last tests cover what a transaction or a
 * list accepts: a failed load blocks the commit, and the measurements pool takes leaves of
 * different types.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/FileTestKit.h"
#include "config/inspection/Inspection.h"
#include "param/leaf/LeafInput.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// Reads a flag in a transaction of its own and returns a plain bool, so a check can follow without
// a transaction being open.
bool flag(const zor::param::LeafT<zor::BaseType<bool>>& leaf)
{
    Transaction guard;
    return leaf.get().value();
}

} // namespace

TEST(FileObjectTest, childrenComeInTheirFixedOrderPrivateLeavesFirst)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    QStringList names;
    for (const Param* child : open.file->children())
        names << child->objectName();
    // The order is part of the check, so a child added or moved in File has to be entered here at
    // the same position. The inner parentheses keep the commas of the list from splitting the
    // macro's arguments.
    EXPECT_EQ(names, (QStringList{"layoutIsModified", "configIsModified", "isModified", "dateOfRecording",
                                  "frameDataUnitSerial", "unitSerial", "loadFailed", "misc", "measurementsPool",
                                  "layout", "sessionLayout", "config", "action", "session", "GeneralRulesGroup"}));
    EXPECT_EQ(open.file->typeName(), QStringLiteral("config::File"));
    EXPECT_EQ(open.file->configIsModified().typeName(), QStringLiteral("config::File::ConfigIsModified"));
    EXPECT_EQ(open.file->isModified().typeName(), QStringLiteral("config::File::IsModified"));
    EXPECT_EQ(open.file->loadFailed().typeName(), QStringLiteral("config::LoadFailed"));
    EXPECT_EQ(open.file->dateOfRecording().children().at(0)->objectName(), QStringLiteral("dateOfRecording_ui"));
    EXPECT_FALSE(open.file->dateOfRecording().isEnabled());
}

TEST(FileObjectTest, twoFilesOnOnePathHaveDifferentIdentifiers)
{
    const OpenFile a(QStringLiteral("a"), QString());
    const OpenFile b(QStringLiteral("b"), QString());
    {
        Transaction guard;
        // The path is just set as a value and nothing is saved. Equal paths must not lead to equal
        // identifiers.
        a.file->setValue(QFileInfo(QStringLiteral("/tmp/same.zudav")));
        b.file->setValue(QFileInfo(QStringLiteral("/tmp/same.zudav")));
    }
    EXPECT_FALSE(a.file->uuid().isNull());
    EXPECT_NE(a.file->uuid(), b.file->uuid());
}

TEST(FileObjectTest, syncedSetterTreatsATenthOfANanoDegreeAsEqual)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    zor::param::LeafInput<zor::datatype::Angle>* angle;
    {
        Transaction guard;
        // Made with new and not deleted here, because it has to stay under misc after this
        // transaction. The leaf named count further down lives within a single one.
        angle = new zor::param::LeafInput<zor::datatype::Angle>(&open.file->misc(), QStringLiteral("angle"),
                                                                zor::datatype::Angle(30.0));
        guard.validateAndCommitOrCancel();
    }
    // The first call lets requests still queued from the setup arrive, so the second one gives a
    // settled number to count from.
    deliveredSyncRequests(*open.file);
    const int before = deliveredSyncRequests(*open.file);
    {
        Transaction guard;
        const quint64 stamp = angle->lastModified(false, false);
        // The two doubles do differ, so an exact comparison would store the value. Within the
        // tolerance the setter returns false and leaves the time stamp, the affected state and the
        // request count alone.
        EXPECT_FALSE(File::setValueSynced(*angle, zor::datatype::Angle(30.0 + 1e-10)));
        EXPECT_EQ(angle->lastModified(false, false), stamp);
        EXPECT_FALSE(angle->isAffected());
    }
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    {
        Transaction guard;
        EXPECT_TRUE(File::setValueSynced(*angle, zor::datatype::Angle(31.0)));
        EXPECT_DOUBLE_EQ(angle->get().value(), 31.0);
    }
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    {
        Transaction guard;
        zor::param::LeafInput<zor::BaseType<unsigned int>> count(&open.file->misc(), QStringLiteral("count"), 3u);
        // An equal value asks for nothing, so of the two calls on this leaf just the locked one
        // below adds a request.
        EXPECT_FALSE(File::setValueSynced(count, 3u));
        count.setLockState(Param::LOCKED);
        EXPECT_FALSE(File::setValueSynced(count, 4u));
        EXPECT_EQ(count.get().value(), 3u);
    }
    // A locked leaf still asks: the request comes before the store.
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 2);
}

TEST(FileObjectTest, sessionSyncIsAQueuedCallOnlyForFilesInTheTree)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    const int before = deliveredSyncRequests(*open.file);
    File::requestSessionSync(&open.file->config());
    File::requestSessionSync(&open.file->config());
    {
        Transaction guard;
        // Both requests are still waiting in the event queue, so the count has not moved yet. The
        // cast is unchecked and relies on the session being a CountingSession.
        EXPECT_EQ(static_cast<CountingSession&>(open.file->session()).syncRequests, before);
    }
    // Two requests in a row are delivered as two calls and not merged into one.
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 2);

    Transaction guard;
    // Without a parent this file is outside the tree, so its request is dropped and the count
    // stays at 0 even after the events are delivered.
    File loose(nullptr, QStringLiteral("loose"), QString());
    File::requestSessionSync(&loose.config());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(static_cast<CountingSession&>(loose.session()).syncRequests, 0);
}

TEST(FileObjectTest, lookUpsFindTheHoldingFileOrFailWithTheirTexts)
{
    try {
        File::fileOf(static_cast<Param*>(nullptr));
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 5);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("File::fileOf(NULL) invalid argument")));
    }
    try {
        // Has to run before the files below are opened, because the first open file becomes the
        // default one.
        File::defaultFile();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("there is no defaultFile!!")));
    }
    const OpenFile first(QStringLiteral("first"), QString());
    const OpenFile second(QStringLiteral("second"), QString());
    EXPECT_EQ(File::defaultFile(), first.file);
    // The look-up climbs from a nested parameter to the file that holds it. Using the second file
    // shows that it does not simply return the default file.
    EXPECT_EQ(File::fileOf(static_cast<Param*>(&second.file->config().inspection())), second.file);
    EXPECT_EQ(File::fileOf(second.file), second.file);
}

TEST(FileModifiedTest, newFileIsModifiedAndLayoutBytesSetBothFlags)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    // A file that was never saved counts as modified through its configuration, while its layout
    // is still untouched. One of the two flags is enough to set the combined one.
    EXPECT_TRUE(flag(open.file->configIsModified()));
    EXPECT_TRUE(flag(open.file->isModified()));
    EXPECT_FALSE(flag(open.file->layoutIsModified()));
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("sheet"));
    }
    EXPECT_TRUE(flag(open.file->layoutIsModified()));
    EXPECT_TRUE(flag(open.file->isModified()));
}

TEST(FileModifiedTest, saveClearsBothFlagsAndACommittedConfigChangeSetsThemAgain)
{
    QTemporaryDir dir;
    const OpenFile open(QStringLiteral("file1"), QString());
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("sheet"));
    }
    open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
    EXPECT_FALSE(flag(open.file->layoutIsModified()));
    EXPECT_FALSE(flag(open.file->configIsModified()));
    EXPECT_FALSE(flag(open.file->isModified()));
    {
        Transaction guard;
        open.file->config().productId().setValue(zor::BaseType<QString>(QStringLiteral("lumet")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Delivers the posted events before the flags are read, so that an update made through a
    // queued call is seen as well.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(flag(open.file->configIsModified()));
    EXPECT_TRUE(flag(open.file->isModified()));
    // Takes no path and writes to the one given to saveAs() above.
    open.file->save();
    EXPECT_FALSE(flag(open.file->isModified()));
    // Also a layout set to the bytes it holds counts.
    {
        Transaction guard;
        open.file->layout().setValue(QByteArray("sheet"));
    }
    EXPECT_TRUE(flag(open.file->isModified()));
}

TEST(FileModifiedTest, loadFailedRefusesTheTransactionEvenWhileChecksAreOff)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    // Confirms the precondition: with checks already on, the refusal below would prove nothing
    // about the case where they are off.
    ASSERT_FALSE(open.file->isCheckEnabled());
    open.file->loadFailed().setValue(zor::BaseType<bool>(true));
    QString reason(QLatin1String(""));
    EXPECT_FALSE(Transaction::Validate(reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("File loading failed")));
    // The refused transaction is cancelled, which takes loadFailed back to false.
    guard.validateAndCommitOrCancel();
    EXPECT_FALSE(open.file->loadFailed().get().value());
}

TEST(FileModifiedTest, measurementsPoolTakesAnyLeafAndIgnoresDocuments)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    File::MeasurementsPool& pool = open.file->measurementsPool();
    // The file's scans already publish their gains there.
    const int published = pool.Param::children().size();
    // The two leaves have different value types, and the pool must accept both.
    new zor::param::LeafInput<zor::datatype::Length>(&pool, QStringLiteral("depth"));
    new zor::param::LeafInput<zor::BaseType<QString>>(&pool, QStringLiteral("label"));
    QString reason(QLatin1String(""));
    EXPECT_TRUE(pool.validateList(true, reason));
    ParamDoc doc;
    // The document names two children that the pool does not have. Applying it must neither create
    // them nor remove the existing ones, so the count stays at the published leaves plus two.
    doc.fromByteArray("<measurementsPool><other/><more/></measurementsPool>");
    doc.applyTo(&pool);
    ASSERT_EQ(pool.Param::children().size(), published + 2);
    // The published leaves fill the positions below this index, so the first leaf added here sits
    // exactly at it.
    EXPECT_EQ(pool.Param::children().at(published)->objectName(), QStringLiteral("depth"));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}
