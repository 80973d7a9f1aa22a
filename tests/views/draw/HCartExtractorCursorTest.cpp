/*
 * Checks when a view may have an extraction cursor, what that cursor paints, and which other
 * cursors its scan position follows. The painting test places a cursor through a transaction, lets
 * the view cursor reread the session data and then inspects pixels. The link tests write the
 * coordinates of one session cursor, commit, and read another cursor's coordinates back, so the
 * following has to happen through the committed data. Two fixtures are used: one based on the
 * common cursor fixture, and one that builds a file with a linear and a sectorial scan.
 */
#include "views/draw/HCartExtractorCursor.h"

#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "config/file/File.h"
#include "config/scan/LScan.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/draw/CursorTestKit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

class HCartExtractorCursorTest : public CursorFixture
{
protected:
    // Without analysis set, addCartExtractorCursor returns an empty name, so the flag has to be on
    // before a test adds a cursor.
    HCartExtractorCursorTest() { write(open.file->config().analysis(), BaseType<bool>(true)); }

    // A refused cursor comes back as nullptr rather than as a failed expectation, because the
    // first test counts a refusal as the right result.
    HCartExtractorCursor* add(HView& on)
    {
        const QString name = on.cursorManager().addCartExtractorCursor(-1);
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<HCartExtractorCursor*>(on.cursorManager().cursorAt(on.cursorManager().indexOfCursor(name)));
    }

    // The position goes into the session cursor first, and the transaction closes before
    // setPosFromData reads it into the view cursor. A failing ASSERT leaves this helper alone, not
    // the calling test, so a caller that depends on the placement checks position() itself.
    void placeAt(HViewCursor* cursor, double x, double z)
    {
        {
            Transaction guard;
            session::Cursor* session = this->session().cursorByName(cursor->name());
            session->point[0u]->setScanCoordinate(0, x);
            session->point[0u]->setScanCoordinate(2, z);
            session->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        cursor->setPosFromData();
        QCoreApplication::processEvents();
    }

    static QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

    // The scan X and Z of point 0 of a session cursor.
    QPointF xzOf(session::Session& in, const QString& name)
    {
        Transaction guard;
        session::CursorPos* point = in.cursorByName(name)->point[0u];
        return QPointF(point->scanCoordinate(0), point->scanCoordinate(2));
    }

    // Commits the session coordinates without refreshing a view cursor or marking it as
    // positioned, so a second cursor that moves does so through its links.
    void placeIn(session::Session& in, const QString& name, double x, double z)
    {
        Transaction guard;
        session::CursorPos* point = in.cursorByName(name)->point[0u];
        point->setScanCoordinate(0, x);
        point->setScanCoordinate(2, z);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
};

} // namespace

TEST_F(HCartExtractorCursorTest, onlyAnAnalysedFileGetsOneExtractionCursorPerViewAndItCannotBeDeleted)
{
    {
        // The flag is off while this view's cursor is requested and on again before the second
        // view is made, so the same call is refused here and accepted below.
        write(open.file->config().analysis(), BaseType<bool>(false));
        CursorTestView live(QStringLiteral("file1"));
        EXPECT_EQ(add(live), nullptr);
        EXPECT_EQ(live.cursorManager().count(), 0);
        write(open.file->config().analysis(), BaseType<bool>(true));
    }
    CursorTestView view(QStringLiteral("file1"));
    view.show();
    HCartExtractorCursor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->isSingleLine());
    EXPECT_EQ(cursor->cursorType(), int(enums::CursorType::CARTESIAN_EXTRACTOR));
    EXPECT_EQ(add(view), nullptr);
    // The refusal's message is shown here, not left queued for a later test.
    session::test::MessageCatcher messages;
    view.cursorManager().DeleteCursor(cursor);
    ASSERT_EQ(view.cursorManager().count(), 1);
    EXPECT_EQ(view.cursorManager().cursorAt(0), cursor);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.has(QStringLiteral("The extraction cursor can't be deleted")));
}

