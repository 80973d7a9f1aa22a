#include "session/SessionTestKit.h"

#include "config/file/FileList.h"
#include "param/ChildNotFoundException.h"
#include "session/Cursor.h"
#include "session/RegisterClasses.h"
#include "session/ViewTypeWords.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace zor;
using namespace zor::session;
using namespace zor::session::test;
using config::test::OpenFile;
using param::Transaction;

namespace {

// A receiver that counts the frames and the thread it got them in.
class Counter : public QObject
{
    Q_OBJECT

public:
    // Written in the receiver's thread, read in the test's.
    std::atomic<int> calls{0};
    std::atomic<quint64> lastId{0};
    std::atomic<bool> inOwnThread{true};

public Q_SLOTS:
    void take(zor::session::Frame frame)
    {
        ++calls;
        lastId = frame.id();
        if (QThread::currentThread() != thread())
            inOwnThread = false;
    }
};

void deliverOne(Session& session, quint64 id)
{
    const QByteArray bytes(300, char(id));
    session.sendFrame(Frame(id, hcl::FrameData(bytes), &session));
}

} // namespace

TEST(SessionTest, aFileBuiltAfterRegistrationHoldsASessionWithItsLists)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    auto* session = dynamic_cast<Session*>(&open.file->session());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->typeName(), QStringLiteral("session::Session"));
    QStringList names;
    for (const param::Param* child : session->children())
        names << child->objectName();
    EXPECT_EQ(names, (QStringList{"enabled", "encoderPos", "cursors", "annotations", "views"}));
    EXPECT_TRUE(session->enabled.get().value());
    EXPECT_FALSE(session->enabled.isStored());
    EXPECT_EQ(session->cursors.typeName(), QStringLiteral("session::CursorList"));
    EXPECT_EQ(session->views.elementTypeName(), QStringLiteral("session::View"));
    EXPECT_EQ(session->cursors.elementFactory(), nullptr);
}

TEST(SessionTest, registeringTwiceChangesNothingAndTheFrameTypeIsKnownByName)
{
    registerClasses();
    EXPECT_EQ(QMetaType::type("zor::session::Frame"), qMetaTypeId<Frame>());
}

TEST(SessionTest, theViewsListCreatesPlainViewsWithTheirLockedType)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    Session& session = sessionOf(*open.file);
    auto* view = dynamic_cast<View*>(session.views.addNamedChild(QStringLiteral("v1")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->typeName(), QStringLiteral("session::View"));
    EXPECT_EQ(int(view->type.get().value()), 0);
    EXPECT_TRUE(view->type.isLocked());
    EXPECT_EQ(view->type.uiNameShort(), QStringLiteral("View Type"));
    EXPECT_EQ(view->scan(), nullptr);
    EXPECT_FALSE(view->isUpstreamOf(view));
    QStringList names;
    for (const param::Param* child : view->children())
        names << child->objectName();
    EXPECT_EQ(names.mid(0, 4), (QStringList{"type", "title", "index", "scanRefId"}));
}

TEST(SessionTest, cursorByNamePrefersTheAnnotationAndRefusesAnUnknownName)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    Session& session = sessionOf(*open.file);
    auto* cursor = new Cursor(&session.cursors, QStringLiteral("g1"), -1, enums::CursorType::CARTESIAN, {}, QString());
    auto* onlyCursor =
        new Cursor(&session.cursors, QStringLiteral("c1"), -1, enums::CursorType::CARTESIAN, {}, QString());
    auto* annotation =
        new Cursor(&session.annotations, QStringLiteral("g1"), -1, enums::CursorType::CARTESIAN, {}, QString());
    Q_UNUSED(cursor)
    EXPECT_EQ(session.cursorByName(QStringLiteral("g1")), annotation);
    EXPECT_EQ(session.cursorByName(QStringLiteral("c1")), onlyCursor);
    EXPECT_THROW(session.cursorByName(QStringLiteral("none")), param::ChildNotFoundException);
}

