/*
 * Exercises the linking of session cursors through views, along with wheel steps and the adding of
 * cursors by type. A test builds one or two views on the open file, adds cursors that name a view
 * as owner, and passes the cursor names to linkCursors or unlinkCursor. The outcome is read from
 * the cursors' points: parameters that are linked can be reached from one another through next()
 * and previous(). Views have to exist before their cursors are added, because a cursor takes its
 * owner's viewName().
 */
#include "views/class/HView.h"

#include "config/ConfigEnvironment.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/SessionTestKit.h"
#include "views/ViewsTestKit.h"
#include "views/class/TestView.h"

#include <QDomDocument>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using config::test::OpenFile;
using param::Transaction;

namespace {

using AxisKind = enums::Axis::E;

// A view with two given axes that records the wheel events it gets.
class LinkTestView : public TestView
{
public:
    LinkTestView(AxisKind first, AxisKind second)
        : TestView(QStringLiteral("file1"), {}, false, 1, cursor::Axis(first), cursor::Axis(second))
    {
        // Zoom is allowed from the start so that the wheel-step test can switch zoom mode on.
        mZoomAllowed = true;
    }

    // The base handler is not called, so a step leaves nothing but these two records. Entries at
    // the same index in both lists belong to the same event.
    void wheel(QWidget*, QWheelEvent* event) override
    {
        wheelPositions.append(event->position().toPoint());
        wheelDeltas.append(event->angleDelta().y());
    }

    QList<QPoint> wheelPositions;
    QList<int> wheelDeltas;
};

class HViewLinkTest : public ::testing::Test
{
protected:
    session::CursorList& cursors() { return session::test::sessionOf(*open.file).cursors; }

    // A session cursor of that type and point count owned by the named view model.
    session::Cursor* addCursor(const QString& name, int type, unsigned points, const QString& owner)
    {
        // One guard carries two commits: the first settles the new cursor in the list, the second
        // its point count.
        Transaction guard;
        // The constructor receives the list as parent and no separate add call follows, so the
        // construction itself has to stand between the begin and end calls.
        cursors().beginModifyChildren();
        auto* cursor =
            new session::Cursor(&cursors(), name, -1, enums::CursorType::E(type), cursor::MoveProperties(), owner);
        cursors().endModifyChildren();
        // ASSERT macros need a function returning void, so a refused commit is reported here but
        // the pointer is still returned to the test.
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        cursor->pointQty.setValue(BaseType<unsigned>(points));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return cursor;
    }

    // Searches the chain that holds a for b. A walk stops at null or on coming back to a, so it
    // copes with an open chain as well as a ring. Passing the same leaf twice gives false, since a
    // is never compared with b.
    template <class Leaf>
    static bool linked(Leaf& a, Leaf& b)
    {
        Transaction guard;
        for (auto* leaf = a.next(); leaf && leaf != &a; leaf = leaf->next()) {
            if (leaf == &b)
                return true;
        }
        // In an open chain b may lie before a: with the order b, a, c the forward walk meets c
        // alone, and the backward one finds b.
        for (auto* leaf = a.previous(); leaf && leaf != &a; leaf = leaf->previous()) {
            if (leaf == &b)
                return true;
        }
        return false;
    }

    struct Links
    {
        bool x = false;
        bool z = false;
        bool focalLaw = false;
        bool amplitude = false;
        bool indexEncoder = false;
    };

    // Compares the first point of both cursors and no other. Cursors with several points, such as
    // a gate and a box, need linked() on the individual points instead.
    Links linksOf(session::Cursor* a, session::Cursor* b)
    {
        session::CursorPos* pa = a->point[0u];
        session::CursorPos* pb = b->point[0u];
        Links links;
        // Coordinate 0 stands for x and coordinate 2 for z; coordinate 1 is not examined.
        links.x = linked(pa->scanCoordinateLeaf(0), pb->scanCoordinateLeaf(0));
        links.z = linked(pa->scanCoordinateLeaf(2), pb->scanCoordinateLeaf(2));
        links.focalLaw = linked(pa->focalLawLeaf(), pb->focalLawLeaf());
        links.amplitude = linked(pa->amplitudeLeaf(), pb->amplitudeLeaf());
        links.indexEncoder = linked(pa->indexFrameLeaf(), pb->indexFrameLeaf());
        return links;
    }

