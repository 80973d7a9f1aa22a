// Each pair below is to stay within 2x: a cast beside the bare intersections it makes (independent ones, and the
// same ones chained along the path), pointAt beside a binary search over the paths, and a cut beyond a path's end
// beside one inside it (no failure with its back-trace is built per beam when a gate lies past the end).
#include "kit/RatioReporter.h"
#include "i3d/geometry/Cylinder.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "i3d/geometry/Plane.h"
#include "i3d/geometry/ReboundRay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace zor::i3d;
using zor::math::Point3f;

namespace {

// With two surfaces, one pass over all rays makes 1024 x 101 x 2 = 206,848 intersections, which is
// why the casting benchmarks report in milliseconds.
constexpr int Rays = 1024;
constexpr int Limit = 101;
constexpr int Lookups = 1000000;

// The planes lie at y = 0 and y = -10, with their second vectors pointing at each other, so the
// plate between them is 10 thick and the rays' common start, the origin, lies on its top face.
QVector<Surface*> plateFaces()
{
    return {new Plane(Point3f(0, 0, 0), Point3f(0, -1, 0)), new Plane(Point3f(0, -10, 0), Point3f(0, 1, 0))};
}

// Both cylinders share the axis through y = -100. Radius 100 puts the outer face through the
// origin, where the rays start, and radius 90 puts the inner one at y = -10 below it, so the wall
// is 10 thick like the plate.
QVector<Surface*> pipeFaces()
{
    auto* outer = new Cylinder(Point3f(0, -100, 0), Point3f(0, -100, 1000), 100);
    outer->setFarIntersection(true);
    return {outer, new Cylinder(Point3f(0, -100, 0), Point3f(0, -100, 1000), 90)};
}

// Rays from the top face into the part, long enough to reach the point limit.
std::vector<Ray> rays()
{
    // The fixed seed gives every benchmark the same rays, without which the ratios would compare
    // different work.
    std::mt19937 random(1024);
    // This is the angle from straight down, in radians. At 1.2 a leg across the plate is 10 /
    // cos(1.2), about 27.6 long, so 100 legs take some 2,760 of the 20,000 allowed. In the pipe an
    // in-plane ray above asin(0.9), about 1.12, passes the inner cylinder by and goes from outer
    // face to outer face.
    std::uniform_real_distribution<float> angle(0.3f, 1.2f);
    std::uniform_real_distribution<float> turn(0, 6.28f);
    std::vector<Ray> list;
    for (int i = 0; i < Rays; ++i) {
        const float a = angle(random);
        const float b = turn(random);
        // The factor 0.05 keeps the rays close to the xy plane, so d is generally shorter than 1.
        // It serves as a direction only, and walkAll normalizes before it steps by a length.
        const Point3f d(std::sin(a) * std::cos(b), -std::cos(a), 0.05f * std::sin(a) * std::sin(b));
        list.emplace_back(Point3f(0, 0, 0), 30000.0f * d, 20000.0f);
    }
    return list;
}

void castAll(benchmark::State& state, const QVector<Surface*>& faces)
{
    H3DRayCaster caster(faces, 10);
    const std::vector<Ray> list = rays();
    QVector<ReboundPoint> out;
    long points = 0;
    for (auto _ : state) {
        for (const Ray& ray : list) {
            caster.setRay(ray);
            // The count goes in as the limit and comes back as the number of points made, so it
            // has to be set again before each cast.
            int maxPoints = Limit;
            caster.cast(maxPoints, out);
            points += maxPoints;
            benchmark::DoNotOptimize(out.constData());
        }
    }
    // This is the mean over all rays and iterations. A value below 101 means that some paths ended
    // before the limit, and the yardsticks' count of intersections then no longer matches.
    state.counters["points/cast"] = double(points) / double(state.iterations() * Rays);
}

// The same count of intersections (rays x points x surfaces), without the casting around them.
void intersectAll(benchmark::State& state, const QVector<Surface*>& faces)
{
    const H3DRayCaster caster(faces, 10);
    const std::vector<Ray> list = rays();
    for (auto _ : state) {
        for (const Ray& ray : list) {
            Point3f from = ray.start;
            for (int p = 0; p < Limit; ++p) {
                for (int s = 0; s < caster.surfaceCount(); ++s) {
                    Point3f hit;
                    benchmark::DoNotOptimize(caster.surface(s)->intersect(from, ray.target, hit));
                }
                // The small step changes the input of each round, so that the calls are not
                // repeats of one another. After 101 rounds the start has moved by only about 0.1,
                // and no round waits for the hit of the one before.
                from.x() += 1e-3f;
            }
        }
    }
}

// The same intersections again, but each from the previous hit as along a path, mirrored inline and stored
// nowhere: what the casting adds besides the dependent chain of steps that any path has.
void walkAll(benchmark::State& state, const QVector<Surface*>& faces)
{
    const H3DRayCaster caster(faces, 10);
    const std::vector<Ray> list = rays();
    for (auto _ : state) {
        for (const Ray& ray : list) {
            Point3f from = ray.start;
            Point3f direction = (ray.target - ray.start).normalized();
            Point3f to = from + ray.length * direction;
            for (int p = 0; p < Limit; ++p) {
                // Starting from noHit lets the strict comparison below reject a surface that
                // reports no hit, so met stays null when nothing is struck.
                float best = Surface::noHit;
                Point3f bestHit = from;
                const Surface* met = nullptr;
                for (int s = 0; s < caster.surfaceCount(); ++s) {
                    Point3f hit;
                    const float d = caster.surface(s)->intersect(from, to, hit);
                    // The lower bound of 1 drops the face the ray has just left, which it would
                    // otherwise meet again at a distance near 0 and never leave. Of the rest the
                    // nearest hit wins.
                    if (d >= 1 && d < best) {
                        best = d;
                        bestHit = hit;
                        met = caster.surface(s);
                    }
                }
                if (!met)
                    break;
                from = bestHit;
                const Point3f n = met->normal(from);
                // This mirrors the direction about the face and needs a unit normal. For example
                // (0.6, -0.8, 0) on normal (0, 1, 0) has the dot product -0.8 and becomes (0.6,
                // 0.8, 0). The length is kept, and the sign of the normal does not matter.
                direction -= 2 * direction.dot(n) * n;
                to = from + ray.length * direction;
            }
            benchmark::DoNotOptimize(from);
        }
    }
}

void BM_CastThroughPlate(benchmark::State& state)
{
    castAll(state, plateFaces());
}
BENCHMARK(BM_CastThroughPlate)->Unit(benchmark::kMillisecond);

void BM_BareIntersectionsOfPlate(benchmark::State& state)
{
    intersectAll(state, plateFaces());
}
BENCHMARK(BM_BareIntersectionsOfPlate)->Unit(benchmark::kMillisecond);

void BM_BareIntersectionsAlongPlatePaths(benchmark::State& state)
{
    walkAll(state, plateFaces());
}
BENCHMARK(BM_BareIntersectionsAlongPlatePaths)->Unit(benchmark::kMillisecond);

void BM_CastThroughPipe(benchmark::State& state)
{
    castAll(state, pipeFaces());
}
BENCHMARK(BM_CastThroughPipe)->Unit(benchmark::kMillisecond);

void BM_BareIntersectionsOfPipe(benchmark::State& state)
{
    intersectAll(state, pipeFaces());
}
BENCHMARK(BM_BareIntersectionsOfPipe)->Unit(benchmark::kMillisecond);

void BM_BareIntersectionsAlongPipePaths(benchmark::State& state)
{
    walkAll(state, pipeFaces());
}
BENCHMARK(BM_BareIntersectionsAlongPipePaths)->Unit(benchmark::kMillisecond);

// A plate path of 101 points.
ReboundRay longPath()
{
    // The ray runs at 45 degrees, so each leg is about 14.14 long and the 100 legs between 101
    // points add up to about 1,414, well within the length of 20,000.
    H3DRayCaster caster(plateFaces(), 10);
    caster.setRay(Point3f(0, 0, 0), Point3f(10, -10, 0), 20000);
    ReboundRay path;
    int maxPoints = Limit;
    caster.cast(maxPoints, path.points);
    return path;
}

// The values are drawn before the timing starts and from a fixed seed, so pointAt and the binary
// search look up the same list. The range ends at the last point's path, which keeps the lookups
// within the path and requires a path that is not empty.
std::vector<double> pathValues(const ReboundRay& path)
{
    std::mt19937 random(101);
    std::uniform_real_distribution<double> value(0, path.points.constLast().path);
    std::vector<double> list(Lookups);
    for (double& v : list)
        v = value(random);
    return list;
}

void BM_PointAt(benchmark::State& state)
{
    const ReboundRay path = longPath();
    const std::vector<double> values = pathValues(path);
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(path.pointAt(v));
    }
}
BENCHMARK(BM_PointAt)->Unit(benchmark::kMillisecond);

