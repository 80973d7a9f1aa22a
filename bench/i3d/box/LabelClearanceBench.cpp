// The geometry view's paint after a rebuild of the TOFD sample's two probes, without and with the clearing of their
// labels before the render, side by side in one run: what keeping the texts off the lines adds to a scene rebuild. The
// probes stand in a 362 x 378 window under the view's camera, over the part whose lines the clearing reads too. VTK
// renders on the X server (scripts/xvfb.sh).
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/ProbeList.h"
#include "i3d/box/Box3d.h"
#include "i3d/box/LabelClearance.h"
#include "i3d/object/PartVTK.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/probe/ProbeVTK.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/RegisterClasses.h"

#include <QDir>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zor;

namespace {

const QString FileId = QStringLiteral("geometryBench");

struct GeometryScene
{
    GeometryScene()
    {
        QStringList names;
        {
            param::Transaction guard;
            config::File* file =
                static_cast<config::File*>((*(*param::System::instance())[QStringLiteral("files")])[FileId]);
            for (const param::Param* probe : std::as_const(file->config().probes()).children())
                names << probe->objectName();
        }
        window->SetSize(362, 378);
        window->SetNumberOfLayers(2);
        scene->SetLayer(0);
        overlay->SetLayer(1);
        window->AddRenderer(scene);
        window->AddRenderer(overlay);
        camera->ParallelProjectionOn();
        camera->SetPosition(0, 0, 1000);
        camera->SetViewUp(0, 1, 0);
        camera->Zoom(0.01);
        scene->SetActiveCamera(camera);
        overlay->SetActiveCamera(camera);
        part = i3d::createPartVTK(i3d::PartVTKType(1));
        part->createFrom(FileId, 100);
        for (const auto& actor : part->actors())
            scene->AddActor(actor);
        for (const QString& name : names) {
            auto probe = std::make_unique<i3d::ProbeVTK>(name, FileId, false);
            probe->showAllScans();
            probe->setCurrentFocalLaw(0);
            probe->setViewMode(5);
            probe->refresh();
            for (const auto& actor : probe->actors())
                overlay->AddActor(actor);
            probes.append(probe.get());
            owned.push_back(std::move(probe));
        }
        i3d::forEachActor(overlay, [this](vtkActor* actor) {
            if (actor->GetProperty()->GetSpecularPower() == i3d::actorTag::label)
                if (auto* follower = vtkFollower::SafeDownCast(actor)) {
                    follower->SetCamera(camera);
                    follower->SetScale(4.25, 4.25, 4.25);
                }
        });
    }

    void rebuild()
    {
        for (i3d::ProbeVTK* probe : probes)
            benchmark::DoNotOptimize(probe->refresh());
    }
    void render() { window->Render(); }

    vtkSmartPointer<vtkRenderWindow> window = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderer> scene = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkRenderer> overlay = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkCamera> camera = vtkSmartPointer<vtkCamera>::New();
    std::unique_ptr<i3d::PartVTK> part;
    std::vector<std::unique_ptr<i3d::ProbeVTK>> owned;
    QVector<i3d::ProbeVTK*> probes;
};

// Before: the probes rebuilt and the window rendered, as the view's paint after a change of the set-up.
void BM_GeometryViewRebuild(benchmark::State& state)
{
    GeometryScene view;
    for (auto _ : state) {
        view.rebuild();
        view.render();
    }
}
BENCHMARK(BM_GeometryViewRebuild)->Unit(benchmark::kMillisecond);

// After: the same with the clearing of the labels between the rebuild and the render.
void BM_GeometryViewRebuildAndClearing(benchmark::State& state)
{
    GeometryScene view;
    i3d::LabelClearance clearance;
    for (auto _ : state) {
        view.rebuild();
        clearance.clear(view.overlay, {view.scene, view.overlay}, view.probes);
        view.render();
    }
    int labels = 0;
    i3d::forEachActor(view.overlay, [&labels](vtkActor* actor) {
        labels += actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == i3d::actorTag::label;
    });
    state.counters["labels"] = double(labels);
}
BENCHMARK(BM_GeometryViewRebuildAndClearing)->Unit(benchmark::kMillisecond);

// Before and after for an unchanged scene cleared again (a resize, a turn of the camera): the render alone, then the
// clearing and the render.
void BM_GeometryViewRender(benchmark::State& state)
{
    GeometryScene view;
    for (auto _ : state)
        view.render();
}
BENCHMARK(BM_GeometryViewRender)->Unit(benchmark::kMillisecond);

void BM_GeometryViewClearingAndRender(benchmark::State& state)
{
    GeometryScene view;
    view.render();
    i3d::LabelClearance clearance;
    for (auto _ : state) {
        clearance.clear(view.overlay, {view.scene, view.overlay}, view.probes);
        view.render();
    }
}
BENCHMARK(BM_GeometryViewClearingAndRender)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    session::registerClasses();
    config::bench::BenchEnvironment environment(argc, argv);
    config::File* file = environment.openFile(FileId);
    if (!file)
        return 1;
    file->load(QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("tofdplate.duzozi")), true);
    return config::bench::BenchEnvironment::runBenchmarks(argc, argv);
}
