// The pointer passing over a view of the raster's index (the merged C-scan and merged top view, the C-scan and the
// top view), no button held, moves that view's crosshair under it, and hands on neither the Index Frame nor the
// Scan Frame: the bars and the A-scan stay on the line and frame they show. Over every such view of every layout
// that shows a raster merged and of the box layouts, on the kit's three-line raster.
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HTopView.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace pointerpass {

using namespace zor;
using shelltest::spin;

bool spansTheIndex(HView* view)
{
    return qobject_cast<HMergedCScan*>(view) || qobject_cast<HMergedTopView*>(view) || qobject_cast<HCScan*>(view) ||
           qobject_cast<HTopView*>(view);
}

// Where the view draws data, as the screen shows it without its cursors, which are shown again after.
QImage bare(HView* view)
{
    QList<HViewCursor*> shown;
    for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
        if (HViewCursor* c = view->cursorManager().cursorAt(i); c && c->isVisible())
            shown << c;
    const QImage picture = shelltest::raster::settled(view, false);
    for (HViewCursor* c : shown)
        c->setVisible(true);
    return picture;
}

// The palette's amplitude colours: the fill where a merged view holds no line is none of them.
QSet<QRgb> amplitudeColours(HView* view)
{
    QSet<QRgb> amplitudes;
    const QVector<QRgb>& table = view->viewState().colorTable;
    for (int k = 0; k < nodataColorIndex && k < table.size(); ++k)
        amplitudes.insert(table[k] | 0xFF000000u);
    return amplitudes;
}

// The middle of every run of pixels in the colours `inRun` takes (a line's band: the palette's amplitude colours)
// that the picture's columns and rows cross at every `eighths` eighths of its size, three pixels long at least.
QList<QPoint> runMiddles(const QImage& picture, const std::function<bool(QRgb)>& inRun, int eighths)
{
    QList<QPoint> places;
    const QSize size = picture.size();
    const auto inBand = [&](int x, int y) { return picture.valid(x, y) && inRun(picture.pixel(x, y)); };
    for (int k = eighths; k < 8; k += eighths) {
        const int x = size.width() * k / 8;
        for (int y = 0, from = -1; y <= size.height(); ++y) {
            if (y < size.height() && inBand(x, y)) {
                from = from < 0 ? y : from;
            } else if (from >= 0) {
                if (y - from >= 3)
                    places << QPoint(x, (from + y - 1) / 2);
                from = -1;
            }
        }
        const int y = size.height() * k / 8;
        for (int x = 0, from = -1; x <= size.width(); ++x) {
            if (x < size.width() && inBand(x, y)) {
                from = from < 0 ? x : from;
            } else if (from >= 0) {
                if (x - from >= 3)
                    places << QPoint((from + x - 1) / 2, y);
                from = -1;
            }
        }
    }
    return places;
}

// The amplitudes, in % of full scale, that one run of a palette's entries in one colour stands for.
struct Shade
{
    double low = 0.0;
    double high = 0.0;
};

// What the palette tells of a colour on a 16-bit picture: each run of its amplitude entries in that colour, from the
// lowest code its first entry bins to the highest its last one does (paletteIndex16Bits bins eight codes an entry,
// from -32752 below zero and from 8 further up at and above it).
QList<Shade> shadesOf(const QVector<QRgb>& table, QRgb colour)
{
    const auto lowestCode = [](int k) { return k >= depthColorBase ? 8 * k - 32760 : 8 * k - 32752; };
    const auto highestCode = [](int k) { return k >= depthColorBase ? std::min(8 * k - 32753, 32752) : 8 * k - 32745; };
    const auto percent = [](int code) { return double(code) * 200.0 / 32752.0; };
    QList<Shade> shades;
    const int entries = std::min(int(table.size()), nodataColorIndex);
    for (int k = 0; k < entries; ++k) {
        if ((table[k] | 0xFF000000u) != (colour | 0xFF000000u))
            continue;
        int last = k;
        // 4094 is no code's entry: a run goes across it.
        while (last + 1 < entries && (table[last + 1] | 0xFF000000u) == (colour | 0xFF000000u))
            ++last;
        shades << Shade{percent(lowestCode(k == depthColorBase - 1 ? k + 1 : k)),
                        percent(highestCode(last == depthColorBase - 1 ? last - 1 : last))};
        k = last;
    }
    return shades;
}

class SamplePointerPassTest :
    public shelltest::raster::BoxViewsWindow<SamplePointerPassTest, ::testing::TestWithParam<QString>>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWithBoxViews(
            recordedOnce(int(qHash(GetParam())), GetParam(), QStringLiteral("pointerpass%1").arg(made.size())),
            QStringLiteral("pointerpass.duzozi")));
        window->resize(1280, 960);
        // The places the test passes and clicks are the views' pixels at that size.
        ASSERT_TRUE(shelltest::raster::viewsAtTheirSize(shelltest::viewsOf<HView>(window)))
            << "the views drawn at their size";
    }

    // What the bars read and where the A-scan's cursor stands: "Index Frame 3/3, Scan Frame 17, A-scan 3 17".
    std::string placeText() const
    {
        QStringList t;
        for (const auto& [axis, name] : {std::pair{enums::Axis::SCAN_ENCODER, "Scan Frame"},
                                         std::pair{enums::Axis::INDEX_ENCODER, "Index Frame"}}) {
            QStringList v;
            for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
                if (bar->descriptor().axis == axis && bar->isVisible())
                    v << QString::number(bar->spinBox()->value());
            t << QStringLiteral("%1 %2").arg(QLatin1String(name), v.join(QLatin1Char('/')));
        }
        param::Transaction guard;
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        if (master && master->pointQty.get().value() > 0)
            t << QStringLiteral("A-scan on Index Frame %1, Scan Frame %2")
                     .arg(master->point[0u]->indexFrame() + 1)
                     .arg(master->point[0u]->scanFrame() + 1);
        return t.join(QStringLiteral(", ")).toStdString();
    }

    // A move of the pointer with no button held, as the window system hands it to the view's widget.
    static void pass(HView* view, const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->widget(), &move);
        QCoreApplication::processEvents();
    }

    // The number the crosshair's peak tag reads once the view drew it at rest, NaN when it reads none; `drawn`
    // receives where the crosshair stands on the picture, (-1000, -1000) when it is hidden.
    // A click's tag waits for its number (`awaitNumber`): the click moves every view, and the crosshair asks for its
    // peak only once its view took the move, so no peak pending may still mean none asked yet.
    double crosshairReading(HView* view, HViewCursor* cross, QPoint& drawn, QString& text, bool awaitNumber = false)
    {
        const auto peakRead = [&] {
            if (cross->isPeakPending())
                return false;
            if (!awaitNumber)
                return true;
            param::Transaction guard;
            session::Cursor* c = session().cursorByName(cross->name());
            auto* tag = dynamic_cast<HSinglePositionDisplay*>(cross->peakDisplay());
            return c && tag && reading().match(tag->text(*c)).hasMatch();
        };
        spin(peakRead, awaitNumber ? 15000 : 5000);
        settle(view);
        // The first look may have found the tag of the place before, made again only now.
        if (awaitNumber)
            spin(peakRead, 15000);
        param::Transaction guard;
        drawn = QPoint(-1000, -1000);
        text.clear();
        session::Cursor* c = session().cursorByName(cross->name());
        if (!c)
            return std::nan("");
        if (cross->isVisible())
            cross->pixelOfPosition(c->point[0u], drawn.rx(), drawn.ry());
        // The cursor makes its tag again as its view rebuilds its labels: the one it has now.
        if (auto* tag = dynamic_cast<HSinglePositionDisplay*>(cross->peakDisplay()))
            text = tag->text(*c);
        const QRegularExpressionMatch match = reading().match(text);
        return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
    }

    static const QRegularExpression& reading()
    {
        static const QRegularExpression amplitude(QStringLiteral("(-?[0-9]+(\\.[0-9]+)?) ?%$"));
        return amplitude;
    }

    // The one X pointer the suites running beside share reaches none of the views: its moves would take the
    // crosshair elsewhere and its crossings hide it.
    shelltest::PointerShield pointer;
};

