// A double click on an annotation box takes the view's cartesian extractor onto the box's peak, and with it the
// bars and every cursor linked to it: the Index Frame and Scan Frame the peak was found on, its beam where the
// extractor stands on beams; the C-scans' gate on the A-scan then reads the box's Max there. A double click off the
// box still takes the current cursor to the pointer. Over every view of the layout that offers an annotation box, on
// a raster recording ("Scan and Index", three index lines 10 mm apart, the bars on the last line) and on the plain
// sample.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/Transaction.h"
#include "param/leaf/LeafLinkableAxis.h"
#include "sample/SampleMaker.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HBox.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxjump {

using namespace zor;
using shelltest::spin;

// The layouts that hold, between them, every view a raster recording opens with that offers an annotation box; the
// last case is the plain sample with its own layout.
const char* const layouts[] = {
    ":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml",
    ":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml",
    ":/layouts/1pa/1PAV_1AH_1BH_1TOPH_1ENDH.xml",
    nullptr,
};
constexpr int rasterLines = 3;

// Where a cursor's point stands, as the bars count it.
struct Place
{
    int law = -1;
    int sample = -1;
    int indexFrame = -1;
    int scanFrame = -1;
    bool operator==(const Place& o) const
    {
        return law == o.law && indexFrame == o.indexFrame && scanFrame == o.scanFrame;
    }
};
Place placeOf(const session::CursorPos& p)
{
    return {p.focalLaw(), p.sample(), p.indexFrame(), p.scanFrame()};
}
std::string text(const Place& p)
{
    return QStringLiteral("beam %1, sample %2, Index Frame %3, Scan Frame %4")
        .arg(p.law + 1)
        .arg(p.sample)
        .arg(p.indexFrame + 1)
        .arg(p.scanFrame + 1)
        .toStdString();
}

