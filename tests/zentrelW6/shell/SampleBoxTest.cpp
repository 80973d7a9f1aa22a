// A box on the sample recording's sectorial view in the real main window: drawn round the hole's echo, it reads the
// echo's amplitude.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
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

#include <QElapsedTimer>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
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
        placeRect(name, QRectF(centre - QPointF(half, half), centre + QPointF(half, half)));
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

    // Corners 0 and 3 of the box dragged to the two opposite corners of an X/Z rectangle; the linked corners follow.
    void placeRect(const QString& name, const QRectF& rect)
    {
        Transaction guard;
        zor::session::Box* box = sessionBox(name);
        ASSERT_NE(box, nullptr);
        zor::session::CursorPos& p0 = *box->point[0u];
        zor::session::CursorPos& p3 = *box->point[3u];
        p0.moveToPlace(rect.left(), p0.scanCoordinate(1), rect.top());
        p3.moveToPlace(rect.right(), p3.scanCoordinate(1), rect.bottom());
        box->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        ASSERT_DOUBLE_EQ(p0.scanCoordinate(0), rect.left());
        ASSERT_DOUBLE_EQ(p0.scanCoordinate(2), rect.top());
        ASSERT_DOUBLE_EQ(p3.scanCoordinate(0), rect.right());
        ASSERT_DOUBLE_EQ(p3.scanCoordinate(2), rect.bottom());
    }

    // The box's drop area once the view has measured it again, in mm²; -1 when it did not.
    double dropAreaOf(const QString& name)
    {
        if (maximumOf(name) < 0)
            return -1.0;
        Transaction guard;
        zor::session::Box* box = sessionBox(name);
        return box && box->dbDropArea.hasResult() ? box->dbDropArea.get().value() : -1.0;
    }

    void setDropLevel(double percentOfMaximum)
    {
        Transaction guard;
        auto& inspection =
            const_cast<zor::config::Inspection&>(zor::view::viewFile(fan->viewDataDims()).config().inspection());
        inspection.annotationdbAtt.setValue(zor::datatype::RelativePercent(percentOfMaximum));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // The fan's beams as the recording lays them out in the scan's plane (X, Z): sample i of beam j lies at
    // start + (stop - start) i / n, where the picture draws it and a cursor reads it. With the frame the view shows,
    // beam after beam.
    struct Fan
    {
        int beams = 0;
        int n = 0;
        QVector<QPointF> start;
        QVector<QPointF> stop;
        QVector<qint16> frame;
        zor::config::SoundPath path;

        QPointF at(int j, double t) const { return start[j] + (stop[j] - start[j]) * (t / n); }
        QPointF centre(int j, int i) const { return at(j, i); }
        int raw(int j, int i) const { return frame.at(j * n + i); }
        int sampleOfPath(double mm) const { return int(std::lround(path.bucketOfPath(mm))); }
        // The cell of a sample: along its beam half way to each neighbouring sample, across half way to each
        // neighbouring beam (an inner beam only), as a polygon's area.
        double cell(int j, int i) const
        {
            const auto mid = [&](int a, int b, double t) { return (at(a, t) + at(b, t)) / 2.0; };
            const QPointF corners[4] = {mid(j, j - 1, i - 0.5), mid(j, j + 1, i - 0.5), mid(j, j + 1, i + 0.5),
                                        mid(j, j - 1, i + 0.5)};
            double twice = 0.0;
            for (int k = 0; k < 4; ++k) {
                const QPointF& a = corners[k];
                const QPointF& b = corners[(k + 1) % 4];
                twice += a.x() * b.y() - b.x() * a.y();
            }
            return std::abs(twice) / 2.0;
        }
    };
    Fan recordedFan()
    {
        Fan f;
        {
            Transaction guard;
            const zor::config::Scan& scan = zor::view::viewScan(fan->viewDataDims());
            const auto exits = scan.interExitPointList.get();
            f.n = int(scan.bucketsPerBeam.get().value());
            f.beams = std::min(int(scan.beamQty.get().value()), int(exits.size()));
            for (int j = 0; j < f.beams; ++j) {
                f.start.append(QPointF(exits[j].startPoint.x(), exits[j].startPoint.z()));
                f.stop.append(QPointF(exits[j].stopPoint.x(), exits[j].stopPoint.z()));
            }
            f.path = zor::config::SoundPath::of(scan);
        }
        zor::shelltest::spin(
            [&] {
                f.frame = fan->samplesCopy();
                return f.frame.size() == f.beams * f.n && f.frame.count(0) != f.frame.size();
            },
            10000);
        return f;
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

// The drop area is the area of the cells of the samples that pass: a box where every sample passes covers its own
// area, and the 6 dB zone round hole 1 the cells of its passing samples, counted here from the frame itself.
TEST_F(SampleBoxTest, theDropAreaIsTheAreaOfTheCellsOfThePassingSamples)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const Fan f = recordedFan();
    ASSERT_EQ(f.frame.size(), f.beams * f.n) << "the view shows a frame";
    ASSERT_GT(f.beams, 2);
    const QString name = fan->addSquareBox(-1, false);
    ASSERT_FALSE(name.isEmpty());

    // 3 x 1.5 mm in the middle of the fan, every corner well inside it.
    const QPointF middle = f.centre(f.beams / 2, f.n / 2);
    const QRectF rect(middle - QPointF(1.5, 0.75), QSizeF(3.0, 1.5));
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        double nearest = 1e9;
        for (int j = 0; j < f.beams; ++j)
            for (int i = 0; i < f.n; ++i)
                nearest =
                    std::min(nearest, std::hypot(f.centre(j, i).x() - corner.x(), f.centre(j, i).y() - corner.y()));
        ASSERT_LT(nearest, 0.3) << "a corner off the fan";
    }
    setDropLevel(0.0);
    placeRect(name, rect);
    EXPECT_NEAR(dropAreaOf(name), 4.5, 0.05 * 4.5) << "every sample passes";

    // Round hole 1 at 6 dB.
    setDropLevel(50.11872336272722);
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    const QPointF holePlace = f.centre(hole.beam, f.sampleOfPath(hole.pathMm));
    const QRectF round(holePlace - QPointF(1.5, 1.5), QSizeF(3.0, 3.0));
    int maximum = 0;
    for (int j = 0; j < f.beams; ++j)
        for (int i = 0; i < f.n; ++i)
            if (round.contains(f.centre(j, i)) && std::abs(f.raw(j, i)) <= 32752)
                maximum = std::max(maximum, std::abs(f.raw(j, i)));
    double cells = 0.0;
    int passing = 0;
    for (int j = 0; j < f.beams; ++j) {
        for (int i = 0; i < f.n; ++i) {
            if (!round.contains(f.centre(j, i)) || std::abs(f.raw(j, i)) < maximum * 0.5011872336272722)
                continue;
            ASSERT_GT(j, 0);
            ASSERT_LT(j, f.beams - 1) << "the zone lies between inner beams";
            cells += f.cell(j, i);
            ++passing;
        }
    }
    ASSERT_GE(passing, 10);
    placeRect(name, round);
    EXPECT_NEAR(dropAreaOf(name), cells, 0.03 * cells) << passing << " samples pass";
}

