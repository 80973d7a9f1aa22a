// Measuring on the sample recording in the real main window: a gate dragged on the A-scan as a user drags it.
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewTag.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Band
{
    int rows = 0;
    int rowsWithTheHole = 0;
    int strongPixels = 0;
    int all = 0;
};

// The C-scan's strong palette colours (above half of the table) row by row of encoder steps.
Band bandOf(HCScan* view, const QHash<QRgb, int>& rank)
{
    const QImage picture = view->widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Band band;
    for (int y = picture.height() / 10; y < picture.height() * 9 / 10; y += 4) {
        bool seen = false;
        for (int x = 0; x < picture.width(); x += 2) {
            ++band.all;
            const auto found = rank.constFind(picture.pixel(x, y) | 0xFF000000u);
            const bool strong = found != rank.constEnd() && *found > 8190 / 2;
            band.strongPixels += strong ? 1 : 0;
            seen = seen || strong;
        }
        ++band.rows;
        band.rowsWithTheHole += seen ? 1 : 0;
    }
    return band;
}

// What the tags of a gate show: each tag of the A-scan's frame whose label starts with the gate's short name, as
// painted (the tags paint their own text).
QList<QImage> tagsOf(HViewFrame* frame, const QString& shortName)
{
    QList<QImage> pictures;
    for (HViewTag* tag : frame->findChildren<HViewTag*>())
        if (tag->label().startsWith(shortName) && tag->isVisible())
            pictures.append(tag->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    return pictures;
}

} // namespace

TEST(SampleMeasureTest, draggingGateG1sStartPastTheHoleMovesItsSessionCursorAndChangesItsTagsAndTheCScan)
{
    zor::shelltest::SampleCopy sample;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    window->showNormal();
    window->resize(1280, 960);
    ASSERT_TRUE(window->openFile(sample.path()));

    HAScan* aScan = nullptr;
    HCScan* cScan = nullptr;
    HViewFrame* aScanFrame = nullptr;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>()) {
        if (auto* view = dynamic_cast<HAScan*>(frame->view())) {
            aScan = view;
            aScanFrame = frame;
        }
        if (auto* view = dynamic_cast<HCScan*>(frame->view()))
            cScan = view;
    }
    ASSERT_TRUE(aScan && cScan);

    // G1 is the C-scan's data gate; its view cursor is the A-scan's cursor of the same name.
    QString gateName;
    double startBefore = 0;
    double stopPath = 0;
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        ASSERT_EQ(gate->shortName.get().value(), QStringLiteral("G1"));
        gateName = gate->objectName();
    }
    HViewCursor* handle = nullptr;
    for (int i = 0; i < aScan->cursorManager().count(); ++i)
        if (HViewCursor* cursor = aScan->cursorManager().cursorAt(i); cursor && cursor->name() == gateName)
            handle = cursor;
    ASSERT_TRUE(handle);

    const QVector<QRgb>& table = cScan->viewState().colorTable;
    ASSERT_GT(table.size(), 8190);
    QHash<QRgb, int> rank;
    for (int i = 0; i < 8190; ++i)
        rank[table.at(i) | 0xFF000000u] = i;

    // The gate has its pixels once the A-scan has drawn; the C-scan shows the hole in G1 as a band.
    const auto placed = [&] { return handle->position2().x() < handle->position3().x() - 4; };
    Band band;
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            band = bandOf(cScan, rank);
            return placed() && band.rowsWithTheHole == band.rows && band.strongPixels > band.all / 20;
        },
        15000))
        << "gate at " << handle->position2().x() << ".." << handle->position3().x() << ", band in "
        << band.rowsWithTheHole << " of " << band.rows << " rows";
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        startBefore = gate->point[0u]->metalPath();
        stopPath = gate->point[1u]->metalPath();
    }
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    ASSERT_LT(startBefore, hole.pathMm);
    // The new start lies past the hole's echo (a fraction of a millimetre long), halfway to the gate's stop.
    const double wanted = (hole.pathMm + stopPath) / 2;
    ASSERT_GT(wanted, hole.pathMm + 0.75);
    // The tags as they settle on the gate's measure: the same twice in a row, a moment apart.
    QList<QImage> tagsBefore;
    zor::shelltest::spin(
        [&] {
            const QList<QImage> earlier = tagsOf(aScanFrame, QStringLiteral("G1"));
            QTest::qWait(100);
            tagsBefore = tagsOf(aScanFrame, QStringLiteral("G1"));
            return !tagsBefore.isEmpty() && tagsBefore == earlier;
        },
        5000);
    ASSERT_FALSE(tagsBefore.isEmpty());

    // Drag the start handle along the trace, through the window, as the mouse does.
    QWidget* widget = aScan->widget();
    const QPoint from = handle->position2();
    const double pixelsPerMm = (handle->position3().x() - from.x()) / (stopPath - startBefore);
    const QPoint to(from.x() + int(std::lround((wanted - startBefore) * pixelsPerMm)), from.y());
    ASSERT_EQ(QApplication::widgetAt(widget->mapToGlobal(from)), widget) << "the gate's pixel is the view's";
    QWindow* screenWindow = window->windowHandle();
    ASSERT_TRUE(screenWindow);
    const auto inWindow = [&](const QPoint& p) { return widget->mapTo(window, p); };
    QTest::mouseMove(screenWindow, inWindow(from));
    QTest::mousePress(screenWindow, Qt::LeftButton, Qt::NoModifier, inWindow(from));
    const int steps = 6;
    for (int k = 1; k <= steps; ++k)
        QTest::mouseMove(screenWindow, inWindow(from + (to - from) * k / steps));
    QTest::mouseRelease(screenWindow, Qt::LeftButton, Qt::NoModifier, inWindow(to));
    QApplication::processEvents();

    double startAfter = 0;
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        startAfter = gate->point[0u]->metalPath();
    }
    // Under the mouse within a pixel or two, past the hole.
    EXPECT_NEAR(startAfter, wanted, 2.0 / pixelsPerMm) << "from " << startBefore << " mm";
    EXPECT_GT(startAfter, hole.pathMm + 0.75);
    EXPECT_NEAR(handle->position2().x(), to.x(), 2);

    // The tags read the new measure; the C-scan loses the hole's band.
    EXPECT_TRUE(zor::shelltest::spin([&] { return tagsOf(aScanFrame, QStringLiteral("G1")) != tagsBefore; }, 10000));
    zor::shelltest::spin(
        [&] {
            band = bandOf(cScan, rank);
            return band.strongPixels < band.all / 200;
        },
        15000);
    EXPECT_LT(band.strongPixels, band.all / 200) << band.rowsWithTheHole << " of " << band.rows << " rows";

    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeSampleWindows();
}
