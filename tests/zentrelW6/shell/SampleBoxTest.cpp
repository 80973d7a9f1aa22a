// A box on the sample recording's sectorial view in the real main window: drawn round the hole's echo, it reads the
// echo's amplitude.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HSquareBox.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zor::param::Transaction;

class SampleBoxTest : public zor::shelltest::OpenedSample
{
protected:
    zor::session::Box* sessionBox(const QString& name)
    {
        auto& session = static_cast<zor::session::Session&>(zor::view::viewFile(fan->viewDataDims()).session());
        return dynamic_cast<zor::session::Box*>(session.cursorByName(name));
    }

    // Corners 0 and 3 of the box around a place of the scan's plane, `half` millimetres to each side.
    void placeAround(const QString& name, const QPointF& centre, double half)
    {
        Transaction guard;
        zor::session::Box* box = sessionBox(name);
        ASSERT_NE(box, nullptr);
        box->point[0u]->setScanCoordinate(0, centre.x() - half);
        box->point[0u]->setScanCoordinate(2, centre.y() - half);
        box->point[3u]->setScanCoordinate(0, centre.x() + half);
        box->point[3u]->setScanCoordinate(2, centre.y() + half);
        box->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // The box's maximum once the view has measured it again, in percent; -1 when it did not.
    double maximumOf(const QString& name)
    {
        {
            Transaction guard;
            sessionBox(name)->invalidateResults();
        }
        fan->requestRender();
        double maximum = -1.0;
        zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::Box* box = sessionBox(name);
                if (!box || !box->boxMaxValue.hasResult())
                    return false;
                maximum = box->boxMaxValue.get().value();
                return true;
            },
            10000);
        return maximum;
    }

    zor::view::HSLScan* fan = nullptr;
};

bool isBoxColour(QRgb pixel)
{
    const QRgb rgb = pixel & 0xFFFFFFu;
    return rgb == 0xFF8400u || rgb == HViewCursor::highlightColor;
}

} // namespace

TEST_F(SampleBoxTest, aBoxRoundTheHolesEchoIsDrawnAroundItAndReadsTheEchosAmplitude)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    const zor::shelltest::SampleViews views = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(views.missing.isEmpty()) << qPrintable(views.missing);

    // The hole's place: the sample of its beam at its sound path, as the view draws it.
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    int sample = 0;
    QPointF place;
    // The same beam 6 mm deeper, in the plate's noise only (the other hole lies more than 3 mm away).
    QPointF deeper;
    {
        Transaction guard;
        const zor::config::Scan& scan = zor::view::viewScan(fan->viewDataDims());
        const int buckets = int(scan.bucketsPerBeam.get().value());
        const zor::config::SoundPath path = zor::config::SoundPath::of(scan);
        sample = int(std::lround(path.bucketOfPath(hole.pathMm)));
        const int deeperSample = int(std::lround(path.bucketOfPath(hole.pathMm + 6.0)));
        const QVector<QPointF> points = scan.samplePoints.get();
        ASSERT_LT(hole.beam * buckets + deeperSample, points.size());
        place = points.at(hole.beam * buckets + sample);
        deeper = points.at(hole.beam * buckets + deeperSample);
    }

    const QString name = fan->addSquareBox(-1, false);
    ASSERT_FALSE(name.isEmpty());
    auto* box = dynamic_cast<HSquareBox*>(fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name)));
    ASSERT_NE(box, nullptr);
    placeAround(name, place, 2.0);
    box->setPosFromData();

    // Its statistics: the hole's echo, whose noise adds a few percent at most.
    const double maximum = maximumOf(name);
    EXPECT_GE(maximum, zor::sample::SampleMaker::holeEchoPercent - 1.0);
    EXPECT_LE(maximum, zor::sample::SampleMaker::holeEchoPercent + 10.0);

    // On the screen: the outline in the cursor's colour round the hole's pixel.
    QWidget* viewport = fan->graphicsView()->viewport();
    const QPoint holePixel = zor::shelltest::inWindow(fan, window, hole.beam, sample);
    const QRect outline =
        QRect(viewport->mapTo(window, box->corner(0)), viewport->mapTo(window, box->corner(3))).normalized();
    EXPECT_TRUE(outline.adjusted(2, 2, -2, -2).contains(holePixel))
        << "hole at " << holePixel.x() << "," << holePixel.y() << ", box " << outline.left() << "," << outline.top()
        << " to " << outline.right() << "," << outline.bottom();
    ASSERT_GT(outline.width(), 8);
    ASSERT_GT(outline.height(), 8);
    QImage picture;
    int onTop = 0;
    int onLeft = 0;
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            picture = zor::shelltest::onScreen(window);
            if (picture.isNull())
                return false;
            onTop = 0;
            onLeft = 0;
            for (int x = outline.left() + 3; x <= outline.right() - 3; ++x)
                onTop +=
                    isBoxColour(picture.pixel(x, outline.top())) || isBoxColour(picture.pixel(x, outline.top() + 1));
            for (int y = outline.top() + 3; y <= outline.bottom() - 3; ++y)
                onLeft +=
                    isBoxColour(picture.pixel(outline.left(), y)) || isBoxColour(picture.pixel(outline.left() + 1, y));
            return onTop == outline.width() - 6 && onLeft == outline.height() - 6;
        },
        10000))
        << onTop << " of " << outline.width() - 6 << " top pixels and " << onLeft << " of " << outline.height() - 6
        << " left pixels in the box's colour";
    // The hole's echo itself is no outline.
    EXPECT_FALSE(isBoxColour(picture.pixel(holePixel)));

    // Moved off the hole into the plate's noise, the same box reads far less.
    placeAround(name, deeper, 2.0);
    box->setPosFromData();
    const double noise = maximumOf(name);
    EXPECT_GE(noise, 0.0);
    EXPECT_LT(noise, zor::sample::SampleMaker::holeEchoPercent / 2);
}