// Drawn round hole 1 (laws 10 to 30, sound paths 5 to 10 mm), the angular box measures the samples of that sector.
TEST_F(SampleBoxTest, anAngularBoxMeasuresTheSamplesOfTheSectorItDraws)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const Fan f = recordedFan();
    ASSERT_EQ(f.frame.size(), f.beams * f.n);
    ASSERT_EQ(f.beams, 31);
    const QString name = fan->addAngularBox(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name));
    ASSERT_NE(box, nullptr);
    const int near = f.sampleOfPath(5.0);
    const int far = f.sampleOfPath(10.0);
    {
        Transaction guard;
        zor::session::Box* b = sessionBox(name);
        ASSERT_NE(b, nullptr);
        b->point[0u]->calculateFromUTPos(near, 10);
        b->point[3u]->calculateFromUTPos(far, 30);
        b->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    box->setPosFromData();
    int maximum = 0;
    double sum = 0.0;
    int count = 0;
    for (int j = 10; j <= 30; ++j) {
        for (int i = near; i <= far; ++i) {
            const int magnitude = std::abs(f.raw(j, i));
            maximum = std::max(maximum, magnitude);
            sum += magnitude * 200.0 / 32752;
            ++count;
        }
    }
    const double read = maximumOf(name);
    EXPECT_DOUBLE_EQ(read, maximum * 200.0 / 32752);
    EXPECT_NEAR(read, zor::sample::SampleMaker::holeEchoPercent, 2.0) << "hole 1's echo";
    Transaction guard;
    EXPECT_NEAR(sessionBox(name)->boxMeanValue.get().value(), sum / count, 1e-9);
}