// With the bars on the last line's middle recorded frame, the pointer passes over a grid of places on each view
// across the index (over every line's band on the merged views): the crosshair follows it, the bars and the A-scan
// stay where they were.
TEST_P(SamplePointerPassTest, aPassingPointerMovesTheCrosshairAndLeavesTheBarsAndTheAScan)
{
    const int line = shelltest::raster::threeLines().lines() - 1;
    QDoubleSpinBox* lineBar = indexBar();
    QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
    ASSERT_TRUE(lineBar && frameBar) << "the Index Frame and Scan Frame bars";
    const int frame = shelltest::raster::middleRecordedFrame(file(), line);
    lineBar->setValue(line + 1);
    frameBar->setValue(frame + 1);
    ASSERT_TRUE(spin(
        [&] {
            param::Transaction guard;
            session::Cursor* master = session().cursorByName(aScan->masterCursorName());
            return master && master->point[0u]->indexFrame() == line && master->point[0u]->scanFrame() == frame;
        },
        5000))
        << placeText();
    int passed = 0;
    for (HView* view : shelltest::viewsOf<HView>(window)) {
        if (!spansTheIndex(view))
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        settle(view);
        HViewCursor* cross = view->cursorManager().cursorOfKind(enums::CursorType::CROSS_HAIR);
        ASSERT_NE(cross, nullptr) << "the view's crosshair";
        const std::string before = placeText();
        const QSize size = view->widget()->size();
        const QImage picture = bare(view);
        const QSet<QRgb> amplitudes = amplitudeColours(view);
        // The views of one line place the crosshair on their cells as before; the merged views take it across the
        // lines.
        const bool isMerged = qobject_cast<HMergedCScan*>(view) || qobject_cast<HMergedTopView*>(view);
        int followed = 0;
        int overData = 0;
        QStringList strayed;
        // A grid over the view and, on a merged view, the middle of every run of a line's band that the grid's
        // columns and rows cross: the bands may be thin beside the fill between them at the window's size.
        QList<QPoint> places;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j)
                places << QPoint(size.width() * i / 8, size.height() * j / 8);
        if (isMerged)
            places << runMiddles(
                picture, [&](QRgb c) { return amplitudes.contains(c | 0xFF000000u); }, 2);
        for (const QPoint& at : places) {
            // Over another cursor's handle the crosshair hides.
            if (!view->cursorManager().cursorNameAt(at).isEmpty())
                continue;
            // On a merged view, over any line's band, not only the one the views show.
            const bool overBand = isMerged && picture.valid(at) && amplitudes.contains(picture.pixel(at) | 0xFF000000u);
            // From a pixel beside, as a pointer arrives.
            pass(view, at + QPoint(0, 1));
            pass(view, at);
            ++passed;
            // Read there once the view drew it and read its peak: a merged view's cursor reads its peak on the
            // line its point stands on.
            if (overBand)
                settle(view);
            QPoint drawn(-1000, -1000);
            {
                param::Transaction guard;
                session::Cursor* c = session().cursorByName(cross->name());
                if (c && cross->isVisible())
                    cross->pixelOfPosition(c->point[0u], drawn.rx(), drawn.ry());
            }
            // Within a beam's or a frame's cell of the pointer: the crosshair stands on what the view draws.
            followed += (drawn - at).manhattanLength() <= 12 ? 1 : 0;
            if (overBand) {
                ++overData;
                if ((drawn - at).manhattanLength() > 12)
                    strayed << QStringLiteral("(%1, %2) drawn at (%3, %4)")
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(drawn.x())
                                   .arg(drawn.y());
            }
            EXPECT_EQ(placeText(), before) << "after the pointer passed at " << at.x() << ", " << at.y();
        }
        EXPECT_GT(followed, 0) << "the crosshair followed the pointer nowhere";
        if (isMerged)
            EXPECT_GT(overData, 0) << "the pointer passed over no line's band";
        EXPECT_TRUE(strayed.isEmpty()) << strayed.size() << " of " << overData
                                       << " passes over a line's band left the crosshair apart from the pointer: "
                                       << strayed.join(QStringLiteral("; ")).toStdString();
        // Whatever the pointer passed did reaches the views after their next events: still where they were.
        QCoreApplication::processEvents();
        EXPECT_EQ(placeText(), before);
    }
    EXPECT_GT(passed, 0) << "no view across the index";
}

