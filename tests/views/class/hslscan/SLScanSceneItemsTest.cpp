/*
 * Checks the pieces that put a sectorial scan on screen, from the grid of beam points through the
 * brushers and graphics items to the zooming view. Grid and brusher tests compare returned
 * geometry, while item and label tests render a QGraphicsScene into a QImage and read its pixels.
 * Grid and image share one layout, a row per beam and a column per sample, and a brusher needs
 * both plus one polygon per beam before it has anything to paint with. The scan item is given a
 * pointer to its image and shows later changes made in place, so the image has to outlive the
 * rendering.
 */
#include "views/class/hslscan/CenteredTextItem.h"
#include "views/class/hslscan/GenericScanItemBrusher.h"
#include "views/class/hslscan/LinearScanItemBrusher.h"
#include "views/class/hslscan/ScanItem.h"
#include "views/class/hslscan/ScrollBar.h"
#include "views/class/hslscan/SectorialScanGrid.h"
#include "views/class/hslscan/SectorialScanView.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A fan-free band: beam r runs from (r, 0) to (r, width - 1) downwards, one point per unit.
SectorialScanGrid bandGrid(int width, int height)
{
    SectorialScanGrid grid;
    grid.setSize(width, height);
    QVector<QVector3D> points;
    // Points go in beam after beam, so sample s of beam r has index r * width + s, the number that
    // sampleIndexAt answers. X and Z span the scan plane and Y stays 0.
    for (int r = 0; r < height; ++r) {
        for (int s = 0; s < width; ++s)
            points.append(QVector3D(float(r), 0.0f, float(s)));
    }
    grid.setPoints(points);
    return grid;
}

// Beam i's quadrilateral: from (x, 0) to (x, length), one unit wide.
QPolygonF beamPolygon(double x, double length)
{
    // The corner order matters: corners 0 and 3 are the near end of the beam and corners 1 and 2
    // the far end, and it is the far pair that a brusher pulls in when it shortens a beam.
    return QPolygonF() << QPointF(x, 0) << QPointF(x, length) << QPointF(x + 1, length) << QPointF(x + 1, 0);
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before use; 0 is fully transparent
    // in this format.
    image.fill(0);
    return image;
}

} // namespace

// ---- Grids

TEST(SectorialScanGridTest, gridsOfFewerThanTwoRowsOrWithoutSamplesHaveNoCellAndAnswerMinusOne)
{
    struct Case
    {
        int width;
        int height;
        int points;
    };
    // The last case has rows and samples enough but 5 points where 3 * 2 = 6 are needed, so a
    // count that does not match the size leaves the grid without cells too.
    for (const Case c : {Case{4, 0, 0}, Case{4, 1, 4}, Case{0, 2, 0}, Case{0, 5, 0}, Case{3, 2, 5}}) {
        SectorialScanGrid grid;
        grid.setSize(c.width, c.height);
        QVector<QVector3D> points;
        for (int i = 0; i < c.points; ++i)
            points.append(QVector3D(float(i), 0, float(i)));
        grid.setPoints(points);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " with " << c.points);
        EXPECT_TRUE(grid.cells().isEmpty());
        // The point would lie inside cell 0 if the grid had one, so -1 here means that there is no
        // cell and not that the point missed it.
        EXPECT_EQ(grid.cellIndexAt(QPointF(0.5, 0.5)), -1);
        EXPECT_EQ(grid.sampleIndexAt(QPointF(0.5, 0.5)), -1);
    }
    EXPECT_FALSE(bandGrid(0, 3).isValid());
    EXPECT_TRUE(bandGrid(4, 3).isValid());
}

