/*
 * Builds angular and circular wedge solids and checks their points, cells, dimension labels,
 * signals and behaviour on failure. Solids come either from a configured probe through
 * createFrom() or from a hand-filled Source through build(), which allows shapes with exact
 * numbers. In the angular solid, points 0 to 9 are the wedge's outline, 10 to 17 the pocket under
 * the probe, and those from 18 on belong to curved contact faces, so tests address points by fixed
 * index. Labels and the transformationApplied signal depend on the view mode, which is set before
 * the solid is built.
 */
#include "i3d/I3dTestKit.h"
#include "i3d/WedgeTestKit.h"
#include "support/ErrorLog.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/wedge/WedgeAngularVTK.h"
#include "i3d/wedge/WedgeCircularVTK.h"
#include "math/GeometryUtilities.h"

#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCylinderSource.h>
#include <vtkLineSource.h>
#include <vtkPoints.h>
#include <vtkProperty.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::i3d;
using namespace zor::i3d::test;
using zor::math::Point3f;
using Surface = zor::enums::Wedge::ContactSurface;
using Type = zor::enums::Wedge::Type;

namespace {

// Turns a point of the focal-law frame, whose z points down, into the scene, whose y points up:
// (10, 20, -5) becomes (10, 5, -20).
Point3f scene(const zor::math::Point3d& p)
{
    return Point3f(float(p.x()), float(-p.z()), float(-p.y()));
}

// Filled by position in the tests, so the order of the fields matters: {18, 6, 8, 5} means 18
// points, 6 faces, 8 smooth cells and 5 lines.
struct Counts
{
    vtkIdType points, faces, smooth, lines;
};

// The text names the case in a failure message, as several tests share these checks.
void expectCounts(const WedgeAngularVTK& solid, const Counts& expected, const char* what)
{
    EXPECT_EQ(solid.points()->GetNumberOfPoints(), expected.points) << what;
    EXPECT_EQ(solid.faceCells()->GetNumberOfCells(), expected.faces) << what;
    EXPECT_EQ(solid.smoothCells()->GetNumberOfCells(), expected.smooth) << what;
    EXPECT_EQ(solid.lineCells()->GetNumberOfCells(), expected.lines) << what;
}

// On the angular wedge the labels are 0 length, 1 width, 2 front height, 3 back height and 4 cut
// angle. The circular one uses 0 for the height and 1 for the width.
bool labelShown(const WedgeVTK& solid, int i)
{
    return solid.measurements()->labelActor(i)->GetVisibility();
}

std::string labelText(const WedgeVTK& solid, int i)
{
    return solid.measurements()->textSource(i)->GetText();
}

// An angle wedge entered in full.
void customAngular(const ProbeOnWedge& set, double cutAngle = 35)
{
    set.setType(Type::ANGULAR);
    set.wedge()->customizeWedge.setValue(zor::BaseType<bool>(true));
    set.wedge()->cutAngle.setValue(Angle(cutAngle));
}

} // namespace

TEST(WedgeSolidTest, anAngleWedgeOnAPlanarFaceHasItsBodyPocketAndOutline)
{
    ProbeOnWedge set;
    set.setType(Type::ANGULAR);
    set.setSurface(Surface::PLANAR);
    WedgeAngularVTK solid;
    solid.createFrom(set.name(), set.fileId());
    expectCounts(solid, {18, 6, 8, 5}, "planar");
    EXPECT_FALSE(solid.isFlatWedge());
    const auto& w = set.probe->flcProbeWedge3D->get().outline;
    // The outline keeps its corner order, so point i of the solid is corner i of the geometry.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(near(pointOf(solid.points(), i), scene(w[std::size_t(i)]))) << i;
    // The footprint is the element row grown by the offsets along the inclined probe face.
    const auto& g = set.probe->flcProbeWedge3D->get();
    const float o1 = float(set.probe->elementOffsetDim1->get().value());
    const float o2 = float(set.probe->elementOffsetDim2->get().value());
    // Corner 0 of the first element and corner 1 of the last are the two ends of the row along its
    // length.
    const Point3f rowStart = scene(g.elements.first().corners[0]);
    const Point3f rowEnd = scene(g.elements.last().corners[1]);
    // With offsets of 0 the checks below could not tell a widened footprint from a bare element
    // row.
    ASSERT_GT(o1, 0.0f);
    ASSERT_GT(o2, 0.0f);
    // The offset counts at both ends: a row 38 long with an offset of 2 gives a side of 42.
    EXPECT_NEAR(zor::math::distance3f(pointOf(solid.points(), 14), pointOf(solid.points(), 15)),
                zor::math::distance3f(rowStart, rowEnd) + 2 * o1, 1e-3f);
    // Across the row the offset moves the two sides apart: towards smaller z at point 14, towards
    // larger z at point 17.
    EXPECT_NEAR(pointOf(solid.points(), 14).z(), rowStart.z() - o2, 1e-3f);
    EXPECT_NEAR(pointOf(solid.points(), 17).z(), scene(g.elements.last().corners[2]).z() + o2, 1e-3f);
    // The wedge stands on y = 0 with its back at x = 0 and side 1 at z = 0.
    EXPECT_TRUE(near(pointOf(solid.points(), 1), {0, 0, 0}));
    EXPECT_GT(pointOf(solid.points(), 5).y(), 0.0f);
    // The footprint lies on the probe face, below its highest edge.
    const float top = std::max(pointOf(solid.points(), 6).y(), pointOf(solid.points(), 9).y());
    // The eight pocket points are held against the higher of two probe face corners, 6 and 9,
    // because the face may be inclined.
    for (int i = 10; i < 18; ++i)
        EXPECT_LE(pointOf(solid.points(), i).y(), top + 1e-3f) << i;
}

