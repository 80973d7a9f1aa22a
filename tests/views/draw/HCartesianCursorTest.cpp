/*
 * Exercises the cartesian cursor from placement and painting through mouse hits to the thickness
 * readings it publishes in the file's measurement pool. Positions are written to the session
 * cursor, reread by the view cursor and then checked as coordinates or pixels. For the readings,
 * hand-made slices go into calculatePeaks and the results are read back from the pool by name,
 * such as C1Min. Part thickness, start path, range and first frame have to be set before that
 * call, as the expected numbers derive from them. The last test runs a second thread to check the
 * lock around the part thickness.
 */
#include "views/draw/HCartesianCursor.h"

#include "config/file/File.h"
#include "config/inspection/MeasValue.h"
#include "config/part/MaterialLossValue.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "views/ViewsTestKit.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/CursorTestKit.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

const QRgb cartesianTestBlack = 0xFF000000u;

// A view of the given type with the part thickness and first frame a test gives it.
class ThicknessTestView : public CursorTestView
{
public:
    using CursorTestView::CursorTestView;
    void setPartThickness(double thickness) { mPartThickness = thickness; }
    void setFirstFrame(int frame) { mDataDims.firstFrame = frame; }
};

class HCartesianCursorTest : public CursorFixture
{
protected:
    // viewAppearance is shared by the tests, and some of them change targetPixelSize or
    // autoShowPosition. Without the reload the next test could start with the changed values.
    ~HCartesianCursorTest() override { viewAppearance.load(QStringLiteral(":viewappearance.ini")); }

    HCartesianCursor* add(HView& on)
    {
        const QString name = on.cursorManager().addCartesianCursor(-1);
        EXPECT_FALSE(name.isEmpty());
        return dynamic_cast<HCartesianCursor*>(on.cursorManager().cursorAt(on.cursorManager().indexOfCursor(name)));
    }

    QPointF pointOf(HViewCursor* cursor)
    {
        Transaction guard;
        session::CursorPos* position = session().cursorByName(cursor->name())->point[0u];
        return QPointF(cursor::Axis(enums::Axis::X).value(position), cursor::Axis(enums::Axis::Z).value(position));
    }

    // Closes the transaction before setPosFromData, which reads what was committed. wasPositioned
    // is set along with the coordinates because a refresh sends an unpositioned cursor to the
    // middle of the axes.
    void placeAt(HViewCursor* cursor, double x, double z, int scanFrame = 0)
    {
        {
            Transaction guard;
            session::Cursor* session = this->session().cursorByName(cursor->name());
            session->point[0u]->setScanCoordinate(0, x);
            session->point[0u]->setScanCoordinate(2, z);
            session->point[0u]->setScanFrame(scanFrame);
            session->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        cursor->setPosFromData();
        QCoreApplication::processEvents();
    }

    // Lit pixels away from the cross through (x, y): the label displays.
    static int labelPixels(const QImage& image, int x, int y)
    {
        // Pixels within 7 of either line do not count. For (60, 40) that leaves out columns 53 to
        // 67 and rows 33 to 47, which hold the cross, its doubled pen and a target of size 5, so
        // the count is the same for a thin and a wide cross.
        int n = 0;
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i)
                n += std::abs(i - x) > 7 && std::abs(j - y) > 7 && image.pixel(i, j) != cartesianTestBlack ? 1 : 0;
        return n;
    }

    QStringList poolNames()
    {
        Transaction guard;
        QStringList names;
        for (param::Param* child : open.file->measurementsPool().children())
            names << child->objectName();
        return names;
    }

    template <class T>
    T* leaf(const QString& name)
    {
        Transaction guard;
        return dynamic_cast<T*>(open.file->measurementsPool().findChild(name));
    }

