// The TOFD recording the build made, in the 3D cell on the test run's X server: the pair's two wedges facing each
// other across the scan line, their beams meeting midway at the scan's beam-intersection depth, and labels that
// leave each other readable.
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/box/Box3d.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/MeasurementsBox.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/wedge/WedgeVTK.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/StViewInfo.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "session/EncoderPos.h"
#include "session/Session.h"
#include "session/view/View3dModel.h"
#include "session/view/ViewOptions3dModel.h"
#include "support/ZorTestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QRegularExpression>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkVectorText.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace zor;
using zor::enums::Model3D::DisplayMode;

namespace {

const QString TofdCellFile = QStringLiteral("tofdSample");

void settleTofdCell()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// A place on the cell's picture.
struct Spot
{
    double x = 0;
    double y = 0;
};

class TofdSample3d : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("tofdplate.duzozi"));
        ASSERT_TRUE(QFile::exists(path));
        open.file->load(path, true);
        window.resize(600, 400);
        window.show();
    }
    void TearDown() override { delete item; }

    void load(int subType)
    {
        delete item;
        item = new LayoutItemModel3D(&window);
        item->resize(600, 400);
        item->show();
        StViewInfo info;
        info.subType = subType;
        info.configName = TofdCellFile;
        item->loadViewInfo(&info, StLayoutContext());
        settleTofdCell();
        // The first paint pass builds the scene: run now, not when the server gets round to exposing the cell.
        box()->paint();
        box()->grabBoxImage();
    }

    bool measuring() const { return !item->measurementsBox()->isHidden(); }
    i3d::Box3d* box() const
    {
        return measuring() ? static_cast<i3d::Box3d*>(item->measurementsBox())
                           : static_cast<i3d::Box3d*>(item->inspectionBox());
    }
    vtkRenderer* renderer() const
    {
        return measuring() ? item->measurementsBox()->activeRenderer() : item->inspectionBox()->sceneRenderer();
    }
    QImage picture() const { return item->getPicture().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where a point of the part (x across the scan line, y along it, z down) lies on the picture.
    Spot spotOf(double x, double y, double z) const
    {
        vtkRenderer* r = renderer();
        r->SetWorldPoint(x, -z, -y, 1);
        r->WorldToDisplay();
        const double* d = r->GetDisplayPoint();
        const QPoint offset((item->width() - box()->width()) / 2, (item->height() - box()->height()) / 2);
        return {offset.x() + d[0], offset.y() + box()->height() - 1 - d[1]};
    }

    // The mean place of the pixels the test picks inside a rectangle; none found gives a negative count.
    template <class Pick>
    static Spot centroid(const QImage& image, const QRect& area, Pick&& pick, int* count)
    {
        double sx = 0, sy = 0;
        int n = 0;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pick(image.pixel(x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        *count = n;
        return n ? Spot{sx / n, sy / n} : Spot{-1, -1};
    }

    config::Config& config() const { return open.file->config(); }
    const config::WedgePosition& position(int i) const
    {
        return *static_cast<config::Probe*>(config().probes().children().at(i))->wedgePos;
    }
    double translateX(int i) const
    {
        param::Transaction guard;
        return position(i).translateX.get().value();
    }
    double translateY(int i) const
    {
        param::Transaction guard;
        return position(i).translateY.get().value();
    }
    double intersectionDepth() const
    {
        param::Transaction guard;
        return dynamic_cast<config::TOFD*>(config().scans().children().at(0))->beamIntersectionDepth.get().value();
    }

    const config::test::OpenFile open{TofdCellFile, QString()};
    QWidget window;
    LayoutItemModel3D* item = nullptr;
};

bool wedgeBlue(QRgb p)
{
    return qBlue(p) > 200 && qGreen(p) > 150 && qRed(p) < 170;
}

// The probe's elements seen from above: a thin dark mark across the wedge, wedge on both sides of it (its shade
// follows the light, so only its darkness counts).
bool elementMarkAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return !wedgeBlue(p) && qRed(p) + qGreen(p) + qBlue(p) < 450 && wedgeBlue(image.pixel(x - 2, y)) &&
           wedgeBlue(image.pixel(x + 2, y));
}

bool scanLineYellow(QRgb p)
{
    return qRed(p) > 220 && qGreen(p) > 160 && qGreen(p) < 230 && qBlue(p) < 110;
}

} // namespace

