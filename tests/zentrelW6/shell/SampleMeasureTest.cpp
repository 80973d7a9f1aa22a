// Measuring on the sample recording in the real main window: a gate dragged on the A-scan as a user drags it.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "param/model/Units.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewTag.h"
#include "views/draw/HViewCursor.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What the tags of a gate show: each tag of the A-scan's frame whose label starts with the gate's short name, as
// painted (the tags paint their own text).
QList<QImage> tagsOf(HViewFrame* frame, const QString& shortName)
{
    QList<QImage> pictures;
    for (HViewTag* tag : frame->findChildren<HViewTag*>())
        if (tag->label().startsWith(shortName) && tag->isVisible())
            pictures.append(zor::shelltest::onScreen(tag));
    return pictures;
}

// What G1 has found in its span on the A-scan's beam: whether it found a peak, and the peak's amplitude as the
// session publishes it to the tags.
struct Reading
{
    bool found = false;
    double amplitude = 0;
    double level = 0;
};

Reading readingOf(HCScan* cScan)
{
    Reading reading;
    zor::param::Transaction guard;
    if (zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem()) {
        reading.found = gate->rawPeakFound.get().value() && gate->peakFound.get().value();
        reading.amplitude = gate->peak.amplitude();
        reading.level = gate->point[0u]->amplitude();
    }
    return reading;
}

} // namespace

class SampleMeasureTest : public zor::shelltest::OpenedSample
{
};