TEST(WedgeSolidTest, aCircularProbeClosesItsPocketWithAFloor)
{
    ProbeOnWedge round(QStringLiteral("config::ProbeMonoCircular"));
    round.setType(Type::ANGULAR);
    WedgeAngularVTK circular;
    circular.createFrom(round.name(), round.fileId());
    // One face more than the 6 of the planar case, which is the floor. Points, smooth cells and
    // lines stay the same.
    expectCounts(circular, {18, 7, 8, 5}, "circular probe");
}

TEST(WedgeSolidTest, curvedContactFacesAddThreeSweptPatches)
{
    // The probe turned as each contact face needs it on the pipe.
    const struct
    {
        Surface::E surface;
        double rotation;
        Counts counts;
    } cases[] = {
        {Surface::AXIAL_CONCAVE, 0, {150, 24, 50, 4}},
        {Surface::CIRCUMFERENCE_CONCAVE, 90, {150, 25, 52, 4}},
    };
    // A single-element probe takes every contact face.
    for (const auto& c : cases) {
        ProbeOnWedge set(QStringLiteral("config::ProbeMono"));
        set.setGeometry(zor::enums::Part::Geometry::OUTSIDE_PIPE);
        set.setType(Type::ANGULAR);
        // setSurface() reports whether the contact face was taken. Going on after a refusal would
        // test another shape than the case names.
        ASSERT_TRUE(set.setSurface(c.surface)) << c.surface;
        set.probe->wedgePos->rotationZ.setValue(Angle(c.rotation));
        QString reason(QLatin1String(""));
        // Checked before building, so that an invalid set-up fails with its reason and not with
        // wrong counts.
        ASSERT_TRUE(set.probe->flcProbeWedge3D->isValid(reason)) << c.surface << reason.toStdString();
        WedgeAngularVTK solid;
        solid.createFrom(set.name(), set.fileId());
        expectCounts(solid, c.counts, c.surface == Surface::AXIAL_CONCAVE ? "axial" : "circumferential");
        // The swept points lie on the circle of the face's curvature, about its centre, not the wedge's middle.
        const auto& g = set.probe->flcProbeWedge3D->get();
        const bool axial = c.surface == Surface::AXIAL_CONCAVE;
        const Point3f centre = scene(g.curvatureReference);
        // The swept points follow the 18 points of the body, and the third of them is taken as a
        // sample.
        const Point3f swept = pointOf(solid.points(), 18 + 2);
        // The distance is measured from the cylinder's axis, so the coordinate along that axis is
        // left out: x for the axial face, z for the circumferential one.
        const float r = axial ? Point3f(0, swept.y() - centre.y(), swept.z() - centre.z()).norm()
                              : Point3f(swept.x() - centre.x(), swept.y() - centre.y(), 0).norm();
        EXPECT_NEAR(r, g.radius, 1e-3 * g.radius) << c.surface;
        // The solid keeps the wedge's size: every point inside the box of its corners, the concave face reaching
        // below the contact edges by its sagitta across the span it curves over, no more.
        Point3f low = pointOf(solid.points(), 0), high = low;
        // The box is taken from the outline corners alone, so the swept points are judged against
        // a size they did not influence.
        for (int i = 1; i < 10; ++i) {
            low = low.cwiseMin(pointOf(solid.points(), i));
            high = high.cwiseMax(pointOf(solid.points(), i));
        }
        // Half the span across the curve, which runs along z for the axial face and along x for
        // the circumferential one.
        const double half = (axial ? double(high.z() - low.z()) : double(high.x() - low.x())) / 2;
        // The depth of an arc over its chord: a radius of 50 and a half span of 10 give 50 -
        // sqrt(2500 - 100), about 1.01.
        const double sagitta = g.radius - std::sqrt(g.radius * g.radius - half * half);
        // Keeps the allowance small, as a deep arc would make the lower bound below too loose to
        // catch a misplaced point.
        ASSERT_LT(sagitta, 2.0) << c.surface;
        for (vtkIdType i = 0; i < solid.points()->GetNumberOfPoints(); ++i) {
            const Point3f q = pointOf(solid.points(), int(i));
            EXPECT_TRUE(q.x() >= low.x() - 1e-3f && q.x() <= high.x() + 1e-3f && q.z() >= low.z() - 1e-3f &&
                        q.z() <= high.z() + 1e-3f && q.y() <= high.y() + 1e-3f &&
                        q.y() >= low.y() - float(sagitta) - 1e-3f)
                << c.surface << ": point " << i << " at " << q.x() << ", " << q.y() << ", " << q.z()
                << " outside the wedge";
        }
    }
}

