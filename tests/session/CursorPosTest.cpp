/*
 * Checks how the per-axis leaves of cursor positions join into doubly linked chains that share one
 * value, and what a link, a move, an unlink or a deletion does to the neighbours. Stub positions
 * hang under the fixture's root parameter; tests link their leaves with linkTo, then read the
 * result through next(), previous() and the position's getters. Changes are made while a
 * Transaction is alive, and values are read back before that guard ends. A position's positioned
 * flag matters as much as its value: it decides whether a move of its own carries the chain along.
 */
#include "support/ErrorLog.h"
#include "session/CursorPos.h"

#include "param/enums/EnumsView.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zor::session {
namespace {

using param::Transaction;

// A position of a cursor that a test describes: layout id, point index, scan and positioned flag.
class TestPos : public CursorPos
{
public:
    TestPos(param::Param* parent, const QString& name, int layoutId, int point, const param::Param* scanParam)
        : CursorPos(parent, name)
        , layoutId(layoutId)
        , point(point)
        , scanParam(scanParam)
    {}
    // Two positions count as lying on different scans when these pointers differ, which is what
    // the cross-scan test relies on.
    const param::Param* scanOfCursor() const override { return scanParam; }
    QString cursorTypeName() const override { return QStringLiteral("Gate"); }
    int cursorLayoutId() const override { return layoutId; }
    int pointIndex() const override { return point; }
    bool cursorWasPositioned() const override { return positioned; }
    void setCursorWasPositioned(bool value) override { positioned = value; }

    // The layout id and point index identify a leaf's owner in recorded links and in the message
    // of a refused link.
    int layoutId;
    int point;
    const param::Param* scanParam;
    // True from the start, so a test works with placed cursors unless it clears the flag itself.
    // The override above writes the same field, which lets a test see whether a move marked the
    // cursor.
    bool positioned = true;
};

class ErrorLog : public zor::test::ErrorLog
{
public:
    ErrorLog()
        : zor::test::ErrorLog(HLogger::Info)
    {}
};

class LinkableAxisTest : public ::testing::Test
{
protected:
    LinkableAxisTest()
    {
        // Ends with the constructor, before a test body opens its own guard.
        Transaction guard;
        scanA = new param::Param(&root, QStringLiteral("scanA"));
        scanB = new param::Param(&root, QStringLiteral("scanB"));
    }
    // Without a scan the position falls back to scanA, so positions made that way can be linked on
    // any axis. The name comes from both numbers, for example p2_1 for layout 2 and point 1; a
    // test needs a different pair for each position to keep names distinct.
    TestPos* position(int layoutId, int point = 0, param::Param* scanParam = nullptr)
    {
        Transaction guard;
        return new TestPos(&root, QStringLiteral("p%1_%2").arg(layoutId).arg(point), layoutId, point,
                           scanParam ? scanParam : scanA);
    }