    void setScan(double startPath, double rangePath)
    {
        Transaction guard;
        config::Scan& scan = view::viewScan(thick.viewDataDims());
        scan.startPath.setValue(datatype::TravelLength(startPath));
        scan.rangePath.setValue(datatype::TravelLength(rangePath));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Slice i differs from the first by i samples in minimum and current thickness; maximum and
    // mean stay at 100 above and below curSample. With 200 and 400, slice 2 holds minimum 202,
    // maximum 500, mean 300 and current 402. The values are sample positions, so against 1000
    // samples a current of 400 is 0.4 of the range.
    static datasource::SliceList thicknessSlices(int count, qint32 minSample, qint32 curSample, bool noThickness,
                                                 qint32 samples = 1000)
    {
        datasource::SliceList list;
        for (int i = 0; i < count; ++i) {
            datasource::Slice slice = datasource::Slice::owning(16, 0);
            datasource::SliceData& data = slice.data();
            data.minThickness = minSample + i;
            data.maxThickness = curSample + 100;
            data.meanThickness = curSample - 100;
            data.thickness = curSample + i;
            data.samplesPerBeam = samples;
            data.noThickness = noThickness;
            list.slices.append(slice);
        }
        return list;
    }

    struct Reading
    {
        double value = 0.0;
        bool noData = false;
    };

    // The loss leaf has a class of its own, so it is tried before the length readings. A value of
    // -1.0 means that the leaf is neither kind; no expected reading has this value.
    Reading reading(const QString& name)
    {
        Transaction guard;
        auto* measure = dynamic_cast<param::LeafT<datatype::Length>*>(open.file->measurementsPool().findChild(name));
        auto* loss = dynamic_cast<MaterialLossValue*>(open.file->measurementsPool().findChild(name));
        if (loss)
            return {loss->get().value(), loss->hasNoData()};
        auto* value = dynamic_cast<MeasValue*>(measure);
        if (!value)
            return {-1.0, false};
        return {value->get().value(), value->hasNoData()};
    }

    CursorTestView view{QStringLiteral("file1")};
    ThicknessTestView thick{QStringLiteral("file1"), 4};
};

} // namespace

TEST_F(HCartesianCursorTest, anUnpositionedCursorGoesToTheMiddleOfBothAxesOnTheFirstRefreshAndOnlyThenIsPlaced)
{
    view.horizontalStart = 0.0f;
    view.horizontalEnd = 100.0f;
    view.verticalStart = 10.0f;
    view.verticalEnd = 30.0f;
    view.show();
    HCartesianCursor* cursor = add(view);
    // Reading the data alone does not place the cursor: it stays at (0, 0) and has no hit regions
    // until a refresh gives it a position.
    cursor->setPosFromData();
    EXPECT_EQ(cursor->position(), QPoint(0, 0));
    {
        const std::lock_guard locker(cursor->cursorMutex());
        EXPECT_TRUE(cursor->hitRegions().isEmpty());
    }
    view.cursorManager().refreshCursorsFromData();
    EXPECT_NEAR(pointOf(cursor).x(), 50.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor).y(), 20.0, 1e-9);
    // X 50 is half of 0 to 100 and lands on column 100 of 200; Z 20 is half of 10 to 30 and lands
    // on row 50 of 100.
    EXPECT_EQ(cursor->position(), QPoint(100, 50));
    // A placed cursor keeps its place at the next refresh.
    placeAt(cursor, 30.0, 12.0);
    view.cursorManager().refreshCursorsFromData();
    EXPECT_NEAR(pointOf(cursor).x(), 30.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor).y(), 12.0, 1e-9);
}

