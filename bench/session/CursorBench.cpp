// A cursor point placed from a sample and a focal law, against the leaf writes and the ray look-up it is made of.
// Where the time goes: the placement's geometry alone (the sampling, the ray's point and the wedge's frame) and the
// notification of the leaves one placement affects, counted in "affected" and written as many times.

#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zor;
using param::Transaction;

// The model of a view that shows one scan.
class ScanView : public session::View
{
public:
    ScanView(param::Param* parent, const QString& name, config::Scan* scan)
        : View(parent, name)
        , m_scan(scan)
    {}
    config::Scan* scan() const override { return m_scan; }

private:
    config::Scan* m_scan;
};

struct CursorShared
{
    config::SScan* scan = nullptr;
    session::CursorPos* point = nullptr;
};

CursorShared& cursorShared()
{
    static CursorShared s;
    return s;
}

// Two places far apart, so that every call moves the point.
constexpr int cursorLaws[2] = {10, 117};
constexpr int cursorSamples[2] = {150, 420};

void calculateFromUTPos(benchmark::State& state)
{
    session::CursorPos* point = cursorShared().point;
    int i = 0;
    for (auto _ : state) {
        point->calculateFromUTPos(cursorSamples[i], cursorLaws[i]);
        i ^= 1;
        benchmark::DoNotOptimize(point->scanCoordinate(2));
    }
    if (!point->isPositionValid())
        state.SkipWithError("the point was not placed");
}

// The floor: the two instrument leaves written in one transaction and one point looked up on the law's ray.
void writeLeavesAndPointAt(benchmark::State& state)
{
    session::CursorPos* point = cursorShared().point;
    config::SScan* scan = cursorShared().scan;
    int i = 0;
    for (auto _ : state) {
        Transaction guard;
        point->focalLawLeaf().setValue(datatype::IntegerIndex(cursorLaws[i]));
        point->sampleLeaf().setValue(datatype::IntegerIndex(cursorSamples[i]));
        const double path = config::SoundPath::of(*scan).pathOfBucket(cursorSamples[i]);
        benchmark::DoNotOptimize(scan->bouncePointListRx.get().at(cursorLaws[i]).pointAt(path));
        i ^= 1;
    }
}

// The parameters below the session that one placement leaves affected, before its transaction commits.
QList<param::Param*> affectedByOnePlacement(param::Param& session, session::CursorPos& point, int i)
{
    QList<param::Param*> affected;
    Transaction guard;
    point.calculateFromUTPos(cursorSamples[i], cursorLaws[i]);
    QList<param::Param*> pending{&session};
    while (!pending.isEmpty()) {
        param::Param* p = pending.takeLast();
        if (Transaction::isAffected(p))
            affected.append(p);
        pending.append(p->children());
    }
    return affected;
}

// The placement without any leaf write: the scan's sampling and rays, the ray's point and the wedge's frame.
void placementGeometryOnly(benchmark::State& state)
{
    config::SScan* scan = cursorShared().scan;
    int i = 0;
    for (auto _ : state) {
        Transaction guard;
        const config::SoundPath soundPath = config::SoundPath::of(*scan);
        benchmark::DoNotOptimize(scan->bucketsPerBeam.get().value());
        const double path = soundPath.pathOfBucket(cursorSamples[i]);
        const math::Point3f p = scan->bouncePointListRx.get().at(cursorLaws[i]).pointAt(path);
        const auto* probe = static_cast<const config::Probe*>(scan->probeNameRx.item());
        const math::Point3d inScan =
            probe->wedge()->transform(0).map(math::Point3d(double(p.x()), -double(p.z()), -double(p.y())));
        benchmark::DoNotOptimize(inScan);
        benchmark::DoNotOptimize(scan->focalLawList.get().at(cursorLaws[i]).rx.refractedAngleDeg);
        i ^= 1;
    }
}

// The notification alone: every leaf one placement affects told that it changed, in one transaction.
void notifyWhatOnePlacementAffects(benchmark::State& state)
{
    session::CursorPos* point = cursorShared().point;
    auto* session = static_cast<param::Param*>(point->myCursor()->parentParam()->parentParam());
    const QList<param::Param*> affected = affectedByOnePlacement(*session, *point, 0);
    for (auto _ : state) {
        Transaction guard;
        for (param::Param* p : affected)
            p->markAffected(false);
    }
    state.counters["affected"] = double(affected.size());
}

BENCHMARK(calculateFromUTPos);
BENCHMARK(writeLeavesAndPointAt);
BENCHMARK(placementGeometryOnly);
BENCHMARK(notifyWhatOnePlacementAffects);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(calculateFromUTPos, writeLeavesAndPointAt, "leaves");
ZOR_BENCH_YARDSTICK(notifyWhatOnePlacementAffects, placementGeometryOnly, "geometry");

} // namespace

int main(int argc, char** argv)
{
    session::registerClasses();
    config::bench::BenchEnvironment environment(argc, argv);
    config::File* file = environment.openOneSectorialScanFile(QStringLiteral("cursors"));
    if (!file)
        return 1;
    {
        Transaction guard;
        auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
        if (prefs)
            prefs->nbBounceMax.setValue(config::Prefs::CountValue(3u));
        config::Config& config = file->config();
        config.part().thickness.setValue(datatype::Length(10));
        auto* scan = static_cast<config::SScan*>(config.scans()[0u]);
        // 128 laws of a quarter degree from 40 degrees.
        scan->angularResolution.setValue(datatype::Angle(0.25));
        scan->startAngle.setValue(datatype::Angle(40));
        scan->stopAngleUser.setValue(datatype::Angle(40 + 0.25 * 127));
        scan->rangePath.setValue(datatype::TravelLength(80));
        guard.validateAndCommitOrCancel();
        cursorShared().scan = scan;
    }
    {
        Transaction guard;
        auto& session = static_cast<session::Session&>(file->session());
        new ScanView(&session.views, QStringLiteral("view1"), cursorShared().scan);
        auto* cursor =
            new session::Cursor(&session.cursors, QStringLiteral("cursor1"), -1, enums::CursorType::CARTESIAN,
                                cursor::MoveProperties(), QStringLiteral("view1"));
        cursorShared().point = cursor->point[0u];
        guard.validateAndCommitOrCancel();
        const auto& rays = cursorShared().scan->bouncePointListRx.get();
        if (rays.size() != 128) {
            fprintf(stderr, "the scan has %d laws\n", int(rays.size()));
            return 1;
        }
    }
    return config::bench::BenchEnvironment::runBenchmarks(argc, argv);
}
