/*
 * Checks how ElementsVTK turns probe elements into coloured boxes, a housing face, a cylinder for
 * circular probes and dimension labels. Most tests lay out a flat row directly, the others read a
 * configured probe through createFrom. Points are stored in blocks of 16 per element, 8 for the
 * first bank's box and 8 for the second's, with the housing face behind them; colours hold 6
 * tuples per box drawn, so they are counted by box and not by element. Marking follows a fixed
 * order: clearElementStates, markElements, then rebuild, which brings the new states into the
 * geometry.
 */
#include "i3d/I3dTestKit.h"
#include "i3d/WedgeTestKit.h"
#include "support/ErrorLog.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCylinderSource.h>
#include <vtkIdList.h>
#include <vtkLineSource.h>
#include <vtkPoints.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

using namespace zor::i3d;
using namespace zor::i3d::test;
using zor::math::Point3f;
using Rgba = ElementsVTK::Rgba;

namespace {

// 0.5 x 10 elements at a pitch of 0.6 behind offsets of 1 and 2.
ElementsVTK::FlatLayout row(int nbDim1, int nbDim2 = 1)
{
    // Element i of the first row starts at x = 1 + 0.6 * i and ends 0.5 further on; along z it
    // reaches from -2 back to -12. With nbDim2 of 2 the second element across lies 11 further
    // back, its front edge at -13. The coordinates expected in the tests follow from these
    // figures.
    ElementsVTK::FlatLayout layout;
    layout.nbElements = nbDim1 * nbDim2;
    layout.nbDim1 = nbDim1;
    layout.nbDim2 = nbDim2;
    layout.size1 = 0.5;
    layout.size2 = 10;
    layout.pitch1 = 0.6;
    layout.pitch2 = 11;
    layout.offset1 = 1;
    layout.offset2 = 2;
    return layout;
}

// The offsets repeat those of row(): the layout carries them into the corners, and these values go
// to layOut beside it. A test without offsets has to clear both, as
// withoutOffsetsTheMarginsStayHidden does.
ElementsVTK::ProbeValues values(int nbDim2 = 1, int shape = 0)
{
    ElementsVTK::ProbeValues v;
    v.shape = shape;
    v.nbElementsDim2 = nbDim2;
    v.offsetDim1 = 1;
    v.offsetDim2 = 2;
    return v;
}

// VTK hands tuples out as doubles whatever type the array holds. Byte values survive that exactly,
// so colours can be compared for equality. A tuple belongs to one face of a box.
Rgba colourAt(const ElementsVTK& elements, vtkIdType tuple)
{
    double c[4];
    elements.colours()->GetTuple(tuple, c);
    return Rgba{static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]), static_cast<unsigned char>(c[2]),
                static_cast<unsigned char>(c[3])};
}

// The six faces of a box share its colour.
::testing::AssertionResult boxColoured(const ElementsVTK& elements, int box, const Rgba& rgba)
{
    // Here box counts the boxes drawn, so box 1 owns tuples 6 to 11. It equals the element's index
    // only as long as no element before it has a second box.
    for (int k = 0; k < 6; ++k)
        if (colourAt(elements, 6 * box + k) != rgba)
            return ::testing::AssertionFailure()
                   << "face " << k << " of box " << box << " is " << int(colourAt(elements, 6 * box + k)[0]) << ", "
                   << int(colourAt(elements, 6 * box + k)[1]) << ", " << int(colourAt(elements, 6 * box + k)[2]);
    return ::testing::AssertionSuccess();
}

// The height of the box that starts at that point.
float boxHeight(const ElementsVTK& elements, vtkIdType base)
{
    // The points at base to base + 3 are the bottom of the box and those from base + 4 its top, so
    // the first corner is compared with the one above it. The difference is taken along y and
    // suits boxes that stand along y.
    return pointOf(elements.points(), base + 4).y() - pointOf(elements.points(), base).y();
}

// Leader 1 picks the first leader; other numbers give the second. The point returned is the
// leader's far end.
Point3f leaderEnd(const ElementsVTK& elements, int measurement, int leader)
{
    MeasureGuideLineVTK* guide = elements.measurements()->guideLine(measurement);
    return point((leader == 1 ? guide->leader1() : guide->leader2())->GetPoint2());
}