    // Googletest builds a new fixture for each test, so cursor names such as "a" can be used
    // again. The views are locals of the test body and are gone before this member closes the
    // file.
    const OpenFile open{QStringLiteral("file1"), QString()};
};

} // namespace

// The view is passed as its own link partner, so both cursors have the same owner. Two Cartesian
// cursors then stay apart without the test expecting a message.
TEST_F(HViewLinkTest, pointCursorsOfOneOwnerAreLinkedOnlyWhenOneIsAnExtractor)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    session::Cursor* a = addCursor(QStringLiteral("a"), enums::CursorType::CARTESIAN, 1, view.viewName());
    session::Cursor* b = addCursor(QStringLiteral("b"), enums::CursorType::CARTESIAN, 1, view.viewName());
    view.linkCursors(&view, QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(linksOf(a, b).x);
    EXPECT_FALSE(linksOf(a, b).indexEncoder);
    // Same owner and point count as b, so the cursor type is the difference that lets this link
    // succeed.
    session::Cursor* extractor = addCursor(QStringLiteral("e"), enums::CursorType::FRAME_EXTRACTOR, 1, view.viewName());
    view.linkCursors(&view, QStringLiteral("a"), QStringLiteral("e"));
    EXPECT_TRUE(linksOf(a, extractor).x);
    EXPECT_TRUE(linksOf(a, extractor).indexEncoder);
}

// Both views show X and Z, which is enough for two Cartesian cursors to link x. The missing x and
// z links therefore come from the angular type, not from the axes.
TEST_F(HViewLinkTest, anAngularCursorLinksItsFocalLawAndIndexEncoderOnly)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    LinkTestView other(enums::Axis::X, enums::Axis::Z);
    session::Cursor* a = addCursor(QStringLiteral("a"), enums::CursorType::ANGULAR, 1, view.viewName());
    session::Cursor* b = addCursor(QStringLiteral("b"), enums::CursorType::CARTESIAN, 1, other.viewName());
    view.linkCursors(&other, QStringLiteral("a"), QStringLiteral("b"));
    const Links links = linksOf(a, b);
    EXPECT_TRUE(links.focalLaw);
    EXPECT_TRUE(links.indexEncoder);
    EXPECT_FALSE(links.x);
    EXPECT_FALSE(links.z);
}

