/*
 * Builds double V and double U weld solids and compares their points, cells, actors and labels
 * with values worked out by hand. A solid is fed in two ways: createFrom reads the part that
 * PartFile set up, while build takes a Section filled in by the test. The constructor argument is
 * the margin, 0 for the weld body and more for its wider envelope. Tests that read dimensions set
 * view mode 1 before building, because the build fills the labels. Points 0 to 7 are the corners
 * at the front end, and 8 to 15 are the same corners at the back.
 */
#include "i3d/I3dTestKit.h"
#include "i3d/PartTestKit.h"
#include "support/ErrorLog.h"

#include "i3d/label/MeasurementsVTK.h"
#include "i3d/part/PartDimensions.h"
#include "i3d/weld/WeldDoubleUAsymetricVTK.h"
#include "i3d/weld/WeldDoubleVAsymetricVTK.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

// The extent is mirrored about zero, so the default of 100 puts the two end sections at z -100 and
// z 100, where most expected points lie.
PartDimensions plate(double thickness, double extent = 100)
{
    PartDimensions d;
    d.thickness = thickness;
    d.extentMax = extent;
    d.extentMin = -extent;
    return d;
}

// Half the gap puts the root points at x -1 and 1, and the heights of 4 put them at y -4 and -6,
// leaving a root face of 2. From x -5 to -1 is 4 across, which at 45 degrees is also 4 down, so
// the values agree. Nothing is derived here: changing one value leaves the others as they were.
WeldDoubleVAsymetricVTK::Section symmetricV()
{
    WeldDoubleVAsymetricVTK::Section s;
    s.thickness = 10;
    s.rootGap = 2;
    for (int i = 0; i < 4; ++i) {
        s.width[i] = 5;
        s.height[i] = 4;
        s.angle[i] = 45;
    }
    return s;
}

// offsetX is measured from the middle of the gap, so the top left arc has its centre at (-1, 0).
// Radius 5 takes it from (-6, 0) to (-1, -5), which is the root point that height 5 gives.
WeldDoubleUAsymetricVTK::Section symmetricU()
{
    WeldDoubleUAsymetricVTK::Section s;
    s.thickness = 20;
    s.rootGap = 2;
    // Index 0 is the top left bevel, 1 the top right, 2 the bottom left and 3 the bottom right.
    // Tests that spoil a single bevel rely on this order.
    for (int i = 0; i < 4; ++i) {
        s.width[i] = 10;
        s.radius[i] = 5;
        s.offsetY[i] = 0;
        s.offsetX[i] = 1;
        s.height[i] = 5;
    }
    return s;
}

// The label's anchor: where the text of a centred dimension stands.
Point3f anchorOf(MeasurementsVTK* m, int item)
{
    return point(m->anchorSource(item)->GetCenter());
}

// Reads the actor's flag and not its text. A solid drops some dimensions by hiding the actor and
// others by emptying the text, so a test has to ask for the matching one.
bool labelShown(MeasurementsVTK* m, int item)
{
    return m->labelActor(item)->GetVisibility() != 0;
}

TEST(DoubleVWeldTest, symmetricSectionHasItsEightCornersAtBothEnds)
{
    PartFile file;
    file.setPlate(10);
    file.setDoubleV(2, 5, 45);
    const PartDimensions d = plate(10);
    WeldDoubleVAsymetricVTK weld(0.0);
    weld.setViewMode(1);
    weld.createFrom(PartFile::name(), &d);
    // The corners run in left and right pairs from the top face down. The part is given a gap, a
    // width and an angle but no height: 5 less half the gap is 4 across, and at 45 degrees that is
    // 4 deep, hence y -4 and, from the bottom face, -6.
    const Point3f front[8] = {{-5, 0, -100},  {5, 0, -100},  {-1, -4, -100},  {1, -4, -100},
                              {-1, -6, -100}, {1, -6, -100}, {-5, -10, -100}, {5, -10, -100}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(near(pointOf(weld.points(), i), front[i])) << i;
        EXPECT_TRUE(near(pointOf(weld.points(), i + 8), Point3f(front[i].x(), front[i].y(), 100))) << i;
    }
    EXPECT_EQ(weld.surfaceCells()->GetNumberOfCells(), 11);
    EXPECT_EQ(weld.edgeCells()->GetNumberOfCells(), 24);
    MeasurementsVTK* m = weld.measurements();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(labelShown(m, i)) << i;
    EXPECT_EQ(labelOf(m, 0), "10.00");
    EXPECT_EQ(labelOf(m, 1), "2.00"); // the left root face, -4 to -6
    EXPECT_EQ(labelOf(m, 2), "2.00");
    EXPECT_EQ(labelOf(m, 3), "10.00");
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(labelOf(m, i), "45.0deg") << i;
}

