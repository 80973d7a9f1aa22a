// An annotation box names the place of its peak as the bars count it: its index frame, scan frame and beam, and its
// positions in mm as the rulers show them, within the box; there the recording holds the box's Max, and with the
// bars set there the A-scan's gate reads it on the views that draw that gate's amplitudes. On a raster recording ("Scan
// and Index", three index lines 10 mm apart, read on line 2) and on the plain sample, over every view of the layout
// that offers an annotation box.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "hcl/FrameData.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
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
#include "views/class/merged/MergedPlacement.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxpeak {

using namespace zor;
using shelltest::spin;

using shelltest::raster::lineStepMm;

// The case's layout: one of those that hold, between them, every view a raster recording opens with that offers an
// annotation box; past them (nullptr), the plain sample with its own layout.
const char* layoutOf(int key)
{
    return key < int(std::size(shelltest::raster::boxLayouts)) ? shelltest::raster::boxLayouts[key] : nullptr;
}

// A box's peak as the session box holds it, and the box.
struct Peak
{
    double max = std::nan("");
    int indexFrame = -1;
    int scanFrame = -1;
    int law = -1;
    int sample = -1;
    double indexMm = std::nan("");
    double scanMm = std::nan("");
    double low[2] = {0.0, 0.0};
    double high[2] = {0.0, 0.0};
    // What the box reads, as its table row shows it.
    QString state;
};

class SampleBoxPeakTest : public shelltest::raster::BoxViewsWindow<SampleBoxPeakTest>
{
protected:
    bool raster() const { return layoutOf(GetParam()) != nullptr; }

