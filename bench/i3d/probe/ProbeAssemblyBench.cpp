// The probe assembly's live frame and its rebuild, each against the bare VTK and casting work it is made of: after
// an encoder move the prePaint() is to stay within 3x of filling the same points and cells into fresh arrays with
// as many transform concatenations (x_fillAndTransform); a new assembly with its first refresh within 2x of casting
// the same rays on a copy of the part's caster and filling their points (x_castOnCasterCopy). The new assembly is
// also read against building and dropping as many bare VTK actors, each with its mapper, transform and filter
// (x_bareActors): what any assembly of that many actors costs in VTK alone.
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "kit/YardstickRatio.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkLineSource.h>
#include <vtkMapper.h>
#include <vtkPolyDataMapper.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <benchmark/benchmark.h>

using namespace zor;
using zor::i3d::ProbeVTK;

namespace {

const QString FileId = QStringLiteral("file1");
QString probeName;

session::Session& sessionOf()
{
    param::Param* root = param::System::instance();
    return static_cast<session::Session&>(*(*(*(*root)[QStringLiteral("files")])[FileId])[QStringLiteral("session")]);
}

struct Counts
{
    vtkIdType points = 0;
    vtkIdType cells = 0;
    int actors = 0;
};

Counts countsOf(const ProbeVTK& assembly)
{
    Counts c;
    for (const auto& actor : assembly.actors()) {
        ++c.actors;
        if (auto* data = vtkPolyData::SafeDownCast(actor->GetMapper() ? actor->GetMapper()->GetInput() : nullptr)) {
            c.points += data->GetNumberOfPoints();
            c.cells += data->GetNumberOfCells();
        }
    }
    return c;
}

// The yardstick: the same numbers of points and two-point cells into fresh arrays, and two concatenations of a
// translation and three rotations per actor.
void fillAndTransform(const Counts& c)
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->SetDataTypeToFloat();
    points->SetNumberOfPoints(c.points);
    for (vtkIdType k = 0; k < c.points; ++k)
        points->SetPoint(k, double(k), 1.0, -double(k));
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    for (vtkIdType k = 0; k < c.cells; ++k) {
        const vtkIdType ids[2] = {k, k + 1};
        cells->InsertNextCell(2, ids);
    }
    for (int a = 0; a < 2 * c.actors; ++a) {
        auto t = vtkSmartPointer<vtkTransform>::New();
        t->PostMultiply();
        t->Translate(1, 2, 3);
        t->RotateY(10);
        t->RotateZ(20);
        t->RotateX(30);
        t->Update();
        benchmark::DoNotOptimize(t->GetMatrix());
    }
    benchmark::DoNotOptimize(points->GetVoidPointer(0));
}

void BM_EncoderMoveFrame(benchmark::State& state)
{
    ProbeVTK assembly(probeName, FileId, false);
    assembly.prePaint();
    double position = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        position = position > 200 ? 0 : position + 1;
        sessionOf().encoderPos.setActualPositions(position, 0);
        assembly.slotRefresh();
        benchmark::DoNotOptimize(assembly.prePaint());
    }
    const Counts c = countsOf(assembly);
    ratio.report("fillAndTransform", [&] { fillAndTransform(c); });
    state.counters["points"] = double(c.points);
    state.counters["cells"] = double(c.cells);
    state.counters["actors"] = double(c.actors);
}
BENCHMARK(BM_EncoderMoveFrame)->Unit(benchmark::kMicrosecond);

int shownRays()
{
    ProbeVTK assembly(probeName, FileId, false);
    assembly.prePaint();
    const i3d::ScanVTK& beams = *assembly.scan(0);
    int rays = 0;
    for (int i = 0; i < beams.focalLawCount(); ++i)
        for (const auto& e : beams.focalLawBeam(i).elements)
            rays += e.shown;
    return rays;
}

// The yardstick: as many element rays cast on a copy of the part's caster, their points filled into fresh arrays.
void castOnCasterCopy(int rays)
{
    param::Transaction guard;
    const config::Part& part =
        (*static_cast<config::File*>((*(*param::System::instance())[QStringLiteral("files")])[FileId])).config().part();
    i3d::H3DRayCaster caster(*part.trueGeometry.get());
    QVector<i3d::ReboundPoint> out;
    auto points = vtkSmartPointer<vtkPoints>::New();
    for (int r = 0; r < rays; ++r) {
        int count = 30;
        const float x = 0.01f * float(r);
        caster.setRay(math::Point3f(x, 0, 0), math::Point3f(x + 20, -40, 0), 45);
        caster.cast(count, out);
        for (int k = 0; k < count; ++k)
            points->InsertNextPoint(double(out.at(k).point.x()), double(out.at(k).point.y()),
                                    double(out.at(k).point.z()));
    }
    benchmark::DoNotOptimize(points->GetNumberOfPoints());
}

// The floor: as many actors as the assembly has, each with its mapper, transform and transform filter on a
// source, built, connected and dropped.
void bareActors(int actors)
{
    QList<vtkSmartPointer<vtkActor>> built;
    for (int a = 0; a < actors; ++a) {
        auto actor = vtkSmartPointer<vtkActor>::New();
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        auto transform = vtkSmartPointer<vtkTransform>::New();
        auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
        auto source = vtkSmartPointer<vtkLineSource>::New();
        filter->SetTransform(transform);
        filter->SetInputConnection(source->GetOutputPort());
        mapper->SetInputConnection(filter->GetOutputPort());
        actor->SetMapper(mapper);
        built.append(actor);
    }
    benchmark::DoNotOptimize(built.size());
}

void BM_NewAssemblyFirstRefresh(benchmark::State& state)
{
    const int rays = shownRays();
    int actors = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        ProbeVTK assembly(probeName, FileId, false);
        benchmark::DoNotOptimize(assembly.prePaint());
        benchmark::DoNotOptimize(assembly.scan(0)->focalLawCount());
        actors = assembly.actors().size();
    }
    ratio.report("castOnCasterCopy", [&] { castOnCasterCopy(rays); });
    ratio.report("bareActors", [&] { bareActors(actors); });
    state.counters["rays"] = double(rays);
    state.counters["actors"] = double(actors);
}
BENCHMARK(BM_NewAssemblyFirstRefresh)->Unit(benchmark::kMillisecond);

} // namespace
int main(int argc, char** argv)
{
    session::registerClasses();
    config::bench::BenchEnvironment environment(argc, argv);
    config::File* file = environment.openOneSectorialScanFile(FileId);
    if (!file)
        return 1;
    {
        param::Transaction guard;
        probeName = file->config().scans()[0u]->probeNameRx.get().value();
    }
    return config::bench::BenchEnvironment::runBenchmarks(argc, argv);
}
