// The measurements box on the test run's X server: its four views, their titles, the camera fit and the moves.
#include "config/ConfigEnvironment.h"
#include "i3d/PartTestKit.h"
#include "i3d/SampleSetUp.h"

#include "config/Config.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/wedge/Wedge.h"
#include "i3d/box/LegendBox.h"
#include "i3d/box/MeasurementsBox.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/wedge/WedgeVTK.h"
#include "param/Transaction.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QRect>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zor;
using namespace zor::i3d;

namespace {

// Checks the box through its mode number, its legend lines, the camera of the active view and the
// picture it paints. A change of mode, probe or unit is followed by grabBoxImage, which builds
// what the view needs before the test looks at it. The fixture shows one box on the sample, while
// the pair and pipe tests at the end set up their own files. Helpers in between find things in a
// picture by colour or by projecting bounds, so they hold for the camera that drew it.
const QString MeasuredFile = QStringLiteral("file1");

class MeasurementsBoxOnSample : public ::testing::Test
{
protected:
    // The config is complete before the box is made. Both widgets are 300 by 300, so the pictures
    // are 300 pixels high, which sets the scale of the pixel checks.
    MeasurementsBoxOnSample()
        : open(MeasuredFile, QString())
    {
        i3d::test::setUpSample(open.file->config());
        box = new MeasurementsBox(&window);
        box->resize(300, 300);
        window.resize(300, 300);
        window.show();
    }

    // The grab carries out what the connection left pending, and the box is then in view mode 0.
    void bind()
    {
        box->connetToConfig(MeasuredFile);
        box->grabBoxImage();
    }

    QStringList legend() const
    {
        QStringList lines;
        for (QLabel* label : box->legendBox()->textLabels())
            lines << label->text();
        return lines;
    }

    // Outlives the window and, with it, the box, because members are destroyed in reverse order.
    const config::test::OpenFile open;
    QWidget window;
    // A child of the window, which deletes it.
    MeasurementsBox* box = nullptr;
};

TEST_F(MeasurementsBoxOnSample, eachViewHasItsTitleAndAnUnboundBoxShowsNone)
{
    // Before bind there is no view: the mode is -1 and the renderer null, yet the legend already
    // carries a title.
    EXPECT_EQ(box->viewMode(), -1);
    EXPECT_EQ(box->activeRenderer(), nullptr);
    EXPECT_EQ(legend(), (QStringList{"PLAN View", "Units:mm"}));
    box->zoomCamera(2.0); // no view: nothing to zoom
    bind();
    EXPECT_EQ(box->viewMode(), 0);
    EXPECT_EQ(box->activeRenderer(), box->viewRenderer(0));
    EXPECT_EQ(legend().first(), QStringLiteral("WEDGE View"));
    // Mode 0 stands last because bind has left the box in it. In this order each call changes the
    // mode, and the return to the first view is tested too.
    const struct
    {
        int mode;
        const char* title;
    } cases[] = {{1, "PROBE View"}, {3, "PART View"}, {4, "PLAN View"}, {0, "WEDGE View"}};
    for (const auto& c : cases) {
        box->setViewMode(c.mode);
        box->grabBoxImage();
        EXPECT_EQ(legend().first(), QLatin1String(c.title));
        EXPECT_EQ(box->activeRenderer(), box->viewRenderer(c.mode));
    }
}

TEST_F(MeasurementsBoxOnSample, thePartViewOfAPipeGivesItsOuterDiameterInTheDisplayUnit)
{
    bind();
    box->setViewMode(3);
    // The legend shows the diameter, twice the radius given: 50 becomes 100 mm, and 100 / 25.4 =
    // 3.93701 in inches.
    box->setPipeRadius(true, 50);
    box->grabBoxImage();
    EXPECT_EQ(legend(), (QStringList{"PART View", "OD: 100", "Units:mm"}));
    {
        const i3d::test::UnitSystem imperial(1);
        // The text is made when the legend is refreshed, so after the change of unit it has to be
        // asked for again.
        box->refreshLegend();
        box->grabBoxImage();
        EXPECT_EQ(legend(), (QStringList{"PART View", "OD: 3.93701", "Units:in"}));
    }
}

TEST_F(MeasurementsBoxOnSample, thePlanViewShowsEveryProbeAndAnUnknownProbeLeavesTheWedgeViewEmpty)
{
    bind();
    box->selectProbe(QStringLiteral("probe1"));
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 1);
    box->selectProbe(QStringLiteral("nobody"));
    // The name is cleared at once, while the old assembly goes in the next paint, so the count is
    // read after a grab.
    EXPECT_EQ(box->probeName(), QString());
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 0);
    box->setViewMode(1);
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 0);
    // The plan view does not depend on the selected probe, so it has its one assembly although the
    // selection is empty.
    box->setViewMode(4);
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 1);
}