// Half the margin goes to each side: with 5, x -5 becomes -7.5 and x 1 becomes 3.5, while y stays
// as it was. The top width therefore reads 10 + 5 = 15.
TEST(DoubleVWeldTest, envelopeWidensEveryPointOutwardsAndLabelsOnlyItsTopWidth)
{
    WeldDoubleVAsymetricVTK envelope(5.0);
    envelope.setViewMode(1);
    envelope.build(symmetricV(), plate(10));
    EXPECT_TRUE(near(pointOf(envelope.points(), 0), {-7.5f, 0, -100}));
    EXPECT_TRUE(near(pointOf(envelope.points(), 3), {3.5f, -4, -100}));
    // Point 13 is the back copy of point 5, the lower right root point.
    EXPECT_TRUE(near(pointOf(envelope.points(), 13), {3.5f, -6, 100}));
    MeasurementsVTK* m = envelope.measurements();
    EXPECT_EQ(labelOf(m, 0), "15.00");
    // The body's top width label stands at y 8, so the envelope's at 18 keeps clear of it when
    // both are shown.
    EXPECT_FLOAT_EQ(anchorOf(m, 0).y(), 18.0f);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(labelOf(m, i), "") << i;
}

TEST(DoubleVWeldTest, closedTopBevelsHaveNoTopWidthAndNoTopAngles)
{
    WeldDoubleVAsymetricVTK::Section s = symmetricV();
    // Width 1 equals half the gap and the height is 0, so the top corners fall on the upper root
    // points and no bevel is left at the top.
    s.width[0] = s.width[1] = 1;
    s.height[0] = s.height[1] = 0;
    WeldDoubleVAsymetricVTK weld(0.0);
    weld.setViewMode(1);
    weld.build(s, plate(10));
    MeasurementsVTK* m = weld.measurements();
    EXPECT_EQ(labelOf(m, 0), "");
    EXPECT_FALSE(labelShown(m, 4));
    EXPECT_FALSE(labelShown(m, 5));
    EXPECT_TRUE(labelShown(m, 6));
    // With no top bevel the left root face starts at the surface, so it runs from 0 to -6.
    EXPECT_EQ(labelOf(m, 1), "6.00");
}

TEST(DoubleVWeldTest, aRebuildOnlyRewritesThePoints)
{
    WeldDoubleVAsymetricVTK weld(0.0);
    // Both pointers are taken before the first build, so the comparison below also covers a solid
    // that has never been built.
    vtkPoints* points = weld.points();
    vtkCellArray* surface = weld.surfaceCells();
    weld.build(symmetricV(), plate(10));
    WeldDoubleVAsymetricVTK::Section wider = symmetricV();
    wider.width[0] = 8;
    weld.build(wider, plate(10, 300));
    EXPECT_EQ(weld.points(), points);
    EXPECT_EQ(weld.surfaceCells(), surface);
    EXPECT_EQ(points->GetNumberOfPoints(), 16);
    EXPECT_EQ(surface->GetNumberOfCells(), 11);
    EXPECT_EQ(weld.edgeCells()->GetNumberOfCells(), 24);
    // Point 8 is the back copy of point 0 and shows both changes at once, the new width in x and
    // the new extent in z. The unchanged counts above show that the second build did not append to
    // the first.
    EXPECT_TRUE(near(pointOf(points, 8), {-8, 0, 300}));
}

TEST(WeldSolidTest, modeZeroEmitsNothingAndOtherModesEmitWithoutPlacing)
{
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        WeldDoubleVAsymetricVTK weld(0.0);
        // The mode is set and the spy attached before the build, because the signals counted below
        // are emitted while it runs.
        weld.setViewMode(mode);
        // The labels' signal reaches the solid's own, which the placement also emits.
        QSignalSpy applied(&weld, &ObjectVTK::transformationApplied);
        weld.build(symmetricV(), plate(10));
        // In mode 0 the single emission comes from the placement. In mode 2 the labels exist and
        // add theirs, although their texts stay empty.
        EXPECT_EQ(applied.count(), mode == 0 ? 1 : 2);
        if (mode == 0) {
            // A solid that never shows dimensions makes no labels.
            EXPECT_EQ(weld.measurements(), nullptr);
            EXPECT_EQ(weld.actors().size(), 2);
            continue;
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(labelOf(weld.measurements(), i), "");
    }
}

