// The labels a view's cursors draw beside themselves (the position along the scan, across the index, the peak's
// reading, the gates' readings, the crosshair's) stay readable wherever the current cursor stands in a small
// window: no label's glyphs lie under another label, on every view that draws a peak tag.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "layout/core/ChildSheet.h"
#include "layout/doc/HLayoutDoc.h"
#include "session/ViewTypeWords.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewTag.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/draw/HLabelDisplay.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewDataDims.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QFile>
#include <QMap>
#include <QPainter>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace labelclear {

using namespace zor;
using shelltest::spin;

// A raster of four index lines 10 mm apart, the first started at 5 mm, the last two at 20 mm, the last stopped early.
const shelltest::raster::Raster fourLines{{5, 10, 20, 20}, {24, 24, 20, 12}};

// The layout the four-line raster is recorded in (raster()), and the kinds of view it holds.
const char* const rasterLayout = ":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml";
std::vector<int> rasterViewTypes()
{
    const std::set<int> types = shelltest::raster::viewTypesOf(QString::fromLatin1(rasterLayout));
    return std::vector<int>(types.begin(), types.end());
}

// How the labels of a view's last paint of its cursors read on the screen.
struct LabelsRead
{
    int labels = 0;
    // Pixels of the labels' glyphs, those the screen shows black, and those it shows lightened by the box of a label
    // drawn after it.
    int glyphs = 0;
    int black = 0;
    int covered = 0;
    QString covering;
};

// Every label the view's last paint of its cursors drew (the list the view keeps), each drawn alone at its place as
// the view draws it, against the screen.
LabelsRead labelsOnScreen(HView* view)
{
    LabelsRead read;
    const QImage shown = shelltest::onScreen(view->widget());
    if (shown.isNull())
        return read;
    const QVector<HViewCursorManager::DrawnLabel> labels = view->cursorManager().labelsOfLastPaint();
    read.labels = labels.size();
    for (int i = 0; i < labels.size(); ++i) {
        QImage alone(shown.size(), QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            HLabelDisplay::drawLabel(&painter, labels[i].origin.x(), labels[i].origin.y(), labels[i].text);
        }
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                if (alone.pixel(x, y) != 0xFF000000u)
                    continue;
                ++read.glyphs;
                if ((shown.pixel(x, y) | 0xFF000000u) == 0xFF000000u) {
                    ++read.black;
                    continue;
                }
                for (int j = i + 1; j < labels.size(); ++j)
                    if (labels[j].box.contains(x, y)) {
                        ++read.covered;
                        const QString pair = QStringLiteral("\"%1\" under \"%2\"").arg(labels[i].text, labels[j].text);
                        if (!read.covering.contains(pair))
                            read.covering += (read.covering.isEmpty() ? QString() : QStringLiteral(", ")) + pair;
                        break;
                    }
            }
    }
    return read;
}

// The labels of the last paint, for a failure's words.
QString labelsOf(HView* view)
{
    QString words;
    for (const HViewCursorManager::DrawnLabel& label : view->cursorManager().labelsOfLastPaint())
        words += QStringLiteral("\"%1\" at %2,%3 %4x%5; ")
                     .arg(label.text)
                     .arg(label.box.x())
                     .arg(label.box.y())
                     .arg(label.box.width())
                     .arg(label.box.height());
    return words;
}