TEST(WedgeSolidTest, noWedgeGivesEighteenPointsAtTheOriginAndNoLabelOrSignal)
{
    ProbeOnWedge set;
    set.setType(Type::NONE);
    WedgeAngularVTK solid;
    // The measurement view is on, so the missing labels and signal come from the missing wedge and
    // not from the view mode.
    solid.setViewMode(1);
    // Connected before the build, since a spy records only what is emitted after its creation.
    QSignalSpy applied(&solid, &ObjectVTK::transformationApplied);
    solid.createFrom(set.name(), set.fileId());
    // The point and smooth cell counts match those of a planar wedge. All 18 points fall together
    // at the origin, so what remains has no extent.
    expectCounts(solid, {18, 1, 8, 0}, "none");
    for (int i = 0; i < 18; ++i)
        EXPECT_TRUE(near(pointOf(solid.points(), i), {0, 0, 0})) << i;
    EXPECT_TRUE(solid.isFlatWedge());
    EXPECT_EQ(applied.count(), 0);
    for (int i = 0; i < WedgeVTK::measurementCount; ++i)
        EXPECT_FALSE(labelShown(solid, i));
}

TEST(WedgeSolidTest, aFlatWedgeRepeatsTheFrontTopForTheRoofEdge)
{
    ProbeOnWedge set;
    set.setType(Type::FLAT);
    WedgeAngularVTK solid;
    solid.createFrom(set.name(), set.fileId());
    EXPECT_TRUE(solid.isFlatWedge());
    // A flat wedge has no separate roof edge. Points 6 and 7 repeat 5 and 4 instead of being
    // dropped, so the later indices keep their meaning.
    EXPECT_EQ(pointOf(solid.points(), 6), pointOf(solid.points(), 5));
    EXPECT_EQ(pointOf(solid.points(), 7), pointOf(solid.points(), 4));
}

TEST(WedgeLabelTest, theMeasurementViewOfAWedgeEnteredInFullShowsFiveLabels)
{
    ProbeOnWedge set;
    customAngular(set);
    WedgeAngularVTK solid;
    solid.setViewMode(1);
    QSignalSpy applied(&solid, &ObjectVTK::transformationApplied);
    solid.createFrom(set.name(), set.fileId());
    // At least one emission is asked of createFrom(). The exact count of one is checked on build()
    // in a later test.
    EXPECT_GE(applied.count(), 1);
    for (int i = 0; i < WedgeVTK::measurementCount; ++i)
        EXPECT_TRUE(labelShown(solid, i)) << i;
    vtkPoints* p = solid.points();
    // Expected texts are formatted from the solid's own points, so the test does not depend on the
    // wedge's default dimensions.
    EXPECT_EQ(labelText(solid, 0),
              MeasurementsVTK::formatValue(zor::math::distance3f(pointOf(p, 0), pointOf(p, 1)), false).toStdString());
    EXPECT_EQ(labelText(solid, 2),
              MeasurementsVTK::formatValue(zor::math::distance3f(pointOf(p, 0), pointOf(p, 5)), false).toStdString());
    // The angle comes from customAngular()'s default argument and is shown with one decimal,
    // whereas lengths get two.
    EXPECT_EQ(labelText(solid, 4), "35.0deg");
    // The length is drawn 3 below the contact face's side 1.
    MeasureGuideLineVTK* length = solid.measurements()->guideLine(0);
    EXPECT_TRUE(near(point(length->leader1()->GetPoint2()), pointOf(p, 0) + Point3f(0, -3, 0)));
    // The cut angle's leader starts at the roof vertex.
    EXPECT_TRUE(near(point(solid.measurements()->guideLine(4)->leader1()->GetPoint1()), pointOf(p, 7)));
}

