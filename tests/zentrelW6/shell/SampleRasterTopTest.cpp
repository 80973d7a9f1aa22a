// The merged top view of a raster recording ("Scan and Index", three index lines 10 mm apart) in a real main window:
// what it draws across the index stands where its own ruler reads the value, as on the merged C-scan. A click at a
// place of the ruler puts the cursor's reading there and its line under the click, and an annotation box's edges
// lie where the ruler puts its corners.
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "session/Box.h"
#include "param/enums/EnumsView.h"
#include "session/Cursor.h"
#include "session/MoveProperties.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewState.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace rastertop {

using namespace zor;
using shelltest::spin;
using shelltest::raster::Raster;
using shelltest::raster::settled;

const Raster raster{{5, 10, 20}, {24, 24, 12}};

class SampleRasterTopTest : public shelltest::raster::Window<::testing::Test>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    QString recording()
    {
        if (!made.isEmpty())
            return made;
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made = shelltest::raster::record(folder->path(), QStringLiteral("rastertop"), raster,
                                         QStringLiteral(":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml"), failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made;
    }
    void SetUp() override
    {
        const QString source = recording();
        ASSERT_FALSE(source.isEmpty());
        openCopy(
            source, QStringLiteral("rastertop.duzozi"),
            [&] {
                top = shelltest::viewOf<HMergedTopView>(window);
                return top && top->widget();
            },
            "the layout's merged top view");
        settled(top);
        indexDown = top->viewState().orientation <= 1;
        top->axisLimits(!indexDown, lo, hi);
        across = indexDown ? top->viewState().imageHeight : top->viewState().imageWidth;
        along = indexDown ? top->viewState().imageWidth : top->viewState().imageHeight;
        ASSERT_GT(across, 0);
        ASSERT_GT(along, 0);
        mmPerPixel = std::abs(double(hi) - double(lo)) / across;
    }

    static HViewCursor* cursorOf(HView* view, const QString& name)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (HViewCursor* cursor = view->cursorManager().cursorAt(i); cursor && cursor->name() == name)
                return cursor;
        return nullptr;
    }
    // The pixel across the index where the ruler reads a value, the picture mirrored as the view shows it.
    int rulerPixel(double value) const
    {
        int x = int(std::floor((value - lo) / (double(hi) - lo) * across));
        int y = x;
        top->mirrorPoint(x, y);
        return indexDown ? y : x;
    }
    // The ruler's value at the middle of a pixel across the index of the picture as shown.
    double rulerAt(int pixel) const
    {
        int x = pixel;
        int y = pixel;
        top->mirrorPoint(x, y);
        return lo + ((indexDown ? y : x) + 0.5) / across * (double(hi) - lo);
    }
    // The pixels across the index where the cursor's own long runs along the scan lie: the picture with only that
    // cursor shown against the one with every cursor hidden. Its name and handles lie beside them.
    // With `until`, the drawing waited for until it holds (the view redraws its cursors after a move); the last one
    // seen when it never does.
    bool drawnAcross(
        HViewCursor* cursor, int& first, int& last,
        const std::function<bool(int, int)>& until = [](int, int) { return true; })
    {
        bool drawn = false;
        return spin(
                   [&] {
                       shelltest::hideCursors(top);
                       top->widget()->repaint();
                       const QImage bare = top->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                       cursor->setVisible(true);
                       top->widget()->repaint();
                       const QImage shown = top->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                       QVector<int> count(across + 1, 0);
                       for (int y = 0; y < std::min(bare.height(), shown.height()); ++y)
                           for (int x = 0; x < std::min(bare.width(), shown.width()); ++x)
                               if (bare.pixel(x, y) != shown.pixel(x, y))
                                   ++count[std::min(indexDown ? y : x, across)];
                       const int longest = *std::max_element(count.begin(), count.begin() + across);
                       first = across;
                       last = -1;
                       for (int i = 0; i < across; ++i)
                           if (longest > along / 4 && count[i] >= longest * 4 / 5) {
                               first = std::min(first, i);
                               last = std::max(last, i);
                           }
                       drawn = last >= 0 && !top->isRendering();
                       return drawn && until(first, last);
                   },
                   10000) ||
               drawn;
    }
    // The place across the index the cursor reads: its world position across the index, as its tag shows it.
    double reading(const QString& name) const
    {
        param::Transaction guard;
        session::Cursor* cursor = session().cursorByName(name);
        return cursor ? cursor->point[0u]->computedCoordinate(0, 0) : std::nan("");
    }

    static QTemporaryDir* folder;
    static QString made;
    HMergedTopView* top = nullptr;
    bool indexDown = true;
    float lo = 0.0f;
    float hi = 0.0f;
    int across = 0;
    int along = 0;
    double mmPerPixel = 0.0;
};