class SampleLabelClearTest : public ::testing::Test
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
        byLayout.clear();
    }

    // The four-line raster recorded in that layout, once.
    static QString recordingIn(const QString& layout)
    {
        if (byLayout.contains(layout))
            return byLayout.value(layout);
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        const QString path = shelltest::raster::record(folder->path(), QStringLiteral("layout%1").arg(byLayout.size()),
                                                       fourLines, layout, failure);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        byLayout.insert(layout, path);
        return path;
    }

    // The raster's recording, made once, in the layout of a sectorial view, an A-scan, a C-scan and a merged C-scan.
    static QString raster()
    {
        if (!made.isEmpty())
            return made;
        folder = new QTemporaryDir;
        QString failure;
        made = shelltest::raster::record(folder->path(), QStringLiteral("raster4"), fourLines,
                                         QString::fromLatin1(rasterLayout), failure);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return made;
    }

    // The three-line raster in the layout of a sectorial view, an A-scan, a B-scan, a merged C-scan and a merged top
    // view.
    static QString mergedTopRaster()
    {
        static QString path;
        if (!path.isEmpty())
            return path;
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        path = shelltest::raster::record(folder->path(), QStringLiteral("raster3"), shelltest::raster::threeLines(),
                                         QStringLiteral(":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml"), failure);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return path;
    }

    void TearDown() override
    {
        shown.expectNone();
        shelltest::closeEveryWindowAndFile();
    }

    // Opens a copy of that recording at that window size, in that standard layout when one is named, and waits until
    // every view's picture took its size.
    void open(const QString& source, const QSize& size, const QString& layout = QString())
    {
        ASSERT_FALSE(source.isEmpty());
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = copy.filePath(QStringLiteral("opened.duzozi"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(source, path));
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        if (!layout.isEmpty()) {
            HLayoutDoc doc;
            doc.load(layout);
            window->tabWidget()->sheet(window->tabWidget()->currentIndex())->loadLayoutSheet(doc, 0);
        }
        window->showNormal();
        window->resize(size);
        // Under the other suites' windows: the server keeps its picture, which the test reads, and the pointer they
        // move over their windows reaches them, not this one (its double clicks are no pointer moves).
        window->lower();
        ASSERT_TRUE(spin(
            [&] {
                QCoreApplication::processEvents();
                views = shelltest::viewsOf<HView>(window);
                if (views.isEmpty() || window->size() != size)
                    return false;
                for (HView* view : views)
                    if (!view->widget() || view->widget()->size().isEmpty() ||
                        view->viewState().imageWidth != view->widget()->width() ||
                        view->viewState().imageHeight != view->widget()->height())
                        return false;
                return true;
            },
            15000))
            << "every view laid out in the window of " << size.width() << " x " << size.height();
    }

    // The views that draw a peak tag beside their current cursor, as the code gives them.
    QList<HView*> viewsWithAPeakTag() const
    {
        QList<HView*> found;
        for (HView* view : views) {
            HViewCursor* current = view->cursorManager().currentCursor();
            if (current && current->peakDisplay())
                found.append(view);
        }
        return found;
    }

    // A double click there, as a user puts the view's current cursor; then the labels of the paint that followed,
    // once the view rests (RestingPicture) and its list of labels stays the same over two looks a while apart.
    LabelsRead placeAndRead(HView* view, const QPoint& at)
    {
        HViewCursor* current = view->cursorManager().currentCursor();
        const QPoint before = current ? current->position() : QPoint();
        QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, at);
        spin(
            [&] {
                HViewCursor* now = view->cursorManager().currentCursor();
                return now && (now->position() != before || (now->position() - at).manhattanLength() <= 2);
            },
            2000);
        const auto labelsNow = [&] {
            QString words;
            for (const HViewCursorManager::DrawnLabel& label : view->cursorManager().labelsOfLastPaint())
                words += QStringLiteral("%1 %2 %3;").arg(label.text).arg(label.origin.x()).arg(label.origin.y());
            return words;
        };
        shelltest::raster::RestingPicture resting(view, [view] { return shelltest::onScreen(view->widget()); });
        resting.look();
        QString lastLabels = labelsNow();
        // Held once seen: spin looks once more after the look that held.
        bool same = false;
        spin(
            [&] {
                if (same)
                    return true;
                QThread::msleep(60);
                const bool rest = resting.look();
                const QString labels = labelsNow();
                same = rest && labels == lastLabels;
                lastLabels = labels;
                return same;
            },
            5000);
        return labelsOnScreen(view);
    }

    // Over a grid of places on the view's picture, the edges and corners among them, and the extra places: the
    // labels lie whole on the picture and their glyphs under no other label. With `third` 0, 1 or 2 only the left,
    // middle or right third of the grid's columns.
    void expectClearOver(HView* view, const QVector<QPoint>& extra = {}, int third = -1)
    {
        const int w = view->viewState().imageWidth;
        const int h = view->viewState().imageHeight;
        QVector<QPoint> places = extra;
        const int columns[] = {2, 40, 62, 66, 70, w / 2, w - 70, w - 40, w - 3};
        for (int i = 0; i < int(std::size(columns)); ++i) {
            if (third >= 0 && i * 3 / int(std::size(columns)) != third)
                continue;
            for (const int y : {1, 8, 20, h / 2, h - 20, h - 8, h - 2})
                if (columns[i] >= 0 && columns[i] < w && y >= 0 && y < h)
                    places.append(QPoint(columns[i], y));
        }
        expectClearAt(view, places);
    }

    // With the cursor put at each of those places, the labels lie whole on the picture, where it is wide enough to
    // hold one and high enough for a row of each of the cursor's labels, and their glyphs under no other label.
    void expectClearAt(HView* view, const QVector<QPoint>& places)
    {
        const int w = view->viewState().imageWidth;
        const int h = view->viewState().imageHeight;
        int read = 0;
        for (const QPoint& place : places) {
            const LabelsRead labels = placeAndRead(view, place);
            if (labels.glyphs == 0)
                continue;
            ++read;
            // Not cut by an edge of the picture, where it is wide enough to hold it, and high enough for the rows of
            // the cursor's three labels (along, across, the peak's reading): the top one lies under the top ruler.
            QString off;
            for (const HViewCursorManager::DrawnLabel& label : view->cursorManager().labelsOfLastPaint())
                if (label.box.width() <= w && label.box.intersects(QRect(0, 0, w, h)) &&
                    (label.box.left() < 0 || label.box.right() >= w ||
                     (h >= 3 * label.box.height() && (label.box.top() < 0 || label.box.bottom() >= h))))
                    off += QStringLiteral("\"%1\" ").arg(label.text);
            EXPECT_TRUE(off.isEmpty()) << qPrintable(view->objectName()) << " (" << w << " x " << h
                                       << "), the cursor put at " << place.x() << ", " << place.y()
                                       << ": cut by the picture's edge " << qPrintable(off) << "-- "
                                       << qPrintable(labelsOf(view));
            EXPECT_EQ(labels.covered, 0) << qPrintable(view->objectName()) << " (" << w << " x " << h
                                         << "), the cursor put at " << place.x() << ", " << place.y() << ": "
                                         << qPrintable(labels.covering) << " -- " << qPrintable(labelsOf(view));
        }
        EXPECT_GT(read, places.size() / 2) << "labels drawn on the picture at most places of " << w << " x " << h;
    }

    // Drags the splitter above or below the view's cell, as a user does, until the view's picture is between those
    // heights: its height then, or -1 where no splitter stacks the cell over another.
    int heightBySplitter(HView* view, int low, int high)
    {
        QSplitter* splitter = nullptr;
        QWidget* cell = nullptr;
        for (QWidget* inner = view->widget(); inner && !splitter; inner = inner->parentWidget()) {
            auto* above = qobject_cast<QSplitter*>(inner->parentWidget());
            if (above && above->orientation() == Qt::Vertical && above->count() == 2) {
                splitter = above;
                cell = inner;
            }
        }
        if (!splitter)
            return -1;
        const int index = splitter->indexOf(cell);
        const auto settled = [&] {
            QCoreApplication::processEvents();
            for (HView* each : views)
                if (each->viewState().imageWidth != each->widget()->width() ||
                    each->viewState().imageHeight != each->widget()->height())
                    return false;
            return true;
        };
        for (int step = 0; step < 10; ++step) {
            const int now = view->viewState().imageHeight;
            if (now >= low && now < high)
                return now;
            QList<int> sizes = splitter->sizes();
            const int total = sizes.at(0) + sizes.at(1);
            sizes[index] = qBound(1, sizes.at(index) + (low + high) / 2 - now, total - 1);
            sizes[1 - index] = total - sizes.at(index);
            if (auto* sheet = dynamic_cast<ChildSheet*>(splitter))
                sheet->setSizes(sizes);
            else
                splitter->setSizes(sizes);
            spin([&] { return view->widget()->height() != now && settled(); }, 3000);
            spin(settled, 5000);
        }
        return view->viewState().imageHeight;
    }

    // The recording opened in a 1280 x 960 window afresh for each view that draws a peak tag, that view then made by
    // its splitter a picture three labels high: `test` on the view and its height. A view whose cell no splitter
    // stacks over another is passed over.
    void onEachTaggedViewThreeLabelsHigh(const QString& file, const std::function<void(HView*, int)>& test)
    {
        const int row = HLabelDisplay::labelBox(0, 0, QStringLiteral("E4: --")).height();
        ASSERT_NO_FATAL_FAILURE(open(file, QSize(1280, 960)));
        // The views by their place in the list: each one shrunk in a window opened afresh.
        const int count = viewsWithAPeakTag().size();
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                ASSERT_NO_FATAL_FAILURE(open(file, QSize(1280, 960)));
            const QList<HView*> tagged = viewsWithAPeakTag();
            ASSERT_EQ(tagged.size(), count);
            HView* same = tagged.at(i);
            SCOPED_TRACE(same->metaObject()->className());
            const int h = heightBySplitter(same, 3 * row + 1, 4 * row - 1);
            if (h < 0)
                continue;
            ASSERT_GE(h, 3 * row + 1) << "the splitter brings the picture to three labels high";
            ASSERT_LT(h, 4 * row - 1) << "the splitter brings the picture to three labels high";
            test(same, h);
            if (HasFatalFailure())
                return;
        }
    }

    // The boxes, on the view's picture, of the measurement tags the window shows over it.
    QVector<QRect> tagsOver(HView* view) const
    {
        QVector<QRect> boxes;
        QWidget* picture = view->widget();
        for (const HViewTag* tag : window->findChildren<HViewTag*>()) {
            if (!tag->isVisible() || tag->text().isEmpty())
                continue;
            const QRect box(picture->mapFromGlobal(tag->mapToGlobal(QPoint(0, 0))), tag->size());
            if (box.intersects(picture->rect()))
                boxes.append(box);
        }
        return boxes;
    }

    // The glyph pixels of the labels of the view's last paint of its cursors that the screen shows not black under
    // one of those boxes laid over the picture, and which labels those are.
    int glyphsUnder(HView* view, const QVector<QRect>& tags, QString& hidden) const
    {
        const QImage shown = shelltest::onScreen(view->widget());
        int under = 0;
        for (const HViewCursorManager::DrawnLabel& label : view->cursorManager().labelsOfLastPaint()) {
            QImage alone(shown.size(), QImage::Format_ARGB32);
            alone.fill(Qt::transparent);
            {
                QPainter painter(&alone);
                HLabelDisplay::drawLabel(&painter, label.origin.x(), label.origin.y(), label.text);
            }
            int mine = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (alone.pixel(x, y) == 0xFF000000u && (shown.pixel(x, y) | 0xFF000000u) != 0xFF000000u &&
                        std::any_of(tags.cbegin(), tags.cend(), [&](const QRect& tag) { return tag.contains(x, y); }))
                        ++mine;
            if (mine > 0)
                hidden += QStringLiteral("\"%1\" (%2 pixels) ").arg(label.text).arg(mine);
            under += mine;
        }
        return under;
    }

    static QTemporaryDir* folder;
    static QString made;
    static QMap<QString, QString> byLayout;
    QTemporaryDir copy;
    shelltest::raster::UnexpectedMessages shown;
    // The other suites' pointer moves reach none of this window's views.
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
    QList<HView*> views;
};

