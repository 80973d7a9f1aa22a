// The 3D view of the built-in sample, opened in the real main window, on the X server of DISPLAY (VTK renders
// there), each beside one paint pass of the unchanged scene in the same run:
// - the Beam View of "scan1" rebuilt after a probe change (the assemblies built again, the options and the
//   representation re-applied, then rendered and shown), to stay within 2x of it;
// - a Live View frame after an encoder move (the assemblies' pending moves, then rendered and shown), to stay
//   within 1.5x of it.
#include "config/file/FileList.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "ptwutils/lib/QtFillPath.h"
#include "session/Session.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The sample in a main window and one inspection view of it, 400 x 400 on the screen.
struct SampleScene
{
    ZentrelMainWindow* window = nullptr;
    std::unique_ptr<zor::i3d::InspectionBoxVTK> box;

    bool open()
    {
        window = ZentrelMainWindowContainer::instance()->createMainWindow();
        window->show();
        if (!window->openFile(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi")))
            return false;
        box = std::make_unique<zor::i3d::InspectionBoxVTK>();
        box->resize(400, 400);
        box->show();
        box->connetToConfig(window->fileId());
        paintPass();
        return box->probeCount() == 1;
    }

    void paintPass() { box->grabBoxImage(); }

    void unchangedFrame()
    {
        box->refreshView();
        paintPass();
    }

    zor::session::Session& session() const
    {
        return static_cast<zor::session::Session&>(zor::config::openFile(window->fileId()).session());
    }
};

SampleScene& scene()
{
    static SampleScene s;
    return s;
}

void BM_BeamViewRebuildAfterProbeChange(benchmark::State& state)
{
    SampleScene& s = scene();
    s.box->setScanItem(QStringLiteral("scan1"), 15);
    s.box->setGeometryView(false);
    s.paintPass();
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        s.box->refreshProbes();
        s.paintPass();
    }
    ratio.report("render", [&] { s.unchangedFrame(); });
}
BENCHMARK(BM_BeamViewRebuildAfterProbeChange)->Unit(benchmark::kMillisecond);

void BM_LiveViewFrameAfterEncoderMove(benchmark::State& state)
{
    SampleScene& s = scene();
    s.box->setScanItem(QString(), 0);
    s.paintPass();
    double position = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        position = position > 200 ? 0 : position + 1;
        {
            zor::param::Transaction guard;
            s.session().encoderPos.setActualPositions(position, 0);
        }
        // The new position reaches the assemblies through their queued connections, as in the program.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        s.paintPass();
    }
    ratio.report("render", [&] { s.unchangedFrame(); });
}
BENCHMARK(BM_LiveViewFrameAfterEncoderMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    zor::QtFillPath::choose(argv);
    // A home of the run's own: settings, files folder and the single-instance lock never meet the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    zor::app::prepareOpenGl();
    QApplication app(argc, argv);
    zor::app::setIdentity();
    zor::app::enterMyFilesPath();
    zor::app::initialise();
    if (!scene().open()) {
        std::fputs("the sample did not open in a 3D view\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    scene().box.reset();
    for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        zor::param::Transaction guard;
        while (!zor::config::FileList::instance()->children().isEmpty())
            zor::config::FileList::instance()->removeChild();
    }
    zor::app::shutDown();
    return 0;
}
