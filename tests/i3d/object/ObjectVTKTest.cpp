/*
 * Checks how scene objects place, hide and rebuild their VTK actors, and how a grid lays out its
 * points, using a small subclass that counts its rebuilds. The placement tests store a position,
 * rotation and origin, call applyTransformation and compare where an actor then shows a point with
 * expectedPlace. The transform tests take another path: transformActor changes a transform held
 * per actor, step upon step. The refresh tests follow a request from slotRefresh to prePaint.
 */
#include "i3d/I3dTestKit.h"

#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/GridPlane.h"
#include "i3d/object/MultiActorObjectVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/wedge/WedgeAngularVTK.h"
#include "i3d/wedge/WedgeCircularVTK.h"

#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <Eigen/Geometry>

#include <gtest/gtest.h>

using zor::i3d::GridPlane;
using zor::i3d::MultiActorObjectVTK;
using zor::math::Point3f;
using namespace zor::i3d::test;

namespace {

// Makes refresh succeed without building anything, so the actors in a test are those the test
// creates, and counts the calls to tell a requested rebuild from one that ran.
class CountingObject : public MultiActorObjectVTK
{
public:
    bool refresh() override
    {
        ++refreshes;
        return true;
    }
    int refreshes = 0;
};

// The placement convention: position + Rx Rz Ry (p - origin).
Point3f expectedPlace(const Point3f& p, const Point3f& position, const Point3f& rotation, const Point3f& origin)
{
    // Angles come in degrees and Eigen wants radians. The product below acts on a vector from
    // right to left: y first, then z, then x.
    const float d = float(M_PI / 180.0);
    const Eigen::Matrix3f r = (Eigen::AngleAxisf(rotation.x() * d, Eigen::Vector3f::UnitX()) *
                               Eigen::AngleAxisf(rotation.z() * d, Eigen::Vector3f::UnitZ()) *
                               Eigen::AngleAxisf(rotation.y() * d, Eigen::Vector3f::UnitY()))
                                  .toRotationMatrix();
    // The origin is the point that lands on position, whatever the rotation. With p (1, 2, 3),
    // position (5, 5, 6), 10 degrees about x and origin (1, 0, 0), the offset (0, 2, 3) turns to
    // about (0, 1.45, 3.30) and the result is (5, 6.45, 9.30).
    return position + r * (p - origin);
}

bool sameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(a->GetElement(i, j) - b->GetElement(i, j)) > 1e-9)
                return false;
    return true;
}

} // namespace

TEST(ObjectPlacementTest, settersReachVtkOnlyWhenTheTransformationIsApplied)
{
    CountingObject object;
    vtkActor* actor = object.createActor();
    object.setPosition({4, 5, 6});
    object.rotate({10, 0, 0});
    object.setOrigin({1, 0, 0});
    // Adds to the position set above, giving the (5, 5, 6) expected after the apply.
    object.translate({1, 0, 0});
    EXPECT_TRUE(near(shownAt(actor, {1, 2, 3}), {1, 2, 3}));
    QSignalSpy applied(&object, &zor::i3d::ObjectVTK::transformationApplied);
    object.applyTransformation();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(near(shownAt(actor, {1, 2, 3}), expectedPlace({1, 2, 3}, {5, 5, 6}, {10, 0, 0}, {1, 0, 0})));
}

TEST(ObjectPlacementTest, movesAddUpAndShowOnlyOnceApplied)
{
    CountingObject object;
    vtkActor* actor = object.createActor();
    object.translate({1, 0, 0});
    object.translate({1, 0, 0});
    EXPECT_TRUE(near(object.position(), {2, 0, 0}));
    EXPECT_TRUE(near(shownAt(actor, {0, 0, 0}), {0, 0, 0}));
    object.applyTransformation();
    EXPECT_TRUE(near(shownAt(actor, {0, 0, 0}), {2, 0, 0}));
}