QTemporaryDir* SampleLabelClearTest::folder = nullptr;
QString SampleLabelClearTest::made;
QMap<QString, QString> SampleLabelClearTest::byLayout;

// A case a kind of view of the raster's layout and a third of the grid's columns: on the merged C-scan, which reads
// the recording again after every move of its cursor, the whole grid takes most of the time one case may.
class SampleLabelClearViewsTest : public SampleLabelClearTest, public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

// On the four-line raster in a 1013 x 777 window, on every view whose current cursor draws a peak tag, the labels
// lie clear of each other wherever the cursor stands; on the merged C-scan among those places line 4's last row
// 60 to 70 pixels from the left edge, where the tag ("E4: --") covered the label along the scan ("14.00 mm").
TEST_P(SampleLabelClearViewsTest, theCursorsLabelsLieClearOfEachOtherOnEveryViewOfTheRasterInASmallWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(raster(), QSize(1013, 777)));
    const QList<HView*> tagged = viewsWithAPeakTag();
    ASSERT_FALSE(tagged.isEmpty());
    auto* merged = shelltest::viewOf<HMergedCScan>(window);
    ASSERT_TRUE(merged && tagged.contains(merged)) << "the merged C-scan draws a peak tag";
    const int kind = std::get<0>(GetParam());
    const int third = std::get<1>(GetParam());
    int ofTheKind = 0;
    for (HView* view : views) {
        if (view->viewType() != kind)
            continue;
        ++ofTheKind;
        if (!tagged.contains(view))
            continue;
        SCOPED_TRACE(view->metaObject()->className());
        QVector<QPoint> extra;
        // With the grid's columns 62 to 70 pixels from the left.
        if (view == merged && third == 1) {
            for (int x = 60; x <= 70; x += 2) {
                int last = -1;
                for (int y = 0; y < merged->viewState().imageHeight; ++y)
                    if (merged->beamAtPixelOfLine((fourLines.lines() - 1) * shelltest::raster::lineStepMm, x, y) >= 0)
                        last = y;
                ASSERT_GE(last, 0) << "line 4 drawn in column " << x;
                extra.append(QPoint(x, last));
            }
        }
        expectClearOver(view, extra, third);
    }
    EXPECT_GT(ofTheKind, 0) << "the window shows a view of the layout's kind " << kind;
}