TEST_F(HCartExtractorCursorTest, aCursorOnNoEncoderGoesToTheMiddleOfBothAxes)
{
    CursorTestView view(QStringLiteral("file1"));
    // The vertical middle is (10 + 30) / 2 = 20; the expected 100 is the middle of the horizontal
    // range the test view starts with.
    view.verticalStart = 10.0f;
    view.verticalEnd = 30.0f;
    view.show();
    HCartExtractorCursor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    view.cursorManager().refreshCursorsFromData();
    Transaction guard;
    session::CursorPos* point = session().cursorByName(cursor->name())->point[0u];
    EXPECT_NEAR(cursor::Axis(enums::Axis::X).value(point), 100.0, 1e-9);
    EXPECT_NEAR(cursor::Axis(enums::Axis::Z).value(point), 20.0, 1e-9);
}

TEST_F(HCartExtractorCursorTest, theCrossIsDoubledGreyInDifferenceModeWhenNotCurrentAndNeverHasATargetOrAWiderPen)
{
    CursorTestView view(QStringLiteral("file1"));
    view.show();
    HCartExtractorCursor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    placeAt(cursor, 60.0, 40.0);
    // The test view maps one unit to one pixel here, so (60.0, 40.0) lands on pixel (60, 40) and
    // the checks below can use literal coordinates. If this failed, they would look beside the
    // cross.
    ASSERT_EQ(cursor->position(), QPoint(60, 40));
    const struct
    {
        bool current;
        QRgb outer;
    } cases[] = {{false, HCartExtractorCursor::outerGrey}, {true, HViewCursor::highlightColor}};
    for (const auto& c : cases) {
        write(session().cursorByName(cursor->name())->isCurrent, BaseType<bool>(c.current));
        cursor->setCurrent(c.current);
        const QImage image = drawn(cursor);
        // Away from the crossings: the outer lines on both sides, the centre line between them, nothing beyond.
        EXPECT_EQ(rgb(image, 59, 10), c.outer) << c.current;
        EXPECT_EQ(rgb(image, 61, 90), c.outer) << c.current;
        EXPECT_EQ(rgb(image, 10, 39), c.outer) << c.current;
        EXPECT_EQ(rgb(image, 190, 41), c.outer) << c.current;
        EXPECT_EQ(rgb(image, 60, 10), HCartExtractorCursor::centreGrey) << c.current;
        EXPECT_EQ(rgb(image, 10, 40), HCartExtractorCursor::centreGrey) << c.current;
        EXPECT_EQ(rgb(image, 58, 10), 0u) << c.current;
        EXPECT_EQ(rgb(image, 62, 10), 0u) << c.current;
        EXPECT_EQ(rgb(image, 10, 42), 0u) << c.current;
        // No target square: its corner stays black.
        EXPECT_EQ(rgb(image, 55, 35), 0u) << c.current;
    }
    // Difference mode when not current: over white the grey lines show their complement.
    write(session().cursorByName(cursor->name())->isCurrent, BaseType<bool>(false));
    cursor->setCurrent(false);
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(0xFFFFFFFFu);
    {
        QPainter painter(&white);
        cursor->draw(&painter);
    }
    // Difference blending over white gives 255 minus the colour in each channel. Subtracting the
    // whole value from 0xFFFFFF does the same, as no channel borrows from its neighbour: 0x20
    // becomes 0xDF.
    EXPECT_EQ(rgb(white, 59, 10), 0xFFFFFFu - HCartExtractorCursor::outerGrey);
    EXPECT_EQ(rgb(white, 60, 10), 0xFFFFFFu - HCartExtractorCursor::centreGrey);
}