    // Held by value in the fixture, so each test starts with a parameter tree of its own.
    param::Param root;
    param::Param* scanA = nullptr;
    param::Param* scanB = nullptr;
};

TEST_F(LinkableAxisTest, linkingTwoLonelyLeavesChainsThemAndTakesTheOthersValue)
{
    TestPos* a = position(1);
    TestPos* b = position(2);
    Transaction guard;
    // Only b is given a value before the link, so the 7 read from a below must have come through
    // it: the caller of linkTo takes the argument's value.
    b->setFocalLaw(7);
    a->focalLawLeaf().linkTo(&b->focalLawLeaf());
    EXPECT_EQ(a->focalLawLeaf().next(), &b->focalLawLeaf());
    EXPECT_EQ(b->focalLawLeaf().previous(), &a->focalLawLeaf());
    EXPECT_EQ(a->focalLaw(), 7);
    // Moving one moves the other.
    b->focalLawLeaf().setValue(datatype::IntegerIndex(3));
    EXPECT_EQ(a->focalLaw(), 3);
    // The other direction, and through the position's setter instead of the leaf's setValue.
    a->setFocalLaw(5);
    EXPECT_EQ(b->focalLaw(), 5);
}

TEST_F(LinkableAxisTest, mergingTwoChainsKeepsTheirOrderAndPropagatesTheValue)
{
    TestPos* a1 = position(1);
    TestPos* a2 = position(2);
    TestPos* b1 = position(3);
    TestPos* b2 = position(4);
    Transaction guard;
    a1->metalPathLeaf().linkTo(&a2->metalPathLeaf());
    b1->metalPathLeaf().linkTo(&b2->metalPathLeaf());
    // Set on the tail, this reaches b1 inside its own chain before the two chains meet.
    b2->setMetalPath(12.5);
    // Neither leaf is at the end where the chains join. The tail of the caller's chain is still
    // tied to the head of the argument's, giving a1, a2, b1, b2, and the argument's 12.5 wins
    // throughout.
    a1->metalPathLeaf().linkTo(&b2->metalPathLeaf());
    EXPECT_EQ(a2->metalPathLeaf().next(), &b1->metalPathLeaf());
    EXPECT_EQ(b1->metalPathLeaf().previous(), &a2->metalPathLeaf());
    EXPECT_EQ(a1->metalPath(), 12.5);
    EXPECT_EQ(a2->metalPath(), 12.5);
    EXPECT_EQ(b1->metalPath(), 12.5);
}

TEST_F(LinkableAxisTest, linkingInsideTheSameChainOrToItselfChangesNothing)
{
    TestPos* a = position(1);
    TestPos* b = position(2);
    TestPos* c = position(3);
    Transaction guard;
    a->sampleLeaf().linkTo(&b->sampleLeaf());
    b->sampleLeaf().linkTo(&c->sampleLeaf());
    a->setSample(4);
    // Taken out of the chain, c can hold 9 while a and b stay at 4; linking it again brings the 9
    // to b and on to a.
    c->sampleLeaf().unlink();
    c->setSample(9);
    b->sampleLeaf().linkTo(&c->sampleLeaf());
    ASSERT_EQ(a->sample(), 9);
    const int before = a->sample();
    // Covers a leaf linked to itself, tail to head and head to tail. Joining any of these pairs
    // would close the chain into a ring.
    for (auto* self : {&a->sampleLeaf(), &c->sampleLeaf()}) {
        self->linkTo(self);
        c->sampleLeaf().linkTo(&a->sampleLeaf());
        a->sampleLeaf().linkTo(&c->sampleLeaf());
    }
    EXPECT_EQ(a->sample(), before);
    EXPECT_EQ(a->sampleLeaf().previous(), nullptr);
    EXPECT_EQ(c->sampleLeaf().next(), nullptr);
    int length = 0;
    // The bound of 10 ends the count even if the chain had become a ring, so the test fails
    // instead of hanging.
    for (auto* leaf = &a->sampleLeaf(); leaf && length < 10; leaf = static_cast<CursorPos::Sample*>(leaf->next()))
        ++length;
    EXPECT_EQ(length, 3);
}

TEST_F(LinkableAxisTest, crossScanLinksAreRefusedWhereTheAxisForbidsThem)
{
    TestPos* a = position(1, 0, scanA);
    TestPos* b = position(2, 1, scanB);
    Transaction guard;
    ErrorLog log;
    a->focalLawLeaf().linkTo(&b->focalLawLeaf());
    EXPECT_EQ(a->focalLawLeaf().next(), nullptr);
    // The argument comes first in the message: b has layout id 2 and point 1, hence
    // cursorID1[2]=1, and a gives cursorID2[1]=0. The two spaces after "prohibited" are part of
    // the match.
    EXPECT_NE(log.take().find("Trying to link cursors from different scans in an axis that is prohibited  "
                              "session::CursorPos linkTo cursorID1[2]=1  cursorID2[1]=0  Focal Law"),
              std::string::npos);
    // Amplitude and scan frame may link across the same two scans, while focal law and scan
    // coordinate leave next() null.
    a->amplitudeLeaf().linkTo(&b->amplitudeLeaf());
    EXPECT_EQ(a->amplitudeLeaf().next(), &b->amplitudeLeaf());
    a->scanFrameLeaf().linkTo(&b->scanFrameLeaf());
    EXPECT_EQ(a->scanFrameLeaf().next(), &b->scanFrameLeaf());
    a->scanCoordinateLeaf(0).linkTo(&b->scanCoordinateLeaf(0));
    EXPECT_EQ(a->scanCoordinateLeaf(0).next(), nullptr);
}

TEST_F(LinkableAxisTest, destroyingAMiddleLinkJoinsItsNeighbours)
{
    TestPos* a = position(1);
    TestPos* b = position(2);
    TestPos* c = position(3);
    Transaction guard;
    a->amplitudeLeaf().linkTo(&b->amplitudeLeaf());
    b->amplitudeLeaf().linkTo(&c->amplitudeLeaf());
    // Deleting the position takes its leaves out of their chains, so a and c must point at each
    // other and still pass values on.
    delete b;
    EXPECT_EQ(a->amplitudeLeaf().next(), &c->amplitudeLeaf());
    EXPECT_EQ(c->amplitudeLeaf().previous(), &a->amplitudeLeaf());
    c->amplitudeLeaf().setValue(datatype::Amplitude(40.0));
    EXPECT_EQ(a->amplitude(), 40.0);
    // With the head gone, c must become the head and not keep a pointer to the deleted leaf.
    delete a;
    EXPECT_EQ(c->amplitudeLeaf().previous(), nullptr);
}

TEST_F(LinkableAxisTest, aValueReceivedThroughALinkNeverMarksACursorPositioned)
{
    TestPos* a = position(1);
    TestPos* b = position(2);
    // Cleared because TestPos starts out positioned; otherwise the checks of the flag would say
    // nothing about the link.
    a->positioned = false;
    b->positioned = false;
    Transaction guard;
    b->setScanEncoder(3.0);
    a->scanEncoderLeaf().linkTo(&b->scanEncoderLeaf());
    EXPECT_EQ(a->scanEncoder(), 3.0);
    EXPECT_FALSE(a->positioned);
    a->setScanEncoder(8.0);
    EXPECT_EQ(b->scanEncoder(), 8.0);
    EXPECT_FALSE(b->positioned);
}

TEST_F(LinkableAxisTest, aPlacedCursorsMovePassesThroughAnUnplacedOneWhoseOwnMoveLeavesThePlacedAsTheyAre)
{
    TestPos* a = position(1);
    TestPos* b = position(2);
    TestPos* c = position(3);
    b->positioned = false;
    Transaction guard;
    a->scanEncoderLeaf().linkTo(&b->scanEncoderLeaf());
    b->scanEncoderLeaf().linkTo(&c->scanEncoderLeaf());
    a->setScanEncoder(5.0);
    EXPECT_EQ(b->scanEncoder(), 5.0);
    EXPECT_EQ(c->scanEncoder(), 5.0) << "the move stopped at the cursor never placed";
    EXPECT_FALSE(b->positioned);
    // The 9 does not even stay on b: the placed neighbours hold 5, and b reads 5 again.
    b->setScanEncoder(9.0);
    EXPECT_EQ(a->scanEncoder(), 5.0);
    EXPECT_EQ(c->scanEncoder(), 5.0);
    EXPECT_EQ(b->scanEncoder(), 5.0) << "the unplaced cursor stays with the placed ones it links";
    EXPECT_FALSE(b->positioned);
}

// A placed cursor's move reaches two linked cursors never placed; a later default place of either (their views
// placing them once they can) leaves every one of them where the placed cursor put them, on any axis.
TEST_F(LinkableAxisTest, aDefaultPlaceAfterAPlacedCursorsMoveKeepsEveryLinkedCursorWithIt)
{
    struct Case
    {
        const char* axis;
        std::function<void(TestPos*, double)> set;
        std::function<double(TestPos*)> read;
    };
    // One integer axis and one floating-point axis run through the same steps. The values used are
    // whole numbers, so the cast to int loses nothing.
    const Case cases[] = {
        {"index frame", [](TestPos* p, double v) { p->indexFrameLeaf().setValue(datatype::IntegerIndex(int(v))); },
         [](TestPos* p) { return double(p->indexFrame()); }},
        {"scan encoder", [](TestPos* p, double v) { p->setScanEncoder(v); },
         [](TestPos* p) { return p->scanEncoder(); }},
    };
    // Keeps counting across the cases, 11 to 13 and then 14 to 16, so no two positions share a
    // name.
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        TestPos* placed = position(++id);
        TestPos* first = position(++id);
        TestPos* second = position(++id);
        Transaction guard;
        const auto link = [&](TestPos* a, TestPos* b) {
            if (std::string(c.axis) == "index frame")
                a->indexFrameLeaf().linkTo(&b->indexFrameLeaf());
            else
                a->scanEncoderLeaf().linkTo(&b->scanEncoderLeaf());
        };
        first->positioned = false;
        second->positioned = false;
        // The chain becomes second, first, placed, so the placed cursor's move has to pass through
        // first to reach second.
        link(first, placed);
        link(second, first);
        c.set(placed, 2.0);
        ASSERT_EQ(c.read(first), 2.0);
        ASSERT_EQ(c.read(second), 2.0);
        for (TestPos* unplaced : {first, second}) {
            c.set(unplaced, 3.0);
            EXPECT_EQ(c.read(placed), 2.0);
            EXPECT_EQ(c.read(first), 2.0);
            EXPECT_EQ(c.read(second), 2.0);
            EXPECT_FALSE(unplaced->positioned);
        }
        // Without a placed cursor among them, the unplaced ones still move together.
        placed->scanEncoderLeaf().unlink();
        // Only one of the two axes was linked in this round; unlinking the other must do no harm.
        placed->indexFrameLeaf().unlink();
        c.set(second, 4.0);
        EXPECT_EQ(c.read(first), 4.0);
        EXPECT_EQ(c.read(placed), 2.0);
    }
}