TEST(WeldSolidTest, bodyIsGreyAndTheEnvelopeDarkRedAndNeitherCountsForTheCamera)
{
    // The envelope and the U body are never built, so the look checked on them has to be in place
    // from construction.
    WeldDoubleVAsymetricVTK body(0.0), envelope(2.0);
    WeldDoubleUAsymetricVTK uBody(0.0);
    body.setViewMode(1);
    body.build(symmetricV(), plate(10));
    const auto colour = [](vtkActor* a) { return point(a->GetProperty()->GetColor()); };
    const auto edge = [](vtkActor* a) { return point(a->GetProperty()->GetEdgeColor()); };
    EXPECT_TRUE(near(colour(body.actorAt(0)), {0.6f, 0.6f, 0.6f}));
    EXPECT_TRUE(near(colour(envelope.actorAt(0)), {0.5f, 0, 0}));
    EXPECT_TRUE(near(edge(body.actorAt(1)), {0.8f, 0.8f, 0.8f}));
    EXPECT_TRUE(near(edge(envelope.actorAt(1)), {0.7f, 0, 0}));
    // In the V solid actor 0 is the surface and actor 1 the lines. The U solid has three surfaces,
    // at 0, 1 and 3, with its lines at 2.
    for (vtkActor* surface :
         {body.actorAt(0).Get(), uBody.actorAt(0).Get(), uBody.actorAt(1).Get(), uBody.actorAt(3).Get()}) {
        EXPECT_DOUBLE_EQ(surface->GetProperty()->GetOpacity(), 0.5);
        EXPECT_DOUBLE_EQ(surface->GetProperty()->GetSpecularPower(), 5.8);
        // VTK leaves actors without UseBounds out of the visible bounds, so resetting the camera
        // does not zoom out to fit a weld.
        EXPECT_FALSE(surface->GetUseBounds());
    }
    for (vtkActor* lines : {body.actorAt(1).Get(), uBody.actorAt(2).Get()}) {
        EXPECT_DOUBLE_EQ(lines->GetProperty()->GetSpecularPower(), 5.6);
        EXPECT_FLOAT_EQ(lines->GetProperty()->GetLineWidth(), 2.0f);
        EXPECT_FALSE(lines->GetUseBounds());
    }
    EXPECT_FALSE(uBody.actorAt(3)->GetProperty()->GetEdgeVisibility());
    // Own actors, then the eight labels'.
    EXPECT_EQ(body.actors().size(), 2 + body.measurements()->actors().size());
    // The labels together bring more than one actor apiece, so the list of actors cannot be
    // indexed as if each label had a single one.
    EXPECT_GT(body.measurements()->actors().size(), 8);
}

TEST(WeldSolidTest, insidePipeTurnsTheWeldUpsideDownWithinTheWall)
{
    PartDimensions d = plate(10);
    d.insidePipe = true;
    WeldDoubleVAsymetricVTK weld(0.0);
    weld.setViewMode(1);
    weld.build(symmetricV(), d);
    // The turn is half a revolution about x, followed by a shift of one thickness: y becomes -10 -
    // y and z changes sign. Point (1, -4, 100) shows at (1, -6, -100), and the range from 0 to -10
    // maps onto itself, which keeps the weld within the wall.
    for (const Point3f& p : {Point3f(-5, 0, -100), Point3f(1, -4, 100), Point3f(3, -7, 20)})
        EXPECT_TRUE(near(shownAt(weld.actorAt(0), p), Point3f(p.x(), -10 - p.y(), -p.z())));
    // The labels turn with it: the top width's, 8 above the top face, reads 8 below the bore's face.
    MeasurementsVTK* m = weld.measurements();
    const Point3f anchor = anchorOf(m, 0);
    // The stored anchor is untouched by the turn, which shows in the position of the label's
    // actor: y 8 becomes -18.
    EXPECT_TRUE(
        near(point(m->labelActor(0)->GetPosition()), Point3f(anchor.x(), -10 - anchor.y(), -anchor.z()), 1e-3f));
}

