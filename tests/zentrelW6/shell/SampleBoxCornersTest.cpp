// An annotation box on a raster recording ("Scan and Index", index lines 10 mm apart) reads where it is drawn: on
// every view a phased-array layout offers a box on, and on every line of the raster, a box a user marks and drags
// by its corner has its drawn edges where the view's own rulers read its corners in the annotation table (its
// Center and extent along each ruled axis, its drop zone inside it), and the peak it names lies inside it.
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
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxcorners {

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

const char* const dimensionNames[] = {"Scan", "Index", "Depth"};

double numberOf(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

class SampleBoxCornersTest : public shelltest::raster::Window<::testing::Test>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    // Three lines, the first from 5 mm, the last stopped early.
    static Raster raster() { return Raster{{5, 10, 20}, {24, 24, 12}}; }
    QString recording(const QString& layout)
    {
        const QString key = layout;
        if (made.count(key))
            return made[key];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made[key] = shelltest::raster::record(folder->path(), QStringLiteral("corners%1").arg(made.size()), raster(),
                                              layout, failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[key];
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
        const QString path = copy.filePath(QStringLiteral("corners%1.duzozi").arg(++opened));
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

    // A user's new box on the view, dragged by its lower right corner: its name.
    QString placeBox(HView* view);
    // Checks the view's box on the line the bars show.
    void checkBox(HView* view, const QString& name);

    int opened = 0;
    static std::map<QString, QString> made;
    static QTemporaryDir* folder;
};

std::map<QString, QString> SampleBoxCornersTest::made;
QTemporaryDir* SampleBoxCornersTest::folder = nullptr;

QString SampleBoxCornersTest::placeBox(HView* view)
{
    settle(view);
    // The view's menu action: a new box in the middle of the picture, then dragged by its lower right corner.
    const QString name = view->addSquareBox(-1, true);
    EXPECT_FALSE(name.isEmpty());
    if (name.isEmpty())
        return name;
    view->cursorManager().refreshCursorsFromData();
    HViewCursor* box = cursorOf(view, name);
    EXPECT_TRUE(box);
    if (!box)
        return QString();
    QWidget* widget = view->widget();
    QPoint corner;
    EXPECT_TRUE(spin(
        [&] {
            param::Transaction guard;
            session::Box* b = boxNamed(name);
            if (!b || !b->wasPositioned.get().value())
                return false;
            int x = 0;
            int y = 0;
            box->pixelOfPosition(b->point[3u], x, y);
            corner = QPoint(x, y);
            return true;
        },
        5000))
        << "the new box placed";
    settle(view);
    const QPoint to(widget->width() * 7 / 10, widget->height() * 7 / 10);
    double before[2] = {0.0, 0.0};
    {
        param::Transaction guard;
        session::Box* b = boxNamed(name);
        before[0] = b->point[3u]->scanCoordinate(0);
        before[1] = b->point[3u]->scanEncoder();
    }
    drag(view, corner, to);
    // The corner follows the pointer, onto the frame or cell drawn under it: nearer it than half the way it came.
    const int way = (corner - to).manhattanLength();
    QPoint now;
    EXPECT_TRUE(spin(
        [&] {
            param::Transaction guard;
            session::Box* b = boxNamed(name);
            int x = 0;
            int y = 0;
            box->pixelOfPosition(b->point[3u], x, y);
            now = QPoint(x, y);
            return 2 * (now - to).manhattanLength() < way;
        },
        5000))
        << "the corner dragged to " << to.x() << "," << to.y() << " stands at " << now.x() << "," << now.y();
    return name;
}

void SampleBoxCornersTest::checkBox(HView* view, const QString& name)
{
    HViewFrame* frame = frameOf(view);
    ASSERT_TRUE(frame);
    HViewCursor* box = cursorOf(view, name);
    ASSERT_TRUE(box);
    QWidget* widget = view->widget();
    settle(view);
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(drawnEdges(view, box, left, right, top, bottom)) << "the box drawn";
    std::map<QString, QString> columns;
    std::string row;
    {
        // Measured: its table texts once the view measured the box where it now stands.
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
        ASSERT_TRUE(prefs);
        for (const session::AnnotationMeasure& measure : session::annotationMeasures(prefs->annotationPrefs)) {
            // The box's extents come before the drop zone's, which share their headers.
            columns.emplace(measure.pref->uiNameShort(), measure.text(*b));
            row += measure.pref->uiNameShort().toStdString() + " " + measure.text(*b).toStdString() + "; ";
        }
    }
    SCOPED_TRACE("the table: " + row);
    session::Box* b = nullptr;
    {
        param::Transaction guard;
        b = boxNamed(name);
        ASSERT_TRUE(b);
    }
    const bool measured = !std::isnan(numberOf(columns[QStringLiteral("Max")]));
    for (const bool horizontal : {true, false}) {
        const Ruler* ruler = horizontal ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                        : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        ASSERT_TRUE(ruler && ruler->isVisible()) << (horizontal ? "a ruler across" : "a ruler down");
        // A ruler of focal laws' angles or of sound paths reads what the table has no column for.
        const int dimension = dimensionOfAxis(int(ruler->axis().type()));
        bool has = false;
        {
            param::Transaction guard;
            has = dimension >= 0 && b->hasDimension(dimension);
        }
        if (!has)
            continue;
        const double first = horizontal ? left : top;
        const double last = horizontal ? right : bottom;
        const double a = rulerAt(ruler, widget, first, horizontal);
        const double z = rulerAt(ruler, widget, last, horizontal);
        // A pixel of the ruler, and half the table's last decimal on each of the two numbers a corner takes.
        const double tolerance = std::abs(rulerAt(ruler, widget, first + 1, horizontal) - a) + 0.01;
        const QString d = QString::fromLatin1(dimensionNames[dimension]);
        SCOPED_TRACE(QStringLiteral("%1 along the ruler %2, drawn at pixels %3..%4, where it reads %5..%6")
                         .arg(d)
                         .arg(horizontal ? QStringLiteral("across") : QStringLiteral("down"))
                         .arg(first)
                         .arg(last)
                         .arg(std::min(a, z), 0, 'f', 2)
                         .arg(std::max(a, z), 0, 'f', 2)
                         .toStdString());
        const double centre = numberOf(columns[QStringLiteral("Center ") + d]);
        const double extent = numberOf(columns[QString(QChar(0x0394)) + QLatin1Char(' ') + d]);
        ASSERT_FALSE(std::isnan(centre) || std::isnan(extent)) << "the table's Center and extent";
        EXPECT_NEAR(centre - extent / 2, std::min(a, z), tolerance) << "its start in the table";
        EXPECT_NEAR(centre + extent / 2, std::max(a, z), tolerance) << "its end in the table";
        // Its drop zone inside it.
        for (const int which : {1, 2}) {
            const double zone = numberOf(columns[QStringLiteral("%1 %2").arg(d).arg(which)]);
            if (std::isnan(zone))
                continue;
            EXPECT_GE(zone, std::min(a, z) - tolerance) << "the drop zone's " << which;
            EXPECT_LE(zone, std::max(a, z) + tolerance) << "the drop zone's " << which;
        }
    }
    // The peak it names, where the view draws it, inside the box, on the merged views too.
    if (measured) {
        int x = 0;
        int y = 0;
        bool valid = false;
        {
            param::Transaction guard;
            // A view of depths keeps its maximum in maxPeak, one of amplitudes in maxDepthValue.
            const session::Peak& peak = b->maxPeak.isPositionValid() ? b->maxPeak : b->maxDepthValue;
            valid = peak.isPositionValid();
            if (valid)
                box->pixelOfPosition(const_cast<session::Peak*>(&peak), x, y);
        }
        EXPECT_TRUE(valid) << "the box's peak";
        if (valid) {
            EXPECT_TRUE(x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1)
                << "its peak drawn at " << x << "," << y << ", the box at " << left << ".." << right << " x " << top
                << ".." << bottom;
        }
    }
}

// A box on every box view of the layouts, on every line of the raster.
TEST_F(SampleBoxCornersTest, aBoxReadsWhereItIsDrawnOnEveryViewAndLine)
{
    const QStringList layouts = boxLayouts();
    ASSERT_FALSE(layouts.isEmpty()) << "layouts with a view that offers a box";
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        const QString source = recording(layout);
        ASSERT_FALSE(source.isEmpty());
        ASSERT_NO_FATAL_FAILURE(open(source));
        window->resize(1280, 1000);
        std::map<HView*, QString> kept;
        QDoubleSpinBox* bar = indexBar();
        ASSERT_TRUE(bar);
        // The views of one frame on a scan frame every line recorded, the middle one of those.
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
        for (int line = 0; line < raster().lines(); ++line) {
            SCOPED_TRACE(QStringLiteral("Index Frame %1").arg(line + 1).toStdString());
            bar->setValue(line + 1);
            for (HView* view : boxViews()) {
                SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
                ASSERT_TRUE(spin(
                    [&] {
                        param::Transaction guard;
                        session::Cursor* master = session().cursorByName(view->masterCursorName());
                        return master && master->point[0u]->indexFrame() == line;
                    },
                    5000))
                    << "the view on the line";
                // The box marked on the first line and left alone, and a new one on each later line.
                if (line > 0)
                    checkBox(view, kept[view]);
                const QString name = placeBox(view);
                ASSERT_FALSE(name.isEmpty());
                if (line == 0)
                    kept[view] = name;
                checkBox(view, name);
            }
        }
    }
}

} // namespace boxcorners