TEST_F(HViewLinkTest, spatialAxesLinkAcrossSpatialKindsAndOthersOnlyToTheirOwnKind)
{
    struct Case
    {
        AxisKind first;
        AxisKind second;
        AxisKind otherFirst;
        AxisKind otherSecond;
        bool x;
        bool z;
        bool amplitude;
    };
    // In the first row no axis kind is shared, yet X and Z link with METAL_PATH because all three
    // count as spatial; amplitude is shown by one view only and stays unlinked. In the second row
    // both views show AMPLITUDE, while SCAN_ENCODER gives X no spatial partner.
    const Case cases[] = {
        {enums::Axis::X, enums::Axis::Z, enums::Axis::METAL_PATH, enums::Axis::AMPLITUDE, true, true, false},
        {enums::Axis::X, enums::Axis::AMPLITUDE, enums::Axis::SCAN_ENCODER, enums::Axis::AMPLITUDE, false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        LinkTestView view(c.first, c.second);
        LinkTestView other(c.otherFirst, c.otherSecond);
        const QString nameA = QStringLiteral("a%1").arg(n);
        // The increment must come after nameA has been built, so that the pair shares a number.
        // Failure messages print n after it: the row with a0 and b0 is reported as 1.
        const QString nameB = QStringLiteral("b%1").arg(n++);
        session::Cursor* a = addCursor(nameA, enums::CursorType::CARTESIAN, 1, view.viewName());
        session::Cursor* b = addCursor(nameB, enums::CursorType::CARTESIAN, 1, other.viewName());
        view.linkCursors(&other, nameA, nameB);
        const Links links = linksOf(a, b);
        EXPECT_EQ(links.x, c.x) << n;
        EXPECT_EQ(links.z, c.z) << n;
        EXPECT_EQ(links.amplitude, c.amplitude) << n;
        // Expected for both rows, whatever the axes of the two views are.
        EXPECT_TRUE(links.indexEncoder) << n;
    }
}

// Here the pair has one owner and no extractor, and still links, unlike two Cartesian cursors.
TEST_F(HViewLinkTest, aGateAndABoxLinkTheirDepthsAndLevelInEitherOrder)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    for (bool gateFirst : {true, false}) {
        // Both rounds use the same view, so the suffix keeps the pairs g1, x1 and g2, x2 apart.
        const QString suffix = gateFirst ? QStringLiteral("1") : QStringLiteral("2");
        session::Cursor* gate = addCursor(QStringLiteral("g") + suffix, enums::CursorType::GATE, 2, view.viewName());
        session::Cursor* box = addCursor(QStringLiteral("x") + suffix, enums::CursorType::BOX, 4, view.viewName());
        if (gateFirst)
            view.linkCursors(&view, gate->objectName(), box->objectName());
        else
            view.linkCursors(&view, box->objectName(), gate->objectName());
        EXPECT_TRUE(linked(*gate->point[0u]->scanPos.linkableZ(), *box->point[0u]->scanPos.linkableZ()));
        // The gate's second point pairs with the box's fourth, not with the point of the same
        // index; the last check of this loop guards against pairing by index.
        EXPECT_TRUE(linked(*gate->point[1u]->scanPos.linkableZ(), *box->point[3u]->scanPos.linkableZ()));
        EXPECT_TRUE(linked(gate->point[0u]->amplitudeLeaf(), box->point[0u]->amplitudeLeaf()));
        EXPECT_FALSE(linked(*gate->point[1u]->scanPos.linkableZ(), *box->point[1u]->scanPos.linkableZ()));
    }
}

TEST_F(HViewLinkTest, aGateOrBoxWithOtherPointCountsIsRefusedAndLinksNothing)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    // Three points instead of the two that link in the test above; the box keeps its four, so the
    // gate's count alone causes the refusal.
    session::Cursor* gate = addCursor(QStringLiteral("g"), enums::CursorType::GATE, 3, view.viewName());
    session::Cursor* box = addCursor(QStringLiteral("x"), enums::CursorType::BOX, 4, view.viewName());
    ErrorLog log;
    view.linkCursors(&view, QStringLiteral("g"), QStringLiteral("x"));
    EXPECT_NE(log.take().find("Error linking cursors (probably not in the same file): "), std::string::npos);
    // Point 0 exists in both cursors, so this shows that a refusal leaves no partial link either.
    EXPECT_FALSE(linked(*gate->point[0u]->scanPos.linkableZ(), *box->point[0u]->scanPos.linkableZ()));
    EXPECT_FALSE(linked(gate->point[0u]->amplitudeLeaf(), box->point[0u]->amplitudeLeaf()));
}

TEST_F(HViewLinkTest, aMissingCursorIsLogged)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    ErrorLog log;
    // The second name is the view's own master cursor, which exists, so the unknown first name is
    // what gets logged.
    view.linkCursors(&view, QStringLiteral("nowhere"), view.masterCursorName());
    EXPECT_NE(log.take().find("Error linking cursors (probably not in the same file): "), std::string::npos);
}