TEST_F(HCartExtractorCursorTest, anExtractedViewsCursorJoinsTheOtherExtractionCursorsOfTheMasterCursorsView)
{
    CursorTestView source(QStringLiteral("file1"));
    CursorTestView extracted(QStringLiteral("file1"));
    HCartExtractorCursor* sourceCursor = add(source);
    ASSERT_NE(sourceCursor, nullptr);
    // A second extraction cursor and a plain cartesian cursor of the source view.
    TestCursor second(&source, enums::CursorType::CARTESIAN_EXTRACTOR);
    TestCursor plain(&source, enums::CursorType::CARTESIAN);
    // The master named here belongs to the source view, not to the extracted one; that is what
    // makes the new cursor join the source view's extraction cursors.
    write(extracted.model()->masterCursor, BaseType<QString>(sourceCursor->name()));
    HCartExtractorCursor* cursor = add(extracted);
    ASSERT_NE(cursor, nullptr);
    const struct
    {
        const char* what;
        QString moved;
        bool follows;
    } cases[] = {{"the master's extraction cursor", sourceCursor->name(), true},
                 {"another extraction cursor of that view", second.name(), true},
                 {"a cartesian cursor of that view", plain.name(), false}};
    double x = 20.0;
    for (const auto& c : cases) {
        // Each case uses a new X (30, 40, 50) with Z at half of it (15, 20, 25), so a position
        // left from an earlier case cannot pass for a follow.
        x += 10.0;
        const QPointF before = xzOf(session(), cursor->name());
        placeIn(session(), c.moved, x, x / 2.0);
        const QPointF after = xzOf(session(), cursor->name());
        if (c.follows) {
            EXPECT_DOUBLE_EQ(after.x(), x) << c.what;
            EXPECT_DOUBLE_EQ(after.y(), x / 2.0) << c.what;
        } else {
            EXPECT_EQ(after, before) << c.what;
        }
    }
    // The link goes both ways, and never from a cursor to itself.
    placeIn(session(), cursor->name(), 140.0, 70.0);
    EXPECT_EQ(xzOf(session(), sourceCursor->name()), QPointF(140.0, 70.0));
}

TEST_F(HCartExtractorCursorTest, aViewWhoseMasterCursorItOwnsMakesNoExtractionLinks)
{
    CursorTestView source(QStringLiteral("file1"));
    CursorTestView view(QStringLiteral("file1"));
    HCartExtractorCursor* sourceCursor = add(source);
    ASSERT_NE(sourceCursor, nullptr);
    TestCursor own(&view, enums::CursorType::CARTESIAN);
    // Another extraction cursor of the view itself, which the links would otherwise take.
    TestCursor sibling(&view, enums::CursorType::CARTESIAN_EXTRACTOR);
    write(view.model()->masterCursor, BaseType<QString>(own.name()));
    HCartExtractorCursor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    // This cursor is placed first and the others are moved afterwards. With a link to either of
    // them, a later placement would overwrite (33, 44).
    placeIn(session(), cursor->name(), 33.0, 44.0);
    placeIn(session(), sourceCursor->name(), 120.0, 60.0);
    placeIn(session(), sibling.name(), 110.0, 50.0);
    EXPECT_EQ(xzOf(session(), cursor->name()), QPointF(33.0, 44.0));
}

