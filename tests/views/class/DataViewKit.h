#pragma once

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/EncodersTestKit.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "layout/core/LayoutItem.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "param/Transaction.h"
#include "ptwutils/lib/QueuedCall.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HView.h"
#include "views/class/ViewThread.h"
#include "views/draw/H2dDrawer.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

namespace zor::views::test {

// A gate of the file's session from sample `start` to `end` at `level` % of full screen height, with that trigger
// (0 peak, 1 leading flank); owned by the named view, whose scan its points then lie on. Committed at once.
inline QString addTestGate(config::File& file, const QString& name, int start, int end, double level, int trigger,
                           bool absolute, const QString& ownerView = QString())
{
    param::Transaction guard;
    auto* gate = new session::Gate(&session::test::sessionOf(file).cursors, name, -1, enums::CursorType::GATE,
                                   cursor::MoveProperties(), ownerView);
    gate->point[0u]->setSample(start);
    gate->point[1u]->setSample(end);
    gate->point[0u]->setAmplitude(level);
    gate->triggeredBy.setValue(session::GateTriggerValue(enums::GateTriggerReferenceType::E(trigger)));
    gate->isAbsoluteTriggered.setValue(QVariant(absolute));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    return name;
}

// A 4 mm box of the file's session about X 10 mm, Z 10 mm. Committed at once.
inline QString addTestBox(config::File& file, const QString& name)
{
    param::Transaction guard;
    auto* box = new session::Box(&session::test::sessionOf(file).cursors, name, -1, enums::CursorType::BOX,
                                 cursor::MoveProperties(), QString());
    const double xs[] = {8.0, 8.0, 12.0, 12.0};
    const double zs[] = {8.0, 12.0, 8.0, 12.0};
    for (unsigned i = 0; i < 4; ++i) {
        box->point[i]->setScanCoordinate(0, xs[i]);
        box->point[i]->setScanCoordinate(2, zs[i]);
    }
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    return name;
}

// The widget a data view paints into, inside a parent that stands for its frame.
class DataViewHost : public QWidget
{
public:
    explicit DataViewHost(QWidget* parent)
        : QWidget(parent)
    {}
    HView* view = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!view)
            return;
        QPainter painter(this);
        view->paint(&painter);
    }
};

// Shows a view of an open file: the file playing, the view drawing into a widget of the given size.
class DataViewShow
{
public:
    DataViewShow()
        : host(new DataViewHost(&frame))
    {}
    // The view's rendering thread may be drawing for this widget: the frame says it is going, as a real frame does,
    // the view lets go of the widget under the lock its rendering thread reads it under, and the thread's queue is
    // drained before the widget goes.
    ~DataViewShow()
    {
        frame.setDestroying(true);
        const auto nothing = [] {};
        if (shownView) {
            {
                DatafeedMutexLocker locker(shownView);
                shownView->setWidget(nullptr);
            }
            inThread(*shownView, nothing, true);
        }
    }
    DataViewShow(const DataViewShow&) = delete;
    DataViewShow& operator=(const DataViewShow&) = delete;

    void show(HView& view, config::File& file, int width, int height)
    {
        host->view = &view;
        shownView = &view;
        host->resize(width, height);
        {
            // A view shown again may be drawing: its rendering thread reads the widget under this lock.
            DatafeedMutexLocker locker(&view);
            view.setWidget(host);
        }
        view.resumeDrawing();
        session::test::setUserState(file, enums::UserState::PLAY);
        view.updateParamSysState();
        view.resize(width, height);
    }

    // Runs the call on the view's rendering thread and waits for it, at most callWaitMs: a thread that is not
    // running never takes the call, and one stuck on what the GUI thread holds never ends it, so that a blocking
    // call hung the whole run. Either fails the test and answers false; quiet, a thread not running answers false
    // and fails nothing (there is nothing to drain).
    static bool inThread(HView& view, const std::function<void()>& call, bool quiet = false)
    {
        ViewThread* thread = view.viewThread();
        // Only the GUI thread starts and stops the view's thread: not running now, it is not started meanwhile.
        if (!thread || !thread->isRunning()) {
            if (!quiet)
                ADD_FAILURE() << "the view's rendering thread is not running: the call would never run";
            return false;
        }
        enum class Call { Queued, Running, Ended, Abandoned };
        struct Handover
        {
            std::mutex mutex;
            std::condition_variable changed;
            Call state = Call::Queued;
        };
        const auto handover = std::make_shared<Handover>();
        const bool posted = zor::sync::invokeQueued(thread, [handover, call] {
            {
                const std::lock_guard<std::mutex> locker(handover->mutex);
                // Given up by the caller, whose frame the call may read.
                if (handover->state == Call::Abandoned)
                    return;
                handover->state = Call::Running;
            }
            call();
            {
                const std::lock_guard<std::mutex> locker(handover->mutex);
                handover->state = Call::Ended;
            }
            handover->changed.notify_all();
        });
        if (!posted) {
            ADD_FAILURE() << "Qt refused the call to the view's rendering thread";
            return false;
        }
        std::unique_lock<std::mutex> locker(handover->mutex);
        const auto ended = [&] { return handover->state == Call::Ended; };
        if (handover->changed.wait_for(locker, std::chrono::milliseconds(callWaitMs), ended))
            return true;
        if (handover->state == Call::Queued) {
            handover->state = Call::Abandoned;
            ADD_FAILURE() << "the view's rendering thread did not take the call within " << callWaitMs / 1000 << " s";
            return false;
        }
        // Running, the call reads the caller's frame, which must outlive it: a call that never ends ends the run,
        // said, instead of hanging it.
        if (handover->changed.wait_for(locker, std::chrono::milliseconds(callWaitMs), ended))
            return true;
        std::fprintf(stderr, "the call on the view's rendering thread did not end within %d s\n",
                     2 * callWaitMs / 1000);
        std::abort();
    }
    static constexpr int callWaitMs = 30000;

