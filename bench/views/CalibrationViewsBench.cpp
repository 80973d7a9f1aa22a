// The calibration-curve views' hot paths beside the bare work they are measured against, each pair in one run with
// the ratio as a counter: one rendered line of a 128-beam TCG view into 800 x 600 (envelope, clear, values, band,
// threshold, envelope drawing) against clearing the picture and drawing the same polyline and four lines with one
// QPainter; the zone stripes of 128 beams x 1,024 buckets against a plain loop building the same index lists.
#include "views/draw/AScanTraces.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/OverlayLines.h"
#include "views/process/CalibrationZones.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"
#include "views/ViewsBenchEnvironment.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

const int calibBeams = 128;
const int calibWidth = 800;
const int calibHeight = 600;
const quint32 calibBuckets = 1024;

// A TCG view's drawing state: 128 beams across the width, amplitudes 0 to 16376 down the height.
struct CalibBenchTcg
{
    CalibBenchTcg()
        : drawer(std::make_unique<H2dDrawer>(&widget, calibWidth, calibHeight))
        , values(calibBeams)
    {
        state.drawer = drawer.get();
        state.imageWidth = calibWidth;
        state.imageHeight = calibHeight;
        state.extendedProperties = &ext;
        state.amplitudeMin = 0;
        state.amplitudeMax = 16376;
        state.lastBeam = calibBeams - 1;
        state.envelopeShown = true;
        state.envelopeMax.fill(0, calibBeams);
        state.traceCallback = &drawCurveSegments;
        state.pixelMap.resize(32753);
        const double rows = double(calibHeight - 1) / 16376.0;
        for (int a = 0; a < state.pixelMap.size(); ++a)
            state.pixelMap[a] = int((16375 - a) * rows);
        state.indexMap.resize(calibBeams);
        for (int i = 0; i < calibBeams; ++i)
            state.indexMap[i] = int(i * double(calibWidth - 1) / (calibBeams - 1));
        ext.referenceLevel = 13101;
        ext.toleranceLevels = 1638;
        ext.referenceAmplitude = 3275.0f;
        dims.rectifiedSignal = true;
        for (int i = 0; i < calibBeams; ++i)
            values[i] = short(4000 + (i * 97) % 9000);
        for (int i = 0; i < calibBeams; ++i)
            line.append(QPoint(state.indexMap.at(i), state.pixelMap.at(values.at(i))));
    }

    // The view's chain for one line.
    void drawLine()
    {
        static const DrawCallback chain[] = {&updateEnvelopeCallback, &clearDrawerCallback, &setCurvePenCallback,
                                             &drawCurveSegments,      &drawTcgLevelLines,   &drawEnvelopeCallback};
        const void* data = values.data();
        int count = calibBeams;
        for (DrawCallback step : chain)
            step(&dims, &state, data, count, &data, &count, nullptr);
    }

    // The yardstick: the clear, then the polyline and four level lines with one painter.
    void drawPlainly()
    {
        drawer->lock();
        QImage* image = drawer->h2dImage();
        image->fill(Qt::black);
        QPainter painter(image);
        painter.setPen(QColor(0, 255, 0));
        painter.drawPolyline(line);
        for (int y : {100, 200, 300, 400})
            painter.drawLine(0, y, calibWidth - 1, y);
        drawer->unlock();
    }

    QWidget widget;
    std::unique_ptr<H2dDrawer> drawer;
    ViewDataDims dims;
    ExtendedProperties ext;
    ViewState state;
    QVector<short> values;
    QPolygon line;
};

QVector<zor::view::BeamLine> calibBenchBeams()
{
    QVector<zor::view::BeamLine> beams;
    for (int i = 0; i < calibBeams; ++i) {
        const double angle = (35.0 + i * 35.0 / calibBeams) * M_PI / 180.0;
        beams.append({QPointF(i * 0.1, 0.0), QPointF(i * 0.1 + 100.0 * std::sin(angle), 100.0 * std::cos(angle))});
    }
    return beams;
}

// The same lists as a plain loop builds them, from each beam's first and last bucket.
QList<zor::datasource::BucketStripe> plainStripes(const QVector<int>& first, const QVector<int>& last)
{
    QList<zor::datasource::BucketStripe> stripes;
    for (int i = 0; i < first.size(); ++i) {
        stripes.append(zor::datasource::BucketStripe());
        for (int j = first.at(i); j <= last.at(i); ++j)
            stripes.last().append(quint32(i) * calibBuckets + quint32(j));
    }
    return stripes;
}

// Both in turn over the same input, the fastest of each reported and their ratio.
template <class Measured, class Yardstick>
void pairOf(benchmark::State& run, Measured measured, Yardstick yardstick)
{
    double best = 1e30;
    double bestYardstick = 1e30;
    for (auto _ : run) {
        QElapsedTimer timer;
        timer.start();
        yardstick();
        bestYardstick = std::min(bestYardstick, double(timer.nsecsElapsed()));
        timer.restart();
        measured();
        best = std::min(best, double(timer.nsecsElapsed()));
    }
    run.counters["us"] = best / 1000.0;
    run.counters["yardstick_us"] = bestYardstick / 1000.0;
    run.counters["x_yardstick"] = best / bestYardstick;
}

void tcgLineAgainstOnePainter(benchmark::State& run)
{
    static CalibBenchTcg view;
    pairOf(
        run, [] { view.drawLine(); }, [] { view.drawPlainly(); });
}

void zoneStripesAgainstPlainLoop(benchmark::State& run)
{
    const QVector<zor::view::BeamLine> beams = calibBenchBeams();
    zor::view::CalibrationZone zone;
    zone.referenceType = 2;
    zone.kind = 1;
    zone.start = 5.0;
    zone.range = 60.0;
    zone.lastBeam = calibBeams - 1;
    const QList<zor::datasource::BucketStripe> stripes = zor::view::calibrationZoneStripes(beams, calibBuckets, zone);
    QVector<int> first;
    QVector<int> last;
    for (int i = 0; i < stripes.size(); ++i) {
        first.append(int(stripes.at(i).first() - quint32(i) * calibBuckets));
        last.append(int(stripes.at(i).last() - quint32(i) * calibBuckets));
    }
    pairOf(
        run, [&] { benchmark::DoNotOptimize(zor::view::calibrationZoneStripes(beams, calibBuckets, zone)); },
        [&] { benchmark::DoNotOptimize(plainStripes(first, last)); });
}

} // namespace

BENCHMARK(tcgLineAgainstOnePainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(zoneStripesAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