TEST_F(HCartesianCursorTest, theCrossSpansTheImageWithATargetSquareOfSideTwiceTheSizeAndADoubledPenWhenCurrent)
{
    view.show();
    HCartesianCursor* cursor = add(view);
    placeAt(cursor, 60.0, 40.0);
    ASSERT_EQ(cursor->position(), QPoint(60, 40));
    const int s = int(viewAppearance.targetPixelSize);
    // The fixed sample points need this size: the square runs from 60 - 5 = 55 to 60 + 5 - 1 = 64,
    // so column 65 is already outside. The point (56, 36), just inside its corner, must be dark,
    // which shows an outline and not a filled square.
    ASSERT_EQ(s, 5);
    cursor->setCurrent(false);
    const QImage thin = drawn(cursor);
    for (const QPoint& lit : {QPoint(60, 0), QPoint(60, 99), QPoint(0, 40), QPoint(199, 40), QPoint(60 - s, 40 - s),
                              QPoint(60 + s - 1, 40 + s - 1), QPoint(60 - s, 40 + s - 1), QPoint(60 + s - 1, 40 - s)})
        EXPECT_NE(thin.pixel(lit), cartesianTestBlack) << lit.x() << "," << lit.y();
    for (const QPoint& dark : {QPoint(61, 0), QPoint(59, 99), QPoint(0, 41), QPoint(199, 39), QPoint(60 + s, 40 + s),
                               QPoint(60 - s - 1, 40 - s), QPoint(60 - s + 1, 40 - s + 1)})
        EXPECT_EQ(thin.pixel(dark), cartesianTestBlack) << dark.x() << "," << dark.y();
    cursor->setCurrent(true);
    const QImage wide = drawn(cursor);
    // Counts lit pixels on one row around the vertical line. Row 5 lies above the target, which
    // starts at row 35, so the result is the pen width.
    const auto litAcross = [](const QImage& image, int y) {
        int n = 0;
        for (int x = 55; x <= 65; ++x)
            n += image.pixel(x, y) != cartesianTestBlack ? 1 : 0;
        return n;
    };
    EXPECT_EQ(litAcross(thin, 5), 1);
    EXPECT_EQ(litAcross(wide, 5), 2);
}

TEST_F(HCartesianCursorTest, theNameLabelShowsAlwaysAndThePositionLabelsOnlyOnTheCurrentCursorWithAutoShow)
{
    view.show();
    HCartesianCursor* cursor = add(view);
    placeAt(cursor, 60.0, 40.0);
    cursor->setCurrent(false);
    const int name = labelPixels(drawn(cursor), 60, 40);
    EXPECT_GT(name, 0);
    cursor->setCurrent(true);
    const int all = labelPixels(drawn(cursor), 60, 40);
    EXPECT_GT(all, name);
    viewAppearance.autoShowPosition = false;
    // The cursor is still current, so its pen is doubled, yet the count equals the earlier one
    // because labelPixels leaves out the band around the cross.
    EXPECT_EQ(labelPixels(drawn(cursor), 60, 40), name);
}

TEST_F(HCartesianCursorTest, theTargetWinsOverTheVerticalLineWhichWinsOverTheHorizontalLine)
{
    // A target of 2 reaches from 58 to 62, less than the 57 to 63 the vertical line takes for
    // hits. That leaves points such as (63, 43), inside both lines but outside the target, where
    // the order between the two lines shows.
    viewAppearance.targetPixelSize = 2;
    view.show();
    HCartesianCursor* cursor = add(view);
    placeAt(cursor, 60.0, 40.0);
    QList<HitRegion> regions;
    {
        const std::lock_guard locker(cursor->cursorMutex());
        regions = cursor->hitRegions();
    }
    // The regions stand in order of precedence: 11 is the target, 6 the vertical line, 5 the
    // horizontal one.
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions.at(0).part, 11);
    EXPECT_EQ(regions.at(1).part, 6);
    EXPECT_EQ(regions.at(2).part, 5);
    for (const HitRegion& region : regions)
        EXPECT_EQ(region.pointIndex, 0);
    const struct
    {
        QPoint at;
        int code;
    } cases[] = {{{60, 40}, 11}, {{58, 38}, 11}, {{62, 42}, 11}, {{63, 43}, 6},  {{57, 0}, 6},   {{63, 99}, 6},
                 {{64, 10}, 0},  {{56, 10}, 0},  {{0, 37}, 5},   {{199, 43}, 5}, {{190, 44}, 0}, {{64, 43}, 5}};
    HViewCursorManager& manager = view.cursorManager();
    for (const auto& c : cases) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        manager.mousePressEvent(view.widget(), &press);
        EXPECT_EQ(manager.handleCode(), c.code) << c.at.x() << "," << c.at.y();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c.at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        manager.mouseReleaseEvent(view.widget(), &release);
    }
    // A drag of the vertical line moves the cursor along the horizontal axis only.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(manager.mousePressEvent(view.widget(), &press));
    // The pointer moves by 30 in X and 10 in Y; the cursor goes from 60 to 90 and keeps Z at 40.
    QMouseEvent drag(QEvent::MouseMove, QPointF(90, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    manager.mouseMoveEvent(view.widget(), &drag);
    EXPECT_NEAR(pointOf(cursor).x(), 90.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor).y(), 40.0, 1e-9);
}