TEST_F(MeasurementsBoxOnSample, aZoomAfterTheProbesWereBuiltSurvivesTheNextPaint)
{
    bind();
    box->selectProbe(QStringLiteral("probe1"));
    box->grabBoxImage();
    ASSERT_EQ(box->probeCount(), 1);
    vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
    box->zoomCamera(2.0);
    const double zoomed = camera->GetParallelScale();
    // Asks for one more paint. A box that still took its new assembly for unfinished would build
    // and fit it again here, and the user's zoom would be lost.
    box->refreshView();
    box->grabBoxImage();
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), zoomed)
        << "the new assembly is not built again, nor the view refitted";
}

// The centre of the pixels of the picture that the test picks, and how many there are.
template <class Pick>
std::pair<QPointF, int> centreOf(const QImage& picture, Pick pick)
{
    // Sums the columns and rows of the picked pixels and divides by their number: two pixels in
    // columns 10 and 20 give 15. With none picked the point is null and the count 0, so check the
    // count before using the point.
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column)
            if (pick(QColor(picture.pixel(column, row)))) {
                x += column;
                y += row;
                ++count;
            }
    return {count ? QPointF(x / count, y / count) : QPointF(), count};
}

// The active elements' blue.
bool isElementBlue(const QColor& c)
{
    // Strong blue with little red and green, which leaves out white text and grey lines, both high
    // in red when bright.
    return c.blue() > 150 && c.red() < 60 && c.green() < 90;
}

// The lowest row of the picture that the probe's wedge covers.
int wedgeBottomRow(MeasurementsBox& box, const QImage& picture)
{
    // Projects the eight corners of each wedge actor's bounds and keeps the largest row, which is
    // the lowest in the picture. The bounds enclose the actor, so the result may lie a little
    // below the wedge but not above its edge. It uses the camera and the probe as they are now, so
    // call it before either changes. Without actors it returns -1.
    vtkRenderer* renderer = box.activeRenderer();
    int bottom = -1;
    for (const auto& actor : box.probe(0)->wedge()->actors()) {
        double b[6];
        actor->GetBounds(b);
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose the low or high bound of x, y and z. Corner 5 is
            // binary 101, so it takes b[1], b[2] and b[5].
            renderer->SetWorldPoint(b[corner & 1], b[2 + ((corner >> 1) & 1)], b[4 + ((corner >> 2) & 1)], 1.0);
            renderer->WorldToDisplay();
            bottom = std::max(bottom, picture.height() - 1 - int(renderer->GetDisplayPoint()[1]));
        }
    }
    return bottom;
}

TEST_F(MeasurementsBoxOnSample, aFrameStepMovesTheProbeInThePlanViewAndKeepsTheUsersZoom)
{
    bind();
    box->setViewMode(4);
    box->grabBoxImage();
    ASSERT_EQ(box->probeCount(), 1);
    vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
    box->zoomCamera(1.5);
    box->refreshView();
    // The copy keeps its own pixels, so the later grab cannot alter the picture it is compared
    // with.
    const QImage zoomed = box->grabBoxImage().copy();
    const double scale = camera->GetParallelScale();
    double focal[3];
    camera->GetFocalPoint(focal);
    // Taken now, because after the step the wedge projects to other rows.
    const int bottomBefore = wedgeBottomRow(*box, zoomed);

    const double step = 10.0;
    {
        // The transaction has to end before processEvents, which then gives the box the chance to
        // follow the encoder.
        param::Transaction guard;
        static_cast<session::Session&>(open.file->session()).encoderPos.setActualPositions(step, 0);
    }
    QCoreApplication::processEvents();
    const QImage stepped = box->grabBoxImage().copy();
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), scale) << "the user's zoom kept";
    double focalAfter[3];
    camera->GetFocalPoint(focalAfter);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(focalAfter[i], focal[i]) << "the user's pan kept, axis " << i;

    // The probe's elements go up the picture by the step (the view looks down with -z up), at the picture's scale
    // of its height for twice the parallel scale.
    ASSERT_EQ(zoomed.size(), stepped.size());
    // Below the wedge's lowest row in either picture only the part and the scan plan show: they did not move.
    const int band = std::max(wedgeBottomRow(*box, stepped), bottomBefore) + 4;
    ASSERT_LT(band, zoomed.height() - 30);
    const QRgb background = zoomed.pixel(zoomed.width() - 1, zoomed.height() - 1);
    int changed = 0, drawn = 0;
    for (int y = band; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x) {
            changed += zoomed.pixel(x, y) != stepped.pixel(x, y);
            // Counts what is drawn in the band, since two empty bands would be equal as well and
            // prove nothing.
            drawn += zoomed.pixel(x, y) != background;
        }
    EXPECT_GT(drawn, 100) << "the part's lines show below the probe";
    EXPECT_EQ(changed, 0) << "the part did not slide under the probe";
    const auto elementsBefore = centreOf(zoomed, isElementBlue);
    const auto elementsAfter = centreOf(stepped, isElementBlue);
    ASSERT_GT(elementsBefore.second, 50);
    ASSERT_GT(elementsAfter.second, 50);
    // The picture's height covers twice the parallel scale. At a scale of 75, 300 pixels would
    // cover 150 mm, or 2 pixels per mm, and the step of 10 would move the elements 20 rows up, a
    // change of -20 because rows count downwards.
    const double pixelsPerMm = zoomed.height() / (2.0 * scale);
    EXPECT_NEAR(elementsAfter.first.y() - elementsBefore.first.y(), -step * pixelsPerMm, 1.5);
    EXPECT_NEAR(elementsAfter.first.x(), elementsBefore.first.x(), 1.0);
}