TEST(SessionTest, aReceiverOfTheSessionsThreadIsCalledDirectlyFromThePostedFrameEvent)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Session& session = sessionOf(*open.file);
    Counter counter;
    ASSERT_TRUE(session.connectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    // A second subscription of the same slot does not call it twice.
    ASSERT_TRUE(session.connectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    const QByteArray bytes(300, 'x');
    session.sendFrame(Frame(3, hcl::FrameData(bytes), &session));
    EXPECT_EQ(counter.calls.load(), 0);
    QCoreApplication::sendPostedEvents(&session);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_EQ(counter.lastId.load(), 3u);
    EXPECT_EQ(session.lastFrame().id(), 3u);
    // An event of the frame type that carries no frame is not one.
    QCoreApplication::postEvent(&session, new QEvent(QEvent::Type(Session::frameEventType)));
    QCoreApplication::sendPostedEvents(&session);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_TRUE(session.disconnectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    EXPECT_FALSE(session.disconnectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    session.sendFrame(Frame(4, hcl::FrameData(bytes), &session));
    QCoreApplication::sendPostedEvents(&session);
    EXPECT_EQ(counter.calls.load(), 1);
}

TEST(SessionTest, aReceiverDeletedWhileConnectedIsNotCalled)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Session& session = sessionOf(*open.file);
    auto* gone = new Counter;
    Counter kept;
    ASSERT_TRUE(session.connectNewFrame(gone, SLOT(take(zor::session::Frame))));
    ASSERT_TRUE(session.connectNewFrame(&kept, SLOT(take(zor::session::Frame))));
    const QByteArray bytes(300, 'x');
    session.sendFrame(Frame(1, hcl::FrameData(bytes), &session));
    delete gone;
    QCoreApplication::sendPostedEvents(&session);
    EXPECT_EQ(kept.calls.load(), 1);
}

TEST(SessionTest, theLastFrameIsMarkedWhenANewerOneIsSent)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Session& session = sessionOf(*open.file);
    const QByteArray bytes(300, 'x');
    session.sendFrame(Frame(1, hcl::FrameData(bytes), &session));
    const Frame first = session.lastFrame();
    EXPECT_FALSE(first.hasSuccessor());
    session.sendFrame(Frame(2, hcl::FrameData(bytes), &session));
    EXPECT_TRUE(first.hasSuccessor());
    EXPECT_FALSE(session.lastFrame().hasSuccessor());
    QCoreApplication::sendPostedEvents(&session);
}

TEST(SessionTest, aSlotTheReceiverDoesNotHaveIsRefused)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Session& session = sessionOf(*open.file);
    Counter counter;
    EXPECT_FALSE(session.connectNewFrame(&counter, SLOT(missing(zor::session::Frame))));
    EXPECT_FALSE(session.connectNewFrame(&counter, "take(zor::session::Frame)"));
    EXPECT_FALSE(session.disconnectNewFrame(&counter, SLOT(missing(zor::session::Frame))));
}