TEST(SectorialScanGridTest, cellsJoinNeighbouringBeamsAndLookUpTheSampleAlongTheBeam)
{
    // Eleven samples one unit apart make beams 10 long, and three beams enclose two cells.
    const SectorialScanGrid grid = bandGrid(11, 3);
    // This stops the test at once on a wrong count, because at(1) below must not run past the end.
    ASSERT_EQ(grid.cells().size(), 2);
    // Cell 1 goes down beam 1 and back up beam 2.
    EXPECT_EQ(grid.cells().at(1), QPolygonF() << QPointF(1, 0) << QPointF(1, 10) << QPointF(2, 10) << QPointF(2, 0));
    EXPECT_EQ(grid.cellIndexAt(QPointF(1.5, 4)), 1);
    // The last beam lies at x = 2, so x = 5 is outside the grid.
    EXPECT_EQ(grid.cellIndexAt(QPointF(5, 4)), -1);
    // t = 4 / 10 of beam 1: round(4.4) = 4.
    EXPECT_EQ(grid.sampleIndexAt(QPointF(1.5, 4)), 11 + 4);
    // The far end of beam 0 is its own last sample, never beam 1's first.
    EXPECT_EQ(grid.sampleIndexAt(QPointF(0.5, 9.99)), 10);
    // 0.999 * 11 rounds to 11, one past the last sample of a beam, so the sample is held at 10 and
    // the index is 11 + 10 = 21.
    EXPECT_EQ(grid.sampleIndexAt(QPointF(1.5, 9.99)), 21);
    // Beam 2 closes the last cell and starts none, yet it has a line of its own.
    EXPECT_EQ(grid.beamLine(2), QLineF(2, 0, 2, 10));
    EXPECT_EQ(grid.boundingRect(), QRectF(0, 0, 2, 10));
    EXPECT_EQ(grid.nearestPoint(QVector3D(1.2f, 0, 3.4f)), QVector3D(1, 0, 3));
}

TEST(SectorialScanGridTest, equalityIsExactAndANaNMakesGridsUnequal)
{
    SectorialScanGrid a = bandGrid(3, 2);
    SectorialScanGrid b = a;
    EXPECT_EQ(a, b);
    QVector<QVector3D> points = b.points();
    // With three samples per beam, index 4 is sample 1 of beam 1. The change is made in a local
    // copy and reaches the grid through setPoints.
    points[4].setZ(std::nanf(""));
    b.setPoints(points);
    EXPECT_NE(a, b);
    // Both grids now hold the very same points and still differ, since a NaN is unequal even to
    // itself.
    a.setPoints(points);
    EXPECT_NE(a, b);
    // A grid without points answers the zero vector.
    EXPECT_EQ(SectorialScanGrid().minimum(), QVector3D());
}

// ---- Brushers and the scan item

TEST(ScanItemBrusherTest, aBeamIsDrawnToTheLengthFractionAndTheBoundsHoldEveryCorner)
{
    GenericScanItemBrusher brusher;
    // A beam 100 long is drawn to 99.81, a fraction of 0.9981; the near corners stay where they
    // are.
    const QPolygonF drawn = brusher.drawnPolygon(beamPolygon(0, 100));
    EXPECT_NEAR(drawn.at(1).y(), 99.81, 1e-9);
    EXPECT_NEAR(drawn.at(2).y(), 99.81, 1e-9);
    EXPECT_EQ(drawn.at(0), QPointF(0, 0));
    EXPECT_EQ(drawn.at(3), QPointF(1, 0));

    const SectorialScanGrid grid = bandGrid(16, 3);
    // The third beam is longer than the others, so the bounds have to come from the corners of
    // each polygon. They reach the full 120 and not the shortened 119.77.
    brusher.setGeometry(&grid, {beamPolygon(0, 100), beamPolygon(1, 100), beamPolygon(2, 120)});
    EXPECT_EQ(brusher.boundingRect(), QRectF(0, 0, 3, 120));
    // The axis joins the middles of the two ends and keeps the full length of 100.
    EXPECT_EQ(brusher.axes().at(0), QLineF(0.5, 0, 0.5, 100));
    // An empty list replaces the earlier geometry, so no bounds, paths or readiness may be left
    // over from it.
    brusher.setGeometry(&grid, {});
    EXPECT_EQ(brusher.boundingRect(), QRectF(0, 0, 0, 0));
    EXPECT_TRUE(brusher.paths().isEmpty());
    EXPECT_FALSE(brusher.isReady());
}

TEST(ScanItemBrusherTest, brushesNeedAnImageOfTheGridSizeAndOnePolygonPerBeam)
{
    const SectorialScanGrid grid = bandGrid(16, 3);
    const QVector<QPolygonF> three{beamPolygon(0, 10), beamPolygon(1, 10), beamPolygon(2, 10)};
    struct Case
    {
        QSize image;
        int polygons;
        int brushes;
    };
    // Image width must match the 16 samples, and image height and polygon count the 3 beams. Each
    // later case breaks one of these and expects no brush at all, not a partial set.
    for (const Case c : {Case{{16, 3}, 3, 3}, Case{{16, 4}, 3, 0}, Case{{15, 3}, 3, 0}, Case{{16, 3}, 2, 0}}) {
        GenericScanItemBrusher brusher;
        QImage image = transparentImage(c.image.width(), c.image.height());
        brusher.setImage(&image);
        brusher.setGeometry(&grid, three.mid(0, c.polygons));
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height() << ", " << c.polygons);
        EXPECT_EQ(brusher.brushes().size(), c.brushes);
        EXPECT_EQ(brusher.isReady(), c.brushes > 0);
    }
}