TEST_F(HCartExtractorCursorTest, aFailedLinkingLogsTheWarningWithTheThreadName)
{
    CursorTestView view(QStringLiteral("file1"));
    {
        Transaction guard;
        // Taking the view's data out of the session beforehand is what makes the linking fail.
        session().views.removeChild(view.model());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    LogCapture log;
    // Built directly rather than through the manager, so createDefaultLinks is called by hand and
    // the test deletes the cursor itself.
    auto* cursor = new HCartExtractorCursor(-1, &view, *view.cursorManager().axisFrame());
    cursor->createDefaultLinks();
    const std::string text = log.take();
    const std::string line =
        std::string("thread:\"") + HLogger::threadName() + "\" - HCartExtractorCursor: linking failed: ";
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    // The last "WARN " before the match must stand right at the start of its line. For a match on
    // the first line, rfind finds no newline and returns npos, and npos + 1 wraps to 0, the start
    // of the text.
    EXPECT_EQ(text.rfind("WARN ", at), text.rfind('\n', at) + 1);
    delete cursor;
}

namespace {

// A file with a linear and a sectorial scan, its views of type 9 and 0.
class HCartExtractorScanLinkTest : public ::testing::Test
{
protected:
    // Scan 0 becomes the linear scan and scan 1 the sectorial one, in the order of the list. The
    // names are stored because each view is later opened by scan name. The appearance settings are
    // loaded here, as this class derives from the plain gtest base and not from CursorFixture.
    HCartExtractorScanLinkTest()
    {
        viewAppearance.load(QStringLiteral(":viewappearance.ini"));
        config::Config& config = open.file->config();
        config::test::setUp(config, {QStringLiteral("config::Probe1d")},
                            {QStringLiteral("config::LScan"), QStringLiteral("config::SScan")});
        Transaction guard;
        linearName = config::test::scanAt(config, 0)->objectName();
        sectorialName = config::test::scanAt(config, 1)->objectName();
        config.analysis().setValue(BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    }

    session::Session& session() { return session::test::sessionOf(*open.file); }

    QPointF xzOf(const QString& name)
    {
        Transaction guard;
        session::CursorPos* point = session().cursorByName(name)->point[0u];
        return QPointF(point->scanCoordinate(0), point->scanCoordinate(2));
    }

    const config::test::OpenFile open{QStringLiteral("linkFile"), QStringLiteral("arvixplus")};
    QString linearName;
    QString sectorialName;
};

} // namespace

TEST_F(HCartExtractorScanLinkTest, onALinearScanAtZeroDegreesTheCursorFollowsTheAngularCursorsAlongX)
{
    const struct
    {
        const char* what;
        bool linear;
        int viewType;
        double angle;
        bool follows;
    } cases[] = {{"L-scan at 0", true, 9, 0.0, true},
                 {"L-scan at 0.5", true, 9, 0.5, false},
                 {"L-scan at 0 on type 0", true, 0, 0.0, true},
                 {"S-scan", false, 0, 0.0, false}};
    for (const auto& c : cases) {
        {
            Transaction guard;
            auto* linear = dynamic_cast<config::LScan*>(config::test::scanAt(open.file->config(), 0));
            ASSERT_NE(linear, nullptr);
            linear->angle.setValue(datatype::Angle(c.angle));
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << c.what;
            // Reads the committed angle back, so a rounded or clamped value would show up here and
            // not as a wrong link.
            ASSERT_DOUBLE_EQ(double(linear->angle.get().value()), c.angle) << c.what;
        }
        // View and cursors are new in each pass and come after the angle, so the links are made
        // under the angle of that case.
        CursorTestView view(QStringLiteral("linkFile"), c.viewType, c.linear ? linearName : sectorialName);
        const QString angular = view.cursorManager().addAngularCursor(-1);
        ASSERT_FALSE(angular.isEmpty()) << c.what;
        const QString extractor = view.cursorManager().addCartExtractorCursor(-1);
        ASSERT_FALSE(extractor.isEmpty()) << c.what;
        const QPointF before = xzOf(extractor);
        {
            Transaction guard;
            // The target is taken from the extractor's own X, so following shows as exactly +7.5
            // and a missing link as no change.
            session().cursorByName(angular)->point[0u]->setScanCoordinate(0, before.x() + 7.5);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        const QPointF after = xzOf(extractor);
        if (c.follows)
            EXPECT_DOUBLE_EQ(after.x(), before.x() + 7.5) << c.what;
        else
            EXPECT_DOUBLE_EQ(after.x(), before.x()) << c.what;
        // Only X is shared.
        EXPECT_DOUBLE_EQ(after.y(), before.y()) << c.what;
    }
}
