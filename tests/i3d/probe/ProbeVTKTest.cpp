/*
 * Checks ProbeVTK, the assembly that joins a probe's wedge, elements, scans, position marker,
 * number, guides and labels in one scene. The fixtures open a configuration and commit changes to
 * it in transactions; a test then builds an assembly by probe name and reads its placement back
 * from actors, points and label texts. Configuration coordinates (x, y, z) appear in the scene as
 * (x, -z, -y). New settings are taken in by refresh or by slotRefresh followed by prePaint, while
 * encoder positions arrive through the event loop and leave a move pending that the next prePaint
 * applies.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "support/ErrorLog.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/ConfigTestKit.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/GateVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/wedge/WedgeVTK.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "i3d/SampleSetUp.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkMapper.h>
#include <vtkDataSet.h>
#include <vtkLineSource.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>
#include <cmath>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

const QString FileId = QStringLiteral("file1");
const QString ProbeName = QStringLiteral("probe1");

// The built-in sample's set-up in an open file with a session of the session library.
class SampleProbe : public ::testing::Test
{
protected:
    // The initialiser list opens the file before the body runs, and setUpSample then writes into
    // the configuration that config() finds through it.
    SampleProbe()
        : open(FileId, QString())
    {
        setUpSample(config());
    }

    config::Config& config() const { return open.file->config(); }
    config::Probe* probe() const
    {
        // The transaction covers the lookup alone and ends with the return. Later reads of the
        // probe's parameters open their own, as placedAt does.
        param::Transaction guard;
        return config().probes()[ProbeName];
    }
    config::Scan* scanAt(unsigned index) const
    {
        param::Transaction guard;
        return config().scans()[index];
    }
    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(open.file->session());
    }
    template <class Change>
    void commit(Change change) const
    {
        // A failed ASSERT leaves this function and not the test that called it, so a refused
        // change is reported while the test goes on with the old values.
        param::Transaction guard;
        change();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The configured translation of the probe as a scene point.
    Point3f placedAt() const
    {
        // A translation of (15, 7, -2) gives the scene point (15, 2, -7): depth turns into height,
        // and the scan direction runs towards negative z.
        param::Transaction guard;
        const config::WedgePosition& p = *probe()->wedgePos;
        return Point3f(float(p.translateX.get().value()), float(-p.translateZ.get().value()),
                       float(-p.translateY.get().value()));
    }
    Point3f numberAt(ProbeVTK& assembly) const { return point(assembly.numberActor()->GetPosition()); }
    // The sample's scan made a pitch-catch pair of the one probe: it transmits and receives.
    void pitchCatchOnTheProbe() const
    {
        commit([&] {
            config::Scan* scan = config().scans()[0u];
            scan->pitchCatch.setValue(BaseType<bool>(true));
            scan->probeNameRx.setValue(ProbeName);
        });
    }

    const config::test::OpenFile open;
};

TEST_F(SampleProbe, SamplePlateAssemblyHasOneReceivingEntryAndFourOwnActors)
{
    // The last argument says whether the probe stands alone. With false the assembly also builds
    // the scans that name the probe and follows the configured placement.
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_EQ(assembly.scanCount(), 1);
    EXPECT_FALSE(assembly.isTransmitSide(0));
    EXPECT_EQ(assembly.scan(0)->scanName(), QStringLiteral("scan1"));
    EXPECT_FALSE(assembly.scan(0)->isConventional());
    EXPECT_FALSE(assembly.isPipe());
    // The tests meet three kinds: 1 for the sample's wedge, 7 after its type is set to flat, and 0
    // for a probe without a wedge.
    EXPECT_EQ(assembly.wedgeKind(), 1);
    ASSERT_NE(assembly.wedge(), nullptr);

    ASSERT_EQ(assembly.actorCount(), 4);
    double rgb[3];
    assembly.markerActor()->GetProperty()->GetColor(rgb);
    EXPECT_EQ(Point3f(float(rgb[0]), float(rgb[1]), float(rgb[2])), Point3f(1, 0, 0));
    EXPECT_DOUBLE_EQ(assembly.markerActor()->GetProperty()->GetSpecularPower(), 5.0);
    EXPECT_NE(vtkFollower::SafeDownCast(assembly.numberActor()), nullptr);
    EXPECT_DOUBLE_EQ(assembly.numberActor()->GetProperty()->GetSpecularPower(), 5.5);
    auto* text = vtkVectorText::SafeDownCast(assembly.numberActor()->GetMapper()->GetInputAlgorithm());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "1");
    assembly.actorAt(2)->GetProperty()->GetColor(rgb);
    EXPECT_EQ(Point3f(float(rgb[0]), float(rgb[1]), float(rgb[2])), Point3f(0, 1, 0));
    EXPECT_FLOAT_EQ(assembly.actorAt(2)->GetProperty()->GetLineWidth(), 5.0f);
    EXPECT_EQ(assembly.guidePoints()->GetNumberOfPoints(), 4);
    EXPECT_DOUBLE_EQ(assembly.datumActor()->GetProperty()->GetOpacity(), 0.5);

    // Wedge's, elements', own with both labels, then the scans'.
    const int expected = assembly.wedge()->actors().size() + assembly.elements()->actors().size() +
                         assembly.MultiObjMeasureVTK::actors().size() + assembly.scan(0)->actors().size();
    EXPECT_EQ(assembly.actors().size(), expected);
}

TEST_F(SampleProbe, PipeAssemblyHasArcAndAxialGuides)
{
    commit(
        [&] { config().part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE)); });
    ProbeVTK assembly(ProbeName, FileId, false);
    EXPECT_TRUE(assembly.isPipe());
    // One more than on a plate, because the way round the pipe is an arc with a source of its own.
    // The straight guide then needs just two points instead of four.
    ASSERT_EQ(assembly.actorCount(), 5);
    ASSERT_NE(assembly.arcSource(), nullptr);
    EXPECT_EQ(assembly.guidePoints()->GetNumberOfPoints(), 2);
}

TEST_F(SampleProbe, ScanSidesFollowWhichProbeTheScansName)
{
    commit([&] {
        // The second probe is added now, though no scan names it yet, so that the later commit has
        // something to point the receiver at.
        config().probes().addNamedChild(QStringLiteral("probe2"), QStringLiteral("config::Probe1d"));
        config::Scan* scan = config().scans()[0u];
        scan->pitchCatch.setValue(BaseType<bool>(true));
        scan->probeNameRx.setValue(ProbeName);
        scan->probeNameTx.setValue(ProbeName);
    });
    {
        ProbeVTK assembly(ProbeName, FileId, false);
        // One scan gives two entries when the probe is on both sides, the receiving one first.
        // Both carry the same scan name, so scanIndexes returns a list.
        ASSERT_EQ(assembly.scanCount(), 2);
        EXPECT_FALSE(assembly.isTransmitSide(0));
        EXPECT_TRUE(assembly.isTransmitSide(1));
        EXPECT_EQ(assembly.scanIndexes(QStringLiteral("scan1")), (QList<int>{0, 1}));
        EXPECT_TRUE(assembly.scanIndexes(QStringLiteral("other")).isEmpty());
        EXPECT_EQ(assembly.firstSelectedScan(), 0);
    }
    // Moving the receiver to the other probe splits the pair: each assembly now has one entry, for
    // the side its own probe takes.
    commit([&] {
        config::Scan* scan = config().scans()[0u];
        scan->probeNameRx.setValue(QStringLiteral("probe2"));
    });
    {
        ProbeVTK transmitter(ProbeName, FileId, false);
        ASSERT_EQ(transmitter.scanCount(), 1);
        EXPECT_TRUE(transmitter.isTransmitSide(0));
        ProbeVTK receiver(QStringLiteral("probe2"), FileId, false);
        ASSERT_EQ(receiver.scanCount(), 1);
        EXPECT_FALSE(receiver.isTransmitSide(0));
    }
    // A standalone probe builds no scans even though one names it, and -1 stands for no selected
    // scan.
    ProbeVTK alone(ProbeName, FileId, true);
    EXPECT_EQ(alone.scanCount(), 0);
    EXPECT_EQ(alone.firstSelectedScan(), -1);
}

TEST(ProbeAssembly, ConventionalScanNamingTheProbeTwiceGivesOneReceivingEntry)
{
    const config::test::OpenFile open(FileId, QString());
    config::test::setUp(open.file->config(), {QStringLiteral("config::ProbeMono")},
                        {QStringLiteral("config::Conventional")});
    QString probeName;
    {
        param::Transaction guard;
        config::Scan* scan = open.file->config().scans()[0u];
        probeName = open.file->config().probes()[0u]->objectName();
        // These are the settings that give a scan of the sample two entries. A conventional scan
        // gets one, on the receiving side.
        scan->probeNameRx.setValue(probeName);
        scan->probeNameTx.setValue(probeName);
        scan->pitchCatch.setValue(BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    }
    ProbeVTK assembly(probeName, FileId, false);
    ASSERT_EQ(assembly.scanCount(), 1);
    EXPECT_FALSE(assembly.isTransmitSide(0));
    EXPECT_TRUE(assembly.scan(0)->isConventional());
}

TEST_F(SampleProbe, ZeroPlacementTurnsAboutTheWedgeCentre)
{
    // Stays open over the whole test: the assembly is built and painted on the uncommitted
    // rotation of 0, and the cancel at the end drops it again.
    param::Transaction guard;
    probe()->wedgePos->rotationZ.setValue(datatype::Angle(0));
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.prePaint());
    ASSERT_TRUE(near(placedAt(), Point3f::Zero()));
    // The probe turns about this point, so it has to be the actors' origin, mapped like any other
    // point: a centre of (20, 5, -3) becomes (20, 3, -5). With no rotation configured the scene
    // angle about y is 90.
    const datatype::Point c = probe()->wedge()->center.get();
    EXPECT_TRUE(near(assembly.origin(), Point3f(float(c.x), float(-c.z), float(-c.y))));
    EXPECT_TRUE(near(assembly.rotation(), Point3f(0, 90, 0)));
    EXPECT_TRUE(near(assembly.position(), Point3f::Zero()));
    param::Transaction::cancel();
}

TEST_F(SampleProbe, PlacementPutsTheMarkerAtTheTranslationAndTheNumberAbove)
{
    commit([&] {
        probe()->wedgePos->indexOffset.setValue(datatype::Position(15));
        probe()->wedgePos->scanOffset.setValue(datatype::Position(-7));
    });
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.prePaint());
    const Point3f t = placedAt();
    // The offsets of 15 and -7 by themselves lie about 16.6 from the datum. The check makes sure
    // the placement took effect, since the comparisons below would also agree for a probe left at
    // the origin.
    ASSERT_GT(t.norm(), 10.0f);
    EXPECT_TRUE(near(assembly.markerCentre(), t, 1e-3f));
    EXPECT_TRUE(near(numberAt(assembly), t + Point3f(0, 30, 0), 1e-3f));
    EXPECT_NEAR(
        double(assembly.rotation().y()),
        90.0 -
            [&] {
                // The assertion runs outside any transaction, so the lambda opens one for just
                // this read.
                param::Transaction guard;
                return probe()->wedgePos->rotationZ.get().value();
            }(),
        1e-4);
    // The plate's offset guide runs from the datum along x, up, then along z to the marker.
    const Point3f c = assembly.markerCentre();
    EXPECT_TRUE(near(pointOf(assembly.guidePoints(), 0), Point3f::Zero()));
    EXPECT_TRUE(near(pointOf(assembly.guidePoints(), 1), Point3f(c.x(), 0, 0)));
    EXPECT_TRUE(near(pointOf(assembly.guidePoints(), 2), Point3f(c.x(), c.y(), 0)));
    EXPECT_TRUE(near(pointOf(assembly.guidePoints(), 3), c));
    // A second refresh places the same way.
    assembly.slotRefresh();
    // Placing must start afresh each time; if it were added to the last placement, the marker
    // would end at twice the translation.
    ASSERT_TRUE(assembly.prePaint());
    EXPECT_TRUE(near(assembly.markerCentre(), t, 1e-3f));
}

TEST_F(SampleProbe, RotationZBelowMinusNinetyTurnsTheThirdAngle)
{
    struct Case
    {
        double rotationZ;
        double sign;
    };
    // The middle case fixes the limit: -90 itself still keeps the sign and only angles below it
    // turn it. The angle about y is 90 minus the rotation in each case, so -100 gives 190, -90
    // gives 180 and 90 gives 0.
    for (const Case& c : {Case{-100.0, -1.0}, Case{-90.0, 1.0}, Case{90.0, 1.0}}) {
        param::Transaction guard;
        probe()->wedgePos->rotationZ.setValue(datatype::Angle(c.rotationZ));
        ProbeVTK assembly(ProbeName, FileId, false);
        // Places the assembly directly, without going through a pending refresh and a paint.
        assembly.createFrom(ProbeName);
        const double y = probe()->wedgePos->rotationY.get().value();
        EXPECT_NEAR(double(assembly.rotation().y()), 90.0 - c.rotationZ, 1e-4) << c.rotationZ;
        EXPECT_NEAR(double(assembly.rotation().z()), c.sign * y, 1e-4) << c.rotationZ;
        // Drops the rotation, so the next case starts from the sample's own placement.
        param::Transaction::cancel();
    }
}

TEST_F(SampleProbe, EncoderPositionAndEncodingAreaMoveTheWholeProbe)
{
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.prePaint());
    const Point3f placed = assembly.markerCentre();
    commit([&] {
        config::EncodersConfig& encoders = config().encoders();
        encoders.encodingAreaCenterLinePosition.setValue(datatype::Position(5));
        encoders.encodingAreaCenterLineOffset.setValue(datatype::Position(3));
    });
    // The scan position comes first, then the index position. Together with the area's 5 and 3 the
    // probe moves by 20 + 3 = 23 along x and by -(100 + 5) = -105 along z.
    session().encoderPos.setActualPositions(100, 20);
    double scan = 0, index = 0;
    {
        // The expectation uses the session's rounded positions, because those are what the
        // assembly follows; the raw values passed in could differ from them by the rounding step.
        param::Transaction guard;
        scan = session().encoderPos.scanAxisRounded.get().value();
        index = session().encoderPos.indexAxisRounded.get().value();
    }
    ASSERT_TRUE(assembly.refresh());
    const Point3f moved(float(index + 3), 0.0f, float(-(scan + 5)));
    EXPECT_TRUE(near(assembly.markerCentre(), placed + moved, 1e-3f));
    EXPECT_TRUE(near(numberAt(assembly), placed + moved + Point3f(0, 30, 0), 1e-3f));
    // The guide is moved as an actor: the whole shift, area offset included, is found in its
    // position and not in its points.
    EXPECT_TRUE(near(point(assembly.actorAt(2)->GetPosition()), Point3f(moved.x(), 0, moved.z())));
    EXPECT_TRUE(near(moved, Point3f(23, 0, -105)));
}

// Every actor's bounds as drawn, its user transform included, after its pipeline ran; whether it shows; and the
// time stamp of the geometry its mapper draws.
struct DrawnAssembly
{
    // The three lists run in step: index i stands for the same actor in each, in the order of
    // assembly.actors().
    std::vector<std::array<double, 6>> bounds;
    std::vector<bool> shown;
    std::vector<vtkMTimeType> geometry;
};

DrawnAssembly drawnAssembly(const ProbeVTK& assembly)
{
    DrawnAssembly drawn;
    for (const vtkSmartPointer<vtkActor>& actor : assembly.actors()) {
        vtkMapper* mapper = actor->GetMapper();
        // Has to come first, since both the bounds and the time stamp are those of the geometry
        // the pipeline has produced by then. The actors must all have a mapper here.
        mapper->Update();
        std::array<double, 6> b{};
        actor->GetBounds(b.data());
        drawn.bounds.push_back(b);
        drawn.shown.push_back(actor->GetVisibility() != 0);
        drawn.geometry.push_back(mapper->GetInput() ? mapper->GetInput()->GetMTime() : 0);
    }
    return drawn;
}

// Every shown actor of one assembly lies where the other's does. A hidden label stays where it was until the
// rebuild that shows it.
void expectDrawnAlike(const ProbeVTK& assembly, const ProbeVTK& other, const std::string& what)
{
    const DrawnAssembly a = drawnAssembly(assembly);
    const DrawnAssembly b = drawnAssembly(other);
    // Comparing the vectors compares their lengths too, so the loop may use one index for both
    // assemblies. It must be an ASSERT, as a difference in length would let the loop run past the
    // shorter list.
    ASSERT_EQ(a.shown, b.shown) << what;
    for (std::size_t i = 0; i < a.bounds.size(); ++i)
        for (int k = 0; k < 6 && a.shown[i]; ++k)
            EXPECT_NEAR(a.bounds[i][std::size_t(k)], b.bounds[i][std::size_t(k)], 1e-3)
                << what << " actor " << i << " bound " << k;
}

// Every shown actor of one assembly draws its points where the other's draws them: the points of its geometry
// through its matrix (its user transform included). Bounds would not do where a shift turns an actor: VTK bounds a
// turned actor by its turned box.
void expectDrawnAtTheSamePoints(const ProbeVTK& assembly, const ProbeVTK& other, const std::string& what)
{
    const QList<vtkSmartPointer<vtkActor>> a = assembly.actors();
    const QList<vtkSmartPointer<vtkActor>> b = other.actors();
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int i = 0; i < a.size(); ++i) {
        // Both sides must agree on what is hidden before hidden actors are skipped, or an actor
        // shown in just one assembly would go unnoticed.
        ASSERT_EQ(a.at(i)->GetVisibility(), b.at(i)->GetVisibility()) << what << " actor " << i;
        if (!a.at(i)->GetVisibility())
            continue;
        vtkMapper* ma = a.at(i)->GetMapper();
        vtkMapper* mb = b.at(i)->GetMapper();
        ma->Update();
        mb->Update();
        vtkDataSet* da = ma->GetInput();
        vtkDataSet* db = mb->GetInput();
        // Either both mappers have geometry or neither has, so the test of da alone below also
        // covers db.
        ASSERT_EQ(da != nullptr, db != nullptr) << what << " actor " << i;
        if (!da)
            continue;
        ASSERT_EQ(da->GetNumberOfPoints(), db->GetNumberOfPoints()) << what << " actor " << i;
        for (vtkIdType k = 0; k < da->GetNumberOfPoints(); ++k) {
            // The fourth component of 1 lets the matrix apply its translation; GetPoint fills in
            // the first three.
            double pa[4] = {0, 0, 0, 1}, pb[4] = {0, 0, 0, 1};
            da->GetPoint(k, pa);
            db->GetPoint(k, pb);
            double wa[4], wb[4];
            a.at(i)->GetMatrix()->MultiplyPoint(pa, wa);
            b.at(i)->GetMatrix()->MultiplyPoint(pb, wb);
            const Point3f ca{float(wa[0]), float(wa[1]), float(wa[2])};
            const Point3f cb{float(wb[0]), float(wb[1]), float(wb[2])};
            ASSERT_TRUE(near(ca, cb, 2e-3f)) << what << " actor " << i << " point " << k;
        }
    }
}

TEST_F(SampleProbe, AnEncoderMoveShiftsTheAssemblyWithoutPassingItsGeometryAgain)
{
    // Committed before the assembly is built, so the 3 is already part of the placement it starts
    // from. The later encoder move then shifts the marker by the index position alone, while the
    // guide's position, counted from the datum, shows index + 3.
    commit([&] { config().encoders().encodingAreaCenterLineOffset.setValue(datatype::Position(3)); });
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.prePaint());
    const Point3f placed = assembly.markerCentre();
    const Point3f number = numberAt(assembly);
    const DrawnAssembly built = drawnAssembly(assembly);
    session().encoderPos.setActualPositions(100, 20);
    // The new position reaches the assembly through the event loop; without this call no move
    // would be pending yet.
    QCoreApplication::processEvents();
    ASSERT_TRUE(assembly.movePending());
    ASSERT_TRUE(assembly.prePaint());
    EXPECT_FALSE(assembly.movePending());
    double scan = 0, index = 0;
    {
        param::Transaction guard;
        scan = session().encoderPos.scanAxisRounded.get().value();
        index = session().encoderPos.indexAxisRounded.get().value();
    }
    const Point3f moved(float(index), 0.0f, float(-scan));
    EXPECT_TRUE(near(assembly.markerCentre(), placed + moved, 1e-3f));
    EXPECT_TRUE(near(numberAt(assembly), number + moved, 1e-3f));
    EXPECT_TRUE(near(point(assembly.actorAt(2)->GetPosition()), Point3f(float(index + 3), 0, float(-scan))));
    // Time stamps rise when a filter produces output, so equal stamps for all the actors mean the
    // move changed transforms and left the geometry alone.
    EXPECT_EQ(drawnAssembly(assembly).geometry, built.geometry) << "no geometry passed its filters again";
}

TEST_F(SampleProbe, AMovedAssemblyLiesWhereARebuildAtTheSamePositionPutsIt)
{
    const struct
    {
        int viewMode;
        double areaRotation;
        bool pipe;
    } cases[] = {{0, 0.0, false}, {0, 10.0, false}, {3, 0.0, false}, {0, 0.0, true}, {0, 90.0, true}, {3, 0.0, true}};
    for (const auto& c : cases) {
        commit([&] {
            config().encoders().encodingAreaRotation.setValue(datatype::Angle(c.areaRotation));
            config().part().partGeometry.setValue(
                config::PartGeometryValue(c.pipe ? enums::Part::Geometry::OUTSIDE_PIPE : enums::Part::Geometry::PLATE));
        });
        // Both assemblies must start from the same encoder position; the case before left it at
        // (-25, 30).
        session().encoderPos.setActualPositions(0, 0);
        ProbeVTK moved(ProbeName, FileId, false);
        ProbeVTK rebuilt(ProbeName, FileId, false);
        for (ProbeVTK* assembly : {&moved, &rebuilt}) {
            assembly->setViewMode(c.viewMode);
            ASSERT_TRUE(assembly->refresh());
        }
        // The second position is reached from the first and not from zero. It shows that a move
        // replaces the one before it instead of adding to it.
        for (const auto& at : {std::pair<double, double>(40, 12), std::pair<double, double>(-25, 30)}) {
            session().encoderPos.setActualPositions(at.first, at.second);
            QCoreApplication::processEvents();
            ASSERT_TRUE(moved.movePending());
            ASSERT_TRUE(moved.prePaint());
            // Both assemblies receive the same position, but this one goes through a full refresh
            // and so serves as the reference for the moved one.
            ASSERT_TRUE(rebuilt.refresh());
            const std::string what = std::string(c.pipe ? "pipe" : "plate") + " mode " + std::to_string(c.viewMode) +
                                     " rotation " + std::to_string(c.areaRotation);
            // On a pipe the move turns the probe round its axis.
            if (c.pipe)
                expectDrawnAtTheSamePoints(moved, rebuilt, what);
            else
                expectDrawnAlike(moved, rebuilt, what);
        }
    }
}

TEST_F(SampleProbe, ARefreshAfterAnEncoderMoveDrawsTheGuidesAtTheNewPositionOnly)
{
    ProbeVTK moved(ProbeName, FileId, false);
    ASSERT_TRUE(moved.refresh());
    session().encoderPos.setActualPositions(40, 12);
    QCoreApplication::processEvents();
    ASSERT_TRUE(moved.prePaint());
    // Any full refresh: a display option, the wedge position, the scan's beams.
    ASSERT_TRUE(moved.refresh());
    // Built after the move, so it has no earlier shift that could linger in its guides.
    ProbeVTK rebuilt(ProbeName, FileId, false);
    ASSERT_TRUE(rebuilt.refresh());
    double scan = 0, index = 0;
    {
        param::Transaction guard;
        scan = session().encoderPos.scanAxisRounded.get().value();
        index = session().encoderPos.indexAxisRounded.get().value();
    }
    const Point3f placed = placedAt();
    // The offset guide runs along x from the datum's line to the probe, at the probe's scan position.
    double b[6];
    moved.actorAt(2)->GetBounds(b);
    const double x = double(placed.x()), z = double(placed.z());
    // For a probe placed at x = 10 and an index position of 12, the guide must span 12 to 22. If
    // the refresh built the index into the points and the actor still carried its old shift, it
    // would span 24 to 34.
    EXPECT_NEAR(b[0], std::min(0.0, x) + index, 1e-3) << "from the datum's line, moved by the index position";
    EXPECT_NEAR(b[1], std::max(0.0, x) + index, 1e-3) << "to the probe";
    EXPECT_NEAR(b[4], std::min(0.0, z) - scan, 1e-3) << "at the scan position, not that plus the last move";
    EXPECT_NEAR(b[5], std::max(0.0, z) - scan, 1e-3);
    expectDrawnAlike(moved, rebuilt, "refreshed after the move");
}

TEST_F(SampleProbe, APaintWhileTheEncoderMovesRunsThePendingRefreshesBelowTheProbe)
{
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.refresh());
    ASSERT_GT(assembly.scanCount(), 0);
    QSignalSpy gateRebuilt(assembly.gate(0), &ObjectVTK::transformationApplied);
    for (double scan : {10.0, 20.0, 30.0}) {
        gateRebuilt.clear();
        session().encoderPos.setActualPositions(scan, 0);
        QCoreApplication::processEvents();
        ASSERT_TRUE(assembly.movePending());
        assembly.gate(0)->slotRefresh();
        // Cleared once more so that the count holds just what the paint below sets off, not
        // signals from the encoder move or from slotRefresh.
        gateRebuilt.clear();
        EXPECT_TRUE(assembly.prePaint());
        // The gate has nothing pending any more, hence false: the paint of the assembly has run
        // the child's refresh although a move was waiting too. Three positions in a row stand for
        // an encoder that keeps moving.
        EXPECT_FALSE(assembly.gate(0)->prePaint()) << "the gate's refresh ran in the probe's paint at " << scan;
        EXPECT_GE(gateRebuilt.count(), 1) << scan;
    }
}

TEST_F(SampleProbe, GuidesTurnByTheLastEncodingAreaRotationOnly)
{
    ProbeVTK assembly(ProbeName, FileId, false);
    // Two turns in succession tell replacing from adding: the guides must end at -30, where added
    // turns would give -40.
    for (double rotation : {10.0, 30.0}) {
        commit([&] { config().encoders().encodingAreaRotation.setValue(datatype::Angle(rotation)); });
        ASSERT_TRUE(assembly.refresh());
    }
    EXPECT_DOUBLE_EQ(assembly.guideRotation(), -30.0);
    for (int i : {2, 3}) {
        // VTK gives the orientation as angles about x, y and z in degrees, so index 1 is the turn
        // about the vertical axis of the scene.
        const double* o = assembly.actorAt(i)->GetOrientation();
        EXPECT_NEAR(o[1], -30.0, 1e-6) << i;
    }
}

// A single-element probe on an angle wedge on a 300 mm outside pipe, 25 mm thick, whose weld runs along it, the
// probe across the axis: the pipe's axis runs along z, 150 mm below the datum.
class ProbeOnAPipe : public ::testing::Test
{
protected:
    ProbeOnAPipe()
        : open(FileId, QString())
    {
        config::test::setUp(config(), {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
        // Part, wedge, probe and scan change in one transaction, so they are validated together
        // and not in half-changed combinations.
        param::Transaction guard;
        probeName = config().probes()[0u]->objectName();
        config::Part& part = config().part();
        part.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(datatype::Length(300));
        part.thickness.setValue(datatype::Length(25));
        part.weld()->direction.setValue(config::WeldDirectionValue(enums::Weld::Direction::AXIAL));
        probe()->frequency.setValue(datatype::Frequency(5e6));
        probe()->elementSizeDim1->setValue(datatype::Length(10));
        probe()->shape.setValue(config::ProbeShapeValue(enums::Probe::Shape::CIRCULAR));
        probe()->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
        probe()->wedge()->lwVelocity.setValue(datatype::Velocity(2.33));
        probe()->wedge()->cutAngle.setValue(datatype::Angle(10));
        probe()->wedgePos->rotationZ.setValue(datatype::Angle(90));
        config::Scan* scan = config().scans()[0u];
        scan->waveMode.setValue(config::Scan::WaveMode::TType(enums::WaveMode::LW_VELOCITY));
        scan->startPath.setValue(datatype::TravelLength(0));
        scan->rangePath.setValue(datatype::TravelLength(60));
        // A constructor cannot use ASSERT, which returns from the function, so failures are
        // recorded with EXPECT. The scan is then asked for its own validity, since an invalid one
        // would leave entryPoint without a beam.
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        param::Transaction check;
        QString reason = QStringLiteral("");
        EXPECT_TRUE(scan->isValid(reason)) << reason.toStdString();
    }
    config::Config& config() const { return open.file->config(); }
    config::Probe* probe() const { return config().probes()[0u]; }
    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(open.file->session());
    }
    template <class Change>
    void commit(Change change) const
    {
        param::Transaction guard;
        change();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    void turnArea(double turn) const
    {
        commit([&] { config().encoders().encodingAreaRotation.setValue(datatype::Angle(turn)); });
    }
    // Rounded by the session as the assembly reads them.
    void encoderAt(double scan, double index) const
    {
        // The position is absolute and replaces the last one. Handling the events afterwards lets
        // the assemblies take note of it, which sets movePending.
        session().encoderPos.setActualPositions(scan, index);
        QCoreApplication::processEvents();
    }
    // The axis passes through x = 0, y = -150, so the datum itself is 150 away, on the pipe's
    // face. The z coordinate plays no part, which limits this to a pipe whose axis runs along z.
    static double fromAxis(const Point3f& p) { return std::hypot(double(p.x()), double(p.y()) + 150.0); }
    // Where the assembly draws the point where its first beam enters the part.
    static Point3f entryPoint(const ProbeVTK& assembly)
    {
        const ScanVTK& beams = *assembly.scan(0);
        // The failure is recorded here because the fallback would hide it: the origin returned
        // lies exactly 150 from the axis and would pass the distance checks.
        if (beams.virtualBeamCount() < 1 || beams.virtualBeam(0).points.isEmpty()) {
            ADD_FAILURE() << "no beam drawn";
            return Point3f::Zero();
        }
        const Point3f p = beams.virtualBeam(0).points.at(0).point;
        FocalLawsVTK& rays = *beams.focalLaws();
        const double in[3] = {double(p.x()), double(p.y()), double(p.z())};
        double own[4] = {0.0, 0.0, 0.0, 1.0};
        // The beam's point goes through the two steps that bring its rays on screen: first the
        // transform of the ray geometry, then the actor's matrix, which holds the shift of an
        // encoder move. TransformPoint writes three numbers and leaves the 1 in the fourth place
        // for MultiplyPoint.
        rays.transformAt(0)->TransformPoint(in, own);
        double w[4];
        rays.actorAt(0)->GetMatrix()->MultiplyPoint(own, w);
        return Point3f(float(w[0]), float(w[1]), float(w[2]));
    }
    // The end of the axial guide at the probe, as drawn.
    static Point3f guideEnd(const ProbeVTK& assembly)
    {
        // On a pipe the guide has two points, and the second is the end at the probe. The actor's
        // matrix adds the moves made since the points were built.
        const Point3f end = pointOf(assembly.guidePoints(), 1);
        const double in[4] = {double(end.x()), double(end.y()), double(end.z()), 1.0};
        double w[4];
        assembly.actorAt(3)->GetMatrix()->MultiplyPoint(in, w);
        return Point3f(float(w[0]), float(w[1]), float(w[2]));
    }

    const config::test::OpenFile open;
    QString probeName;
};

TEST_F(ProbeOnAPipe, AnIndexMoveTurnsTheProbeRoundThePipeAsTheWedgesIndexOffsetDoes)
{
    ProbeVTK byEncoder(probeName, FileId, false);
    encoderAt(0, 40);
    ASSERT_TRUE(byEncoder.refresh());
    const Point3f marker = byEncoder.markerCentre();
    const Point3f entry = entryPoint(byEncoder);
    EXPECT_NEAR(fromAxis(marker), 150.0, 0.005) << "the probe on the pipe's face";
    EXPECT_NEAR(fromAxis(entry), 150.0, 0.005) << "its beam entering at the face";
    // 40 mm along the face of a radius of 150 is an angle of 40 / 150 = 0.267 rad. That puts the
    // marker at x = 39.53 and about 5.3 below the datum; a straight shift would give x = 40 and
    // lift it off the face.
    EXPECT_NEAR(double(marker.x()), 150.0 * std::sin(40.0 / 150.0), 0.005) << "40 mm round, not 40 mm across";

    // The encoder goes back to zero so that the second assembly owes its position to the index
    // offset alone.
    encoderAt(0, 0);
    commit([&] { probe()->wedgePos->indexOffset.setValue(datatype::Position(40)); });
    ProbeVTK byOffset(probeName, FileId, false);
    ASSERT_TRUE(byOffset.refresh());
    EXPECT_TRUE(near(byOffset.markerCentre(), marker, 1e-3f));
    EXPECT_TRUE(near(entryPoint(byOffset), entry, 1e-3f));
}

TEST_F(ProbeOnAPipe, EncoderMovesKeepTheProbeOnThePipeInEveryTurnOfTheArea)
{
    // Each position differs from the one before it, and the first from (0, 0), so that every step
    // has a move pending to assert. They change one axis, then the other, then both.
    const std::pair<double, double> positions[] = {{0, 40}, {60, 40}, {60, -25}, {-30, 120}, {200, 0}};
    for (double turn : {0.0, 90.0, 180.0, 270.0}) {
        turnArea(turn);
        // Without this the last position of the turn before, 200 along the scan, would be built
        // into the new assembly and into the distance taken from it.
        encoderAt(0, 0);
        ProbeVTK assembly(probeName, FileId, false);
        ASSERT_TRUE(assembly.refresh());
        // The reference for this turn. The entry point is tied to the pipe's face for 0 and 180
        // degrees alone; for 90 and 270 the test asks just that the moves leave the distance
        // unchanged.
        const double entryAtOrigin = fromAxis(entryPoint(assembly));
        if (turn == 0.0 || turn == 180.0)
            EXPECT_NEAR(entryAtOrigin, 150.0, 0.005) << turn;
        for (const auto& [scan, index] : positions) {
            const std::string where =
                "turn " + std::to_string(int(turn)) + " at " + std::to_string(scan) + ", " + std::to_string(index);
            encoderAt(scan, index);
            ASSERT_TRUE(assembly.movePending()) << where;
            ASSERT_TRUE(assembly.prePaint()) << where;
            const Point3f marker = assembly.markerCentre();
            EXPECT_NEAR(fromAxis(marker), 150.0, 0.005) << where;
            // Compared with the position itself and not with the last marker, so an error that
            // builds up from move to move would show.
            EXPECT_NEAR(double(marker.z()), -scan, 0.005) << where << ": a scan move runs along the axis";
            EXPECT_NEAR(fromAxis(entryPoint(assembly)), entryAtOrigin, 0.005) << where;
            EXPECT_TRUE(near(guideEnd(assembly), marker, 1e-3f)) << where << ": the axial guide ends at the probe";
            // The number stays 30 straight above the marker in the scene; it does not swing out
            // with the probe as it goes round.
            EXPECT_NEAR(double(point(assembly.numberActor()->GetPosition()).y() - marker.y()), 30.0, 1e-3) << where;
        }
    }
}

TEST_F(ProbeOnAPipe, UnderACircumferentialWeldTheScanMoveTurnsRoundAndTheIndexMoveRunsAlong)
{
    commit([&] {
        config().part().weld()->direction.setValue(config::WeldDirectionValue(enums::Weld::Direction::CIRCUMFERENCE));
    });
    ProbeVTK assembly(probeName, FileId, false);
    ASSERT_TRUE(assembly.refresh());
    for (const auto& [scan, index] : {std::pair<double, double>(40, 0), std::pair<double, double>(-60, 25)}) {
        encoderAt(scan, index);
        ASSERT_TRUE(assembly.prePaint());
        const Point3f marker = assembly.markerCentre();
        // The axis along x.
        EXPECT_NEAR(std::hypot(double(marker.z()), double(marker.y()) + 150.0), 150.0, 0.005) << scan;
        // The roles are exchanged: a scan position of 40 gives z = -150 * sin(40 / 150) = -39.53,
        // and the index position goes straight into x.
        EXPECT_NEAR(double(marker.z()), -150.0 * std::sin(scan / 150.0), 0.005) << scan;
        EXPECT_NEAR(double(marker.x()), index, 0.005) << scan;
    }
}

TEST_F(SampleProbe, StandaloneProbeStaysInItsFrameWithNumberAndGuidesHidden)
{
    // An offset of 40 that a standalone probe must not follow; an assembly in the part's frame
    // would be shifted by it.
    commit([&] { config().encoders().encodingAreaCenterLineOffset.setValue(datatype::Position(40)); });
    ProbeVTK assembly(ProbeName, FileId, true);
    ASSERT_TRUE(assembly.prePaint());
    EXPECT_EQ(assembly.rotation(), Point3f::Zero());
    EXPECT_EQ(assembly.position(), Point3f::Zero());
    double c[3];
    assembly.markerSource()->GetCenter(c);
    // The marker as shown equals the centre of its source, which means that no actor transform is
    // in effect.
    EXPECT_TRUE(near(assembly.markerCentre(), point(c), 1e-4f));
    EXPECT_FALSE(assembly.numberActor()->GetVisibility());
    EXPECT_FALSE(assembly.actorAt(2)->GetVisibility());
    EXPECT_FALSE(assembly.actorAt(3)->GetVisibility());
}

TEST_F(SampleProbe, ANewWedgeKindAsksOnceForANewAssembly)
{
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.prePaint());
    commit([&] { probe()->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::FLAT)); });
    QSignalSpy corrupted(&assembly, &ObjectVTK::objectCorrupted);
    const Point3f before = pointOf(assembly.guidePoints(), 3);
    // The refresh notices the new type but leaves the assembly as it was: the kind stays 1 and the
    // guide keeps its points. It just asks through objectCorrupted, and whoever owns the assembly
    // has to build a new one.
    ASSERT_TRUE(assembly.refresh());
    EXPECT_EQ(corrupted.count(), 1);
    EXPECT_EQ(assembly.wedgeKind(), 1);
    EXPECT_TRUE(near(pointOf(assembly.guidePoints(), 3), before));

    ProbeVTK rebuilt(ProbeName, FileId, false);
    QSignalSpy again(&rebuilt, &ObjectVTK::objectCorrupted);
    // An assembly built on the flat wedge agrees with the configuration, so refreshing it must not
    // ask again; otherwise its owner would rebuild without end.
    ASSERT_TRUE(rebuilt.refresh());
    EXPECT_EQ(again.count(), 0);
    EXPECT_EQ(rebuilt.wedgeKind(), 7);
}

TEST_F(SampleProbe, ALostWedgeAsksOnceThenTheRebuiltAssemblyHasNoneAndLogsItAtEachRefresh)
{
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_TRUE(assembly.prePaint());
    ASSERT_NE(assembly.wedgeKind(), 0);
    // Held open: the probe without its wedge stays as long as the test needs it.
    param::Transaction guard;
    probe()->wedgeHolder->removeChild(probe()->wedge());
    QSignalSpy corrupted(&assembly, &ObjectVTK::objectCorrupted);
    assembly.refresh();
    EXPECT_EQ(corrupted.count(), 1);

    zor::test::ErrorLog log;
    ProbeVTK rebuilt(ProbeName, FileId, false);
    EXPECT_EQ(rebuilt.wedgeKind(), 0);
    EXPECT_EQ(rebuilt.wedge(), nullptr);
    // Empties the first log of what building without a wedge has written, so the second log starts
    // with the two refreshes.
    log.take();
    zor::test::ErrorLog refreshes;
    QSignalSpy again(&rebuilt, &ObjectVTK::objectCorrupted);
    rebuilt.refresh();
    rebuilt.refresh();
    EXPECT_EQ(again.count(), 0);
    const std::string out = refreshes.take();
    std::size_t count = 0;
    // Searching on from one place after each hit counts the separate messages: one for each of the
    // two refreshes.
    for (std::size_t at = out.find("ProbeVTK::createFrom no Wedge"); at != std::string::npos;
         at = out.find("ProbeVTK::createFrom no Wedge", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << out;
}

TEST_F(SampleProbe, MissingProbeIsLoggedAndNumberedZero)
{
    zor::test::ErrorLog log;
    ProbeVTK assembly(QStringLiteral("nowhere"), FileId, false);
    // An unknown name still gives an assembly that can be used: no scans, no wedge and the number
    // 0. The failures are found in the log, two from building it and one from the paint.
    EXPECT_EQ(assembly.scanCount(), 0);
    EXPECT_EQ(assembly.wedge(), nullptr);
    auto* text = vtkVectorText::SafeDownCast(assembly.numberActor()->GetMapper()->GetInputAlgorithm());
    EXPECT_STREQ(text->GetText(), "0");
    assembly.prePaint();
    const std::string out = log.take();
    EXPECT_NE(out.find("ProbeVTK::createWedge failed... "), std::string::npos) << out;
    EXPECT_NE(out.find("ProbeVTK::ProbeVTK failed... "), std::string::npos) << out;
    EXPECT_NE(out.find("ProbeVTK::createFrom failed... "), std::string::npos) << out;
}

TEST_F(SampleProbe, SelectionAndDisplayOptionsReachOnlySelectedScans)
{
    pitchCatchOnTheProbe();
    ProbeVTK assembly(ProbeName, FileId, false);
    ASSERT_EQ(assembly.scanCount(), 2);
    // Each side's own children.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(assembly.gate(i), assembly.scan(i)->gate());
        EXPECT_EQ(assembly.nearFieldWindow(i), assembly.scan(i)->nearFieldWindow());
        EXPECT_EQ(assembly.scanWindow(i), assembly.scan(i)->scanWindow());
    }
    EXPECT_NE(assembly.gate(0), assembly.gate(1));
    // Leaves the transmitting side as the one selected scan, with focal law 7, so that a setting
    // that reaches the wrong side shows on entry 0.
    assembly.hideAllScans();
    assembly.showScan(1, 7);
    EXPECT_FALSE(assembly.isScanSelected(0));
    EXPECT_TRUE(assembly.isScanSelected(1));
    EXPECT_EQ(assembly.scan(1)->currentFocalLaw(), 7);
    EXPECT_EQ(assembly.firstSelectedScan(), 1);
    // Showing the probe shows its own actors, not the other side's beams.
    for (bool probeShown : {true, false}) {
        assembly.setDisplayOptions(probeShown, true, true, true, true, true, true);
        EXPECT_EQ(assembly.markerActor()->GetVisibility() != 0, probeShown);
        for (const vtkSmartPointer<vtkActor>& actor : assembly.scan(0)->actors())
            EXPECT_FALSE(actor->GetVisibility()) << "the scan not chosen, probe shown " << probeShown;
        const QList<vtkSmartPointer<vtkActor>> chosen = assembly.scan(1)->actors();
        EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(),
                                [](const vtkSmartPointer<vtkActor>& a) { return a->GetVisibility() != 0; }));
    }
    // Set on the unselected side directly, so that the options below, which turn the near field
    // off, would change it if they reached that side.
    assembly.scan(0)->setNearFieldVisible(true);
    assembly.setDisplayOptions(false, false, true, false, true, false, true);
    // The assembly counts as visible although the probe itself is hidden, because some of the
    // other options are still on.
    EXPECT_TRUE(assembly.isAssemblyVisible());
    EXPECT_FALSE(assembly.scan(1)->isNearFieldVisible());
    EXPECT_TRUE(assembly.scan(0)->isNearFieldVisible());
    EXPECT_FALSE(assembly.scan(1)->areFocalLawsVisible());
    EXPECT_FALSE(assembly.markerActor()->GetVisibility());
    // Unlike the display options, the divergence coefficient, the focal law and the view mode are
    // not limited to the selected scan.
    assembly.setBeamDivergenceCoefficient(3);
    EXPECT_EQ(assembly.scan(0)->divergenceCoefficient(), 3);
    assembly.setCurrentFocalLaw(12);
    EXPECT_EQ(assembly.scan(0)->currentFocalLaw(), 12);
    assembly.setDisplayOptions(false, false, false, false, false, false, false);
    EXPECT_FALSE(assembly.isAssemblyVisible());
    assembly.setViewMode(4);
    EXPECT_EQ(assembly.wedge()->viewMode(), 4);
    EXPECT_EQ(assembly.scan(1)->viewMode(), 4);
}

// The labels read where the marker shows; the marker is put there directly.
class ProbeLabels : public SampleProbe
{
protected:
    ProbeLabels()
        : assembly(ProbeName, FileId, false)
    {
        // Clears the placement from the actors, so the point given to markerAt is the one the
        // labels measure to. Without it the sample's placement would be added to it.
        assembly.resetActorTransforms();
    }
    void markerAt(const Point3f& c) { assembly.markerSource()->SetCenter(double(c.x()), double(c.y()), double(c.z())); }
    MeasurementsVTK& labels() { return *assembly.measurements(); }
    std::string textOf(int i) { return labels().textSource(i)->GetText(); }
    bool shown(int i) { return labels().labelActor(i)->GetVisibility(); }

    ProbeVTK assembly;
};

TEST_F(ProbeLabels, DatumOffsetsOnAPlateReadBothDistances)
{
    assembly.setViewMode(3);
    // The height of 12 must not enter either reading: label 0 takes the 25 along x and label 1 the
    // 40 along z. The second is drawn at the marker's height, from (25, 12, 0) to (25, 12, -40).
    markerAt(Point3f(25, 12, -40));
    assembly.createMeasurements();
    ASSERT_TRUE(shown(0));
    ASSERT_TRUE(shown(1));
    EXPECT_EQ(textOf(0), "25.00");
    EXPECT_EQ(textOf(1), "40.00");
    MeasureGuideLineVTK* across = labels().guideLine(0);
    EXPECT_TRUE(near(point(across->leader1()->GetPoint1()), Point3f(0, 0, 0)));
    EXPECT_TRUE(near(point(across->leader2()->GetPoint1()), Point3f(25, 0, 0)));
    MeasureGuideLineVTK* along = labels().guideLine(1);
    EXPECT_TRUE(near(point(along->leader1()->GetPoint1()), Point3f(25, 12, 0)));
    EXPECT_TRUE(near(point(along->leader2()->GetPoint1()), Point3f(25, 12, -40)));
}

TEST_F(ProbeLabels, ZeroOffsetHidesItsLabelButStandaloneKeepsBoth)
{
    assembly.setViewMode(3);
    markerAt(Point3f(0, 12, -40));
    assembly.createMeasurements();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    markerAt(Point3f(25, 12, 0));
    assembly.createMeasurements();
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    // A standalone probe leaves the labels as they were. With x = 0 the plate's rule would hide
    // label 0 and show label 1; they keep the state of the call before, which is the opposite.
    assembly.setStandalone(true);
    markerAt(Point3f(0, 12, -40));
    assembly.createMeasurements();
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
}

TEST_F(ProbeLabels, ModeZeroHidesAndEmitsNothingOtherModesEmit)
{
    markerAt(Point3f(25, 12, -40));
    QSignalSpy applied(labels().labelActor(0) ? static_cast<ObjectVTK*>(&labels()) : nullptr,
                       &ObjectVTK::transformationApplied);
    assembly.setViewMode(0);
    assembly.createMeasurements();
    EXPECT_EQ(applied.count(), 0);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    for (int mode : {3, 5, 4}) {
        assembly.setViewMode(mode);
        assembly.createMeasurements();
    }
    // One signal for each of the modes 3, 5 and 4. Mode 4 still announces a change although it
    // hides both labels, while mode 0 stays silent.
    EXPECT_EQ(applied.count(), 3);
    // Mode 4 hides both.
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
}

TEST_F(ProbeLabels, SurfaceDistanceReadsFromTheDatumToTheProbe)
{
    assembly.setViewMode(5);
    // The distance is taken across x and height: the root of 30 * 30 + 40 * 40 is 50. The -10
    // along z is left out; with it the label would read 50.99.
    markerAt(Point3f(30, 40, -10));
    assembly.createMeasurements();
    ASSERT_TRUE(shown(0));
    EXPECT_EQ(textOf(0), "50.00");
    EXPECT_FALSE(shown(1));
}

// The wedge view's probe-to-edge label as the view builds it: the probe alone, in its frame, in mode 1.
struct EdgeLabel
{
    bool shown = false;
    std::string text;
    Point3f from = Point3f::Zero();
    Point3f to = Point3f::Zero();
};

EdgeLabel wedgeViewLabel(const QString& probeName)
{
    ProbeVTK assembly(probeName, FileId, true);
    assembly.setViewMode(1);
    EdgeLabel label;
    // A refresh that fails returns the default label with shown false, so the caller stops at its
    // first check instead of comparing texts.
    if (!assembly.refresh())
        return label;
    MeasurementsVTK& labels = *assembly.measurements();
    label.shown = labels.labelActor(0)->GetVisibility();
    // Copied into a string, since the text source goes away with the assembly at the end of this
    // function.
    label.text = labels.textSource(0)->GetText();
    label.from = point(labels.guideLine(0)->leader1()->GetPoint1());
    label.to = point(labels.guideLine(0)->leader2()->GetPoint1());
    return label;
}

// On the contact plane, the foot of the middle of the probe's elements (the mean of all their corners) and the
// point of the wedge's front face straight ahead of it, in the probe's frame.
void expectProbeToEdgeLabel(const config::Probe& probe, const std::string& what)
{
    double length = 0;
    math::Point3d middle = math::Point3d::Zero();
    {
        param::Transaction guard;
        length = probe.wedge()->length.get().value();
        const flc::ProbeWedge3D& geometry = probe.flcProbeWedge3D->get();
        ASSERT_FALSE(geometry.elements.isEmpty()) << what;
        // Each corner adds its share of the mean, four corners to an element, so no division is
        // left for the end. With one element whose corners have x of 2, 4, 4 and 2 the middle is
        // 3.
        for (const flc::ElementGeometry& e : geometry.elements)
            for (const math::Point3d& corner : e.corners)
                middle += corner / double(4 * geometry.elements.size());
    }
    // The height is dropped to the contact plane at 0 and y changes its sign on the way into the
    // scene.
    const Point3f foot(float(middle.x()), 0.0f, float(-middle.y()));
    ASSERT_GT(length - middle.x(), 1.0) << what << ": the probe sits behind the front face";
    const EdgeLabel label = wedgeViewLabel(probe.objectName());
    ASSERT_TRUE(label.shown) << what;
    EXPECT_TRUE(near(label.from, foot, 1e-3f)) << what;
    EXPECT_TRUE(near(label.to, Point3f(float(length), 0.0f, foot.z()), 1e-3f)) << what << ": on the front edge";
    // With a wedge 60 long and the middle at 22.5 the label would have to read 37.50.
    EXPECT_EQ(label.text, QString::number(length - middle.x(), 'f', 2).toStdString()) << what;
}

TEST_F(SampleProbe, TheWedgeViewMeasuresFromTheMiddleOfTheElementRowToTheFrontEdge)
{
    expectProbeToEdgeLabel(*probe(), "the sample's array");
}

// A mono probe's label reads where its beam leaves the wedge: the exit point, which the wedge's X Offset places
// that far behind the front edge, whatever the probe's height over it.
TEST(ProbeAssembly, TheWedgeViewMeasuresAMonoProbeFromItsExitPointAsItsXOffsetReads)
{
    const config::test::OpenFile open(FileId, QString());
    i3d::test::setUpTofdPair(open.file->config());
    const struct
    {
        double cutAngle; // 0 keeps the pair's own wedge
        double xOffset;
    } cases[] = {{0, 0}, {20, 12.5}};
    // The first case keeps the pair's wedge and the X Offset it came with; the second sets a cut
    // of 20 degrees and then types an offset of 12.5.
    for (const auto& c : cases) {
        config::Probe* probe = nullptr;
        double length = 0, xOffset = 0;
        {
            param::Transaction guard;
            probe = open.file->config().probes()[0u];
            if (c.cutAngle > 0)
                probe->wedge()->cutAngle.setValue(datatype::Angle(c.cutAngle));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        if (c.cutAngle > 0) {
            // The exit point the user types: the wedge's seat of the probe follows it.
            param::Transaction guard;
            // Goes into a transaction of its own, after the new cut angle has been committed, so
            // the offset is applied to the wedge as already cut.
            probe->wedge()->xOffset.setValue(datatype::Length(c.xOffset));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        {
            param::Transaction guard;
            length = probe->wedge()->length.get().value();
            // Read back from the wedge and not from the table, since the first case has no offset
            // of its own to compare with.
            xOffset = probe->wedge()->xOffset.get().value();
        }
        const std::string what = "cut " + std::to_string(c.cutAngle);
        ASSERT_GT(xOffset, 1.0) << what;
        const EdgeLabel label = wedgeViewLabel(probe->objectName());
        ASSERT_TRUE(label.shown) << what;
        EXPECT_EQ(label.text, QString::number(xOffset, 'f', 2).toStdString()) << what;
        EXPECT_NEAR(double(label.to.x()), length, 1e-3) << what << ": on the front edge";
        // With an offset of 12.5 the label starts 12.5 behind the front edge, at length - 12.5,
        // and its text repeats the offset itself.
        EXPECT_NEAR(double(label.from.x()), length - xOffset, 5e-3) << what << ": from the exit point";
        EXPECT_NEAR(double(label.from.y()), 0.0, 1e-4) << what << ": on the contact face";
    }
}

TEST_F(SampleProbe, WedgeEdgeModeMakesNoLabelForAnArrayOnAFlatWedge)
{
    commit([&] { probe()->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::FLAT)); });
    ProbeVTK assembly(ProbeName, FileId, false);
    assembly.setViewMode(1);
    assembly.prePaint();
    // Asked for once more after the paint, so the hidden label is the outcome of a measurement in
    // mode 1 and not of one that has not run.
    assembly.createMeasurements();
    EXPECT_FALSE(assembly.measurements()->labelActor(0)->GetVisibility());
}

TEST_F(ProbeLabels, AUnitChangeRereadsTheLabelsInInchesWithThreeDecimals)
{
    assembly.setViewMode(3);
    markerAt(Point3f(25, 12, -40));
    assembly.createMeasurements();
    ASSERT_EQ(textOf(0), "25.00");
    // The unit belongs to the preferences shared through instance(), not to the open file, so the
    // test has to set it back to metric itself.
    const auto setImperial = [](bool on) {
        param::Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(param::Prefs::UnitSystem::TType(
            on ? enums::Prefs::UnitSystem::IMPERIAL : enums::Prefs::UnitSystem::METRIC));
        guard.validateAndCommitOrCancel();
    };
    setImperial(true);
    QCoreApplication::processEvents();
    // 25 / 25.4 is 0.984 and 40 / 25.4 is 1.575. createMeasurements is not called again here: the
    // assembly has to react to the change of unit by itself once the events are handled.
    EXPECT_EQ(textOf(0), "0.984");
    EXPECT_EQ(textOf(1), "1.575");
    setImperial(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf(0), "25.00");
    EXPECT_EQ(textOf(1), "40.00");
}

} // namespace

namespace {

// The setting outlives the test that makes it, so each call with true needs a later one with
// false.
void useInches(bool on)
{
    param::Transaction guard;
    param::Prefs::instance()->unitSystem()->setValue(
        param::Prefs::UnitSystem::TType(on ? enums::Prefs::UnitSystem::IMPERIAL : enums::Prefs::UnitSystem::METRIC));
    guard.validateAndCommitOrCancel();
}

int highlightedElements(const ElementsVTK& elements)
{
    // An element shown in both banks counts once, so the result can be compared with the size of
    // one aperture.
    return int(std::count_if(elements.elements().begin(), elements.elements().end(),
                             [](const ElementsVTK::Element& e) { return e.firstBankShown || e.secondBankShown; }));
}

TEST_F(SampleProbe, APitchCatchScanOnOneProbeHighlightsItsApertureInBothBanks)
{
    pitchCatchOnTheProbe();
    ProbeVTK assembly(ProbeName, FileId, false);
    // Chosen before the refresh, which is what marks the law's elements in the two banks.
    assembly.setCurrentFocalLaw(15);
    ASSERT_TRUE(assembly.refresh());
    ASSERT_EQ(assembly.scanCount(), 2);
    ASSERT_NE(assembly.isTransmitSide(0), assembly.isTransmitSide(1));
    int first = 0, second = 0;
    for (const ElementsVTK::Element& e : assembly.elements()->elements()) {
        first += e.firstBankShown;
        second += e.secondBankShown;
    }
    const ScanVTK& beams = *assembly.scan(0);
    // Both ends belong to the aperture, hence the added 1: elements 15 to 30 are 16. The check
    // that it exceeds 1 keeps the lone first element marked by a fresh layout from passing for an
    // aperture.
    const int aperture = beams.lastShownElement(15) - beams.firstShownElement(15) + 1;
    ASSERT_GT(aperture, 1);
    EXPECT_EQ(first, aperture) << "the receiving side";
    EXPECT_EQ(second, aperture) << "the transmitting side, the same elements";
}

TEST_F(SampleProbe, AChangeOfUnitsKeepsTheActiveApertureAndReadsTheScansLabelsInTheNewUnit)
{
    ProbeVTK assembly(ProbeName, FileId, false);
    assembly.setViewMode(4);
    assembly.setCurrentFocalLaw(15);
    ASSERT_TRUE(assembly.refresh());
    ASSERT_GT(assembly.scanCount(), 0);
    ScanVTK& beams = *assembly.scan(0);
    // Read back from the scan, so that aperture, selected element and label are all taken from the
    // law actually shown.
    const int law = beams.currentFocalLaw();
    ASSERT_GE(law, 0);
    const int aperture = beams.lastShownElement(law) - beams.firstShownElement(law) + 1;
    ASSERT_GT(aperture, 1);
    ASSERT_EQ(highlightedElements(*assembly.elements()), aperture);
    // An element in both banks has a second box of 6 faces, so a change in this number after the
    // switch of units would reveal boxes added or lost.
    const vtkIdType faces = assembly.elements()->elementCells()->GetNumberOfCells();
    const int e = beams.focalLaws()->selectedElement();
    ASSERT_GE(e, 0);
    const ScanVTK::ElementRecord& element = beams.focalLawBeam(law).elements[std::size_t(e)];
    // The way from the element to the point where its ray meets the interface, in millimetres;
    // label 2 shows it with two decimals, or divided by 25.4 with three.
    const double path = double((element.elementPoint - element.interfacePoint).norm());
    ASSERT_TRUE(beams.measurements()->labelActor(2)->GetVisibility());
    ASSERT_EQ(std::string(beams.measurements()->textSource(2)->GetText()), QString::number(path, 'f', 2).toStdString());

    useInches(true);
    QCoreApplication::processEvents();
    // Reading the labels in a new unit must not cost the highlight: a rebuild that cleared the
    // states without marking the aperture again would give 0 here.
    EXPECT_EQ(highlightedElements(*assembly.elements()), aperture) << "the aperture stays highlighted";
    EXPECT_EQ(assembly.elements()->elementCells()->GetNumberOfCells(), faces);
    EXPECT_EQ(std::string(beams.measurements()->textSource(2)->GetText()),
              QString::number(path / 25.4, 'f', 3).toStdString())
        << "the element-to-entry label in inches";
    useInches(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(highlightedElements(*assembly.elements()), aperture);
    EXPECT_EQ(std::string(beams.measurements()->textSource(2)->GetText()), QString::number(path, 'f', 2).toStdString());
}

} // namespace