TEST_F(LinkableAxisTest, amplitudeIsClampedToItsLimits)
{
    TestPos* a = position(1);
    Transaction guard;
    // An out-of-range value is accepted and cut to the limit, so setValue still returns true while
    // 500 becomes 200.
    EXPECT_TRUE(a->amplitudeLeaf().setValue(datatype::Amplitude(500.0)));
    EXPECT_EQ(a->amplitude(), 200.0);
}

TEST_F(LinkableAxisTest, linksBetweenCursorsAreRecordedOnceByTheLaterLeaf)
{
    TestPos* a = position(1, 0);
    TestPos* a2 = position(1, 1);
    TestPos* b = position(2, 3);
    Transaction guard;
    a->amplitudeLeaf().linkTo(&a2->amplitudeLeaf());
    a2->amplitudeLeaf().linkTo(&b->amplitudeLeaf());
    QList<cursor::StCursorLink> links;
    // The head has no previous leaf to record, and a2's previous leaf belongs to the same cursor,
    // layout id 1, so neither adds an entry.
    a->amplitudeLeaf().appendLinks(links);
    a2->amplitudeLeaf().appendLinks(links);
    ASSERT_TRUE(links.isEmpty());
    // Here the previous leaf belongs to another cursor: one record ties layout 2, point 3 to
    // layout 1, point 1.
    b->amplitudeLeaf().appendLinks(links);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].cursorLayoutId, 2);
    EXPECT_EQ(links[0].pointIndex, 3);
    EXPECT_EQ(links[0].previousCursorLayoutId, 1);
    EXPECT_EQ(links[0].previousPointIndex, 1);
    EXPECT_EQ(links[0].axisType, int(enums::Axis::AMPLITUDE));
}