TEST(WeldSolidTest, aPlateWeldRebuildsOnAUnitChangeAndAPipeWeldDoesNot)
{
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe);
        PartFile file;
        if (pipe)
            file.setPipe(enums::Part::Geometry::OUTSIDE_PIPE, 100, 10);
        else
            file.setPlate(10);
        file.setDoubleV(2, 5, 45);
        // The dimensions are the same in both rounds, so the differing result can come only from
        // the part that was set up.
        const PartDimensions d = plate(10);
        WeldDoubleVAsymetricVTK weld(0.0);
        weld.setViewMode(1);
        weld.createFrom(PartFile::name(), &d);
        ASSERT_EQ(labelOf(weld.measurements(), 0), "10.00");
        {
            const UnitSystem imperial(1);
            // The label is read after the event loop has run, so a rebuild that is queued by the
            // unit change is also caught. 10 mm divided by 25.4 gives 0.394.
            QCoreApplication::processEvents();
            EXPECT_EQ(labelOf(weld.measurements(), 0), pipe ? "10.00" : "0.394");
        }
        // Runs once more outside the imperial scope while the weld is still alive, so nothing it
        // has pending is left for the next round.
        QCoreApplication::processEvents();
    }
}

TEST(WeldSolidTest, aWeldOfAnotherKindIsLoggedWithItsClassAndTheSolidKept)
{
    PartFile file;
    file.setPlate(10);
    file.setDoubleV(2, 5, 45);
    const PartDimensions d = plate(10);
    WeldDoubleVAsymetricVTK v(0.0);
    v.createFrom(PartFile::name(), &d);
    // Replaces the double V under the same name, so the refresh below reads a weld of the other
    // kind.
    file.setDoubleU("config::WeldAsymetricalDoubleU", 2, 4, 3, 0, 1);
    zor::test::ErrorLog log;
    // The result is true although the repeated createFrom fails. It must not be taken as a sign
    // that the solid was rebuilt; the log is what reports the failure.
    EXPECT_TRUE(v.lightRefresh());
    const std::string text = log.take();
    EXPECT_NE(text.find("WeldDoubleVAsymetricVTK::createFrom failed... "), std::string::npos) << text;
    EXPECT_NE(text.find("config::WeldAsymetricalDoubleU"), std::string::npos) << text;
    // The corner from the first, successful reading is still there, so a failed reading must not
    // clear or half overwrite the points.
    EXPECT_TRUE(near(pointOf(v.points(), 0), {-5, 0, -100}));

    WeldDoubleUAsymetricVTK u(0.0);
    file.setDoubleV(2, 5, 45);
    zor::test::ErrorLog uLog;
    u.createFrom(PartFile::name(), &d);
    EXPECT_NE(uLog.take().find("WeldDoubleUAsymetricVTK::createFrom failed... "), std::string::npos);
    // This solid had nothing to keep. Its cells are filled by a build, so after a refused section
    // there are none.
    EXPECT_EQ(u.bevelFaces()->GetNumberOfCells(), 0);
}

TEST(WeldSolidTest, anUnknownFileIsLoggedAndNothingIsBuilt)
{
    const PartDimensions d = plate(10);
    WeldDoubleVAsymetricVTK weld(0.0);
    // Gives the solid a known shape first; otherwise there would be nothing to show that the
    // failed reading left it alone.
    weld.build(symmetricV(), d);
    zor::test::ErrorLog log;
    weld.createFrom(QStringLiteral("nowhere"), &d);
    EXPECT_NE(log.take().find("WeldDoubleVAsymetricVTK::createFrom failed... "), std::string::npos);
    EXPECT_TRUE(near(pointOf(weld.points(), 7), {5, -10, -100}));
    // Before any build there is nothing to repeat.
    WeldDoubleUAsymetricVTK fresh(0.0);
    EXPECT_TRUE(fresh.lightRefresh());
    // The base class has no section to repeat and says so with false, unlike a derived solid that
    // has merely not been built yet.
    EXPECT_FALSE(WeldVTK(0.0).lightRefresh());
    EXPECT_TRUE(WeldVTK(0.0).actors().isEmpty());
}

