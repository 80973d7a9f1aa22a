// A double click on an annotation box takes the views to its peak with the peak's beam: the Focal Law bar names the
// beam the box found its Max on and the A-scan shows that echo, its G1 reading the box's Max where the view draws
// gate amplitudes (the C-scans, the merged top view's zone envelope). Over every view that offers a box in every
// layout that shows a raster merged, and the box layouts, on the kit's three-line raster. The top, end and merged top
// views' cursor on the box's peak reads the box's Max, as the picture draws it there.
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HTopView.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HBox.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxbeam {

using namespace zor;
using shelltest::spin;


struct Place
{
    int law = -1;
    int indexFrame = -1;
    int scanFrame = -1;
};
std::string text(const Place& p)
{
    return QStringLiteral("beam %1, Index Frame %2, Scan Frame %3")
        .arg(p.law + 1)
        .arg(p.indexFrame + 1)
        .arg(p.scanFrame + 1)
        .toStdString();
}

class SampleBoxBeamTest : public shelltest::raster::BoxViewsWindow<SampleBoxBeamTest, ::testing::TestWithParam<QString>>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWithBoxViews(
            recordedOnce(int(qHash(GetParam())), GetParam(), QStringLiteral("boxbeam%1").arg(made.size())),
            QStringLiteral("boxbeam.duzozi")));
        window->resize(1280, 960);
        // The places the test passes and clicks are the views' pixels at that size.
        ASSERT_TRUE(shelltest::raster::viewsAtTheirSize(shelltest::viewsOf<HView>(window)))
            << "the views drawn at their size";
    }

    static HViewCursor* cursorNamed(HView* view, const QString& name)
    {
        const int i = view->cursorManager().indexOfCursor(name);
        return i >= 0 ? view->cursorManager().cursorAt(i) : nullptr;
    }
    // The numbers the visible bars of that axis read (counted from 1).
    QList<double> barsOf(enums::Axis::E axis) const
    {
        QList<double> read;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == axis && bar->isVisible())
                read.append(bar->spinBox()->value());
        return read;
    }
    bool barsRead(enums::Axis::E axis, int number) const
    {
        const QList<double> read = barsOf(axis);
        return !read.isEmpty() && std::all_of(read.begin(), read.end(), [&](double v) { return v == number; });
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

    // The box's peak once its view measured it on what it shows now: false for a box that measured nothing.
    bool peakOf(HView* view, const QString& name, Place& peak, double& max)
    {
        settle(view);
        auto* drawn = dynamic_cast<HBox*>(cursorNamed(view, name));
        if (!drawn)
            return false;
        // Measured again until it names a peak: a merged view measures once all its frames came.
        bool measured = false;
        spin(
            [&] {
                const unsigned before = drawn->measureCount();
                view->requestRender();
                if (!spin([&] { return drawn->measureCount() > before && !view->isRendering(); }, 10000))
                    return true;
                param::Transaction guard;
                auto* box = boxNamed(name);
                measured = box && box->boxMaxValue.hasResult() && box->maxDepthValue.isPositionValid();
                if (measured) {
                    peak = {box->maxDepthValue.focalLaw(), box->maxDepthValue.indexFrame(),
                            box->maxDepthValue.scanFrame()};
                    max = box->boxMaxValue.get().value();
                }
                return measured;
            },
            20000);
        return measured;
    }

    QPoint insideBox(HView* view, const QString& name) const
    {
        return shelltest::raster::insideBox(view, session(), name);
    }

    // What the A-scan's G1 reads once its peak stands on the place; NaN when it reads none there.
    double g1At(const Place& at, std::string& where)
    {
        double read = std::nan("");
        spin(
            [&] {
                param::Transaction guard;
                session::Cursor* g1 = nullptr;
                for (param::Param* child : session().cursors.children())
                    if (auto* c = dynamic_cast<session::Cursor*>(child);
                        c && c->shortName.get().value() == QStringLiteral("G1"))
                        g1 = c;
                if (!g1 || aScan->isRendering())
                    return false;
                where = text({g1->peak.focalLaw(), g1->peak.indexFrame(), g1->peak.scanFrame()});
                if (!g1->peakFound.get().value() || g1->peak.focalLaw() != at.law ||
                    g1->peak.indexFrame() != at.indexFrame || g1->peak.scanFrame() != at.scanFrame)
                    return false;
                read = g1->peak.amplitude();
                return true;
            },
            5000);
        return read;
    }
};

