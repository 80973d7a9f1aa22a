/*
 * Checks the dimension labels of a 3D scene without rendering them, by reading back the VTK
 * sources, actors and transforms. A MeasureGuideLineVTK draws the leaders, ticks and span and
 * returns the anchor for the text; MeasurementsVTK joins such a guide with a label and an anchor
 * marker for each measurement; MultiObjMeasureVTK adds these to an object's own actors. Building a
 * measurement places and shows it, and later calls move, hide or reset it. A VTK source or filter
 * has to be updated before its output is read.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/PartTestKit.h"
#include "support/ErrorLog.h"

#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/MultiObjMeasureVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/wedge/WedgeAngularVTK.h"
#include "i3d/wedge/WedgeCircularVTK.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <vtkActor.h>
#include <vtkArcSource.h>
#include <vtkLineSource.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zor::i3d::MeasureGuideLineVTK;
using zor::i3d::MeasurementsVTK;
using zor::i3d::MultiObjMeasureVTK;
using zor::i3d::test::UnitSystem;
using zor::math::Point3f;
using namespace zor::i3d::test;

namespace {

Point3f p1(vtkLineSource* line)
{
    return point(line->GetPoint1());
}

Point3f p2(vtkLineSource* line)
{
    return point(line->GetPoint2());
}

// The actor's own position, which moves when the measurement is transformed.
Point3f labelAt(const MeasurementsVTK& m, int i)
{
    return point(m.labelActor(i)->GetPosition());
}

// The centre set on the marker's source, not the position of its actor.
Point3f anchorCentre(const MeasurementsVTK& m, int i)
{
    return point(m.anchorSource(i)->GetCenter());
}

// An object with measurements and no drawing logic of its own. The inherited constructors allow it
// to be made with a count of measurements or without one.
class Measured : public MultiObjMeasureVTK
{
public:
    using MultiObjMeasureVTK::MultiObjMeasureVTK;
    bool refresh() override { return false; }
};

} // namespace

TEST(GuideLineTest, aDimensionDrawsLeadersTicksAndSpanAndAnchorsAtTheMiddle)
{
    MeasureGuideLineVTK guide;
    // Both ends are pushed by the offset, and the anchor is the middle between them: (5, 0, 0) +
    // (0, -3, 0).
    const Point3f anchor = guide.showDimension({0, 0, 0}, {10, 0, 0}, {0, -3, 0});
    EXPECT_TRUE(near(anchor, {5, -3, 0}));
    EXPECT_TRUE(near(p1(guide.leader1()), {0, 0, 0}));
    EXPECT_TRUE(near(p2(guide.leader1()), {0, -3, 0}));
    EXPECT_TRUE(near(p1(guide.leader2()), {10, 0, 0}));
    EXPECT_TRUE(near(p2(guide.leader2()), {10, -3, 0}));
    // Ticks reach 1 to either side of the dimension line, along the direction of the push: y from
    // -2 to -4 about -3.
    EXPECT_TRUE(near(p1(guide.tick1()), {0, -2, 0}));
    EXPECT_TRUE(near(p2(guide.tick1()), {0, -4, 0}));
    EXPECT_TRUE(near(p1(guide.tick2()), {10, -2, 0}));
    EXPECT_TRUE(near(p2(guide.tick2()), {10, -4, 0}));
    EXPECT_TRUE(near(point(guide.span()->GetPoint1()), {0, -3, 0}));
    EXPECT_TRUE(near(point(guide.span()->GetPoint2()), {10, -3, 0}));
    // The straight span runs from end to end.
    guide.span()->Update();
    // The end points read above are only the inputs of the source; the output shows what is really
    // drawn. Two points mean a single straight line, though the source can also draw arcs.
    vtkPolyData* span = guide.span()->GetOutput();
    ASSERT_EQ(span->GetNumberOfPoints(), 2);
    EXPECT_TRUE(near(pointOf(span->GetPoints(), 0), {0, -3, 0}));
    EXPECT_TRUE(near(pointOf(span->GetPoints(), 1), {10, -3, 0}));
    for (const auto& actor : guide.actors())
        EXPECT_TRUE(actor->GetVisibility());
}

TEST(GuideLineTest, aStraightSpanBetweenUnevenEndsRunsFromEndToEndWithoutNaN)
{
    // Ends whose middle rounds off the chord in single precision: an arc about that middle had no real angle.
    const struct
    {
        Point3f from, to, offset;
    } cases[] = {
        {{10.720179557800293f, 10.330897331237793f, -14.6f}, {14.274235725402832f, 0, -14.6f}, {-10, 0.5f, 15}},
        {{10.720179557800293f, 10.330897331237793f, -14.6f}, {13.460427284240723f, 0, -14.6f}, {-10, 0.5f, 15}},
        {{-3.1f, 0.7f, 123.456f}, {17.3f, -0.2f, -1e-3f}, {0, 3, 15}},
        {{0, 0, 0}, {0, 0, -40}, {-20, 100, 0.5f}}};
    for (const auto& c : cases) {
        MeasureGuideLineVTK guide;
        guide.showDimension(c.from, c.to, c.offset);
        guide.span()->Update();
        vtkPolyData* span = guide.span()->GetOutput();
        ASSERT_EQ(span->GetNumberOfPoints(), 2);
        // The wider tolerance leaves room for single precision rounding at coordinates such as
        // 123.456 + 15.
        EXPECT_TRUE(near(pointOf(span->GetPoints(), 0), c.from + c.offset, 1e-3f));
        EXPECT_TRUE(near(pointOf(span->GetPoints(), 1), c.to + c.offset, 1e-3f));
    }
}

TEST(GuideLineTest, aDimensionPushedSidewaysInXHasTicksAlongX)
{
    MeasureGuideLineVTK guide;
    const Point3f anchor = guide.showDimension({0, 0, 0}, {0, 10, 0}, {4, 0, 0});
    EXPECT_TRUE(near(anchor, {4, 5, 0}));
    // The ticks follow the push and now run along x, from 5 to 3 about 4. The first point is again
    // the one on the positive side, although this offset is positive and the one in y was
    // negative.
    EXPECT_TRUE(near(p1(guide.tick1()), {5, 0, 0}));
    EXPECT_TRUE(near(p2(guide.tick1()), {3, 0, 0}));
    EXPECT_TRUE(near(p1(guide.tick2()), {5, 10, 0}));
}

TEST(GuideLineTest, anArcIsPushedOutAlongItsRadiiAndAnchorsAtItsMiddle)
{
    MeasureGuideLineVTK guide;
    // With chord 10 and radius 10 the centre lies sqrt(100 - 25) = 8.66 below the chord. The y
    // offset of 2 acts along the radii: the first end moves by 2 * (-0.5, 0.866) to (-1, 1.732).
    // The z offset of 0.5 is added as it is.
    const Point3f anchor = guide.showArc({0, 0, 0}, {10, 0, 0}, {0, 2, 0.5f}, 10, {5, 5, 0}, {0, 0, 1});
    EXPECT_TRUE(near(p2(guide.leader1()), {-1, 1.7321f, 0.5f}));
    EXPECT_TRUE(near(p2(guide.leader2()), {11, 1.7321f, 0.5f}));
    EXPECT_TRUE(near(point(guide.span()->GetCenter()), {5, -8.660254f, 0.5f}));
    EXPECT_EQ(guide.span()->GetResolution(), 100);
    // The pushed arc has radius 10 + 2, so its top lies at -8.6603 + 12 = 3.3397.
    EXPECT_TRUE(near(anchor, {5, 3.3397f, 0.5f}));
}

// A text's guide drawn after a dimension of the same guide: its leader alone reaches out, what the dimension drew
// (second leader, ticks, dimension line) has shrunk to the leader's start, where it draws nothing.
TEST(GuideLineTest, aLeaderAfterADimensionDrawsTheLeaderAlone)
{
    MeasureGuideLineVTK guide;
    guide.showDimension({0, 0, 0}, {10, 0, 0}, {0, -3, 0});
    // Hidden first, so that the visibility checked below must come from showLeader.
    guide.setVisible(false);
    guide.showLeader({1, 1, 1}, {2, 3, 4});
    EXPECT_TRUE(near(p1(guide.leader1()), {1, 1, 1}));
    EXPECT_TRUE(near(p2(guide.leader1()), {2, 3, 4}));
    ASSERT_EQ(guide.actors().size(), 5);
    for (int entry = 0; entry < 5; ++entry) {
        vtkActor* actor = guide.actorAt(entry);
        EXPECT_TRUE(actor->GetVisibility()) << entry;
        EXPECT_EQ(actor->GetProperty()->GetSpecularPower(), 5.7) << entry;
        // With this flag off VTK leaves the actor out of the scene's bounds, so a guide does not
        // change the view when the camera is reset.
        EXPECT_FALSE(actor->GetUseBounds()) << entry;
        guide.transformFilterAt(entry)->Update();
        double b[6];
        guide.transformFilterAt(entry)->GetOutput()->GetBounds(b);
        // Checked first and fatally, since the extents below mean nothing with an infinite or NaN
        // bound.
        for (int k = 0; k < 6; ++k)
            ASSERT_TRUE(std::isfinite(b[k])) << entry;
        // Entry 0 is the first leader, from (1, 1, 1) to (2, 3, 4). VTK orders bounds as min and
        // max of x, then y, then z, so b[1] - b[0] is 1 and b[5] - b[4] is 3.
        if (entry == 0) {
            EXPECT_NEAR(b[1] - b[0], 1.0, 1e-6);
            EXPECT_NEAR(b[5] - b[4], 3.0, 1e-6);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            // Exact equality, because a shrunk line has the same point at both ends.
            EXPECT_EQ(b[2 * k], b[2 * k + 1]) << "entry " << entry << " has no extent";
            // The leader starts at (1, 1, 1), so one number serves for all three axes.
            EXPECT_NEAR(b[2 * k], 1.0, 1e-6) << "entry " << entry << " at the leader's start";
        }
    }
    // A dimension drawn after it has its full guide again.
    guide.showDimension({0, 0, 0}, {10, 0, 0}, {0, -3, 0});
    // Entry 4 is the dimension line itself; its full width shows that shrinking it for the leader
    // left no trace.
    guide.transformFilterAt(4)->Update();
    double b[6];
    guide.transformFilterAt(4)->GetOutput()->GetBounds(b);
    EXPECT_NEAR(b[0], 0.0, 1e-5);
    EXPECT_NEAR(b[1], 10.0, 1e-5);
    EXPECT_NEAR(b[2], -3.0, 1e-5);
}

TEST(LabelValueTest, valuesReadInMillimetresOrInchesWithoutUnit)
{
    // Values come in millimetres and read with two decimals; inches are the value divided by 25.4,
    // with three: 31.75 / 25.4 = 1.250.
    EXPECT_EQ(MeasurementsVTK::formatValue(25.4, false), QStringLiteral("25.40"));
    EXPECT_EQ(MeasurementsVTK::formatValue(25.4, true), QStringLiteral("1.000"));
    EXPECT_EQ(MeasurementsVTK::formatValue(31.75, true), QStringLiteral("1.250"));
    EXPECT_EQ(MeasurementsVTK::formatValue(-2.5, false), QStringLiteral("-2.50"));

    MeasurementsVTK labels(1);
    labels.setValueLabel(0, 25.4, {0, 0, 0}, MeasurementsVTK::Centred);
    EXPECT_STREQ(labels.textSource(0)->GetText(), "25.40");
    const UnitSystem imperial(1);
    EXPECT_TRUE(MeasurementsVTK::isImperialUnits());
    // The label is set again so that its text is formed under the units now in force.
    labels.setValueLabel(0, 25.4, {0, 0, 0}, MeasurementsVTK::Centred);
    EXPECT_STREQ(labels.textSource(0)->GetText(), "1.000");
}

TEST(LabelValueTest, placementCodesMoveTheLabelByItsSize)
{
    MeasurementsVTK labels(1);
    // A first pass just to learn the size of the text. The same value is used below, so width and
    // height still hold there.
    labels.setValueLabel(0, 12.34, {0, 0, 0}, 99);
    double b[6];
    labels.labelActor(0)->GetBounds(b);
    const float w = float(b[1] - b[0]), h = float(b[3] - b[2]);
    // Guards the table: with an empty text several codes would give nearly the same offset and
    // could not be told apart.
    ASSERT_GT(w, 1.0f);
    ASSERT_GT(h, 1.0f);
    const Point3f anchor(10, 20, 30);
    const struct
    {
        unsigned code;
        // Expected shift from the anchor to the label's position, from its width w and height h.
        // For w = 10, Centred shifts x by -6 and LeftOf by -14. A code without a placement, such
        // as 7, leaves the label at the anchor; other tests use that to read the anchor directly.
        Point3f offset;
    } cases[] = {
        {MeasurementsVTK::Centred, {-w / 2 - 1, 0, 0}},
        {MeasurementsVTK::Below, {-w / 2 - 1, -h - 1, 0}},
        {MeasurementsVTK::LeftOf, {-w - 4, -h / 2, 0}},
        {MeasurementsVTK::RightOf, {1, 0, 0}},
        {MeasurementsVTK::TowardPlusZ, {-w / 2, 0, h + 2}},
        {MeasurementsVTK::TowardMinusZ, {-w / 2, 0, -h - 1}},
        {7, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        labels.setValueLabel(0, 12.34, anchor, c.code);
        // Marker and label must land on the same point, or the label would no longer start at its
        // anchor.
        EXPECT_TRUE(near(anchorCentre(labels, 0), anchor + c.offset, 1e-3f)) << c.code;
        EXPECT_TRUE(near(labelAt(labels, 0), anchor + c.offset, 1e-3f)) << c.code;
    }
}

TEST(LabelValueTest, aRightAlignedLabelEndsAtTheOffsetPoint)
{
    MeasurementsVTK labels(1);
    labels.setText(0, QStringLiteral("wedge"));
    double b[6];
    labels.labelActor(0)->GetBounds(b);
    // A label 10 wide.
    const double scale = 2.0 * 10.0 / (b[1] - b[0]);
    // The actor starts at scale 2, so the measured width belongs to that scale; twice 10 over the
    // width brings it to 10.
    labels.labelActor(0)->SetScale(scale, scale, scale);
    // The label ends at x = 20 and so starts at 20 - 10 = 10, while the leader still runs to the
    // full offset point.
    labels.setLabelRightAligned(0, {0, 0, 0}, QStringLiteral("wedge"), {20, 0, 0});
    EXPECT_NEAR(labelAt(labels, 0).x(), 10.0f, 1e-3f);
    EXPECT_NEAR(anchorCentre(labels, 0).x(), 10.0f, 1e-3f);
    EXPECT_TRUE(near(p1(labels.guideLine(0)->leader1()), {0, 0, 0}));
    EXPECT_TRUE(near(p2(labels.guideLine(0)->leader1()), {20, 0, 0}));
}

TEST(LabelAppearanceTest, labelsAreHiddenWhiteFollowersAndAnchorsAreMarked)
{
    MeasurementsVTK labels(3);
    // Two actors for each measurement, the label and its marker; the five actors of each guide
    // line come on top in actors().
    ASSERT_EQ(labels.actorCount(), 6);
    EXPECT_EQ(labels.actors().size(), 6 + 3 * 5);
    for (int i = 0; i < 3; ++i) {
        vtkActor* label = labels.labelActor(i);
        // A vtkFollower turns towards its camera, which keeps the text readable from all sides.
        EXPECT_TRUE(label->IsA("vtkFollower"));
        // Hidden until a measurement is built, and until then kept out of the scene's bounds too.
        EXPECT_FALSE(label->GetVisibility());
        EXPECT_FALSE(label->GetUseBounds());
        EXPECT_EQ(label->GetProperty()->GetSpecularPower(), 5.5);
        double c[3];
        label->GetProperty()->GetColor(c);
        EXPECT_TRUE(near(point(c), {1, 1, 1}));
        EXPECT_TRUE(near(point(label->GetScale()), {2, 2, 2}));
        vtkActor* anchor = labels.anchorActor(i);
        EXPECT_TRUE(anchor->IsA("vtkFollower"));
        EXPECT_FALSE(anchor->GetVisibility());
        EXPECT_EQ(anchor->GetProperty()->GetSpecularPower(), 5.0);
        EXPECT_TRUE(labels.isMeasurementTransformable(i));
    }
    // Labels and anchors keep their look through the wireframe switch.
    labels.setWireframe(true);
    // A text drawn as wireframe would be hard to read, so both stay surfaces.
    EXPECT_EQ(labels.labelActor(0)->GetProperty()->GetRepresentation(), VTK_SURFACE);
    EXPECT_EQ(labels.anchorActor(0)->GetProperty()->GetRepresentation(), VTK_SURFACE);
}

TEST(LabelTransformTest, aTransformableLabelMovesWithItsGuideAndAFixedOneStays)
{
    MeasurementsVTK labels(2);
    // The only difference between the two measurements, which then get the same dimension.
    labels.setMeasurementTransformable(1, false);
    labels.setDimension(0, {0, 0, 0}, {10, 0, 0}, {0, -3, 0}, 7);
    labels.setDimension(1, {0, 0, 0}, {10, 0, 0}, {0, -3, 0}, 7);
    EXPECT_TRUE(near(labelAt(labels, 0), {5, -3, 0}));
    EXPECT_TRUE(near(labelAt(labels, 1), {5, -3, 0}));
    labels.transformActors({5, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(near(labelAt(labels, 0), {10, -3, 0}));
    // Sending the origin through the guide's transform shows the shift applied to its lines, whose
    // sources keep their points.
    EXPECT_TRUE(near(movedBy(labels.guideLine(0)->transformAt(0), {0, 0, 0}), {5, 0, 0}));
    EXPECT_TRUE(near(labelAt(labels, 1), {5, -3, 0}));
    // Label and guide of a fixed measurement must both stay, or the leader would no longer meet
    // its text.
    EXPECT_TRUE(near(movedBy(labels.guideLine(1)->transformAt(0), {0, 0, 0}), {0, 0, 0}));
    labels.resetActorTransforms();
    // The reset goes back to the place where the dimension put the label, not to the origin.
    EXPECT_TRUE(near(labelAt(labels, 0), {5, -3, 0}));
    // A point that comes out unchanged fits an untouched transform; (1, 1, 1) would reveal a
    // rotation or scale that the origin hides.
    EXPECT_TRUE(near(movedBy(labels.guideLine(0)->transformAt(4), {1, 1, 1}), {1, 1, 1}));
}

TEST(LabelTransformTest, aRotationTurnsTheLabelAboutTheOrigin)
{
    MeasurementsVTK labels(1);
    labels.setLabel(0, {0, 0, 0}, QStringLiteral("a"), {10, 0, 0});
    EXPECT_TRUE(near(labelAt(labels, 0), {10, 0, 0}));
    labels.transformActor(0, {0, 0, 0}, {0, 90, 0}, {0, 0, 0});
    // A turn of 90 degrees about y takes +x to -z. The label's position is turned, not just its
    // facing.
    EXPECT_TRUE(near(labelAt(labels, 0), {0, 0, -10}));
}

TEST(LabelVisibilityTest, hidingHidesAllAndABuilderShowsItsLabelAndGuideAgain)
{
    MeasurementsVTK labels(2);
    labels.setDimension(0, {0, 0, 0}, {10, 0, 0}, {0, -3, 0}, MeasurementsVTK::Below);
    labels.setVisible(false);
    for (const auto& actor : labels.actors())
        EXPECT_FALSE(actor->GetVisibility());
    // The same call as before: building a measurement again is enough to show it after everything
    // was hidden.
    labels.setDimension(0, {0, 0, 0}, {10, 0, 0}, {0, -3, 0}, MeasurementsVTK::Below);
    EXPECT_TRUE(labels.labelActor(0)->GetVisibility());
    // Once shown, the label counts for the scene's bounds, unlike its guide lines.
    EXPECT_TRUE(labels.labelActor(0)->GetUseBounds());
    for (const auto& actor : labels.guideLine(0)->actors())
        EXPECT_TRUE(actor->GetVisibility());
    // Building shows the label and the guide but not the marker, and leaves the other measurement
    // hidden.
    EXPECT_FALSE(labels.anchorActor(0)->GetVisibility());
    EXPECT_FALSE(labels.labelActor(1)->GetVisibility());
    labels.setMeasurementVisible(0, false);
    EXPECT_FALSE(labels.labelActor(0)->GetVisibility());
    EXPECT_FALSE(labels.guideLine(0)->actorAt(4)->GetVisibility());
}

TEST(LabelVisibilityTest, noMeasurementsAcceptsEveryCall)
{
    MeasurementsVTK labels(0);
    labels.setVisible(false);
    labels.transformActors({1, 0, 0}, {0, 0, 0}, {0, 0, 0});
    labels.resetActorTransforms();
    EXPECT_TRUE(labels.actors().isEmpty());
    // There is nothing to hide, so the answer stays true even after setVisible(false).
    EXPECT_TRUE(labels.isVisible());
}

TEST(LabelArcTest, anArcReadsItsLength)
{
    MeasurementsVTK labels(1);
    // The text gives the length at the given radius, 20 * asin(10 / 20) = 10.47, not that of the
    // drawn arc pushed out to 12, which would be 12.57.
    labels.setArc(0, {0, 0, 0}, {10, 0, 0}, {0, 2, 0.5f}, {10, {5, 5, 0}, {0, 0, 1}}, 7);
    EXPECT_STREQ(labels.textSource(0)->GetText(), "10.47"); // 2 r asin(chord / 2r)
    EXPECT_TRUE(near(labelAt(labels, 0), {5, 3.3397f, 0.5f}));
}

TEST(LabelArcTest, aChordBeyondTheDiameterHidesTheMeasurementAndLogs)
{
    MeasurementsVTK labels(1);
    // Drawn first so that there is something visible to hide and a known guide to compare with
    // afterwards.
    labels.setDimension(0, {0, 0, 0}, {10, 0, 0}, {0, -3, 0}, 7);
    zor::test::ErrorLog log(HLogger::Error);
    // A chord of 30 does not fit a circle of diameter 20, and asin(30 / 20) has no real value. The
    // failure must stay inside setArc, so the caller sees a hidden measurement and a log entry
    // instead of an exception.
    EXPECT_NO_THROW(labels.setArc(0, {0, 0, 0}, {30, 0, 0}, {0, 2, 0}, {10, {5, 5, 0}, {0, 0, 1}}, 7));
    // Kept in a variable because two searches need the same text.
    const std::string text = log.take();
    EXPECT_NE(text.find("MeasurementsVTK::setArc failed... "), std::string::npos) << text;
    EXPECT_NE(text.find("exceeding the provided radius"), std::string::npos) << text;
    EXPECT_FALSE(labels.labelActor(0)->GetVisibility());
    for (const auto& actor : labels.guideLine(0)->actors())
        EXPECT_FALSE(actor->GetVisibility());
    // The guide line was left as the dimension drew it.
    EXPECT_TRUE(near(p2(labels.guideLine(0)->leader2()), {10, -3, 0}));
}

TEST(LabelArcTest, anArcWithoutFinitePointsHidesTheMeasurementAndLogs)
{
    MeasurementsVTK labels(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    zor::test::ErrorLog log(HLogger::Error);
    // A NaN coordinate takes the same way out: no exception, a log entry and a hidden label.
    EXPECT_NO_THROW(labels.setArc(0, {nan, 0, 0}, {10, 0, 0}, {0, 2, 0}, {10, {5, 5, 0}, {0, 0, 1}}, 7));
    EXPECT_NE(log.take().find("MeasurementsVTK::setArc failed... "), std::string::npos);
    EXPECT_FALSE(labels.labelActor(0)->GetVisibility());
}

TEST(MeasuredObjectTest, labelsJoinTheObjectsActorsAndItsVisibility)
{
    for (int count : {2, 4, 5, 6}) {
        Measured object(count);
        object.createActor();
        EXPECT_EQ(object.measurements()->count(), count);
        // One actor of the object, then a label, a marker and five guide actors for each
        // measurement: 15 for a count of 2.
        EXPECT_EQ(object.actors().size(), 1 + 2 * count + 5 * count);
    }
    // The owners' counts: elements 4, wedge solids 5.
    EXPECT_EQ(zor::i3d::ElementsVTK().measurements()->count(), 4);
    EXPECT_EQ(zor::i3d::WedgeAngularVTK().measurements()->count(), 5);
    EXPECT_EQ(zor::i3d::WedgeCircularVTK().measurements()->count(), 5);

    // Made without a count, the object has no measurements and lists its own actor alone.
    Measured bare;
    vtkActor* own = bare.createActor();
    ASSERT_EQ(bare.actors().size(), 1);
    EXPECT_EQ(bare.actors().first().Get(), own);

    Measured object(2);
    object.createActor();
    object.measurements()->setDimension(1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
    // Hiding the object must reach its labels and guides too, or they would float in the scene
    // without it.
    object.setVisible(false);
    EXPECT_FALSE(object.measurements()->labelActor(1)->GetVisibility());
    EXPECT_FALSE(object.measurements()->guideLine(1)->actorAt(0)->GetVisibility());
}

TEST(MeasuredObjectTest, transformsReachTheLabelsOnlyWhileMeasurementsAreEnabled)
{
    Measured object(1);
    // Gives the object a transform of its own, read below as transformAt(0).
    object.createTransformedActor();
    object.measurements()->setDimension(0, {0, 0, 0}, {10, 0, 0}, {0, -3, 0}, 7);
    object.transformActors({0, 0, 5}, {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(near(movedBy(object.transformAt(0), {0, 0, 0}), {0, 0, 5}));
    // The label moves along in z from its built place (5, -3, 0), as measurements are enabled from
    // the start.
    EXPECT_TRUE(near(labelAt(*object.measurements(), 0), {5, -3, 5}));
    EXPECT_TRUE(near(movedBy(object.measurements()->guideLine(0)->transformAt(2), {0, 0, 0}), {0, 0, 5}));

    // From here on moves and resets act on the object alone.
    object.setMeasurementsEnabled(false);
    object.transformActors({0, 0, 5}, {0, 0, 0}, {0, 0, 0});
    object.resetActorTransforms();
    EXPECT_TRUE(near(movedBy(object.transformAt(0), {0, 0, 0}), {0, 0, 0}));
    // The label still has z = 5 from the first move: neither the second move nor the reset reached
    // it.
    EXPECT_TRUE(near(labelAt(*object.measurements(), 0), {5, -3, 5}));
}
