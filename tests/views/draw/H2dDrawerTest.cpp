/*
 * Tests H2dDrawer by comparing its pictures pixel by pixel. The drawer() helper gives a cleared
 * black picture and a white pen, picture() copies the buffer as drawn, and blitted() returns what
 * h2dBlit paints on a grey target, so the stored picture can be told from the shown, perhaps
 * mirrored one. The buffer is reached between lock and unlock. The drawing operations guard
 * themselves with the same lock and refuse to work while the caller holds it, so the helpers
 * release it before returning.
 */
#include "views/draw/H2dDrawer.h"

#include "views/ViewsTestKit.h"

#include <QFont>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zor::views::test::ErrorLog;
using zor::views::test::litRect;

namespace {

const QRgb drawerTestBlack = 0xFF000000u;
const QRgb drawerTestWhite = 0xFFFFFFFFu;

class H2dDrawerTest : public ::testing::Test
{
protected:
    // A cleared drawerTestBlack picture and a drawerTestWhite one-pixel pen.
    std::unique_ptr<H2dDrawer> drawer(int width, int height)
    {
        auto d = std::make_unique<H2dDrawer>(&widget, width, height);
        // The background colour must come before the clear, which fills with it. The pen colour
        // 0xFFFFFF has alpha 0, which the drawer turns into opaque white.
        d->h2dSetBackgroundColor(0);
        d->h2dClearBuffer();
        d->h2dSetPenSettings(0xFFFFFF, 1, false);
        return d;
    }

    // What the drawer shows through h2dBlit onto a grey picture of its size.
    static QImage blitted(H2dDrawer& d, int width = -1, int height = -1)
    {
        d.lock();
        const QSize size = d.h2dImage()->size();
        d.unlock();
        QImage target(size, QImage::Format_RGB32);
        target.fill(0xFF808080u);
        QPainter painter(&target);
        EXPECT_TRUE(d.h2dBlit(0, 0, width, height, &painter));
        return target;
    }

    static QImage picture(H2dDrawer& d)
    {
        d.lock();
        // A deep copy, so a picture taken before an operation stays as it was when the buffer
        // changes.
        const QImage copy = d.h2dImage()->copy();
        d.unlock();
        return copy;
    }

    // Which pixels carry the text, row by row (one glyph: the spacing of several depends on where they start).
    static QStringList inkOf(const QImage& image)
    {
        QStringList rows;
        for (int y = 0; y < image.height(); ++y) {
            QString row;
            for (int x = 0; x < image.width(); ++x)
                row += qGray(image.pixel(x, y)) > 128 ? QLatin1Char('#') : QLatin1Char('.');
            rows.append(row);
        }
        return rows;
    }

    QWidget widget;
};

} // namespace

TEST_F(H2dDrawerTest, penSettingsMakeWidthOneCosmeticAndTransparentColoursOpaque)
{
    // Width 1 becomes 0, Qt's cosmetic width, which stays one pixel wide at any scale. Alpha 0
    // becomes 255, so a plain 0xRRGGBB value draws opaque, while a partial alpha of 128 is kept.
    const struct
    {
        QRgb color;
        quint8 width;
        bool dashed;
        qreal penWidth;
        int alpha;
        Qt::PenStyle style;
    } cases[] = {{qRgba(255, 0, 0, 0), 1, false, 0.0, 255, Qt::SolidLine},
                 {qRgba(255, 0, 0, 128), 2, true, 2.0, 128, Qt::DashLine},
                 {qRgba(255, 0, 0, 255), 3, false, 3.0, 255, Qt::SolidLine}};
    auto d = drawer(4, 4);
    for (const auto& c : cases) {
        d->h2dSetPenSettings(c.color, c.width, c.dashed);
        const QPen pen = d->h2dPen();
        EXPECT_EQ(pen.widthF(), c.penWidth);
        EXPECT_EQ(pen.color().red(), 255);
        EXPECT_EQ(pen.color().green(), 0);
        EXPECT_EQ(pen.color().alpha(), c.alpha);
        EXPECT_EQ(pen.style(), c.style);
    }
}

