// A view of every frame (a C-scan, a TOFD view, a B-scan, a top view ...) marks with its extraction cursor the frame
// the bars stand on: its label along the scan reads that frame's place, as drawn on the picture, and the cursor's
// line stands there against the ruler, after every way of moving (the bar typed, its arrow keys, its slider, a
// double click and a key step on the view). On the TOFD sample the TOFD view's cursor stayed at 0.00 mm, its line
// on the first frame, while the A-scan's bar stood at Scan Frame 101; a double click there read 99.73 mm on the
// frame the bar then called 101.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/CursorLineKit.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace cursorlabelframe {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;
using raster::Marked;
using raster::scanLabelOf;

class SampleCursorLabelFrameTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        shown.expectNone();
        shelltest::closeEveryWindowAndFile();
    }

    // Opens a copy of the recording in that layout and waits until every view's picture took its size.
    void open(const QString& source, const QString& layout)
    {
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = copy.filePath(QStringLiteral("opened.duzozi"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(source, path));
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        HLayoutDoc doc;
        doc.load(layout);
        window->tabWidget()->sheet(window->tabWidget()->currentIndex())->loadLayoutSheet(doc, 0);
        // Under the other suites' windows: the server keeps its picture, and their pointer reaches none of its views.
        window->lower();
        // Seen once is enough: a view may start drawing again right after (spin's last look would then answer no),
        // and every step below waits for its own picture.
        bool laidOut = false;
        spin(
            [&] {
                QCoreApplication::processEvents();
                const QList<HView*> views = shelltest::viewsOf<HView>(window);
                if (views.isEmpty())
                    return false;
                for (HView* view : views)
                    if (!view->widget() || view->widget()->size().isEmpty() ||
                        view->viewState().imageWidth != view->widget()->width() ||
                        view->viewState().imageHeight != view->widget()->height() || view->isRendering())
                        return false;
                laidOut = true;
                return true;
            },
            15000);
        ASSERT_TRUE(laidOut) << "every view laid out";
        AnalysisBarCursor* indexBar = nullptr;
        raster::frameBars(window, indexBar, scanBar);
    }

    QList<Marked> markedViews() const { return raster::markedViews(window); }

    session::Session& session() const
    {
        return static_cast<session::Session&>(shelltest::fileWithId(window->fileId())->session());
    }

    // The place of a frame along the recording's scan axis (counted from 0), as its label writes it.
    QString placeOfFrame(int frame) const
    {
        param::Transaction guard;
        const config::EncodersConfig::Encoder& axis = shelltest::fileWithId(window->fileId())->config().encoders().scanAxis;
        const double place = axis.firstFramePos.get().value() + double(frame) * axis.step.get().value();
        return QString::number(place, 'f', 2) + QStringLiteral(" mm");
    }
    double frameStep() const
    {
        param::Transaction guard;
        return std::abs(shelltest::fileWithId(window->fileId())->config().encoders().scanAxis.step.get().value());
    }

    // The frame the cursor's point stands on (from 0).
    int frameOf(HViewCursor* cursor) const
    {
        param::Transaction guard;
        session::Cursor* own = session().cursorByName(cursor->name());
        return own && own->pointQty.get().value() > 0 ? own->point[0u]->scanFrame() : -1;
    }

    // The frame the bar stands on (from 0), -1 without a bar.
    int barFrame() const { return scanBar ? int(std::lround(scanBar->spinBox()->value())) - 1 : -1; }

    // After a move: every marked view's cursor stands on the frame the bar names (without a bar, on the frame its
    // own point names), its label reads that frame's place and is drawn so, and its line stands there on the ruler.
    void expectOnTheBarsFrame(const QList<Marked>& marked, const char* way)
    {
        for (const Marked& one : marked) {
            SCOPED_TRACE(std::string(one.view->metaObject()->className()) + " after " + way);
            const auto expected = [&] { return placeOfFrame(barFrame() >= 0 ? barFrame() : frameOf(one.cursor)); };
            const raster::DrawnCursor read =
                raster::drawnAsCurrent(window, session(), one, [&](const raster::DrawnCursor& drawn) {
                    return drawn.text == expected() && (barFrame() < 0 || frameOf(one.cursor) == barFrame());
                });
            const QString place = expected();
            if (barFrame() >= 0)
                EXPECT_EQ(frameOf(one.cursor), barFrame()) << "the cursor on the bar's frame";
            EXPECT_EQ(read.text.toStdString(), place.toStdString()) << "the label reads the place of the frame the bar names";
            EXPECT_GT(read.glyphs, 0) << "the label \"" << qPrintable(read.text) << "\" drawn on the picture";
            EXPECT_EQ(read.black, read.glyphs) << "the label's glyphs shown whole";
            ASSERT_GE(read.line, 0) << "the cursor's line on the picture, at " << read.pixel << " in #" << std::hex << one.cursor->color();
            EXPECT_LE(std::abs(read.line - read.pixel), 1.0) << "the line where the cursor stands";
            // Within half a frame, or the pixel the picture draws it on where a pixel is worth more.
            EXPECT_LE(std::abs(read.ruler - place.section(QLatin1Char(' '), 0, 0).toDouble()),
                      std::max(frameStep() / 2, read.rulerPixel))
                << "the line at " << read.line << " reads " << read.ruler << " on the ruler, the label "
                << qPrintable(place);
        }
    }

    // Every way of moving the bars or a marked view's cursor, each checked on every marked view.
    void moveEveryWay()
    {
        const QList<Marked> marked = markedViews();
        ASSERT_FALSE(marked.isEmpty()) << "a view whose extraction cursor reads the scan";
        // Every view with an axis along the scan is among them.
        for (HView* view : shelltest::viewsOf<HView>(window)) {
            if (raster::showsTheScan(view))
                EXPECT_TRUE(std::any_of(marked.cbegin(), marked.cend(), [&](const Marked& m) { return m.view == view; }))
                    << view->metaObject()->className() << " shows the scan without an extraction cursor reading it";
        }
        if (scanBar) {
            QDoubleSpinBox* spinBox = scanBar->spinBox();
            spinBox->selectAll();
            QTest::keyClicks(spinBox, QStringLiteral("101"));
            QTest::keyClick(spinBox, Qt::Key_Return);
            ASSERT_TRUE(spin([&] { return barFrame() == 100; }, 5000)) << "the bar typed to 101";
            expectOnTheBarsFrame(marked, "the bar typed to 101");
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(spinBox, Qt::Key_Up);
            ASSERT_TRUE(spin([&] { return barFrame() == 103; }, 5000)) << "the bar stepped up three times";
            expectOnTheBarsFrame(marked, "the bar's up arrow three times");
            QSlider* slider = scanBar->slider();
            slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
            ASSERT_TRUE(spin([&] { return barFrame() > 103; }, 5000)) << "the slider moved on";
            expectOnTheBarsFrame(marked, "a page of the slider");
        }
        for (const Marked& one : marked) {
            const int w = one.view->viewState().imageWidth;
            const int h = one.view->viewState().imageHeight;
            // Between two frames' places most likely: a third and two fifths of the picture.
            const QPoint at(w * 2 / 5 + 1, h / 3 + 1);
            const int before = frameOf(one.cursor);
            QTest::mouseDClick(one.view->widget(), Qt::LeftButton, Qt::NoModifier, at);
            spin([&] { return frameOf(one.cursor) != before; }, 3000);
            expectOnTheBarsFrame(marked, qPrintable(QStringLiteral("a double click on the %1")
                                                        .arg(QLatin1String(one.view->metaObject()->className()))));
            const bool scanAcross = scanLabelOf(one.cursor)->direction() == 0;
            const int frameBefore = frameOf(one.cursor);
            QWidget* picture = one.view->widget();
            for (int i = 0; i < 4 && frameOf(one.cursor) == frameBefore; ++i)
                QTest::keyClick(picture, scanAcross ? Qt::Key_Right : Qt::Key_Down);
            expectOnTheBarsFrame(marked, qPrintable(QStringLiteral("key steps on the %1")
                                                        .arg(QLatin1String(one.view->metaObject()->className()))));
        }
    }

    QTemporaryDir copy;
    raster::UnexpectedMessages shown;
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
    AnalysisBarCursor* scanBar = nullptr;
};

// The TOFD sample in every layout of its kind of scan: the TOFD view's cursor beside the A-scan's bar.
TEST_F(SampleCursorLabelFrameTest, theTofdViewsCursorReadsAndStandsOnTheFrameTheBarsShowAfterEveryWayOfMoving)
{
    const QStringList layouts = raster::layoutsIn(QStringLiteral(":/layouts/1tofd"));
    ASSERT_FALSE(layouts.isEmpty());
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral(ZOR_SAMPLE_DIR "/tofdplate.duzozi"), layout));
        moveEveryWay();
    }
}

// The plate in layouts that between them open every view of the phased-array layouts.
TEST_F(SampleCursorLabelFrameTest, thePlatesViewsCursorsReadAndStandOnTheFrameTheBarsShowAfterEveryWayOfMoving)
{
    const QStringList layouts = raster::layoutsOfEveryViewThat([](int) { return true; });
    ASSERT_FALSE(layouts.isEmpty());
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), layout));
        moveEveryWay();
    }
}

} // namespace cursorlabelframe