// "mergedcscan_left": the raster's layout's word for the kind and the third of the grid.
std::string viewsCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    const int kind = std::get<0>(info.param);
    QString word = QStringLiteral("viewType%1").arg(kind);
    QFile file(QString::fromLatin1(rasterLayout));
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("view")) {
                const QString type = xml.attributes().value(QStringLiteral("type")).toString().toLower();
                if (session::viewFrameTypeWords().value(type, -1) == kind) {
                    word = type;
                    break;
                }
            }
    }
    const char* const thirds[] = {"_left", "_middle", "_right"};
    return word.toStdString() + thirds[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Views, SampleLabelClearViewsTest,
                         ::testing::Combine(::testing::ValuesIn(rasterViewTypes()), ::testing::Range(0, 3)),
                         viewsCaseName);

TEST(SampleLabelClearLayoutsTest, theRastersLayoutHoldsViews)
{
    EXPECT_GE(rasterViewTypes().size(), 2u);
}

// The three-line raster in a 1013 x 777 window beside a merged top view: on the merged C-scan the cursor's reading
// ("E5") on line 1 stood past the picture's top, under the top ruler. Its labels lie whole on the picture and clear
// of each other wherever the cursor stands.
TEST_F(SampleLabelClearTest, theMergedCScansLabelsLieWholeOnItsPictureOnTheTopLine)
{
    ASSERT_NO_FATAL_FAILURE(open(mergedTopRaster(), QSize(1013, 777)));
    auto* merged = shelltest::viewOf<HMergedCScan>(window);
    ASSERT_TRUE(merged && viewsWithAPeakTag().contains(merged)) << "the merged C-scan draws a peak tag";
    expectClearOver(merged);
}