    // The three-line raster recorded with the parameter's layout, made once: the first line from 5 mm, the last one
    // stopped early; or the plain sample.
    QString recording()
    {
        const int key = GetParam();
        if (!raster())
            return shelltest::samplePath();
        return recordedOnce(key, QString::fromLatin1(layoutOf(key)), QStringLiteral("boxpeak%1").arg(key));
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWithBoxViews(recording(), QStringLiteral("boxpeak%1.duzozi").arg(GetParam())));
        window->resize(1280, 1000);
    }

    // The box over the view's whole picture, as a user drags its corners to the picture's corners.
    void spreadOver(HView* view, const QString& name)
    {
        float h0 = 0.0f, h1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
        view->axisLimits(true, h0, h1);
        view->axisLimits(false, v0, v1);
        param::Transaction guard;
        session::Box* box = boxNamed(name);
        if (!box)
            return;
        const cursor::MoveProperties properties = box->moveProperties();
        box->wasPositioned.storeDirectly(true);
        properties.horizontal.setValue(box->point[0u], std::min(h0, h1));
        properties.vertical.setValue(box->point[0u], std::min(v0, v1));
        properties.horizontal.setValue(box->point[3u], std::max(h0, h1));
        properties.vertical.setValue(box->point[3u], std::max(v0, v1));
        guard.validateAndCommitOrCancel();
    }

    session::CursorPos* masterPoint() const
    {
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        return master ? master->point[0u] : nullptr;
    }

    // The bars on that beam, scan frame and line, as a user types them; true once the A-scan shows them.
    bool setBars(int law, int scanFrame, int line)
    {
        QDoubleSpinBox* lawBar = barNamed(QStringLiteral("Focal Law"));
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        QDoubleSpinBox* lineBar = indexBar();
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
                return at && at->focalLaw() == law && at->scanFrame() == scanFrame &&
                       (!raster() || at->indexFrame() == line) && !aScan->isRendering();
            },
            5000);
    }

    // The amplitude the A-scan's gate that the view draws reads with the bars on that beam, scan frame and line, as
    // its tag reads it; NaN without a peak there. Its short name in `gateName`.
    double gateReading(HView* view, int law, int scanFrame, int line, QString& gateName)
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
                // Its peak of this beam, frame and line: its record names them.
                if (aScan->isRendering() || !gate->peakFound.get().value() || gate->peak.focalLaw() != law ||
                    gate->peak.scanFrame() != scanFrame || gate->peak.indexFrame() != line)
                    return false;
                read = gate->peak.amplitude();
                return true;
            },
            5000);
        return read;
    }

    // The amplitude the recording holds on that line's scan frame, beam and sample, in percent.
    double recordedAmplitude(int line, int scanFrame, int law, int sample)
    {
        param::Transaction guard;
        config::File* f = file();
        config::Scan* scan = nullptr;
        if (session::CursorPos* at = masterPoint())
            scan = at->scanOrNull();
        if (!f || !scan)
            return std::nan("");
        const quint64 n = raster() ? quint64(f->config().encoders().scanAxis.frameQty.get().value()) : 0;
        const quint64 id = quint64(line) * n + quint64(scanFrame);
        QVector<signed short> samples;
        try {
            const auto scanIndex = quint32(std::max((*scan)[QStringLiteral("index")]->value().toInt(), 0));
            HAScan::appendBeamSamples(hcl::FrameData(f->storage().readFrame(id).toByteArray()), scanIndex, law,
                                      samples);
        } catch (const Exception&) {
            return std::nan("");
        }
        if (sample < 0 || sample >= samples.size())
            return std::nan("");
        return samples.at(sample) * 200.0 / 32752.0;
    }

    // The box's peak once the view has measured it where it stands now.
    Peak peakOf(HView* view, const QString& name)
    {
        Peak p;
        settle(view);
        spin(
            [&] {
                param::Transaction guard;
                session::Box* box = boxNamed(name);
                if (!box)
                    return false;
                p.state = QStringLiteral("Max %1, its peak %2")
                              .arg(box->maxText(), box->maxDepthValue.isPositionValid() ? "placed" : "not placed");
                if (!box->boxMaxValue.hasResult() || !box->maxDepthValue.isPositionValid())
                    return false;
                const session::CursorPos& peak = box->maxDepthValue;
                p.max = box->boxMaxValue.get().value();
                p.indexFrame = peak.indexFrame();
                p.scanFrame = peak.scanFrame();
                p.law = peak.focalLaw();
                p.sample = peak.sample();
                p.indexMm = peak.indexEncoder();
                p.scanMm = peak.scanEncoder();
                for (int d : {0, 1}) {
                    p.low[d] = box->minimumAlong(d == 0 ? session::Box::SCAN : session::Box::INDEX);
                    p.high[d] = box->maximumAlong(d == 0 ? session::Box::SCAN : session::Box::INDEX);
                }
                return true;
            },
            10000);
        return p;
    }
};