std::string text(const ElementsVTK& elements, int measurement)
{
    return elements.measurements()->textSource(measurement)->GetText();
}

} // namespace

// For element 2 the row gives x from 1 + 2 * 0.6 = 2.2 to 2.7. The corners go round from back left
// over back right and front right to front left, an order the housing and dimension tests rely on
// as well.
TEST(ElementLayoutTest, aFlatRowLiesByPitchAndOffsetsWithBoxesHalfAMillimetreHigh)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    ASSERT_EQ(elements.elements().size(), 4u);
    const auto& c = elements.elements()[2].corners;
    EXPECT_TRUE(near(c[0], {2.2f, 0, -12}));
    EXPECT_TRUE(near(c[1], {2.7f, 0, -12}));
    EXPECT_TRUE(near(c[2], {2.7f, 0, -2}));
    EXPECT_TRUE(near(c[3], {2.2f, 0, -2}));
    EXPECT_TRUE(near(elements.elementNormal(), {0, 1, 0}));
    EXPECT_TRUE(elements.firstRowInFront());
    EXPECT_TRUE(elements.xFastest());
    EXPECT_FALSE(elements.xFalls());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(boxHeight(elements, 16 * i), 0.5f, 1e-6f) << i;
    EXPECT_EQ(elements.elementCells()->GetNumberOfCells(), 4 * 6);
    // The bottom of element 2's box, its first face.
    auto ids = vtkSmartPointer<vtkIdList>::New();
    // Two boxes of 6 faces come first, so cell 12 opens element 2, whose points start at 2 * 16 =
    // 32. The face names its points backwards, from 35 down to 32.
    elements.elementCells()->GetCellAtId(12, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 4);
    EXPECT_EQ(ids->GetId(0), 32 + 3);
    EXPECT_EQ(ids->GetId(3), 32 + 0);
}

TEST(ElementLayoutTest, afterTheLayoutTheFirstElementIsRedAndTheOthersLightBlue)
{
    ElementsVTK elements;
    // The spy has to exist before layOut, which emits the signal while it runs; the count of 1
    // also shows that a layout does not announce itself twice.
    QSignalSpy applied(&elements, &ObjectVTK::transformationApplied);
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    EXPECT_EQ(applied.count(), 1);
    ASSERT_EQ(elements.colours()->GetNumberOfTuples(), 24);
    EXPECT_EQ(elements.colours()->GetNumberOfComponents(), 4);
    EXPECT_STREQ(elements.colours()->GetName(), "Colors");
    EXPECT_TRUE(boxColoured(elements, 0, ElementsVTK::firstBankFirstColour));
    EXPECT_EQ(ElementsVTK::firstBankFirstColour, (Rgba{255, 0, 0, 204}));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(boxColoured(elements, i, Rgba{0, 159, 216, 128})) << i;
}

TEST(ElementMarkingTest, anApertureGrowsItsBoxesByTheValuesInItsBanksColours)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(8)), values());
    elements.clearElementStates();
    // The values are read by element index and not by position in the range: element 2 takes the
    // value 2, which gives a height of 0.5 + 2 = 2.5. Elements 0, 1, 6 and 7 have values too, but
    // lie outside the range and stay 0.5 high.
    elements.markElements(2, 5, true, {0, 1, 2, 3, 4, 5, 6, 7}, false);
    elements.rebuild();
    const float heights[8] = {0.5f, 0.5f, 2.5f, 3.5f, 4.5f, 5.5f, 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(boxHeight(elements, 16 * i), heights[i], 1e-5f) << i;
    EXPECT_TRUE(boxColoured(elements, 2, Rgba{255, 0, 0, 204}));
    for (int i : {3, 4, 5})
        EXPECT_TRUE(boxColoured(elements, i, Rgba{0, 0, 255, 204})) << i;
    for (int i : {0, 1, 6, 7})
        EXPECT_TRUE(boxColoured(elements, i, ElementsVTK::inactiveColour)) << i;

    // The second bank has its own boxes and colours; an element in both has two boxes, the first bank first.
    elements.markElements(5, 6, true, {}, true);
    elements.rebuild();
    // Element 5 is now in both banks and has two boxes, so eight elements give nine. Boxes 0 to 5
    // still match their elements, box 6 is element 5 in the second bank, box 7 is element 6 and
    // box 8 is element 7. Points do not shift that way: the second box of element 5 starts at 16 *
    // 5 + 8 = 88.
    ASSERT_EQ(elements.colours()->GetNumberOfTuples(), 9 * 6);
    EXPECT_TRUE(boxColoured(elements, 5, Rgba{0, 0, 255, 204}));
    EXPECT_TRUE(boxColoured(elements, 6, Rgba{255, 120, 0, 204}));
    EXPECT_TRUE(boxColoured(elements, 7, Rgba{0, 130, 20, 204}));
    EXPECT_NEAR(boxHeight(elements, 16 * 5 + 8), 0.5f, 1e-6f);
    EXPECT_TRUE(near(pointOf(elements.points(), 16 * 5 + 8), elements.elements()[5].corners[0]));
}

