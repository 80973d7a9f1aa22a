#include "views/draw/HCartExtractorCursor.h"

#include "config/file/File.h"
#include "views/ViewsTestKit.h"
#include "views/draw/CursorTestKit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

const QRgb extractorTestBlack = 0xFF000000u;

class HCartExtractorCursorTest : public CursorFixture
{
protected:
    HCartExtractorCursorTest() { write(open.file->config().analysis(), BaseType<bool>(true)); }

    HCartExtractorCursor* add(HView& on)
    {
        const QString name = on.cursorManager().addCartExtractorCursor(-1);
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<HCartExtractorCursor*>(on.cursorManager().cursorAt(on.cursorManager().indexOfCursor(name)));
    }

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

    QImage drawn(HViewCursor* cursor)
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(extractorTestBlack);
        QPainter painter(&image);
        cursor->draw(&painter);
        return image;
    }

    static QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }
};

} // namespace

TEST_F(HCartExtractorCursorTest, onlyAnAnalysedFileGetsOneExtractionCursorPerViewAndItCannotBeDeleted)
{
    {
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
    view.cursorManager().DeleteCursor(cursor);
    ASSERT_EQ(view.cursorManager().count(), 1);
    EXPECT_EQ(view.cursorManager().cursorAt(0), cursor);
}

TEST_F(HCartExtractorCursorTest, aCursorOnNoEncoderGoesToTheMiddleOfBothAxes)
{
    CursorTestView view(QStringLiteral("file1"));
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
    EXPECT_EQ(rgb(white, 59, 10), 0xFFFFFFu - HCartExtractorCursor::outerGrey);
    EXPECT_EQ(rgb(white, 60, 10), 0xFFFFFFu - HCartExtractorCursor::centreGrey);
}
