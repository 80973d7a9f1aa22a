// A raster recording ("Scan and Index") in a real main window: three index lines 10 mm apart, line q recorded from
// 10q mm along the scan, the last one stopped early. Clicks, double clicks and arrow keys on its merged C-scan reach
// the line and the beam the picture shows, and the views that follow the cursor show that line's frames.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/FrameData.h"
#include "param/Transaction.h"
#include "param/leaf/LeafLinkableAxis.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace zor;
using shelltest::spin;
using shelltest::raster::lineStepMm;
using shelltest::raster::settled;

constexpr int lineCount = 3;
// The scan positions recorded on each line: the last line stopped early.
constexpr int positionsOf[lineCount] = {24, 24, 12};

class SampleRasterWindowTest : public shelltest::raster::Window<::testing::Test>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        shelltest::raster::Raster raster;
        for (int q = 0; q < lineCount; ++q) {
            raster.startMm.append(q * lineStepMm);
            raster.positions.append(positionsOf[q]);
        }
        dataPath = shelltest::raster::record(folder->path(), QStringLiteral("raster"), raster,
                                             QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        openCopy(
            dataPath, QStringLiteral("raster.duzozi"),
            [&] {
                cScan = shelltest::viewOf<HCScan>(window);
                return cScan && cScan->widget();
            },
            "the layout's merged C-scan, C-scan and A-scan");
    }

    // The view's crosshair, or null.
    static HViewCursor* crosshairOf(HView* view)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (HViewCursor* cursor = view->cursorManager().cursorAt(i);
                cursor && cursor->cursorType() == enums::CursorType::CROSS_HAIR)
                return cursor;
        return nullptr;
    }
    struct Reading
    {
        double index = 0.0;
        int indexFrame = -1;
        int law = -1;
        int scanFrame = -1;
    };
    Reading readingOf(const QString& cursorName) const
    {
        param::Transaction guard;
        Reading r;
        if (session::Cursor* cursor = session().cursorByName(cursorName)) {
            const session::CursorPos* point = cursor->point[0u];
            r.index = point->indexEncoder();
            r.indexFrame = point->indexFrame();
            r.law = point->focalLaw();
            r.scanFrame = point->scanFrame();
        }
        return r;
    }

    // Lays the window out at that size and waits until the merged picture took it.
    void resizeWindow(const QSize& size)
    {
        window->resize(size);
        const QSize before = merged->widget()->size();
        spin([&] { return size == QSize(1280, 960) || merged->widget()->size() != before; }, 5000);
        spin(
            [&] {
                return merged->viewState().imageWidth == merged->widget()->width() &&
                       merged->viewState().imageHeight == merged->widget()->height();
            },
            5000);
    }
    // A double click there: the merged view's current cursor goes there.
    void moveCurrentCursorTo(const QPoint& at)
    {
        const QString name = merged->cursorManager().currentCursorName();
        ASSERT_FALSE(name.isEmpty());
        QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    QVector<QSet<int>> recordedPositions() const { return shelltest::raster::recordedPositions(file(), lineCount); }
    QList<double> indexFrameBars() const { return shelltest::raster::indexFrameBars(window); }
    void cScanColumns(const QImage& picture, QSet<int>& echo, QSet<int>& empty) const
    {
        shelltest::raster::cScanColumns(cScan, picture, cScan->viewDataDims().firstFrame, echo, empty);
    }
    // The merged picture once drawn whole, a column of it showing every line's echo, and the rows of each there.
    bool settledEchoes(int& x, QVector<QPair<int, int>>& runs, QImage* picture = nullptr) const
    {
        return shelltest::raster::wholeMergedPicture(merged, lineCount, -100, x, runs, picture);
    }

    static QTemporaryDir* folder;
    static QString dataPath;
    static QString failure;
    HCScan* cScan = nullptr;
};

QTemporaryDir* SampleRasterWindowTest::folder = nullptr;
QString SampleRasterWindowTest::dataPath;
QString SampleRasterWindowTest::failure;

} // namespace

