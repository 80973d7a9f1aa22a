/*
 * Checks cursors, gates, boxes and annotation boxes of a session against one scan of a 10 mm
 * plate. The tests place points by instrument coordinates (sample and focal law) or by physical
 * ones (x, y, z), then read back the leaves, texts, links and log entries that follow from it. The
 * fixture opens a file, gives it a probe, a scan and a view, and the tests create cursors that
 * reach the scan through the name of that view. Parameters are read and written while a
 * Transaction is open, and where later values depend on changed settings the change is committed
 * first. Later tests cover peak ratings, cursor axes and box results.
 */
#include "support/ErrorLog.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/EncodersTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/scan/SoundPath.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "param/ValueChangedBreaker.h"
#include "ptwutils/lib/HLogger.h"
#include "session/AnnotationBox.h"
#include "session/AxisDescriptor.h"
#include "session/Box.h"
#include "session/Gate.h"
#include "session/LayoutId.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/SessionTestKit.h"
#include "session/view/OneScanView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor::session {
namespace {

using param::Transaction;

// Opened at Info level just before the calls under test. take() then hands back the logged text,
// which the tests search for the expected message, because these calls report failures in the log
// instead of throwing.
class CapturedErrors : public zor::test::ErrorLog
{
public:
    CapturedErrors()
        : zor::test::ErrorLog(HLogger::Info)
    {}
};

// Shared ground for the tests: one open file with one scan, and one view named "view1". Cursors
// made with the default owner resolve to this scan, and those given an unknown view name have
// none.
class CursorTest : public ::testing::Test
{
protected:
    // The probe and the scan are set up before the Transaction opens, because scanAt(config, 0)
    // needs a scan to exist. The thickness of 10 is what the back wall tests count on: a depth z
    // past the wall folds back to 2 * 10 - z.
    CursorTest()
        : open(QStringLiteral("cursorFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
        , session(test::sessionOf(*open.file))
    {
        config::test::setUp(config, {"config::Probe1d"}, {"config::SScan"});
        Transaction guard;
        scan = config::test::scanAt(config, 0);
        config.part().thickness.setValue(datatype::Length(10));
        view = new test::OneScanView(&session.views, QStringLiteral("view1"), scan);
    }
    // Cursors and annotations are removed first, while the view they name as owner still exists,
    // and the view goes last. The loops take one child at a time until each list is empty, so a
    // test may leave behind as many as it likes. The file closes after this body, when the members
    // are destroyed.
    ~CursorTest() override
    {
        Transaction guard;
        while (!session.cursors.children().isEmpty())
            session.cursors.removeChild();
        while (!session.annotations.children().isEmpty())
            session.annotations.removeChild();
        delete view;
    }

    // Creates a cursor of the given class in session.cursors, or in the list passed in. The list
    // is the parent, so callers keep a plain pointer and do not delete it; the fixture empties
    // both lists at the end. A layoutId of -1 asks for the next free number, as the test of
    // missing layout ids shows. The Transaction ends on return, before the caller opens its own.
    template <class Kind = Cursor>
    Kind* make(const QString& name, enums::CursorType::E type = enums::CursorType::CARTESIAN, int layoutId = -1,
               const QString& owner = QStringLiteral("view1"), CursorList* list = nullptr)
    {
        Transaction guard;
        return new Kind(list ? list : &session.cursors, name, layoutId, type, cursor::MoveProperties(), owner);
    }

    // Number of beams in the scan, so valid law indexes run from 0 to lawCount() - 1. It opens its
    // own Transaction and is called both with and without one already open, as are the helpers
    // after it.
    int lawCount()
    {
        Transaction guard;
        return scan->focalLawList.get().size();
    }
    // The stored count is unsigned. Converting it to int here lets callers subtract 1 and compare
    // with signed sample numbers without wrapping around.
    int sampleCount()
    {
        Transaction guard;
        return int(unsigned(scan->bucketsPerBeam.get().value()));
    }
    // The stored samples per millimetre of half path: the digitiser's time of flight.
    double samplesPerMm()
    {
        // perBucket() is the path in millimetres covered by one stored sample, so its inverse
        // turns a path into a sample: sample = (path - startPath()) * samplesPerMm(). With 0.05 mm
        // per sample this gives 20, and a path 2 mm past the start is sample 40.
        Transaction guard;
        return 1.0 / config::SoundPath::of(*scan).perBucket();
    }
    // The last stored sample inside the range: the digitiser's last few lie past it, where the beams end.
    int lastSampleOfTheRange()
    {
        Transaction guard;
        // The range in samples is rounded down so that the result never lies past its end: 10 mm
        // at 12.34 samples per mm is 123.4, hence sample 123. The minimum keeps it a valid index
        // when the range would reach beyond what is stored.
        const double range = scan->stopPath.get().value() - scan->startPath.get().value();
        return std::min(sampleCount() - 1, int(std::floor(range * samplesPerMm())));
    }
    double startPath()
    {
        Transaction guard;
        return scan->startPath.get().value();
    }

    // Must stay the first member. config and session are references obtained from open.file, and
    // members are initialised in the order of declaration, so moving it below them would read an
    // unopened file.
    const config::test::OpenFile open;
    config::Config& config;
    Session& session;
    config::Scan* scan = nullptr;
    test::OneScanView* view = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// Kinds and lists

TEST_F(CursorTest, eachKindHasItsClassPointCountAndLeadingCursorType)
{
    Cursor* cursor = make("c1");
    Gate* gate = make<Gate>("g1", enums::CursorType::GATE);
    Box* box = make<Box>("b1", enums::CursorType::BOX);
    // The expected defaults for each class. The gate is the one that starts locked in the scan
    // area, and the number of points is checked twice, as children of the list and as the value of
    // pointQty, since the two must agree.
    const struct
    {
        Cursor* cursor;
        int classType;
        int points;
        bool lockedInScanArea;
        const char* typeName;
    } cases[] = {{cursor, 0, 1, false, "session::Cursor"},
                 {gate, 1, 2, true, "session::Gate"},
                 {box, 2, 4, false, "session::Box"}};
    Transaction guard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(c.cursor->classType(), c.classType);
        EXPECT_EQ(c.cursor->typeName(), QLatin1String(c.typeName));
        EXPECT_EQ(c.cursor->point.children().size(), c.points);
        EXPECT_EQ(int(c.cursor->pointQty.get().value()), c.points);
        EXPECT_EQ(c.cursor->lockInScanArea.get().value(), c.lockedInScanArea);
        EXPECT_EQ(c.cursor->children().first()->objectName(), QStringLiteral("cursorType"));
        EXPECT_EQ(c.cursor->color.get().toString(), QStringLiteral("Orange"));
        EXPECT_TRUE(c.cursor->isAbsoluteTriggered.get().value());
        EXPECT_FALSE(c.cursor->wasPositioned.get().value());
        EXPECT_EQ(c.cursor->point.typeName(), QStringLiteral("param::IndexedParamListT<session::CursorPos>"));
    }
    // On a gate two leaves carry labels of its own: cursorWidth reads "Gate Width" and
    // isAbsoluteTriggered reads "Dual Polarity". The layout id keeps the cursor's label.
    EXPECT_EQ(gate->cursorWidth.uiNameShort(), QStringLiteral("Gate Width"));
    EXPECT_EQ(gate->isAbsoluteTriggered.uiNameShort(), QStringLiteral("Dual Polarity"));
    EXPECT_EQ(gate->layoutId.uiNameShort(), QStringLiteral("Cursor Layout ID"));
    EXPECT_EQ(gate->abs3dLength.helpString(), QStringLiteral("The distance between the 2 points."));
    EXPECT_EQ(gate->triggeredBy.get().toString(), QStringLiteral("Peak"));
}

TEST_F(CursorTest, aMissingLayoutIdTakesTheNextOfTheRunAndAGivenOneIsKept)
{
    // Draws a number from the run to have a starting mark. The checks ask for rising numbers and
    // not for exact ones, so they hold whatever else has drawn from the run before.
    const int before = nextLayoutId();
    Cursor* first = make("c1");
    Cursor* second = make("c2");
    Cursor* given = make("c3", enums::CursorType::CARTESIAN, 9000);
    EXPECT_GT(first->layoutIdValue(), before);
    EXPECT_GT(second->layoutIdValue(), first->layoutIdValue());
    EXPECT_EQ(given->layoutIdValue(), 9000);
}

TEST_F(CursorTest, pointQtyAddsAndDeletesPointsAndAMissingPointThrows)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    // Writing the quantity changes the list at once, within the same transaction: from one point
    // to three, then down to two. Points are dropped from the end, so index 1 stays usable and
    // index 2 is the first that throws.
    cursor->pointQty.setValue(BaseType<unsigned>(3));
    EXPECT_EQ(cursor->point.children().size(), 3);
    cursor->pointQty.setValue(BaseType<unsigned>(2));
    EXPECT_EQ(cursor->point.children().size(), 2);
    EXPECT_EQ(cursor->point[1u]->pointIndex(), 1);
    try {
        cursor->point[2u];
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("] out of bounds"))) << e.message().toStdString();
    }
}

