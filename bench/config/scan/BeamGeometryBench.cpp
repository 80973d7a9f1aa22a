// The samples of 1024 beams of 8192 buckets each beside filling a plain vector of as many points, and the polygons
// of 1024 beams.
#include "kit/RatioReporter.h"
#include "config/scan/ScanBeamGeometry.h"

#include <QPointF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using zor::config::Scan;
namespace geometry = zor::config::beamgeometry;

namespace {

// A sectorial fan of beams from one exit point, 30 to 70 degrees, from 5 to 60 mm.
QVector<Scan::InterExitPoint> fan(int beams)
{
    // Needs at least two beams, since the step divides by beams - 1.
    QVector<Scan::InterExitPoint> records(beams);
    const double first = 30 * M_PI / 180;
    // The centres include both ends: 1024 beams leave 1023 gaps of about 0.039 degrees.
    const double step = 40 * M_PI / 180 / (beams - 1);
    for (int i = 0; i < beams; ++i) {
        Scan::InterExitPoint& r = records[i];
        const double a = first + i * step;
        // The edges lie half a step either side of the centre, so neighbouring beams meet without
        // a gap and the fan's outer edges reach half a step beyond 30 and 70 degrees.
        r.leftAngle = a - step / 2;
        r.rightAngle = a + step / 2;
        r.leftCos = std::cos(r.leftAngle);
        r.leftSin = std::sin(r.leftAngle);
        r.rightCos = std::cos(r.rightAngle);
        r.rightSin = std::sin(r.rightAngle);
        r.leftExit = r.rightExit = zor::math::Point3d(0, 0, 0);
        r.angle = a;
        r.angleCos = std::cos(a);
        r.angleSin = std::sin(a);
        // Angles are measured from the z axis, hence sine for x and cosine for z; y stays 0.
        r.startPoint = zor::math::Point3d(5 * r.angleSin, 0, 5 * r.angleCos);
        r.stopPoint = zor::math::Point3d(60 * r.angleSin, 0, 60 * r.angleCos);
    }
    return records;
}

constexpr int beams = 1024;
constexpr unsigned buckets = 8192;

void samples(benchmark::State& state)
{
    const QVector<Scan::InterExitPoint> records = fan(beams);
    // Kept outside the loop so that each round passes in the same vector, already filled by the
    // round before.
    QVector<QPointF> points;
    for (auto _ : state) {
        geometry::fillSamples(records, buckets, points);
        benchmark::DoNotOptimize(points.constFirst());
    }
    state.SetItemsProcessed(state.iterations() * qint64(beams) * buckets);
}
BENCHMARK(samples)->Unit(benchmark::kMillisecond);

// The yardstick: as many points written into a vector that keeps its storage.
void plainVectorFill(benchmark::State& state)
{
    const QVector<Scan::InterExitPoint> records = fan(beams);
    // Sized once, outside the timing: 1024 * 8192 = 8388608 points.
    std::vector<QPointF> points(std::size_t(beams) * buckets);
    for (auto _ : state) {
        std::size_t n = 0;
        for (const Scan::InterExitPoint& r : records) {
            const double dx = r.stopPoint.x() - r.startPoint.x();
            const double dz = r.stopPoint.z() - r.startPoint.z();
            for (unsigned k = 0; k < buckets; ++k) {
                // Dividing by buckets - 1 puts the first point on the start (k = 0, t = 0) and the
                // last on the stop (k = 8191, t = 1).
                const double t = double(k) / (buckets - 1);
                points[n++] = QPointF(r.startPoint.x() + t * dx, r.startPoint.z() + t * dz);
            }
        }
        benchmark::DoNotOptimize(points.data());
        // Together with the exposed data pointer, this makes the compiler treat the stored points
        // as read; otherwise it could drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(beams) * buckets);
}
BENCHMARK(plainVectorFill)->Unit(benchmark::kMillisecond);

void polygons(benchmark::State& state)
{
    const QVector<Scan::InterExitPoint> records = fan(beams);
    QVector<QPolygonF> out;
    for (auto _ : state) {
        geometry::fillPolygons(records, true, out);
        // constData() reads the pointer without detaching, so no copy enters the timing.
        benchmark::DoNotOptimize(out.constData());
    }
}
BENCHMARK(polygons)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(samples, plainVectorFill, "vector_fill");

} // namespace

ZOR_BENCHMARK_MAIN();
