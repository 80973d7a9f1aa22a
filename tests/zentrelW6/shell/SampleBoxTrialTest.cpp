// The pointer passing over a view, no button held, moves only the view's crosshair: the bars, the A-scan and the
// views linked to them stay where the user put them. Over every view of the layouts that, between them, hold every
// view of a raster recording ("Scan and Index", three index lines 10 mm apart) that offers an annotation box, with
// the bars on the last line.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxtrial {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

class SampleBoxTrialTest : public raster::BoxViewsWindow<SampleBoxTrialTest>
{
protected:
    void SetUp() override
    {
        const QString source = recordedOnce(GetParam(), QString::fromLatin1(raster::boxLayouts[GetParam()]),
                                            QStringLiteral("boxtrial%1").arg(GetParam()));
        openWithBoxViews(source, QStringLiteral("boxtrial%1.duzozi").arg(GetParam()));
        window->resize(1280, 1000);
    }

    // What every visible bar reads, as the user reads it: "Index Frame 3, Scan Frame 30, Focal Law 1, ...".
    QString barsText() const
    {
        QStringList read;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->isVisible())
                read << bar->spinBox()->prefix() + QString::number(bar->spinBox()->value());
        return read.join(QStringLiteral(", "));
    }
    // The A-scan's cursor: line, frame and beam, counted from 1.
    QString masterText() const
    {
        param::Transaction guard;
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        if (!master || master->pointQty.get().value() == 0)
            return QString();
        const session::CursorPos* p = master->point[0u];
        return QStringLiteral("A-scan on Index Frame %1, Scan Frame %2, beam %3")
            .arg(p->indexFrame() + 1)
            .arg(p->scanFrame() + 1)
            .arg(p->focalLaw() + 1);
    }

    shelltest::StrayPointerShield strayPointer;
};

// The bars on the last line, a middle frame; then the pointer goes, unpressed, over a grid of places on every view of
// the window (the merged views' bands of every line among them). After each move the bars and the A-scan's cursor
// read what they read before.
TEST_P(SampleBoxTrialTest, thePointerPassingOverAViewMovesNoBar)
{
    ASSERT_NE(window, nullptr);
    QDoubleSpinBox* line = indexBar();
    QDoubleSpinBox* frame = barNamed(QStringLiteral("Scan Frame"));
    ASSERT_TRUE(line && frame) << "the Index Frame and Scan Frame bars";
    const int lastLine = raster::threeLines().lines();
    line->setValue(lastLine);
    frame->setValue(raster::middleRecordedFrame(file(), lastLine - 1) + 1);
    ASSERT_TRUE(spin(
        [&] {
            param::Transaction guard;
            return masterText().startsWith(QStringLiteral("A-scan on Index Frame %1,").arg(lastLine)) &&
                   !aScan->isRendering();
        },
        5000))
        << masterText().toStdString();
    const QList<HView*> views = shelltest::viewsOf<HView>(window);
    ASSERT_FALSE(views.isEmpty());
    for (HView* view : views)
        settle(view);
    const QString bars = barsText();
    const QString master = masterText();
    for (HView* view : views) {
        QWidget* widget = view->widget();
        if (!widget || !widget->isVisible())
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        constexpr int across = 7;
        constexpr int down = 13;
        for (int i = 1; i <= across; ++i) {
            for (int j = 1; j <= down; ++j) {
                const QPoint at(widget->width() * i / (across + 1), widget->height() * j / (down + 1));
                QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(widget, &move);
                QCoreApplication::processEvents();
                ASSERT_EQ(masterText().toStdString(), master.toStdString())
                    << "the pointer at " << at.x() << "," << at.y() << " of a " << widget->width() << "x"
                    << widget->height() << " view";
                ASSERT_EQ(barsText().toStdString(), bars.toStdString())
                    << "the pointer at " << at.x() << "," << at.y() << " of a " << widget->width() << "x"
                    << widget->height() << " view";
            }
        }
    }
}

// The bars on the last line; the pointer passes, unpressed, over another line's band of each view that draws every
// line, where no cursor lies, and stops there: the bars stay. A click there then takes the bars to that line, though
// the crosshair already stood on it.
TEST_P(SampleBoxTrialTest, aClickWhereThePointerStoppedTakesTheBarsToThatLine)
{
    ASSERT_NE(window, nullptr);
    QDoubleSpinBox* line = indexBar();
    ASSERT_TRUE(line) << "the Index Frame bar";
    const int lastLine = raster::threeLines().lines();
    int across = 0;
    for (HView* view : shelltest::viewsOf<HView>(window)) {
        QWidget* widget = view->widget();
        if (!widget || !widget->isVisible())
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        line->setValue(lastLine);
        ASSERT_TRUE(spin(
            [&] {
                return masterText().startsWith(QStringLiteral("A-scan on Index Frame %1,").arg(lastLine)) &&
                       !aScan->isRendering();
            },
            5000))
            << masterText().toStdString();
        settle(view);
        // The middle of the second line's band, on no cursor.
        QPoint at(-1, -1);
        for (int y = 0; y < widget->height() && at.x() < 0; ++y) {
            for (int x = widget->width() / 8; x < widget->width() * 7 / 8 && at.x() < 0; x += 7) {
                double index = 0.0;
                if (view->indexPositionUnderPixel(x, y, index) && index == raster::lineStepMm &&
                    view->cursorManager().cursorNameAt(QPoint(x, y)).isEmpty())
                    at = QPoint(x, y);
            }
        }
        if (at.x() < 0)
            continue;
        ++across;
        const QString bars = barsText();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        QCoreApplication::processEvents();
        EXPECT_EQ(barsText().toStdString(), bars.toStdString()) << "the pointer stopped on line 2";
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(spin([&] { return masterText().startsWith(QStringLiteral("A-scan on Index Frame 2,")); }, 5000))
            << masterText().toStdString();
        const auto everyIndexBarReadsLine2 = [&] {
            QList<double> read;
            for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
                if (bar->isVisible() && bar->descriptor().axis == enums::Axis::INDEX_ENCODER)
                    read.append(bar->spinBox()->value());
            return !read.isEmpty() && std::all_of(read.begin(), read.end(), [](double v) { return v == 2; });
        };
        EXPECT_TRUE(spin(everyIndexBarReadsLine2, 5000)) << barsText().toStdString();
    }
    if (QString::fromLatin1(raster::boxLayouts[GetParam()]).contains(QStringLiteral("MCH")))
        EXPECT_GT(across, 0) << "a view of every line";
}

INSTANTIATE_TEST_SUITE_P(RasterLayouts, SampleBoxTrialTest, ::testing::Range(0, int(std::size(raster::boxLayouts))));

} // namespace boxtrial