// Works out the distance from the probe's geometry, independently of the label, then checks the
// label's text and that it really is painted.
TEST_F(MeasurementsBoxOnSample, theWedgeViewOfTheSampleShowsTheDistanceFromTheMiddleOfTheElementsToTheFrontEdge)
{
    bind();
    box->selectProbe(QStringLiteral("probe1"));
    const QImage picture = box->grabBoxImage().copy();
    ASSERT_EQ(box->viewMode(), 0);
    ASSERT_EQ(box->probeCount(), 1);
    double expected = 0;
    {
        param::Transaction guard;
        const config::Probe& probe = *open.file->config().probes()[QStringLiteral("probe1")];
        const flc::ProbeWedge3D& geometry = probe.flcProbeWedge3D->get();
        ASSERT_FALSE(geometry.elements.isEmpty());
        double middle = 0;
        for (const flc::ElementGeometry& e : geometry.elements)
            for (const math::Point3d& corner : e.corners)
                middle += corner.x() / double(4 * geometry.elements.size());
        expected = probe.wedge()->length.get().value() - middle;
    }
    MeasurementsVTK& labels = *box->probe(0)->measurements();
    vtkActor* label = labels.labelActor(0);
    ASSERT_TRUE(label->GetVisibility()) << "the probe-to-edge label shows";
    EXPECT_EQ(std::string(labels.textSource(0)->GetText()), QString::number(expected, 'f', 2).toStdString());

    // Its white text is on the picture, where the label stands.
    vtkRenderer* renderer = box->activeRenderer();
    double b[6];
    label->GetBounds(b);
    // Starts null, and united with a null rectangle gives the other one, so the first corner sets
    // the area and the rest widen it.
    QRect area;
    for (int corner = 0; corner < 8; ++corner) {
        renderer->SetWorldPoint(b[corner & 1], b[2 + ((corner >> 1) & 1)], b[4 + ((corner >> 2) & 1)], 1.0);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        area = area.united(QRect(int(d[0]), picture.height() - 1 - int(d[1]), 1, 1));
    }
    // Keeps the scan below inside the picture, as a label may reach past its edge.
    area = area.intersected(picture.rect());
    ASSERT_FALSE(area.isEmpty()) << "the label stands inside the view";
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(picture.pixel(x, y));
            // Slightly below full white is accepted, because smoothed edges of the text mix with
            // the background.
            white += c.red() > 235 && c.green() > 235 && c.blue() > 235;
        }
    EXPECT_GT(white, 10) << "the label's text drawn";
}