    // Draws the slice on the view's rendering thread; a resize the thread hands back is made here, as the GUI
    // thread's loop would, and the slice it held is drawn after it.
    static void render(HView& view, const datasource::Slice& slice)
    {
        inThread(view, [&] { view.viewThread()->renderSlice(slice); });
        for (int round = 0; view.isResizeHandedBack() && round < 10; ++round) {
            QCoreApplication::processEvents();
            inThread(view, [] {});
        }
    }

    QImage grabbed() const { return host->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    LayoutItem frame;
    DataViewHost* const host;
    QPointer<HView> shownView;
};

// Waits for the view at rest, as the user sees it once it is done: no change of its settings still to hand over, no
// pass asked for or running, no resize handed back to the GUI thread and its rendering thread's queue drained. False
// when it is not within DataViewShow::callWaitMs.
inline bool atRest(HView& view)
{
    return zor::test::waitFor(
        [&] {
            if (view.isPipelineBusy() || view.isResizeHandedBack())
                return false;
            // What the thread still had queued may hand a resize back or ask for a pass.
            return DataViewShow::inThread(view, [] {}) && !view.isPipelineBusy() && !view.isResizeHandedBack();
        },
        DataViewShow::callWaitMs);
}

// A live file's play sets each encoder to its axis's reset position, which follows the axis's start: the emulator's
// frames then draw the first position of the axis, over what a test fed there, at any time. Reset off the scan axis,
// they draw nothing. Its own commit after the grid's, as a later change of the start takes the start over.
inline bool resetOffTheScanAxis(config::File& file, double mm)
{
    param::Transaction guard;
    file.config().encoders().scanAxis.resetPositionTo.setValue(datatype::Position(mm));
    return guard.validateAndCommitOrCancel();
}

// A palette from black to white under the name every view falls back to, with the colour of filtered data; the
// palettes it found come back when it goes.
class GreyFallbackPalette
{
public:
    explicit GreyFallbackPalette(const QColor& filteredColor = HColorPalette().filteredColor)
        : saved(globalViewPalettes())
    {
        HColorPalette grey;
        grey.name = QStringLiteral("Rainbow");
        grey.stops = {{0.0, Qt::black}, {1.0, Qt::white}};
        grey.filteredColor = filteredColor;
        globalViewPalettes().insert(grey.name, grey);
    }
    ~GreyFallbackPalette() { globalViewPalettes() = saved; }
    GreyFallbackPalette(const GreyFallbackPalette&) = delete;
    GreyFallbackPalette& operator=(const GreyFallbackPalette&) = delete;

private:
    const QMap<QString, HColorPalette> saved;
};

// The beams the view's extractor settings take, starting from beam `before`: first with the master cursor's first
// point on beam 3 in the scan area, then with that point moved off the scan axis of the file's encoders.
template <class View>
std::pair<quint32, quint32> masterBeamInAndOffTheScanArea(View& view, config::File& file, quint32 before)
{
    const auto beam = [&] {
        param::Transaction guard;
        datasource::ExtractorSettings settings;
        settings.beamIndex = before;
        view.fillExtractorSettings(guard, settings);
        return settings.beamIndex;
    };
    {
        param::Transaction guard;
        view.masterCursor()->point[0u]->calculateFromUTPos(10, 3);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    const quint32 inside = beam();
    {
        param::Transaction guard;
        config::test::setSetup(file.config().encoders(), enums::Encoder::Setup::SCAN_AXIS_ONLY);
        config::test::setGrid(file.config().encoders().scanAxis, 0, 1, 100, enums::Encoder::Coverage::SPAN);
        view.masterCursor()->point[0u]->setEncoderPosition(0, 250);
        guard.validateAndCommitOrCancel();
        EXPECT_FALSE(view.masterCursor()->point[0u]->isInScanArea.get().value());
    }
    return {inside, beam()};
}

inline config::Scan& firstScan(config::File& file)
{
    param::Transaction guard;
    return *dynamic_cast<config::Scan*>(static_cast<param::Param&>(file.config().scans()).children().first());
}

} // namespace zor::views::test
