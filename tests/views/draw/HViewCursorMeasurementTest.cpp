/*
 * Checks the readings that cursors publish as named leaves in the measurements pool of their file.
 * Adding or rebuilding a cursor fills its list, deleting it takes the list away, and a committed
 * session change shows up in the published value. Because the views of one file share the pool,
 * the tests look leaves up by names built from cursor names, such as "A1peakAmp" or "G1-G2peakMP",
 * and count equal names to find duplicates. The tests go from a single cursor's own readings to
 * the differences between two gates and the distances between two point cursors.
 */
#include "views/draw/HViewCursor.h"

#include "config/file/File.h"
#include "param/leaf/LeafRef.h"
#include "views/draw/CursorTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The signs that end the short labels: a down arrow for depth, the same arrow with a second sign
// for corrected depth, a slanted arrow for the path and a right arrow for the surface distance.
const QString depth = QString(QChar(0x21D3));
const QString correctedDepth = QString(QChar(0x21D3)) + QChar(0x22BB);
const QString path = QString(QChar(0x21D8));
const QString surface = QString(QChar(0x21D2));

// Gives the tests one view and three ways to look into the pool: a cursor's own list in its order,
// a value by name, and the number of leaves of one name.
class HViewCursorMeasurementTest : public CursorFixture
{
protected:
    // Takes the view as an argument because some tests need cursors in a second view of the same
    // file.
    TestCursor* add(CursorTestView& on, int type, int points = 1,
                    const QString& sessionClass = QStringLiteral("Cursor"))
    {
        auto* cursor = new TestCursor(&on, type, true, points, sessionClass);
        on.cursorManager().initCursor(cursor);
        return cursor;
    }

    config::File::MeasurementsPool& pool() { return open.file->measurementsPool(); }

    // The names and labels of what the cursor published, in order.
    QList<QPair<QString, QString>> published(TestCursor* cursor)
    {
        Transaction guard;
        QList<QPair<QString, QString>> list;
        for (param::Param* leaf : cursor->measurementLeaves())
            list.append({leaf->objectName(), leaf->uiNameShort()});
        return list;
    }

    // Returns -1 when the name is missing or belongs to something that is not a leaf, so a lost
    // reading fails against expected values such as 42 or 40. If several leaves share the name, it
    // reads just one of them.
    double valueOf(const QString& name)
    {
        Transaction guard;
        auto* leaf = dynamic_cast<param::Leaf*>(pool().findChild(name));
        return leaf ? leaf->value().toDouble() : -1.0;
    }