QTemporaryDir* SampleRasterTopTest::folder = nullptr;
QString SampleRasterTopTest::made;

// A click at places of the ruler across the index, at a quarter, the middle and three quarters of the picture and
// away from the view's own cursor: the crosshair reads each place.
TEST_F(SampleRasterTopTest, aClickPutsTheCrosshairWhereTheRulerReads)
{
    HViewCursor* own = cursorOf(top, top->cursorManager().currentCursorName());
    ASSERT_TRUE(own);
    int ownFirst = 0;
    int ownLast = 0;
    ASSERT_TRUE(drawnAcross(own, ownFirst, ownLast)) << "the view's cursor drawn";
    // A plain click moves the view's crosshair.
    HViewCursor* crosshair = top->cursorManager().cursorOfKind(enums::CursorType::CROSS_HAIR);
    ASSERT_TRUE(crosshair) << "the view's crosshair";
    const QString name = crosshair->name();
    for (const int share : {1, 2, 3}) {
        int pixel = across * share / 4;
        // Off the view's cursor, which a press on its line would take.
        if (pixel > ownFirst - 8 && pixel < ownLast + 8)
            pixel = ownLast + 8;
        SCOPED_TRACE(QStringLiteral("a click at pixel %1 across, the ruler's %2 mm")
                         .arg(pixel)
                         .arg(rulerAt(pixel))
                         .toStdString());
        const int scanPixel = along / 2 + 7;
        QTest::mouseClick(top->widget(), Qt::LeftButton, Qt::NoModifier,
                          indexDown ? QPoint(scanPixel, pixel) : QPoint(pixel, scanPixel));
        EXPECT_TRUE(spin([&] { return std::abs(reading(name) - rulerAt(pixel)) <= mmPerPixel; }, 5000))
            << "the crosshair reads " << reading(name) << " mm";
    }
}