TEST_F(TofdSample3d, thePlanViewShowsTheWedgesOnEitherSideOfTheScanLineEachBehindItsBeamTowardTheOther)
{
    load(DisplayMode::PLAN_VIEW);
    ASSERT_TRUE(measuring());
    const QImage image = picture();
    const Spot tx = spotOf(translateX(0), translateY(0), 0);
    const Spot rx = spotOf(translateX(1), translateY(1), 0);
    // One scan position, 60 mm apart across it.
    EXPECT_NEAR(tx.y, rx.y, 1.0);
    const double pxPerMm = std::abs(rx.x - tx.x) / 60.0;
    ASSERT_GT(pxPerMm, 0.5) << "the pair is too small to be seen";
    // The scan line runs between them, through the pair's centre.
    int yellow = 0;
    const Spot line = centroid(image, QRect(0, 0, image.width(), int(tx.y - 8 * pxPerMm)), scanLineYellow, &yellow);
    ASSERT_GT(yellow, 10) << "no scan line above the pair";
    EXPECT_LT(tx.x, line.x);
    EXPECT_GT(rx.x, line.x);
    EXPECT_NEAR(line.x, (tx.x + rx.x) / 2, 2.0);
    for (const Spot& at : {tx, rx}) {
        // The wedge covers its place, a few mm off the beam's line.
        const QPoint onWedge(int(at.x + 0.5), int(at.y + 4 * pxPerMm + 0.5));
        EXPECT_TRUE(wedgeBlue(image.pixel(onWedge))) << std::hex << image.pixel(onWedge);
    }
    // Facing: each probe's elements, the dark mark on its wedge, stand behind its exit point, away from the other
    // probe, so that both beams run inward (probes turned the same way would have one mark on the inner side).
    const int reach = int(20 * pxPerMm);
    int n = 0;
    const auto marks = [&](const Spot& at, int* count) {
        double sum = 0;
        *count = 0;
        for (int y = int(at.y) - reach; y <= int(at.y) + reach; ++y)
            for (int x = int(at.x) - reach; x <= int(at.x) + reach; ++x)
                if (elementMarkAt(image, x, y)) {
                    sum += x;
                    ++*count;
                }
        return *count ? sum / *count : -1.0;
    };
    const double txElements = marks(tx, &n);
    ASSERT_GT(n, 3) << "no elements on the transmitter's wedge";
    EXPECT_LT(txElements, tx.x - pxPerMm);
    const double rxElements = marks(rx, &n);
    ASSERT_GT(n, 3) << "no elements on the receiver's wedge";
    EXPECT_GT(rxElements, rx.x + pxPerMm);
}

TEST_F(TofdSample3d, theOverallViewShowsBothBeamsMeetingMidwayAtTheIntersectionDepth)
{
    load(DisplayMode::OVERALL_VIEW);
    ASSERT_FALSE(measuring());
    const QImage image = picture();
    const double depth = intersectionDepth();
    ASSERT_GT(depth, 0.0);
    const Spot tx = spotOf(translateX(0), 0, 0);
    const Spot rx = spotOf(translateX(1), 0, 0);
    const Spot meet = spotOf((translateX(0) + translateX(1)) / 2, 0, depth);
    const QRgb background = image.pixel(5, image.height() - 5);
    auto lit = [&](const Spot& s) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixel(int(s.x + 0.5) + dx, int(s.y + 0.5) + dy) != background)
                    return true;
        return false;
    };
    // Each beam runs straight from its exit point down to the meeting point.
    for (const Spot& from : {tx, rx})
        for (double t : {0.3, 0.5, 0.7, 0.9}) {
            const Spot on{from.x + t * (meet.x - from.x), from.y + t * (meet.y - from.y)};
            EXPECT_TRUE(lit(on)) << "beam from x " << from.x << " at " << t;
        }
    // The focus marker, yellow, where they meet.
    const int reach = int(std::abs(rx.x - tx.x) / 4);
    int n = 0;
    const Spot marker = centroid(
        image, QRect(int(meet.x) - reach, int(meet.y) - reach, 2 * reach, 2 * reach),
        [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 100; }, &n);
    ASSERT_GT(n, 0) << "no focus marker near the meeting point";
    EXPECT_NEAR(marker.x, meet.x, 2.0);
    EXPECT_NEAR(marker.y, meet.y, 2.0);
}