    // Goes through the children itself, since findChild() returns one match and could not reveal a
    // duplicate.
    int poolCount(const QString& name)
    {
        Transaction guard;
        int n = 0;
        for (param::Param* child : pool().children())
            n += child->objectName() == name ? 1 : 0;
        return n;
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

TEST_F(HViewCursorMeasurementTest, aPointCursorPublishesItsPeakReadingsAndAGateItsReferenceLevelsToo)
{
    TestCursor* angular = add(view, enums::CursorType::ANGULAR);
    const QList<QPair<QString, QString>> angularLeaves = {
        {QStringLiteral("A1peakAmp"), QStringLiteral("A1 %FSH")},
        {QStringLiteral("A1peakDepthNonCorr"), QStringLiteral("A1 ") + depth},
        {QStringLiteral("A1peakDepthCorr"), QStringLiteral("A1 ") + correctedDepth},
        {QStringLiteral("A1peakMP"), QStringLiteral("A1 ") + path},
        {QStringLiteral("A1peakSurface"), QStringLiteral("A1 ") + surface}};
    // Compares names, labels and order together, so an extra, missing or moved reading fails.
    EXPECT_EQ(published(angular), angularLeaves);
    TestCursor* gate = add(view, enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    const QList<QPair<QString, QString>> gateLeaves = published(gate);
    // Guards the at() calls below. The gate's further readings are left open here.
    ASSERT_GE(gateLeaves.size(), 3);
    EXPECT_EQ(gateLeaves.at(0), qMakePair(QStringLiteral("G1peakAmp"), QStringLiteral("G1 ^ %FSH")));
    EXPECT_EQ(gateLeaves.at(1), qMakePair(QStringLiteral("G1peakAmpRef"), QStringLiteral("G1 ^ %REF")));
    EXPECT_EQ(gateLeaves.at(2), qMakePair(QStringLiteral("G1peakAmpRefDb"), QStringLiteral("G1 ^ dB REF")));
    // The reading follows its session leaf.
    {
        Transaction guard;
        // The list was built before this value was set, so the 42 read below shows that the
        // published leaf follows its source without a rebuild.
        angular->session().peak.amplitudeLeaf().setValue(datatype::Amplitude(42.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("A1peakAmp")), 42.0);
    // A rebuild replaces the leaves instead of adding more; the cursor's end removes them.
    angular->rebuildMeasurementList();
    EXPECT_EQ(poolCount(QStringLiteral("A1peakAmp")), 1);
    view.cursorManager().DeleteCursor(angular);
    EXPECT_EQ(poolCount(QStringLiteral("A1peakAmp")), 0);
    EXPECT_EQ(poolCount(QStringLiteral("A1peakMP")), 0);
}

TEST_F(HViewCursorMeasurementTest, aScrollingViewGetsNoPeakAmplitudeReading)
{
    for (int type : {6, 18, 23}) {
        CursorTestView scrolling(QStringLiteral("file1"), type);
        TestCursor* cursor = add(scrolling, enums::CursorType::ANGULAR);
        const QList<QPair<QString, QString>> leaves = published(cursor);
        // An angular cursor publishes five readings in the other test; without the amplitude four
        // remain and the depth comes first.
        ASSERT_EQ(leaves.size(), 4) << type;
        // Only the end of the name is compared, so the check does not depend on the number the
        // cursor was given.
        EXPECT_TRUE(leaves.first().first.endsWith(QStringLiteral("peakDepthNonCorr"))) << type;
    }
}

TEST_F(HViewCursorMeasurementTest, twoGatesOfOneViewPublishTheirDifferencesEachAndAGateOfAnotherViewIsIgnored)
{
    TestCursor* first = add(view, enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    TestCursor* second = add(view, enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    CursorTestView other(QStringLiteral("file1"));
    // This gate lives in another view but publishes into the same pool, which is what could make
    // it pair up with the first two.
    add(other, enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    {
        Transaction guard;
        first->session().peak.amplitudeLeaf().setValue(datatype::Amplitude(30.0));
        second->session().peak.amplitudeLeaf().setValue(datatype::Amplitude(70.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The first gate's list was made before the second gate existed, so it is rebuilt once both
    // are there.
    first->rebuildMeasurementList();
    // The differences cover peak and flank, with an amplitude for the peak alone.
    const QStringList keys = {
        QStringLiteral("peakAmp"),        QStringLiteral("peakDepthNonCorr"), QStringLiteral("peakDepthCorr"),
        QStringLiteral("peakMP"),         QStringLiteral("peakSurface"),      QStringLiteral("flankDepthNonCorr"),
        QStringLiteral("flankDepthCorr"), QStringLiteral("flankMP"),          QStringLiteral("flankSurface")};
    for (const QString& key : keys)
        EXPECT_EQ(poolCount(QStringLiteral("G1-G2") + key), 2) << key.toStdString();
    // The two counts are added, so a sum of 0 means that neither pair exists.
    EXPECT_EQ(poolCount(QStringLiteral("G1-G3peakAmp")) + poolCount(QStringLiteral("G2-G3peakAmp")), 0);
    // Peaks of 30 and 70 give 40, not -40, although the name puts G1 first.
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("G1-G2peakAmp")), 40.0);
    {
        Transaction guard;
        EXPECT_EQ(pool().findChild(QStringLiteral("G1-G2peakAmp"))->uiNameShort(), QStringLiteral("G1-G2 ^ %"));
    }
    // One gate's list goes: the other's copy stays and is found.
    view.cursorManager().DeleteCursor(first);
    EXPECT_EQ(poolCount(QStringLiteral("G1-G2peakAmp")), 1);
    // Only the second gate's copy is left now, so this reads the value from that side of the pair.
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("G1-G2peakAmp")), 40.0);
}

TEST_F(HViewCursorMeasurementTest, twoPointCursorsOnEncoderAxesShareOneDistancePerAxis)
{
    // The frame is set before the cursors are added because its two axes decide which distances
    // they publish: here one along the scan and one along the index encoder.
    view.cursorManager().setAxisFrame(
        cursor::MoveProperties(cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::INDEX_ENCODER)));
    TestCursor* c1 = add(view, enums::CursorType::CARTESIAN);
    TestCursor* c2 = add(view, enums::CursorType::CARTESIAN);
    // Unlike the gates, which hold a copy each, two point cursors share one leaf per axis. The
    // rebuilds below must neither double it nor lose it.
    EXPECT_EQ(poolCount(QStringLiteral("C1-C2distScan")), 1);
    EXPECT_EQ(poolCount(QStringLiteral("C1-C2distIndex")), 1);
    {
        Transaction guard;
        EXPECT_EQ(pool().findChild(QStringLiteral("C1-C2distScan"))->uiNameShort(), QStringLiteral("C1-C2 Dist Scan"));
    }
    c1->rebuildMeasurementList();
    c2->rebuildMeasurementList();
    EXPECT_EQ(poolCount(QStringLiteral("C1-C2distScan")), 1);
    EXPECT_EQ(poolCount(QStringLiteral("C1-C2distIndex")), 1);
    // A peak against a point is named by the peak.
    {
        Transaction guard;
        // Called directly with a peak on one side: "peak" enters the leaf's name and "^" its
        // label, which keeps this distance apart from the point to point one.
        c1->addMeasurementDiff(enums::Axis::SCAN_ENCODER, &c1->session().peak, c2->session().point[0u]);
        param::Param* leaf = pool().findChild(QStringLiteral("C1peak-C2distScan"));
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->uiNameShort(), QStringLiteral("C1^-C2 Dist Scan"));
    }
    // Starts here so that the log holds just the call with an axis that has no distance reading.
    LogCapture log;
    c1->addMeasurementDiff(enums::Axis::OTHER, c1->session().point[0u], c2->session().point[0u]);
    EXPECT_NE(log.take().find("Unhandled axis in SquareBox constructor"), std::string::npos);
}

TEST_F(HViewCursorMeasurementTest, thePeakAndDistanceReadingsShowTheirPositionsValues)
{
    TestCursor* angular = add(view, enums::CursorType::ANGULAR);
    // These numbers hide the arrow strings of the same names for the rest of the test.
    double path = 0.0;
    double depth = 0.0;
    double surface = 0.0;
    QString trueDepth;
    {
        // The angular cursor stands at one place and its peak lies a few samples away: its rows read where it stands,
        // as its info-bar lines and the report do.
        Transaction guard;
        session::CursorPos& point = *angular->session().point[0u];
        point.calculateFromUTPos(120, 3);
        // Same beam, four samples further than the point, so the two paths differ while the rest
        // of the setup is equal.
        angular->session().peak.calculateFromUTPos(124, 3);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        path = point.metalPath();
        depth = point.scanCoordinate(2);
        surface = point.scanCoordinate(0);
        trueDepth = point.trueDepthString.get().value();
        // The gap of more than 0.01 mm is far above the 1e-9 allowed below, so a row that read the
        // peak instead of the point would fail.
        ASSERT_GT(std::abs(angular->session().peak.metalPath() - path), 0.01);
    }
    ASSERT_GT(path, 1.0);
    EXPECT_NEAR(valueOf(QStringLiteral("A1peakMP")), path, 1e-9);
    EXPECT_NEAR(valueOf(QStringLiteral("A1peakDepthNonCorr")), depth, 1e-9);
    EXPECT_NEAR(valueOf(QStringLiteral("A1peakSurface")), surface, 1e-9);
    {
        Transaction guard;
        auto* corrected = dynamic_cast<param::Leaf*>(pool().findChild(QStringLiteral("A1peakDepthCorr")));
        ASSERT_NE(corrected, nullptr);
        EXPECT_FALSE(trueDepth.isEmpty());
        // The corrected depth is published as text, so it is compared as a string; the check
        // before it rules out a match of two empty ones.
        EXPECT_EQ(corrected->value().toString(), trueDepth);
    }

    // Two point cursors: the distances along each of their move axes.
    view.cursorManager().setAxisFrame(
        cursor::MoveProperties(cursor::Axis(enums::Axis::FOCAL_LAW), cursor::Axis(enums::Axis::METAL_PATH)));
    TestCursor* c1 = add(view, enums::CursorType::CARTESIAN);
    TestCursor* c2 = add(view, enums::CursorType::CARTESIAN);
    double paths[2] = {};
    {
        Transaction guard;
        c1->session().point[0u]->calculateFromUTPos(40, 2);
        // The arguments are sample and beam: beams 2 and 9 lie 9 - 2 = 7 apart, and samples 40 and
        // 200 make the second path the longer one.
        c2->session().point[0u]->calculateFromUTPos(200, 9);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        paths[0] = c1->session().point[0u]->metalPath();
        paths[1] = c2->session().point[0u]->metalPath();
    }
    EXPECT_DOUBLE_EQ(valueOf(QStringLiteral("C1-C2distFL")), 7.0);
    // The distance is the second cursor's path minus the first one's, which is positive here.
    EXPECT_NEAR(valueOf(QStringLiteral("C1-C2distMP")), paths[1] - paths[0], 1e-9);
    // Shows that the match above was not one between two values near zero.
    EXPECT_GT(paths[1] - paths[0], 1.0);
}
