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
#include "views/draw/HLabelDisplay.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace cursorlabelframe {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

// The layouts of a folder of the resources, in name order.
QStringList layoutsIn(const QString& folder)
{
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

// Layouts of that list that between them open every view type the list opens: the one with the most types not yet
// taken first, names in order on a tie.
QStringList layoutsOfEveryViewType(const QStringList& paths)
{
    std::map<QString, std::set<int>> offered;
    std::set<int> wanted;
    for (const QString& path : paths)
        for (int type : raster::viewTypesOf(path)) {
            offered[path].insert(type);
            wanted.insert(type);
        }
    QStringList chosen;
    while (!wanted.empty()) {
        QString best;
        size_t most = 0;
        for (const QString& path : paths) {
            size_t n = 0;
            for (int type : offered[path])
                n += wanted.count(type);
            if (n > most) {
                most = n;
                best = path;
            }
        }
        if (best.isEmpty())
            break;
        chosen << best;
        for (int type : offered[best])
            wanted.erase(type);
    }
    return chosen;
}

// The label display of a cursor that reads its place along the scan (scan position or frame), or null.
HSinglePositionDisplay* scanLabelOf(HViewCursor* cursor)
{
    for (HLabelDisplay* display : {cursor->horizontalDisplay(), cursor->verticalDisplay()})
        if (auto* single = dynamic_cast<HSinglePositionDisplay*>(display))
            if (single->kind() == enums::Axis::SCAN_ENCODER || single->kind() == enums::Axis::FRAME)
                return single;
    return nullptr;
}

// A view's extraction cursor (the one other views are extracted from), when its labels read the scan.
struct Marked
{
    HView* view = nullptr;
    HViewCursor* cursor = nullptr;
};

// What the picture shows of the cursor: its label along the scan as drawn, and where its line stands.
struct Shown
{
    QString text;
    // Of the label's glyph pixels, those the screen shows black.
    int glyphs = 0;
    int black = 0;
    // The line's middle across the scan axis on the picture (-1 when no line of the cursor's colour is found), the
    // ruler's reading there, and the cursor's own pixel.
    double line = -1;
    double ruler = std::nan("");
    // What a pixel is worth on that ruler.
    double rulerPixel = 0;
    int pixel = -1;
};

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

    // Every view of the window whose extraction cursor reads the scan in a label, that cursor made the view's current
    // one (only the current cursor draws its labels along the axes).
    QList<Marked> markedViews() const
    {
        QList<Marked> found;
        for (HView* view : shelltest::viewsOf<HView>(window)) {
            HViewCursorManager& cursors = view->cursorManager();
            for (int i = 0; i < cursors.count(); ++i) {
                HViewCursor* cursor = cursors.cursorAt(i);
                if (!cursor || cursor->cursorType() != enums::CursorType::CARTESIAN_EXTRACTOR)
                    continue;
                if (cursors.currentCursor() != cursor)
                    cursors.setCurrentCursor(i);
                if (scanLabelOf(cursor))
                    found.append({view, cursor});
            }
        }
        return found;
    }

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

    // What the view's picture shows of the cursor now.
    Shown shownOf(const Marked& marked) const
    {
        Shown read;
        HSinglePositionDisplay* label = scanLabelOf(marked.cursor);
        if (!label)
            return read;
        {
            param::Transaction guard;
            session::Cursor* own = session().cursorByName(marked.cursor->name());
            if (!own)
                return read;
            read.text = label->text(*own);
        }
        const QImage screen = shelltest::onScreen(marked.view->widget());
        if (screen.isNull())
            return read;
        for (const HViewCursorManager::DrawnLabel& drawn : marked.view->cursorManager().labelsOfLastPaint()) {
            if (drawn.text != read.text)
                continue;
            QImage alone(screen.size(), QImage::Format_ARGB32);
            alone.fill(Qt::transparent);
            {
                QPainter painter(&alone);
                HLabelDisplay::drawLabel(&painter, drawn.origin.x(), drawn.origin.y(), drawn.text);
            }
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (alone.pixel(x, y) == 0xFF000000u) {
                        ++read.glyphs;
                        if ((screen.pixel(x, y) | 0xFF000000u) == 0xFF000000u)
                            ++read.black;
                    }
            break;
        }
        // The lines across the scan axis: runs of rows (or columns) most of whose pixels carry the cursor's colour,
        // a run a gap of two apart at the most (the cursor draws its two coloured lines either side of its middle).
        // The line is the run's middle nearest the cursor's pixel.
        const bool scanAcross = label->direction() == 0;
        const QRgb colour = marked.cursor->color() | 0xFF000000u;
        const int length = scanAcross ? screen.height() : screen.width();
        const int lines = scanAcross ? screen.width() : screen.height();
        const int pixel = scanAcross ? marked.cursor->position().x() : marked.cursor->position().y();
        int runFirst = -1;
        int runLast = -1;
        const auto endRun = [&] {
            if (runFirst < 0)
                return;
            const double middle = (runFirst + runLast) / 2.0;
            if (read.line < 0 || std::abs(middle - pixel) < std::abs(read.line - pixel))
                read.line = middle;
            runFirst = -1;
        };
        for (int i = 0; i < lines; ++i) {
            int coloured = 0;
            for (int j = 0; j < length; ++j)
                if ((screen.pixel(scanAcross ? i : j, scanAcross ? j : i) | 0xFF000000u) == colour)
                    ++coloured;
            if (coloured * 2 <= length)
                continue;
            if (runFirst >= 0 && i - runLast > 2)
                endRun();
            if (runFirst < 0)
                runFirst = i;
            runLast = i;
        }
        endRun();
        read.pixel = pixel;
        HViewFrame* frame = raster::frameOfView(window, marked.view);
        if (frame && read.line >= 0) {
            Ruler* ruler = scanAcross ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                      : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
            if (ruler && ruler->isVisible()) {
                read.ruler = raster::rulerAt(ruler, marked.view->widget(), read.line, scanAcross);
                read.rulerPixel =
                    std::abs(raster::rulerAt(ruler, marked.view->widget(), read.line + 1, scanAcross) - read.ruler);
            }
        }
        return read;
    }

    // After a move: every marked view's cursor stands on the frame the bar names (without a bar, on the frame its
    // own point names), its label reads that frame's place and is drawn so, and its line stands there on the ruler.
    void expectOnTheBarsFrame(const QList<Marked>& marked, const char* way)
    {
        for (const Marked& one : marked) {
            SCOPED_TRACE(std::string(one.view->metaObject()->className()) + " after " + way);
            // The file's current cursor, as a click on it makes it, which its view draws in its colour (again while
            // waiting, should a click before have chosen another one late).
            const auto makeCurrent = [&] {
                one.view->cursorManager().setCurrentCursor(one.view->cursorManager().indexOfCursor(one.cursor->name()));
            };
            makeCurrent();
            const auto current = [&] {
                param::Transaction guard;
                session::Cursor* own = session().cursorByName(one.cursor->name());
                return own && own->isCurrent.get().value();
            };
            const auto expected = [&] { return placeOfFrame(barFrame() >= 0 ? barFrame() : frameOf(one.cursor)); };
            Shown read;
            spin(
                [&] {
                    QCoreApplication::processEvents();
                    if (!current())
                        makeCurrent();
                    read = shownOf(one);
                    return current() && !one.view->isRendering() && read.text == expected() &&
                           (barFrame() < 0 || frameOf(one.cursor) == barFrame()) && read.glyphs > 0 &&
                           read.black == read.glyphs && read.line >= 0 && std::abs(read.line - read.pixel) <= 1;
                },
                15000);
            const QString place = expected();
            if (barFrame() >= 0)
                EXPECT_EQ(frameOf(one.cursor), barFrame()) << "the cursor on the bar's frame";
            EXPECT_EQ(read.text.toStdString(), place.toStdString()) << "the label reads the place of the frame the bar names";
            EXPECT_GT(read.glyphs, 0) << "the label \"" << qPrintable(read.text) << "\" drawn on the picture";
            EXPECT_EQ(read.black, read.glyphs) << "the label's glyphs shown whole";
            if (read.line < 0 && qEnvironmentVariableIsSet("D6SHOT"))
                shelltest::onScreen(one.view->widget()).save(QStringLiteral("/tmp/d6t/line-%1.png").arg(QLatin1String(one.view->metaObject()->className())));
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
            const auto alongScan = [](const cursor::Axis& axis) {
                return axis.type() == enums::Axis::SCAN_ENCODER || axis.type() == enums::Axis::FRAME;
            };
            if (alongScan(view->horizontalAxis()) || alongScan(view->verticalAxis()))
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
    const QStringList layouts = layoutsIn(QStringLiteral(":/layouts/1tofd"));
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
    const QStringList layouts = layoutsOfEveryViewType(raster::phasedArrayLayouts());
    ASSERT_FALSE(layouts.isEmpty());
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), layout));
        moveEveryWay();
    }
}

} // namespace cursorlabelframe