// A new angular box spans every law and the middle fifth of the sound paths: each of its points stands on its law's
// beam at its path, and the box reads the samples of that sector, hole 2 among them.
TEST_F(SampleBoxTest, aNewAngularBoxStandsOnItsBeamsAndReadsTheSectorItDraws)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const Fan f = recordedFan();
    ASSERT_EQ(f.frame.size(), f.beams * f.n);
    const QString name = fan->addAngularBox(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name));
    ASSERT_NE(box, nullptr);
    box->updateGeometry();
    int first = 0;
    int last = 0;
    {
        Transaction guard;
        zor::session::Box* b = sessionBox(name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->wasPositioned.get().value());
        const int laws[4] = {0, 0, f.beams - 1, f.beams - 1};
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            const zor::session::CursorPos& point = *b->point[unsigned(p)];
            EXPECT_EQ(point.focalLaw(), laws[p]);
            // Within a sample's step of the beam's point at the point's path.
            const double t = f.path.bucketOfPath(point.metalPath());
            const QPointF onBeam = f.at(point.focalLaw(), t);
            const QPointF step = f.at(point.focalLaw(), 1.0) - f.at(point.focalLaw(), 0.0);
            EXPECT_LE(std::hypot(point.scanCoordinate(0) - onBeam.x(), point.scanCoordinate(2) - onBeam.y()),
                      std::hypot(step.x(), step.y()))
                << "law " << point.focalLaw() << " at " << point.metalPath() << " mm";
        }
        first = std::min(b->point[0u]->sample(), b->point[3u]->sample());
        last = std::max(b->point[0u]->sample(), b->point[3u]->sample());
    }
    const zor::sample::SampleMaker::Hole hole2 = zor::sample::SampleMaker::holes().at(1);
    ASSERT_LE(first, f.sampleOfPath(hole2.pathMm));
    ASSERT_GE(last, f.sampleOfPath(hole2.pathMm)) << "hole 2 lies in the sector";
    int maximum = 0;
    for (int j = 0; j < f.beams; ++j)
        for (int i = first; i <= last; ++i)
            maximum = std::max(maximum, std::abs(f.raw(j, i)));
    const double read = maximumOf(name);
    EXPECT_DOUBLE_EQ(read, maximum * 200.0 / 32752);
    EXPECT_GT(read, zor::sample::SampleMaker::holeEchoPercent - 2.0) << "hole 2's echo";
}