TEST(ScanItemBrusherTest, aLinearPolygonWithALevelFarSideKeepsItsGenericShape)
{
    LinearScanItemBrusher linear;
    GenericScanItemBrusher generic;
    // The side from P3 to P2 runs level, as the horizontal through P0 does: the two never meet, and the reshaping
    // once threw out of the geometry update here.
    const QPolygonF level = QPolygonF() << QPointF(0, 0) << QPointF(0, 50) << QPointF(11, 0) << QPointF(1, 0);
    EXPECT_EQ(linear.drawnPolygon(level), generic.drawnPolygon(level));
    // A slanted beam is reshaped.
    const QPolygonF slanted = QPolygonF() << QPointF(0, 0) << QPointF(10, 50) << QPointF(11, 50) << QPointF(1, 1);
    // The side from (11, 50) to (1, 1) meets the horizontal y = 0 near x = 0.8, so here the two
    // lines do cross and the linear shape differs from the generic one.
    EXPECT_NE(linear.drawnPolygon(slanted), generic.drawnPolygon(slanted));
    // A grid of one beam has no cells, but the brusher takes one polygon per beam and still builds
    // its path.
    const SectorialScanGrid grid = bandGrid(4, 1);
    linear.setGeometry(&grid, {level});
    EXPECT_EQ(linear.paths().size(), 1);
}

TEST(ScanItemTest, eachBeamIsPaintedWithItsRowOfColoursAndANewFrameNeedsNoRebuild)
{
    const SectorialScanGrid grid = bandGrid(4, 2);
    QImage image = transparentImage(4, 2);
    for (int s = 0; s < 4; ++s) {
        image.setPixel(s, 0, qRgb(255, 0, 0));
        image.setPixel(s, 1, qRgb(0, 0, 255));
    }
    QGraphicsScene scene;
    // The scene owns the item once it is added. Grid and image are declared before the scene, so
    // they are destroyed after the item that uses them.
    auto* item = new ScanItem(new GenericScanItemBrusher, nullptr);
    scene.addItem(item);
    // Beam 0 from x 0 to 10, beam 1 from 10 to 20, 40 long: a 20 x 40 scene.
    item->setGeometry(&grid, {QPolygonF() << QPointF(0, 0) << QPointF(0, 40) << QPointF(10, 40) << QPointF(10, 0),
                              QPolygonF() << QPointF(10, 0) << QPointF(10, 40) << QPointF(20, 40) << QPointF(20, 0)});
    // The image follows the geometry here, the reverse of the order in the brusher test above, and
    // the beams must be painted either way.
    item->setImage(&image);
    const auto render = [&] {
        // The picture is 30 wide while the beams end at 20, which leaves a strip to check for
        // stray paint.
        QImage out(30, 40, QImage::Format_ARGB32_Premultiplied);
        out.fill(0);
        QPainter painter(&out);
        // Equal source and target rectangles map one scene unit to one pixel, so scene coordinates
        // can be used to read pixels.
        scene.render(&painter, QRectF(0, 0, 30, 40), QRectF(0, 0, 30, 40));
        return out;
    };
    QImage out = render();
    EXPECT_EQ(out.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(15, 30), qRgb(0, 0, 255));
    // Outside the beams the scene stays transparent.
    EXPECT_EQ(qAlpha(out.pixel(25, 10)), 0);
    // The image is changed in place, with no call to the item; the next render has to pick the new
    // colour up.
    image.setPixel(2, 0, qRgb(0, 255, 0));
    out = render();
    // Sample 2 of 4 covers depths 20 to 30.
    EXPECT_EQ(out.pixel(5, 25), qRgb(0, 255, 0));
    // Depth 10 belongs to sample 1, which was not touched and stays red.
    EXPECT_EQ(out.pixel(5, 10), qRgb(255, 0, 0));
}