TEST_F(SampleBoxTest, anAngularBoxRoundTheHoleDrawsItsBeamLinesAndArcsThereAndReadsTheEchosAmplitude)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    const zor::shelltest::SampleViews views = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(views.missing.isEmpty()) << qPrintable(views.missing);

    // Three beams to each side of the hole's and 1.5 mm of sound path before and after it.
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    const int low = hole.beam - 3;
    const int high = hole.beam + 3;
    int nearSample = 0;
    int farSample = 0;
    int holeSample = 0;
    {
        Transaction guard;
        const zor::config::SoundPath path = zor::config::SoundPath::of(zor::view::viewScan(fan->viewDataDims()));
        nearSample = int(std::lround(path.bucketOfPath(hole.pathMm - 1.5)));
        farSample = int(std::lround(path.bucketOfPath(hole.pathMm + 1.5)));
        holeSample = int(std::lround(path.bucketOfPath(hole.pathMm)));
    }
    const QString name = fan->addAngularBox(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name));
    ASSERT_NE(box, nullptr);
    {
        Transaction guard;
        zor::session::Box* b = sessionBox(name);
        ASSERT_NE(b, nullptr);
        b->point[0u]->calculateFromUTPos(nearSample, low);
        b->point[3u]->calculateFromUTPos(farSample, high);
        b->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The links gave the other two corners.
        ASSERT_EQ(b->point[1u]->focalLaw(), low);
        ASSERT_EQ(b->point[2u]->focalLaw(), high);
    }
    box->setPosFromData();

    const double maximum = maximumOf(name);
    EXPECT_GE(maximum, zor::sample::SampleMaker::holeEchoPercent - 1.0);
    EXPECT_LE(maximum, zor::sample::SampleMaker::holeEchoPercent + 10.0);

    // The two beam lines and the two arcs pass through the middles of their sides; the hole lies between them.
    const struct
    {
        const char* side;
        int beam;
        int sample;
    } sides[] = {{"first beam", low, holeSample},
                 {"last beam", high, holeSample},
                 {"near arc", hole.beam, nearSample},
                 {"far arc", hole.beam, farSample}};
    const auto coloured = [&](const QImage& picture, const QPoint& at) {
        int found = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                found += isBoxColour(picture.pixel(at + QPoint(dx, dy)));
        return found;
    };
    QImage picture;
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            picture = zor::shelltest::onScreen(window);
            if (picture.isNull())
                return false;
            for (const auto& side : sides)
                if (coloured(picture, zor::shelltest::inWindow(fan, window, side.beam, side.sample)) == 0)
                    return false;
            return true;
        },
        10000));
    for (const auto& side : sides)
        EXPECT_GT(coloured(picture, zor::shelltest::inWindow(fan, window, side.beam, side.sample)), 0) << side.side;
    EXPECT_EQ(coloured(picture, zor::shelltest::inWindow(fan, window, hole.beam, holeSample)), 0);
}