TEST(ObjectPlacementTest, aFrozenTransformIgnoresEveryPlacementSetter)
{
    CountingObject object;
    object.setTransformation({1, 2, 3}, {10, 20, 30}, {4, 5, 6});
    object.setTransformFrozen(true);
    // Refused calls are dropped, not queued: after the thaw a single translate takes (1, 2, 3) to
    // (2, 3, 4), so these leave no trace.
    object.translate({1, 1, 1});
    object.setPosition({9, 9, 9});
    object.rotate({1, 1, 1});
    object.setRotation({9, 9, 9});
    object.setOrigin({9, 9, 9});
    EXPECT_TRUE(near(object.position(), {1, 2, 3}));
    EXPECT_TRUE(near(object.rotation(), {10, 20, 30}));
    EXPECT_TRUE(near(object.origin(), {4, 5, 6}));
    object.setTransformFrozen(false);
    object.translate({1, 1, 1});
    EXPECT_TRUE(near(object.position(), {2, 3, 4}));
}

TEST(ObjectRefreshTest, elementsLabelsGuidesAndWedgesDoNothingOnADeferredRefresh)
{
    zor::i3d::ElementsVTK elements;
    zor::i3d::MeasurementsVTK labels(2);
    zor::i3d::MeasureGuideLineVTK guide;
    zor::i3d::WedgeAngularVTK angular;
    zor::i3d::WedgeCircularVTK circular;
    for (zor::i3d::ObjectVTK* object :
         std::initializer_list<zor::i3d::ObjectVTK*>{&elements, &labels, &guide, &angular, &circular}) {
        object->slotRefresh();
        // prePaint answers true for the pending request although refresh itself answers false, so
        // its result does not tell whether refresh rebuilt something.
        EXPECT_TRUE(object->prePaint());
        EXPECT_FALSE(object->refresh());
    }
}

TEST(ObjectPlacementTest, pointsShowAtPositionPlusRotatedOffsetFromTheOrigin)
{
    CountingObject object;
    vtkActor* actor = object.createActor();
    const Point3f position(4, -5, 6), rotation(10, 20, 30), origin(1, 2, 3);
    object.setTransformation(position, rotation, origin);
    object.applyTransformation();
    for (const Point3f& p : {Point3f(0, 0, 0), Point3f(1, 2, 3), Point3f(10, 0, 0), Point3f(0, 7, -2)})
        EXPECT_TRUE(near(shownAt(actor, p), expectedPlace(p, position, rotation, origin)));
}

TEST(ObjectPlacementTest, applyingTwiceEqualsApplyingOnce)
{
    CountingObject object;
    vtkActor* actor = object.createActor();
    object.setTransformation({4, 5, 6}, {10, 20, 30}, {1, 2, 3});
    object.applyTransformation();
    auto once = vtkSmartPointer<vtkMatrix4x4>::New();
    // GetMatrix hands out the actor's own matrix, which the second apply updates in place. Without
    // the deep copy a matrix would be compared with itself.
    once->DeepCopy(actor->GetMatrix());
    object.applyTransformation();
    EXPECT_TRUE(sameMatrix(once, actor->GetMatrix()));
}

TEST(ObjectPlacementTest, aZeroRotationAfterARotationUnrotates)
{
    CountingObject object;
    vtkActor* actor = object.createActor();
    object.setRotation({10, 20, 30});
    object.applyTransformation();
    // Zero has to be applied like other angles; skipping it as nothing to do would leave the actor
    // at the earlier turn. A new vtkMatrix4x4 is the identity, hence the comparison below.
    object.setRotation({0, 0, 0});
    object.applyTransformation();
    auto identity = vtkSmartPointer<vtkMatrix4x4>::New();
    EXPECT_TRUE(sameMatrix(identity, actor->GetMatrix()));
}