// A case a layout of boxLayouts: each opens the raster afresh for every view it shrinks, which for every layout
// together take longer than one case may.
class SampleLabelClearSplitterTest : public SampleLabelClearTest, public ::testing::WithParamInterface<int>
{
};

// The name of a case of a layout of boxLayouts.
std::string layoutName(const ::testing::TestParamInfo<int>& info)
{
    return QString::fromLatin1(shelltest::raster::boxLayouts[info.param])
        .section(QLatin1Char('/'), -1)
        .remove(QStringLiteral(".xml"))
        .toStdString();
}

// The four-line raster in a 1280 x 960 window, in the layouts that hold between them every view a raster opens with,
// each view in turn made by its splitter a picture three labels high: with the cursor 10 to 20 pixels from the top,
// the peak's reading ("E4: --") stood past the top, its letters cut under the ruler, though the picture had a row for
// it. On every view that draws a peak tag and lies over or under another, the labels lie whole on the picture and
// clear of each other wherever the cursor stands.
TEST_P(SampleLabelClearSplitterTest, theCursorsLabelsLieWholeOnAViewASplitterMadeThreeLabelsHigh)
{
    int shrunk = 0;
    const QString layout = QString::fromLatin1(shelltest::raster::boxLayouts[GetParam()]);
    SCOPED_TRACE(layout.toStdString());
    ASSERT_NO_FATAL_FAILURE(onEachTaggedViewThreeLabelsHigh(recordingIn(layout), [&](HView* same, int h) {
        ++shrunk;
        const int w = same->viewState().imageWidth;
        QVector<QPoint> places;
        for (const int x : {2, w / 2, w - 3})
            for (const int y : {1, 6, 12, 16, 20, h / 2, h - 8, h - 2})
                places.append(QPoint(x, y));
        expectClearAt(same, places);
    }));
    // Each of these layouts stacks three views or more that draw a peak tag.
    EXPECT_GE(shrunk, 3) << "views over or under another made three labels high";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleLabelClearSplitterTest,
                         ::testing::Range(0, int(std::size(shelltest::raster::boxLayouts))), layoutName);

