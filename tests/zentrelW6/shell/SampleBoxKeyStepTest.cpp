// A key step of an annotation box's point along an encoded scan axis, on every view a phased-array layout offers a
// box on: one press moves the point onto the next recorded frame that way, so the annotation table's scan column moves
// by one frame a press and reads the edge the view draws (the views draw a point on its frame's column).
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/AnnotationMeasures.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewTypeWords.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxkeystep {

using namespace zor;
using shelltest::spin;
using shelltest::raster::Raster;

bool offersBox(int viewType)
{
    return LayoutContainerViewData2D::actionsOfViewType(viewType).contains(QStringLiteral("annotation_rectbox"));
}

// The view types a layout file opens.
std::set<int> viewTypesOf(const QString& path)
{
    std::set<int> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("view")) {
            const QString word = xml.attributes().value(QStringLiteral("type")).toString().toLower();
            if (session::viewFrameTypeWords().contains(word))
                types.insert(session::viewFrameTypeWords().value(word));
        }
    return types;
}

// Layouts of one phased-array scan that between them open every view of those layouts that offers a box: the one
// with the most such views not yet taken first, names in order on a tie.
QStringList boxLayouts()
{
    QStringList paths;
    for (const QString& name :
         QDir(QStringLiteral(":/layouts/1pa")).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        paths << QStringLiteral(":/layouts/1pa/") + name;
    std::map<QString, std::set<int>> offered;
    std::set<int> wanted;
    for (const QString& path : paths)
        for (int type : viewTypesOf(path))
            if (offersBox(type)) {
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

// What a ruler reads at a pixel of the view's widget: its value map at the pixel's place along it.
double rulerAt(const Ruler* ruler, QWidget* widget, double pixel, bool horizontal)
{
    const QPoint origin = ruler->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0)));
    const double along = pixel + (horizontal ? origin.x() : origin.y());
    const int length = (horizontal ? ruler->width() : ruler->height()) - 1;
    double fraction = length > 0 ? along / length : 0.0;
    if (ruler->isInverted())
        fraction = 1.0 - fraction;
    return ruler->interpolator().map(fraction);
}

// The box dimension a ruler's axis reads, or -1.
int dimensionOfAxis(int kind)
{
    switch (kind) {
    case enums::Axis::X:
    case enums::Axis::INDEX_ENCODER:
        return session::Box::INDEX;
    case enums::Axis::Y:
    case enums::Axis::SCAN_ENCODER:
        return session::Box::SCAN;
    case enums::Axis::Z:
        return session::Box::DEPTH;
    default:
        return -1;
    }
}