// On each view that offers a box, a box where a new one lands, measured on the views' place after the open: a
// double click inside it takes the Index Frame, Scan Frame and Focal Law bars to the box's peak, the A-scan's cursor
// onto the peak's beam, and on the views that draw gate amplitudes the A-scan's G1 reads the box's Max there.
TEST_P(SampleBoxBeamTest, aDoubleClickOnABoxTakesTheFocalLawBarAndTheAScanToItsPeaksBeam)
{
    SCOPED_TRACE(boxViewsTrace());
    int jumped = 0;
    for (HView* view : boxViews()) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const QString name = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(name.isEmpty());
        Place peak;
        double max = std::nan("");
        if (!peakOf(view, name, peak, max)) {
            // The raster's top and end views may draw no data at their zone's height (SampleBoxPeakTest).
            EXPECT_TRUE(view->viewType() == 14 || view->viewType() == 16) << "a box that measured nothing";
            view->cursorManager().deleteCursorByName(name);
            continue;
        }
        SCOPED_TRACE(QStringLiteral("Max %1 %% on %2").arg(max).arg(QString::fromStdString(text(peak))).toStdString());
        ASSERT_GE(peak.law, 0) << "the peak's beam";
        const QPoint at = insideBox(view, name);
        ASSERT_GE(at.x(), 0) << "a place inside the box where a press takes it";
        QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, at);
        ++jumped;
        EXPECT_TRUE(spin(
            [&] {
                return barsRead(enums::Axis::FOCAL_LAW, peak.law + 1) &&
                       barsRead(enums::Axis::SCAN_ENCODER, peak.scanFrame + 1) &&
                       barsRead(enums::Axis::INDEX_ENCODER, peak.indexFrame + 1);
            },
            5000))
            << barsText() << " for the peak on " << text(peak);
        const int type = view->viewType();
        if (qobject_cast<HCScan*>(view) || qobject_cast<HMergedCScan*>(view) || qobject_cast<HMergedTopView*>(view)) {
            std::string where;
            const double read = g1At(peak, where);
            EXPECT_NEAR(read, max, 1e-9) << "G1 on the A-scan, its peak on " << where << ", view type " << type;
        }
        // The top and end views' cursor on the peak reads the cell the box found its Max in: an envelope over the beams
        // at that X reads no less than the echo the box found there.
        if (HView* top = qobject_cast<HMergedTopView*>(view) || qobject_cast<HTopView*>(view) ? view : nullptr) {
            HViewCursor* extractor = top->cursorManager().cursorOfKind(enums::CursorType::CARTESIAN_EXTRACTOR);
            ASSERT_NE(extractor, nullptr);
            double read = std::nan("");
            EXPECT_TRUE(spin(
                [&] {
                    top->requestRender();
                    QCoreApplication::processEvents();
                    param::Transaction guard;
                    session::Cursor* e = session().cursorByName(extractor->name());
                    if (!e || !e->peakFound.get().value() || e->point[0u]->indexFrame() != peak.indexFrame ||
                        e->point[0u]->scanFrame() != peak.scanFrame)
                        return false;
                    read = e->peak.amplitude();
                    return std::abs(read - max) < 0.05;
                },
                10000))
                << extractor->name().toStdString() << " on the peak reads " << read << " %";
        }
        // The next view's box is measured where this one left the bars.
        view->cursorManager().deleteCursorByName(name);
    }
    EXPECT_GT(jumped, 0) << "no box measured a peak";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleBoxBeamTest, ::testing::ValuesIn(shelltest::raster::mergedAndBoxLayouts()),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });

} // namespace boxbeam

// The layout's file name in a failure's line, not its characters one by one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE
