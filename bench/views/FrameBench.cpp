// The view frame's hot paths: the notification a rendering thread sends for every slice, and a ruler set-up that
// finds nothing changed.
#include "kit/RatioReporter.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "fuzz/ConfigTree.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/QtFillPath.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewFactory.h"
#include "views/class/HViewFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

using namespace zor;

namespace {

// Times two HViewFrame paths, each next to a hand-written yardstick it is paired with at the end.
// The notification pair works on bare frames without a view, while the ruler pair gets its frame
// from benchFrame, which loads a stub view onto the file that benchFile creates once per process.
// main therefore creates the application object first, then that file, and only then runs the
// benchmarks.
const QString benchFileKey = QStringLiteral("frameBench");

// A view with no drawing or data of its own. Its limits are constants, 0 to 300 and 0 to 50, so
// repeated ruler set-ups meet the same axes each time.
class FrameBenchView : public HView
{
public:
    FrameBenchView(const QString& fileKey, const QString& scan, const QString& master)
        : HView(7, fileKey, scan, false, false, cursor::Axis(enums::Axis::OTHER), cursor::Axis(enums::Axis::OTHER),
                master, {})
    {}
    // Disconnects here because the overrides below are still in force in this body; once ~HView
    // runs, virtual calls no longer reach them.
    ~FrameBenchView() override { disconnectDataFeed(); }

protected:
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = 300.0f;
    }
    void verticalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = 50.0f;
    }
    void cursorPosToPixel(const session::CursorPos*, int& x, int& y, bool) override
    {
        x = 0;
        y = 0;
    }
    QPoint dataToPixel(const int& a, const int& b) override { return QPoint(a, b); }
    void createExtendedProperties() override {}
};

// Builds the file on the first call and hands back the same pointer afterwards, so main and
// benchFrame can both call it. Class registration and the tree come before the transaction that
// adds to them.
config::File* benchFile()
{
    static config::File* file = nullptr;
    if (file)
        return file;
    session::registerClasses();
    fuzz::ensureConfigTree();
    param::Transaction guard;
    file = new config::File(config::FileList::instance(), benchFileKey, QString());
    config::Config& config = file->config();
    // Each pass takes one scan off until none is left, so the scan added below is the only one in
    // the file.
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.probes().addNamedChild(QStringLiteral("probe"), QStringLiteral("config::Probe1d"));
    config.scans().addNamedChild(QStringLiteral("scan"), QStringLiteral("config::SScan"));
    guard.validateAndCommitOrCancel();
    return file;
}

// Returns a loaded frame owned by the caller. The creator override is static, so it is set just
// before loadViewInfo and cleared right after; otherwise frames made later would also get the
// stub.
std::unique_ptr<HViewFrame> benchFrame()
{
    benchFile();
    HViewFactory::setCreatorOverride([](int, const QString& file, const QString& scan, const QString& master) {
        return static_cast<HView*>(new FrameBenchView(file, scan, master));
    });
    auto frame = std::make_unique<HViewFrame>();
    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = 7;
    info.configName = benchFileKey;
    frame->loadViewInfo(&info, StLayoutContext());
    HViewFactory::setCreatorOverride(nullptr);
    frame->resize(400, 300);
    // Delivers events still queued from the loading, so that they don't fall into a caller's timed
    // loop.
    QCoreApplication::processEvents();
    return frame;
}

// One iteration is 10,000 calls, so a reported 50 microseconds means 5 ns per notification.
void tenThousandRulerNotifications(benchmark::State& state)
{
    HViewFrame frame;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            HViewFrame::ViewNotify(&frame, nullptr, 0);
        // Delivery stays out of the timing, and the next burst starts with the queue drained.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(&frame);
        state.ResumeTiming();
    }
}

// The floor: the same number of atomic exchanges and the one posted event of a burst.
void tenThousandExchangesAndOnePost(benchmark::State& state)
{
    HViewFrame frame;
    std::atomic<int> pending{0};
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // fetch_or returns the old value: 0 on the first pass, which posts, and 3 on the other
            // 9,999, which don't.
            if (pending.fetch_or(3) == 0)
                QCoreApplication::postEvent(&frame, new QEvent(QEvent::Type(QEvent::User + 100)));
        }
        state.PauseTiming();
        // Without this reset only the very first burst would post an event.
        pending = 0;
        QCoreApplication::sendPostedEvents(&frame);
        state.ResumeTiming();
    }
}

void adjustRulersWithNothingChanged(benchmark::State& state)
{
    auto frame = benchFrame();
    if (!frame->view() || !frame->topRuler()) {
        state.SkipWithError("the frame made no view");
        return;
    }
    for (auto _ : state)
        frame->AdjustRulers();
}

// One transaction reading what a ruler set-up reads.
void oneTransactionReadingTheRulerParameters(benchmark::State& state)
{
    auto frame = benchFrame();
    HView* view = frame->view();
    for (auto _ : state) {
        // Opened inside the loop, so each iteration pays for the transaction and for finding every
        // object by name again, not just for the reads.
        param::Transaction guard;
        param::Param* files = param::System::instance()->findChild(param::filesName);
        auto* file = dynamic_cast<config::File*>(files->findChild(view->fileKey()));
        auto* session = dynamic_cast<session::Session*>(&file->session());
        auto* model = dynamic_cast<session::View2dData*>(session->views.findChild(view->viewName()));
        auto* scan = dynamic_cast<config::Scan*>(file->config().scans().findChild(view->scanId()));
        // Keeps the compiler from dropping reads whose results are otherwise unused.
        benchmark::DoNotOptimize(model->options.partOverlay.get().value());
        benchmark::DoNotOptimize(file->config().part().thickness.get().value());
        benchmark::DoNotOptimize(scan->isCircumferentialOnPipe());
        benchmark::DoNotOptimize(int(scan->travelMode.get().value()));
        benchmark::DoNotOptimize(int(file->config().inspection().encodedAxisReference.get().value()));
        benchmark::DoNotOptimize(int(param::Prefs::instance()->unitSystem()->get().value()));
        float start = 0, end = 0;
        view->axisLimits(true, start, end);
        view->axisLimits(false, start, end);
        benchmark::DoNotOptimize(start + end);
    }
}

} // namespace

BENCHMARK(tenThousandRulerNotifications)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenThousandExchangesAndOnePost)->Unit(benchmark::kMicrosecond);
BENCHMARK(adjustRulersWithNothingChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneTransactionReadingTheRulerParameters)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(tenThousandRulerNotifications, tenThousandExchangesAndOnePost, "exchanges");
ZOR_BENCH_YARDSTICK(adjustRulersWithNothingChanged, oneTransactionReadingTheRulerParameters, "one_transaction");

int main(int argc, char** argv)
{
    zor::QtFillPath::choose(argv);
    // Qt picks its platform when QApplication is constructed, so this must come before it. A
    // platform already set in the environment wins; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Frames need the parameter tree from the start.
    benchFile();
    benchmark::Initialize(&argc, argv);
    zor::bench::runSpecifiedBenchmarksWithRatios();
    benchmark::Shutdown();
    return 0;
}