TEST_F(SampleMeasureTest,
       gateG1ReadsTheHolesEchoAndDraggingItsStartPastTheHoleMovesItsSessionCursorAndEmptiesItsTagsAndTheCScan)
{

    HAScan* aScan = nullptr;
    HCScan* cScan = nullptr;
    HViewFrame* aScanFrame = nullptr;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>()) {
        if (auto* view = dynamic_cast<HAScan*>(frame->view())) {
            aScan = view;
            aScanFrame = frame;
        }
        if (auto* view = dynamic_cast<HCScan*>(frame->view()))
            cScan = view;
    }
    ASSERT_TRUE(aScan && cScan);

    // G1 is the C-scan's data gate; its view cursor is the A-scan's cursor of the same name.
    QString gateName;
    double startBefore = 0;
    double stopPath = 0;
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        ASSERT_EQ(gate->shortName.get().value(), QStringLiteral("G1"));
        gateName = gate->objectName();
    }
    HViewCursor* handle = nullptr;
    for (int i = 0; i < aScan->cursorManager().count(); ++i)
        if (HViewCursor* cursor = aScan->cursorManager().cursorAt(i); cursor && cursor->name() == gateName)
            handle = cursor;
    ASSERT_TRUE(handle);

    ASSERT_GT(cScan->viewState().colorTable.size(), zor::shelltest::paletteEntries);
    const QHash<QRgb, int> rank = zor::shelltest::paletteRanks(cScan->viewState().colorTable);

    // The gate has its pixels once the A-scan has drawn; the C-scan shows the hole in G1 as a band.
    const auto placed = [&] { return handle->position2().x() < handle->position3().x() - 4; };
    zor::shelltest::Band band;
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            band = zor::shelltest::bandOf(zor::shelltest::onScreen(cScan->widget()), rank);
            return placed() && band.shown();
        },
        15000))
        << "gate at " << handle->position2().x() << ".." << handle->position3().x() << ", band in "
        << band.rowsWithTheHole << " of " << band.rows << " rows";
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        startBefore = gate->point[0u]->metalPath();
        stopPath = gate->point[1u]->metalPath();
    }
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    ASSERT_LT(startBefore, hole.pathMm);
    // The new start lies past the hole's echo (a fraction of a millimetre long), halfway to the gate's stop.
    const double wanted = (hole.pathMm + stopPath) / 2;
    ASSERT_GT(wanted, hole.pathMm + 0.75);
    // The hole's echo on the A-scan's beam stands above G1's level: the gate finds it and the session has it.
    Reading before;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            before = readingOf(cScan);
            return before.found && before.amplitude > before.level;
        },
        10000))
        << "found " << before.found << ", " << before.amplitude << " % at level " << before.level << " %";
    // Its sound-path reading is where it found the echo, in millimetres: about the hole's path along its beam.
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        auto* reading = dynamic_cast<zor::param::Leaf*>(
            zor::view::viewFile(cScan->viewDataDims()).measurementsPool().findChild(QStringLiteral("G1peakMP")));
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->unit(), int(zor::datatype::Millimetre));
        EXPECT_NEAR(reading->value().toDouble(), gate->peak.metalPath(), 1e-9);
        EXPECT_NEAR(reading->value().toDouble(), hole.pathMm, 1.0) << "on beam " << gate->peak.focalLaw();
    }
    // G1 current, as the drag below makes it: the tag pictures before and after are of one highlight.
    int handleIndex = -1;
    for (int i = 0; i < aScan->cursorManager().count(); ++i)
        if (aScan->cursorManager().cursorAt(i) == handle)
            handleIndex = i;
    aScan->cursorManager().setCurrentCursor(handleIndex);
    ASSERT_EQ(aScan->cursorManager().currentCursor(), handle);
    // The tags as they settle on the gate's measure: the same twice in a row, a moment apart.
    QList<QImage> tagsBefore;
    zor::shelltest::spin(
        [&] {
            const QList<QImage> earlier = tagsOf(aScanFrame, QStringLiteral("G1"));
            QTest::qWait(100);
            tagsBefore = tagsOf(aScanFrame, QStringLiteral("G1"));
            return !tagsBefore.isEmpty() && tagsBefore == earlier;
        },
        5000);
    ASSERT_FALSE(tagsBefore.isEmpty());

    // Drag the start handle along the trace, through the window, as the mouse does.
    QWidget* widget = aScan->widget();
    const QPoint from = handle->position2();
    const double pixelsPerMm = (handle->position3().x() - from.x()) / (stopPath - startBefore);
    const QPoint to(from.x() + int(std::lround((wanted - startBefore) * pixelsPerMm)), from.y());
    // In the window, not on the screen: other windows on the same display may lie above it.
    ASSERT_EQ(window->childAt(widget->mapTo(window, from)), widget) << "the gate's pixel is the view's";
    QWindow* screenWindow = window->windowHandle();
    ASSERT_TRUE(screenWindow);
    const auto inWindow = [&](const QPoint& p) { return widget->mapTo(window, p); };
    QTest::mouseMove(screenWindow, inWindow(from));
    QTest::mousePress(screenWindow, Qt::LeftButton, Qt::NoModifier, inWindow(from));
    const int steps = 6;
    for (int k = 1; k <= steps; ++k)
        QTest::mouseMove(screenWindow, inWindow(from + (to - from) * k / steps));
    QTest::mouseRelease(screenWindow, Qt::LeftButton, Qt::NoModifier, inWindow(to));
    QApplication::processEvents();

    double startAfter = 0;
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        startAfter = gate->point[0u]->metalPath();
    }
    // Under the mouse within a pixel or two, past the hole.
    EXPECT_NEAR(startAfter, wanted, 2.0 / pixelsPerMm) << "from " << startBefore << " mm";
    EXPECT_GT(startAfter, hole.pathMm + 0.75);
    EXPECT_NEAR(handle->position2().x(), to.x(), 2);

    // Past the hole the gate finds nothing above its level; the tags read that (at the same highlight, so the
    // pictures differ by their text only) and the C-scan loses the hole's band.
    Reading after;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            after = readingOf(cScan);
            return !after.found && after.amplitude == 0;
        },
        10000))
        << "found " << after.found << ", " << after.amplitude << " % at level " << after.level << " %";
    EXPECT_EQ(aScan->cursorManager().currentCursor(), handle);
    EXPECT_TRUE(zor::shelltest::spin([&] { return tagsOf(aScanFrame, QStringLiteral("G1")) != tagsBefore; }, 10000));
    zor::shelltest::spin(
        [&] {
            band = zor::shelltest::bandOf(zor::shelltest::onScreen(cScan->widget()), rank);
            return band.strongPixels < band.all / 200;
        },
        15000);
    EXPECT_LT(band.strongPixels, band.all / 200) << band.rowsWithTheHole << " of " << band.rows << " rows";
}

