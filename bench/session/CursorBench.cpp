// A cursor point placed from a sample and a focal law, against the leaf writes and the ray look-up it is made of.

#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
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
        const double path = scan->startPath.get().value() + cursorSamples[i] / scan->samplesPerMm.get().value();
        benchmark::DoNotOptimize(scan->bouncePointListRx.get().at(cursorLaws[i]).pointAt(path));
        i ^= 1;
    }
}

BENCHMARK(calculateFromUTPos);
BENCHMARK(writeLeavesAndPointAt);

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