// A plain click on a line's echo puts the crosshair on that line and the hole's beam; the views that follow it show
// that line: their index-frame bars name it, the C-scan draws its recorded frames at their scan positions and the
// A-scan reads its frame. Again and again on one line, it stays there; at two window sizes.
TEST_F(SampleRasterWindowTest, aClickOnALinesEchoPutsTheCrosshairAndTheViewsThatFollowItOnThatLine)
{
    const int holeBeam = sample::SampleMaker::holes().first().beam;
    HViewCursor* cross = crosshairOf(merged);
    ASSERT_TRUE(cross);
    const QString crossName = cross->name();
    const QVector<QSet<int>> recorded = recordedPositions();
    ASSERT_EQ(recorded[0].size(), positionsOf[0]);
    ASSERT_EQ(recorded[2].size(), positionsOf[2]);
    // The A-scan at a scan position every line recorded.
    const int scanFrame = 21;
    for (const QSize size : {QSize(1280, 960), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        int x = 0;
        QVector<QPair<int, int>> runs;
        ASSERT_TRUE(settledEchoes(x, runs)) << "the hole's echo on every line";
        // The layout's cursor out of the way, on the first line's first beam: a press on its line would take it.
        moveCurrentCursorTo(QPoint(2, 0));
        {
            param::Transaction guard;
            session::Cursor* aMaster = session().cursorByName(aScan->masterCursorName());
            ASSERT_TRUE(aMaster);
            aMaster->point[0u]->scanFrameLeaf().setValue(datatype::IntegerIndex(scanFrame));
            aMaster->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }

        QImage aScanBefore;
        int lineBefore = -1;
        for (const int line : {0, 0, 0, 0, 1, 2, 2, 1, 0}) {
            SCOPED_TRACE(line);
            const QPoint at(x, (runs[line].first + runs[line].second) / 2);
            QTest::mouseClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_TRUE(spin([&] { return readingOf(crossName).index == line * lineStepMm; }, 5000))
                << "the crosshair on line " << line << ", read " << readingOf(crossName).index << " mm";
            const Reading read = readingOf(crossName);
            EXPECT_EQ(read.indexFrame, line) << "the crosshair's index frame";
            EXPECT_NEAR(read.law, holeBeam, 3) << "the crosshair on the hole's beam";
            // The bars of every view name the line.
            EXPECT_TRUE(spin(
                [&] {
                    const QList<double> bars = indexFrameBars();
                    return !bars.isEmpty() &&
                           std::all_of(bars.begin(), bars.end(), [&](double v) { return v == line + 1; });
                },
                5000))
                << "the index-frame bars read "
                << QStringList([&] {
                       QStringList t;
                       for (double v : indexFrameBars())
                           t << QString::number(v);
                       return t;
                   }())
                       .join(QLatin1Char(' '))
                       .toStdString();
            EXPECT_EQ(readingOf(aScan->masterCursorName()).indexFrame, line) << "the A-scan on the line";
            EXPECT_EQ(readingOf(cScan->masterCursorName()).indexFrame, line) << "the C-scan on the line";
            // The C-scan draws the frames this line recorded, each at its scan position, and nothing elsewhere.
            QSet<int> echo;
            QSet<int> empty;
            EXPECT_TRUE(spin(
                [&] {
                    echo.clear();
                    empty.clear();
                    cScanColumns(settled(cScan), echo, empty);
                    return echo == recorded[line];
                },
                10000))
                << "line " << line << ": " << echo.size() << " columns with the echo, " << recorded[line].size()
                << " recorded";
            for (int k = 0; k < cScan->viewDataDims().frameQty; ++k)
                EXPECT_EQ(empty.contains(k), !recorded[line].contains(k)) << "scan position " << k;
            // The A-scan draws the line's frame at its scan position: a trace, another one on another line.
            // Its rendering thread may draw the new line's frame after the bars read it: wait for the picture.
            QImage aScanPicture = settled(aScan, false);
            if (!aScanBefore.isNull() && line != lineBefore)
                EXPECT_TRUE(spin(
                    [&] {
                        aScanPicture = settled(aScan, false);
                        return shelltest::differingPixels(aScanPicture, aScanBefore) > 0;
                    },
                    10000))
                    << "another line's frame";
            EXPECT_GT(shelltest::inkPixels(aScanPicture), 0);
            aScanBefore = aScanPicture;
            lineBefore = line;
        }
    }
}

// A double click moves the merged view's current cursor onto the line and beam clicked: it reads the clicked line's
// index and frame, and it is drawn in the clicked band at the clicked pixel.
TEST_F(SampleRasterWindowTest, aDoubleClickMovesTheCurrentCursorOntoTheClickedLinesBand)
{
    const QString name = merged->cursorManager().currentCursorName();
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* cursor = nullptr;
    for (int i = 0; i < merged->cursorManager().count(); ++i)
        if (merged->cursorManager().cursorAt(i)->name() == name)
            cursor = merged->cursorManager().cursorAt(i);
    ASSERT_TRUE(cursor);
    for (const QSize size : {QSize(1280, 960), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        int x = 0;
        QVector<QPair<int, int>> runs;
        QImage picture;
        ASSERT_TRUE(settledEchoes(x, runs, &picture));
        for (const int line : {1, 2, 0, 1}) {
            SCOPED_TRACE(line);
            const QPoint at(x, (runs[line].first + runs[line].second) / 2);
            QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_TRUE(spin([&] { return readingOf(name).index == line * lineStepMm; }, 5000))
                << "on line " << line << ", read " << readingOf(name).index << " mm";
            EXPECT_EQ(readingOf(name).indexFrame, line);
            QPoint drawn;
            {
                param::Transaction guard;
                cursor->pixelOfPosition(session().cursorByName(name)->point[0u], drawn.rx(), drawn.ry());
            }
            EXPECT_GE(drawn.y(), runs[line].first - 1) << "drawn in the clicked echo's rows";
            EXPECT_LE(drawn.y(), runs[line].second + 1) << "drawn in the clicked echo's rows";
            EXPECT_LE(std::abs(drawn.y() - at.y()), 1) << "drawn on the clicked row's beam";
            const double column = double(picture.width()) / merged->viewDataDims().frameQty;
            EXPECT_LE(std::abs(drawn.x() - at.x()), column / 2 + 1) << "drawn on the clicked scan position's column";
            // What the user sees: the cursor's line along the clicked row.
            cursor->setVisible(true);
            merged->widget()->update();
            const auto changedAlong = [&](const QImage& shown) {
                int most = 0;
                for (int r = std::max(drawn.y() - 1, 0); r <= std::min(drawn.y() + 1, picture.height() - 1); ++r) {
                    int changed = 0;
                    for (int c = 0; c < picture.width(); ++c)
                        changed += shown.pixel(c, r) != picture.pixel(c, r) ? 1 : 0;
                    most = std::max(most, changed);
                }
                return most;
            };
            EXPECT_TRUE(spin(
                [&] { return changedAlong(shelltest::onScreen(merged->widget())) > picture.width() * 3 / 4; }, 5000))
                << "the cursor drawn along row " << drawn.y() << ": "
                << changedAlong(shelltest::onScreen(merged->widget())) << " pixels";
            cursor->setVisible(false);
        }
    }
}

// Arrow keys across the index reach every beam of every line in their order, each press the next one, whether or
// not the picture has a pixel for each beam, and past a line's last beam the next line's first.
TEST_F(SampleRasterWindowTest, arrowKeysAcrossTheIndexReachEveryBeamOfEveryLineInOrder)
{
    const QString name = merged->cursorManager().currentCursorName();
    ASSERT_FALSE(name.isEmpty());
    const int beams = merged->viewDataDims().beamCount;
    ASSERT_EQ(beams, 31);
    for (const QSize size : {QSize(1280, 960), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        int x = 0;
        QVector<QPair<int, int>> runs;
        ASSERT_TRUE(settledEchoes(x, runs));
        // From the first line's top row, its first beam.
        QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 0));
        ASSERT_TRUE(spin([&] { return readingOf(name).law == 0 && readingOf(name).indexFrame == 0; }, 5000))
            << "on law " << readingOf(name).law << " of line " << readingOf(name).indexFrame;
        for (int step = 1; step < lineCount * beams; ++step) {
            QTest::keyClick(merged->widget(), Qt::Key_Down);
            const Reading read = readingOf(name);
            ASSERT_EQ(read.indexFrame, step / beams) << "press " << step;
            ASSERT_EQ(read.law, step % beams) << "press " << step;
            EXPECT_EQ(read.index, step / beams * lineStepMm) << "press " << step;
        }
        // At the picture's edge the cursor stays.
        QTest::keyClick(merged->widget(), Qt::Key_Down);
        EXPECT_EQ(readingOf(name).law, beams - 1);
        EXPECT_EQ(readingOf(name).indexFrame, lineCount - 1);
        // And back up the same way.
        for (int step = lineCount * beams - 2; step >= 0; --step) {
            QTest::keyClick(merged->widget(), Qt::Key_Up);
            const Reading read = readingOf(name);
            ASSERT_EQ(read.indexFrame, step / beams) << "back at " << step;
            ASSERT_EQ(read.law, step % beams) << "back at " << step;
        }
    }
}

namespace {

// The cursor positions the set-up joined along one axis, as chains of that axis's leaves.
template <class LeafOf>
QVector<QVector<session::CursorPos*>> linkedGroups(session::Session& session, LeafOf leafOf)
{
    QHash<const void*, session::CursorPos*> positionOf;
    QVector<session::CursorPos*> positions;
    for (param::Param* child : session.cursors.children())
        if (auto* cursor = dynamic_cast<session::Cursor*>(child))
            for (unsigned i = 0; i < cursor->pointQty.get().value(); ++i) {
                positionOf[&leafOf(cursor->point[i])] = cursor->point[i];
                positions.append(cursor->point[i]);
            }
    QVector<QVector<session::CursorPos*>> groups;
    QSet<session::CursorPos*> seen;
    for (session::CursorPos* position : positions) {
        if (seen.contains(position))
            continue;
        auto* head = leafOf(position).previous();
        if (!head && !leafOf(position).next())
            continue;
        head = head ? head : leafOf(position).next()->previous();
        while (head->previous())
            head = head->previous();
        QVector<session::CursorPos*> group;
        for (auto* leaf = head; leaf; leaf = leaf->next())
            if (session::CursorPos* member = positionOf.value(leaf); member && !seen.contains(member)) {
                seen.insert(member);
                group.append(member);
            }
        groups.append(group);
    }
    return groups;
}

QString cursorOf(const session::CursorPos* position)
{
    const param::Param* p = position;
    while (p && !dynamic_cast<const session::Cursor*>(p))
        p = p->parentParam();
    const auto* cursor = dynamic_cast<const session::Cursor*>(p);
    return cursor ? QStringLiteral("%1 (%2)").arg(cursor->objectName(), enums::CursorType::strings.list().value(
                                                                            int(cursor->cursorType.get().value())))
                  : QStringLiteral("?");
}

} // namespace

// After a click or a double click on any view of the layout, every cursor the set-up linked to another one stands on
// the same beam, index frame and scan frame as it: the cursors joined on the focal law, or on both X and depth (a
// place in the plane, which fixes the beam), read one law; those joined on X or on depth read one value there; those
// joined on the index or scan frame read one frame; and the bars of the cursors of one chain read one number. The
// links are the set-up's own, read from the cursors.
namespace {

// The raster recording in a real main window under each layout that shows it merged.
class SampleRasterLinksTest : public shelltest::raster::Window<::testing::TestWithParam<QString>>
{
protected:
    void SetUp() override
    {
        shelltest::raster::Raster raster;
        for (int q = 0; q < lineCount; ++q) {
            raster.startMm.append(q * lineStepMm);
            raster.positions.append(positionsOf[q]);
        }
        QString failure;
        const QString path =
            shelltest::raster::record(folder.path(), QStringLiteral("raster"), raster, GetParam(), failure);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // Opened as the kit's openCopy does, without asking for a single merged C-scan: a layout may show two, or
        // the merged top view alone.
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString opened = copy.filePath(QStringLiteral("raster.duzozi"));
        ASSERT_TRUE(QFile::copy(path, opened));
        window = shelltest::openSampleWindow(opened);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = shelltest::viewOf<HAScan>(window);
                const QList<HView*> views = shelltest::viewsOf<HView>(window);
                return aScan && aScan->widget() &&
                       std::any_of(views.begin(), views.end(),
                                   [](HView* view) {
                                       return dynamic_cast<HMergedCScan*>(view) || dynamic_cast<HMergedTopView*>(view);
                                   }) &&
                       std::all_of(views.begin(), views.end(), [](HView* view) { return view->widget(); });
            },
            15000))
            << "the layout's merged view and A-scan";
        // The merged C-scan whose echo the clicks look for: the only one, across the picture's width.
        merged = shelltest::viewOf<HMergedCScan>(window);
    }
    QTemporaryDir folder;
};

} // namespace