TEST_F(CursorTest, theListFindsCursorsByLayoutIdAndByOwnerView)
{
    Cursor* a = make("a", enums::CursorType::CARTESIAN, 501);
    Cursor* other = make("b", enums::CursorType::CARTESIAN, 502, QStringLiteral("view2"));
    Cursor* c = make("c", enums::CursorType::CARTESIAN, 503);
    // A search by layout id covers the whole list whatever the owner view, while cursorsOfView()
    // filters by view name and keeps the order of creation, a before c. An unknown id throws
    // instead of giving a null pointer.
    EXPECT_EQ(session.cursors.findByLayoutId(502), other);
    EXPECT_EQ(session.cursors.cursorsOfView(QStringLiteral("view1")), (QList<Cursor*>{a, c}));
    EXPECT_EQ(session.cursors.cursorsOfView(QStringLiteral("view2")), (QList<Cursor*>{other}));
    try {
        session.cursors.findByLayoutId(77);
        FAIL() << "no exception";
    } catch (const param::ChildNotFoundException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("LayoutID 77 not found in CursorList"));
    }
}

TEST_F(CursorTest, theScanIsTheOwnerViewsAndAMissingViewThrows)
{
    Cursor* shown = make("c1");
    // Creating a cursor for a view that does not exist succeeds. The missing scan shows up later,
    // when scan() is asked for and throws.
    Cursor* orphan = make("c2", enums::CursorType::CARTESIAN, -1, QStringLiteral("noSuchView"));
    EXPECT_EQ(shown->scan(), scan);
    EXPECT_EQ(shown->point[0u]->scan(), scan);
    try {
        orphan->scan();
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Scan used by this Position was not found"));
    }
}