// The readings' walk is a suite of its own: with the places' walk above it would take longer than one test may.
class SamplePointerReadingTest : public SamplePointerPassTest
{
};

// Over every line's band of each merged view and over the echoes of each view across the index (the C-scan, the top
// and end views), the tag of the crosshair that a passing pointer takes there reads the amplitude the picture draws
// under the crosshair, as the palette colours it (within the shade of that colour); a plain click at the same place
// puts the crosshair on the same cell and reads the same.
TEST_P(SamplePointerReadingTest, aPassingCrosshairReadsTheAmplitudeDrawnUnderItAsAClickThere)
{
    int compared = 0;
    for (HView* view : shelltest::viewsOf<HView>(window)) {
        const bool isMerged = shelltest::raster::showsMerged(view->viewType());
        if (!isMerged && !spansTheIndex(view))
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        settle(view);
        HViewCursor* cross = view->cursorManager().cursorOfKind(enums::CursorType::CROSS_HAIR);
        ASSERT_NE(cross, nullptr) << "the view's crosshair";
        ASSERT_TRUE(dynamic_cast<HSinglePositionDisplay*>(cross->peakDisplay())) << "the crosshair's peak tag";
        const QImage picture = bare(view);
        const QSet<QRgb> amplitudes = amplitudeColours(view);
        const QVector<QRgb> table = view->viewState().colorTable;
        // At every eighth of the picture, over the bands and over their echoes: the merged top view's stripes
        // change from one pixel to the next.
        QList<QPoint> places = runMiddles(
            picture, [&](QRgb c) { return amplitudes.contains(c | 0xFF000000u); }, 1);
        places << runMiddles(
            picture, [&](QRgb c) { return shelltest::raster::loud(view, c); }, 1);
        ASSERT_FALSE(places.isEmpty()) << "no line's band on the picture";
        struct Read
        {
            QPoint at;
            QPoint drawn;
            double reading = 0.0;
        };
        QList<Read> read;
        QStringList wrong;
        for (const QPoint& at : places) {
            // Over another cursor's handle the crosshair hides.
            if (!view->cursorManager().cursorNameAt(at).isEmpty())
                continue;
            pass(view, at + QPoint(0, 1));
            pass(view, at);
            QPoint drawn;
            QString text;
            const double reading = crosshairReading(view, cross, drawn, text);
            // Where the crosshair strays from the band, the walk above tells.
            if (!picture.valid(drawn) || !amplitudes.contains(picture.pixel(drawn) | 0xFF000000u))
                continue;
            // A view of one line draws where it holds no data in a colour the palette also has; its tag reads none
            // there.
            if (!isMerged && (picture.pixel(drawn) | 0xFF000000u) == (table.value(nodataColorIndex) | 0xFF000000u))
                continue;
            const QList<Shade> shades = shadesOf(table, picture.pixel(drawn));
            // The tag rounds to a tenth.
            const bool inShade = std::any_of(shades.begin(), shades.end(), [&](const Shade& s) {
                return reading >= s.low - 0.05 && reading <= s.high + 0.05;
            });
            ++compared;
            if (!inShade) {
                QStringList told;
                for (const Shade& s : shades)
                    told << QStringLiteral("%1..%2").arg(s.low, 0, 'f', 1).arg(s.high, 0, 'f', 1);
                wrong << QStringLiteral("(%1, %2) drawn at (%3, %4): \"%5\", the palette %6 %")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(drawn.x())
                             .arg(drawn.y())
                             .arg(text, told.join(QStringLiteral(" or ")));
            } else {
                read << Read{at, drawn, reading};
            }
        }
        EXPECT_FALSE(read.isEmpty() && wrong.isEmpty()) << "the crosshair stood on no line's band";
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << wrong.size() + read.size()
                                     << " passing crosshairs read another amplitude than the picture under them: "
                                     << wrong.join(QStringLiteral("; ")).toStdString();
        // A click where the pointer passed, after the passes elsewhere: the crosshair takes the views to its line and
        // reads the cell it stands on, which the pass read, wherever it stood before. Once for each reading the
        // passes gave: a click moves every view.
        QSet<QString> clicked;
        for (const Read& r : read) {
            if (!view->cursorManager().cursorNameAt(r.at).isEmpty() ||
                clicked.contains(QString::number(r.reading, 'f', 1)))
                continue;
            clicked.insert(QString::number(r.reading, 'f', 1));
            QTest::mouseClick(view->widget(), Qt::LeftButton, Qt::NoModifier, r.at);
            QPoint drawn;
            QString text;
            const double reading = crosshairReading(view, cross, drawn, text, true);
            EXPECT_EQ(QString::number(reading, 'f', 1).toStdString(), QString::number(r.reading, 'f', 1).toStdString())
                << "a click at (" << r.at.x() << ", " << r.at.y() << ") reads \"" << text.toStdString()
                << "\", the pass there read " << r.reading;
        }
    }
    // Every layout that shows a merged view had its crosshair read.
    const std::set<int> types = shelltest::raster::viewTypesOf(GetParam());
    if (std::any_of(types.begin(), types.end(), shelltest::raster::showsMerged))
        EXPECT_GT(compared, 0) << "no merged view's crosshair read";
}