// The pair as its set-up gives it: each probe's exit point X Offset behind its wedge's front, the exit points the
// scan's probe spacing apart.
TEST_F(TofdSample3d, theWedgeViewReadsTheExitPointsXOffsetAndTheGeometryViewTheWedgeFrontsDistance)
{
    double spacing = 0, xOffset[2] = {0, 0};
    {
        param::Transaction guard;
        spacing = dynamic_cast<config::TOFD*>(config().scans().children().at(0))->probeCenterSpacing.get().value();
        for (int i = 0; i < 2; ++i)
            xOffset[i] =
                static_cast<config::Probe*>(config().probes().children().at(i))->wedge()->xOffset.get().value();
    }
    ASSERT_GT(spacing, 0.0);
    load(DisplayMode::WEDGE_VIEW);
    ASSERT_TRUE(measuring());
    picture();
    ASSERT_EQ(item->measurementsBox()->probeCount(), 1);
    i3d::MeasurementsVTK& edge = *item->measurementsBox()->probe(0)->measurements();
    ASSERT_TRUE(edge.labelActor(0)->GetVisibility());
    EXPECT_EQ(std::string(edge.textSource(0)->GetText()), QString::number(xOffset[0], 'f', 2).toStdString());

    load(DisplayMode::GEOMETRY_VIEW);
    ASSERT_FALSE(measuring());
    picture();
    ASSERT_EQ(item->inspectionBox()->probeCount(), 2);
    const i3d::ProbeVTK& transmitter = *item->inspectionBox()->probe(0);
    ASSERT_GE(transmitter.scanCount(), 1);
    i3d::MeasurementsVTK& pair = *transmitter.scan(0)->measurements();
    ASSERT_TRUE(pair.labelActor(5)->GetVisibility());
    EXPECT_EQ(std::string(pair.textSource(5)->GetText()),
              QString::number(spacing - xOffset[0] - xOffset[1], 'f', 2).toStdString())
        << "between the fronts of the two wedges facing each other";
    EXPECT_EQ(std::string(pair.textSource(3)->GetText()), QString::number(spacing, 'f', 2).toStdString())
        << "between the exit points";
}

class TofdSampleLabels : public TofdSample3d, public ::testing::WithParamInterface<int>
{
};

// Each text drawn alone against the picture without texts: no pixel of one lies on a pixel of another.
TEST_P(TofdSampleLabels, noLabelIsPrintedOverAnother)
{
    load(GetParam());
    std::vector<vtkActor*> labels;
    std::vector<vtkRenderer*> renderers{renderer()};
    if (!measuring())
        renderers.push_back(item->inspectionBox()->overlayRenderer());
    for (vtkRenderer* r : renderers)
        i3d::forEachActor(r, [&labels](vtkActor* actor) {
            if (actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == i3d::actorTag::label)
                labels.push_back(actor);
        });
    const auto shot = [this] {
        box()->paint();
        return box()->grabBoxImage().convertToFormat(QImage::Format_RGB32);
    };
    for (vtkActor* label : labels)
        label->VisibilityOff();
    const QImage bare = shot();
    std::vector<QImage> alone;
    for (vtkActor* label : labels) {
        label->VisibilityOn();
        alone.push_back(shot());
        label->VisibilityOff();
    }
    for (vtkActor* label : labels)
        label->VisibilityOn();
    ASSERT_GE(labels.size(), 1u);
    // Which label drew each pixel: the first one, and whether a second drew it too.
    const int size = bare.width() * bare.height();
    std::vector<int> owner(std::size_t(size), -1);
    std::map<std::pair<int, int>, int> shared;
    int drawn = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(alone[i].size(), bare.size());
        int pixels = 0;
        for (int y = 0; y < bare.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(alone[i].constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
            for (int x = 0; x < bare.width(); ++x) {
                if (a[x] == b[x])
                    continue;
                ++pixels;
                int& first = owner[std::size_t(y * bare.width() + x)];
                if (first < 0)
                    first = int(i);
                else
                    ++shared[{first, int(i)}];
            }
        }
        drawn += pixels > 0;
    }
    for (const auto& [pair, pixels] : shared)
        ADD_FAILURE() << "labels " << pair.first << " and " << pair.second << " share " << pixels << " pixels";
    EXPECT_GE(drawn, 1);
}

