/*
 * Builds cursors of several kinds in a test session and compares the string list from
 * MenuBuilder::menuCursor with lists put together from the cursors' own parameters. The builder
 * gets a file id and a cursor name, so each cursor has to be in the session before the call. An
 * entry with a leading ">" is a row inside the page named before it, while one without it stands
 * at the top level. The helpers turn parameters into such entries, and head() supplies the common
 * start. Failing input is checked through both the captured log and the entries that remain. The
 * last test puts the list in a tree view and edits a row.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "param/leaf/MenuCategory.h"
#include "param/System.h"
#include "session/Box.h"
#include "session/view/ViewModelFixture.h"
#include "support/ErrorLog.h"

#include <QSettings>

#include <gtest/gtest.h>

using zor::param::Transaction;
using zor::session::Cursor;
using CursorType = zor::enums::CursorType;
using AxisKind = zor::enums::Axis;

namespace {

// Gives the tests an A-scan view called "A1" to attach cursors to. The menuStates settings are
// cleared before and after each test, because stored settings outlive the process and would carry
// the open or closed state of pages from one test into the next.
class MenuCursorTest : public zor::session::test::ViewModelFixture
{
protected:
    MenuCursorTest()
    {
        QSettings().remove(QStringLiteral("menuStates"));
        addView("A1", zor::enums::View2dType::A_SCAN);
    }
    ~MenuCursorTest() override
    {
        Transaction guard;
        // The loop ends only when the annotation list is empty, so each removeChild call has to
        // shorten it by at least one.
        while (!session.annotations.children().isEmpty())
            session.annotations.removeChild();
        QSettings().remove(QStringLiteral("menuStates"));
    }

    QString fileId() const { return open.file->objectName(); }
    QString file(const char* tail) const { return "files/" + fileId() + QLatin1String(tail); }

    // Gives the path under which the menu lists a parameter. A leaf is listed by the path of its
    // uiLeaf(), any other parameter by its own path. The transaction taken here may lie inside
    // that of a caller such as pointLeaf.
    static QString shown(zor::param::Param* param)
    {
        Transaction guard;
        if (auto* leaf = dynamic_cast<zor::param::Leaf*>(param))
            return leaf->uiLeaf()->path();
        return param->path();
    }
    static QString sub(zor::param::Param* param) { return ">" + shown(param); }
    // Looks a leaf of point n up by name, for leaves such as "metalPath" and "amplitude", and
    // returns it as a row inside a page.
    static QString pointLeaf(Cursor* cursor, unsigned n, const char* name)
    {
        Transaction guard;
        return sub((*cursor->point[n])[QLatin1String(name)]);
    }
    static zor::session::CursorPos* point(Cursor* cursor, unsigned n)
    {
        Transaction guard;
        return cursor->point[n];
    }

    // Sets the two axes that the Cartesian rows are chosen from. It returns the cursor it was
    // given, so the call can wrap addCursor in one expression.
    Cursor* withAxes(Cursor* cursor, AxisKind::E horizontal, AxisKind::E vertical)
    {
        Transaction guard;
        cursor->setMoveProperties(
            zor::cursor::MoveProperties(zor::cursor::Axis(horizontal), zor::cursor::Axis(vertical)));
        return cursor;
    }

    // The rows a cursor gets whatever its kind, before its own.
    QStringList head(Cursor* cursor, bool colour = true)
    {
        QStringList rows{shown(&cursor->longName), shown(&cursor->cursorType)};
        if (colour)
            rows << shown(&cursor->color);
        // With colour this makes four entries, which is why other tests skip them with mid(4).
        // Without colour there are three.
        return rows << file("/misc/cursor_position/@");
    }
};

} // namespace

TEST_F(MenuCursorTest, aNameInNeitherListWarnsAndGivesNothingButTheCategories)
{
    zor::test::ErrorLog log;
    EXPECT_TRUE(MenuBuilder::menuCursor(fileId(), "nocursor").isEmpty());
    const QString text = QString::fromStdString(log.take());
    EXPECT_EQ(text.count("WARN"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("MenuBuilder::menuCursor: ")) << text.toStdString();
    // The three category pages must exist in misc even though the name matched no cursor, so the
    // builder makes them whether or not the lookup succeeds.
    Transaction guard;
    for (const char* page : {"cursor_position", "cursor_measures", "cursor_alarm"})
        EXPECT_NE(dynamic_cast<zor::param::MenuCategory*>(open.file->misc().findChild(page)), nullptr) << page;
}

TEST_F(MenuCursorTest, aGateOnAScanListsPositionMeasuresAndAlarm)
{
    Cursor* gate = addCursor("G1", "A1");
    const QStringList entries = MenuBuilder::menuCursor(fileId(), "G1");
    // This cast is unchecked. It relies on addCursor making a real Gate when no type is passed,
    // which is needed to reach triggeredBy and gateAlarm.
    auto* asGate = static_cast<zor::session::Gate*>(gate);
    QStringList expected = head(gate);
    expected << pointLeaf(gate, 0, "metalPath") << pointLeaf(gate, 1, "metalPath") << sub(&gate->cursorWidth)
             << pointLeaf(gate, 0, "amplitude") << file("/misc/cursor_measures/@") << sub(&gate->followPeak)
             << sub(&asGate->triggeredBy) << sub(&gate->isAbsoluteTriggered) << file("/misc/cursor_alarm/@")
             << sub(&asGate->gateAlarm) << file("/action/cursordelete/@");
    // Four entries from head() plus eleven of the gate make 15: two metal paths, width, amplitude,
    // the measures page with three rows, the alarm page with one, and delete.
    EXPECT_EQ(entries.size(), 15);
    EXPECT_EQ(entries, expected) << entries.join('\n').toStdString();
}

TEST_F(MenuCursorTest, cursorsWithoutRowsOfTheirOwnListTheirNameTypeColourAndDelete)
{
    const struct
    {
        CursorType::E type;
        // The length of the whole list. Five is the four entries of head() plus delete; four means
        // the kind has no colour row, so head() is called with colour false.
        int count;
    } cases[] = {
        {CursorType::TCG_CURSOR, 4}, {CursorType::MASTER, 5}, {CursorType::CROSS_HAIR, 5}, {CursorType::DGS_CURSOR, 4}};
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("c%1").arg(++n);
        Cursor* cursor = addCursor(name, "A1", c.type);
        const QStringList entries = MenuBuilder::menuCursor(fileId(), name);
        EXPECT_EQ(entries, head(cursor, c.count == 5) << file("/action/cursordelete/@")) << int(c.type);
    }
}

TEST_F(MenuCursorTest, cartesianRowsFollowTheAxesAndListTheMetalPathOnce)
{
    Cursor* xz = withAxes(addCursor("xz", "A1", CursorType::CARTESIAN), AxisKind::X, AxisKind::Z);
    // Positions 0 to 3 belong to head(), so the cursor's own rows start at 4. The horizontal axis
    // comes first, then the vertical one, then the metal path.
    EXPECT_EQ(MenuBuilder::menuCursor(fileId(), "xz").mid(4, 3),
              (QStringList{sub(&point(xz, 0)->userPos.xUser), sub(&point(xz, 0)->userPos.zUser),
                           pointLeaf(xz, 0, "metalPath")}));
    Cursor* xmp = withAxes(addCursor("xmp", "A1", CursorType::CARTESIAN), AxisKind::X, AxisKind::METAL_PATH);
    // Here the metal path is itself the vertical axis. Adding it once more after the axes would
    // give four entries from position 4 on instead of these three.
    const QStringList entries = MenuBuilder::menuCursor(fileId(), "xmp");
    EXPECT_EQ(entries.mid(4), (QStringList{sub(&point(xmp, 0)->userPos.xUser), pointLeaf(xmp, 0, "metalPath"),
                                           file("/action/cursordelete/@")}));
    // Frame reads as the scan encoder; the focal-law axis of a sectorial scan as the angle.
    Cursor* frame = withAxes(addCursor("frame", "A1", CursorType::CARTESIAN), AxisKind::FRAME, AxisKind::FOCAL_LAW);
    EXPECT_EQ(MenuBuilder::menuCursor(fileId(), "frame").mid(4, 2),
              (QStringList{sub(&point(frame, 0)->scanEncoderUser), sub(&point(frame, 0)->angle)}));
}

TEST_F(MenuCursorTest, aHyperbolicCursorListsItsDepthScanPositionAndSoundPathAsAnExtractorListsItsOwn)
{
    Cursor* hyperbolic = addCursor("h", "A1", CursorType::HYPERBOLIC);
    // Without a length, mid(4) runs to the end of the list, so an extra row before or after delete
    // would fail the comparison too.
    EXPECT_EQ(MenuBuilder::menuCursor(fileId(), "h").mid(4),
              (QStringList{sub(&point(hyperbolic, 0)->userPos.zUser), sub(&point(hyperbolic, 0)->scanEncoderUser),
                           pointLeaf(hyperbolic, 0, "metalPath"), file("/action/cursordelete/@")}));
}

TEST_F(MenuCursorTest, anUnhandledAxisIsLoggedAndTheBuildGoesOn)
{
    Cursor* cursor = withAxes(addCursor("other", "A1", CursorType::CARTESIAN), AxisKind::OTHER, AxisKind::Z);
    // The log is captured only after the cursor is set up, so the text checked below comes from
    // the menu build.
    zor::test::ErrorLog log;
    const QStringList entries = MenuBuilder::menuCursor(fileId(), "other");
    const QString text = QString::fromStdString(log.take());
    EXPECT_TRUE(text.contains("Unhandled axis in Cartesian menu")) << text.toStdString();
    EXPECT_TRUE(text.contains("FATAL")) << text.toStdString();
    // The OTHER axis adds no row, yet the vertical axis, the metal path and delete still follow.
    // The FATAL entry in the log does not end the build.
    EXPECT_EQ(entries.mid(4), (QStringList{sub(&point(cursor, 0)->userPos.zUser), pointLeaf(cursor, 0, "metalPath"),
                                           file("/action/cursordelete/@")}));
}

TEST_F(MenuCursorTest, aGateTypeThatIsNoGateIsABadCast)
{
    {
        Transaction guard;
        // A plain Cursor is constructed directly with the type GATE, so its type value promises a
        // Gate that the object is not. This is the mismatch the builder has to detect at run time.
        new Cursor(&session.cursors, QStringLiteral("fake"), -1, CursorType::GATE, zor::cursor::MoveProperties(),
                   QStringLiteral("A1"));
        guard.validateAndCommitOrCancel();
    }
    zor::test::ErrorLog log;
    const QStringList entries = MenuBuilder::menuCursor(fileId(), "fake");
    const QString text = QString::fromStdString(log.take());
    EXPECT_TRUE(text.contains("ERROR")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bad cast in CursorContent")) << text.toStdString();
    // Four is the length of head() with its colour row. The list therefore ends before any gate
    // row and also lacks the closing delete entry.
    EXPECT_EQ(entries.size(), 4);
}

TEST_F(MenuCursorTest, aBoxUsesPointsZeroAndThreeAndAnAnnotationBoxHasNoAmplitude)
{
    Cursor* box = nullptr;
    Cursor* note = nullptr;
    {
        Transaction guard;
        box = new zor::session::Box(&session.cursors, QStringLiteral("box"), -1, CursorType::BOX,
                                    zor::cursor::MoveProperties(), QStringLiteral("A1"));
        note = new zor::session::Box(&session.annotations, QStringLiteral("note"), -1, CursorType::BOX,
                                     zor::cursor::MoveProperties(), QStringLiteral("A1"));
        guard.validateAndCommitOrCancel();
    }
    for (Cursor* cursor : {box, note}) {
        const QString name = cursor == box ? "box" : "note";
        QStringList expected = head(cursor);
        // Both objects are of class Box with the same type, view and move properties. What decides
        // on the amplitude row is the list that holds them: session.cursors for the box,
        // session.annotations for the note.
        if (cursor == box)
            expected << pointLeaf(cursor, 0, "amplitude");
        expected << sub(&point(cursor, 0)->userPos.xUser) << sub(&point(cursor, 3)->userPos.xUser)
                 << sub(&point(cursor, 0)->userPos.zUser) << sub(&point(cursor, 3)->userPos.zUser)
                 << file("/misc/cursor_measures/@") << sub(&cursor->isAbsoluteTriggered)
                 << file("/action/cursordelete/@");
        EXPECT_EQ(MenuBuilder::menuCursor(fileId(), name), expected) << name.toStdString();
    }
}

TEST_F(MenuCursorTest, aBoxWithTooFewPointsEndsItsListWithTheWarning)
{
    // A plain cursor of the box type has the two points of a cursor.
    Cursor* cursor = addCursor("short", "A1", CursorType::BOX);
    zor::test::ErrorLog log;
    // The entries gathered before the failure are still returned. The measures page and the delete
    // entry, which would come later, are left out.
    const QStringList entries = MenuBuilder::menuCursor(fileId(), "short");
    const QString text = QString::fromStdString(log.take());
    EXPECT_TRUE(text.contains("MenuBuilder::menuCursor: ")) << text.toStdString();
    // The amplitude and the horizontal axis of point 0, then point 3 is missing.
    EXPECT_EQ(entries, head(cursor) << pointLeaf(cursor, 0, "amplitude") << sub(&point(cursor, 0)->userPos.xUser));
}

TEST_F(MenuCursorTest, aCursorOfAViewWithoutAScanGetsNoRowsOfItsKind)
{
    {
        Transaction guard;
        new zor::session::View3dModel(&session.views, QStringLiteral("3d"));
        guard.validateAndCommitOrCancel();
    }
    Cursor* gate = addCursor("G3", "3d");
    // The same kind of cursor gives 15 entries on "A1". On the 3D view only the head and delete
    // are left, five in all.
    EXPECT_EQ(MenuBuilder::menuCursor(fileId(), "G3"), head(gate) << file("/action/cursordelete/@"));
}

TEST_F(MenuCursorTest, anEditInAGatePageChangesTheGateWithoutAConfigurationUndoStep)
{
    Cursor* gate = addCursor("G1", "A1");
    unsigned before = 0;
    double start = 0;
    zor::param::Param* path = nullptr;
    {
        Transaction guard;
        // The depth is read before the stop is moved, so the comparison at the end covers that
        // commit as well as the edit made through the tree.
        before = Transaction::undoStackDepth(open.file->config());
        path = (*gate->point[0u])[QStringLiteral("metalPath")];
        start = dynamic_cast<zor::param::Leaf*>(path)->uiLeaf()->property("value").toDouble();
        // The stop beyond the start that the edit asks for: a gate never starts after its end.
        gate->point[1u]->metalPathLeaf().setValue(zor::datatype::TravelLength(start + 2.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ParamTreeView tree(nullptr, QStringLiteral("gateTree"));
    tree.setRoot(zor::param::System::instance(), false);
    tree.setFileId(fileId());
    // The tree is rooted at the system parameter because these entries carry the full
    // "files/<id>/" path.
    tree.setParams(MenuBuilder::menuCursor(fileId(), "G1"));
    tree.show();
    zor::commonui::test::processEvents();
    QModelIndex startRow;
    for (int r = 0; r < tree.model()->rowCount(); ++r) {
        const QModelIndex page = tree.model()->index(r, 0);
        // Row 0 of the Position page is the metal path of point 0, the gate's start. Column 1 is
        // the cell that takes the edit.
        if (page.data().toString() == "Position" && tree.model()->rowCount(page) > 0)
            startRow = tree.model()->index(0, 1, page);
    }
    ASSERT_TRUE(startRow.isValid());
    // With a start of 0, for example, the stop was set to 2 and the edit asks for 1, so the start
    // stays before the end.
    EXPECT_TRUE(tree.model()->setData(startRow, QVariant(start + 1.0), Qt::EditRole));
    zor::commonui::test::processEvents();
    Transaction guard;
    // Only a change is required here, not exactly start + 1.0.
    EXPECT_NE(dynamic_cast<zor::param::Leaf*>(path)->uiLeaf()->property("value").toDouble(), start);
    EXPECT_EQ(Transaction::undoStackDepth(open.file->config()), before);
}