TEST(ElementMarkingTest, theSameRangeIsMarkedAgainOnlyOnceARefreshIsPending)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    // Clearing wipes the elements' states but not the range last marked, which layOut left at 0 to
    // 0. The same range is therefore passed over until slotRefresh makes a refresh pending.
    elements.clearElementStates();
    elements.markElements(0, 0, true, {}, false);
    EXPECT_FALSE(elements.elements()[0].firstBankShown);
    elements.slotRefresh();
    elements.markElements(0, 0, true, {}, false);
    EXPECT_TRUE(elements.elements()[0].firstBankShown);

    // A reversed or outside range marks nothing but is remembered.
    elements.clearElementStates();
    // With four elements, 3 to 1 is reversed and 2 to 9 runs past the last index, 3. The second is
    // not cut down to 2 and 3; it marks nothing at all.
    elements.markElements(3, 1, true, {}, false);
    elements.markElements(2, 9, true, {}, false);
    for (const auto& e : elements.elements())
        EXPECT_FALSE(e.active || e.firstBankShown);
    elements.rebuild();
    elements.markElements(2, 9, true, {}, false);
    // The range remembered for the first bank does not hold back a mark in the second.
    elements.markElements(1, 1, true, {}, true);
    EXPECT_TRUE(elements.elements()[1].secondBankShown);
}

TEST(ElementMarkingTest, aPitchCatchPairOnOneProbeShowsTheSameRangeInBothBanks)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(8)), values());
    elements.clearElementStates();
    elements.markElements(2, 5, true, {}, false);
    elements.markElements(2, 5, true, {}, true);
    elements.rebuild();
    int first = 0, second = 0;
    for (const auto& e : elements.elements()) {
        first += e.firstBankShown;
        second += e.secondBankShown;
    }
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 4) << "the receiving range repeated on the transmitting side";
    // Eight boxes, and a second box over each of the four elements of both banks.
    EXPECT_EQ(elements.colours()->GetNumberOfTuples(), 12 * 6);
    EXPECT_TRUE(boxColoured(elements, 2, Rgba{255, 0, 0, 204}));
    EXPECT_TRUE(near(pointOf(elements.points(), 16 * 2 + 8), elements.elements()[2].corners[0]));
}

TEST(ElementMarkingTest, aFreshLayoutForgetsTheRangeMarkedOnTheOldOne)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    // The first element is marked by layOut itself. Had the range 0 to 0 of the first layout been
    // kept, that mark would be passed over here and the new elements would show no highlight.
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    EXPECT_TRUE(elements.elements()[0].firstBankShown);
    EXPECT_TRUE(boxColoured(elements, 0, ElementsVTK::firstBankFirstColour));
}

TEST(ElementMarkingTest, aSingleElementShownInTheSecondBankIsOrangeAndHasOneBox)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(1)), values());
    elements.clearElementStates();
    elements.slotRefresh();
    elements.markElements(0, 0, false, {}, true);
    elements.rebuild();
    // One box and not two: an element shown in the second bank alone gets no plain box beside the
    // coloured one.
    EXPECT_EQ(elements.elementCells()->GetNumberOfCells(), 6);
    EXPECT_TRUE(boxColoured(elements, 0, ElementsVTK::secondBankFirstColour));
}

