// The watcher: which notifications get through, its texts and its states.
#include "param/Watcher.h"

#include "param/LeafTestKit.h"
#include "param/OutputTestKit.h"
#include "param/ParamDoc.h"

#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::AffectedCounter;
using zor::param::outputtest::NotifiedCounter;

namespace {

using LengthLeaf = LeafT<datatype::Length>;

QString textOf(const Watcher& w)
{
    return w.value().toString();
}

// watcher depends on input; after depends on the watcher.
class WatcherTest : public ::testing::Test
{
protected:
    Param root{nullptr, QStringLiteral("root")};
    // Members are built in this order, so the input's stamp is older than the watcher's, which
    // passesOnlyNotificationsOfNewerStamps relies on for its first checks. Building the watcher
    // first would let that notification through.
    LengthLeaf* input = new LengthLeaf(&root, QStringLiteral("input"), datatype::Length(1.0));
    Watcher* watcher = new Watcher(&root, QStringLiteral("watcher"));
    NotifiedCounter* after = new NotifiedCounter(&root, QStringLiteral("after"));

    void SetUp() override
    {
        watcher->addDependency(input);
        after->addDependency(watcher);
    }
};

} // namespace

TEST_F(WatcherTest, textsFollowTheStates)
{
    const quint64 built = watcher->lastModified(false, false);
    EXPECT_EQ(textOf(*watcher), QStringLiteral("watching since %1").arg(built));
    EXPECT_EQ(watcher->value().userType(), int(QMetaType::QString));

    const quint64 rearmed = Param::nextModificationStamp();
    watcher->rearm(rearmed);
    EXPECT_EQ(textOf(*watcher), QStringLiteral("watching since %1").arg(rearmed));

    input->setValue(datatype::Length(2.0));
    EXPECT_TRUE(watcher->modified());
    const quint64 reacted = watcher->lastModified(false, false);
    EXPECT_GT(reacted, input->lastModified(false, false)) << "it takes a stamp of its own when it reacts";
    EXPECT_EQ(textOf(*watcher), QStringLiteral("modified at %1").arg(reacted));

    watcher->disable();
    EXPECT_EQ(textOf(*watcher), QStringLiteral("disabled"));
    EXPECT_EQ(watcher->lastModified(false, false), Watcher::disabledStamp);
    EXPECT_EQ(textOf(*watcher), QStringLiteral("disabled"));

    // Disabling and re-arming share one stamp: lastModified() gives disabledStamp after disable(),
    // and handing that value to rearm() disables as well. No ordinary stamp can be newer than all
    // ones.
    watcher->rearm(Watcher::disabledStamp);
    EXPECT_FALSE(watcher->isEnabled()) << "re-arming with all ones disables too";
}

TEST_F(WatcherTest, passesOnlyNotificationsOfNewerStamps)
{
    {
        // The transaction stays open for these checks, so they see the watcher before commit,
        // while an affected mark would still be set.
        Transaction guard;
        // Built before the watcher and never changed: its stamp is older.
        input->markAffected(false);
        EXPECT_FALSE(watcher->modified());
        EXPECT_FALSE(watcher->isAffected());
        EXPECT_EQ(after->count, 0);

        // With made-up stamps: the input is built at 10 and the watcher at 11. This change stamps
        // the input 12, which is newer than 11, so the watcher reacts and takes 13. The next
        // markAffected() still offers 12 and is dropped, while the second setValue() brings 14 and
        // passes.
        input->setValue(datatype::Length(2.0));
        EXPECT_TRUE(watcher->modified());
        EXPECT_EQ(after->count, 1);

        // Passed on again without a new stamp: the watcher has moved past it.
        input->markAffected(false);
        EXPECT_EQ(after->count, 1);

        // A second real change in the same transaction gets through too.
        input->setValue(datatype::Length(3.0));
        EXPECT_EQ(after->count, 2);
    }
    watcher->rearm(Param::nextModificationStamp());
    EXPECT_FALSE(watcher->modified());
    {
        Transaction guard;
        input->markAffected(false);
    }
    EXPECT_EQ(after->count, 2) << "an input older than the re-arm stamp is dropped";
}

TEST_F(WatcherTest, disabledWatcherIgnoresEverythingUntilRearmed)
{
    watcher->disable();
    EXPECT_FALSE(watcher->isEnabled());
    EXPECT_FALSE(watcher->isShown());
    input->setValue(datatype::Length(5.0));
    EXPECT_FALSE(watcher->modified());
    EXPECT_EQ(after->count, 0);

    // One less than the input's stamp makes the change to 5.0, missed while disabled, count as
    // newer. The markAffected() below therefore gets through although the value does not change
    // again.
    watcher->rearm(input->lastModified(false, false) - 1);
    EXPECT_TRUE(watcher->isEnabled());
    {
        Transaction guard;
        input->markAffected(false);
    }
    EXPECT_TRUE(watcher->modified());
    EXPECT_EQ(after->count, 1);
}

TEST_F(WatcherTest, isEnabledDoesNotAskTheParent)
{
    class Off : public Param
    {
    public:
        using Param::Param;
        // Claims to be disabled for each child that asks and enabled only when asked with null. A
        // watcher that consulted its parent would come out disabled.
        bool isEnabled(const Param* child) const override { return child == nullptr; }
    };
    Off off(nullptr, QStringLiteral("off"));
    Watcher child(&off, QStringLiteral("child"));
    EXPECT_TRUE(child.isEnabled());
}

TEST_F(WatcherTest, commitSignalsOnlyWhenANotificationGotThrough)
{
    AffectedCounter emitted(*watcher);
    {
        Transaction guard;
        // Marking the watcher directly sets its affected flag, but no dependency has notified it,
        // so commit clears the flag without a signal.
        watcher->markAffected(true);
        EXPECT_TRUE(watcher->isAffected());
    }
    EXPECT_EQ(emitted.count, 0);
    EXPECT_FALSE(watcher->isAffected());

    // No transaction is open here, so setValue() has committed by the time it returns and the
    // signal is already counted.
    input->setValue(datatype::Length(9.0));
    EXPECT_EQ(emitted.count, 1);
    EXPECT_TRUE(watcher->modified()) << "neither commit nor rollback clears it";
}

TEST_F(WatcherTest, isWrittenOnlyInTheDocumentsThatCarryEveryParameter)
{
    struct Row
    {
        ParamDoc::RoleE role;
        bool written;
    };
    const Row rows[] = {{ParamDoc::normal, false}, {ParamDoc::extended, false}, {ParamDoc::replacement, true},
                        {ParamDoc::debug, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(ParamDoc::roleName(row.role).toStdString());
        const ParamDoc doc(&root, row.role);
        // firstChildElement() gives a null element when there is no such child. The input must be
        // present for all four roles, which ties a missing watcher to the role and not to an empty
        // document.
        EXPECT_EQ(!doc.documentElement().firstChildElement(QStringLiteral("watcher")).isNull(), row.written);
        EXPECT_FALSE(doc.documentElement().firstChildElement(QStringLiteral("input")).isNull());
    }
    const ParamDoc own(watcher, ParamDoc::normal);
    EXPECT_EQ(own.documentElement().tagName(), QStringLiteral("watcher")) << "a document of the watcher itself";
}