TEST(ScanItemTest, aSlantedBeamShowsEachSampleWhereItLiesAlongTheBeamEvenWhenThePainterSmooths)
{
    // One beam of four samples, 40 long and 8 wide, leaning 30 degrees off the vertical as a sectorial beam does.
    const SectorialScanGrid grid = bandGrid(4, 1);
    QImage image = transparentImage(4, 1);
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int s = 0; s < 4; ++s)
        image.setPixel(s, 0, colours[s]);
    const double a = 30.0 * M_PI / 180.0;
    // These are perpendicular unit vectors, about (0.5, 0.87) and (0.87, -0.5). The beam therefore
    // ends near (40, 44.6), well inside the 80 x 60 picture.
    const QPointF along(std::sin(a), std::cos(a));
    const QPointF across(std::cos(a), -std::sin(a));
    const QPointF start(20, 10);
    const QPointF end = start + 40.0 * along;
    QGraphicsScene scene;
    auto* item = new ScanItem(new GenericScanItemBrusher, nullptr);
    scene.addItem(item);
    // Same corner order as beamPolygon, with the edges 4 units to either side of the axis.
    item->setGeometry(&grid, {QPolygonF() << start - 4.0 * across << end - 4.0 * across << end + 4.0 * across
                                          << start + 4.0 * across});
    item->setImage(&image);
    // A host may turn smoothing and antialiasing on: the beam still shows plain sample colours.
    QImage out(80, 60, QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&out);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        scene.render(&painter, QRectF(0, 0, 80, 60), QRectF(0, 0, 80, 60));
    }
    // Taking the floor picks the pixel whose square contains the point; rounding could pick a
    // neighbour.
    const auto pixelAt = [&](const QPointF& p) { return out.pixel(int(std::floor(p.x())), int(std::floor(p.y()))); };
    for (int s = 0; s < 4; ++s) {
        // Sample s covers 10 units along the beam, across its whole width; its ends are left out where the
        // neighbouring sample begins.
        for (double t : {s * 10.0 + 2.0, s * 10.0 + 5.0, s * 10.0 + 8.0}) {
            if (t > 38.0)
                continue;
            // Offsets of 2.5 stay 1.5 units inside the edges at 4, clear of pixels that the beam
            // covers in part.
            for (double w : {-2.5, 0.0, 2.5}) {
                SCOPED_TRACE(testing::Message() << "sample " << s << " at " << t << ", " << w);
                EXPECT_EQ(pixelAt(start + t * along + w * across), colours[s]);
            }
        }
    }
    // The first sample reaches the beam's start, across its width: no colour of the far end wraps round there.
    for (double w : {-3.0, 0.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "start, across " << w);
        EXPECT_EQ(pixelAt(start + 0.8 * along + w * across), colours[0]);
    }
    // Beside the beam and before its start the scene stays transparent.
    EXPECT_EQ(qAlpha(pixelAt(start + 20.0 * along + 6.0 * across)), 0);
    EXPECT_EQ(qAlpha(pixelAt(start + 20.0 * along - 6.0 * across)), 0);
    EXPECT_EQ(qAlpha(pixelAt(start - 2.0 * along)), 0);
}

// ---- Labels and scroll bars

namespace {

// The labels are painted by rendering the scene: each paint records its device box.
struct LabelScene
{
    QGraphicsScene scene;
    QImage out{200, 100, QImage::Format_ARGB32_Premultiplied};

    // Siblings of equal Z are painted in the order they were added. Adding a label after the one
    // it names as previous therefore lets that one settle its box and its shown state first in the
    // same render.
    CenteredTextItem* add(const QString& text, QPointF at, CenteredTextItem* previous)
    {
        auto* item = new CenteredTextItem(text, nullptr, previous);
        scene.addItem(item);
        item->setPos(at);
        return item;
    }
    void render()
    {
        out.fill(0);
        QPainter painter(&out);
        scene.render(&painter, QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100));
    }
};

} // namespace