TEST_F(HCartesianCursorTest, onlyThicknessViewsPublishTheFiveThicknessReadingsPerCursor)
{
    const struct
    {
        int viewType;
        bool published;
    } cases[] = {{4, true}, {5, true}, {6, false}, {1, false}};
    for (const auto& c : cases) {
        ThicknessTestView on(QStringLiteral("file1"), c.viewType);
        on.show();
        HCartesianCursor* first = add(on);
        HCartesianCursor* second = add(on);
        const QStringList names = poolNames();
        // The names C1 and C2 hold in each pass because both cursors are deleted at its end, and
        // the next view numbers from 1 again.
        for (const QString& n : {QStringLiteral("C1"), QStringLiteral("C2")})
            for (const QString& key : HCartesianCursor::statisticKeys())
                EXPECT_EQ(names.contains(n + key), c.published) << c.viewType << " " << (n + key).toStdString();
        if (c.published) {
            Transaction guard;
            const QList<param::Param*> leaves = first->measurementLeaves();
            ASSERT_GE(leaves.size(), 5);
            QStringList last;
            for (int i = leaves.size() - 5; i < leaves.size(); ++i)
                last << leaves.at(i)->objectName();
            EXPECT_EQ(last, (QStringList{"C1Min", "C1Max", "C1Avg", "C1Cur", "C1ML"}));
            EXPECT_EQ(leaves.at(leaves.size() - 5)->uiNameShort(), QString::fromUtf8("C1 Min \u21D3"));
            EXPECT_EQ(leaves.at(leaves.size() - 2)->uiNameShort(), QString::fromUtf8("C1 Cur \u21D3"));
            EXPECT_EQ(leaves.last()->uiNameShort(), QStringLiteral("C1 Mat Loss"));
            QStringList sorted = names;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(names, sorted);
            // A rebuild replaces the set rather than adding a second one.
            first->rebuildMeasurementList();
            EXPECT_EQ(poolNames().count(QStringLiteral("C1Min")), 1);
        }
        on.cursorManager().DeleteCursor(second);
        on.cursorManager().DeleteCursor(first);
        EXPECT_FALSE(poolNames().contains(QStringLiteral("C1Min")));
    }
}