// A cursor the user adds to the C-scan, dragged across the beams with the mouse: on each beam it reads that beam and
// the value the C-scan shows there, G1's peak on that beam in that frame, or nothing where G1 found nothing. On the
// hole's beam that is the hole's echo; the beams beside the fan's middle see no echo in G1.
TEST_F(SampleMeasureTest, aCScanCursorDraggedAcrossTheBeamsReadsEachBeamsValue)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    ASSERT_TRUE(cScan);
    const QString name = cScan->addCartesianCursor(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* shown = nullptr;
    for (int i = 0; i < cScan->cursorManager().count(); ++i)
        if (HViewCursor* cursor = cScan->cursorManager().cursorAt(i); cursor && cursor->name() == name)
            shown = cursor;
    ASSERT_TRUE(shown);
    shown->updateGeometry();
    QApplication::processEvents();
    // The beams run across the picture, the encoder steps down it.
    float firstBeam = 0;
    float lastBeam = 0;
    cScan->axisLimits(true, firstBeam, lastBeam);
    ASSERT_NEAR(lastBeam - firstBeam, cScan->viewDataDims().beamCount, 1e-3);
    QWidget* widget = cScan->widget();
    QWindow* screenWindow = window->windowHandle();
    ASSERT_TRUE(screenWindow);
    const auto inWindow = [&](const QPoint& p) { return widget->mapTo(window, p); };
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    struct Read
    {
        int law = -1;
        int frame = -1;
        bool found = false;
        int peakLaw = -1;
        double amplitude = -1;
        double path = -1;
    };
    const auto readingOfCursor = [&] {
        Read read;
        zor::param::Transaction guard;
        auto& session = dynamic_cast<zor::session::Session&>(zor::view::viewFile(cScan->viewDataDims()).session());
        if (zor::session::Cursor* cursor = session.cursorByName(name)) {
            read.law = cursor->point[0u]->focalLaw();
            read.frame = cursor->point[0u]->scanFrame();
            read.found = cursor->peakFound.get().value();
            read.peakLaw = cursor->peak.focalLaw();
            read.amplitude = cursor->peak.amplitude();
            read.path = cursor->peak.metalPath();
        }
        return read;
    };
    const int frame = readingOfCursor().frame;
    QMap<int, double> amplitudes;
    for (int beam : {5, 17, 20, 28}) {
        const QPoint from = shown->position();
        const QPoint to(int(std::lround((beam - firstBeam) / (lastBeam - firstBeam) * widget->width())), from.y());
        QTest::mouseMove(screenWindow, inWindow(from));
        QTest::mousePress(screenWindow, Qt::LeftButton, Qt::NoModifier, inWindow(from));
        for (int k = 1; k <= 4; ++k)
            QTest::mouseMove(screenWindow, inWindow(from + (to - from) * k / 4));
        QTest::mouseRelease(screenWindow, Qt::LeftButton, Qt::NoModifier, inWindow(to));
        // What the C-scan holds at the cursor's beam and frame: G1's peak there, or the code of no detection.
        const zor::datasource::SliceList slices = cScan->storedSliceList().list;
        ASSERT_GT(slices.slices.size(), frame);
        ASSERT_GT(int(slices.slices.at(frame).count()), beam);
        const int cell = int(slices.slices.at(frame).at(quint32(beam)));
        const bool detected = std::abs(cell) <= 32752;
        Read read;
        EXPECT_TRUE(zor::shelltest::spin(
            [&] {
                read = readingOfCursor();
                return read.law == beam && read.found == detected && (!detected || read.peakLaw == beam);
            },
            5000))
            << "on beam " << beam << " the cursor reads beam " << read.law << ", found " << read.found << " on beam "
            << read.peakLaw;
        EXPECT_EQ(read.frame, frame) << "dragged across the beams only";
        if (detected)
            EXPECT_NEAR(amplitudeToSample16(read.amplitude), cell, 1) << "on beam " << beam;
        else
            EXPECT_EQ(read.amplitude, 0.0) << "on beam " << beam;
        amplitudes.insert(beam, read.amplitude);
        if (beam == hole.beam)
            EXPECT_NEAR(read.path, hole.pathMm, 0.5) << "the hole's echo";
    }
    EXPECT_GT(amplitudes.value(hole.beam), amplitudes.value(17)) << "the hole's beam sees it best";
    EXPECT_GT(amplitudes.value(17), 0.0);
    EXPECT_EQ(amplitudes.value(5), 0.0);
    EXPECT_EQ(amplitudes.value(28), 0.0);
}