TEST(ElementLayoutTest, aDegenerateFirstElementStandsItsBoxesAlongY)
{
    // The first element keeps its default corners, so no direction can be taken from its edges.
    // Normalising a vector without length would give NaN, which would spread to the points; the
    // normal has to fall back to y. View mode 2 and a count of 0 across the row bring the
    // dimension code into the same case.
    std::vector<ElementsVTK::Element> flat(2);
    flat[1].corners = {Point3f(1, 0, 0), Point3f(2, 0, 0), Point3f(2, 0, 1), Point3f(1, 0, 1)};
    ElementsVTK elements;
    elements.setViewMode(2);
    elements.layOut(flat, values(0));
    EXPECT_TRUE(near(elements.elementNormal(), {0, 1, 0}));
    EXPECT_NEAR(boxHeight(elements, 16), 0.5f, 1e-6f);
    for (vtkIdType i = 0; i < elements.points()->GetNumberOfPoints(); ++i)
        EXPECT_TRUE(pointOf(elements.points(), i).allFinite()) << i;
}

TEST(ElementLayoutTest, placedElementsStandATenthAboveTheirFace)
{
    ProbeOnWedge set;
    ElementsVTK elements;
    elements.createFrom(set.name(), set.fileId());
    const auto& placed = set.probe->flcProbeWedge3D->get().elements;
    ASSERT_FALSE(placed.isEmpty());
    ASSERT_EQ(elements.elements().size(), std::size_t(placed.size()));
    // A corner (x, y, z) of the focal-law frame shows at (x, -z + 0.1, -y).
    const zor::math::Point3d& c = placed.last().corners[2];
    EXPECT_TRUE(
        near(elements.elements().back().corners[2], Point3f(float(c.x()), float(-c.z()) + 0.1f, float(-c.y()))));
    EXPECT_TRUE(boxColoured(elements, 0, ElementsVTK::firstBankFirstColour));
    EXPECT_NEAR(elements.elementNormal().norm(), 1.0f, 1e-5f);
}

TEST(ElementFailureTest, aMissingProbeIsLoggedAndKeepsTheGeometryAndNoWedgeSkipsTheRebuild)
{
    ProbeOnWedge set;
    ElementsVTK elements;
    elements.createFrom(set.name(), set.fileId());
    const vtkIdType cells = elements.elementCells()->GetNumberOfCells();
    ASSERT_GT(cells, 0);
    {
        zor::test::ErrorLog log(HLogger::Error);
        // The lookup fails before the boxes are touched, so the cells of the earlier successful
        // call remain and can be counted again below.
        elements.createFrom(QStringLiteral("nosuchprobe"), set.fileId());
        EXPECT_NE(log.take().find("ElementsVTK::createFrom ... "), std::string::npos);
    }
    EXPECT_EQ(elements.elementCells()->GetNumberOfCells(), cells);
    // The probe can still be found, but has no wedge. This failure ends before the rebuild, which
    // is why the spy must count no transformationApplied.
    set.probe->wedgeHolder->removeChild();
    QSignalSpy applied(&elements, &ObjectVTK::transformationApplied);
    {
        zor::test::ErrorLog log(HLogger::Error);
        elements.createFrom(set.name(), set.fileId());
        EXPECT_NE(log.take().find("No Wedge for Element..."), std::string::npos);
    }
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(elements.elementCells()->GetNumberOfCells(), cells);
}

TEST(HousingTest, theHousingFaceIsTheRowGrownByTheOffsetsATenthBelow)
{
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    const vtkIdType base = 16 * 4;
    // The row is 3 * 0.6 + 0.5 = 2.3 wide, and an offset of 1 on either side makes 4.3. In depth
    // 10 plus twice 2 gives 14. The face goes round from back left over front left and front right
    // to back right.
    EXPECT_TRUE(near(pointOf(elements.points(), base), {0, -0.1f, -14}));
    EXPECT_TRUE(near(pointOf(elements.points(), base + 1), {0, -0.1f, 0}));
    EXPECT_TRUE(near(pointOf(elements.points(), base + 2), {4.3f, -0.1f, 0}));
    EXPECT_TRUE(near(pointOf(elements.points(), base + 3), {4.3f, -0.1f, -14}));
    ASSERT_EQ(elements.housingCells()->GetNumberOfCells(), 1);
    EXPECT_DOUBLE_EQ(elements.actorAt(1)->GetProperty()->GetOpacity(), 0.6);
    // Entry 2 is the cylinder of circular probes. For a flat row it is kept but made fully
    // transparent, and it is taken out of the bounds so that it cannot widen the view around the
    // probe.
    EXPECT_DOUBLE_EQ(elements.actorAt(2)->GetProperty()->GetOpacity(), 0.0);
    EXPECT_FALSE(elements.actorAt(2)->GetUseBounds());

    // Without offsets the face is the outline of the outer corners; a cut angle grows it along the inclined face.
    ElementsVTK::ProbeValues tilted = values();
    tilted.cutAngle = 30;
    elements.layOut(ElementsVTK::layoutFlat(row(4)), tilted);
    const Point3f backLeft = pointOf(elements.points(), base);
    const Point3f corner = elements.elements()[0].corners[0] - Point3f(0, 0.1f, 0);
    const float a = float(30 * M_PI / 180);
    // At 30 degrees the side offset of 1 splits into 0.866 along x and 0.5 downwards, while the
    // offset of 2 stays along z. From the corner (1, -0.1, -12) the face reaches (0.134, -0.6,
    // -14).
    EXPECT_TRUE(near(backLeft, corner + Point3f(-std::cos(a), -std::sin(a), -2)));
}

