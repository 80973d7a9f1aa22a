/*
 * Checks the distance labels a scan draws at its beams: which appear in which view mode, and what
 * they print. A test sets up a configuration, builds a ScanVTK on it, chooses the mode and calls
 * refresh(), after which texts and guide line ends are read by label index. Label 0 is the entry
 * to the wedge front, 1 the sound path, 2 the element to its entry, 3 the spacing of the exit
 * points, 4 the depth and 5 the spacing of the probes' references. Many expected texts are
 * computed from the scan's own beam records and formatted the way the label should be.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/SampleSetUp.h"

#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "config/scan/Scan.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <QSignalSpy>

#include <vtkArcSource.h>
#include <vtkLineSource.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

const QString LabelsFile = QStringLiteral("file1");

std::string textOf(const ScanVTK& beams, int i)
{
    return beams.measurements()->textSource(i)->GetText();
}

bool shown(const ScanVTK& beams, int i)
{
    return beams.measurements()->labelActor(i)->GetVisibility();
}

// The first leader starts at the measured point itself, so this gives the true start of the
// distance and not the end of an offset dimension line.
Point3f fromOf(const ScanVTK& beams, int i)
{
    return point(beams.measurements()->guideLine(i)->leader1()->GetPoint1());
}

// Also Point1, not Point2: the second leader starts at its measured point as well.
Point3f toOf(const ScanVTK& beams, int i)
{
    return point(beams.measurements()->guideLine(i)->leader2()->GetPoint1());
}

// The preferences are one shared instance, so a test that switches to imperial has to switch back.
// Labels take the new unit at their next refresh.
void setImperial(bool on)
{
    param::Transaction guard;
    param::Prefs::instance()->unitSystem()->setValue(
        param::Prefs::UnitSystem::TType(on ? enums::Prefs::UnitSystem::IMPERIAL : enums::Prefs::UnitSystem::METRIC));
    guard.validateAndCommitOrCancel();
}

class SampleLabels : public ::testing::Test
{
protected:
    SampleLabels()
        : open(LabelsFile, QString())
    {
        setUpSample(open.file->config());
    }

    const config::test::OpenFile open;
};

TEST_F(SampleLabels, oneScanModeMeasuresTheMiddleElementToItsEntryAndTheEntryToTheWedgeFront)
{
    ScanVTK beams(QStringLiteral("probe1"), QStringLiteral("scan1"), LabelsFile, false);
    // Mode and law are set before the refresh, which works the labels out from both.
    beams.setViewMode(4);
    beams.setCurrentFocalLaw(15);
    beams.refresh();
    // No element was picked, so the selection falls on the middle one shown, and labels 0 and 2
    // are measured from it.
    const int e = beams.focalLaws()->selectedElement();
    ASSERT_EQ(e, beams.focalLawBeam(15).middleShownElement);
    const ScanVTK::ElementRecord& element = beams.focalLawBeam(15).elements[std::size_t(e)];

    ASSERT_TRUE(shown(beams, 2));
    EXPECT_TRUE(near(fromOf(beams, 2), element.elementPoint));
    EXPECT_TRUE(near(toOf(beams, 2), element.interfacePoint));
    EXPECT_EQ(textOf(beams, 2),
              QString::number(double((element.elementPoint - element.interfacePoint).norm()), 'f', 2).toStdString());

    // The wedge's front edge runs across the beam: the entry's distance to it is along x, on the contact plane.
    ASSERT_TRUE(shown(beams, 0));
    const Point3f reference = toOf(beams, 0);
    EXPECT_TRUE(near(fromOf(beams, 0), element.interfacePoint));
    // y = 0 is the contact plane. With z equal to the entry's too, the difference in x is the
    // whole distance, which is what the text is checked against.
    EXPECT_NEAR(reference.y(), 0.0f, 1e-4f);
    EXPECT_NEAR(reference.z(), element.interfacePoint.z(), 1e-3f);
    EXPECT_GT(reference.x(), element.interfacePoint.x());
    EXPECT_EQ(textOf(beams, 0),
              QString::number(double(reference.x() - element.interfacePoint.x()), 'f', 2).toStdString());

    // A phased-array connector: no sound-path label; one probe: no spacing.
    for (int i : {1, 3, 4, 5})
        EXPECT_FALSE(shown(beams, i)) << i;
}

TEST_F(SampleLabels, modeZeroAndTheAllScansModeNeverDrawTheWedgeDistances)
{
    ScanVTK beams(QStringLiteral("probe1"), QStringLiteral("scan1"), LabelsFile, false);
    beams.setViewMode(4);
    beams.refresh();
    // Seen in mode 4 first, so that its absence below is the doing of the mode.
    ASSERT_TRUE(shown(beams, 0));
    QSignalSpy applied(beams.measurements(), &ObjectVTK::transformationApplied);
    for (int mode : {0, 5}) {
        beams.setViewMode(mode);
        beams.refresh();
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(shown(beams, i)) << mode << " " << i;
        // Showing the scan again must not bring back labels the mode rules out.
        beams.setVisible(true);
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(shown(beams, i)) << mode << " " << i;
    }
    // The signal still goes out with every label hidden: four times over the two passes.
    EXPECT_EQ(applied.count(), 4);
    beams.setViewMode(4);
    // In mode 4 the labels could show, but hiding the scan hides them at once, without a refresh.
    beams.setVisible(false);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(shown(beams, i)) << i;
}

TEST(MonoLabels, aTransmitReceiveChannelReadsTheSoundPathAndItsDepthInMillimetresOrInches)
{
    const config::test::OpenFile open(LabelsFile, QString());
    config::Config& config = open.file->config();
    config::test::setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
    QString probeName, scanName;
    {
        param::Transaction guard;
        config.part().thickness.setValue(datatype::Length(25));
        config::Scan* scan = config.scans()[0u];
        scan->startPath.setValue(datatype::TravelLength(0));
        // Chosen to serve two checks: 25.4 passes the 25 mm wall by 0.4, so the beam rebounds, and
        // it is exactly one inch, so the imperial text reads 1.000.
        scan->rangePath.setValue(datatype::TravelLength(25.4));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        probeName = config.probes()[0u]->objectName();
        scanName = scan->objectName();
        ASSERT_EQ(int(config.probes()[0u]->connector.get().value()), 1);
    }
    ScanVTK beams(probeName, scanName, LabelsFile, false);
    beams.setViewMode(4);
    beams.refresh();
    ASSERT_EQ(beams.focalLawCount(), 1);
    ASSERT_FALSE(beams.focalLawBeam(0).elements.at(0).tracedRay.isEmpty());
    const ReboundPoint end = beams.focalLawBeam(0).elements.at(0).tracedRay.last();
    ASSERT_NEAR(end.path, 25.4, 1e-3);
    // Straight down from the contact face, rebounding at the 25 mm back wall: 0.4 mm above it.
    const double depth = -double(end.point.y());
    ASSERT_NEAR(depth, 24.6, 1e-3);
    ASSERT_TRUE(shown(beams, 1));
    ASSERT_TRUE(shown(beams, 4));
    // The path is printed as travelled, rebound included, while the depth is that of the end point
    // as a share of the wall: 24.6 / 25 = 98.4%.
    EXPECT_EQ(textOf(beams, 1), " PL:25.4 D:98.4%");
    // The depth runs from the contact face at y = 0 to the end of the ray.
    EXPECT_NEAR(fromOf(beams, 4).y(), 0.0f, 1e-3f);
    EXPECT_TRUE(near(toOf(beams, 4), end.point, 1e-3f));
    EXPECT_EQ(textOf(beams, 4), "24.60");

    setImperial(true);
    beams.refresh();
    // Lengths change to inches with three decimals, 24.6 / 25.4 = 0.969, while the percentage is a
    // ratio and stays.
    EXPECT_EQ(textOf(beams, 1), " PL:1.000 D:98.4%");
    EXPECT_EQ(textOf(beams, 4), "0.969");
    setImperial(false);
    // The all-scans mode keeps the path only for two-probe conventional scans.
    beams.setViewMode(5);
    beams.refresh();
    EXPECT_FALSE(shown(beams, 1));
    EXPECT_FALSE(shown(beams, 4));
}

TEST(TofdLabels, aTofdPairReadsItsCrossingsPathOnceInEveryModeAndTheTransmittersSideItsProbeSpacingInThePartFrame)
{
    const config::test::OpenFile open(LabelsFile, QString());
    config::Config& config = open.file->config();
    // Stops this test when an ASSERT fails inside the helper, which by itself would only leave the
    // helper.
    ASSERT_NO_FATAL_FAILURE(setUpTofdPair(config));
    QString rx, tx, scanName;
    {
        param::Transaction guard;
        config::Scan* scan = config.scans()[0u];
        rx = scan->probeNameRx.get().value();
        tx = scan->probeNameTx.get().value();
        scanName = scan->objectName();
        // The receiver on a receive-only input, the transmitter on a transmit-receive channel.
        ASSERT_EQ(int(probeOf(rx, LabelsFile)->connector.get().value()), 2);
        ASSERT_EQ(int(probeOf(tx, LabelsFile)->connector.get().value()), 1);
    }
    // Both sides of the same scan, each on its own probe. The last argument is true for the
    // transmitter's side.
    ScanVTK receive(rx, scanName, LabelsFile, false);
    ScanVTK transmit(tx, scanName, LabelsFile, true);
    for (int mode : {4, 5}) {
        // Both sides are refreshed for the mode before the labels of either are compared.
        for (ScanVTK* side : {&receive, &transmit}) {
            side->setViewMode(mode);
            side->refresh();
            // Two probes: no wedge-front distance.
            EXPECT_FALSE(shown(*side, 0)) << mode;
        }
        // The two beams end where they cross: the transmitter reads that point's path and depth once, the
        // receiver prints nothing over it.
        EXPECT_TRUE(shown(transmit, 1)) << mode;
        EXPECT_TRUE(shown(transmit, 4)) << mode;
        EXPECT_FALSE(shown(receive, 1)) << mode;
        EXPECT_FALSE(shown(receive, 4)) << mode;
        // A search pinned to position 0, so it tests how the text begins. The numbers depend on
        // where the beams cross and are left open.
        EXPECT_EQ(textOf(transmit, 1).rfind(" PL:", 0), 0u) << textOf(transmit, 1);
        // The spacing belongs to the pair and is printed on the transmitter's side alone.
        EXPECT_FALSE(shown(receive, 3)) << mode;
        ASSERT_TRUE(shown(transmit, 3)) << mode;
        // The two beams' exit points on the contact plane, in the part frame: the transmitter's ahead of the
        // receiver's, inside the 60 mm between the probes.
        const ScanVTK::FocalLawBeam& law = transmit.focalLawBeam(0);
        EXPECT_EQ(textOf(transmit, 3),
                  QString::number(double((law.exitPointRx - law.exitPointTx).norm()), 'f', 2).toStdString());
        EXPECT_NEAR(fromOf(transmit, 3).z(), -60.0f, 1e-3f);
        EXPECT_GT(toOf(transmit, 3).z(), -60.0f);
        EXPECT_LT(toOf(transmit, 3).z(), 0.0f);
        EXPECT_NEAR(toOf(transmit, 3).y(), 0.0f, 1e-4f);
        // The same wedges 60 mm apart: their references too.
        ASSERT_TRUE(shown(transmit, 5)) << mode;
        EXPECT_EQ(textOf(transmit, 5), "60.00") << mode;
    }
    // The spacings are laid out in the part frame already, so they are kept out of the scan's own
    // transformation, which the path label does take.
    EXPECT_FALSE(transmit.measurements()->isMeasurementTransformable(3));
    EXPECT_FALSE(transmit.measurements()->isMeasurementTransformable(5));
    EXPECT_TRUE(transmit.measurements()->isMeasurementTransformable(1));
}

TEST_F(SampleLabels, aCurvedArrayOnAPipeGivesGivenRaysAndMeasuresItsEntryAlongTheArc)
{
    {
        param::Transaction guard;
        config::Config& config = open.file->config();
        // Part and wedge change in one transaction, so the pipe and the concave wedge that fits it
        // are validated together.
        config.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        config.probes()[0u]->wedge()->contactSurface.setValue(
            config::WedgeContactSurfaceValue(enums::Wedge::ContactSurface::CIRCUMFERENCE_CONCAVE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        QString reason;
        ASSERT_TRUE(config.scans()[0u]->isCurvedPA());
        ASSERT_TRUE(config.scans()[0u]->isValid(reason)) << reason.toStdString();
    }
    ScanVTK beams(QStringLiteral("probe1"), QStringLiteral("scan1"), LabelsFile, false);
    beams.setViewMode(4);
    beams.setCurrentFocalLaw(15);
    beams.refresh();
    ASSERT_GT(beams.focalLawCount(), 15);
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(15);
    // Used as an index below: a negative value cast to size_t would become huge and point far
    // outside the elements.
    ASSERT_GE(law.firstShownElement, 0);
    // Given as computed, entry to focus (through the third point for a three-point path), never rebounding.
    const int corners = law.pathKind == 1 ? 3 : 2;
    for (int j = law.firstShownElement; j <= law.lastShownElement; ++j) {
        const ScanVTK::ElementRecord& e = law.elements[std::size_t(j)];
        ASSERT_EQ(e.tracedRay.size(), corners) << j;
        EXPECT_TRUE(near(e.tracedRay.first().point, e.interfacePoint, 1e-3f)) << j;
        EXPECT_TRUE(near(e.tracedRay.last().point, law.focusPoint, 1e-3f)) << j;
    }
    // Round the pipe: the entry's distance to the wedge front is read along the outer face's arc.
    ASSERT_TRUE(shown(beams, 0));
    // The span is an arc cut into 100 pieces, so it follows the pipe and is not a straight line
    // across it.
    EXPECT_EQ(beams.measurements()->guideLine(0)->span()->GetResolution(), 100);
    const ScanVTK::ElementRecord& middle = law.elements[std::size_t(beams.focalLaws()->selectedElement())];
    // The guide line's ends give the chord, and the label must give the arc, 2r * asin(chord /
    // 2r). With r = 100 and a chord of 20 that is 200 * asin(0.1) = 20.03.
    const double chord = double((toOf(beams, 0) - middle.interfacePoint).norm());
    double radius = 0;
    {
        param::Transaction guard;
        radius = open.file->config().part().radius.get().value();
    }
    // A radius of zero would make the division below meaningless, so the value is checked before
    // it is used.
    ASSERT_GT(radius, 25.0);
    EXPECT_EQ(textOf(beams, 0), QString::number(2 * radius * std::asin(chord / (2 * radius)), 'f', 2).toStdString());
}

} // namespace