class SampleBoxJumpTest : public shelltest::raster::Window<::testing::TestWithParam<int>>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }

    bool raster() const { return layouts[GetParam()] != nullptr; }

    // The three-line raster recorded with the parameter's layout, made once: the first line from 5 mm, the last one
    // stopped early; or the plain sample.
    QString recording()
    {
        if (!raster())
            return shelltest::samplePath();
        const int key = GetParam();
        if (made.count(key))
            return made[key];
        if (!folder)
            folder = new QTemporaryDir;
        shelltest::raster::Raster lines;
        lines.startMm = {5, 10, 20};
        lines.positions = {24, 24, 12};
        QString failure;
        made[key] = shelltest::raster::record(folder->path(), QStringLiteral("boxjump%1").arg(key), lines,
                                              QString::fromLatin1(layouts[key]), failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[key];
    }

    void SetUp() override
    {
        const QString source = recording();
        ASSERT_FALSE(source.isEmpty());
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = copy.filePath(QStringLiteral("boxjump%1.duzozi").arg(GetParam()));
        ASSERT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = shelltest::viewOf<HAScan>(window);
                const QList<HView*> views = boxViews();
                return aScan && aScan->widget() && !views.isEmpty() &&
                       std::all_of(views.begin(), views.end(), [](HView* v) { return v->widget(); });
            },
            15000))
            << "the layout's A-scan and its views that offer a box";
        window->resize(1280, 1000);
    }

    // The window's views that offer an annotation box, by the actions their cells offer.
    QList<HView*> boxViews() const
    {
        QList<HView*> views;
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (LayoutContainerViewData2D::actionsOfViewType(view->viewType())
                    .contains(QStringLiteral("annotation_rectbox")))
                views.append(view);
        return views;
    }
    static HViewCursor* cursorNamed(HView* view, const QString& name)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (view->cursorManager().cursorAt(i)->name() == name)
                return view->cursorManager().cursorAt(i);
        return nullptr;
    }
    static HViewCursor* cursorOfType(HView* view, int type)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (view->cursorManager().cursorAt(i)->cursorType() == type)
                return view->cursorManager().cursorAt(i);
        return nullptr;
    }
    Place placeOfCursor(const QString& name) const
    {
        param::Transaction guard;
        session::Cursor* cursor = session().cursorByName(name);
        return cursor && cursor->pointQty.get().value() > 0 ? placeOf(*cursor->point[0u]) : Place();
    }
    // Where the view draws the cursor's first point.
    QPoint drawnPoint(HView* view, const QString& name) const
    {
        param::Transaction guard;
        QPoint at(-1000, -1000);
        session::Cursor* cursor = session().cursorByName(name);
        if (HViewCursor* drawn = cursorNamed(view, name); drawn && cursor && cursor->pointQty.get().value() > 0)
            drawn->pixelOfPosition(cursor->point[0u], at.rx(), at.ry());
        return at;
    }

    QDoubleSpinBox* barNamed(const QString& prefix) const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->spinBox()->toolTip().startsWith(prefix) && bar->isVisible())
                return bar->spinBox();
        return nullptr;
    }
    // The numbers the visible bars of that axis read, as the user reads them (counted from 1).
    QList<double> barsOf(enums::Axis::E axis) const
    {
        QList<double> read;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == axis && bar->isVisible())
                read.append(bar->spinBox()->value());
        return read;
    }
    // Every visible bar of that axis reads the number.
    bool barsRead(enums::Axis::E axis, int number) const
    {
        const QList<double> read = barsOf(axis);
        return !read.isEmpty() && std::all_of(read.begin(), read.end(), [&](double v) { return v == number; });
    }
    // Every visible bar reads its cursor's point.
    bool barsShowTheirCursors() const
    {
        param::Transaction guard;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>()) {
            if (!bar->isVisible())
                continue;
            session::Cursor* cursor = session().cursorByName(bar->descriptor().cursorName);
            const unsigned i = unsigned(bar->descriptor().pointIndex);
            if (!cursor || i >= cursor->pointQty.get().value())
                continue;
            const session::CursorPos* p = cursor->point[i];
            const enums::Axis::E axis = bar->descriptor().axis;
            const int shown = int(bar->spinBox()->value()) - 1;
            if ((axis == enums::Axis::FOCAL_LAW && shown != p->focalLaw()) ||
                (axis == enums::Axis::INDEX_ENCODER && shown != p->indexFrame()) ||
                (axis == enums::Axis::SCAN_ENCODER && shown != p->scanFrame()))
                return false;
        }
        return true;
    }
    std::string barsText() const
    {
        QStringList t;
        for (const auto& [axis, name] :
             {std::pair{enums::Axis::FOCAL_LAW, "Focal Law"}, std::pair{enums::Axis::SCAN_ENCODER, "Scan Frame"},
              std::pair{enums::Axis::INDEX_ENCODER, "Index Frame"}}) {
            QStringList v;
            for (double d : barsOf(axis))
                v << QString::number(d);
            t << QStringLiteral("%1 %2").arg(QLatin1String(name), v.join(QLatin1Char('/')));
        }
        return t.join(QStringLiteral(", ")).toStdString();
    }
    session::CursorPos* masterPoint() const
    {
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        return master ? master->point[0u] : nullptr;
    }

    // The bars on that beam, scan frame and line, as a user types them; true once the A-scan's cursor stands there.
    bool setBars(int law, int scanFrame, int line)
    {
        QDoubleSpinBox* lawBar = barNamed(QStringLiteral("Focal Law"));
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        QDoubleSpinBox* lineBar = raster() ? barNamed(QStringLiteral("Index Frame")) : nullptr;
        if (!lawBar || !frameBar || (raster() && !lineBar)) {
            ADD_FAILURE() << "the Focal Law, Scan Frame and Index Frame bars";
            return false;
        }
        if (lineBar)
            lineBar->setValue(line + 1);
        lawBar->setValue(law + 1);
        frameBar->setValue(scanFrame + 1);
        return spin(
            [&] {
                param::Transaction guard;
                const session::CursorPos* at = masterPoint();
                return at && at->focalLaw() == law && at->scanFrame() == scanFrame && at->indexFrame() == line &&
                       !aScan->isRendering();
            },
            5000);
    }

    // The scan frames the line recorded, in order.
    QList<int> recordedFrames(int line) const
    {
        param::Transaction guard;
        const quint64 n = raster() ? quint64(file()->config().encoders().scanAxis.frameQty.get().value()) : 0;
        QList<int> frames;
        for (const quint64 id : file()->storage().frameIds())
            if (!raster() || int(id / n) == line)
                frames.append(int(raster() ? id % n : id));
        std::sort(frames.begin(), frames.end());
        return frames;
    }

    // The box's peak once its view measured it on what the view shows now: a view of one line (no index axis, not
    // merged) on the bars' line, a view of one frame (no scan axis) on the bars' frame. Its Max in `max`; false for a
    // box that measured nothing ("Max --").
    bool peakOf(HView* view, const QString& name, const Place& bars, Place& peak, double& max, QString& state)
    {
        bool oneLine = view->viewType() != 36 && view->viewType() != 37;
        bool oneFrame = true;
        {
            param::Transaction guard;
            session::Cursor* box = session().cursorByName(name);
            if (!box)
                return false;
            const cursor::MoveProperties axes = box->moveProperties();
            for (const enums::Axis::E kind : {axes.horizontal.type(), axes.vertical.type()}) {
                oneLine = oneLine && kind != enums::Axis::INDEX_ENCODER;
                oneFrame = oneFrame && kind != enums::Axis::SCAN_ENCODER && kind != enums::Axis::FRAME;
            }
        }
        // The picture settled: the double click lands on what the view shows.
        shelltest::raster::stillPicture(view);
        // A measure of the box asked for once the bars stand where they are: what it reads, a peak or "--", is that
        // of what the view shows. Asked again while the one that came is of frames the view showed before.
        auto* drawn = dynamic_cast<HBox*>(cursorNamed(view, name));
        if (!drawn)
            return false;
        bool measured = false;
        bool fresh = false;
        const bool fits = spin(
            [&] {
                const unsigned before = drawn->measureCount();
                view->requestRender();
                fresh = spin([&] { return drawn->measureCount() > before && !view->isRendering(); }, 10000);
                if (!fresh)
                    return true;
                param::Transaction guard;
                auto* box = dynamic_cast<session::Box*>(session().cursorByName(name));
                if (!box)
                    return false;
                state = QStringLiteral("Max %1").arg(box->maxText());
                measured = box->boxMaxValue.hasResult() && box->maxDepthValue.isPositionValid();
                if (!measured)
                    return true;
                peak = placeOf(box->maxDepthValue);
                max = box->boxMaxValue.get().value();
                return (!oneLine || peak.indexFrame == bars.indexFrame) &&
                       (!oneFrame || peak.scanFrame == bars.scanFrame);
            },
            20000);
        EXPECT_TRUE(fresh) << "the box measured what the view shows";
        EXPECT_TRUE(fits) << "the box's peak on " << text(peak) << " for the bars on " << text(bars);
        return measured;
    }

    // The amplitude the gate the view draws reads on the A-scan at that place, its record naming the place; NaN
    // when it reads none there.
    double gateReading(HView* view, const Place& at, QString& gateName)
    {
        session::Cursor* gate = nullptr;
        {
            param::Transaction guard;
            if (view->model())
                gate = view->model()->masterCursor.tryItem();
            if (gate)
                gateName = gate->shortName.get().value();
        }
        if (!gate) {
            ADD_FAILURE() << "the view's gate";
            return std::nan("");
        }
        double read = std::nan("");
        spin(
            [&] {
                param::Transaction guard;
                if (aScan->isRendering() || !gate->peakFound.get().value() || gate->peak.focalLaw() != at.law ||
                    gate->peak.scanFrame() != at.scanFrame || gate->peak.indexFrame() != at.indexFrame)
                    return false;
                read = gate->peak.amplitude();
                return true;
            },
            5000);
        return read;
    }

    // The cursors linked to the point along the beam, the index frame and the scan frame that do not stand where
    // the place is, with where they stand.
    QStringList linkedOffThePlace(const QString& name, const Place& place) const
    {
        param::Transaction guard;
        session::Cursor* cursor = session().cursorByName(name);
        if (!cursor || cursor->pointQty.get().value() == 0)
            return {QStringLiteral("no cursor %1").arg(name)};
        QHash<const void*, session::CursorPos*> positionOf;
        for (param::Param* child : session().cursors.children())
            if (auto* c = dynamic_cast<session::Cursor*>(child))
                for (unsigned i = 0; i < c->pointQty.get().value(); ++i) {
                    positionOf[&c->point[i]->focalLawLeaf()] = c->point[i];
                    positionOf[&c->point[i]->indexFrameLeaf()] = c->point[i];
                    positionOf[&c->point[i]->scanFrameLeaf()] = c->point[i];
                }
        using Chain = cursor::LeafLinkableAxis<datatype::IntegerIndex>;
        QStringList off;
        session::CursorPos* own = cursor->point[0u];
        const auto walk = [&](Chain* leaf, const char* what, int want, int (*read)(const session::CursorPos&)) {
            while (leaf->previous())
                leaf = static_cast<Chain*>(leaf->previous());
            for (; leaf; leaf = static_cast<Chain*>(leaf->next()))
                if (session::CursorPos* p = positionOf.value(leaf); p && read(*p) != want)
                    off << QStringLiteral("%1 on %2 %3")
                               .arg(p->myCursor()->objectName(), QLatin1String(what))
                               .arg(read(*p) + 1);
        };
        walk(&own->focalLawLeaf(), "beam", place.law, [](const session::CursorPos& p) { return p.focalLaw(); });
        walk(&own->indexFrameLeaf(), "Index Frame", place.indexFrame,
             [](const session::CursorPos& p) { return p.indexFrame(); });
        walk(&own->scanFrameLeaf(), "Scan Frame", place.scanFrame,
             [](const session::CursorPos& p) { return p.scanFrame(); });
        return off;
    }

    QPoint insideBox(HView* view, const QString& name) const
    {
        return shelltest::raster::insideBox(view, session(), name);
    }

    static std::map<int, QString> made;
    static QTemporaryDir* folder;
};