TEST_F(LinkableAxisTest, leavesDescribeTheirAxisAndFollowTheLock)
{
    TestPos* a = position(1);
    Transaction guard;
    const struct
    {
        cursor::LeafLinkableAxis<datatype::IntegerIndex>* leaf;
        int axis;
        bool cross;
    } indexes[] = {{&a->focalLawLeaf(), 3, false},
                   {&a->sampleLeaf(), 4, false},
                   {&a->indexFrameLeaf(), 7, true},
                   {&a->scanFrameLeaf(), 8, true}};
    for (const auto& c : indexes) {
        EXPECT_EQ(c.leaf->axisType(), c.axis);
        EXPECT_EQ(c.leaf->crossScanLinkAllowed(), c.cross);
    }
    // The same axis type as the sample leaf in the table above: two different leaves answer 4.
    EXPECT_EQ(a->metalPathLeaf().axisType(), 4);
    EXPECT_EQ(a->scanEncoderLeaf().axisType(), 6);
    EXPECT_EQ(a->scanCoordinateLeaf(2).axisType(), 2);
    EXPECT_EQ(a->amplitudeLeaf().axisType(), 5);
    EXPECT_EQ(a->focalLawLeaf().contentsPrefix(), QStringLiteral("LeafLinkableAxis:Output:int"));
    EXPECT_TRUE(
        a->focalLawLeaf().typePath().startsWith(cursor::LeafLinkableAxis<datatype::IntegerIndex>::staticTypePath()));
    EXPECT_EQ(a->focalLawLeaf().uiLeaf()->objectName(), QStringLiteral("focalLaw_ui"));
    // The cursor's part of the text is what cursorTypeName() returns, "Gate" in TestPos.
    EXPECT_EQ(a->focalLawLeaf().helpString(),
              QStringLiteral("%1 coordinate of the Gate cursor.").arg(a->focalLawLeaf().uiNameLong()));
    EXPECT_TRUE(a->focalLawLeaf().isUiEnabled());
    // The lock is set on the position, and its leaf follows.
    a->setLockState(param::Param::LOCKED);
    EXPECT_FALSE(a->focalLawLeaf().isUiEnabled());
}

} // namespace
} // namespace zor::session