// The view's own cursor stands on the picture where the ruler reads its place, and dragged by its line to a place
// of the ruler it reads that place and is drawn there.
TEST_F(SampleRasterTopTest, theCursorIsDrawnWhereTheRulerReadsItsPlaceAndADragPutsItThere)
{
    const QString name = top->cursorManager().currentCursorName();
    HViewCursor* cursor = cursorOf(top, name);
    ASSERT_TRUE(cursor);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(drawnAcross(cursor, first, last)) << "the cursor drawn";
    EXPECT_NEAR((first + last) / 2.0, rulerPixel(reading(name)), 1.0)
        << "its line, drawn at pixels " << first << ".." << last << ", against the ruler's " << reading(name) << " mm";
    const int scanPixel = along / 2 + 7;
    const auto at = [&](int pixel) { return indexDown ? QPoint(scanPixel, pixel) : QPoint(pixel, scanPixel); };
    for (const int share : {1, 3}) {
        const int from = (first + last) / 2;
        const int to = across * share / 4;
        SCOPED_TRACE(QStringLiteral("dragged from pixel %1 to %2 across, the ruler's %3 mm")
                         .arg(from)
                         .arg(to)
                         .arg(rulerAt(to))
                         .toStdString());
        // The events straight to the picture: the one pointer of the X server stays where it is.
        const auto send = [&](QEvent::Type type, int pixel, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at(pixel)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(top->widget(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int k = 1; k <= 4; ++k)
            send(QEvent::MouseMove, from + (to - from) * k / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(spin([&] { return std::abs(reading(name) - rulerAt(to)) <= mmPerPixel; }, 5000))
            << "the cursor reads " << reading(name) << " mm";
        ASSERT_TRUE(drawnAcross(cursor, first, last, [&](int f, int l) { return std::abs(f + l - 2 * to) <= 2; }))
            << "the cursor drawn";
        EXPECT_NEAR((first + last) / 2.0, to, 1.0) << "its line drawn at pixels " << first << ".." << last;
        EXPECT_NEAR((first + last) / 2.0, rulerPixel(reading(name)), 1.0)
            << "its line against the ruler's " << reading(name) << " mm";
    }
}

// An annotation box marked on the merged top view and set by its corners over a third of the index and half the scan:
// its drawn edges across the index lie where the ruler puts its corners.
TEST_F(SampleRasterTopTest, aBoxIsDrawnWhereTheRulerPutsItsCorners)
{
    const QString name = top->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    top->cursorManager().refreshCursorsFromData();
    HViewCursor* box = cursorOf(top, name);
    ASSERT_TRUE(box);
    float s0 = 0.0f;
    float s1 = 0.0f;
    top->axisLimits(indexDown, s0, s1);
    const double index0 = rulerAt(across / 3);
    const double index1 = rulerAt(across * 2 / 3);
    {
        // As a user's drag of its corners puts them: the merged view's X less the point's index position.
        param::Transaction guard;
        auto* b = dynamic_cast<session::Box*>(session().cursorByName(name));
        ASSERT_TRUE(b && b->pointQty.get().value() >= 4);
        const cursor::MoveProperties properties = b->moveProperties();
        const bool indexHorizontal = top->cursorManager().axisFrame()->horizontal.type() == enums::Axis::X;
        const double offset = b->point[0u]->indexEncoder();
        const double scan0 = s0 + (s1 - s0) / 4.0;
        const double scan1 = s0 + (s1 - s0) * 3.0 / 4.0;
        b->wasPositioned.storeDirectly(true);
        (indexHorizontal ? properties.horizontal : properties.vertical).setValue(b->point[0u], index0 - offset);
        (indexHorizontal ? properties.vertical : properties.horizontal).setValue(b->point[0u], scan0);
        (indexHorizontal ? properties.horizontal : properties.vertical).setValue(b->point[3u], index1 - offset);
        (indexHorizontal ? properties.vertical : properties.horizontal).setValue(b->point[3u], scan1);
        guard.validateAndCommitOrCancel();
    }
    double low = 0.0;
    double high = 0.0;
    ASSERT_TRUE(spin(
        [&] {
            param::Transaction guard;
            auto* b = dynamic_cast<session::Box*>(session().cursorByName(name));
            if (!b)
                return false;
            low = b->minimumAlong(session::Box::INDEX);
            high = b->maximumAlong(session::Box::INDEX);
            return std::abs(low - std::min(index0, index1)) < 1e-3 && std::abs(high - std::max(index0, index1)) < 1e-3;
        },
        10000))
        << "the box's corners read " << low << " and " << high << " mm across the index";
    int first = 0;
    int last = 0;
    ASSERT_TRUE(drawnAcross(box, first, last)) << "the box drawn";
    const int a = rulerPixel(low);
    const int z = rulerPixel(high);
    EXPECT_NEAR(first, std::min(a, z), 1) << "the box's edge at " << low << " mm, drawn at pixel " << first;
    EXPECT_NEAR(last, std::max(a, z), 1) << "the box's edge at " << high << " mm, drawn at pixel " << last;
}

} // namespace rastertop
