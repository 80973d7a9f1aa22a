// An annotation box measures what it covers, not the pixels its picture has: on a raster recording ("Scan and
// Index", three index lines 10 mm apart) the same box read in a small and in a large main window gives the same
// readings in every column of the annotation table (Max, Min, Mean, deviation, drop zone...), on every view of the
// layout that offers an annotation box (the merged C-scan's over one line where the view puts a new box, every
// other view's over its whole picture); on the merged C-scan the A-scan's G1 reads that Max at its loudest over the
// beams and frames the box covers.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/AnnotationMeasures.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/MoveProperties.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/MergedPlacement.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxsize {

using namespace zor;
using shelltest::spin;

using shelltest::raster::lineStepMm;

// The layouts that hold, between them, every view a raster recording opens with that offers an annotation box.
const auto& layouts = shelltest::raster::boxLayouts;

// What a box reads, as its table row shows it, and the peak it names.
struct Reading
{
    QString max;
    // Every measurement column the annotation table can show, in its order: its header and the box's text.
    QList<QPair<QString, QString>> columns;
    double low[2] = {0.0, 0.0};
    double high[2] = {0.0, 0.0};
    QSize picture;
    // The cells the view keeps across its stripes or index.
    int cells = 0;
};

class SampleBoxSizeTest : public shelltest::raster::BoxViewsWindow<SampleBoxSizeTest>
{
protected:
    // The three-line raster recorded with the parameter's layout, made once: the first line from 5 mm, the last one
    // stopped early.
    QString recording()
    {
        const int key = GetParam();
        return recordedOnce(key, QString::fromLatin1(layouts[key]), QStringLiteral("boxsize%1").arg(key));
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWithBoxViews(recording(), QStringLiteral("boxsize%1.duzozi").arg(GetParam())));
    }

    // The window at that size, every box view drawn again at its new size.
    void resizeTo(const QSize& size)
    {
        QMap<HView*, QSize> before;
        for (HView* view : boxViews())
            before[view] = view->widget()->size();
        window->resize(size);
        ASSERT_TRUE(spin(
            [&] {
                for (HView* view : boxViews())
                    if (view->widget()->size() == before[view])
                        return false;
                return true;
            },
            10000))
            << "every box view resized";
        for (HView* view : boxViews())
            settle(view);
    }

    // A user's new annotation box on the view, where the view puts a new one: its name.
    QString addBox(HView* view)
    {
        settle(view);
        const QString name = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        EXPECT_FALSE(name.isEmpty()) << "a box on view type " << view->viewType();
        return name;
    }
    // The box over the view's whole picture, as a user drags its corners to the picture's corners.
    void spreadOver(HView* view, const QString& name)
    {
        param::Transaction guard;
        spreadOver(view, boxNamed(name));
    }
    void spreadOver(HView* view, session::Cursor* box)
    {
        float h0 = 0.0f, h1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
        view->axisLimits(true, h0, h1);
        view->axisLimits(false, v0, v1);
        param::Transaction guard;
        if (!box || box->pointQty.get().value() < 4)
            return;
        const cursor::MoveProperties properties = box->moveProperties();
        double shiftH = 0.0, shiftV = 0.0;
        if (view->viewType() >= 36 && view->viewType() <= 41) {
            const double offset = box->point[0u]->indexEncoder();
            if (view->cursorManager().axisFrame()->horizontal.type() == enums::Axis::X)
                shiftH = offset;
            else if (view->cursorManager().axisFrame()->vertical.type() == enums::Axis::X)
                shiftV = offset;
        }
        box->wasPositioned.storeDirectly(true);
        properties.horizontal.setValue(box->point[0u], std::min(h0, h1) - shiftH);
        properties.vertical.setValue(box->point[0u], std::min(v0, v1) - shiftV);
        properties.horizontal.setValue(box->point[3u], std::max(h0, h1) - shiftH);
        properties.vertical.setValue(box->point[3u], std::max(v0, v1) - shiftV);
        guard.validateAndCommitOrCancel();
    }
    // The box as its table row reads it once the view measured it; a box over no data of the view keeps "--".
    Reading boxReading(HView* view, const QString& name)
    {
        Reading r;
        settle(view);
        r.picture = view->widget()->size();
        r.cells = view->viewState().samplesPerLine;
        bool measured = false;
        const auto read = [&] {
            param::Transaction guard;
            session::Box* box = boxNamed(name);
            if (!box || !box->wasPositioned.get().value())
                return false;
            r.max = box->maxText();
            r.columns.clear();
            auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
            if (prefs)
                for (const session::AnnotationMeasure& measure : session::annotationMeasures(prefs->annotationPrefs))
                    r.columns.append({measure.pref->uiNameShort(), measure.text(*box)});
            for (int d : {0, 1}) {
                r.low[d] = box->minimumAlong(d == 0 ? session::Box::SCAN : session::Box::INDEX);
                r.high[d] = box->maximumAlong(d == 0 ? session::Box::SCAN : session::Box::INDEX);
            }
            measured = box->boxMaxValue.hasResult();
            return measured;
        };
        spin(read, 8000);
        EXPECT_TRUE(measured || r.max == QLatin1String("--"))
            << "view type " << view->viewType() << ": Max reads " << qPrintable(r.max);
        return r;
    }

    // G1's amplitude as its tag reads it with the A-scan on that beam, scan frame and line, through the bars; NaN
    // where the A-scan finds no peak in G1 there. The caller comes from another beam.
    double gateReading(int law, int scanFrame, int line)
    {
        QDoubleSpinBox* lawBar = barNamed(QStringLiteral("Focal Law"));
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        QDoubleSpinBox* lineBar = indexBar();
        if (!lawBar || !frameBar || !lineBar) {
            ADD_FAILURE() << "the Focal Law, Scan Frame and Index Frame bars";
            return std::nan("");
        }
        lineBar->setValue(line + 1);
        lawBar->setValue(law + 1);
        frameBar->setValue(scanFrame + 1);
        session::Cursor* g1 = nullptr;
        session::Cursor* master = nullptr;
        {
            param::Transaction guard;
            for (session::Cursor* c : session().cursors.cursorsOfView(aScan->viewName()))
                if (c->shortName.get().value() == QLatin1String("G1"))
                    g1 = c;
            master = session().cursorByName(aScan->masterCursorName());
        }
        if (!g1 || !master) {
            ADD_FAILURE() << "the A-scan's G1";
            return std::nan("");
        }
        double read = std::nan("");
        const bool measured = spin(
            [&] {
                param::Transaction guard;
                const session::CursorPos& at = *master->point[0u];
                if (at.focalLaw() != law || at.scanFrame() != scanFrame || at.indexFrame() != line ||
                    aScan->isRendering())
                    return false;
                // G1's peak of this beam and frame: its record names both, so the last one read cannot pass.
                if (!g1->peakFound.get().value() || g1->peak.focalLaw() != law || g1->peak.scanFrame() != scanFrame ||
                    g1->peak.indexFrame() != line)
                    return false;
                read = std::round(g1->peak.amplitude() * 10.0) / 10.0;
                return true;
            },
            5000);
        if (!measured) {
            param::Transaction guard;
            const session::CursorPos& at = *master->point[0u];
            const session::CursorPos& peak = g1->peak;
            ADD_FAILURE() << "G1 on beam " << law + 1 << ", scan frame " << scanFrame + 1 << ", line " << line + 1
                          << ": the A-scan on " << at.focalLaw() + 1 << ", " << at.scanFrame() + 1 << ", "
                          << at.indexFrame() + 1 << ", G1's peak " << (g1->peakFound.get().value() ? "" : "not ")
                          << "found on " << peak.focalLaw() + 1 << ", " << peak.scanFrame() + 1 << ", "
                          << peak.indexFrame() + 1;
        }
        return read;
    }
};