TEST_F(CursorTest, theTravelModeFollowsTheScanAndIsNotStoredWithTheCursor)
{
    Cursor* shown = make("c1");
    Cursor* orphan = make("c2", enums::CursorType::CARTESIAN, -1, QStringLiteral("noSuchView"));
    {
        // The scan's new mode is validated and committed in a block of its own, so the cursors are
        // read in a later transaction, when the change is complete.
        Transaction guard;
        scan->travelMode.setValue(param::EnumValueOf<enums::TravelMode>(enums::TravelMode::FULL_TIME));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_EQ(int(shown->travelMode.get().value()), int(enums::TravelMode::FULL_TIME));
    // Without a scan the paths read as the scan's default, half paths.
    EXPECT_EQ(int(orphan->travelMode.get().value()), int(enums::TravelMode::HALF_PATH));
    // A computed leaf: a saved cursor holds no trace of it, so stored cursors keep their bytes.
    const QByteArray stored = param::ParamDoc(shown, param::ParamDoc::normal).toByteArray(-1);
    // An empty document would also lack the word searched for below, so the check for content has
    // to come first.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("travelMode")) << stored.constData();
}

TEST_F(CursorTest, aPositionAnswersForItsCursor)
{
    Gate* gate = make<Gate>("g1", enums::CursorType::GATE, 610);
    Transaction guard;
    CursorPos* second = gate->point[1u];
    EXPECT_EQ(second->cursorLayoutId(), 610);
    EXPECT_EQ(second->pointIndex(), 1);
    // The flank and the peak are positions of the gate that stand outside its list of points,
    // which is why their index is -1. They still answer with the gate's layout id.
    EXPECT_EQ(gate->flank.pointIndex(), -1);
    EXPECT_EQ(gate->peak.pointIndex(), -1);
    EXPECT_EQ(gate->peak.cursorLayoutId(), 610);
    EXPECT_EQ(second->coordinateHelp(QStringLiteral("Depth")), QStringLiteral("Depth coordinate of the Gate cursor."));

    // The stamp is taken before the write so that the comparison below can show that the leaf was
    // really touched.
    const quint64 stamp = gate->wasPositioned.lastModified(false, false);
    second->setCursorWasPositioned(true);
    EXPECT_TRUE(gate->wasPositioned.get().value());
    EXPECT_GT(gate->wasPositioned.lastModified(false, false), stamp);
    // Once the leaf is locked, setCursorWasPositioned(false) has no effect and the earlier true
    // remains. A position therefore cannot override a locked flag of its cursor.
    gate->wasPositioned.setLockState(param::Param::LOCKED);
    second->setCursorWasPositioned(false);
    EXPECT_TRUE(gate->wasPositioned.get().value());
}

TEST_F(CursorTest, anAnnotationBoxKeepsItsCommentsAndAlwaysHasTheFirst)
{
    // This box lives in session.annotations and not in session.cursors, yet cursorByName() finds
    // it at the end of the test, so that search covers annotations too.
    auto* box = make<AnnotationBox>("a1", enums::CursorType::BOX, -1, QStringLiteral("view1"), &session.annotations);
    Transaction guard;
    EXPECT_TRUE(box->findChild(QStringLiteral("annotationText")) != nullptr);
    EXPECT_TRUE(box->findChild(QStringLiteral("annotationText2")) != nullptr);
    EXPECT_TRUE(box->findChild(QStringLiteral("annotationText4")) != nullptr);
    box->setAnnotationText(QStringLiteral("first"), 0);
    box->setAnnotationText(QStringLiteral("third"), 2);
    // Indexes 4 and -1 name no text, and such writes are dropped. If they fell back to the first
    // text, as reads do, annotationText(4) below would give "nowhere" and not "first".
    box->setAnnotationText(QStringLiteral("nowhere"), 4);
    box->setAnnotationText(QStringLiteral("nowhere"), -1);
    EXPECT_EQ(box->annotationText(2), QStringLiteral("third"));
    EXPECT_EQ(box->annotationText(4), QStringLiteral("first"));
    EXPECT_EQ(box->annotationText(-3), QStringLiteral("first"));
    EXPECT_EQ(session.cursorByName(QStringLiteral("a1")), box);
}

// ---------------------------------------------------------------------------------------------------------------
// Points in instrument and physical coordinates

// Past the back wall a point lies where the views draw its sample, on the straight beam; its true depth is the
// depth it reaches in the plate, where the sound came back up.
TEST_F(CursorTest, aPointPastTheBackWallOfAPlateLiesOnItsStraightBeamAndReadsItsReboundDepthAsTrueDepth)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    // Law 20 leaves at 45 degrees, so 20 mm of path reaches a depth of about 20 * 0.707 = 14.14
    // mm. That is past the wall at 10 mm but short of the second bounce at 20 mm of depth, which
    // takes about 28.3 mm of path.
    const int law = 20;
    ASSERT_NEAR(scan->focalLawList.get().at(law).rx.refractedAngleDeg, 45, 1e-9);
    // 20 mm along the beam: past the back wall of the 10 mm plate, before the second bounce.
    const int sample = int(std::lround((20 - startPath()) * samplesPerMm()));
    CursorPos* point = cursor->point[0u];
    point->calculateFromUTPos(sample, law);
    ASSERT_TRUE(point->isPositionValid());
    // The sample was rounded to a whole number, so the real path may differ from 20 mm by up to
    // half a sample. The path is worked out again from the sample, otherwise the tight tolerances
    // below would not hold.
    const double path = startPath() + sample / samplesPerMm();
    EXPECT_NEAR(point->metalPath(), path, 1e-9);
    ASSERT_GT(path * std::cos(M_PI / 4), 10);
    EXPECT_NEAR(point->scanPos.zScan.get().value(),
                scan->interExitPointList.get().at(law).startPoint.z() + (path - startPath()) * std::cos(M_PI / 4),
                1e-6);
    // The drawn depth is mirrored at the back wall: about 14.14 mm on the straight beam is 20 -
    // 14.14 = 5.86 mm of true depth. scanPos keeps the unfolded depth, and only trueDepthValue is
    // folded here.
    EXPECT_NEAR(point->trueDepthValue.get().value(), 2 * 10 - point->scanPos.zScan.get().value(), 1e-3);
    EXPECT_NEAR(point->angle.get().value(), 45, 1e-9);
    EXPECT_EQ(point->focalLawLeaf().get().value(), law);
    EXPECT_EQ(point->sampleLeaf().get().value(), sample);
    // Time based: the user's coordinates are the scan's.
    EXPECT_EQ(point->userPos.zUser.get().value(), point->scanPos.zScan.get().value());
}

// A point past the wall saved where the folded sound reaches (as older files hold it) comes back on its beam as
// the views draw it, inside the scan area; a point saved off its beam keeps its place.
TEST_F(CursorTest, aPointSavedOnTheFoldedSoundPastTheBackWallComesBackOnItsDrawnBeam)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    const int law = 20;
    const int sample = int(std::lround((20 - startPath()) * samplesPerMm()));
    CursorPos* point = cursor->point[0u];
    point->calculateFromUTPos(sample, law);
    ASSERT_TRUE(point->isPositionValid());
    const double path = point->metalPath();
    const double x = point->scanCoordinate(0);
    const double y = point->scanCoordinate(1);
    const double z = point->scanCoordinate(2);
    ASSERT_GT(z, 10.0);
    // Moves the point to the first beam and sample, so that the values checked afterwards can only
    // come from restoreAt() and not from the earlier placement.
    point->calculateFromUTPos(0, 0);
    // The depth handed in is the folded one, about 5.86 mm for a drawn depth of 14.14 mm.
    // restoreAt() recognises it as the mirror of the beam's point and puts back 14.14. It takes
    // the law before the sample, the reverse of calculateFromUTPos().
    point->restoreAt(law, sample, path, x, y, 2 * 10 - z);
    EXPECT_NEAR(point->scanCoordinate(0), x, 1e-9);
    EXPECT_NEAR(point->scanCoordinate(2), z, 1e-9);
    EXPECT_NEAR(point->trueDepthValue.get().value(), 2 * 10 - z, 1e-4);
    EXPECT_TRUE(point->isInScanArea.get().value());
    // Half a millimetre away from the mirrored depth the point no longer matches its beam, so the
    // saved depth is kept as given, about 6.36 mm. The focal law is taken over all the same.
    point->restoreAt(law, sample, path, x, y, 2 * 10 - z + 0.5);
    EXPECT_NEAR(point->scanCoordinate(2), 2 * 10 - z + 0.5, 1e-9);
    EXPECT_EQ(point->focalLaw(), law);
}

TEST_F(CursorTest, aBeamChosenByItsNumberAloneTakesThatBeamsAngleAndTellsWhoWatchesTheAngle)
{
    Cursor* cursor = make("c1");
    CursorPos* point = cursor->point[0u];
    const int other = lawCount() - 1;
    param::ValueChangedBreaker watcher(nullptr, QStringLiteral("watcher"));
    {
        Transaction guard;
        point->calculateFromUTPos(100, 20);
        ASSERT_NEAR(point->angle.get().value(), 45, 1e-9);
        // The two beams must differ in angle, or the later check could not tell a followed beam
        // from an ignored one.
        ASSERT_NE(scan->focalLawList.get().at(other).rx.refractedAngleDeg, 45);
        watcher.addDependency(&point->angle);
        // Reset after the dependency is added and after the point was placed, so that the true
        // read at the end stems from the change of beam in the next transaction and not from this
        // set-up.
        watcher.setValue(BaseType<bool>(false));
    }
    {
        // As a linked cursor or a restored layout writes it: the focal law leaf only.
        Transaction guard;
        point->focalLawLeaf().setValue(datatype::IntegerIndex(other));
    }
    Transaction guard;
    EXPECT_EQ(point->focalLaw(), other);
    EXPECT_NEAR(point->angle.get().value(), scan->focalLawList.get().at(other).rx.refractedAngleDeg, 1e-9);
    EXPECT_TRUE(watcher.get().value()) << "a view that shows the angle is not told of the new beam";
}

TEST_F(CursorTest, aSampleReadsThePathOfTheDigitisersTimeOfFlight)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    // A start at 20 mm makes a wrong offset visible. The commit comes before the sampling settings
    // are read, so the ratio and the number of samples used below belong to this range.
    scan->startPath.setValue(datatype::TravelLength(20.0));
    scan->rangePath.setValue(datatype::TravelLength(10.0));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // Each stored sample is one sub-sampling ratio of clock periods, the sound covering half its path in each.
    const double perBucket = double(scan->subSampling.get().value()) * scan->velocity.get().value() * 1000000.0 /
                             (2.0 * scan->acquisitionFreq.get().value());
    const int last = sampleCount() - 1;
    CursorPos* point = cursor->point[0u];
    for (int sample : {0, last / 2, last}) {
        point->calculateFromUTPos(sample, 0);
        EXPECT_NEAR(point->metalPath(), 20.0 + sample * perBucket, 1e-9) << sample;
    }
    // The range over the stored samples would put the last one elsewhere.
    const double byRange = 20.0 + last * 10.0 / double(scan->bucketsPerBeam.get().value());
    // The two ways of counting must differ by more than half a sample at the end of the beam. With
    // a smaller gap they would round to the same sample and the loop above would prove little.
    EXPECT_GT(std::fabs(byRange - point->metalPath()), perBucket / 2);
    // And a path set from outside finds its sample the same way.
    point->metalPathLeaf().setValue(datatype::TravelLength(20.0 + 7 * perBucket));
    EXPECT_EQ(point->sample(), 7);
}

TEST_F(CursorTest, fromInstrumentToPhysicalAndBackGivesTheSameLawAndSample)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    // The first beam at its start, two places in between, and the last beam at the end of its
    // range. The last case stops at lastSampleOfTheRange() because stored samples after it lie
    // past the end of the beam, where a physical point need not lead back to the same sample.
    const struct
    {
        int law;
        int sample;
    } cases[] = {{0, 0}, {20, 100}, {35, 250}, {lawCount() - 1, lastSampleOfTheRange()}};
    for (const auto& c : cases) {
        // Packs both numbers into one for the failure message: law 20 with sample 100 shows as
        // 2000100.
        SCOPED_TRACE(c.law * 100000 + c.sample);
        point->calculateFromUTPos(c.sample, c.law);
        ASSERT_TRUE(point->isPositionValid());
        const double x = point->scanCoordinate(0);
        const double y = point->scanCoordinate(1);
        const double z = point->scanCoordinate(2);
        // Clears the law and the sample first. Without this, a calculateFromPhysPos() that changed
        // nothing would still pass.
        point->calculateFromUTPos(0, 0);
        point->calculateFromPhysPos(x, y, z);
        ASSERT_TRUE(point->isPositionValid());
        EXPECT_EQ(point->focalLaw(), c.law);
        EXPECT_EQ(point->sample(), c.sample);
    }
}

TEST_F(CursorTest, aMetalPathSetFromOutsideMovesTheSampleToThatPathWithinTheBeam)
{
    Gate* gate = make<Gate>("g1", enums::CursorType::GATE);
    Transaction guard;
    CursorPos* point = gate->point[0u];
    const int last = sampleCount() - 1;
    // The nearest sample is taken: 40.4 samples past the start gives 40 and 40.6 gives 41. A path
    // 5 mm before the start gives sample 0, and one twice as long as the beam gives the last
    // sample.
    const struct
    {
        double path;
        int sample;
    } cases[] = {{startPath(), 0},
                 {startPath() + 40.0 / samplesPerMm(), 40},
                 {startPath() + 40.4 / samplesPerMm(), 40},
                 {startPath() + 40.6 / samplesPerMm(), 41},
                 {startPath() - 5.0, 0},
                 {startPath() + 2.0 * last / samplesPerMm(), last}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Through the leaf, as a cursor axis or a gate's default place writes it.
        point->metalPathLeaf().setValue(datatype::TravelLength(c.path));
        // The path itself stays exactly as written, neither snapped to a sample nor cut to the
        // beam. Just the sample derived from it is rounded and clamped, so the two may disagree
        // outside the beam.
        EXPECT_DOUBLE_EQ(point->metalPath(), c.path);
        EXPECT_EQ(point->sample(), c.sample);
        EXPECT_EQ(point->sampleLeaf().get().value(), c.sample);
    }
}

TEST_F(CursorTest, instrumentCoordinatesAreClampedToTheScan)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    // The sample is the first argument and the law the second. Both are far above the scan's
    // limits and end at the last valid index, while negative ones end at 0. Clamped input still
    // leaves a valid position, unlike the non-finite input of the next test.
    point->calculateFromUTPos(1 << 30, 100000);
    EXPECT_EQ(point->focalLaw(), lawCount() - 1);
    EXPECT_EQ(point->sample(), sampleCount() - 1);
    point->calculateFromUTPos(-5, -5);
    EXPECT_EQ(point->focalLaw(), 0);
    EXPECT_EQ(point->sample(), 0);
    EXPECT_TRUE(point->isPositionValid());
}

TEST_F(CursorTest, coordinatesThatAreNotFiniteAreRefusedAndTheOldValuesKept)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    point->calculateFromUTPos(120, 10);
    const double x = point->scanCoordinate(0);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // A fresh log for each value, so that the message found belongs to this pass and not to an
        // earlier one.
        CapturedErrors log;
        point->calculateFromPhysPos(bad, 0, 0);
        EXPECT_NE(log.take().find("error in CursorPos::calculateFromPhysPos: "), std::string::npos);
        // A refused position is marked invalid but keeps its law, sample and coordinates. Code
        // that reads a point must therefore ask isPositionValid(), as the numbers alone look
        // normal.
        EXPECT_FALSE(point->isPositionValid());
        EXPECT_EQ(point->focalLaw(), 10);
        EXPECT_EQ(point->sample(), 120);
        EXPECT_EQ(point->scanCoordinate(0), x);
        EXPECT_TRUE(std::isfinite(point->scanPos.xScan.get().value()));
    }
}

TEST_F(CursorTest, aPointWithoutScanIsInvalidAndLogged)
{
    Cursor* orphan = make("c1", enums::CursorType::CARTESIAN, -1, QStringLiteral("noSuchView"));
    Transaction guard;
    CursorPos* point = orphan->point[0u];
    CapturedErrors log;
    // Neither call lets the missing scan's exception out: each logs it under its own name and
    // marks the point invalid. Sample and law 3 are not taken over, so the focal law still reads
    // 0.
    point->calculateFromUTPos(3, 3);
    point->calculateFromPhysPos(1, 2, 3);
    const std::string text = log.take();
    EXPECT_NE(text.find("error in CursorPos::calculateFromUTPos: Scan used by this Position was not found"),
              std::string::npos);
    EXPECT_NE(text.find("error in CursorPos::calculateFromPhysPos: "), std::string::npos);
    EXPECT_FALSE(point->isPositionValid());
    EXPECT_EQ(point->focalLaw(), 0);
}

TEST_F(CursorTest, encoderPositionsAreClampedAndOnlyAChangedOneNotifies)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    // The index position comes first and the scan position second, so 4 goes to the index leaf and
    // 7 to the scan leaf.
    point->setEncoderPosition(4, 7);
    EXPECT_EQ(point->indexEncoderLeaf.get().value(), 4);
    EXPECT_EQ(point->scanEncoderLeaf().get().value(), 7);
    const quint64 scanStamp = point->scanEncoderLeaf().lastModified(false, false);
    const quint64 indexStamp = point->indexEncoderLeaf.lastModified(false, false);
    // The scan position is repeated and just the index changes, so the scan leaf must keep its
    // stamp. Those who watch it are then not told of a change that did not happen.
    point->setEncoderPosition(5, 7);
    EXPECT_EQ(point->scanEncoderLeaf().lastModified(false, false), scanStamp);
    EXPECT_GT(point->indexEncoderLeaf.lastModified(false, false), indexStamp);
    // World coordinates are the scan coordinates shifted by the encoders, the index encoder along
    // x and the scan encoder along y.
    EXPECT_EQ(point->worldPos.x.get().value(), point->scanCoordinate(0) + 5);
    EXPECT_EQ(point->worldPos.y.get().value(), point->scanCoordinate(1) + 7);
    point->setEncoderPosition(1e300, -1e300);
    EXPECT_EQ(point->indexEncoder(), point->indexEncoderLeaf.max().value());
    EXPECT_EQ(point->scanEncoder(), point->scanEncoderLeaf().min().value());
}

TEST_F(CursorTest, anEncodedSetUpMovesTheUserCoordinatesToTheWorldAndBoundsTheScanArea)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    point->calculateFromUTPos(100, 20);
    point->setEncoderPosition(0, 30);
    EXPECT_TRUE(point->isInScanArea.get().value());
    // In the time based set-up the encoder position of 30 does not enter the user coordinate.
    // After the switch to a scan axis the same leaf refers to worldPos.y instead, and the 30 is
    // added without the point being placed again.
    EXPECT_EQ(point->userPos.yUser.get().value(), point->scanCoordinate(1));
    config::test::setSetup(config.encoders(), enums::Encoder::Setup::SCAN_AXIS_ONLY);
    config::test::setGrid(config.encoders().scanAxis, 0, 1, 100, enums::Encoder::Coverage::SPAN);
    EXPECT_EQ(point->userPos.yUser.get().value(), point->scanCoordinate(1) + 30);
    EXPECT_EQ(point->userPos.yUser.target(), &point->worldPos.y);
    EXPECT_TRUE(point->isInScanArea.get().value());
    // 250 lies outside the grid set above, whereas 30 was inside it. The point is flagged as out
    // of the area but not pulled back, so its user coordinate follows to 250.
    point->setEncoderPosition(0, 250);
    EXPECT_FALSE(point->isInScanArea.get().value());
    EXPECT_EQ(point->userPos.yUser.get().value(), point->scanCoordinate(1) + 250);
}

TEST_F(CursorTest, referencesToAPositionAreItsUserCoordinatesOrAnUnknownPosition)
{
    Cursor* cursor = make("c1");
    Cursor* other = make("c2");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    const QString refPath = param::LeafRef<datatype::Position>::staticTypePath();
    const struct
    {
        param::LeafRef<datatype::Position>* leaf;
        const char* name;
        const char* type;
    } users[] = {{&point->userPos.xUser, "xUser", "session::CursorPos::XUser"},
                 {&point->userPos.yUser, "yUser", "session::CursorPos::YUser"},
                 {&point->userPos.zUser, "zUser", "session::CursorPos::ZUser"}};
    for (const auto& user : users) {
        SCOPED_TRACE(user.name);
        EXPECT_EQ(user.leaf->objectName(), QLatin1String(user.name));
        EXPECT_EQ(user.leaf->typePath(), refPath + QLatin1Char('[') + QLatin1String(user.type) + QLatin1Char(']'));
        EXPECT_FALSE(user.leaf->isReadOnly());
        EXPECT_FALSE(user.leaf->removesWithTarget());
    }

    // A separate list to receive the references made by the factory, so they can be counted apart
    // from those the position holds itself.
    param::ParamList refs(nullptr, QStringLiteral("refs"));
    // A world coordinate gives the user coordinate of its axis as well.
    param::LeafRef<datatype::Position>* world = CursorPos::PositionRefFactory::create(&refs, point, &point->worldPos.z);
    EXPECT_EQ(world->objectName(), QStringLiteral("zUser"));
    EXPECT_NE(dynamic_cast<CursorPos::ZUser*>(world), nullptr);
    // Another position's coordinate is no coordinate of this one.
    CursorPos* elsewhere = other->point[0u];
    elsewhere->calculateFromUTPos(100, 20);
    // A target that belongs to another position still yields a working reference, but under the
    // name "UnknownPos", read-only and disabled in the user interface.
    param::LeafRef<datatype::Position>* unknown =
        CursorPos::PositionRefFactory::create(&refs, point, &elsewhere->scanPos.xScan);
    EXPECT_EQ(unknown->objectName(), QStringLiteral("UnknownPos"));
    EXPECT_EQ(unknown->typePath(), refPath);
    EXPECT_EQ(unknown->target(), &elsewhere->scanPos.xScan);
    EXPECT_TRUE(unknown->isReadOnly());
    EXPECT_FALSE(unknown->isUiEnabled());
    EXPECT_EQ(unknown->get().value(), elsewhere->scanCoordinate(0));
    ASSERT_EQ(refs.children().size(), 2);
    // It goes with its target.
    session.cursors.removeChild(other);
    ASSERT_EQ(refs.children().size(), 1);
    EXPECT_EQ(refs.children().at(0), world);
}

TEST_F(CursorTest, changingTheScanAreaLockPlacesThePointsAgainFromTheirPhysicalCoordinates)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* point = cursor->point[0u];
    point->calculateFromUTPos(100, 20);
    // This placement just serves to learn the x and z of law 30 and sample 200. The point then
    // goes back to law 20 and gets these coordinates written straight to its leaves, so the
    // physical and instrument values disagree on purpose.
    point->calculateFromUTPos(200, 30);
    const double x = point->scanCoordinate(0);
    const double z = point->scanCoordinate(2);
    // Moved physically without its instrument coordinates following.
    point->calculateFromUTPos(100, 20);
    point->setScanCoordinate(0, x);
    point->setScanCoordinate(2, z);
    // A plain cursor starts unlocked, so this is a real change. It makes the points search their
    // law and sample again from x, y and z, which brings back 30 and 200.
    cursor->lockInScanArea.setValue(BaseType<bool>(true));
    EXPECT_EQ(point->focalLaw(), 30);
    EXPECT_EQ(point->sample(), 200);
}

TEST_F(CursorTest, aPointsLinksAreListedInTheLayoutsOrder)
{
    Cursor* a = make("a", enums::CursorType::CARTESIAN, 801);
    Cursor* b = make("b", enums::CursorType::CARTESIAN, 802);
    Transaction guard;
    CursorPos* p = a->point[0u];
    CursorPos* q = b->point[0u];
    // The links are made in another order than the one expected from appendLinks(), which shows
    // that the listing order is fixed and does not follow creation. The link between samples is
    // listed as METAL_PATH.
    p->sampleLeaf().linkTo(&q->sampleLeaf());
    p->focalLawLeaf().linkTo(&q->focalLawLeaf());
    p->amplitudeLeaf().linkTo(&q->amplitudeLeaf());
    p->scanCoordinateLeaf(2).linkTo(&q->scanCoordinateLeaf(2));
    QList<cursor::StCursorLink> links;
    q->appendLinks(links);
    ASSERT_EQ(links.size(), 4);
    const int axes[] = {enums::Axis::AMPLITUDE, enums::Axis::FOCAL_LAW, enums::Axis::Z, enums::Axis::METAL_PATH};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(links.at(i).axisType, axes[i]);
        EXPECT_EQ(links.at(i).cursorLayoutId, 802);
        EXPECT_EQ(links.at(i).previousCursorLayoutId, 801);
    }
    // Links are reported by the point linked to, with the other cursor as the previous one. p has
    // nothing before it and adds no entry, and since the call appends, the four entries from q
    // stay.
    p->appendLinks(links);
    EXPECT_EQ(links.size(), 4);
}

// ---------------------------------------------------------------------------------------------------------------
// Peaks

TEST_F(CursorTest, theReferenceLevelIsInDecibelsOfTheReferenceAmplitude)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    Peak& peak = cursor->peak;
    EXPECT_EQ(peak.refAmplitude.uiNameShort(), QStringLiteral("Ref Amplitude"));
    // The level is 20 * log10(amplitude / 100): 100 % gives 0 dB and 50 % gives -6.0206 dB. At 0 %
    // the logarithm has no finite value, so the leaf turns invalid and shows "--".
    peak.refAmplitude.setValue(datatype::Percent(100));
    EXPECT_NEAR(peak.refDb.get().value(), 0, 1e-12);
    peak.refAmplitude.setValue(datatype::Percent(50));
    EXPECT_NEAR(peak.refDb.get().value(), -6.0206, 1e-4);
    EXPECT_TRUE(peak.refDb.isValid());
    peak.refAmplitude.setValue(datatype::Percent(0));
    EXPECT_FALSE(peak.refDb.isValid());
    EXPECT_EQ(peak.refDb.contentsString(), QStringLiteral("--"));
    // Without a DGS curve there is no equivalent reflector size.
    EXPECT_FALSE(peak.ers.isValid());
    EXPECT_EQ(peak.ers.contentsString(), QStringLiteral("--"));
}

TEST_F(CursorTest, theEquivalentReflectorSizeIsTheDiagramsReflectorThatEchoesAtThePeaksLevelAboveTheCurve)
{
    // A 10 mm effective diameter at 5 MHz (25 mm of near field in a block of 5 mm/us), 5.9 mm/us in the part, no
    // attenuation, the curve drawn for a 4 mm reflector.
    double nearField = 0.0;
    {
        // The settings are committed before the diameter and the curve are asked for in the next
        // block, as both derive from them. The diameter follows from the near field: the square
        // root of 4 * 25 mm * 5e6 mm/s / 5e6 Hz is 10 mm.
        Transaction guard;
        config::test::probeAt(config, 0)->frequency.setValue(datatype::Frequency(5e6));
        scan->dgsTbVel.setValue(datatype::Velocity(5));
        scan->dgsNFL.setValue(datatype::Length(25));
        scan->delayOffset.setValue(datatype::Lapse(0));
        // Both wave velocities get the same value, so the scan's velocity is 5.9 whichever wave it
        // uses.
        config.part().longWaveVelocity.setValue(datatype::Velocity(5.9));
        config.part().shearWaveVelocity.setValue(datatype::Velocity(5.9));
        scan->dgsTbAtt.setValue(datatype::GainPerLength(0));
        config.part().dgsMatAtt.setValue(datatype::GainPerLength(0));
        scan->dgsRegLevel.setValue(datatype::Length(4));
        scan->dgsActive.setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        ASSERT_NEAR(scan->dgsPED.get().value(), 10, 1e-12);
        ASSERT_DOUBLE_EQ(scan->velocity.get().value(), 5.9);
        // Near field in the part, diameter squared times frequency over four times the velocity:
        // 100 * 5e6 / (4 * 5.9e6) is about 21.19 mm. It differs from the 25 mm of the block
        // because sound is faster here.
        nearField = 100 * 5e6 / (4e6 * 5.9);
        ASSERT_TRUE(scan->dgsCurveList.curveForEdit(0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Cursor* cursor = make("c1");
    Transaction guard;
    Peak& peak = cursor->peak;
    peak.setFocalLaw(0);
    peak.setMetalPath(nearField);
    // On the curve: the reflector it is drawn for.
    peak.refAmplitude.setValue(datatype::Percent(100));
    ASSERT_TRUE(peak.ers.isValid());
    EXPECT_NEAR(peak.ers.get().value(), 4.0, 1e-6);
    // At one near field the diagram needs 18.1 dB for a 2 mm reflector and 9.6 dB for a 4 mm one: an echo 8.5 dB
    // under the curve is a 2 mm reflector's.
    peak.refAmplitude.setValue(datatype::Percent(100 * std::pow(10.0, -8.5 / 20)));
    EXPECT_NEAR(peak.ers.get().value(), 2.0, 1e-6);
}

TEST_F(CursorTest, theAwsRatingFollowsTheScanLevelsAndThePeak)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    scan->gain.setValue(datatype::Gain(40));
    scan->gainRef.setValue(datatype::Gain(30));
    scan->refAmplitude.setValue(datatype::Amplitude(80));
    ASSERT_EQ(scan->gain.get().value(), 40);
    ASSERT_EQ(scan->gainRef.get().value(), 30);
    ASSERT_EQ(scan->refAmplitude.get().value(), 80);
    Peak& peak = cursor->peak;
    // Half the reference amplitude of 80 adds 20 * log10(80 / 40) = 6.0206 dB to the gain of 40,
    // which gives a = 46.0206. b is the reference gain, 30. With c = 2 the rating d is a - b - c =
    // 14.0206.
    peak.amplitudeLeaf().setValue(datatype::Amplitude(40));
    peak.setMetalPath(44.45);
    EXPECT_NEAR(peak.aws.a.get().value(), 46.0206, 1e-4);
    EXPECT_NEAR(peak.aws.b.get().value(), 30, 1e-12);
    // 44.45 mm is 1.75 in: 2 x 0.75 = 1.5 rounds away from zero.
    EXPECT_NEAR(peak.aws.c.get().value(), 2, 1e-12);
    EXPECT_NEAR(peak.aws.d.get().value(), 14.0206, 1e-4);
    // A change of the scan's gain alone must reach the rating, with no write to the peak: one more
    // decibel of gain is one more in a.
    scan->gain.setValue(datatype::Gain(41));
    EXPECT_NEAR(peak.aws.a.get().value(), 47.0206, 1e-4);
    // An amplitude of 0 has no level in decibels, so a becomes invalid. d is built on a and shows
    // "--" as well.
    peak.amplitudeLeaf().setValue(datatype::Amplitude(0));
    EXPECT_FALSE(peak.aws.a.isValid());
    EXPECT_EQ(peak.aws.a.contentsString(), QStringLiteral("--"));
    EXPECT_EQ(peak.aws.d.contentsString(), QStringLiteral("--"));
}

// ---------------------------------------------------------------------------------------------------------------
// Axes

class SliceSource : public QObject, public cursor::SliceValueSource
{
public:
    // Stands in for a view in the depth axis test. It gives the same value for every index, and
    // that is 0 until the test sets another.
    double sliceValue(int /*index*/) const override { return value; }
    double value = 0.0;
};

TEST_F(CursorTest, axesDescribeTheirKind)
{
    const struct
    {
        enums::Axis::E kind;
        int valueType;
    } cases[] = {{enums::Axis::X, 2},
                 {enums::Axis::Z, 2},
                 {enums::Axis::FOCAL_LAW, 46},
                 {enums::Axis::METAL_PATH, 2},
                 {enums::Axis::AMPLITUDE, 26},
                 {enums::Axis::SCAN_ENCODER, 2},
                 {enums::Axis::INDEX_ENCODER, 2},
                 {enums::Axis::FRAME, 44}};
    for (const auto& c : cases) {
        const cursor::Axis axis(c.kind);
        // The checks run on the copy, so copying an axis must carry over its kind along with the
        // implementation behind it.
        const cursor::Axis copy = axis;
        EXPECT_EQ(copy.type(), c.kind);
        EXPECT_TRUE(copy.hasImplementation());
        EXPECT_EQ(copy.valueType(), c.valueType);
        EXPECT_TRUE(copy.hasLabels());
        EXPECT_EQ(copy.color(), QColor(0xFF, 0x00, 0xFF));
        EXPECT_EQ(copy.darkColor(), QColor(0xFF, 0x00, 0xFF).darker(200));
    }
    // The first constructor argument comes back as axis(1) and the second as axis(0). Index 2
    // gives the second as well, so it is not an error.
    cursor::MoveProperties move(cursor::Axis(enums::Axis::FOCAL_LAW), cursor::Axis(enums::Axis::METAL_PATH), true,
                                false, true);
    EXPECT_EQ(move.axis(1).type(), enums::Axis::FOCAL_LAW);
    EXPECT_EQ(move.axis(0).type(), enums::Axis::METAL_PATH);
    EXPECT_EQ(move.axis(2).type(), enums::Axis::METAL_PATH);
    const cursor::AxisDescriptor descriptor;
    EXPECT_FALSE(descriptor.skip);
}

TEST_F(CursorTest, anAxisWithoutImplementationLogsAndChangesNothing)
{
    Cursor* a = make("a");
    Cursor* b = make("b");
    Transaction guard;
    CursorPos* p = a->point[0u];
    CursorPos* q = b->point[0u];
    for (enums::Axis::E kind : {enums::Axis::Y, enums::Axis::OTHER}) {
        const cursor::Axis axis(kind);
        EXPECT_FALSE(axis.hasImplementation());
        CapturedErrors log;
        // All three operations are tried on an axis that can do none of them. They log instead of
        // throwing, and the y coordinate must still be 0 and unlinked afterwards.
        axis.setValue(p, 12);
        axis.link(p, q);
        axis.offset(p, 3);
        const std::string text = log.take();
        EXPECT_NE(text.find("ERROR "), std::string::npos);
        EXPECT_NE(text.find("has no implementation"), std::string::npos);
        EXPECT_EQ(p->scanCoordinate(1), 0);
        EXPECT_EQ(p->scanCoordinateLeaf(1).next(), nullptr);
    }
}

TEST_F(CursorTest, theMetalPathAxisLinksDepthsAndMovesByOneSampleAtLeast)
{
    Cursor* a = make("a");
    Cursor* b = make("b");
    Transaction guard;
    CursorPos* p = a->point[0u];
    CursorPos* q = b->point[0u];
    const cursor::Axis axis(enums::Axis::METAL_PATH);
    // Linking two points along the metal path joins their depth leaves, not their metal path
    // leaves. The check accepts either direction of the link.
    axis.link(p, q);
    EXPECT_EQ(&p->scanCoordinateLeaf(2) == q->scanCoordinateLeaf(2).previous() ||
                  &q->scanCoordinateLeaf(2) == p->scanCoordinateLeaf(2).next(),
              true);
    EXPECT_EQ(p->metalPathLeaf().next(), nullptr);
    EXPECT_NEAR(axis.step(p), 1.0 / samplesPerMm(), 1e-12);
    p->setMetalPath(20);
    // A move smaller than one sample is raised to a whole sample and keeps its sign, so 1e-6 goes
    // forward by one step and -1e-6 comes back to 20. Zero stays zero, and a move larger than a
    // sample, such as 2.5 mm, is applied as it is.
    axis.offset(p, 1e-6);
    EXPECT_NEAR(p->metalPath(), 20 + 1.0 / samplesPerMm(), 1e-9);
    axis.offset(p, -1e-6);
    EXPECT_NEAR(p->metalPath(), 20, 1e-9);
    axis.offset(p, 0);
    EXPECT_NEAR(p->metalPath(), 20, 1e-9);
    axis.offset(p, 2.5);
    EXPECT_NEAR(p->metalPath(), 22.5, 1e-9);
}

TEST_F(CursorTest, displayLeavesAndTheDepthAxisFollowTheScanAndTheView)
{
    Cursor* cursor = make("c1");
    Transaction guard;
    CursorPos* p = cursor->point[0u];
    p->calculateFromUTPos(100, 20);
    // What an axis displays need not be what it moves: the focal law axis shows the beam's angle,
    // X the user coordinate, and the scan encoder axis its user leaf.
    EXPECT_EQ(cursor::Axis(enums::Axis::FOCAL_LAW).displayLeaf(p), &p->angle);
    EXPECT_EQ(cursor::Axis(enums::Axis::X).displayLeaf(p), &p->userPos.xUser);
    EXPECT_EQ(cursor::Axis(enums::Axis::SCAN_ENCODER).displayLeaf(p), &p->scanEncoderUser);
    const cursor::Axis depth(enums::Axis::Z);
    EXPECT_EQ(depth.value(p), p->scanCoordinate(2));
    SliceSource source;
    // The source still answers 0 here, which counts as having no slice value, so the axis falls
    // back to the point's own depth. With 7.5 set, the view's value takes its place.
    cursor->setView(&source);
    EXPECT_EQ(depth.value(p), p->scanCoordinate(2));
    source.value = 7.5;
    EXPECT_EQ(depth.value(p), 7.5);
}

// ---------------------------------------------------------------------------------------------------------------
// Boxes

TEST_F(CursorTest, theDropZoneGoesToTheLeavesOfTheBoxsDimensions)
{
    Box* box = make<Box>("b1", enums::CursorType::BOX);
    Transaction guard;
    EXPECT_EQ(box->dbDropScan1Text(), QStringLiteral("--"));
    // The x of each corner belongs to the box's first dimension and the y to the second. A new box
    // has scan and index, so scan runs from 1 to 3, index from 2 to 4, and the scan delta is 3 - 1
    // = 2.
    box->setDropZone(QPointF(1, 2), QPointF(3, 4));
    EXPECT_EQ(box->dbDropScan1.get().value(), 1);
    EXPECT_EQ(box->dbDropScan2.get().value(), 3);
    EXPECT_EQ(box->dbDropIndex1.get().value(), 2);
    EXPECT_EQ(box->dbDropIndex2.get().value(), 4);
    EXPECT_NE(box->dbDropScan1Text(), QStringLiteral("--"));
    EXPECT_TRUE(box->dbDropDeltaScanText().startsWith(QStringLiteral("2"))) << box->dbDropDeltaScanText().toStdString();
    // Depth is none of the box's dimensions.
    EXPECT_EQ(box->dbDropDepth1Text(), QStringLiteral("--"));
    EXPECT_EQ(box->deltaDepthText(), QStringLiteral("--"));
    // Depth now takes the x values 5 and 7, and scan the y values from 6 on. The index texts go
    // back to "--", so values of the earlier dimensions do not linger on display.
    box->setDimensions(Box::DEPTH, Box::SCAN);
    box->setDropZone(QPointF(5, 6), QPointF(7, 8));
    EXPECT_EQ(box->dbDropDepth1.get().value(), 5);
    EXPECT_EQ(box->dbDropDepth2.get().value(), 7);
    EXPECT_EQ(box->dbDropScan1.get().value(), 6);
    EXPECT_EQ(box->dbDropIndex1Text(), QStringLiteral("--"));
}

TEST_F(CursorTest, theDepthColumnsReadTheMaximumOfAViewOfAmplitudesAsWellAsOfAViewOfDepths)
{
    Box* box = make<Box>("b1", enums::CursorType::BOX);
    Transaction guard;
    // A view of amplitudes keeps the maximum in maxDepthValue only.
    box->maxDepthValue.calculateFromUTPos(100, 20);
    ASSERT_NE(box->maxDepthText(), QStringLiteral("--"));
    EXPECT_EQ(box->depthText(), box->maxDepthText());
    EXPECT_EQ(box->trueDepthText(), box->maxDepthValue.trueDepthString.get().value());
    EXPECT_NE(box->trueDepthText(), QStringLiteral("--"));
    // A view of depths keeps it in maxPeak, which then wins.
    box->maxPeak.calculateFromUTPos(200, 5);
    // The two positions must read differently, or the next check could not tell which of them
    // depthText() used.
    ASSERT_NE(box->maxPeak.scanPos.zScan.uiLeaf()->contentsString(), box->maxDepthText());
    EXPECT_EQ(box->depthText(), box->maxPeak.scanPos.zScan.uiLeaf()->contentsString());
    EXPECT_EQ(box->trueDepthText(), box->maxPeak.trueDepthString.get().value());
}

TEST_F(CursorTest, invalidatedResultsReadAsNoValue)
{
    Box* box = make<Box>("b1", enums::CursorType::BOX);
    Transaction guard;
    EXPECT_EQ(box->maxText(), QStringLiteral("--"));
    box->boxMaxValue.setValue(datatype::Amplitude(80));
    box->boxMeanValue.setValue(datatype::Amplitude(20));
    box->setDropZone(QPointF(1, 2), QPointF(3, 4));
    EXPECT_NE(box->maxText(), QStringLiteral("--"));
    EXPECT_TRUE(box->boxMaxValue.isValid());
    // The corners and the peak are placed so that the texts built on them hold real values first.
    // Otherwise "--" after the reset would prove nothing.
    for (CursorPos* corner : box->points())
        corner->calculateFromUTPos(100, 20);
    box->maxPeak.calculateFromUTPos(100, 20);
    EXPECT_NE(box->deltaScanText(), QStringLiteral("--"));
    EXPECT_NE(box->depthText(), QStringLiteral("--"));
    // Clears the amplitudes, the drop zone and the peak positions in one call. Afterwards the
    // leaves are invalid and not merely shown as empty, as the last check on boxMaxValue confirms.
    box->invalidateResults();
    for (const QString& text : {box->maxText(), box->meanText(), box->minText(), box->dbDropScan1Text(),
                                box->dbDropIndex2Text(), box->dbDropDeltaScanText(), box->dbDropAreaText(),
                                box->depthText(), box->trueDepthText(), box->maxDepthText(), box->minDepthText()})
        EXPECT_EQ(text, QStringLiteral("--"));
    EXPECT_FALSE(box->boxMaxValue.isValid());
}

} // namespace
} // namespace zor::session