double numberOf(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

class SampleBoxKeyStepTest : public shelltest::raster::Window<::testing::Test>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    static Raster raster() { return Raster{{5, 10, 20}, {24, 24, 12}}; }
    QString recording(const QString& layout)
    {
        if (made.count(layout))
            return made[layout];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made[layout] = shelltest::raster::record(folder->path(), QStringLiteral("keystep%1").arg(made.size()), raster(),
                                                 layout, failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[layout];
    }

    QList<HView*> boxViews() const
    {
        QList<HView*> views;
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (offersBox(view->viewType()))
                views.append(view);
        return views;
    }
    HViewFrame* frameOf(HView* view) const
    {
        for (HViewFrame* frame : window->findChildren<HViewFrame*>())
            if (frame->view() == view)
                return frame;
        return nullptr;
    }
    static HViewCursor* cursorOf(HView* view, const QString& name)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (HViewCursor* cursor = view->cursorManager().cursorAt(i); cursor && cursor->name() == name)
                return cursor;
        return nullptr;
    }
    session::Box* boxNamed(const QString& name) const
    {
        return dynamic_cast<session::Box*>(session().cursorByName(name));
    }
    QDoubleSpinBox* indexBar() const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible())
                return bar->spinBox();
        return nullptr;
    }
    // The view's own picture standing still: two grabs a while apart agree and the view is not drawing.
    static void settle(HView* view)
    {
        QImage last;
        spin(
            [&] {
                QThread::msleep(150);
                QCoreApplication::processEvents();
                view->widget()->repaint();
                const QImage now = view->widget()->grab().toImage();
                const bool same = !now.isNull() && now == last && !view->isRendering();
                last = now;
                return same;
            },
            15000);
    }
    // The widget under a point of the view's widget that takes its mouse, and the point in it.
    static QWidget* mouseTarget(HView* view, QPoint& at)
    {
        QWidget* target = view->widget();
        if (QWidget* child = target->childAt(at)) {
            at = child->mapFrom(target, at);
            target = child;
        }
        return target;
    }
    // A user's drag on the view's picture, the events straight to it: the one pointer of the X server stays.
    static void drag(HView* view, const QPoint& from, const QPoint& to)
    {
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QWidget* target = mouseTarget(view, at);
            QMouseEvent event(type, QPointF(at), target->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int k = 1; k <= 6; ++k)
            send(QEvent::MouseMove, from + (to - from) * k / 6, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    // The box's drawn edges, across and down: the picture with only the box shown against the one with every cursor
    // hidden.
    static bool drawnEdges(HView* view, HViewCursor* box, double& left, double& right, double& top, double& bottom)
    {
        return spin(
            [&] {
                shelltest::hideCursors(view);
                view->widget()->repaint();
                const QImage bare = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                box->setVisible(true);
                view->widget()->repaint();
                const QImage shown = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                // The picture under the box the same before and after: what differs is the box.
                shelltest::hideCursors(view);
                view->widget()->repaint();
                const bool still = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32) == bare;
                box->setVisible(true);
                if (!still)
                    return false;
                const int w = std::min(bare.width(), shown.width());
                const int h = std::min(bare.height(), shown.height());
                // Its own pixels but its name's label (a filled box that may lie over an edge).
                QVector<QRect> labels;
                for (const HViewCursorManager::DrawnLabel& label : view->cursorManager().labelsOfLastPaint())
                    labels.append(label.box.adjusted(-1, -1, 1, 1));
                QVector<int> columns(w, 0);
                QVector<int> rows(h, 0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (bare.pixel(x, y) != shown.pixel(x, y) &&
                            std::none_of(labels.begin(), labels.end(),
                                         [&](const QRect& r) { return r.contains(x, y); })) {
                            ++columns[x];
                            ++rows[y];
                        }
                // The edges: the first and last runs of lines of at least four fifths of the longest count, their
                // middles (the pen is two pixels wide while the box is the current cursor).
                const auto span = [](const QVector<int>& count, double& first, double& last) {
                    const int longest = count.isEmpty() ? 0 : *std::max_element(count.begin(), count.end());
                    QVector<double> edges;
                    for (int i = 0; i < count.size();) {
                        if (longest <= 8 || count[i] < longest * 4 / 5) {
                            ++i;
                            continue;
                        }
                        int j = i;
                        while (j + 1 < count.size() && count[j + 1] >= longest * 4 / 5)
                            ++j;
                        edges.append((i + j) / 2.0);
                        i = j + 1;
                    }
                    if (edges.size() < 2)
                        return false;
                    first = edges.first();
                    last = edges.last();
                    return true;
                };
                return span(columns, left, right) && span(rows, top, bottom) && !view->isRendering();
            },
            10000);
    }

    // A fresh copy of the recording opened in a main window once every window and file before it is closed (the kit's
    // openCopy asks for a merged C-scan, which not every layout has); waits for the views that offer a box.
    void open(const QString& source)
    {
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = copy.filePath(QStringLiteral("keystep%1.duzozi").arg(++opened));
        ASSERT_TRUE(QFile::copy(source, path));
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                const QList<HView*> views = boxViews();
                return !views.isEmpty() &&
                       std::all_of(views.begin(), views.end(), [](HView* v) { return v->widget(); });
            },
            15000))
            << "the layout's views that offer a box";
    }

    // The box's scan start and end as the annotation table reads them, once the view measured it where it stands.
    bool tableScan(HView* view, const QString& name, double& start, double& end)
    {
        spin(
            [&] {
                param::Transaction guard;
                session::Box* b = boxNamed(name);
                return b && b->boxMaxValue.hasResult() && !view->isRendering();
            },
            8000);
        settle(view);
        param::Transaction guard;
        session::Box* b = boxNamed(name);
        auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
        if (!b || !prefs)
            return false;
        std::map<QString, QString> columns;
        // The box's extents come before the drop zone's, which share their headers.
        for (const session::AnnotationMeasure& measure : session::annotationMeasures(prefs->annotationPrefs))
            columns.emplace(measure.pref->uiNameShort(), measure.text(*b));
        const double centre = numberOf(columns[QStringLiteral("Center Scan")]);
        const double extent = numberOf(columns[QString(QChar(0x0394)) + QStringLiteral(" Scan")]);
        if (std::isnan(centre) || std::isnan(extent))
            return false;
        start = centre - extent / 2;
        end = centre + extent / 2;
        return true;
    }
    // The drawn box's scan start and end as the view's scan ruler reads them at its edges.
    bool drawnScan(HView* view, const QString& name, bool horizontal, double& start, double& end, double& pixel)
    {
        HViewFrame* frame = frameOf(view);
        HViewCursor* box = cursorOf(view, name);
        if (!frame || !box)
            return false;
        settle(view);
        double left = 0, right = 0, top = 0, bottom = 0;
        if (!drawnEdges(view, box, left, right, top, bottom))
            return false;
        const Ruler* ruler = horizontal ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                        : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        if (!ruler || !ruler->isVisible() || ruler->axis().type() != enums::Axis::SCAN_ENCODER)
            return false;
        const double first = horizontal ? left : top;
        const double last = horizontal ? right : bottom;
        const double a = rulerAt(ruler, view->widget(), first, horizontal);
        const double z = rulerAt(ruler, view->widget(), last, horizontal);
        pixel = std::abs(rulerAt(ruler, view->widget(), first + 1, horizontal) - a);
        start = std::min(a, z);
        end = std::max(a, z);
        return true;
    }

    int opened = 0;
    static std::map<QString, QString> made;
    static QTemporaryDir* folder;
};