TEST(CenteredTextItemTest, aLabelTouchingThePreviousShownOneStaysShownAndOverlapsHide)
{
    LabelScene s;
    CenteredTextItem* first = s.add(QStringLiteral("30°"), QPointF(50, 50), nullptr);
    const double w = first->boundingRect().width();
    EXPECT_EQ(first->boundingRect().center(), QPointF(0, 0));
    // Boxes are centred on their position and both texts are equally wide, so a distance of w
    // makes the two boxes share an edge. Touching does not count as overlapping.
    CenteredTextItem* touching = s.add(QStringLiteral("30°"), QPointF(50 + w, 50), first);
    // The shown state is decided while painting, so it is asked for after the render.
    s.render();
    EXPECT_TRUE(first->isShown());
    EXPECT_TRUE(touching->isShown());

    LabelScene t;
    CenteredTextItem* l1 = t.add(QStringLiteral("45°"), QPointF(50, 50), nullptr);
    const double lw = l1->boundingRect().width();
    CenteredTextItem* l2 = t.add(QStringLiteral("45°"), QPointF(50 + 0.6 * lw, 50), l1);
    // L2 stands 0.6 widths from L1 and overlaps it. L3 also overlaps L2, but at 1.2 widths it is
    // clear of L1, so it stays shown: a hidden label does not push out the ones after it.
    CenteredTextItem* l3 = t.add(QStringLiteral("45°"), QPointF(50 + 1.2 * lw, 50), l2);
    t.render();
    EXPECT_TRUE(l1->isShown());
    EXPECT_FALSE(l2->isShown());
    EXPECT_TRUE(l3->isShown());
    // Only the shown labels leave ink: L3's box has some, the part of L2's box that L1 and L3 leave free none.
    const auto inked = [&](QRectF box) {
        int n = 0;
        for (int y = int(box.top()); y <= int(box.bottom()); ++y)
            for (int x = int(box.left()); x <= int(box.right()); ++x)
                n += qAlpha(t.out.pixel(x, y)) != 0;
        return n;
    };
    EXPECT_GT(inked(l3->deviceRect()), 0);
    // The gap between L1 and L3 is about 0.2 label widths, taken in by a pixel on each side to
    // keep their ink out.
    const QRectF l2Only(l1->deviceRect().right() + 1, l2->deviceRect().top(),
                        l3->deviceRect().left() - l1->deviceRect().right() - 2, l2->deviceRect().height());
    // With a narrow font nothing is left of the gap, and the check is skipped.
    if (l2Only.width() > 0)
        EXPECT_EQ(inked(l2Only), 0);
}

TEST(CenteredTextItemTest, theTextBoxFollowsTheFontMetricsAndAnEmptyTextHasNone)
{
    CenteredTextItem item(nullptr, nullptr);
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 0, 0));
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    item.setFont(font);
    item.setText(QStringLiteral("60°"));
    // The expected size comes from the same font object, so the check holds even where the system
    // substitutes another font.
    const QRect r = QFontMetrics(font).boundingRect(QStringLiteral("60°"));
    EXPECT_EQ(item.boundingRect().size(), QSizeF(r.width(), r.height()));
    // This flag keeps a label at the same size on screen when the view zooms.
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIgnoresTransformations);
    item.setText(QString());
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 0, 0));
}

TEST(ScrollBarTest, positionIsAFractionOfTheWholeRangeAndZeroLeavesTheSlider)
{
    QScrollBar slider;
    slider.setRange(0, 100);
    slider.setPageStep(20);
    slider.setValue(60);
    ScrollBar bar(&slider);
    // The whole range is maximum less minimum plus the page step, here 100 + 20 = 120, so a value
    // of 60 is 0.5.
    EXPECT_DOUBLE_EQ(bar.position(), 0.5);
    bar.setPosition(0);
    EXPECT_EQ(slider.value(), 60);
    // 0.25 * 120 = 30.
    bar.setPosition(0.25);
    EXPECT_EQ(slider.value(), 30);
    // The product is 120, and the slider holds it at its maximum of 100.
    bar.setPosition(1);
    EXPECT_EQ(slider.value(), 100);
    // 100 - 7.9 = 92.1 lands on 92; cutting the step itself to -7 would have given 93.
    bar.scrollBy(-7.9);
    EXPECT_EQ(slider.value(), 92);
    QScrollBar empty;
    // Range and page step add up to 0, which must answer 0 and not divide by it.
    empty.setRange(0, 0);
    empty.setPageStep(0);
    EXPECT_EQ(ScrollBar(&empty).position(), 0.0);
}

// ---- Scene view

namespace {

struct SceneViewFixture
{
    QGraphicsScene scene;
    zor::view::SectorialScanView view{nullptr, &scene};

    explicit SceneViewFixture(QSize size = QSize(200, 100))
    {
        scene.addRect(0, 0, 50, 50);
        // The outline's pen makes the item's bounds slightly larger than 50, so the scene
        // rectangle is set outright to keep the expected scales exact.
        view.setSceneRect(0, 0, 50, 50);
        view.resize(size);
        // A hidden widget gets its resize event when it is shown, so the fit comes after this.
        view.show();
        view.fitScene();
    }
    // fitInView keeps a margin of 2 pixels on each side.
    static double fitOf(int pixels) { return (pixels - 4) / 50.0; }
};

} // namespace