TEST(ObjectPlacementTest, anActorThatDoesNotFollowKeepsItsPlacement)
{
    CountingObject object;
    vtkActor* kept = object.createActor();
    vtkActor* moved = object.createActor();
    vtkActor* transformed = object.createTransformedActor();
    // Indices follow creation order: 0 is kept, 1 is moved, 2 is transformed. For actor 2 the
    // cleared flag also makes the later transformActor call do nothing.
    object.setActorFollowsTransformation(0, false);
    object.setActorFollowsTransformation(2, false);
    object.setTransformation({4, 5, 6}, {0, 90, 0}, {0, 0, 0});
    object.applyTransformation();
    object.transformActor(2, {1, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(object.actorFollowsTransformation(0));
    EXPECT_TRUE(near(shownAt(kept, {1, 0, 0}), {1, 0, 0}));
    // A quarter turn about y takes (1, 0, 0) to (0, 0, -1), so the point shows at (4, 5, 5).
    EXPECT_TRUE(near(shownAt(moved, {1, 0, 0}), expectedPlace({1, 0, 0}, {4, 5, 6}, {0, 90, 0}, {0, 0, 0})));
    EXPECT_TRUE(near(movedBy(object.transformAt(2), {1, 0, 0}), {1, 0, 0}));
    // A transformed actor is moved by its filter, never by its prop.
    EXPECT_TRUE(near(shownAt(transformed, {1, 0, 0}), {1, 0, 0}));
}

TEST(ObjectTransformTest, stepsAddUpAndTheResetUndoesThem)
{
    CountingObject object;
    object.createTransformedActor();
    object.createActor();
    object.transformActor(0, {1, 2, 3}, {0, 0, 0}, {0, 0, 0});
    object.transformActor(0, {1, 2, 3}, {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(near(movedBy(object.transformAt(0), {0, 0, 0}), {2, 4, 6}));
    // A plain actor has no transform, so the result must be checked for null before use.
    EXPECT_EQ(object.transformAt(1), nullptr);
    object.transformActor(1, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}); // a plain actor: nothing to move
    // Goes back to the identity instead of undoing one step: after two shifts of (1, 2, 3) the
    // point (5, 0, 0) stays put.
    object.resetActorTransform(0);
    EXPECT_TRUE(near(movedBy(object.transformAt(0), {5, 0, 0}), {5, 0, 0}));
}

TEST(ObjectTransformTest, aStepFollowsThePlacementConventionAfterTheStepsBeforeIt)
{
    CountingObject object;
    object.createTransformedActor();
    object.createTransformedActor();
    // This step shifts p from (3, -1, 2) to (3, -1, 3); the next one turns the offset (2, -3, 0)
    // from its origin. In the opposite order the shift would follow the turn and miss the expected
    // point.
    object.transformActors({0, 0, 1}, {0, 0, 0}, {0, 0, 0});
    object.transformActors({4, 5, 6}, {10, 20, 30}, {1, 2, 3});
    const Point3f p(3, -1, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(near(movedBy(object.transformAt(i), p),
                         expectedPlace(p + Point3f(0, 0, 1), {4, 5, 6}, {10, 20, 30}, {1, 2, 3})));
    object.resetActorTransforms();
    EXPECT_TRUE(near(movedBy(object.transformAt(1), p), p));
}

TEST(ObjectVisibilityTest, anObjectWithoutActorsKeepsItsFlag)
{
    CountingObject empty;
    empty.setVisible(false);
    EXPECT_TRUE(empty.isVisible());
    // The single-actor base without its actor only stores.
    QSignalSpy applied(&empty, &zor::i3d::ObjectVTK::transformationApplied);
    // The qualified name switches off virtual dispatch, so the base versions run: the apply still
    // emits its signal and the flag is stored, unlike with the plain setVisible call above.
    empty.ObjectVTK::applyTransformation();
    empty.ObjectVTK::setVisible(false);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(empty.isVisible());

    CountingObject object;
    vtkActor* a = object.createActor();
    vtkActor* b = object.createFollower();
    object.setVisible(false);
    EXPECT_FALSE(object.isVisible());
    EXPECT_FALSE(a->GetVisibility());
    EXPECT_FALSE(b->GetVisibility());
}

TEST(ObjectVisibilityTest, wireframeSparesTheMarkedSpecularPowers)
{
    CountingObject object;
    // The specular power doubles as a mark: 5.0 and 5.5 keep their surface. It is no threshold,
    // since 1.0 below them and 5.6 above them both turn to wireframe.
    const double powers[] = {5.5, 5.0, 5.6, 1.0};
    for (double power : powers)
        object.createActor()->GetProperty()->SetSpecularPower(power);
    object.setWireframe(true);
    EXPECT_EQ(object.actorAt(0)->GetProperty()->GetRepresentation(), VTK_SURFACE);
    EXPECT_EQ(object.actorAt(1)->GetProperty()->GetRepresentation(), VTK_SURFACE);
    EXPECT_EQ(object.actorAt(2)->GetProperty()->GetRepresentation(), VTK_WIREFRAME);
    EXPECT_EQ(object.actorAt(3)->GetProperty()->GetRepresentation(), VTK_WIREFRAME);
    object.setWireframe(false);
    EXPECT_EQ(object.actorAt(2)->GetProperty()->GetRepresentation(), VTK_SURFACE);
}

TEST(ObjectRefreshTest, manyRefreshRequestsCostOneRebuildAtTheNextPaint)
{
    CountingObject object;
    QSignalSpy applied(&object, &zor::i3d::ObjectVTK::transformationApplied);
    for (int i = 0; i < 5; ++i)
        object.slotRefresh();
    // The signal goes out for each request, while the rebuild is merely noted. The first prePaint
    // uses the note up, so the second has nothing to do and answers false.
    EXPECT_EQ(applied.count(), 5);
    EXPECT_EQ(object.refreshes, 0);
    EXPECT_TRUE(object.prePaint());
    EXPECT_FALSE(object.prePaint());
    EXPECT_EQ(object.refreshes, 1);
}

TEST(GridPlaneTest, plateCornersGiveFortyNinePointsAndThirtySixQuadsInOrder)
{
    GridPlane grid(6);
    grid.build({-100, 0, -100}, {100, 0, -100}, {100, 0, 100});
    vtkPolyData* data = grid.polyData();
    ASSERT_EQ(data->GetNumberOfPoints(), 49);
    ASSERT_EQ(data->GetNumberOfPolys(), 36);
    // Six cells a side need seven points a side, so an index is i * 7 + j, with i along x and j
    // along z. Here 2 * 7 + 3 = 17, at x = -100 + 2 * 33.3 = -33.3 and z = -100 + 3 * 33.3 = 0.
    EXPECT_EQ(grid.pointIndex(2, 3), 17);
    EXPECT_TRUE(near(pointOf(data->GetPoints(), grid.pointIndex(2, 3)), {-100 + 200.0f / 6 * 2, 0, 0}));
    EXPECT_TRUE(near(pointOf(data->GetPoints(), 48), {100, 0, 100}));
    auto ids = vtkSmartPointer<vtkIdList>::New();
    data->GetPolys()->GetCellAtId(0, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 4);
    // The ids go round the border of the quad: (0, 0), (1, 0), (1, 1), (0, 1).
    EXPECT_EQ(ids->GetId(0), 0);
    EXPECT_EQ(ids->GetId(1), 7);
    EXPECT_EQ(ids->GetId(2), 8);
    EXPECT_EQ(ids->GetId(3), 1);
    data->GetPolys()->GetCellAtId(35, ids);
    EXPECT_EQ(ids->GetId(0), 5 * 7 + 5);
    EXPECT_EQ(ids->GetId(2), 48);
}

TEST(GridPlaneTest, negativeResolutionGivesAnEmptyGridAndARebuildReplacesTheOld)
{
    GridPlane empty(-3);
    empty.build({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(empty.polyData()->GetNumberOfPoints(), 0);
    EXPECT_EQ(empty.polyData()->GetNumberOfPolys(), 0);

    GridPlane grid(2);
    grid.build({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    grid.build({5, 1, 5}, {3, 1, 5}, {5, 1, 9}); // steps of the absolute differences: grows in +x and +z
    EXPECT_EQ(grid.polyData()->GetNumberOfPoints(), 9);
    EXPECT_EQ(grid.polyData()->GetNumberOfPolys(), 4);
    // The x step is |3 - 5| / 2 = 1 and the z step |9 - 5| / 2 = 2, so point 8 lies at (5 + 2, 1,
    // 5 + 4).
    EXPECT_TRUE(near(pointOf(grid.polyData()->GetPoints(), 8), {7, 1, 9}));
}