// The four-line raster in a 1013 x 777 window, in the layouts that hold between them every view a raster opens with,
// and the phased-array and TOFD samples: with the cursor 10 to 22 pixels below the picture's top the peak's reading
// stood above the point, past the top, and moved whole onto the picture it lay across the cursor's own horizontal line,
// whose pixels ran through its letters ("E3: --" read as a line). On every view that draws a peak tag, the reading
// stands whole clear of the row of the cursor's line there.
TEST_F(SampleLabelClearTest, thePeaksReadingStandsOffTheCursorsLineNearThePicturesTop)
{
    // The raster in each of those layouts, then the phased-array and the TOFD samples in their own.
    QStringList files;
    QStringList layouts;
    for (const char* layout : shelltest::raster::boxLayouts) {
        files.append(recordingIn(QString::fromLatin1(layout)));
        layouts.append(QString::fromLatin1(layout));
    }
    files << shelltest::samplePath() << QStringLiteral(ZOR_SAMPLE_DIR "/tofdplate.duzozi");
    layouts << QString() << QString();
    int near = 0;
    for (int f = 0; f < files.size(); ++f) {
        SCOPED_TRACE((files.at(f) + QStringLiteral(" ") + layouts.at(f)).toStdString());
        ASSERT_NO_FATAL_FAILURE(open(files.at(f), QSize(1013, 777)));
        const QList<HView*> tagged = viewsWithAPeakTag();
        ASSERT_FALSE(tagged.isEmpty());
        for (HView* view : tagged) {
            SCOPED_TRACE(view->metaObject()->className());
            const int w = view->viewState().imageWidth;
            const int h = view->viewState().imageHeight;
            for (const int y : {10, 13, 16, 19, 22}) {
                placeAndRead(view, QPoint(w / 2, y));
                HViewCursor* current = view->cursorManager().currentCursor();
                ASSERT_NE(current, nullptr);
                const int row = current->position().y();
                if (row < 10 || row > 22 || h < 3 * HLabelDisplay::lineHeight())
                    continue;
                // The reading is the last label drawn, the current cursor's last: named after it ("E3: --").
                const QVector<HViewCursorManager::DrawnLabel> labels = view->cursorManager().labelsOfLastPaint();
                ASSERT_FALSE(labels.isEmpty());
                const HViewCursorManager::DrawnLabel* reading = &labels.last();
                ASSERT_TRUE(reading->text.contains(QStringLiteral(": ")))
                    << "the peak's reading drawn last: " << qPrintable(labelsOf(view));
                ++near;
                EXPECT_TRUE(reading->box.top() >= 0 && (reading->box.bottom() < row || reading->box.top() > row))
                    << qPrintable(view->objectName()) << " (" << w << " x " << h << "), the cursor's line on row "
                    << row << ": \"" << qPrintable(reading->text) << "\" on rows " << reading->box.top() << " to "
                    << reading->box.bottom();
            }
        }
    }
    EXPECT_GT(near, 10) << "cursors put 10 to 22 pixels below the top";
}