TEST_P(SampleRasterLinksTest, everyCursorLinkedToAClickedOneStandsOnItsBeamAndFrames)
{
    // Every view of the layout, as the window holds them.
    const QList<HView*> views = shelltest::viewsOf<HView>(window);
    ASSERT_GE(views.size(), 3);
    window->resize(QSize(1280, 960));
    ASSERT_TRUE(shelltest::raster::viewsAtTheirSize(views)) << "every view drawn at its size";
    int x = 0;
    QVector<QPair<int, int>> runs;
    if (merged && merged->viewState().orientation > 1)
        merged = nullptr;
    if (merged)
        ASSERT_TRUE(shelltest::raster::wholeMergedPicture(merged, lineCount, -100, x, runs, nullptr))
            << "the hole's echo on every line";
    struct Axis
    {
        const char* name;
        std::function<int(session::CursorPos*)> read;
        enums::Axis::E bar;
    };
    // What the links disagree on, empty when every group reads one value.
    const auto disagreements = [&] {
        param::Transaction guard;
        session::Session& s = session();
        QStringList wrong;
        const auto check = [&](const char* what, const QVector<QVector<session::CursorPos*>>& groups,
                               const std::function<int(session::CursorPos*)>& read) {
            for (const QVector<session::CursorPos*>& group : groups) {
                QStringList values;
                QSet<int> distinct;
                for (session::CursorPos* p : group) {
                    distinct.insert(read(p));
                    values << QStringLiteral("%1=%2").arg(cursorOf(p)).arg(read(p));
                }
                if (distinct.size() > 1)
                    wrong << QStringLiteral("%1: %2").arg(QLatin1String(what), values.join(QLatin1Char(' ')));
            }
        };
        const auto law = [](session::CursorPos* p) { return p->focalLaw(); };
        check("focal law",
              linkedGroups(
                  s, [](session::CursorPos * p) -> auto& { return p->focalLawLeaf(); }),
              law);
        check("index frame",
              linkedGroups(
                  s, [](session::CursorPos * p) -> auto& { return p->indexFrameLeaf(); }),
              [](session::CursorPos* p) { return p->indexFrame(); });
        check("scan frame",
              linkedGroups(
                  s, [](session::CursorPos * p) -> auto& { return p->scanFrameLeaf(); }),
              [](session::CursorPos* p) { return p->scanFrame(); });
        // Joined on both X and depth: the same place, so the same beam.
        const auto xGroups = linkedGroups(
            s, [](session::CursorPos * p) -> auto& { return p->scanCoordinateLeaf(0); });
        const auto zGroups = linkedGroups(
            s, [](session::CursorPos * p) -> auto& { return p->scanCoordinateLeaf(2); });
        // Every chain of a coordinate of the plane holds one value, to the micrometre (a chain of two values leaves
        // the cursors of two views at two places that each link calls the same).
        const auto micrometres = [](int axis) {
            return [axis](session::CursorPos* p) { return int(std::lround(p->scanCoordinate(axis) * 1000.0)); };
        };
        check("X", xGroups, micrometres(0));
        check("depth", zGroups, micrometres(2));
        QVector<QVector<session::CursorPos*>> inPlane;
        for (const auto& xs : xGroups)
            for (const auto& zs : zGroups) {
                QVector<session::CursorPos*> both;
                for (session::CursorPos* p : xs)
                    if (zs.contains(p))
                        both.append(p);
                if (both.size() > 1)
                    inPlane.append(both);
            }
        check("place in the plane", inPlane, law);
        // The bars of one chain's cursors read one number.
        for (const enums::Axis::E axis : {enums::Axis::FOCAL_LAW, enums::Axis::INDEX_ENCODER, enums::Axis::FRAME}) {
            QHash<QString, QSet<double>> barsOf;
            for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>()) {
                if (bar->descriptor().axis != axis || !bar->isVisible())
                    continue;
                session::Cursor* cursor = s.cursorByName(bar->descriptor().cursorName);
                if (!cursor || unsigned(bar->descriptor().pointIndex) >= cursor->pointQty.get().value())
                    continue;
                session::CursorPos* p = cursor->point[unsigned(bar->descriptor().pointIndex)];
                using Chain = cursor::LeafLinkableAxis<datatype::IntegerIndex>;
                Chain* leaf = axis == enums::Axis::FOCAL_LAW       ? static_cast<Chain*>(&p->focalLawLeaf())
                              : axis == enums::Axis::INDEX_ENCODER ? static_cast<Chain*>(&p->indexFrameLeaf())
                                                                   : static_cast<Chain*>(&p->scanFrameLeaf());
                while (leaf->previous())
                    leaf = leaf->previous();
                barsOf[QString::number(quintptr(leaf))].insert(bar->spinBox()->value());
            }
            for (const QSet<double>& read : barsOf)
                if (read.size() > 1)
                    wrong << QStringLiteral("bars of axis %1 read %2 values").arg(int(axis)).arg(read.size());
        }
        return wrong;
    };
    {
        // The set-up joins the merged view's, the C-scan's and the A-scan's cursors: else there is nothing to check.
        param::Transaction guard;
        ASSERT_GE(linkedGroups(
                      session(), [](session::CursorPos * p) -> auto& { return p->focalLawLeaf(); })
                      .size(),
                  1);
    }
    struct Place
    {
        HView* view;
        QPoint at;
    };
    const auto middleOf = [](HView* view, double u, double v) {
        return QPoint(int(view->widget()->width() * u), int(view->widget()->height() * v));
    };
    // On a merged C-scan across the picture's width the echo of each line, at its middle and near its first beam;
    // elsewhere two places.
    QList<Place> places;
    if (merged)
        places = {
            {merged, QPoint(x, (runs[1].first + runs[1].second) / 2)},
            {merged, QPoint(x, runs[1].first + 1)},
            {merged, QPoint(x / 2, (runs[0].first + runs[0].second) / 2)},
            {merged, QPoint(x, (runs[2].first + runs[2].second) / 2)},
        };
    for (HView* view : views)
        if (view != merged) {
            places.append({view, middleOf(view, 0.5, 0.5)});
            places.append({view, middleOf(view, 0.3, 0.7)});
        }
    {
        // As the layout placed them when it opened.
        SCOPED_TRACE("after the open");
        QStringList wrong;
        EXPECT_TRUE(spin(
            [&] {
                wrong = disagreements();
                return wrong.isEmpty();
            },
            5000))
            << wrong.join(QLatin1Char('\n')).toStdString();
    }
    for (const bool twice : {false, true})
        for (const Place& place : places) {
            SCOPED_TRACE(QStringLiteral("%1 on %2 at %3, %4")
                             .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"))
                             .arg(place.view->viewName())
                             .arg(place.at.x())
                             .arg(place.at.y())
                             .toStdString());
            if (twice)
                QTest::mouseDClick(place.view->widget(), Qt::LeftButton, Qt::NoModifier, place.at);
            else
                QTest::mouseClick(place.view->widget(), Qt::LeftButton, Qt::NoModifier, place.at);
            QStringList wrong;
            EXPECT_TRUE(spin(
                [&] {
                    wrong = disagreements();
                    return wrong.isEmpty();
                },
                5000))
                << wrong.join(QLatin1Char('\n')).toStdString();
        }
}

// The walk misses no layout that shows a recording merged.
TEST(SampleRasterLinksLayouts, everyLayoutThatShowsARecordingMergedIsWalked)
{
    EXPECT_TRUE(shelltest::raster::mergedLayoutsCovered());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleRasterLinksTest, ::testing::ValuesIn(shelltest::raster::mergedLayouts()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             const QString name = QFileInfo(info.param).baseName();
                             return name.toStdString();
                         });