std::map<int, QString> SampleBoxJumpTest::made;
QTemporaryDir* SampleBoxJumpTest::folder = nullptr;

// With the bars on the last line (the raster), a middle scan frame and the first beam, an annotation box where a
// new one lands on each view that offers one, then on each view in turn, from those bars: a double click on the box
// takes the view's extractor onto the box's peak (its beam, line and frame, drawn on the peak's cross), the bars
// read the peak's Index Frame and Scan Frame, and every cursor linked to the extractor stands there too; on the
// C-scans the A-scan's gate they draw then reads the box's Max. A box that measured nothing moves nothing.
TEST_P(SampleBoxJumpTest, aDoubleClickOnABoxTakesTheBarsAndTheLinkedViewsToItsPeak)
{
    const QList<HView*> views = boxViews();
    QStringList types;
    for (HView* view : views)
        types << QString::number(view->viewType());
    SCOPED_TRACE(("views " + types.join(QLatin1Char(' '))).toStdString());
    const int line = raster() ? rasterLines - 1 : 0;
    const QList<int> frames = recordedFrames(line);
    ASSERT_FALSE(frames.isEmpty());
    Place start;
    start.law = 0;
    start.indexFrame = line;
    start.scanFrame = frames.at(frames.size() / 2);
    ASSERT_TRUE(setBars(start.law, start.scanFrame, start.indexFrame)) << text(start);
    std::map<HView*, QString> names;
    for (HView* view : views) {
        names[view] = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(names[view].isEmpty()) << "a box on view type " << view->viewType();
    }
    int jumped = 0;
    for (HView* view : views) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        HViewCursor* extractor = cursorOfType(view, enums::CursorType::CARTESIAN_EXTRACTOR);
        ASSERT_NE(extractor, nullptr) << "the view's extractor";
        const QString extractorName = extractor->name();
        ASSERT_TRUE(setBars(start.law, start.scanFrame, start.indexFrame)) << text(start);
        Place peak;
        double max = std::nan("");
        QString state;
        // The bars stand where the double clicks on the views before left them.
        const bool measured = peakOf(view, names[view], placeOfCursor(aScan->masterCursorName()), peak, max, state);
        SCOPED_TRACE(QStringLiteral("the box reads %1, its peak on %2")
                         .arg(state)
                         .arg(QString::fromStdString(text(peak)))
                         .toStdString());
        const QPoint at = insideBox(view, names[view]);
        ASSERT_GE(at.x(), 0) << "a place inside the box where a press takes it";
        const std::string barsBefore = barsText();
        QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, at);
        if (!measured) {
            // Every box here lies over recorded echoes of its view, the top and end views' too.
            ADD_FAILURE() << "a box over recorded data that measured nothing";
            EXPECT_TRUE(spin([&] { return barsShowTheirCursors(); }, 5000)) << barsText();
            EXPECT_EQ(barsText(), barsBefore) << "the bars after a double click on a box that measured nothing";
            continue;
        }
        ++jumped;
        // The extractor on the peak, drawn on its cross.
        EXPECT_TRUE(spin([&] { return placeOfCursor(extractorName) == peak; }, 5000))
            << "the extractor on " << text(placeOfCursor(extractorName)) << " for the peak on " << text(peak);
        QPoint cross;
        {
            param::Transaction guard;
            auto* box = dynamic_cast<session::Box*>(session().cursorByName(names[view]));
            ASSERT_NE(box, nullptr);
            cursorNamed(view, names[view])->pixelOfPosition(&box->maxDepthValue, cross.rx(), cross.ry());
        }
        // The cross a user sees for the peak lies inside the box, where the picture draws the box's Max.
        QRect boxRect;
        {
            param::Transaction guard;
            session::Cursor* box = session().cursorByName(names[view]);
            QPoint c0, c3;
            cursorNamed(view, names[view])->pixelOfPosition(box->point[0u], c0.rx(), c0.ry());
            cursorNamed(view, names[view])->pixelOfPosition(box->point[3u], c3.rx(), c3.ry());
            boxRect = QRect(c0, c3).normalized();
        }
        EXPECT_TRUE(boxRect.adjusted(-1, -1, 1, 1).contains(cross))
            << "the peak's cross at " << cross.x() << ", " << cross.y() << ", the box from " << boxRect.left() << ", "
            << boxRect.top() << " to " << boxRect.right() << ", " << boxRect.bottom();
        const QPoint drawn = drawnPoint(view, extractorName);
        EXPECT_LE((drawn - cross).manhattanLength(), 2) << "the extractor drawn at " << drawn.x() << ", " << drawn.y()
                                                        << ", the peak's cross at " << cross.x() << ", " << cross.y();
        // The bars on the peak's frames.
        EXPECT_TRUE(spin(
            [&] {
                return barsRead(enums::Axis::SCAN_ENCODER, peak.scanFrame + 1) &&
                       (!raster() || barsRead(enums::Axis::INDEX_ENCODER, peak.indexFrame + 1));
            },
            5000))
            << barsText() << " for the peak on " << text(peak);
        // Every cursor linked to the extractor there.
        QStringList off;
        EXPECT_TRUE(spin(
            [&] {
                off = linkedOffThePlace(extractorName, peak);
                return off.isEmpty();
            },
            5000))
            << off.join(QStringLiteral("; ")).toStdString();
        // On the C-scans the A-scan's gate that they draw reads the box's Max there.
        if (qobject_cast<HCScan*>(view) || qobject_cast<HMergedCScan*>(view)) {
            QString gateName;
            const double read = gateReading(view, peak, gateName);
            EXPECT_NEAR(read, max, 1e-9) << gateName.toStdString() << " on the A-scan at " << text(peak);
        }
    }
    EXPECT_GT(jumped, 0) << "no box measured a peak";
}