double percentOf(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) ?%$")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// The same box in a main window of 1013 x 777 and of 1280 x 1000 reads the same in every column of the annotation
// table, on every view of the layout that offers a box, the views of one frame on a frame line 1 recorded; on the
// merged C-scan the A-scan's G1 reads that Max at its loudest over the box's beams and frames.
TEST_P(SampleBoxSizeTest, aBoxReadsTheSameAtEveryWindowSize)
{
    shelltest::StrayPointerShield strayPointer;
    const QList<HView*> views = boxViews();
    SCOPED_TRACE(boxViewsTrace());
    const QSize sizes[] = {QSize(1013, 777), QSize(1280, 1000)};
    std::map<HView*, Reading> first;
    std::map<HView*, Reading> second;
    std::map<HView*, QString> names;
    // A zone that a view's stripes follow (the top and end views' box on another view), over the whole picture of the
    // view that holds it, as a user drags its corners there: the stripes outnumber the pixels of a small picture.
    for (HView* view : views) {
        session::Cursor* zone = nullptr;
        HView* holder = nullptr;
        {
            param::Transaction guard;
            zone = session().cursorByName(view->masterCursorName());
            if (!zone || zone->pointQty.get().value() < 4)
                continue;
            for (HView* other : shelltest::viewsOf<HView>(window))
                if (other != view && session().cursors.cursorsOfView(other->viewName()).contains(zone))
                    holder = other;
        }
        if (holder) {
            spreadOver(holder, zone);
            settle(view);
        }
    }
    ASSERT_NO_FATAL_FAILURE(resizeTo(sizes[0]));
    // The views of one frame show a frame line 1 recorded, its middle one.
    {
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        ASSERT_TRUE(frameBar);
        const int middle = shelltest::raster::middleRecordedFrame(file(), 0);
        ASSERT_GE(middle, 0);
        frameBar->setValue(middle + 1);
        ASSERT_TRUE(spin(
            [&] {
                param::Transaction guard;
                session::Cursor* master = session().cursorByName(aScan->masterCursorName());
                return master && master->point[0u]->scanFrame() == middle;
            },
            5000));
    }
    // The merged C-scan's box where the view puts a new one, over one line; every other view's over its whole picture.
    for (HView* view : views) {
        names[view] = addBox(view);
        if (view->viewType() != 36)
            spreadOver(view, names[view]);
    }
    for (HView* view : views)
        first[view] = boxReading(view, names[view]);
    // Its readings wiped before the window changes size: what it reads next, the view measured at the new size.
    {
        param::Transaction guard;
        for (HView* view : views)
            if (session::Box* box = boxNamed(names[view]))
                box->invalidateResults();
    }
    ASSERT_NO_FATAL_FAILURE(resizeTo(sizes[1]));
    for (HView* view : views)
        second[view] = boxReading(view, names[view]);
    // The case where pixels and cells part: some view keeps more cells than its small picture has pixels.
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [&](HView* view) {
        const Reading& a = first[view];
        return a.cells > std::max(a.picture.width(), a.picture.height());
    })) << "a view with more cells than pixels";
    for (HView* view : views) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const Reading& a = first[view];
        const Reading& b = second[view];
        ASSERT_NE(a.picture, b.picture) << "the view's picture took another size";
        for (int d : {0, 1}) {
            EXPECT_DOUBLE_EQ(a.low[d], b.low[d]) << "the box over the same stretch";
            EXPECT_DOUBLE_EQ(a.high[d], b.high[d]) << "the box over the same stretch";
        }
        EXPECT_EQ(a.max.toStdString(), b.max.toStdString())
            << "Max in a view of " << a.picture.width() << " x " << a.picture.height() << " and of "
            << b.picture.width() << " x " << b.picture.height();
        // Every column the table shows of the box (its statistics, its drop zone's edges and area), not Max alone.
        ASSERT_FALSE(a.columns.isEmpty()) << "the annotation table's columns";
        ASSERT_EQ(a.columns.size(), b.columns.size());
        for (int c = 0; c < a.columns.size(); ++c)
            EXPECT_EQ(a.columns[c].second.toStdString(), b.columns[c].second.toStdString())
                << qPrintable(a.columns[c].first) << " in a view of " << a.picture.width() << " x "
                << a.picture.height() << " and of " << b.picture.width() << " x " << b.picture.height();
    }
    // The merged picture's box covers one line's beams: the loudest G1 reading over the beams beside the hole and its
    // recorded frames is its Max.
    for (HView* view : views) {
        if (view->viewType() != 36)
            continue;
        SCOPED_TRACE("the merged C-scan's box against the A-scan");
        const Reading& b = second[view];
        const double max = percentOf(b.max);
        ASSERT_FALSE(std::isnan(max)) << "Max reads " << qPrintable(b.max);
        int line = -1;
        QList<int> frames;
        {
            param::Transaction guard;
            const view::merged::Extent extent = view::merged::extentOf(view->viewDataDims());
            config::File* file = shelltest::fileWithId(window->fileId());
            const config::EncodersConfig& encoders = file->config().encoders();
            for (int q = 0; q < 3; ++q)
                if (extent.minExitX + q * lineStepMm >= b.low[1] && extent.maxExitX + q * lineStepMm <= b.high[1])
                    line = line < 0 ? q : 99;
            const double first = encoders.scanAxis.firstFramePos.get().value();
            const double step = encoders.scanAxis.step.get().value();
            const int n = int(encoders.scanAxis.frameQty.get().value());
            for (const quint64 id : file->storage().frameIds()) {
                const double at = first + double(id % quint64(n)) * step;
                if (int(id / quint64(n)) == line && at >= b.low[0] - step / 2 && at <= b.high[0] + step / 2)
                    frames.append(int(id % quint64(n)));
            }
        }
        ASSERT_TRUE(line >= 0 && line < 3) << "the box covers one line's beams";
        ASSERT_FALSE(frames.isEmpty()) << "the box covers recorded frames";
        std::sort(frames.begin(), frames.end());
        const int hole = sample::SampleMaker::holes().first().beam;
        double loudest = std::nan("");
        QString where;
        // From another beam than the first one read.
        gateReading(hole + 1, frames.first(), line);
        for (const int frame : frames)
            for (int law = std::max(hole - 1, 0); law <= hole + 1; ++law) {
                const double read = gateReading(law, frame, line);
                if (!std::isnan(read) && !(read <= loudest)) {
                    loudest = read;
                    where = QStringLiteral("beam %1, scan frame %2").arg(law + 1).arg(frame + 1);
                }
            }
        EXPECT_EQ(max, loudest) << "G1 at its loudest, on " << qPrintable(where) << " of line " << line + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleBoxSizeTest, ::testing::Range(0, int(std::size(layouts))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             QString name = QString::fromLatin1(layouts[info.param]).section(QLatin1Char('/'), -1);
                             return name.remove(QStringLiteral(".xml")).toStdString();
                         });

} // namespace boxsize