TEST(DoubleUWeldTest, symmetricSectionCornersArcSamplesAndRadiusLabels)
{
    PartFile file;
    file.setPlate(20);
    file.setDoubleU("config::WeldAsymetricalDoubleU", 2, 10, 5, 0, 1);
    const PartDimensions d = plate(20);
    WeldDoubleUAsymetricVTK weld(0.0);
    weld.setViewMode(1);
    weld.createFrom(PartFile::name(), &d);
    vtkPoints* p = weld.points();
    const Point3f corners[8] = {{-10, 0, -100},  {10, 0, -100},  {-1, -5, -100},   {1, -5, -100},
                                {-1, -15, -100}, {1, -15, -100}, {-10, -20, -100}, {10, -20, -100}};
    // The root points lie at y -5 and -15, one radius in from either face, because the arc centres
    // sit on the faces with offsetY 0.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(near(pointOf(p, i), corners[i])) << i;
    // Top left about (-1, 0) from x -6 by thirds; front samples even, back ones odd.
    EXPECT_TRUE(near(pointOf(p, 16), {-6, 0, -100}));
    // Sample k has x -6 + k / 3, and y follows from the circle. For k 3, x is -5, 4 away from the
    // centre, and the square root of 25 - 16 gives y -3.
    EXPECT_TRUE(near(pointOf(p, 16 + 2 * 3), {-5, -3, -100}));
    EXPECT_TRUE(near(pointOf(p, 16 + 2 * 6), {-4, -4, -100}));
    EXPECT_TRUE(near(pointOf(p, 16 + 2 * 15), {-1, -5, -100}));
    EXPECT_TRUE(near(pointOf(p, 17 + 2 * 15), {-1, -5, 100}));
    // An arc takes 32 points, 16 samples at both ends of the weld: top left from 16, bottom left
    // from 48, top right from 80 and bottom right from 112.
    EXPECT_TRUE(near(pointOf(p, 48), {-6, -20, -100}));
    EXPECT_TRUE(near(pointOf(p, 48 + 2 * 15), {-1, -15, -100}));
    // Arcs are sampled with x rising, so on the right the first sample is the root point and the
    // last one lies on the surface.
    EXPECT_TRUE(near(pointOf(p, 80), {1, -5, -100}));
    EXPECT_TRUE(near(pointOf(p, 80 + 2 * 15), {6, 0, -100}));
    // Four arcs of 15 quads between samples and their opening and closing quads.
    EXPECT_EQ(weld.bevelFaces()->GetNumberOfCells(), 4 * 17);
    EXPECT_EQ(weld.flatFaces()->GetNumberOfCells(), 4);
    MeasurementsVTK* m = weld.measurements();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(labelShown(m, i)) << i;
    EXPECT_EQ(labelOf(m, 0), "20.00");
    EXPECT_EQ(labelOf(m, 1), "10.00");
    // Label 1 is the root face from -5 to -15, and label 2 matches the gap between x -1 and 1.
    EXPECT_EQ(labelOf(m, 2), "2.00");
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(labelOf(m, i), "R:5.0") << i;
}

// Half the margin of 4 moves the corners and root points 2 outwards, from 10 to 12 and from 1 to
// 3. It also takes 2 off both ends of the root face, which then runs from -7 to -13 instead of -5
// to -15.
TEST(DoubleUWeldTest, envelopeWidensCornersShortensRootFacesAndGrowsTheArcs)
{
    WeldDoubleUAsymetricVTK envelope(4.0);
    envelope.setViewMode(1);
    envelope.build(symmetricU(), plate(20));
    vtkPoints* p = envelope.points();
    EXPECT_TRUE(near(pointOf(p, 0), {-12, 0, -100}));
    EXPECT_TRUE(near(pointOf(p, 1), {12, 0, -100}));
    EXPECT_TRUE(near(pointOf(p, 6), {-12, -20, -100}));
    EXPECT_TRUE(near(pointOf(p, 7), {12, -20, -100}));
    EXPECT_TRUE(near(pointOf(p, 2), {-3, -7, -100}));
    EXPECT_TRUE(near(pointOf(p, 4), {-3, -13, -100}));
    EXPECT_TRUE(near(pointOf(p, 5), {3, -13, -100}));
    // Radius 7 about (-1, 0): from x -8 on the surface.
    EXPECT_TRUE(near(pointOf(p, 16), {-8, 0, -100}));
    EXPECT_EQ(labelOf(envelope.measurements(), 0), "24.00");
    EXPECT_FLOAT_EQ(anchorOf(envelope.measurements(), 0).y(), 18.0f);
    EXPECT_EQ(labelOf(envelope.measurements(), 1), "");
}