TEST_F(H2dDrawerTest, arcAnglesAreQuarteredTowardZero)
{
    // A large circle whose arc near angle 0 crosses the picture, so that 1/16 degree moves the end by pixels.
    const int radius = 4000;
    auto d = drawer(40, 240);
    // The centre lies 4000 pixels left of x = 20, so the arc crosses the picture almost upright.
    // The angles are start and end: -90 / 4 is -22.5, cut toward zero to -22, and the span is 180
    // / 4 = 45. In Qt's sixteenths of a degree, a start of -22 puts the arc's lower end near y =
    // 116 and -23 near y = 120, which the two comparisons below tell apart.
    d->h2dDrawArc(20 - radius, 20, radius, -90, 90);
    const QImage drawn = picture(*d);
    auto reference = [&](int start, int span) {
        QImage image(40, 240, QImage::Format_RGB32);
        image.fill(drawerTestBlack);
        QPainter painter(&image);
        painter.setPen(d->h2dPen());
        painter.drawArc(20 - 2 * radius, 20 - radius, 2 * radius, 2 * radius, start, span);
        return image;
    };
    EXPECT_EQ(drawn, reference(-22, 45));
    EXPECT_NE(drawn, reference(-23, 45));
    EXPECT_FALSE(litRect(drawn, drawerTestBlack).isNull());
}

TEST_F(H2dDrawerTest, boxOutlinesItsColumnsAndRows)
{
    auto d = drawer(30, 30);
    // The arguments are left, top, width and height, and the outline stays within that size: 5 by
    // 3 from (10, 20) covers columns 10 to 14 and rows 20 to 22.
    d->h2dDrawBox(10, 20, 5, 3);
    const QImage image = picture(*d);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 10 && x <= 14 && y >= 20 && y <= 22;
            const bool border = inside && (x == 10 || x == 14 || y == 20 || y == 22);
            EXPECT_EQ(image.pixel(x, y), border ? drawerTestWhite : drawerTestBlack) << x << "," << y;
        }
    }
}