void BM_UpperBoundOverPaths(benchmark::State& state)
{
    const ReboundRay path = longPath();
    // The path values are copied into a plain array of doubles, so the search reads nothing but
    // its keys. It relies on them rising from point to point.
    std::vector<double> paths;
    for (const ReboundPoint& p : path.points)
        paths.push_back(p.path);
    const std::vector<double> values = pathValues(path);
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(std::upper_bound(paths.cbegin(), paths.cend(), v));
    }
}
BENCHMARK(BM_UpperBoundOverPaths)->Unit(benchmark::kMillisecond);

void BM_FromPathInside(benchmark::State& state)
{
    const ReboundRay path = longPath();
    // With 100 equal legs, 99% of the path falls at about the last point but one.
    const double at = path.points.constLast().path * 0.99;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.fromPath(at));
}
BENCHMARK(BM_FromPathInside);

void BM_FromPathBeyondTheEnd(benchmark::State& state)
{
    const ReboundRay path = longPath();
    // This lies 10 past the last point, so no leg contains it.
    const double at = path.points.constLast().path + 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.fromPath(at));
}
BENCHMARK(BM_FromPathBeyondTheEnd);

void BM_ToPathInside(benchmark::State& state)
{
    const ReboundRay path = longPath();
    // One percent of the path is about one leg, so the cut falls near the second point.
    const double at = path.points.constLast().path * 0.01;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.toPath(at));
}
BENCHMARK(BM_ToPathInside);