std::map<QString, QString> SampleBoxKeyStepTest::made;
QTemporaryDir* SampleBoxKeyStepTest::folder = nullptr;

// On every view that offers a box and moves it along an encoded scan axis: a new box (on frames), one press forward
// along the scan and one back on its current point.
TEST_F(SampleBoxKeyStepTest, aKeyStepMovesABoxPointOneFrameAlongTheScan)
{
    const QStringList layouts = boxLayouts();
    ASSERT_FALSE(layouts.isEmpty()) << "layouts with a view that offers a box";
    int checked = 0;
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        const QString source = recording(layout);
        ASSERT_FALSE(source.isEmpty());
        ASSERT_NO_FATAL_FAILURE(open(source));
        window->resize(1280, 1000);
        // A scan frame every line recorded, the middle one of those, as a user would look at a flaw.
        {
            const QVector<QSet<int>> recorded = shelltest::raster::recordedPositions(file(), raster().lines());
            QSet<int> every = recorded.value(0);
            for (const QSet<int>& positions : recorded)
                every.intersect(positions);
            QList<int> frames = every.values();
            std::sort(frames.begin(), frames.end());
            ASSERT_FALSE(frames.isEmpty()) << "a scan frame every line recorded";
            QDoubleSpinBox* frameBar = nullptr;
            for (AnalysisBarCursor* b : window->findChildren<AnalysisBarCursor*>())
                if (b->isVisible() && b->spinBox()->prefix().startsWith(QStringLiteral("Scan Frame")))
                    frameBar = b->spinBox();
            ASSERT_TRUE(frameBar) << "the Scan Frame bar";
            frameBar->setValue(frames.at(frames.size() / 2) + 1);
        }
        for (HView* view : boxViews()) {
            SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
            settle(view);
            const QString name = view->addSquareBox(-1, true);
            ASSERT_FALSE(name.isEmpty());
            view->cursorManager().refreshCursorsFromData();
            HViewCursor* box = cursorOf(view, name);
            ASSERT_TRUE(box);
            ASSERT_TRUE(spin(
                [&] {
                    param::Transaction guard;
                    session::Box* b = boxNamed(name);
                    return b && b->wasPositioned.get().value();
                },
                5000))
                << "the new box placed";
            // The scan along the picture's width or height, as the box moves; a view without one is not of this rule.
            bool horizontal = false;
            double frameStep = 0.0;
            {
                param::Transaction guard;
                session::Box* b = boxNamed(name);
                const cursor::MoveProperties properties = b->moveProperties();
                const bool across = properties.horizontal.type() == enums::Axis::SCAN_ENCODER;
                const bool down = properties.vertical.type() == enums::Axis::SCAN_ENCODER;
                if (!across && !down)
                    continue;
                horizontal = across;
                frameStep = std::abs(b->point[0u]->config()->encoders().scanAxis.step.get().value());
            }
            ASSERT_GT(frameStep, 0.0);
            ++checked;
            double start = 0, end = 0;
            ASSERT_TRUE(tableScan(view, name, start, end)) << "the table's scan columns";
            const QString trace = QStringLiteral("new box: table %1..%2").arg(start, 0, 'f', 2).arg(end, 0, 'f', 2);
            SCOPED_TRACE(trace.toStdString());
            // One press on and one back: the first takes the point a frame on, the second brings it back.
            const Qt::Key keys[2] = {horizontal ? Qt::Key_Right : Qt::Key_Down, horizontal ? Qt::Key_Left : Qt::Key_Up};
            double lastStart = start;
            double lastEnd = end;
            for (int press = 0; press < 2; ++press) {
                SCOPED_TRACE(press == 0 ? "the press on" : "the press back");
                QTest::keyClick(view->widget(), keys[press]);
                double nowStart = lastStart;
                double nowEnd = lastEnd;
                // The table's scan start or end a frame away: wait until the box was measured where it went.
                spin(
                    [&] {
                        return tableScan(view, name, nowStart, nowEnd) && (nowStart != lastStart || nowEnd != lastEnd);
                    },
                    8000);
                const double moved = std::abs(nowStart - lastStart) + std::abs(nowEnd - lastEnd);
                EXPECT_NEAR(moved, frameStep, 0.011)
                    << "the table's scan went from " << lastStart << ".." << lastEnd << " to " << nowStart << ".."
                    << nowEnd << ", a frame is " << frameStep;
                EXPECT_TRUE(std::abs(nowStart - lastStart) < 0.006 || std::abs(nowEnd - lastEnd) < 0.006)
                    << "one edge of the box moved, the other stayed";
                double drawnStart = 0, drawnEnd = 0, pixel = 0;
                ASSERT_TRUE(drawnScan(view, name, horizontal, drawnStart, drawnEnd, pixel)) << "the box drawn";
                // A pixel of the ruler and half the table's last decimal.
                EXPECT_NEAR(nowStart, drawnStart, pixel + 0.01) << "the scan start, drawn at " << drawnStart;
                EXPECT_NEAR(nowEnd, drawnEnd, pixel + 0.01) << "the scan end, drawn at " << drawnEnd;
                lastStart = nowStart;
                lastEnd = nowEnd;
            }
            EXPECT_NEAR(lastStart, start, 0.006) << "back where it was";
            EXPECT_NEAR(lastEnd, end, 0.006) << "back where it was";
        }
    }
    EXPECT_GT(checked, 0) << "views that move a box along an encoded scan";
}

} // namespace boxkeystep