TEST(DoubleUWeldTest, envelopeSideMovesDependOnTheGapAndTheBottomLeftWidth)
{
    WeldDoubleUAsymetricVTK::Section s = symmetricU();
    // With no gap the root points stay on the middle line, where the margin would otherwise put
    // them at x -2 and 2.
    s.rootGap = 0;
    s.width[2] = 0; // bottom left
    s.width[3] = 5;
    WeldDoubleUAsymetricVTK envelope(4.0);
    envelope.build(s, plate(20));
    EXPECT_FLOAT_EQ(pointOf(envelope.points(), 2).x(), 0.0f);
    EXPECT_FLOAT_EQ(pointOf(envelope.points(), 3).x(), 0.0f);
    EXPECT_FLOAT_EQ(pointOf(envelope.points(), 6).x(), 0.0f);
    // The bottom right width is 5, yet its corner is not moved to 7: the zero width on the left
    // holds both bottom corners in place.
    EXPECT_FLOAT_EQ(pointOf(envelope.points(), 7).x(), 5.0f);

    // A left root face down to the far surface: its lower end stays there.
    WeldDoubleUAsymetricVTK::Section open = symmetricU();
    // Without a bottom left height the root face ends at -20. Shortening it would give -18 and
    // leave a slit at the far surface, while its upper end still moves from -5 to -7.
    open.height[2] = 0;
    WeldDoubleUAsymetricVTK reaching(4.0);
    reaching.build(open, plate(20));
    EXPECT_FLOAT_EQ(pointOf(reaching.points(), 4).y(), -20.0f);
    EXPECT_FLOAT_EQ(pointOf(reaching.points(), 2).y(), -7.0f);
}

TEST(DoubleUWeldTest, singleUClosesBelowTheRootFacesWithStraightWalls)
{
    PartFile file;
    file.setPlate(20);
    file.setDoubleU("config::WeldAsymetricalSingleU", 2, 10, 5, 0, 1);
    const PartDimensions d = plate(20);
    WeldDoubleUAsymetricVTK weld(0.0);
    weld.createFrom(PartFile::name(), &d);
    EXPECT_EQ(weld.bevelFaces()->GetNumberOfCells(), 2 * 17);
    ASSERT_EQ(weld.flatFaces()->GetNumberOfCells(), 6);
    // Left wall from the lower root point 4 to the bottom corner 6, closed by their back copies 14
    // and 12. Such walls bring the flat faces from 4 to 6.
    EXPECT_EQ(cellAt(weld.flatFaces(), 4), (std::vector<vtkIdType>{4, 6, 14, 12}));
    const vtkIdType last = weld.sectionFaces()->GetNumberOfCells() - 1;
    // The front section needs a closing quad between the lower root points and the bottom corners.
    // The order 4, 6, 7, 5 goes round its outline; in plain numeric order the quad would cross
    // itself.
    EXPECT_EQ(cellAt(weld.sectionFaces(), last), (std::vector<vtkIdType>{4, 6, 7, 5}));
    // The bottom arcs are not computed.
    EXPECT_TRUE(near(pointOf(weld.points(), 48), Point3f::Zero()));
    EXPECT_TRUE(near(pointOf(weld.points(), 112), Point3f::Zero()));
}

TEST(DoubleUWeldTest, anArcEndingLeftOfItsStartGetsNoSample)
{
    WeldDoubleUAsymetricVTK::Section s = symmetricU();
    s.rootGap = 10;  // point 3 at x 5
    s.radius[1] = 3; // top right ends at x 3
    s.offsetX[1] = 0;
    WeldDoubleUAsymetricVTK weld(0.0);
    weld.build(s, plate(20));
    // The arc would have to run from x 5 back to x 3. Its 32 points stay at zero and it gets no
    // faces, so no quad can refer to an unset sample.
    for (int k = 80; k < 112; ++k)
        EXPECT_TRUE(near(pointOf(weld.points(), k), Point3f::Zero())) << k;
    EXPECT_EQ(weld.bevelFaces()->GetNumberOfCells(), 3 * 17);
}