// With the bars on line 2 (the raster) and a middle scan frame, a box on each view that offers one, over the
// whole picture (the merged C-scan's where the view puts a new one, over one line): the place the box names for its
// peak is inside the box, its mm are those of its frames as the bars count them, the recording holds the box's Max
// there, and with the bars set there the A-scan's gate that the C-scans draw reads it.
TEST_P(SampleBoxPeakTest, aBoxNamesThePlaceOfItsPeakAsTheBarsCountIt)
{
    shelltest::StrayPointerShield strayPointer;
    const QList<HView*> views = boxViews();
    SCOPED_TRACE(boxViewsTrace());
    const int line = raster() ? 1 : 0;
    int middle = -1;
    double scanFirst = 0.0, scanStep = 0.0, indexFirst = 0.0, indexStep = 0.0;
    bool encoded = false;
    {
        param::Transaction guard;
        const config::EncodersConfig& encoders = file()->config().encoders();
        encoded = encoders.setup.isEncoded();
        scanFirst = encoders.scanAxis.firstFramePos.get().value();
        scanStep = encoders.scanAxis.step.get().value();
        indexFirst = encoders.indexAxis.firstFramePos.get().value();
        indexStep = encoders.indexAxis.step.get().value();
    }
    middle = shelltest::raster::middleRecordedFrame(file(), line, raster());
    ASSERT_GE(middle, 0);
    const int hole = sample::SampleMaker::holes().first().beam;
    ASSERT_TRUE(setBars(hole, middle, line)) << "the bars on line " << line + 1 << ", scan frame " << middle + 1;
    std::map<HView*, QString> names;
    for (HView* view : views) {
        settle(view);
        names[view] = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(names[view].isEmpty()) << "a box on view type " << view->viewType();
        if (view->viewType() != 36)
            spreadOver(view, names[view]);
    }
    std::map<HView*, Peak> peaks;
    for (HView* view : views)
        peaks[view] = peakOf(view, names[view]);
    for (HView* view : views) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const Peak& p = peaks[view];
        // Every view's picture shows the recorded echoes under the box (the top and end views those of their zone,
        // placed over the beams even when the bars were typed first): each box measures a peak.
        if (std::isnan(p.max)) {
            ADD_FAILURE() << "a box over recorded data that measured nothing: " << qPrintable(p.state);
            continue;
        }
        SCOPED_TRACE(QStringLiteral("Max %1 %, its peak named on line %2, scan frame %3, beam %4, sample %5 at %6 / "
                                    "%7 mm")
                         .arg(p.max)
                         .arg(p.indexFrame + 1)
                         .arg(p.scanFrame + 1)
                         .arg(p.law + 1)
                         .arg(p.sample)
                         .arg(p.scanMm)
                         .arg(p.indexMm)
                         .toStdString());
        // Its positions, as the rulers show its frames.
        if (encoded)
            EXPECT_NEAR(p.scanMm, scanFirst + p.scanFrame * scanStep, 1e-6) << "the scan position of its frame";
        if (raster())
            EXPECT_NEAR(p.indexMm, indexFirst + p.indexFrame * indexStep, 1e-6) << "the index position of its line";
        // Inside the box: its scan frame between the box's ends, its line the one the box covers.
        if (encoded) {
            EXPECT_GE(p.scanMm, std::min(p.low[0], p.high[0]) - std::abs(scanStep) / 2);
            EXPECT_LE(p.scanMm, std::max(p.low[0], p.high[0]) + std::abs(scanStep) / 2);
        }
        if (raster()) {
            if (view->viewType() == 36) {
                // The line whose beams the box covers.
                int covered = -1;
                {
                    param::Transaction guard;
                    const view::merged::Extent extent = view::merged::extentOf(view->viewDataDims());
                    for (int q = 0; q < 3; ++q)
                        if (extent.minExitX + q * lineStepMm >= p.low[1] &&
                            extent.maxExitX + q * lineStepMm <= p.high[1])
                            covered = covered < 0 ? q : 99;
                }
                ASSERT_TRUE(covered >= 0 && covered < 3) << "the box covers one line's beams";
                EXPECT_EQ(p.indexFrame, covered) << "the line the box covers";
            } else {
                // A view of one line shows the line the bars show.
                EXPECT_EQ(p.indexFrame, line) << "the line the view shows";
            }
        }
        // There the recording holds the Max.
        const double recorded = recordedAmplitude(p.indexFrame, p.scanFrame, p.law, p.sample);
        EXPECT_NEAR(recorded, p.max, 1e-9) << "the recording at the named place";
    }
    // With the bars there, the A-scan's gate that the view draws reads the Max.
    for (HView* view : views) {
        if (!qobject_cast<HCScan*>(view) && !qobject_cast<HMergedCScan*>(view))
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const Peak& p = peaks[view];
        // From another beam first: the gate's peak then names the beam it is read on.
        ASSERT_TRUE(setBars(p.law == 0 ? 1 : 0, p.scanFrame, p.indexFrame));
        ASSERT_TRUE(setBars(p.law, p.scanFrame, p.indexFrame))
            << "the bars on line " << p.indexFrame + 1 << ", scan frame " << p.scanFrame + 1 << ", beam " << p.law + 1;
        QString gateName;
        const double read = gateReading(view, p.law, p.scanFrame, p.indexFrame, gateName);
        EXPECT_NEAR(read, p.max, 1e-9) << gateName.toStdString() << " on line " << p.indexFrame + 1 << ", scan frame "
                                       << p.scanFrame + 1 << ", beam " << p.law + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleBoxPeakTest,
                         ::testing::Range(0, int(std::size(shelltest::raster::boxLayouts)) + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             if (!layoutOf(info.param))
                                 return std::string("plainSample");
                             QString name = QString::fromLatin1(layoutOf(info.param)).section(QLatin1Char('/'), -1);
                             return name.remove(QStringLiteral(".xml")).toStdString();
                         });

} // namespace boxpeak