TEST(HousingTest, elementDimensionsInViewModeTwo)
{
    ElementsVTK elements;
    elements.setViewMode(2);
    elements.layOut(ElementsVTK::layoutFlat(row(4)), values());
    EXPECT_FALSE(elements.measurementsEnabled());
    EXPECT_EQ(text(elements, 0), "10.00");
    EXPECT_TRUE(near(leaderEnd(elements, 0, 1), {-0.25f, -0.3f, -12}));
    EXPECT_TRUE(near(leaderEnd(elements, 0, 2), {-0.25f, -0.3f, -2}));
    // Measured between the centres of the first two elements: 1 + 0.25 = 1.25 and 0.6 further,
    // 1.85. The leaders end 4 in front of the row's front edge, at z = -2 + 4 = 2.
    EXPECT_EQ(text(elements, 1), "0.60");
    EXPECT_TRUE(near(leaderEnd(elements, 1, 1), {1.85f, -0.3f, 2}));
    EXPECT_TRUE(near(leaderEnd(elements, 1, 2), {1.25f, -0.3f, 2}));
    // Labels 2 and 3 are the margins between the row and the housing: 2 in front, from z = -2 to
    // 0, and 1 at the side, from x = 1 to 0. Their leaders end 1 outside the housing, at x = 4.3 +
    // 1 and z = -14 - 1.
    EXPECT_EQ(text(elements, 2), "2.00");
    EXPECT_TRUE(near(leaderEnd(elements, 2, 1), {5.3f, 1.7f, -2}));
    EXPECT_TRUE(near(leaderEnd(elements, 2, 2), {5.3f, 1.7f, 0}));
    EXPECT_EQ(text(elements, 3), "1.00");
    EXPECT_TRUE(near(leaderEnd(elements, 3, 1), {1, 1.7f, -15}));
    EXPECT_TRUE(near(leaderEnd(elements, 3, 2), {0, 1.7f, -15}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(elements.measurements()->labelActor(i)->GetVisibility()) << i;

    // Other view modes show no dimension.
    elements.setViewMode(1);
    elements.rebuild();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(elements.measurements()->labelActor(i)->GetVisibility()) << i;
}

TEST(HousingTest, twoElementsAcrossTheRowMeasureTheirPitchBetweenTheirFrontEdges)
{
    ElementsVTK elements;
    elements.setViewMode(2);
    elements.layOut(ElementsVTK::layoutFlat(row(1, 2)), values(2));
    EXPECT_TRUE(elements.xFastest());
    EXPECT_EQ(text(elements, 1), "11.00");
    // With a single element along the row, label 1 turns to the pitch across it. The front edges
    // lie at -13 and -2, and the leaders end 4 in front of each, 11 apart.
    EXPECT_TRUE(near(leaderEnd(elements, 1, 1), {1.25f, -0.3f, -13 + 4}));
    EXPECT_TRUE(near(leaderEnd(elements, 1, 2), {1.25f, -0.3f, -2 + 4}));
}

TEST(HousingTest, withoutOffsetsTheMarginsStayHidden)
{
    ElementsVTK::ProbeValues bare = values();
    bare.offsetDim1 = bare.offsetDim2 = 0;
    ElementsVTK::FlatLayout layout = row(4);
    layout.offset1 = layout.offset2 = 0;
    ElementsVTK elements;
    elements.setViewMode(2);
    elements.layOut(ElementsVTK::layoutFlat(layout), bare);
    // Point 64 is where the housing starts behind four blocks of 16. Without offsets it has just
    // the size of the row, 2.3 by 10, and margins of zero get no label.
    EXPECT_TRUE(near(pointOf(elements.points(), 64), {0, -0.1f, -10}));
    EXPECT_TRUE(near(pointOf(elements.points(), 66), {2.3f, -0.1f, 0}));
    EXPECT_FALSE(elements.measurements()->labelActor(2)->GetVisibility());
    EXPECT_FALSE(elements.measurements()->labelActor(3)->GetVisibility());
}

TEST(CircularElementTest, aCircularProbeShowsACylinderColouredByItsState)
{
    ElementsVTK::FlatLayout disc = row(1);
    // A diameter of 6 behind the offsets 1 and 2 puts the centre at x = 1 + 3 = 4 and z = -(2 + 3)
    // = -5.
    disc.size1 = disc.size2 = 6;
    ElementsVTK elements;
    elements.layOut(ElementsVTK::layoutFlat(disc), values(1, 1));
    // Boxes and housing are still there, but transparent and out of the bounds; the cylinder takes
    // their place.
    for (int entry : {0, 1}) {
        EXPECT_DOUBLE_EQ(elements.actorAt(entry)->GetProperty()->GetOpacity(), 0.0) << entry;
        EXPECT_FALSE(elements.actorAt(entry)->GetUseBounds()) << entry;
    }
    EXPECT_DOUBLE_EQ(elements.actorAt(2)->GetProperty()->GetOpacity(), 1.0);
    EXPECT_TRUE(elements.actorAt(2)->GetUseBounds());
    EXPECT_DOUBLE_EQ(elements.cylinder()->GetRadius(), 3.0);
    // The cylinder stands on the element's centre.
    EXPECT_TRUE(near(movedBy(elements.cylinderTransform(), {0, -0.1f, 0}), {4, 0, -5}));
    double c[3];
    elements.actorAt(2)->GetProperty()->GetColor(c);
    EXPECT_TRUE(near(point(c), {1, 0, 0}));

    elements.clearElementStates();
    // Makes a refresh pending, so that the range 0 to 0 is taken even where it equals the one
    // remembered.
    elements.slotRefresh();
    elements.markElements(0, 0, true, {}, true);
    elements.rebuild();
    elements.actorAt(2)->GetProperty()->GetColor(c);
    EXPECT_TRUE(near(point(c), {1, 120.0f / 255, 0}));
    elements.clearElementStates();
    elements.rebuild();
    elements.actorAt(2)->GetProperty()->GetColor(c);
    EXPECT_TRUE(near(point(c), {0, 0.62f, 0.85f}));

    // Its dimensions: the diameter twice, no front margin without a housing.
    elements.setViewMode(2);
    elements.rebuild();
    EXPECT_EQ(text(elements, 0), "6.00");
    EXPECT_FALSE(elements.measurements()->labelActor(2)->GetVisibility());
}

TEST(ElementRefreshTest, aChangeOfTheProbeOnWedgeGeometryAsksForARebuild)
{
    const zor::config::test::OpenFile open(QStringLiteral("file1"), QString());
    zor::config::test::setUp(open.file->config(), {QStringLiteral("config::Probe1d")}, {});
    zor::config::Probe* probe = zor::config::test::probeAt(open.file->config(), 0);
    ElementsVTK elements;
    elements.createFrom(probe->objectName(), QStringLiteral("file1"));
    ASSERT_FALSE(elements.elements().empty());
    EXPECT_FALSE(elements.prePaint());
    QSignalSpy applied(&elements, &ObjectVTK::transformationApplied);
    {
        zor::param::Transaction guard;
        // The pitch is raised from its present value, so the commit is a real change whatever the
        // probe started with.
        probe->elementPitchDim1->setValue(Length(probe->elementPitchDim1->get().value() + 0.1));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QCoreApplication::processEvents();
    EXPECT_GE(applied.count(), 1);
    // The first paint finds a refresh pending and reports it as done; the second has nothing left
    // to do and returns false.
    EXPECT_TRUE(elements.prePaint());
    EXPECT_FALSE(elements.prePaint());
}