INSTANTIATE_TEST_SUITE_P(Views, TofdSampleLabels,
                         ::testing::Values(int(DisplayMode::OVERALL_VIEW), int(DisplayMode::PLAN_VIEW),
                                           int(DisplayMode::PART_VIEW), int(DisplayMode::GEOMETRY_VIEW)));

// A free 3D view of the recording in a tall cell, seen from each orientation, stepped through the recording's frames
// and then replayed from the first frame to the last: the part keeps its scale and place on the picture all the way,
// whatever the moving probe's labels do.
struct FrameStepCase
{
    int mode;
    int orientation;
};

class TofdSampleFrameSteps : public TofdSample3d, public ::testing::WithParamInterface<FrameStepCase>
{
protected:
    // The probes stand where the frame of that number (from 1) was taken, and the view shows them there.
    void showFrame(int frame)
    {
        double start = 0, step = 0, index = 0;
        {
            param::Transaction guard;
            const config::EncodersConfig& encoders = config().encoders();
            start = encoders.scanAxis.start.get().value();
            step = encoders.scanAxis.step.get().value();
            index = encoders.indexAxis.start.get().value();
        }
        ASSERT_GT(step, 0.0);
        const double scan = start + (frame - 1) * step;
        session().encoderPos.setActualPositions(scan, index);
        // The probe travels along the scan axis (the scene's -z) with the frame's position.
        const float expected = firstZ - float(scan - firstScan);
        ASSERT_TRUE(zor::test::waitFor([&] {
            box()->paint();
            box()->grabBoxImage();
            return std::abs(item->inspectionBox()->probe(0)->markerCentre().z() - expected) <= 1e-3f;
        })) << "frame "
            << frame << ": the probe at z " << item->inspectionBox()->probe(0)->markerCentre().z() << ", expected "
            << expected;
    }
    // The part as the picture shows it: the probes, their labels and the legend left out.
    QImage partPicture()
    {
        vtkRenderer* overlay = item->inspectionBox()->overlayRenderer();
        overlay->DrawOff();
        box()->paint();
        const QImage image = box()->grabBoxImage().convertToFormat(QImage::Format_RGB32);
        overlay->DrawOn();
        box()->paint();
        box()->grabBoxImage();
        return image;
    }
    session::Session& session() const { return static_cast<session::Session&>(open.file->session()); }

    float firstZ = 0;
    double firstScan = 0;
};