TEST_F(H2dDrawerTest, theOutermostRingIsOutside)
{
    auto d = drawer(5, 4);
    // In a picture of 5 by 4, inside means x from 1 to 3 and y from 1 to 2.
    const struct
    {
        QPoint point;
        bool inside;
    } cases[] = {{{0, 0}, false}, {{1, 1}, true},  {{3, 2}, true},  {{4, 2}, false},
                 {{2, 3}, false}, {{2, 0}, false}, {{0, 2}, false}, {{-1, 1}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(d->h2dContains(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST_F(H2dDrawerTest, aGuardedOperationUnderTheCallersOwnLockIsRefusedAndLogged)
{
    // Each call would change the picture, its size, the pen or the current point if it were let
    // through, and the checks below look at all of these.
    const struct
    {
        const char* text;
        std::function<void(H2dDrawer&)> call;
    } cases[] = {
        {"h2dDrawLine() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dDrawLine(9, 9); }},
        {"h2dClearBuffer() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dClearBuffer(); }},
        {"h2dDrawBox() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dDrawBox(1, 1, 5, 5); }},
        {"h2dDrawArc() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dDrawArc(5, 5, 3, 0, 360 * 64); }},
        {"h2dDrawText() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dDrawText(1, 8, "X"); }},
        {"h2dMoveTo() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dMoveTo(7, 7); }},
        {"h2dSetPenSettings() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dSetPenSettings(0xFF0000, 3, true); }},
        {"h2dResizeDrawer() MUTEX LOCKED", [](H2dDrawer& d) { d.h2dResizeDrawer(nullptr, 3, 3); }},
    };
    for (const auto& c : cases) {
        auto d = drawer(10, 10);
        d->h2dDrawBox(2, 2, 3, 3);
        const QImage before = picture(*d);
        const QPen penBefore = d->h2dPen();
        ErrorLog log;
        d->lock();
        // The lock is held by this same thread, so an operation that waited for it would never
        // return; it has to log and leave instead.
        c.call(*d);
        d->unlock();
        EXPECT_NE(log.take().find(c.text), std::string::npos) << c.text;
        EXPECT_EQ(picture(*d), before) << c.text;
        EXPECT_EQ(d->h2dPen(), penBefore) << c.text;
        // The current point stayed at the origin: a line drawn now starts there.
        d->h2dDrawLine(0, 0);
        // A move to (7, 7) or a line to (9, 9) let through would make the line above start there
        // and light this pixel.
        EXPECT_EQ(picture(*d).pixel(7, 7), before.pixel(7, 7)) << c.text;
    }
}

TEST_F(H2dDrawerTest, theDestructorReportsAHeldBuffer)
{
    {
        ErrorLog log;
        auto d = drawer(4, 4);
        d.reset();
        EXPECT_EQ(log.take().find("~H2dDrawer() MUTEX LOCKED"), std::string::npos);
    }
    ErrorLog log;
    auto d = drawer(4, 4);
    d->lock();
    d.reset();
    EXPECT_NE(log.take().find("~H2dDrawer() MUTEX LOCKED"), std::string::npos);
}

TEST_F(H2dDrawerTest, blitShowsThePictureOrItsMirrorWithoutChangingIt)
{
    auto d = drawer(20, 10);
    d->h2dMoveTo(2, 1);
    d->h2dDrawLine(2, 3);
    const QImage original = picture(*d);

    EXPECT_EQ(blitted(*d), original);
    const QImage part = blitted(*d, 5, 2);
    EXPECT_EQ(part.copy(0, 0, 5, 2), original.copy(0, 0, 5, 2));
    EXPECT_EQ(part.pixel(6, 3), 0xFF808080u);

    const struct
    {
        bool horizontal;
        bool vertical;
    } mirrors[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& m : mirrors) {
        d->h2dSetMirror(m.horizontal, m.vertical);
        // Mirroring happens when the picture is shown: the buffer keeps its unmirrored pixels, so
        // switching the flags from one pass to the next does not add up.
        EXPECT_EQ(blitted(*d), original.mirrored(m.horizontal, m.vertical));
        EXPECT_EQ(picture(*d), original);
    }
}

TEST_F(H2dDrawerTest, mirroredTextReadsCorrectlyOnceShownMirrored)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    // Without antialiasing a pixel is either ink or not, and the letter F has no left-right
    // symmetry, so a reversed glyph cannot pass for a correct one.
    font.setStyleStrategy(QFont::NoAntialias);

    auto plain = drawer(80, 30);
    plain->h2dSetFont(font);
    plain->h2dDrawText(10, 20, QStringLiteral("F"));
    const QImage plainPicture = picture(*plain);
    const QRect plainRect = litRect(plainPicture, drawerTestBlack);
    ASSERT_FALSE(plainRect.isNull());

    auto mirrored = drawer(80, 30);
    mirrored->h2dSetFont(font);
    // The mirror must be set before the text is drawn: the glyph is then stored reversed, and the
    // blit's own reversal makes it readable again. Cropping to the lit rectangle leaves its
    // position out of the comparison.
    mirrored->h2dSetMirror(true, false);
    mirrored->h2dDrawText(10, 20, QStringLiteral("F"));
    const QImage shown = blitted(*mirrored);
    const QRect shownRect = litRect(shown, drawerTestBlack);
    ASSERT_FALSE(shownRect.isNull());

    EXPECT_EQ(inkOf(shown.copy(shownRect)), inkOf(plainPicture.copy(plainRect)));
    const QImage drawn = picture(*mirrored);
    EXPECT_NE(inkOf(drawn.copy(litRect(drawn, drawerTestBlack))), inkOf(plainPicture.copy(plainRect)));
}

TEST_F(H2dDrawerTest, resizedImagesTakeTheNewSizeAndTheClearFillsBoth)
{
    auto d = drawer(4, 4);
    QWidget other;
    d->h2dResizeDrawer(&other, 7, 5);
    d->h2dSetBackgroundColor(0x123456);
    d->h2dClearBuffer();
    d->lock();
    EXPECT_EQ(d->h2dImage()->size(), QSize(7, 5));
    EXPECT_EQ(d->h2dFrameLayer()->size(), QSize(7, 5));
    EXPECT_EQ(d->h2dImage()->pixel(6, 4), 0xFF123456u);
    EXPECT_EQ(d->h2dFrameLayer()->pixel(0, 0), 0xFF123456u);
    d->unlock();
    // Four bytes a pixel at the new size, 140 in all.
    EXPECT_EQ(d->h2dBufferSize(), 7 * 5 * 4);
}