TEST(WedgeLabelTest, noCutAngleLabelAtZeroAndNoBackHeightWhenItEqualsTheFront)
{
    // A box of 40 x 20 x 10 entered in full: its back is as high as its front.
    WedgeAngularVTK::Source source;
    source.type = 1;
    source.customize = true;
    source.cutAngle = 0;
    // In the focal-law frame a z of -10 is 10 above the contact face. Corners 0 and 5 span the
    // front height, 1 and 8 or 9 the back.
    const double corners[10][3] = {{40, 0, 0},   {0, 0, 0},    {0, 20, 0},    {40, 20, 0},  {40, 20, -10},
                                   {40, 0, -10}, {30, 0, -10}, {30, 20, -10}, {0, 20, -10}, {0, 0, -10}};
    for (int i = 0; i < 10; ++i)
        source.geometry.outline[std::size_t(i)] = zor::math::Point3d(corners[i][0], corners[i][1], corners[i][2]);
    WedgeAngularVTK solid;
    solid.setViewMode(1);
    solid.build(source);
    EXPECT_EQ(labelText(solid, 0), "40.00");
    EXPECT_EQ(labelText(solid, 1), "20.00");
    EXPECT_EQ(labelText(solid, 2), "10.00");
    EXPECT_TRUE(labelShown(solid, 2));
    // Front and back are both 10 high, so the second height would only repeat the first.
    EXPECT_FALSE(labelShown(solid, 3));
    EXPECT_FALSE(labelShown(solid, 4));

    source.cutAngle = 12.5;
    // Both top corners at the back move together, which keeps that edge level, 4 above the contact
    // face against 10 at the front.
    source.geometry.outline[8].z() = -4;
    source.geometry.outline[9].z() = -4;
    // Rebuilding the same solid shows that label visibility is decided anew by each build: labels
    // 3 and 4 were hidden a moment ago.
    solid.build(source);
    EXPECT_TRUE(labelShown(solid, 3));
    EXPECT_EQ(labelText(solid, 3), "4.00");
    EXPECT_EQ(labelText(solid, 4), "12.5deg");
}

TEST(WedgeLabelTest, viewModeZeroEmitsNothingAndWithoutTheFullGeometryNoLabels)
{
    ProbeOnWedge set;
    customAngular(set);
    WedgeAngularVTK quiet;
    QSignalSpy none(&quiet, &ObjectVTK::transformationApplied);
    quiet.createFrom(set.name(), set.fileId());
    // The view mode was never set on this solid, and in its initial state even a successful build
    // emits nothing.
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(labelShown(quiet, 0));

    // An array probe's wedge is always entered in full: the source says it is not.
    WedgeAngularVTK::Source source;
    source.type = 1;
    // A non-zero cut angle and the corner below give the labels something to measure, so it is the
    // customize flag, left unset, that hides them.
    source.cutAngle = 35;
    source.geometry.outline[5] = zor::math::Point3d(10, 0, -10);
    WedgeAngularVTK plain;
    plain.setViewMode(1);
    QSignalSpy once(&plain, &ObjectVTK::transformationApplied);
    plain.build(source);
    // The signal follows the view mode and not the labels: it is emitted although none of them is
    // shown.
    EXPECT_EQ(once.count(), 1);
    for (int i = 0; i < WedgeVTK::measurementCount; ++i)
        EXPECT_FALSE(labelShown(plain, i));
}