TEST_F(HCartesianCursorTest, theReadingsAreSamplePositionsScaledByTheRangeWithTheStartPathAndTheLossAgainstThePart)
{
    thick.show();
    thick.setPartThickness(30.0);
    setScan(5.0, 50.0);
    HCartesianCursor* cursor = add(thick);
    placeAt(cursor, 60.0, 40.0);
    // A reading is sample / 1000 * range, plus the start path unless the reference gate is in use.
    // With range 50 and start 5, sample 200 gives 10 + 5 = 15 and sample 400 gives 20 + 5 = 25.
    // The loss is (30 - 25) / 30, or 16.6667 percent.
    const struct
    {
        const char* name;
        bool reference;
        qint32 minSample;
        bool noThickness;
        double min;
        bool minNoData;
        double cur;
        bool curNoData;
        double loss;
        bool lossNoData;
    } cases[] = {
        {"start path added", false, 200, false, 15.0, false, 25.0, false, 16.6667, false},
        {"reference gate: no start path, no loss", true, 200, false, 10.0, false, 20.0, false, 16.6667, true},
        {"minimum at sample 0 with thickness", false, 0, false, 5.0, false, 25.0, false, 16.6667, false},
        {"minimum at sample 0 without thickness", false, 0, true, 5.0, true, 25.0, true, 16.6667, true},
    };
    for (const auto& c : cases) {
        // The order of the cases counts. The second has no loss of its own and still expects
        // 16.6667, the value the first case left, now flagged as without data.
        thick.referenceGate = c.reference;
        cursor->calculatePeaks(thicknessSlices(1, c.minSample, 400, c.noThickness), 1, 2);
        const Reading min = reading(QStringLiteral("C1Min"));
        const Reading cur = reading(QStringLiteral("C1Cur"));
        const Reading loss = reading(QStringLiteral("C1ML"));
        EXPECT_NEAR(min.value, c.min, 1e-9) << c.name;
        EXPECT_EQ(min.noData, c.minNoData) << c.name;
        EXPECT_NEAR(cur.value, c.cur, 1e-9) << c.name;
        EXPECT_EQ(cur.noData, c.curNoData) << c.name;
        EXPECT_NEAR(loss.value, c.loss, 1e-3) << c.name;
        EXPECT_EQ(loss.noData, c.lossNoData) << c.name;
        EXPECT_NEAR(reading(QStringLiteral("C1Max")).value, c.reference ? 25.0 : 30.0, 1e-9) << c.name;
        EXPECT_NEAR(reading(QStringLiteral("C1Avg")).value, c.reference ? 15.0 : 20.0, 1e-9) << c.name;
    }
    Transaction guard;
    QString reason(QLatin1String(""));
    EXPECT_FALSE(leaf<MaterialLossValue>(QStringLiteral("C1ML"))->isValid(reason));
    EXPECT_EQ(reason, QStringLiteral("No data available for measure calculation."));
}