// A cursor the user drags is a point at a place of its own, as a passing crosshair is: a suite of its own for its
// time.
class SampleDraggedReadingTest : public SamplePointerPassTest
{
};

// Over the echoes of each view across the index (the C-scan, the top and end views, the merged views), the view's
// extraction cursor dragged there by the pointer reads on its tag the amplitude the picture draws under
// the place it stands on, as the palette colours it (within the shade of that colour).
TEST_P(SampleDraggedReadingTest, aDraggedCursorReadsTheAmplitudeDrawnUnderIt)
{
    int compared = 0;
    for (HView* view : shelltest::viewsOf<HView>(window)) {
        if (!shelltest::raster::showsMerged(view->viewType()) && !spansTheIndex(view))
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        settle(view);
        HViewCursor* own = view->cursorManager().cursorOfKind(enums::CursorType::CARTESIAN_EXTRACTOR);
        ASSERT_NE(own, nullptr) << "the view's extraction cursor";
        ASSERT_TRUE(dynamic_cast<HSinglePositionDisplay*>(own->peakDisplay())) << "the cursor's peak tag";
        const QImage picture = bare(view);
        const QSet<QRgb> amplitudes = amplitudeColours(view);
        const QVector<QRgb> table = view->viewState().colorTable;
        const bool isMerged = shelltest::raster::showsMerged(view->viewType());
        // At every eighth of the picture, over the echoes and, on a merged view, over the lines' bands.
        QList<QPoint> places = runMiddles(
            picture, [&](QRgb c) { return shelltest::raster::loud(view, c); }, 1);
        if (isMerged)
            places << runMiddles(
                picture, [&](QRgb c) { return amplitudes.contains(c | 0xFF000000u); }, 1);
        ASSERT_FALSE(places.isEmpty()) << "no echo on the picture";
        int read = 0;
        QStringList wrong;
        for (const QPoint& at : places) {
            if (!view->cursorManager().cursorNameAt(at).isEmpty())
                continue;
            // Picked where it is drawn, at its point.
            QPoint from;
            {
                param::Transaction guard;
                session::Cursor* c = session().cursorByName(own->name());
                ASSERT_NE(c, nullptr);
                own->pixelOfPosition(c->point[0u], from.rx(), from.ry());
            }
            if (view->cursorManager().cursorNameAt(from) != own->name())
                continue;
            shelltest::raster::dragOnView(view, from, at);
            QPoint drawn;
            QString text;
            const double reading = crosshairReading(view, own, drawn, text);
            if (!picture.valid(drawn) || !amplitudes.contains(picture.pixel(drawn) | 0xFF000000u))
                continue;
            if (!isMerged && (picture.pixel(drawn) | 0xFF000000u) == (table.value(nodataColorIndex) | 0xFF000000u))
                continue;
            const QList<Shade> shades = shadesOf(table, picture.pixel(drawn));
            const bool inShade = std::any_of(shades.begin(), shades.end(), [&](const Shade& s) {
                return reading >= s.low - 0.05 && reading <= s.high + 0.05;
            });
            ++read;
            if (!inShade) {
                QStringList told;
                for (const Shade& s : shades)
                    told << QStringLiteral("%1..%2").arg(s.low, 0, 'f', 1).arg(s.high, 0, 'f', 1);
                wrong << QStringLiteral("to (%1, %2) drawn at (%3, %4): \"%5\", the palette %6 %")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(drawn.x())
                             .arg(drawn.y())
                             .arg(text, told.join(QStringLiteral(" or ")));
            }
        }
        EXPECT_GT(read, 0) << "the cursor was dragged onto no echo";
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << read
                                     << " dragged cursors read another amplitude than the picture under them: "
                                     << wrong.join(QStringLiteral("; ")).toStdString();
        compared += read;
    }
    EXPECT_GT(compared, 0) << "no view across the index";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SamplePointerPassTest, ::testing::ValuesIn(shelltest::raster::mergedAndBoxLayouts()),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });
// The readings' walk in two suites, the first and the second half of the layouts: over all of them it took about
// 300 s, half the time a suite may take.
QStringList halfOfTheLayouts(int half)
{
    const QStringList all = shelltest::raster::mergedAndBoxLayouts();
    return half == 0 ? all.mid(0, all.size() / 2) : all.mid(all.size() / 2);
}
INSTANTIATE_TEST_SUITE_P(
    Layouts, SamplePointerReadingTest, ::testing::ValuesIn(halfOfTheLayouts(0)),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });
INSTANTIATE_TEST_SUITE_P(
    MoreLayouts, SamplePointerReadingTest, ::testing::ValuesIn(halfOfTheLayouts(1)),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });
INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleDraggedReadingTest, ::testing::ValuesIn([] {
        QStringList layouts;
        for (const char* layout : shelltest::raster::boxLayouts)
            layouts << QString::fromLatin1(layout);
        return layouts;
    }()),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });

} // namespace pointerpass