TEST_F(HViewLinkTest, unlinkingRefusesExtractorsAndUnknownNamesAndUnlinksTheRest)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    LinkTestView other(enums::Axis::X, enums::Axis::Z);
    session::Cursor* a = addCursor(QStringLiteral("a"), enums::CursorType::CARTESIAN, 1, view.viewName());
    session::Cursor* b = addCursor(QStringLiteral("b"), enums::CursorType::CARTESIAN, 1, other.viewName());
    session::Cursor* e = addCursor(QStringLiteral("e"), enums::CursorType::CARTESIAN_EXTRACTOR, 1, view.viewName());
    // Both calls go to b, so a and the extractor each have a link that the steps below can keep or
    // lose.
    view.linkCursors(&other, QStringLiteral("a"), QStringLiteral("b"));
    view.linkCursors(&view, QStringLiteral("e"), QStringLiteral("b"));
    // Without an existing link the EXPECT_FALSE checks at the end would pass even if unlinking did
    // nothing.
    ASSERT_TRUE(linksOf(a, b).x);
    EXPECT_EQ(view.unlinkCursor(QStringLiteral("e")), QStringLiteral("Cannot unlink extractors."));
    EXPECT_TRUE(linksOf(e, b).x);
    const QString missing = view.unlinkCursor(QStringLiteral("nowhere"));
    EXPECT_TRUE(missing.startsWith(QStringLiteral("Cannot unlink cursor, cursor not found?: "))) << qPrintable(missing);
    // The message has to go on after the fixed text, not just end with the colon.
    EXPECT_GT(missing.size(), QStringLiteral("Cannot unlink cursor, cursor not found?: ").size());
    // An empty string means success; a refusal returns its reason as text.
    EXPECT_EQ(view.unlinkCursor(QStringLiteral("a")), QString());
    EXPECT_FALSE(linksOf(a, b).x);
    EXPECT_FALSE(linksOf(a, b).indexEncoder);
}

TEST_F(HViewLinkTest, aWheelStepInZoomModeIsANotchAtTheImageCentre)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    view.startPlaying(41, 20, 16);
    view.wheelStep(true);
    // Outside zoom mode a step sends no wheel event at all.
    EXPECT_TRUE(view.wheelPositions.isEmpty());
    view.setZoomMode(true);
    view.wheelStep(true);
    view.wheelStep(false);
    // The odd size 41 pins the rounding: integer halving gives 20, whereas toPoint() would turn
    // 20.5 into 21. The size 20 gives 10.
    EXPECT_EQ(view.wheelPositions, (QList<QPoint>{QPoint(20, 10), QPoint(20, 10)}));
    // Qt reports 120 for one notch of a usual wheel; true gives the positive direction.
    EXPECT_EQ(view.wheelDeltas, (QList<int>{120, -120}));
}

TEST_F(HViewLinkTest, addingByTypeRelabelsTheMasterAndMakesNoneOfTheKindsAViewCannotHold)
{
    LinkTestView view(enums::Axis::X, enums::Axis::Z);
    auto count = [&] {
        Transaction guard;
        return cursors().children().size();
    };
    // Counted once the view exists, so its master cursor is already included.
    const int before = count();
    // Type 10 is refused here but accepted below by a view along the scan axis, so the refusal
    // depends on the view's axes and not on the number alone.
    for (int type : {10, 12, 13, 14, 15, 16, 17})
        EXPECT_TRUE(view.addCursorOfType(type, QDomNode(), 5).isEmpty()) << type;
    EXPECT_EQ(count(), before);
    // Type 0 creates nothing: it returns the existing master's name and stores 42 as that cursor's
    // layoutId, which leaves the child count as it was.
    EXPECT_EQ(view.addCursorOfType(0, QDomNode(), 42), view.masterCursorName());
    {
        Transaction guard;
        EXPECT_EQ(view.masterCursor()->layoutId.get().value(), 42);
        EXPECT_EQ(cursors().children().size(), before);
    }
    // A view along the scan axis takes back the frame extractor a layout stored for it.
    LinkTestView alongScan(enums::Axis::SCAN_ENCODER, enums::Axis::Z);
    const QString extractor = alongScan.addCursorOfType(10, QDomNode(), 7);
    ASSERT_FALSE(extractor.isEmpty());
    Transaction guard;
    // The cast yields null for a missing child as well as for one of another type, so the next
    // check covers both.
    session::Cursor* cursor = dynamic_cast<session::Cursor*>(cursors().findChild(extractor));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(int(cursor->cursorType.get().value()), int(enums::CursorType::FRAME_EXTRACTOR));
    EXPECT_EQ(cursor->layoutId.get().value(), 7);
}