TEST_F(MeasurementsBoxOnSample, aPropBeyond1000IsLeftOutOfEveryLaterFit)
{
    auto renderer = vtkSmartPointer<vtkRenderer>::New();
    auto camera = vtkSmartPointer<vtkCamera>::New();
    camera->ParallelProjectionOn();
    camera->SetPosition(0, 0, 1000);
    // Returns the source with the actor, so that the test can change the cube's size after it has
    // been put in the renderer.
    auto cube = [&](double size) {
        auto source = vtkSmartPointer<vtkCubeSource>::New();
        source->SetXLength(size);
        source->SetYLength(size);
        source->SetZLength(size);
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputConnection(source->GetOutputPort());
        auto actor = vtkSmartPointer<vtkActor>::New();
        actor->SetMapper(mapper);
        renderer->AddActor(actor);
        return std::make_pair(source, actor);
    };
    auto small = cube(20);
    auto big = cube(3000);
    // The fit takes half the diagonal of the bounds. For the small cube that is sqrt(3) * 10,
    // about 17.3, so the big one did not count.
    MeasurementsBox::fitCamera(camera, renderer);
    EXPECT_NEAR(camera->GetParallelScale(), std::sqrt(3.0) * 10, 1e-9);
    EXPECT_FALSE(big.second->GetUseBounds());
    // At 40 the cube is well under the limit and would give sqrt(3) * 20, about 34.6, if it were
    // counted again. The scale stays at 17.3 because the first fit switched off the actor's use of
    // bounds and the second does not switch it back on.
    big.first->SetXLength(40);
    big.first->SetYLength(40);
    big.first->SetZLength(40);
    MeasurementsBox::fitCamera(camera, renderer);
    EXPECT_NEAR(camera->GetParallelScale(), std::sqrt(3.0) * 10, 1e-9) << "still left out after shrinking";
}

TEST_F(MeasurementsBoxOnSample, theLabelScaleGrowsWithTheViewUpTo4)
{
    bind();
    vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
    camera->SetParallelScale(35);
    // 35 / 70 * 4 + 1 = 3, below the cap. By the same formula a scale of 700 would give 41, which
    // is held at 4. The cap is reached at a scale of 52.5.
    EXPECT_DOUBLE_EQ(box->labelScale(), 35.0 / 70 * 4 + 1);
    camera->SetParallelScale(700);
    EXPECT_DOUBLE_EQ(box->labelScale(), 4.0);
}

TEST_F(MeasurementsBoxOnSample, verticalMovesChangeZInTheProbeAndPlanViewsAndYInThePartView)
{
    bind();
    for (int mode : {1, 4, 3, 0}) {
        box->setViewMode(mode);
        box->grabBoxImage();
        vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
        double before[3], after[3];
        camera->GetPosition(before);
        box->moveCameraVertical(10, false);
        camera->GetPosition(after);
        // What is up on the screen differs by view: in modes 1 and 4 a move up lowers z, in modes
        // 3 and 0 it raises y. The other axis is checked as well, so a move along both would fail.
        if (mode == 1 || mode == 4) {
            EXPECT_NEAR(after[2], before[2] - 10, 1e-9) << mode;
            EXPECT_NEAR(after[1], before[1], 1e-9) << mode;
        } else {
            EXPECT_NEAR(after[1], before[1] + 10, 1e-9) << mode;
            EXPECT_NEAR(after[2], before[2], 1e-9) << mode;
        }
        box->moveCameraHorizontal(5, false);
        double sideways[3];
        camera->GetPosition(sideways);
        // Measured from the position after the vertical move, since the camera was not put back.
        EXPECT_NEAR(sideways[0], after[0] + 5, 1e-9) << mode;
    }
}

TEST_F(MeasurementsBoxOnSample, onlyARedOf255IsLightAndTwoDarkColoursResetNothing)
{
    bind();
    box->grabBoxImage();
    // From one dark colour to another nothing in the view has to be made anew, so no reset may be
    // left pending.
    box->setBackgroundColor(QColor(10, 10, 10));
    EXPECT_FALSE(box->viewResetPending());
    box->setBackgroundColor(QColor(254, 255, 255));
    EXPECT_FALSE(box->isLightBackground());
    EXPECT_FALSE(box->viewResetPending());
    // The first change from dark to light. It comes last because the flags it raises would hide a
    // wrong reset by the dark colours.
    box->setBackgroundColor(QColor(255, 0, 0));
    EXPECT_TRUE(box->isLightBackground());
    EXPECT_TRUE(box->viewResetPending());
    EXPECT_TRUE(box->legendDirty());
}

} // namespace