TEST(SessionTest, aReceiverInAnotherThreadGetsQueuedCallsInItsThread)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Session& session = sessionOf(*open.file);
    QThread worker;
    Counter counter;
    counter.moveToThread(&worker);
    worker.start();
    ASSERT_TRUE(session.connectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    deliverOne(session, 7);
    EXPECT_TRUE(waitFor([&] { return counter.calls == 1; }));
    EXPECT_EQ(counter.lastId.load(), 7u);
    EXPECT_TRUE(counter.inOwnThread.load());
    EXPECT_TRUE(session.disconnectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    EXPECT_FALSE(session.disconnectNewFrame(&counter, SLOT(take(zor::session::Frame))));
    deliverOne(session, 8);
    QThread::msleep(20);
    EXPECT_EQ(counter.calls.load(), 1);
    worker.quit();
    worker.wait();
}

TEST(FrameTest, copiesShareTheRecordAndTheSuccessorMark)
{
    QByteArray bytes(300, '\0');
    bytes[10] = 'z';
    const Frame frame(5, hcl::FrameData(bytes), nullptr);
    const Frame copy = frame;
    EXPECT_EQ(copy.id(), 5u);
    EXPECT_EQ(copy.rawFrame(), frame.rawFrame());
    EXPECT_FALSE(copy.hasSuccessor());
    frame.setHasSuccessor();
    EXPECT_TRUE(copy.hasSuccessor());
}

TEST(FrameTest, aFrameOwnsACopyOfTheDeviceBytes)
{
    QByteArray ring(300, 'a');
    const Frame frame(1, hcl::FrameData(reinterpret_cast<const uchar*>(ring.constData()), ring.size()), nullptr);
    // The device reuses its slot.
    ring.fill('b');
    const hcl::FrameData* record = frame.rawFrame();
    ASSERT_EQ(record->size(), 300);
    EXPECT_NE(record->data(), reinterpret_cast<const uchar*>(ring.constData()));
    EXPECT_EQ(record->data()[0], uchar('a'));
    EXPECT_EQ(record->data()[299], uchar('a'));
}

TEST(FrameTest, theEndFrameHasIdZeroAndNoRecord)
{
    const Frame end(0, hcl::FrameData(), nullptr);
    EXPECT_EQ(end.id(), 0u);
    ASSERT_NE(end.rawFrame(), nullptr);
    EXPECT_TRUE(end.rawFrame()->isNull());
    const Frame none;
    EXPECT_EQ(none.id(), 0u);
    EXPECT_TRUE(none.rawFrame()->isNull());
    EXPECT_EQ(none.device(), nullptr);
}

TEST(ViewTypeWordsTest, theFrameWordsNameTheirKindsWithTheSecondThicknessEntryWinning)
{
    const QHash<QString, short>& words = viewFrameTypeWords();
    EXPECT_EQ(words.size(), 46);
    EXPECT_GE(words.capacity(), 44);
    const struct
    {
        const char* word;
        short value;
    } cases[] = {{"s", 0},
                 {"slscan", 0},
                 {"ascan", 1},
                 {"bscan", 2},
                 {"thicknessbscan", 4},
                 {"thicknessbscanenc", 6},
                 {"correctedbscan", 3},
                 {"cscan", 7},
                 {"dscan", 8},
                 {"topview", 14},
                 {"mergedcscan", 36},
                 {"mergedtopview", 37},
                 {"sideview", 15},
                 {"endview", 16},
                 {"noncorrectedsscan", 17},
                 {"conventionalview", 30},
                 {"timeofflightdiffraction", 31},
                 {"scrollingdscan", 22},
                 {"scrtop", 19},
                 {"acgcurveview", 43},
                 {"tcgcalibcurveview", 44},
                 {"wedgedelaycurveview", 45},
                 {"wedgeanglecurveview", 46}};
    for (const auto& c : cases)
        EXPECT_EQ(words.value(QString::fromLatin1(c.word), -1), c.value) << c.word;
    EXPECT_FALSE(words.contains(QStringLiteral("BScan")));
}

TEST(ViewTypeWordsTest, theModelWordsAndTheShortLabels)
{
    const QHash<QString, short>& words = model3dTypeWords();
    EXPECT_EQ(words.size(), 9);
    EXPECT_EQ(words.value(QStringLiteral("element")), 1);
    EXPECT_EQ(words.value(QStringLiteral("live")), 7);
    const QVector<QString>& labels = view2dTypeShortLabels();
    ASSERT_EQ(labels.size(), 47);
    EXPECT_EQ(labels.at(0), QStringLiteral("S/L"));
    EXPECT_EQ(labels.at(4), QStringLiteral("BLog"));
    EXPECT_EQ(labels.at(31), QStringLiteral("T"));
    for (int i = 32; i <= 35; ++i)
        EXPECT_TRUE(labels.at(i).isEmpty()) << i;
    EXPECT_EQ(labels.at(39), QStringLiteral("MSIDE"));
    EXPECT_EQ(labels.at(46), QStringLiteral("WA"));
}

#include "SessionTest.moc"