// The same rectangle round hole 1, once with corner 0 at its top left and once with its corners swapped (corner 0 at
// the bottom right, as a drag of one corner past the other leaves them): both measure and publish the same zone,
// and that zone lies inside the box.
TEST_F(SampleBoxTest, aBoxWithSwappedCornersMeasuresAndPublishesAsTheSameBoxDrawnTheUsualWay)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const Fan f = recordedFan();
    ASSERT_EQ(f.frame.size(), f.beams * f.n);
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    const QPointF holePlace = f.centre(hole.beam, f.sampleOfPath(hole.pathMm));
    const QRectF rect(holePlace - QPointF(2.0, 2.0), QSizeF(4.0, 4.0));
    const QString name = fan->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());

    struct Published
    {
        double values[8];
        double box[4];
    };
    const auto publishedFor = [&](const QPointF& corner0, const QPointF& corner3) {
        Published p{};
        {
            Transaction guard;
            zor::session::Box* box = sessionBox(name);
            zor::session::CursorPos& p0 = *box->point[0u];
            zor::session::CursorPos& p3 = *box->point[3u];
            p0.moveToPlace(corner0.x(), p0.scanCoordinate(1), corner0.y());
            p3.moveToPlace(corner3.x(), p3.scanCoordinate(1), corner3.y());
            box->wasPositioned.storeDirectly(true);
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        EXPECT_GT(maximumOf(name), 0.0);
        Transaction guard;
        zor::session::Box* box = sessionBox(name);
        const auto value = [](const auto& leaf) { return leaf.hasResult() ? leaf.get().value() : -1e9; };
        const double values[8] = {value(box->boxMaxValue),  value(box->boxMeanValue),  value(box->dbDropArea),
                                  value(box->dbDropIndex1), value(box->dbDropIndex2),  value(box->dbDropDepth1),
                                  value(box->dbDropDepth2), box->boxArea.get().value()};
        std::copy(std::begin(values), std::end(values), p.values);
        const double x0 = box->point[0u]->userCoordinateLeaf(0).get().value();
        const double x3 = box->point[3u]->userCoordinateLeaf(0).get().value();
        const double z0 = box->point[0u]->userCoordinateLeaf(2).get().value();
        const double z3 = box->point[3u]->userCoordinateLeaf(2).get().value();
        p.box[0] = std::min(x0, x3);
        p.box[1] = std::max(x0, x3);
        p.box[2] = std::min(z0, z3);
        p.box[3] = std::max(z0, z3);
        return p;
    };
    const Published usual = publishedFor(rect.topLeft(), rect.bottomRight());
    const Published swapped = publishedFor(rect.bottomRight(), rect.topLeft());
    const char* names[8] = {"max", "mean", "drop area", "index 1", "index 2", "depth 1", "depth 2", "area"};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(swapped.values[i], usual.values[i]) << names[i];
    // The zone of hole 1's echo lies inside the box that holds it.
    EXPECT_GT(usual.values[2], 0.0) << "a drop zone";
    for (const Published& p : {usual, swapped}) {
        EXPECT_GE(p.values[3], p.box[0]);
        EXPECT_LE(p.values[4], p.box[1]);
        EXPECT_LT(p.values[3], p.values[4]);
        EXPECT_GE(p.values[5], p.box[2]);
        EXPECT_LE(p.values[6], p.box[3]);
        EXPECT_LT(p.values[5], p.values[6]);
    }
}

// A point of a cursor put on sample k of a beam stands where the sectorial picture draws sample k, within half a
// sample, at the middle of the beam and at its end: the picture and the cursors space the samples alike.
TEST_F(SampleBoxTest, aCursorOnSampleKStandsWhereThePictureDrawsSampleK)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    QVector<QPointF> centres;
    int n = 0;
    int beams = 0;
    {
        Transaction guard;
        const zor::config::Scan& scan = zor::view::viewScan(fan->viewDataDims());
        centres = scan.samplePoints.get();
        n = int(scan.bucketsPerBeam.get().value());
        beams = int(scan.beamQty.get().value());
    }
    ASSERT_GT(n, 10);
    ASSERT_EQ(centres.size(), beams * n);
    const QString name = fan->addCartesianCursor(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* shown = fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name));
    ASSERT_NE(shown, nullptr);
    const int beam = zor::sample::SampleMaker::holes().first().beam;
    for (int k : {n / 2, n - 1}) {
        SCOPED_TRACE(k);
        QPointF at;
        QPoint pixel;
        {
            Transaction guard;
            auto& session = static_cast<zor::session::Session&>(zor::view::viewFile(fan->viewDataDims()).session());
            zor::session::CursorPos* point = session.cursorByName(name)->point[0u];
            point->calculateFromUTPos(k, beam);
            ASSERT_EQ(point->sample(), k);
            at = QPointF(point->scanCoordinate(0), point->scanCoordinate(2));
            int x = 0;
            int y = 0;
            shown->pixelOfPosition(point, x, y);
            pixel = QPoint(x, y);
        }
        // The picture's place of sample k, and half the step from one sample to the next along the beam.
        const QPointF centre = centres.at(beam * n + k);
        const QPointF step = centres.at(beam * n + 1) - centres.at(beam * n);
        const double half = std::hypot(step.x(), step.y()) / 2.0;
        EXPECT_LE(std::hypot(at.x() - centre.x(), at.y() - centre.y()), half + 1e-9)
            << "cursor at " << at.x() << ", " << at.y() << " mm, sample drawn at " << centre.x() << ", " << centre.y();
        // On the screen: the cursor's pixel is the picture's pixel of sample k, or a neighbour of it.
        const QPoint drawn = fan->pixelOfSample(beam, k);
        EXPECT_LE((pixel - drawn).manhattanLength(), 2)
            << pixel.x() << "," << pixel.y() << " for " << drawn.x() << "," << drawn.y();
    }
}