// The sample recording in the layout of three A-scans and a Top view in a 1150 x 900 window, which leaves the
// vertical A-scan a cell of about 170 x 230 pixels, where a reading ("E4: 1.4%") was drawn over another ("0.0%"): a
// place beside a label that sticks out of the picture was not tried, nor one beside two labels. On every view that
// draws a peak tag, the labels lie clear of each other wherever the current cursor stands.
TEST_F(SampleLabelClearTest, theCursorsLabelsLieClearOfEachOtherInTheSmallCellsOfThreeAScans)
{
    ASSERT_NO_FATAL_FAILURE(
        open(shelltest::samplePath(), QSize(1150, 900), QStringLiteral(":/layouts/1pa/1PAV_3AHV_1TOPV.xml")));
    const QList<HView*> tagged = viewsWithAPeakTag();
    HAScan* vertical = nullptr;
    for (HAScan* aScan : shelltest::viewsOf<HAScan>(window))
        if (aScan->orientation() >= 2)
            vertical = aScan;
    ASSERT_TRUE(vertical && tagged.contains(vertical)) << "the vertical A-scan draws a peak tag";
    EXPECT_LT(vertical->viewState().imageWidth, 200);
    EXPECT_LT(vertical->viewState().imageHeight, 260);
    for (HView* view : tagged) {
        SCOPED_TRACE(view->metaObject()->className());
        expectClearOver(view);
    }
}

// The sample in its own layout in a 1013 x 777 window: the sectorial view's measurement tags stand in the corners
// its fan leaves empty, over the picture, where the cursor's label along the scan ("-26.47 mm") was drawn under the
// tags' readings ("E1⇓: 6.89mm"). On every view with tags over its picture, wherever the current cursor stands, no
// label's glyph lies under a tag.
TEST_F(SampleLabelClearTest, theCursorsLabelsLieClearOfTheMeasurementTagsOverThePicture)
{
    ASSERT_NO_FATAL_FAILURE(open(shelltest::samplePath(), QSize(1013, 777)));
    int viewsWithTagsOver = 0;
    for (HView* view : views) {
        if (tagsOver(view).isEmpty() || !view->cursorManager().currentCursor())
            continue;
        ++viewsWithTagsOver;
        SCOPED_TRACE(view->metaObject()->className());
        const int w = view->viewState().imageWidth;
        const int h = view->viewState().imageHeight;
        int read = 0;
        for (const int x : {2, 40, 70, w / 4, w / 2, w - 70, w - 40, w - 3})
            for (const int y : {1, 8, 20, h / 2, h - 20, h - 8, h - 2}) {
                if (x < 0 || x >= w || y < 0 || y >= h)
                    continue;
                const LabelsRead labels = placeAndRead(view, QPoint(x, y));
                if (labels.glyphs == 0)
                    continue;
                ++read;
                QString hidden;
                EXPECT_EQ(glyphsUnder(view, tagsOver(view), hidden), 0)
                    << qPrintable(view->objectName()) << " (" << w << " x " << h << "), the cursor put at " << x << ", "
                    << y << ": " << qPrintable(hidden) << "-- " << qPrintable(labelsOf(view));
            }
        EXPECT_GT(read, 0) << "labels drawn on the picture";
    }
    EXPECT_GT(viewsWithTagsOver, 0) << "a view shows measurement tags over its picture";
}

