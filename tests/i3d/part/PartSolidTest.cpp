/*
 * Checks the plate and pipe solids, the layers stacked below them, and their labels and stream
 * arrow. Typically a test sets up a PartFile, built() takes a part through view mode, skip count,
 * createFrom and createSkips, and the test then reads the dimensions record, the actors by index
 * and the layers by number. A part works from the record taken at its build, so later changes to
 * the file or the skip count do not show until it is built again. A change of unit reaches a plate
 * through the event loop.
 */
#include "i3d/I3dTestKit.h"
#include "i3d/PartTestKit.h"
#include "support/ErrorLog.h"

#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/GridPlane.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/part/PipePartVTK.h"
#include "i3d/part/PlatePartVTK.h"
#include "i3d/part/SkipVTK.h"
#include "i3d/weld/WeldDoubleUAsymetricVTK.h"
#include "i3d/weld/WeldDoubleVAsymetricVTK.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkConeSource.h>
#include <vtkCylinderSource.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;
using Geometry = enums::Part::Geometry;

namespace {

Point3f colourOf(vtkActor* actor)
{
    return point(actor->GetProperty()->GetColor());
}

// The count is set ahead of createFrom because a build uses the count it finds. The caller needs a
// PartFile set up first, since the part is looked up by PartFile::name(). The caller also owns the
// result; layers and actors fetched from it are plain pointers that must not outlive it.
std::unique_ptr<PartVTK> built(PartVTKType kind, int skips, double length = 100, int mode = 0)
{
    std::unique_ptr<PartVTK> part = createPartVTK(kind);
    part->setViewMode(mode);
    part->setSkipCount(skips);
    part->createFrom(PartFile::name(), length);
    part->createSkips(PartFile::name());
    return part;
}

const PartVTKType Plate(1), Pipe(2);

TEST(PartFactoryTest, kindOneIsAPlateKindTwoAPipeAndNoOtherKindHasASolid)
{
    EXPECT_NE(dynamic_cast<PlatePartVTK*>(createPartVTK(Plate).get()), nullptr);
    EXPECT_NE(dynamic_cast<PipePartVTK*>(createPartVTK(Pipe).get()), nullptr);
    // Kinds on either side of the two valid ones give null, so the result has to be checked before
    // use.
    EXPECT_EQ(createPartVTK(PartVTKType(0)), nullptr);
    EXPECT_EQ(createPartVTK(PartVTKType(3)), nullptr);
}

TEST(PartExtentTest, theSolidSpansTheLargerOfItsLengthAndOneHundred)
{
    PartFile file;
    file.setPlate(10);
    // The first number is the length passed in, the second the expected half span: 30 is raised to
    // 100, while 250 stays 250.
    for (const auto& c : {std::pair<double, double>{30, 100}, {100, 100}, {250, 250}}) {
        SCOPED_TRACE(c.first);
        for (PartVTKType kind : {Plate, Pipe}) {
            const auto part = built(kind, 1, c.first);
            EXPECT_DOUBLE_EQ(part->dimensions().extentMax, c.second);
            EXPECT_DOUBLE_EQ(part->dimensions().extentMin, -c.second);
        }
        const auto plate = built(Plate, 0, c.first);
        auto* p = static_cast<PlatePartVTK*>(plate.get());
        const float e = float(c.second);
        EXPECT_TRUE(near(pointOf(p->outlinePoints(), 0), {-e, 0, -e}));
        EXPECT_TRUE(near(pointOf(p->outlinePoints(), 2), {e, 0, e}));
        vtkPoints* grid = p->gridPlane()->polyData()->GetPoints();
        ASSERT_EQ(grid->GetNumberOfPoints(), 49);
        EXPECT_TRUE(near(pointOf(grid, 0), {-e, 0, -e}));
        EXPECT_TRUE(near(pointOf(grid, 48), {e, 0, e}, 1e-3f));
    }
}

TEST(PlatePartTest, aPlatesRecordHasNoRadiusAndNoPipeFlagsWhateverThePart)
{
    PartFile file;
    // The file describes a pipe of radius 100, but the kind given to the factory decides: the
    // plate takes the thickness and leaves the radius at 0 and the pipe flags false.
    file.setPipe(Geometry::INSIDE_PIPE, 100, 10);
    const auto plate = built(Plate, 1);
    const PartDimensions& d = plate->dimensions();
    EXPECT_DOUBLE_EQ(d.thickness, 10);
    EXPECT_DOUBLE_EQ(d.radius, 0);
    EXPECT_FALSE(d.insidePipe);
    EXPECT_FALSE(d.upStream);
    EXPECT_FALSE(d.axialWeld);
}

TEST(PlatePartTest, surfaceOutlineAndDatumLookAndCameraBounds)
{
    PlatePartVTK plate;
    ASSERT_EQ(plate.actorCount(), 3);
    vtkProperty* surface = plate.actorAt(0)->GetProperty();
    EXPECT_TRUE(near(colourOf(plate.actorAt(0)), {0.5f, 0.5f, 0.5f}));
    EXPECT_DOUBLE_EQ(surface->GetOpacity(), 0.3);
    EXPECT_TRUE(surface->GetEdgeVisibility());
    EXPECT_TRUE(near(point(surface->GetEdgeColor()), {1, 1, 1}));
    EXPECT_DOUBLE_EQ(surface->GetSpecularPower(), 1.0);
    // The outline and the datum carry 5.0, a power the object tests find spared by setWireframe,
    // while the surface has 1.0. Changing the value for looks alone could change that too.
    EXPECT_DOUBLE_EQ(plate.actorAt(1)->GetProperty()->GetSpecularPower(), 5.0);
    vtkActor* datum = plate.actorAt(2);
    EXPECT_TRUE(near(colourOf(datum), {1, 1, 0}));
    EXPECT_DOUBLE_EQ(datum->GetProperty()->GetSpecularPower(), 5.0);
    auto* sphere = vtkSphereSource::SafeDownCast(datum->GetMapper()->GetInputAlgorithm());
    ASSERT_NE(sphere, nullptr);
    EXPECT_DOUBLE_EQ(sphere->GetRadius(), 2.0);
    // A renderer leaves props with UseBounds off out of the bounds it fits the camera to, so the
    // view frames the small datum and not the wide plate.
    EXPECT_FALSE(plate.actorAt(0)->GetUseBounds());
    EXPECT_FALSE(plate.actorAt(1)->GetUseBounds());
    EXPECT_TRUE(datum->GetUseBounds());
    // The square of the default extent before any build.
    EXPECT_TRUE(near(pointOf(plate.outlinePoints(), 3), {-100, 0, 100}));
}

TEST(PipePartTest, datumWallsAndArrowLookAndOnlyTheDatumCountsForTheCamera)
{
    PipePartVTK pipe;
    // Actor 0 is the datum, 1 and 2 are the walls and 3 is the arrow; later tests rely on these
    // indices.
    ASSERT_EQ(pipe.actorCount(), 4);
    EXPECT_TRUE(near(colourOf(pipe.actorAt(0)), {1, 1, 0}));
    EXPECT_DOUBLE_EQ(pipe.actorAt(0)->GetProperty()->GetSpecularPower(), 5.0);
    EXPECT_TRUE(near(point(pipe.actorAt(1)->GetProperty()->GetDiffuseColor()), {0.6f, 0.6f, 0.6f}));
    EXPECT_TRUE(near(point(pipe.actorAt(2)->GetProperty()->GetDiffuseColor()), {0.2f, 0.2f, 0.2f}));
    for (vtkCylinderSource* wall : {pipe.outerCylinder(), pipe.innerCylinder()}) {
        EXPECT_EQ(wall->GetResolution(), 100);
        EXPECT_FALSE(wall->GetCapping());
    }
    EXPECT_EQ(pipe.streamArrow()->GetResolution(), 40);
    EXPECT_DOUBLE_EQ(pipe.actorAt(3)->GetProperty()->GetSpecularPower(), 5.0);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(pipe.actorAt(i)->GetProperty()->GetShading()) << i;
    EXPECT_TRUE(pipe.actorAt(0)->GetUseBounds());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(pipe.actorAt(i)->GetUseBounds()) << i;
}

// The datum stays at y = 0 and the pipe moves to meet it. Inside, the axis lies at 50 - 10 = 40,
// so the bore of radius 40 touches y = 0; outside, it lies at -50, so the outer surface does. Both
// times the wall below the datum runs from 0 to -10.
TEST(PipePartTest, theWallUnderTheDatumSpansTheThicknessInsideOrOutside)
{
    for (const auto& c :
         {std::pair<Geometry::E, float>{Geometry::INSIDE_PIPE, 40.0f}, {Geometry::OUTSIDE_PIPE, -50.0f}}) {
        SCOPED_TRACE(c.first);
        PartFile file;
        file.setPipe(c.first, 50, 10);
        const auto part = built(Pipe, 1);
        auto* pipe = static_cast<PipePartVTK*>(part.get());
        EXPECT_DOUBLE_EQ(pipe->dimensions().radius, 50);
        EXPECT_EQ(pipe->dimensions().insidePipe, c.first == Geometry::INSIDE_PIPE);
        EXPECT_DOUBLE_EQ(pipe->outerCylinder()->GetRadius(), 50);
        EXPECT_DOUBLE_EQ(pipe->innerCylinder()->GetRadius(), 40);
        EXPECT_DOUBLE_EQ(pipe->outerCylinder()->GetHeight(), 200);
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(near(shownAt(pipe->actorAt(i), Point3f::Zero()), {0, c.second, 0})) << i;
    }
}

// The build from a record the configuration may not give (it accepts only axial welds).
class OpenPipe : public PipePartVTK
{
public:
    using PartVTK::m_dimensions;
};

TEST(PipePartTest, theAxisRunsAcrossTheWeldOrAlongAnAxialOneAndTheArrowFollowsTheStream)
{
    // Across the weld the pipe lies along x, with an axial weld along z. The stream flag flips the
    // arrow on that line: upstream gives +x or +z, downstream -x or -z.
    const struct
    {
        bool axial, upStream;
        Point3f axis, apex;
    } cases[] = {{false, false, {-1, 0, 0}, {-1, 0, 0}},
                 {false, true, {-1, 0, 0}, {1, 0, 0}},
                 {true, false, {0, 0, 1}, {0, 0, -1}},
                 {true, true, {0, 0, 1}, {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.axial) + std::to_string(c.upStream));
        OpenPipe pipe;
        // The list fills the record in member order, among them thickness 10, extents 100 and -100
        // and radius 50, with the flags last. A member added or moved in the record would shift
        // the values after it.
        pipe.m_dimensions = {10, 100, -100, 0, 50, false, c.upStream, c.axial};
        pipe.updateGeometry();
        // Built once more from the same record: placed the same, never turned again.
        pipe.updateGeometry();
        for (int i = 1; i < 3; ++i) {
            // A cylinder source runs along its own y axis. Subtracting the shown centre removes
            // the translation, so what remains is the direction the actor turned y to.
            const Point3f axis = shownAt(pipe.actorAt(i), {0, 1, 0}) - shownAt(pipe.actorAt(i), Point3f::Zero());
            EXPECT_TRUE(near(axis, c.axis)) << i;
        }
        // A cone source points along its own x axis, so here x is the vector to follow.
        const Point3f apex = shownAt(pipe.actorAt(3), {1, 0, 0}) - shownAt(pipe.actorAt(3), Point3f::Zero());
        EXPECT_TRUE(near(apex, c.apex));
    }
}

TEST(PipePartTest, anAxialWeldTurnsTheAxisAlongZAndTheStreamSetsTheArrow)
{
    for (const auto& c : {std::pair<enums::Part::Stream::E, float>{enums::Part::Stream::DOWN_STREAM, -1.0f},
                          {enums::Part::Stream::UP_STREAM, 1.0f}}) {
        SCOPED_TRACE(c.first);
        PartFile file;
        file.setPipe(Geometry::OUTSIDE_PIPE, 50, 10);
        file.commit([&](config::Part& p) {
            p.weld()->direction.setValue(config::WeldDirectionValue(enums::Weld::Direction::AXIAL));
            p.streamDirection.setValue(config::PartStreamValue(c.first));
        });
        const auto part = built(Pipe, 1);
        EXPECT_TRUE(part->dimensions().axialWeld);
        const Point3f axis = shownAt(part->actorAt(1), {0, 1, 0}) - shownAt(part->actorAt(1), Point3f::Zero());
        // A cylinder looks the same either way round, so just the line of the axis is checked. For
        // the arrow the sign matters and is compared below.
        EXPECT_NEAR(std::fabs(axis.z()), 1.0f, 1e-5f);
        const Point3f apex = shownAt(part->actorAt(3), {1, 0, 0}) - shownAt(part->actorAt(3), Point3f::Zero());
        EXPECT_TRUE(near(apex, {0, 0, c.second}));
    }
}

TEST(PipePartTest, aWallNotThinnerThanTheRadiusLeavesNoBore)
{
    PartFile file;
    file.setPipe(Geometry::OUTSIDE_PIPE, 50, 10);
    auto pipe = std::make_unique<OpenPipe>();
    pipe->setSkipCount(1);
    pipe->createFrom(PartFile::name(), 100);
    EXPECT_DOUBLE_EQ(pipe->actorAt(2)->GetProperty()->GetSpecularPower(), 1.0);
    // A thickness of 60 on a radius of 50 would give a bore of -10; it ends at 0, and the arrow
    // shrinks to 0 with it. The record is altered directly, and updateGeometry works from it
    // although the file still says 10.
    pipe->m_dimensions.thickness = 60;
    pipe->setSkipCount(3);
    pipe->updateGeometry();
    EXPECT_DOUBLE_EQ(pipe->innerCylinder()->GetRadius(), 0);
    EXPECT_DOUBLE_EQ(pipe->streamArrow()->GetRadius(), 0);
    EXPECT_DOUBLE_EQ(pipe->actorAt(2)->GetProperty()->GetSpecularPower(), 1.0);
    // updateGeometry builds the layers too, so the changed count takes effect without another
    // createFrom.
    EXPECT_EQ(pipe->skipsBuilt(), 3);
}

TEST(PartSkipTest, countZeroBuildsNoLayerAndANewCountWaitsForTheNextBuild)
{
    PartFile file;
    file.setPlate(20);
    file.setDoubleV(2, 5, 45);
    const auto none = built(Plate, 0);
    EXPECT_EQ(none->skipsBuilt(), 0);
    EXPECT_EQ(none->actors().size(), 3 + none->measurements()->actors().size());

    auto plate = built(Plate, 2);
    // The return value tells whether the count changed. A change does not touch the layers at
    // once: the two old ones stay until createFrom runs.
    EXPECT_FALSE(plate->setSkipCount(2));
    EXPECT_TRUE(plate->setSkipCount(3));
    EXPECT_EQ(plate->skipsBuilt(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(pointOf(plate->skip(i)->outlinePoints(), 0).y(), -20.0f * float(i + 1));
        EXPECT_NE(dynamic_cast<WeldDoubleVAsymetricVTK*>(plate->skip(i)->weldBody()), nullptr);
    }
    plate->createFrom(PartFile::name(), 100);
    EXPECT_EQ(plate->skipsBuilt(), 3);
}

TEST(PartDimensionTest, modeOneLabelsTheThicknessBesideTheDatumOrTheFarEdge)
{
    PartFile file;
    file.setPlate(12.5);
    const auto plate = built(Plate, 1, 150, 1);
    // Half way down the line gives y = -12.5 / 2 = -6.25, and the anchor stands 1 to its right, at
    // x = 16. For the plate, z is the far edge at 150.
    MeasurementsVTK* m = plate->measurements();
    EXPECT_EQ(labelOf(m, 0), "12.50");
    // Right of the line from (15, 0, 150) to (15, -12.5, 150).
    EXPECT_TRUE(near(point(m->anchorSource(0)->GetCenter()), {16, -6.25f, 150}));
    EXPECT_TRUE(m->labelActor(0)->GetVisibility());

    file.setPipe(Geometry::OUTSIDE_PIPE, 100, 10);
    const auto pipe = built(Pipe, 1, 150, 1);
    EXPECT_EQ(labelOf(pipe->measurements(), 0), "10.00");
    // The pipe's dimension stands at z = 0, beside the datum, although its length is 150; y is -10
    // / 2 = -5.
    EXPECT_TRUE(near(point(pipe->measurements()->anchorSource(0)->GetCenter()), {16, -5, 0}));
}

TEST(PartDimensionTest, modeZeroKeepsTheDimensionHiddenWhenThePartShows)
{
    PartFile file;
    file.setPlate(10);
    const auto plate = built(Plate, 1);
    plate->setVisible(true);
    EXPECT_TRUE(plate->actorAt(0)->GetVisibility());
    // Showing the part must leave its labels out at mode 0, where their text is still empty.
    for (const auto& actor : plate->measurements()->actors())
        EXPECT_FALSE(actor->GetVisibility());
    EXPECT_EQ(labelOf(plate->measurements(), 0), "");
}

TEST(PartDimensionTest, aPlateReformatsItsLabelOnAUnitChangeAndAPipeKeepsItsUnit)
{
    PartFile file;
    file.setPlate(12.5);
    const auto plate = built(Plate, 1, 100, 1);
    SkipVTK* layer = plate->skip(0);
    // The file now describes a pipe, but the plate keeps the thickness it was built with: 12.5 /
    // 25.4 = 0.492, where the new 10 would read 0.394.
    file.setPipe(Geometry::OUTSIDE_PIPE, 100, 10);
    const auto pipe = built(Pipe, 1, 100, 1);
    {
        const UnitSystem imperial(1);
        // The plate handles the change of unit in the event loop, so its label is stale until
        // events run.
        QCoreApplication::processEvents();
        EXPECT_EQ(labelOf(plate->measurements(), 0), "0.492");
        // The same pointer shows that the label was redone without rebuilding the layer.
        EXPECT_EQ(plate->skip(0), layer);
        EXPECT_EQ(labelOf(pipe->measurements(), 0), "10.00");
    }
    // Handles what the end of the imperial scope may have queued while the plate and the pipe
    // still exist.
    QCoreApplication::processEvents();
}

TEST(PartVisibilityTest, theStreamArrowHidesAloneAndShowsAgainWithThePart)
{
    PartFile file;
    file.setPipe(Geometry::OUTSIDE_PIPE, 100, 10);
    const auto pipe = built(Pipe, 1);
    pipe->setStreamDirectionVisible(false);
    EXPECT_FALSE(pipe->actorAt(3)->GetVisibility());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pipe->actorAt(i)->GetVisibility());
    // Hiding the arrow is not remembered: the next setVisible(true) brings it back, so a caller
    // who wants it hidden has to ask again.
    pipe->setVisible(true);
    EXPECT_TRUE(pipe->actorAt(3)->GetVisibility());

    file.setPlate(10);
    const auto plate = built(Plate, 1);
    // A plate has no arrow, so the call must leave its three actors alone.
    plate->setStreamDirectionVisible(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(plate->actorAt(i)->GetVisibility());
}

TEST(PartVisibilityTest, theHeatAffectedZoneHidesOnlyTheEnvelopes)
{
    PartFile file;
    file.setPlate(10);
    file.setDoubleV(2, 5, 45);
    const auto plate = built(Plate, 2);
    // A layer draws the zone with its envelope and the weld with its body, two separate objects,
    // so one can go without the other.
    plate->setHazVisible(false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(plate->skip(i)->weldEnvelope()->actorAt(0)->GetVisibility());
        EXPECT_TRUE(plate->skip(i)->weldBody()->actorAt(0)->GetVisibility());
    }
    plate->setVisible(false);
    for (const auto& actor : plate->actors())
        EXPECT_FALSE(actor->GetVisibility());
}

TEST(PartFailureTest, anUnknownFileIsLoggedAndNothingIsBuiltOrConnected)
{
    for (PartVTKType kind : {Plate, Pipe}) {
        SCOPED_TRACE(kind.value());
        std::unique_ptr<PartVTK> part = createPartVTK(kind);
        part->setSkipCount(2);
        zor::test::ErrorLog log;
        part->createFrom(QStringLiteral("nowhere"), 100);
        const std::string text = log.take();
        EXPECT_NE(
            text.find(kind == Plate ? "PlatePartVTK::createFrom failed... " : "PipePartVTK::createFrom failed... "),
            std::string::npos)
            << text;
        EXPECT_EQ(part->skipsBuilt(), 0);
        // Mode 1 and a change of unit would both give the label a text if the failed build had
        // left something connected. An empty text after both shows that it did not.
        part->setViewMode(1);
        {
            const UnitSystem imperial(1);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(labelOf(part->measurements(), 0), "");
    }
}

TEST(SkipPlaneTest, eachLayerLiesOneThicknessDeeperAndEvenLayersTurnTheWeld)
{
    PartFile file;
    file.setPlate(10);
    file.setDoubleV(2, 5, 45);
    const auto plate = built(Plate, 3);
    SkipVTK* first = plate->skip(0);
    EXPECT_TRUE(near(pointOf(first->outlinePoints(), 0), {-100, -10, -100}));
    EXPECT_TRUE(near(pointOf(first->outlinePoints(), 2), {100, -10, 100}));
    vtkPolyData* grid = first->gridPlane()->polyData();
    ASSERT_EQ(grid->GetNumberOfPoints(), 49);
    EXPECT_EQ(grid->GetNumberOfCells(), 36);
    EXPECT_NEAR(grid->GetPoint(7)[0] - grid->GetPoint(0)[0], 200.0 / 6, 1e-4);
    EXPECT_NEAR(grid->GetPoint(1)[2] - grid->GetPoint(0)[2], 200.0 / 6, 1e-4);
    EXPECT_TRUE(near(first->weldBody()->position(), Point3f::Zero()));
    EXPECT_TRUE(near(first->weldBody()->rotation(), Point3f::Zero()));

    SkipVTK* second = plate->skip(1);
    EXPECT_FLOAT_EQ(pointOf(second->outlinePoints(), 0).y(), -20.0f);
    for (WeldVTK* weld : {second->weldBody(), second->weldEnvelope()}) {
        EXPECT_TRUE(near(weld->position(), {0, -20, 0}));
        EXPECT_TRUE(near(weld->rotation(), {0, -180, -180}));
    }
    // Turning (1, -2, 5) by -180 about y and then about z gives (1, 2, -5); moved down by 20, it
    // shows at y = -18. The weld thus stands upside down from -20 up to -10, which is the second
    // layer.
    EXPECT_NEAR(shownAt(second->weldBody()->actorAt(0), {1, -2, 5}).y(), -18.0f, 1e-4f);

    SkipVTK* third = plate->skip(2);
    EXPECT_FLOAT_EQ(pointOf(third->outlinePoints(), 0).y(), -30.0f);
    // A turn of -360 is no turn, so the third weld is upright again and hangs from -20 down to
    // -30. That is why its position equals that of the second.
    EXPECT_TRUE(near(third->weldBody()->position(), {0, -20, 0}));
    EXPECT_TRUE(near(third->weldBody()->rotation(), {0, -360, -360}));
    EXPECT_TRUE(near(shownAt(third->weldBody()->actorAt(0), {1, -2, 5}), {1, -22, 5}, 1e-4f));
}

TEST(SkipPlaneTest, theWeldKindChoosesTheSolidsAndTheEnvelopeTakesTheZoneWidth)
{
    PartFile file;
    file.setPlate(20, 4);
    file.setDoubleU("config::WeldAsymetricalDoubleU", 2, 10, 5, 0, 1);
    auto plate = built(Plate, 1);
    SkipVTK* layer = plate->skip(0);
    EXPECT_NE(dynamic_cast<WeldDoubleUAsymetricVTK*>(layer->weldBody()), nullptr);
    ASSERT_NE(dynamic_cast<WeldDoubleUAsymetricVTK*>(layer->weldEnvelope()), nullptr);
    // Body and envelope are of the same type, and the margin sets them apart: 0 for the body, the
    // 4 given to setPlate for the envelope.
    EXPECT_DOUBLE_EQ(layer->weldBody()->margin(), 0.0);
    EXPECT_DOUBLE_EQ(layer->weldEnvelope()->margin(), 4.0);
    EXPECT_TRUE(near(pointOf(layer->weldEnvelope()->points(), 0), {-12, 0, -100}));

    file.setNoWeld();
    plate = built(Plate, 1);
    // The earlier plate is gone after the assignment, so the layer pointer taken from it is
    // fetched again.
    layer = plate->skip(0);
    // typeid on the object asks for exactly WeldVTK; a dynamic_cast would also accept the derived
    // weld kinds.
    EXPECT_EQ(typeid(*layer->weldBody()), typeid(WeldVTK));
    EXPECT_EQ(typeid(*layer->weldEnvelope()), typeid(WeldVTK));
    EXPECT_EQ(layer->actors().size(), 2);
}

TEST(SkipPlaneTest, aPipesLayersHaveNoAreaButTheirWeldsShow)
{
    PartFile file;
    file.setPipe(Geometry::OUTSIDE_PIPE, 100, 10);
    file.setDoubleV(2, 5, 45);
    const auto pipe = built(Pipe, 2);
    for (int i = 0; i < 2; ++i) {
        SkipVTK* layer = pipe->skip(i);
        // The outline collapses to a single point at the layer's depth.
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(near(pointOf(layer->outlinePoints(), k), {0, -10.0f * float(i + 1), 0}));
        // The weld still runs to z = 100. These points are in its own coordinates, before
        // placement, so both layers give the same values.
        EXPECT_TRUE(near(pointOf(layer->weldBody()->points(), 8), {-5, 0, 100}));
    }
}

TEST(SkipPlaneTest, onlyTheFirstLayersWeldsShowTheirDimensions)
{
    PartFile file;
    file.setPlate(10);
    file.setDoubleV(2, 5, 45);
    const auto plate = built(Plate, 2, 100, 1);
    EXPECT_EQ(plate->skip(0)->weldBody()->viewMode(), 1);
    EXPECT_EQ(plate->skip(0)->weldEnvelope()->viewMode(), 1);
    EXPECT_EQ(labelOf(plate->skip(0)->weldBody()->measurements(), 0), "10.00");
    EXPECT_EQ(plate->skip(1)->weldBody()->viewMode(), 0);
    // At mode 0 this weld has no measurements object, so the pointer must be checked before a
    // label is read. A part, by contrast, still has one at mode 0.
    EXPECT_EQ(plate->skip(1)->weldBody()->measurements(), nullptr);
}

TEST(SkipPlaneTest, anUnknownFileIsLoggedAndTheLayerKeepsItsWelds)
{
    PartFile file;
    file.setPlate(10);
    file.setDoubleV(2, 5, 45);
    const auto plate = built(Plate, 1);
    SkipVTK* layer = plate->skip(0);
    WeldVTK* body = layer->weldBody();
    zor::test::ErrorLog log;
    layer->createFrom(QStringLiteral("nowhere"));
    EXPECT_NE(log.take().find("SkipVTK::createFrom failed... "), std::string::npos);
    // An equal pointer means the failed call replaced nothing, so the old weld can still be drawn.
    EXPECT_EQ(layer->weldBody(), body);
}

} // namespace