namespace {

// What a box must read over the samples a cursor places inside a rectangle of the scan's plane: their largest
// magnitude (the last of equal ones, beam by beam and down each beam), its beam and sample, and their mean.
struct Inside
{
    int maximum = -1;
    int beam = -1;
    int sample = -1;
    double sum = 0.0;
    int count = 0;
    // Samples a cursor puts just outside the rectangle, within a tenth of a millimetre.
    int justOutside = 0;
    double mean() const { return count > 0 ? sum / count : -1.0; }
};

} // namespace

// Boxes on the plate's S-scan read the samples that the cursors place inside them, from the frame the view shows: a
// small box round each of three echoes finds the echo's own sample, and a box across the fan's edge counts no sample
// that a cursor puts outside it. Boxes round the holes read what they always read.
TEST_F(SampleBoxTest, aSectorialBoxReadsTheSamplesTheCursorsPlaceInsideIt)
{
    fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const Fan f = recordedFan();
    ASSERT_EQ(f.frame.size(), f.beams * f.n);
    const QString probe = fan->addCartesianCursor(-1);
    ASSERT_FALSE(probe.isEmpty());
    const QString name = fan->addSquareBox(-1, false);
    ASSERT_FALSE(name.isEmpty());
    auto* box = dynamic_cast<HSquareBox*>(fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name)));
    ASSERT_NE(box, nullptr);

    // The place a cursor gives a sample: a point of a cursor put on it.
    const auto placeOf = [&](int j, int i) {
        Transaction guard;
        auto& session = static_cast<zor::session::Session&>(zor::view::viewFile(fan->viewDataDims()).session());
        zor::session::CursorPos* point = session.cursorByName(probe)->point[0u];
        point->calculateFromUTPos(i, j);
        return QPointF(point->scanCoordinate(0), point->scanCoordinate(2));
    };
    const auto inside = [&](const QRectF& rect) {
        Inside in;
        const QRectF near = rect.adjusted(-0.3, -0.3, 0.3, 0.3);
        for (int j = 0; j < f.beams; ++j) {
            for (int i = 0; i < f.n; ++i) {
                if (!near.contains(f.centre(j, i)))
                    continue;
                const QPointF p = placeOf(j, i);
                if (p.x() < rect.left() || p.x() > rect.right() || p.y() < rect.top() || p.y() > rect.bottom()) {
                    if (rect.adjusted(-0.1, -0.1, 0.1, 0.1).contains(p))
                        ++in.justOutside;
                    continue;
                }
                const int magnitude = std::abs(f.raw(j, i));
                if (magnitude > 32752)
                    continue;
                in.sum += magnitude * 200.0 / 32752;
                ++in.count;
                if (magnitude >= in.maximum) {
                    in.maximum = magnitude;
                    in.beam = j;
                    in.sample = i;
                }
            }
        }
        return in;
    };
    // The box over the rectangle, measured again: its maximum, mean and the sample of its maximum.
    struct Read
    {
        double maximum = -1.0;
        double mean = -1.0;
        int beam = -1;
        int sample = -1;
        QPointF at;
    };
    const auto readOnce = [&]() {
        Read r;
        r.maximum = maximumOf(name);
        Transaction guard;
        zor::session::Box* b = sessionBox(name);
        if (!b || r.maximum < 0)
            return r;
        r.mean = b->boxMeanValue.get().value();
        // An amplitude view keeps its maximum in maxDepthValue.
        const zor::session::CursorPos& peak = b->maxDepthValue;
        r.beam = peak.focalLaw();
        r.sample = peak.sample();
        r.at = QPointF(peak.scanCoordinate(0), peak.scanCoordinate(2));
        return r;
    };
    // A render that began before the box moved can publish its readings of the old place after they were cleared:
    // the reading of this place is the one whose maximum stands inside it, which a later render publishes.
    const auto readOver = [&](const QRectF& rect) {
        placeRect(name, rect);
        box->setPosFromData();
        const QRectF within = rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
        Read r = readOnce();
        QElapsedTimer waited;
        waited.start();
        while (r.maximum >= 0 && !within.contains(r.at) && waited.elapsed() < 10000)
            r = readOnce();
        return r;
    };

    // Three echoes: each hole on its own beam, and hole 1 on a beam that passes beside it.
    const QList<zor::sample::SampleMaker::Hole> holes = zor::sample::SampleMaker::holes();
    const struct
    {
        const char* what;
        int beam;
        double pathMm;
    } echoes[] = {{"hole 1", holes.at(0).beam, holes.at(0).pathMm},
                  {"hole 2", holes.at(1).beam, holes.at(1).pathMm},
                  {"hole 1 beside its beam", holes.at(0).beam + 3, holes.at(0).pathMm}};
    for (const auto& echo : echoes) {
        SCOPED_TRACE(echo.what);
        // The echo's own sample: the strongest of its beam near the hole's path.
        int k = f.sampleOfPath(echo.pathMm);
        for (int i = f.sampleOfPath(echo.pathMm - 1.5); i <= f.sampleOfPath(echo.pathMm + 1.5); ++i)
            if (std::abs(f.raw(echo.beam, i)) > std::abs(f.raw(echo.beam, k)))
                k = i;
        const QPointF place = placeOf(echo.beam, k);
        const QPointF step = placeOf(echo.beam, k + 1) - place;
        const double half = 1.6 * std::hypot(step.x(), step.y());
        const QRectF rect(place - QPointF(half, half), place + QPointF(half, half));
        const Inside expected = inside(rect);
        ASSERT_GE(expected.count, 2);
        // The strongest sample in the box: the echo's own on the holes' beams, a neighbour's beside them.
        if (echo.beam != holes.at(0).beam + 3) {
            ASSERT_EQ(expected.beam, echo.beam);
            ASSERT_EQ(expected.sample, k);
        }
        const QPointF strongest = placeOf(expected.beam, expected.sample);
        const Read read = readOver(rect);
        EXPECT_DOUBLE_EQ(read.maximum, expected.maximum * 200.0 / 32752);
        EXPECT_NEAR(read.mean, expected.mean(), 1e-9) << expected.count << " samples";
        EXPECT_EQ(read.beam, expected.beam);
        EXPECT_EQ(read.sample, expected.sample);
        EXPECT_NEAR(read.at.x(), strongest.x(), 1e-6);
        EXPECT_NEAR(read.at.y(), strongest.y(), 1e-6) << "the maximum's depth";
    }

    // Across the fan's edge, over every depth: samples that the cursors put a hair outside never count.
    double deepest = 0.0;
    for (int j = 0; j < f.beams; ++j)
        deepest = std::max({deepest, f.start[j].y(), f.stop[j].y()});
    const QRectF edge(QPointF(-30.0, -1.0), QPointF(-27.0, deepest + 1.0));
    const Inside expected = inside(edge);
    ASSERT_GT(expected.count, 10);
    ASSERT_GT(expected.justOutside, 0) << "samples stand just outside the box";
    const Read read = readOver(edge);
    EXPECT_DOUBLE_EQ(read.maximum, expected.maximum * 200.0 / 32752)
        << "law " << read.beam << " sample " << read.sample << " at x " << read.at.x();
    EXPECT_NEAR(read.mean, expected.mean(), 1e-9) << expected.count << " samples";
    EXPECT_GE(read.at.x(), -30.0);
    EXPECT_LE(read.at.x(), -27.0);

    // Round the holes, 2 mm to each side: the echoes' maxima and their depths, as the readings show them and to the
    // digits they always read.
    const struct
    {
        const char* what;
        int beam;
        double pathMm;
        double max;
        double depth;
        const char* maxText;
        const char* depthText;
    } holeReadings[] = {{"hole 1", holes.at(0).beam, holes.at(0).pathMm, 80.16, 4.005, "80.2%", "4.01 mm"},
                        {"hole 2", holes.at(1).beam, holes.at(1).pathMm, 80.76, 9.754, "80.8%", "9.75 mm"}};
    for (const auto& hole : holeReadings) {
        SCOPED_TRACE(hole.what);
        const QPointF place = placeOf(hole.beam, f.sampleOfPath(hole.pathMm));
        const Read read = readOver(QRectF(place - QPointF(2.0, 2.0), place + QPointF(2.0, 2.0)));
        EXPECT_NEAR(read.maximum, hole.max, 0.005);
        EXPECT_NEAR(read.at.y(), hole.depth, 0.0005);
        Transaction guard;
        zor::session::Box* b = sessionBox(name);
        EXPECT_EQ(b->maxText().toStdString(), hole.maxText);
        EXPECT_EQ(b->depthText().toStdString(), hole.depthText);
    }
}