void BM_ToPathBeyondTheEnd(benchmark::State& state)
{
    const ReboundRay path = longPath();
    const double at = path.points.constLast().path + 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.toPath(at));
}
BENCHMARK(BM_ToPathBeyondTheEnd);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(BM_PointAt, BM_UpperBoundOverPaths, "upper_bound");
ZOR_BENCH_YARDSTICK(BM_CastThroughPlate, BM_BareIntersectionsAlongPlatePaths, "chained");
ZOR_BENCH_YARDSTICK(BM_CastThroughPipe, BM_BareIntersectionsAlongPipePaths, "chained");
ZOR_BENCH_YARDSTICK(BM_FromPathBeyondTheEnd, BM_FromPathInside, "inside");
ZOR_BENCH_YARDSTICK(BM_ToPathBeyondTheEnd, BM_ToPathInside, "inside");
// A benchmark may have several yardsticks if their names differ: the reporter skips a pair whose
// counter is already set, so a second "chained" here would be lost.
ZOR_BENCH_YARDSTICK(BM_CastThroughPlate, BM_BareIntersectionsOfPlate, "bare");
ZOR_BENCH_YARDSTICK(BM_CastThroughPipe, BM_BareIntersectionsOfPipe, "bare");

} // namespace

// Ratios are worked out after all runs have ended, and a filter that leaves out a yardstick also
// leaves out its counter.
ZOR_BENCHMARK_MAIN();