TEST(WedgeFailureTest, aMissingProbeOrWedgeIsLoggedAndLeavesTheSolidEmpty)
{
    ProbeOnWedge set;
    WedgeAngularVTK angular;
    angular.setViewMode(1);
    angular.createFrom(set.name(), set.fileId());
    // The solid starts out filled, so the 0 points found later prove that the failed call emptied
    // it.
    ASSERT_EQ(angular.points()->GetNumberOfPoints(), 18);
    // Created after the successful build, so it counts only what the failing calls emit.
    QSignalSpy applied(&angular, &ObjectVTK::transformationApplied);
    {
        zor::test::ErrorLog log(HLogger::Error);
        angular.createFrom(QStringLiteral("nosuchprobe"), set.fileId());
        const std::string text = log.take();
        // The message has to name the method that failed and the probe it looked for.
        EXPECT_NE(text.find("WedgeAngularVTK::createFrom failed... "), std::string::npos) << text;
        EXPECT_NE(text.find("nosuchprobe"), std::string::npos) << text;
    }
    EXPECT_EQ(angular.points()->GetNumberOfPoints(), 0);
    WedgeCircularVTK circular;
    circular.setViewMode(1);
    QSignalSpy circularApplied(&circular, &ObjectVTK::transformationApplied);
    {
        zor::test::ErrorLog log(HLogger::Error);
        // The reverse case: the probe exists, but the file name is unknown.
        circular.createFrom(set.name(), QStringLiteral("nosuchfile"));
        EXPECT_NE(log.take().find("WedgeCircularVTK::createFrom failed... "), std::string::npos);
    }
    // Without a wedge the probe-on-wedge geometry is not valid either: nothing is drawn, nothing thrown.
    set.probe->wedgeHolder->removeChild();
    EXPECT_NO_THROW(angular.createFrom(set.name(), set.fileId()));
    EXPECT_NO_THROW(circular.createFrom(set.name(), set.fileId()));
    EXPECT_EQ(angular.points()->GetNumberOfPoints(), 0);
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(circularApplied.count(), 0);
    // No build has succeeded on this solid, and its cylinder has a radius of 20 rather than 0.
    EXPECT_DOUBLE_EQ(circular.cylinder()->GetRadius(), 20.0);
}

TEST(WedgeFootprintTest, withoutElementsThePocketClosesAtTheCentreOfTheProbeFace)
{
    WedgeAngularVTK::Source source;
    source.type = 1;
    // Each corner gets its own coordinates, so averaging the wrong ones would show. Corner i lands
    // at (i, 3i, -2i) in the scene, and the mean of 6 to 9 is (7.5, 22.5, -15).
    for (int i = 0; i < 10; ++i)
        source.geometry.outline[std::size_t(i)] = zor::math::Point3d(i, 2 * i, -3 * i);
    WedgeAngularVTK solid;
    solid.build(source);
    Point3f centre = Point3f::Zero();
    for (int i = 6; i < 10; ++i)
        centre += pointOf(solid.points(), i) / 4.0f;
    // All eight pocket points meet in one place, which closes the pocket while the point count
    // stays at 18.
    for (int i = 10; i < 18; ++i)
        EXPECT_TRUE(near(pointOf(solid.points(), i), centre)) << i;
}