TEST(SectorialScanViewTest, zoomingOutReturnsToTheFitAndAHugeStepIsIgnored)
{
    SceneViewFixture f;
    const double fitted = f.view.transform().m11();
    EXPECT_FALSE(f.view.isZoomed());
    // -1 stands for a view that is not zoomed, and restoreZoom takes the same value back.
    EXPECT_EQ(f.view.zoomFactor(), -1.0);
    // Half the fit would be smaller than the fit itself, so the view stays at the fitted scale.
    f.view.zoomBy(0.5);
    EXPECT_DOUBLE_EQ(f.view.transform().m11(), fitted);
    f.view.zoomBy(1.1);
    EXPECT_TRUE(f.view.isZoomed());
    EXPECT_NEAR(f.view.transform().m11(), fitted * 1.1, 1e-9);
    EXPECT_NEAR(f.view.zoomFactor(), fitted * 1.1 / 100.0, 1e-12);
    const double before = f.view.transform().m11();
    // The step would lead to a scale of 1000 + 2 * before. It is dropped as a whole, not cut down
    // to a limit.
    f.view.zoomBy(1000.0 / before + 2.0);
    EXPECT_DOUBLE_EQ(f.view.transform().m11(), before);
}

TEST(SectorialScanViewTest, restoringTheDefaultZoomGivesScaleOneBeforeTheFitCheck)
{
    SceneViewFixture f;
    // The fit of a 50-unit scene in 100 pixels is near 2, so scale 1 is below it and the view re-fits.
    f.view.restoreZoom(-1, -1);
    // fitOf(100) is 96 / 50 = 1.92. The height decides, being the smaller side of the 200 x 100
    // view.
    EXPECT_DOUBLE_EQ(f.view.transform().m11(), SceneViewFixture::fitOf(100));
    // Here the fit is 36 / 50 = 0.72.
    SceneViewFixture small(QSize(40, 40));
    small.view.restoreZoom(-1, -1);
    // The fit is below 1: scale 1 stays.
    EXPECT_DOUBLE_EQ(small.view.transform().m11(), 1.0);
    // The expected scale is 0.05 * 40 = 2, above the fit of 0.72, so it is kept.
    small.view.restoreZoom(0.05, 40);
    EXPECT_DOUBLE_EQ(small.view.transform().m11(), 2.0);
}

TEST(SectorialScanViewTest, mirroringTogglesOnceAndBackRestoresTheTransform)
{
    SceneViewFixture f;
    const QTransform before = f.view.transform();
    // The spy is attached after the fixture's own resizing and fitting, so it counts just what
    // mirroring emits.
    QSignalSpy resized(&f.view, &zor::view::SectorialScanView::resized);
    f.view.setMirrored(true);
    const QTransform mirrored = f.view.transform();
    // A second request for the same state must do nothing; flipping again would undo the mirroring
    // and emit a second signal.
    f.view.setMirrored(true);
    EXPECT_EQ(f.view.transform(), mirrored);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_LT(mirrored.m11(), 0.0);
    f.view.setMirrored(false);
    EXPECT_EQ(f.view.transform(), before);
}

TEST(SectorialScanViewTest, aWidgetOf25PixelsNeverRefitsButAnnouncesTheResize)
{
    // One side of 25 pixels is enough to make the size unusable, whichever side it is.
    for (const QSize size : {QSize(25, 200), QSize(200, 25)}) {
        SceneViewFixture f(QSize(300, 300));
        const double fitted = f.view.transform().m11();
        QSignalSpy resized(&f.view, &zor::view::SectorialScanView::resized);
        f.view.resize(size);
        EXPECT_DOUBLE_EQ(f.view.transform().m11(), fitted);
        EXPECT_GE(resized.count(), 1);
        EXPECT_FALSE(f.view.hasUsableSize());
    }
}

TEST(SectorialScanViewTest, theAspectModeFollowsKeepAspectRatio)
{
    SceneViewFixture f;
    // With the aspect kept, both directions use the smaller scale, 1.92; without it the width is
    // free to take 196 / 50 = 3.92.
    EXPECT_DOUBLE_EQ(f.view.transform().m11(), f.view.transform().m22());
    f.view.setKeepAspectRatio(false);
    EXPECT_NEAR(f.view.transform().m11(), SceneViewFixture::fitOf(200), 1e-9);
    EXPECT_NEAR(f.view.transform().m22(), SceneViewFixture::fitOf(100), 1e-9);
    f.view.setKeepAspectRatio(true);
    EXPECT_NEAR(f.view.transform().m11(), SceneViewFixture::fitOf(100), 1e-9);
}