// With the view's extractor made the current cursor by a click on it, a double click off the box (and off every
// cursor) takes the extractor to the pointer, as it did before boxes took it to their peaks, and the bars read it
// there. On each view that offers a box and draws its extractor, beside a box where a new one lands.
TEST_P(SampleBoxJumpTest, aDoubleClickOffTheBoxTakesTheCurrentCursorToThePointer)
{
    const QList<HView*> views = boxViews();
    const int line = raster() ? rasterLines - 1 : 0;
    const QList<int> frames = recordedFrames(line);
    ASSERT_FALSE(frames.isEmpty());
    const Place start{0, -1, line, frames.at(frames.size() / 2)};
    ASSERT_TRUE(setBars(start.law, start.scanFrame, start.indexFrame)) << text(start);
    std::map<HView*, QString> names;
    for (HView* view : views) {
        names[view] = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(names[view].isEmpty()) << "a box on view type " << view->viewType();
    }
    int tried = 0;
    for (HView* view : views) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        HViewCursor* extractor = cursorOfType(view, enums::CursorType::CARTESIAN_EXTRACTOR);
        ASSERT_NE(extractor, nullptr) << "the view's extractor";
        const QString extractorName = extractor->name();
        // First to the box's peak, where one is: the extractor then stands on the picture.
        Place peak;
        double max = 0.0;
        QString state;
        // The bars stand where the double clicks on the views before left them.
        const bool measured = peakOf(view, names[view], placeOfCursor(aScan->masterCursorName()), peak, max, state);
        if (measured) {
            const QPoint inside = insideBox(view, names[view]);
            ASSERT_GE(inside.x(), 0) << "a place inside the box where a press takes it";
            QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, inside);
            ASSERT_TRUE(spin([&] { return placeOfCursor(extractorName) == peak; }, 5000)) << text(peak);
        }
        const QPoint on = drawnPoint(view, extractorName);
        // A box over no data (the raster's top and end views draw none at their zone's height, the sectorial view
        // none on a frame its line did not record) leaves an extractor never placed off the picture.
        if (!view->widget()->rect().contains(on) && !measured) {
            SCOPED_TRACE(state.toStdString());
            continue;
        }
        ASSERT_TRUE(view->widget()->rect().contains(on)) << "the extractor drawn at " << on.x() << ", " << on.y();
        ++tried;
        // A click on the extractor's lines, where no other cursor is, makes it the current cursor.
        QPoint onLine(-1, -1);
        EXPECT_TRUE(spin(
            [&] {
                const QSize size = view->widget()->size();
                for (int k = 0; k < std::max(size.width(), size.height()) && onLine.x() < 0; ++k)
                    for (const QPoint p : {QPoint(k, on.y()), QPoint(on.x(), k)})
                        if (onLine.x() < 0 && view->widget()->rect().contains(p) &&
                            view->cursorManager().cursorNameAt(p) == extractorName)
                            onLine = p;
                return onLine.x() >= 0;
            },
            5000))
            << "the extractor's lines through " << on.x() << ", " << on.y();
        ASSERT_GE(onLine.x(), 0);
        QTest::mouseClick(view->widget(), Qt::LeftButton, Qt::NoModifier, onLine);
        ASSERT_EQ(view->cursorManager().currentCursorName().toStdString(), extractorName.toStdString());
        // A place on no cursor, well outside the box and away from the extractor.
        QRect boxRect;
        {
            param::Transaction guard;
            session::Cursor* b = session().cursorByName(names[view]);
            QPoint c0, c3;
            cursorNamed(view, names[view])->pixelOfPosition(b->point[0u], c0.rx(), c0.ry());
            cursorNamed(view, names[view])->pixelOfPosition(b->point[3u], c3.rx(), c3.ry());
            boxRect = QRect(c0, c3).normalized().adjusted(-8, -8, 8, 8);
        }
        QPoint at(-1, -1);
        const QSize size = view->widget()->size();
        for (int i = 1; i < 40 && at.x() < 0; ++i)
            for (int j = 1; j < 40 && at.x() < 0; ++j) {
                const QPoint p(size.width() * i / 40, size.height() * j / 40);
                if (boxRect.contains(p) || std::abs(p.x() - on.x()) <= 15 || std::abs(p.y() - on.y()) <= 15 ||
                    !view->cursorManager().cursorNameAt(p).isEmpty())
                    continue;
                // On the merged C-scan, on a line's band, over one of its beams.
                if (auto* merged = qobject_cast<HMergedCScan*>(view)) {
                    int px = p.x();
                    int py = p.y();
                    merged->mirrorPoint(px, py);
                    double index = 0.0;
                    if (!merged->indexPositionUnderPixel(px, py, index) || merged->beamAtPixelOfLine(index, px, py) < 0)
                        continue;
                }
                at = p;
            }
        ASSERT_GE(at.x(), 0) << "a place off every cursor";
        // Within half a cell of the pointer: the view puts a point on its nearest frame, beam or line.
        const auto cellOf = [&](const cursor::Axis& axis, int pixels) {
            const ViewDataDims& dims = view->viewDataDims();
            switch (axis.type()) {
            case enums::Axis::SCAN_ENCODER:
            case enums::Axis::FRAME:
                return dims.frameQty > 1 ? double(pixels) / dims.frameQty : 1.0;
            case enums::Axis::FOCAL_LAW:
                return dims.beamCount > 0 ? double(pixels) / dims.beamCount : 1.0;
            case enums::Axis::X:
                return (view->viewType() == 36 || view->viewType() == 37) && dims.beamCount > 0
                           ? double(pixels) / (dims.beamCount * (raster() ? rasterLines : 1))
                           : 1.0;
            default:
                return 1.0;
            }
        };
        const cursor::MoveProperties axes = extractor->moveProperties();
        const double halfX = cellOf(axes.horizontal, size.width()) / 2 + 1;
        const double halfY = cellOf(axes.vertical, size.height()) / 2 + 1;
        QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, at);
        QPoint drawn;
        EXPECT_TRUE(spin(
            [&] {
                drawn = drawnPoint(view, extractorName);
                return std::abs(drawn.x() - at.x()) <= halfX && std::abs(drawn.y() - at.y()) <= halfY;
            },
            5000))
            << "the extractor drawn at " << drawn.x() << ", " << drawn.y() << " after a double click at " << at.x()
            << ", " << at.y() << " (half a cell " << halfX << " x " << halfY << ")";
        EXPECT_TRUE(spin([&] { return barsShowTheirCursors(); }, 5000)) << barsText();
    }
    EXPECT_GT(tried, 0) << "no view drew its extractor";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleBoxJumpTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             if (!layouts[info.param])
                                 return std::string("plainSample");
                             QString name = QString::fromLatin1(layouts[info.param]).section(QLatin1Char('/'), -1);
                             return name.remove(QStringLiteral(".xml")).toStdString();
                         });

} // namespace boxjump