namespace boxpeak {

// Right after the raster opens, the Index Frame bar moved first to line 2, then the bars on the hole's beam on each
// line in turn (line 2, 1, 2, 3): a box over the whole picture of each view that offers one reads the line the view
// shows; on the C-scans the gate they draw searches a stretch of path, and the box's Max is at least what that gate
// reads on the hole's beam and exactly what it reads at the place the box names.
TEST_P(SampleBoxPeakTest, aBoxOverTheWholePictureReadsTheHoleOnEveryLine)
{
    if (!raster())
        GTEST_SKIP() << "a recording of one line";
    shelltest::StrayPointerShield strayPointer;
    const QList<HView*> views = boxViews();
    const int hole = sample::SampleMaker::holes().first().beam;
    QDoubleSpinBox* lineBar = indexBar();
    ASSERT_NE(lineBar, nullptr);
    lineBar->setValue(2);
    for (int line : {1, 0, 1, 2}) {
        SCOPED_TRACE(QStringLiteral("line %1").arg(line + 1).toStdString());
        const int middle = shelltest::raster::middleRecordedFrame(file(), line);
        ASSERT_GE(middle, 0);
        ASSERT_TRUE(setBars(hole, middle, line));
        std::map<HView*, QString> names;
        for (HView* view : views) {
            // The merged views show every line: a box over one line's band is checked by the test above.
            if (view->viewType() == 36 || view->viewType() == 37)
                continue;
            settle(view);
            names[view] = view->addSquareBox(-1, true);
            view->cursorManager().refreshCursorsFromData();
            ASSERT_FALSE(names[view].isEmpty()) << "a box on view type " << view->viewType();
            spreadOver(view, names[view]);
        }
        std::map<HView*, Peak> peaks;
        for (auto& [view, name] : names)
            peaks[view] = peakOf(view, name);
        for (auto& [view, name] : names) {
            SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
            const Peak& p = peaks[view];
            if (std::isnan(p.max)) {
                ADD_FAILURE() << "a box over recorded data that measured nothing: " << qPrintable(p.state);
                continue;
            }
            EXPECT_EQ(p.indexFrame, line) << "the line the view shows";
            if (!qobject_cast<HCScan*>(view))
                continue;
            {
                // The gate the C-scan draws searches a stretch of path (a gate never placed has both ends at 0).
                param::Transaction guard;
                session::Cursor* gate = view->model()->masterCursor.tryItem();
                ASSERT_NE(gate, nullptr);
                EXPECT_LT(gate->point[0u]->metalPath(), gate->point[1u]->metalPath()) << "the gate's ends";
            }
            QString gateName;
            ASSERT_TRUE(setBars(hole == 0 ? 1 : 0, middle, line));
            ASSERT_TRUE(setBars(hole, middle, line));
            const double atHole = gateReading(view, hole, middle, line, gateName);
            EXPECT_GE(p.max, atHole) << gateName.toStdString() << " on the hole's beam " << hole + 1 << ", scan frame "
                                     << middle + 1;
            ASSERT_TRUE(setBars(p.law == 0 ? 1 : 0, p.scanFrame, line));
            ASSERT_TRUE(setBars(p.law, p.scanFrame, line));
            EXPECT_NEAR(p.max, gateReading(view, p.law, p.scanFrame, line, gateName), 1e-9)
                << gateName.toStdString() << " on the box's beam " << p.law + 1 << ", scan frame " << p.scanFrame + 1;
        }
        for (auto& [view, name] : names)
            view->cursorManager().deleteCursorByName(name);
    }
}

} // namespace boxpeak