TEST_F(HCartesianCursorTest, theCumulationChoosesTheSliceAndAFrameOutsideTheSlicesClearsThePeakAndKeepsTheReadings)
{
    thick.show();
    thick.setPartThickness(30.0);
    thick.setFirstFrame(10);
    setScan(0.0, 100.0);
    HCartesianCursor* cursor = add(thick);
    // Three slices whose current thickness is 400, 401 and 402 samples of 1000: 40.0, 40.1 and 40.2 mm.
    const struct
    {
        int cumulator;
        int scanFrame;
        double cur;
    } cases[] = {{1, 12, 40.2}, {3, 11, 40.1}, {2, 12, 40.0}, {1, 9, 40.0}, {3, 13, 40.0}, {4, 11, 40.0}};
    // Cumulators 1 and 3 pick slice scanFrame - 10: frame 12 gives slice 2 and 40.2, frame 11
    // gives slice 1 and 40.1. Frames 9 and 13 give -1 and 3, outside 0 to 2, and the reading stays
    // as it was. Cumulators 2 and 4 do not go by the frame.
    for (const auto& c : cases) {
        placeAt(cursor, 60.0, 40.0, c.scanFrame);
        {
            Transaction guard;
            // Resets the reading, so that a value such as 40.2 from the case before cannot be
            // taken for this one's result.
            leaf<MeasValue>(QStringLiteral("C1Cur"))->setValue(datatype::Length(40.0));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // Gives the cursor a peak before the calculation, so that the outside cases have one to
        // clear.
        cursor->setPeakUT(false, true, nullptr, 3, 0, 0, 0, 50.0, 0.0);
        cursor->updatePeakFlankPos();
        cursor->calculatePeaks(thicknessSlices(3, 200, 400, false), 1, c.cumulator);
        EXPECT_NEAR(reading(QStringLiteral("C1Cur")).value, c.cur, 1e-9) << c.cumulator << " " << c.scanFrame;
        const bool outside = (c.cumulator == 1 || c.cumulator == 3) && (c.scanFrame < 10 || c.scanFrame > 12);
        if (outside) {
            Transaction guard;
            EXPECT_FALSE(session().cursorByName(cursor->name())->rawPeakFound.get().value())
                << c.cumulator << " " << c.scanFrame;
        }
    }
}

TEST_F(HCartesianCursorTest, aSliceWithoutDataOrWithoutSamplesMarksAllFiveReadingsWithoutDataAndKeepsTheirValues)
{
    thick.show();
    thick.setPartThickness(30.0);
    setScan(5.0, 50.0);
    HCartesianCursor* cursor = add(thick);
    placeAt(cursor, 60.0, 40.0);
    datasource::SliceList empty;
    empty.slices.append(datasource::Slice());
    // Two ways to have nothing to scale: a default slice, and a slice with 0 samples per beam,
    // where dividing by the sample count would give no finite number.
    const datasource::SliceList cases[] = {empty, thicknessSlices(1, 200, 400, false, 0)};
    for (const datasource::SliceList& broken : cases) {
        // A good calculation comes first in each pass: it restores the values and the data flags,
        // so the flags checked below stem from the broken list.
        cursor->calculatePeaks(thicknessSlices(1, 200, 400, false), 1, 2);
        ASSERT_NEAR(reading(QStringLiteral("C1Min")).value, 15.0, 1e-9);
        cursor->calculatePeaks(broken, 1, 2);
        const double kept[] = {15.0, 30.0, 20.0, 25.0, 16.6667};
        for (int i = 0; i < 5; ++i) {
            const Reading r = reading(QStringLiteral("C1") + HCartesianCursor::statisticKeys().at(i));
            EXPECT_TRUE(r.noData) << i;
            EXPECT_FALSE(std::isnan(r.value)) << i;
            EXPECT_NEAR(r.value, kept[i], 1e-3) << i;
        }
    }
}

TEST_F(HCartesianCursorTest, aReadingThatLosesItsDataNotifiesItsDisplays)
{
    thick.show();
    thick.setPartThickness(30.0);
    setScan(5.0, 50.0);
    HCartesianCursor* cursor = add(thick);
    placeAt(cursor, 60.0, 40.0);
    cursor->calculatePeaks(thicknessSlices(1, 200, 400, false), 1, 2);
    MeasValue* cur = leaf<MeasValue>(QStringLiteral("C1Cur"));
    ASSERT_NE(cur, nullptr);
    QSignalSpy spy(cur, &param::Param::affected);
    // Same values, only the flag changes: the leaf must still count as changed.
    cursor->calculatePeaks(thicknessSlices(1, 200, 400, true), 1, 2);
    QCoreApplication::processEvents();
    EXPECT_GE(spy.count(), 1);
    const int before = spy.count();
    // Nothing changes in this third call, neither value nor flag, so no further signal may arrive.
    cursor->calculatePeaks(thicknessSlices(1, 200, 400, true), 1, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), before);
}

TEST_F(HCartesianCursorTest, thePartThicknessTheReadingsUseChangesOnlyWhileTheRenderingLockIsFree)
{
    ThicknessTestView thick(QStringLiteral("file1"), 4);
    write(open.file->config().part().thickness, datatype::Length(42.0));
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    // Stands for the rendering thread inside calculatePeaks: it holds the view's data-feed lock for a while.
    std::thread renderer([&] {
        DatafeedMutexLocker locker(&thick);
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The flag is set while the lock is still held: the locker is destroyed after this line,
        // at the end of the lambda. Seeing it true right after the update therefore means the
        // update waited for the lock.
        released = true;
    });
    // Waits until the thread has the lock; otherwise the update could get through before the lock
    // was taken, and the test would not show a wait.
    while (!held)
        std::this_thread::yield();
    thick.updateParamSysBasic();
    // Copied before join(), since after it released is true in either case.
    const bool waited = released;
    renderer.join();
    EXPECT_TRUE(waited);
    EXPECT_DOUBLE_EQ(thick.partThickness(), 42.0);
}