TEST(DoubleUWeldTest, twoRunsLeaveWhatOneRunLeaves)
{
    WeldDoubleUAsymetricVTK once(0.0), twice(0.0);
    once.build(symmetricU(), plate(20));
    // The first run leaves 6 flat faces and 34 bevel faces, the second needs 4 and 68. Arrays that
    // were appended to instead of reset would fail on the counts.
    WeldDoubleUAsymetricVTK::Section single = symmetricU();
    single.bottomBevels = false;
    twice.build(single, plate(20));
    twice.build(symmetricU(), plate(20));
    for (vtkCellArray* (WeldDoubleUAsymetricVTK::*cells)() const :
         {&WeldDoubleUAsymetricVTK::flatFaces, &WeldDoubleUAsymetricVTK::bevelFaces,
          &WeldDoubleUAsymetricVTK::sectionFaces, &WeldDoubleUAsymetricVTK::edgeLines}) {
        vtkCellArray* a = (once.*cells)();
        vtkCellArray* b = (twice.*cells)();
        ASSERT_EQ(a->GetNumberOfCells(), b->GetNumberOfCells());
        for (vtkIdType c = 0; c < a->GetNumberOfCells(); ++c)
            EXPECT_EQ(cellAt(a, c), cellAt(b, c)) << c;
    }
    // The first run computes no bottom arcs, so this also checks that the second run fills in the
    // points the first one skipped.
    for (vtkIdType i = 0; i < WeldDoubleUAsymetricVTK::pointCount; ++i)
        EXPECT_TRUE(near(pointOf(once.points(), i), pointOf(twice.points(), i))) << i;
}

// Values a file may hold whatever the editor allows: nothing is NaN, every arc has its samples or none.
TEST(WeldSolidTest, valuesOutOfAnyRangeGiveFinitePointsAndWholeArcs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows below are filled by position, so the order of these members has to match them.
    const struct
    {
        const char* what;
        double thickness, gap, width, radius, offsetY, offsetX, height;
    } cases[] = {
        {"widths and radii 0", 20, 2, 0, 0, 0, 0, 0},
        {"centre offsets -4000", 20, 2, 10, 5, -4000, -4000, 4005},
        {"heights beyond the thickness", 20, 2, 10, 5, 0, 1, 30},
        {"root gap 0", 20, 0, 10, 5, 0, 1, 5},
        {"thickness 0", 0, 2, 10, 5, 0, 1, 5},
        {"not a number", nan, nan, nan, nan, nan, nan, nan},
        {"infinite", 20, 2, std::numeric_limits<double>::infinity(), 5, 0, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Margin 0 takes the path of the body and 3 that of the envelope, whose moves depend on
        // the gap and the widths. With mode 1 the labels have to cope with the same values.
        for (double margin : {0.0, 3.0}) {
            WeldDoubleUAsymetricVTK u(margin);
            u.setViewMode(1);
            WeldDoubleUAsymetricVTK::Section s;
            s.thickness = c.thickness;
            s.rootGap = c.gap;
            for (int i = 0; i < 4; ++i) {
                s.width[i] = c.width;
                s.radius[i] = c.radius;
                s.offsetY[i] = c.offsetY;
                s.offsetX[i] = c.offsetX;
                s.height[i] = c.height;
            }
            u.build(s, plate(c.thickness));
            for (vtkIdType i = 0; i < WeldDoubleUAsymetricVTK::pointCount; ++i)
                EXPECT_TRUE(pointOf(u.points(), i).allFinite()) << i;
            // A full arc brings 17 quads and a dropped one none, so a remainder would mean an arc
            // that broke off halfway. Zero faces pass as well.
            EXPECT_EQ(u.bevelFaces()->GetNumberOfCells() % 17, 0);

            WeldDoubleVAsymetricVTK v(margin);
            v.setViewMode(1);
            WeldDoubleVAsymetricVTK::Section vs;
            vs.thickness = c.thickness;
            vs.rootGap = c.gap;
            for (int i = 0; i < 4; ++i) {
                vs.width[i] = c.width;
                vs.height[i] = c.height;
                // The table has no column for an angle, so the offset stands in for it and also
                // supplies extremes such as -4000 and NaN.
                vs.angle[i] = c.offsetX;
            }
            v.build(vs, plate(c.thickness));
            for (vtkIdType i = 0; i < 16; ++i)
                EXPECT_TRUE(pointOf(v.points(), i).allFinite()) << i;
        }
    }
}

} // namespace