TEST_P(TofdSampleFrameSteps, thePartKeepsItsScaleThroughFrameStepsAndAReplay)
{
    const FrameStepCase c = GetParam();
    load(c.mode);
    ASSERT_FALSE(measuring());
    window.resize(530, 1035);
    item->resize(530, 1035);
    {
        param::Transaction guard;
        item->viewModel()->options.viewOrientation.setValue(
            session::ViewOptions3dModel::ViewOrientationValue(enums::Model3D::ViewOrientation::E(c.orientation)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(zor::test::waitFor([&] {
        box()->paint();
        box()->grabBoxImage();
        return item->inspectionBox()->orientation() == c.orientation && !item->inspectionBox()->cameraResetPending() &&
               box()->width() > 500 && box()->height() > 1000;
    })) << "orientation "
        << item->inspectionBox()->orientation() << ", reset pending " << item->inspectionBox()->cameraResetPending()
        << ", width " << box()->width();
    unsigned frames = 0;
    {
        param::Transaction guard;
        frames = config().encoders().scanAxis.frameQty.get().value();
    }
    ASSERT_GE(frames, 300u);
    ASSERT_GE(item->inspectionBox()->probeCount(), 1);
    // Where the probe stands for the position the session shows after the load.
    {
        param::Transaction guard;
        firstScan = session().encoderPos.scanAxisRounded.get().value();
    }
    firstZ = item->inspectionBox()->probe(0)->markerCentre().z();
    showFrame(1);
    const double scale = item->inspectionBox()->camera()->GetParallelScale();
    const QImage first = partPicture();
    const auto samePart = [&](const QImage& now, int frame) {
        int differ = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                differ += first.pixel(x, y) != now.pixel(x, y);
        EXPECT_EQ(differ, 0) << "frame " << frame << ": the part is drawn otherwise than at frame 1";
    };
    for (int frame : {150, 200, 260, 300}) {
        showFrame(frame);
        EXPECT_EQ(item->inspectionBox()->camera()->GetParallelScale(), scale) << "frame " << frame;
        samePart(partPicture(), frame);
    }
    // A replay: from the first frame to the last, a step at a time.
    for (int frame = 1; frame <= 300; frame += 23)
        showFrame(frame);
    showFrame(300);
    EXPECT_EQ(item->inspectionBox()->camera()->GetParallelScale(), scale) << "after the replay";
    samePart(partPicture(), 300);
}

std::vector<FrameStepCase> frameStepCases()
{
    std::vector<FrameStepCase> cases;
    for (int mode : {int(DisplayMode::OVERALL_VIEW), int(DisplayMode::BEAM_VIEW), int(DisplayMode::GEOMETRY_VIEW),
                     int(DisplayMode::LIVE_VIEW)})
        for (int orientation = 0; orientation < enums::Model3D::ViewOrientation::_E_COUNT; ++orientation)
            cases.push_back({mode, orientation});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ViewsAndOrientations, TofdSampleFrameSteps, ::testing::ValuesIn(frameStepCases()),
                         [](const ::testing::TestParamInfo<FrameStepCase>& info) {
                             return "mode" + std::to_string(info.param.mode) + "orientation" +
                                    std::to_string(info.param.orientation);
                         });

// The geometry view's dimensions, each read against its own dimension line: every text, where the picture shows it,
// lies nearer its own line than any other dimension line, so no other line runs between a number and the line it
// measures. In millimetres and in inches, in a wide and in a tall cell.
struct OwnLineCase
{
    bool imperial;
    int width;
    int height;
};

class TofdSampleOwnLines : public TofdSample3d, public ::testing::WithParamInterface<OwnLineCase>
{
protected:
    ~TofdSampleOwnLines() override { setImperial(false); }

    static void setImperial(bool imperial)
    {
        param::Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(param::Prefs::UnitSystem::TType(
            imperial ? enums::Prefs::UnitSystem::IMPERIAL : enums::Prefs::UnitSystem::METRIC));
        guard.validateAndCommitOrCancel();
    }

    // A dimension: its text, the text's actor and its dimension line.
    struct Dimension
    {
        std::string text;
        vtkActor* label;
        vtkActor* line;
    };

    std::vector<Dimension> dimensions() const
    {
        std::vector<Dimension> all;
        i3d::InspectionBoxVTK* box = item->inspectionBox();
        for (int p = 0; p < box->probeCount(); ++p) {
            i3d::ProbeVTK* probe = box->probe(p);
            std::vector<i3d::MeasurementsVTK*> owners{probe->measurements(), probe->elements()->measurements()};
            if (probe->wedge())
                owners.push_back(probe->wedge()->measurements());
            for (int k = 0; k < probe->scanCount(); ++k)
                owners.push_back(probe->scan(k)->measurements());
            for (i3d::MeasurementsVTK* owner : owners)
                for (int i = 0; i < owner->count(); ++i) {
                    vtkActor* label = owner->labelActor(i);
                    vtkActor* line = owner->guideLine(i)->actorAt(4);
                    // A dimension reads a plain number; a beam's text label keeps a guide of another use.
                    const QString text = QString::fromLatin1(owner->textSource(i)->GetText());
                    if (label->GetVisibility() && line->GetVisibility() &&
                        item->inspectionBox()->overlayRenderer()->HasViewProp(label) &&
                        QRegularExpression(QStringLiteral("^-?\\d+\\.\\d+$")).match(text).hasMatch())
                        all.push_back({text.toStdString(), label, line});
                }
        }
        return all;
    }

    // The line on the picture, segment by segment, in the picture's pixels (y down).
    std::vector<QLineF> onPicture(vtkActor* line) const
    {
        std::vector<QLineF> segments;
        vtkRenderer* r = item->inspectionBox()->overlayRenderer();
        line->GetMapper()->Update();
        auto* data = vtkPolyData::SafeDownCast(line->GetMapper()->GetInputDataObject(0, 0));
        if (!data || !data->GetPoints())
            return segments;
        vtkMatrix4x4* m = line->GetMatrix();
        const int h = box()->height();
        std::vector<QPointF> points;
        for (vtkIdType k = 0; k < data->GetNumberOfPoints(); ++k) {
            double p[4] = {0, 0, 0, 1};
            data->GetPoint(k, p);
            p[3] = 1;
            double w[4];
            m->MultiplyPoint(p, w);
            r->SetWorldPoint(w[0], w[1], w[2], 1);
            r->WorldToDisplay();
            const double* d = r->GetDisplayPoint();
            points.emplace_back(d[0], h - 1 - d[1]);
        }
        for (std::size_t k = 1; k < points.size(); ++k)
            segments.emplace_back(points[k - 1], points[k]);
        return segments;
    }

    static double distance(const QRect& text, const std::vector<QLineF>& line)
    {
        double best = 1e300;
        const QRectF r(text);
        for (const QLineF& segment : line) {
            // Sampled finely: a pixel's accuracy is all the comparison needs.
            const int n = std::max(2, int(segment.length()));
            for (int k = 0; k <= n; ++k) {
                const QPointF p = segment.pointAt(double(k) / n);
                const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
                const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
                best = std::min(best, std::hypot(dx, dy));
            }
        }
        return best;
    }
};

TEST_P(TofdSampleOwnLines, eachDimensionTextLiesNearerItsOwnLineThanAnyOther)
{
    const OwnLineCase c = GetParam();
    setImperial(c.imperial);
    load(DisplayMode::GEOMETRY_VIEW);
    ASSERT_FALSE(measuring());
    window.resize(c.width, c.height);
    item->resize(c.width, c.height);
    // The view at its cell's size, its numbers in the units chosen.
    const QRegularExpression decimals(c.imperial ? QStringLiteral("^-?\\d+\\.\\d{3}$")
                                                 : QStringLiteral("^-?\\d+\\.\\d{2}$"));
    ASSERT_TRUE(zor::test::waitFor([&] {
        box()->paint();
        box()->grabBoxImage();
        const std::vector<Dimension> all = dimensions();
        return box()->width() > c.width - 20 && box()->height() > c.height - 20 && all.size() >= 5 &&
               std::all_of(all.begin(), all.end(), [&](const Dimension& d) {
                   return decimals.match(QString::fromStdString(d.text)).hasMatch();
               });
    })) << "the geometry view's dimensions in "
        << (c.imperial ? "inches" : "millimetres") << ": " <<
        [&] {
            std::string texts;
            for (const Dimension& d : dimensions())
                texts += " \"" + d.text + "\"";
            return texts;
        }()
        << " in a box of " << box()->width() << " x " << box()->height();
    const std::vector<Dimension> all = dimensions();

    // Where each text shows: the pixels it changes on the picture drawn without any text.
    std::vector<vtkActor*> labels;
    for (vtkRenderer* r : {renderer(), item->inspectionBox()->overlayRenderer()})
        i3d::forEachActor(r, [&labels](vtkActor* actor) {
            if (actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == i3d::actorTag::label)
                labels.push_back(actor);
        });
    const auto shot = [this] {
        box()->paint();
        return box()->grabBoxImage().convertToFormat(QImage::Format_RGB32);
    };
    for (vtkActor* label : labels)
        label->VisibilityOff();
    const QImage bare = shot();
    std::vector<QRect> drawn;
    for (const Dimension& d : all) {
        d.label->VisibilityOn();
        const QImage alone = shot();
        d.label->VisibilityOff();
        QRect area;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x)
                if (alone.pixel(x, y) != bare.pixel(x, y))
                    area = area.united(QRect(x, y, 1, 1));
        drawn.push_back(area);
    }
    for (vtkActor* label : labels)
        label->VisibilityOn();
    shot();

    for (std::size_t i = 0; i < all.size(); ++i) {
        if (drawn[i].isEmpty())
            continue;
        const double own = distance(drawn[i], onPicture(all[i].line));
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (j == i)
                continue;
            const double other = distance(drawn[i], onPicture(all[j].line));
            EXPECT_LT(own, other) << "\"" << all[i].text << "\" lies " << own << " px from its own line and " << other
                                  << " px from the line of \"" << all[j].text << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UnitsAndCells, TofdSampleOwnLines,
                         ::testing::Values(OwnLineCase{false, 600, 400}, OwnLineCase{true, 600, 400},
                                           OwnLineCase{false, 530, 1035}, OwnLineCase{true, 530, 1035}),
                         [](const ::testing::TestParamInfo<OwnLineCase>& info) {
                             return std::string(info.param.imperial ? "inches" : "millimetres") +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