TEST(WedgeFootprintTest, theRowIsWidenedByTheOffsetsAndRaisedByTheInset)
{
    // Two elements along x on a flat probe face 5 up (the focal-law frame's z points down), 1 wide, 10 long,
    // their corners in the order the focal-law geometry gives them.
    WedgeAngularVTK::Source source;
    source.type = 1;
    source.offsetDim1 = 2;
    source.offsetDim2 = 3;
    // Makes an element reaching from x0 to x0 + 1, with corners 0 and 1 on the side y = 10 and
    // corners 2 and 3 on the side y = 0.
    auto element = [](double x0) {
        zor::flc::ElementGeometry e;
        e.corners = {zor::math::Point3d(x0, 10, -5), zor::math::Point3d(x0 + 1, 10, -5),
                     zor::math::Point3d(x0 + 1, 0, -5), zor::math::Point3d(x0, 0, -5)};
        return e;
    };
    // The elements cover x from 0 to 1 and from 1.5 to 2.5, so the row runs from 0 to 2.5 with a
    // gap in between.
    source.geometry.elements = {element(0), element(1.5)};
    WedgeAngularVTK solid;
    solid.build(source);
    // In x, 0 - 2 = -2 and 2.5 + 2 = 4.5. In z, -10 - 3 = -13 and 0 + 3 = 3. The height stays at
    // the face's 5.
    EXPECT_TRUE(near(pointOf(solid.points(), 14), {-2, 5, -13}));
    EXPECT_TRUE(near(pointOf(solid.points(), 15), {4.5, 5, -13}));
    EXPECT_TRUE(near(pointOf(solid.points(), 17), {4.5, 5, 3}));
    EXPECT_TRUE(near(pointOf(solid.points(), 16), {-2, 5, 3}));
    // Lists, for points 10 to 13, the footprint corner each belongs to. Without an inset the two
    // sets coincide exactly.
    const int below[4] = {15, 17, 14, 16};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(pointOf(solid.points(), 10 + k), pointOf(solid.points(), below[k])) << k;

    // Numbered against x, the last record starts the row; an inset lifts the footprint along the face normal.
    source.geometry.elements = {element(1.5), element(0)};
    source.geometry.probeInset = 0.5;
    solid.build(source);
    // Same corners as before: neither the reversed numbering nor the inset moves points 14 to 17.
    EXPECT_TRUE(near(pointOf(solid.points(), 14), {-2, 5, -13}));
    EXPECT_TRUE(near(pointOf(solid.points(), 15), {4.5, 5, -13}));
    // Point 12 pairs with 14 in the table above, so their difference is the inset alone.
    const Point3f lift = pointOf(solid.points(), 12) - pointOf(solid.points(), 14);
    EXPECT_NEAR(lift.norm(), 0.5f, 1e-5f);
    // The face is level here, so the whole 0.5 lies along y.
    EXPECT_NEAR(std::fabs(lift.y()), 0.5f, 1e-5f);
}

TEST(CircularWedgeTest, theCylinderIsAsWideAndHighAsTheWedgeWithItsTwoDimensions)
{
    ProbeOnWedge set(QStringLiteral("config::ProbeMonoCircular"));
    set.setType(Type::FLAT);
    set.wedge()->customizeWedge.setValue(zor::BaseType<bool>(true));
    set.wedge()->length.setValue(Length(20));
    set.wedge()->width.setValue(Length(20));
    set.wedge()->height.setValue(Length(10));
    // Makes sure the configuration kept the entered dimensions, since the numbers below are worked
    // out from them.
    ASSERT_DOUBLE_EQ(set.wedge()->width.get().value(), 20);
    ASSERT_DOUBLE_EQ(set.wedge()->height.get().value(), 10);
    WedgeCircularVTK solid;
    solid.setViewMode(1);
    QSignalSpy applied(&solid, &ObjectVTK::transformationApplied);
    solid.createFrom(set.name(), set.fileId());
    EXPECT_TRUE(solid.isFlatWedge());
    // Half the width of 20.
    EXPECT_DOUBLE_EQ(solid.cylinder()->GetRadius(), 10);
    EXPECT_DOUBLE_EQ(solid.cylinder()->GetHeight(), 10);
    // The cylinder stands with its box in the corner of the scene: half the length in x, half the
    // height in y, and half the width towards negative z.
    EXPECT_TRUE(near(point(solid.cylinder()->GetCenter()), {10, 5, -10}));
    EXPECT_GE(applied.count(), 1);
    MeasurementsVTK& m = *solid.measurements();
    EXPECT_STREQ(m.textSource(0)->GetText(), "10.00");
    EXPECT_STREQ(m.textSource(1)->GetText(), "20.00");
    // The height is measured beside the cylinder, at x = -1 and from y = 0 to 10, and the width 5
    // below its base.
    EXPECT_TRUE(near(point(m.guideLine(0)->leader1()->GetPoint2()), {-1, 0, -10}));
    EXPECT_TRUE(near(point(m.guideLine(0)->leader2()->GetPoint2()), {-1, 10, -10}));
    EXPECT_TRUE(near(point(m.guideLine(1)->leader2()->GetPoint2()), {20, -5, -10}));
    // A circular wedge has only two dimensions to show, so the next label stays hidden.
    EXPECT_FALSE(m.labelActor(2)->GetVisibility());

    set.wedge()->customizeWedge.setValue(zor::BaseType<bool>(false));
    solid.createFrom(set.name(), set.fileId());
    // The reference taken before still serves after the second createFrom(), which hides the
    // labels on the same measurements object.
    EXPECT_FALSE(m.labelActor(0)->GetVisibility());
    EXPECT_FALSE(m.labelActor(1)->GetVisibility());
}