// The four-line raster in a 1013 x 777 window at its first scan position, where line 1 recorded no frame: the views
// of that line say so in a note over the middle of their picture, where the sectorial view's label of the cursor's
// depth ("6.89 mm") stood under it. On every view showing the note, wherever the current cursor stands near the
// note, no label's glyph lies under it where the picture has room beside it.
TEST_F(SampleLabelClearTest, theCursorsLabelsLieClearOfTheNoteOfAFrameTheLineDidNotRecord)
{
    ASSERT_NO_FATAL_FAILURE(open(raster(), QSize(1013, 777)));
    int noted = 0;
    for (HView* view : views) {
        if (view->missingFrameNote().isEmpty() || !view->cursorManager().currentCursor())
            continue;
        const int w = view->viewState().imageWidth;
        const int h = view->viewState().imageHeight;
        const QRect note = HView::noteBox(view->widget()->font(), w, h, view->missingFrameNote());
        // Room for a label's line above or below the note.
        if (note.top() < 2 * HLabelDisplay::lineHeight() && h - 1 - note.bottom() < 2 * HLabelDisplay::lineHeight())
            continue;
        ++noted;
        SCOPED_TRACE(view->metaObject()->className());
        for (const int x : {40, w / 3, w / 2, w * 2 / 3})
            for (const int y : {note.top() - 10, note.center().y(), note.bottom() + 10}) {
                if (x < 0 || x >= w || y < 0 || y >= h)
                    continue;
                placeAndRead(view, QPoint(x, y));
                ASSERT_FALSE(view->missingFrameNote().isEmpty()) << "the note stays while the cursor moves";
                QString hidden;
                EXPECT_EQ(glyphsUnder(view, {note}, hidden), 0)
                    << qPrintable(view->objectName()) << " (" << w << " x " << h << "), the cursor put at " << x << ", "
                    << y << ": " << qPrintable(hidden) << "-- " << qPrintable(labelsOf(view));
            }
    }
    EXPECT_GT(noted, 0) << "a view with room beside its note says its line recorded no frame";
}

// A case a file: the phased-array sample, then the raster in each layout of boxLayouts.
class SampleLabelClearSplitterReadingTest : public SampleLabelClearTest, public ::testing::WithParamInterface<int>
{
};

// The phased-array sample and the four-line raster in the layouts that hold between them every view a raster opens
// with, in a 1280 x 960 window, each view in turn made by its splitter a picture three labels high: on the A-scan, the
// cursor 18 to 33 pixels from the top, the peak's reading ("E2: 1.4%"), moved clear of the gates' labels, lay across
// the cursor's own horizontal line, though a clear place stood beside the label along the index above the line. On
// every view that draws a peak tag, wherever the cursor stands down the picture, the reading lies off its line.
TEST_P(SampleLabelClearSplitterReadingTest, thePeaksReadingStandsOffTheCursorsLineOnAViewASplitterMadeThreeLabelsHigh)
{
    const QString file = GetParam() == 0
                             ? shelltest::samplePath()
                             : recordingIn(QString::fromLatin1(shelltest::raster::boxLayouts[GetParam() - 1]));
    int read = 0;
    {
        SCOPED_TRACE(file.toStdString());
        ASSERT_NO_FATAL_FAILURE(onEachTaggedViewThreeLabelsHigh(file, [&](HView* same, int h) {
            const int w = same->viewState().imageWidth;
            for (int y = 4; y < h - 2; y += 3) {
                placeAndRead(same, QPoint(w / 2, y));
                HViewCursor* current = same->cursorManager().currentCursor();
                ASSERT_NE(current, nullptr);
                const int line = current->position().y();
                const QVector<HViewCursorManager::DrawnLabel> labels = same->cursorManager().labelsOfLastPaint();
                if (labels.isEmpty() || !labels.last().text.contains(QStringLiteral(": ")))
                    continue;
                ++read;
                const QRect reading = labels.last().box;
                EXPECT_TRUE(reading.bottom() < line || reading.top() > line)
                    << qPrintable(same->objectName()) << " (" << w << " x " << h << "), the cursor's line on row "
                    << line << ": \"" << qPrintable(labels.last().text) << "\" on rows " << reading.top() << " to "
                    << reading.bottom() << " -- " << qPrintable(labelsOf(same));
            }
        }));
    }
    // Some thirty readings or more in each file's views made three labels high.
    EXPECT_GT(read, 30) << "readings drawn on views made three labels high";
}

INSTANTIATE_TEST_SUITE_P(Files, SampleLabelClearSplitterReadingTest,
                         ::testing::Range(0, 1 + int(std::size(shelltest::raster::boxLayouts))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("plate")
                                                    : layoutName({info.param - 1, info.index});
                         });

} // namespace labelclear