namespace {

TEST(MeasurementsBoxOnAPair, aPaintRunsThePendingRefreshOfEveryProbeOfThePlanView)
{
    const config::test::OpenFile open(MeasuredFile, QString());
    i3d::test::setUpTofdPair(open.file->config());
    QWidget window;
    auto* box = new MeasurementsBox(&window);
    box->resize(300, 300);
    window.resize(300, 300);
    window.show();
    box->connetToConfig(MeasuredFile);
    box->setViewMode(4);
    box->grabBoxImage();
    ASSERT_EQ(box->probeCount(), 2);
    // The refresh is asked of both probes before one paint. A paint that served just the first, or
    // the selected one, would leave the other pending.
    for (int i = 0; i < 2; ++i)
        box->probe(i)->slotRefresh();
    box->grabBoxImage();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(box->probe(i)->prePaint()) << "probe " << i << " was rebuilt in the paint";
}

} // namespace

namespace {

// The Plan View of a probe set 40 mm round a pipe from the datum: its arc label reads the 40 mm along the face the
// probe rides, which the test finds from where the probe is drawn (its distance from the pipe's axis and its angle
// from the line through the datum).
TEST(MeasurementsBoxOnAPipe, thePlanViewsDatumLabelReadsTheOffsetRoundThePipeOnEitherFace)
{
    using Geometry = enums::Part::Geometry;
    using Surface = enums::Wedge::ContactSurface;
    const i3d::test::PipeFace cases[] = {
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONCAVE, "outside pipe, axial-concave face, along the axis", 0},
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONCAVE, "outside pipe, axial-concave face, turned back", 180},
        {Geometry::OUTSIDE_PIPE, Surface::PLANAR, "outside pipe, planar face"},
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONVEX, "outside pipe, axial-convex face (in the bore)", 180},
        {Geometry::INSIDE_PIPE, Surface::AXIAL_CONVEX, "inside pipe, axial-convex face (in the bore)", 0},
        {Geometry::INSIDE_PIPE, Surface::PLANAR, "inside pipe, planar face"},
    };
    // The bore's radius follows as 150 - 25 = 125.
    const double offset = 40, radius = 150, thickness = 25;
    for (const auto& c : cases) {
        const config::test::OpenFile open(MeasuredFile, QString());
        i3d::test::setUpMonoOnPipe(open.file->config(), c.geometry, c.surface, c.rotation);
        {
            param::Transaction guard;
            open.file->config().probes()[0u]->wedgePos->indexOffset.setValue(datatype::Position(offset));
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << c.what;
        }
        QWidget window;
        auto* box = new MeasurementsBox(&window);
        box->resize(400, 400);
        window.resize(400, 400);
        window.show();
        box->connetToConfig(MeasuredFile);
        box->setViewMode(4);
        box->grabBoxImage();
        ASSERT_EQ(box->probeCount(), 1) << c.what;
        ProbeVTK& probe = *box->probe(0);
        // A set-up the scan computes: the probe stands on its wedge with its element.
        EXPECT_EQ(box->notice().toStdString(), "") << c.what;
        bool element = false;
        for (const auto& actor : probe.elements()->actors()) {
            // Hidden actors are passed over, and so are those without geometry: VTK gives empty
            // bounds with the minimum above the maximum, which fails b[1] > b[0].
            const double* b = actor->GetVisibility() ? actor->GetBounds() : nullptr;
            element = element || (b && b[1] > b[0]);
        }
        EXPECT_TRUE(element) << c.what << ": the element is drawn";

        // The pipe's axis: below the datum by the radius on an outside pipe, above it by the bore's radius on an
        // inside one (the datum on the bore).
        const double axisY = c.geometry == Geometry::INSIDE_PIPE ? radius - thickness : -radius;
        const math::Point3f at = probe.markerCentre();
        // Taken without its sign, so it does not matter to which side of the datum the probe was
        // set.
        const double across = std::abs(double(at.x()));
        const double fromAxis = std::hypot(across, double(at.y()) - axisY);
        // Arc length is radius times angle, with the radius of the face the probe is really on. At
        // 150 mm the 40 mm make 0.267 radians, about 15.3 degrees; in the bore at 125 mm they make
        // 0.32 radians, about 18.3 degrees.
        const double drawn = fromAxis * std::atan2(across, std::abs(double(at.y()) - axisY));
        // Settles where the probe is drawn before the label is compared with that same value.
        // Otherwise a probe in the wrong place with a matching label would pass.
        ASSERT_NEAR(drawn, offset, 0.01) << c.what << ": the probe drawn 40 mm round its face";

        MeasurementsVTK& labels = *probe.measurements();
        ASSERT_TRUE(labels.labelActor(0)->GetVisibility()) << c.what;
        EXPECT_EQ(std::string(labels.textSource(0)->GetText()), QString::number(drawn, 'f', 2).toStdString()) << c.what;
    }
}

} // namespace
