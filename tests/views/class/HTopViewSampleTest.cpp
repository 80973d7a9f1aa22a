// The top view of a box round a hole of the data file the build recorded, drawn by the view's own pipeline.
#include "views/class/HTopView.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ScanTestKit.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace zor;
using param::Transaction;

namespace {

QString topSampleData()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

// Along each line of the picture across X (a column when X runs across it), how many pixels take the upper half
// of the view's colours.
QVector<int> strongAcross(const QImage& picture, const QVector<QRgb>& table, bool xAcross)
{
    QHash<QRgb, int> rank;
    for (int i = 0; i < std::min(8190, int(table.size())); ++i)
        rank[table.at(i) | 0xFF000000u] = i;
    QVector<int> counts(xAcross ? picture.width() : picture.height(), 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const auto found = rank.constFind(picture.pixel(x, y) | 0xFF000000u);
            if (found != rank.constEnd() && *found > 8190 / 2)
                ++counts[xAcross ? x : y];
        }
    return counts;
}

} // namespace

// The sample's first hole runs along the whole scan: in the top view of a box round it, a line of strong colours at
// the hole's X across every encoder step. A cursor placed on the hole from its beam and path is drawn on that line.
TEST(HTopViewSampleTest, aCursorPlacedOnTheHoleFromItsBeamAndPathIsDrawnOnTheHolesEcho)
{
    ASSERT_TRUE(QFile::exists(topSampleData())) << topSampleData().toStdString();
    const config::test::OpenFile open{QStringLiteral("topSample"), QString()};
    open.file->load(topSampleData(), true);
    // The first hole: on beam 20, 8 mm along it.
    const int holeBeam = 20;
    const double holePath = 8.0;
    const int boxId = 4711;
    int holeSample = 0;
    double holeX = 0;
    double holeZ = 0;
    const views::test::RampPalette palette;
    {
        Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        holeSample = int(
            std::lround(config::SoundPath::of(*config::test::scanAt(open.file->config(), 0)).bucketOfPath(holePath)));
        new session::Box(&session.cursors, QStringLiteral("roundTheHole"), boxId, enums::CursorType::BOX,
                         cursor::MoveProperties(), QString());
        // Played, as the window plays a file it opens.
        open.file->config().userState().setValue(config::UserStateValue(enums::UserState::PLAY));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = 14;
    info.scanId = 0;
    info.noDataCursor = false;
    info.dataCursor = boxId;
    info.configName = open.file->objectName();
    auto frame = std::make_unique<HViewFrame>();
    frame->loadViewInfo(&info, StLayoutContext());
    auto* view = dynamic_cast<HTopView*>(frame->view());
    ASSERT_NE(view, nullptr);
    frame->resize(400, 500);
    frame->show();
    QCoreApplication::processEvents();
    {
        // Where the hole lies in the scan's frame, and a box 16 mm wide round it that keeps every echo.
        Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        auto* place = new session::Cursor(&session.cursors, QStringLiteral("holePlace"), -1,
                                          enums::CursorType::CARTESIAN, cursor::MoveProperties(), view->viewName());
        place->point[0u]->calculateFromUTPos(holeSample, holeBeam);
        holeX = place->point[0u]->scanCoordinate(0);
        holeZ = place->point[0u]->scanCoordinate(2);
        auto* box = dynamic_cast<session::Box*>(session.cursorByName(QStringLiteral("roundTheHole")));
        ASSERT_TRUE(box);
        const double xs[] = {holeX - 8, holeX - 8, holeX + 8, holeX + 8};
        const double zs[] = {holeZ - 3, holeZ + 3, holeZ - 3, holeZ + 3};
        for (unsigned i = 0; i < 4; ++i) {
            box->point[i]->setScanCoordinate(0, xs[i]);
            box->point[i]->setScanCoordinate(2, zs[i]);
        }
        box->point[0u]->setAmplitude(5.0);
        box->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view->updateViewThreadSettings();
    const bool xAcross = view->horizontalAxis().type() == enums::Axis::X;
    ASSERT_TRUE(xAcross || view->verticalAxis().type() == enums::Axis::X);

    // The hole's line: the line across X with the most strong pixels, strong over most of the scan.
    const auto picture = [&] { return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The picture once the view has drawn all it was asked to: the same twice, a moment apart.
    const auto settled = [&] {
        QImage before = picture();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(100);
            QCoreApplication::processEvents();
            const QImage now = picture();
            if (now == before)
                return now;
            before = now;
        }
        return before;
    };
    // The hole's line: the line across X with the most strong pixels, strong over most of the scan, where fewer than
    // a quarter of the lines are (a picture drawn before the box stood round the hole may be strong throughout).
    const auto holeLine = [&](const QImage& shown) {
        const QVector<int> counts = strongAcross(shown, view->viewState().colorTable, xAcross);
        const int along = xAcross ? shown.height() : shown.width();
        if (counts.isEmpty() ||
            std::count_if(counts.begin(), counts.end(), [&](int n) { return n > along * 3 / 4; }) >= counts.size() / 4)
            return -1;
        const int line = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
        return counts.at(line) > along * 3 / 4 ? line : -1;
    };
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && holeLine(settled()) < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GE(holeLine(settled()), 0) << "the hole's echo along the scan";

    // A cursor placed on the hole from its beam and path stands on that line and is drawn there.
    const QString name = view->addCartesianCursor(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* cursor = nullptr;
    for (int i = 0; i < view->cursorManager().count(); ++i)
        if (HViewCursor* c = view->cursorManager().cursorAt(i); c && c->name() == name)
            cursor = c;
    ASSERT_TRUE(cursor);
    cursor->setVisible(false);
    const QImage withoutCursor = settled();
    const int line = holeLine(withoutCursor);
    ASSERT_GE(line, 0);
    const int along = xAcross ? withoutCursor.height() : withoutCursor.width();
    int x = -1;
    int y = -1;
    {
        Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        session::Cursor* placed = session.cursorByName(name);
        ASSERT_TRUE(placed);
        session::CursorPos* point = placed->point[0u];
        point->calculateFromUTPos(holeSample, holeBeam);
        point->setScanFrame(150);
        placed->wasPositioned.storeDirectly(true);
        EXPECT_NEAR(point->scanCoordinate(0), holeX, 1e-9);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    cursor->updateGeometry();
    cursor->setVisible(true);
    QCoreApplication::processEvents();
    {
        Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        cursor->pixelOfPosition(session.cursorByName(name)->point[0u], x, y);
    }
    // The hole's echo: the lines next to the strongest that are strong along most of the scan too.
    const QVector<int> counts = strongAcross(withoutCursor, view->viewState().colorTable, xAcross);
    int first = line;
    int last = line;
    while (first > 0 && counts.at(first - 1) > along * 3 / 4)
        --first;
    while (last + 1 < counts.size() && counts.at(last + 1) > along * 3 / 4)
        ++last;
    const int at = xAcross ? x : y;
    EXPECT_GE(at, first) << "the cursor's place on the picture, the echo from " << first << " to " << last;
    EXPECT_LE(at, last) << "the cursor's place on the picture, the echo from " << first << " to " << last;
    EXPECT_LT(last - first, (xAcross ? withoutCursor.width() : withoutCursor.height()) / 4) << "a narrow echo";
    const QImage withCursor = settled();
    ASSERT_EQ(withCursor.size(), withoutCursor.size());
    // The cursor's line across the scan: pixels changed along most of the picture at its place.
    int changed = 0;
    for (int t = 0; t < along; ++t) {
        bool differs = false;
        for (int d = -1; d <= 1; ++d) {
            const QPoint p = xAcross ? QPoint(at + d, t) : QPoint(t, at + d);
            differs = differs || (withoutCursor.rect().contains(p) && withCursor.pixel(p) != withoutCursor.pixel(p));
        }
        changed += differs ? 1 : 0;
    }
    EXPECT_GT(changed, along / 2) << "the cursor is drawn along its place";
}
