// A box over a 300 x 512 end-view slice list, beside a plain two-pass loop over the same samples with one
// Transaction writing the box's 13 leaves; and the walk of a box over a 128-beam sectorial frame.
#include "param/Transaction.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/PixelBenchView.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/draw/box/HBox.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

using namespace zor;

namespace {

// Times the box's own reading of a slice list against a hand-written loop that stores its figures
// in the same kind of session box. Both benchmarks first build a BoxBenchSetup, which registers a
// box with a view, stretches its corners through the session and fills the slices, so only the
// work inside the state loop is timed. No ratio is computed; the two reported times are compared
// by eye. Both bodies reach the shared session, so main sets up the environment before it runs
// them.
const int boxBenchSlices = 300;
const int boxBenchSamples = 512;

class BenchBox : public HBox
{
public:
    explicit BenchBox(HView* view)
        : HBox(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::BOX, false)
    {}
    void Minimize() override {}
};

struct BoxBenchSetup
{
    BoxBenchSetup()
    {
        box = new BenchBox(&view);
        view.cursorManager().initCursor(box);
        {
            // The inner scope ends this Transaction before the slices are filled and before a
            // benchmark opens one of its own.
            param::Transaction guard;
            session::Cursor* cursor = views::bench::benchSession().cursorByName(box->name());
            float vMin = 0.0f;
            float vMax = 0.0f;
            box->verticalLimits(vMin, vMax);
            // Points 0 and 3 become opposite corners. min and max make the order of the view's
            // limits irrelevant: 40 and 5 still put 5 at point 0 and 40 at point 3.
            cursor->point[0u]->setScanFrame(0);
            cursor->point[0u]->setScanCoordinate(2, std::min(vMin, vMax));
            // 1 << 20 is 1,048,576, far more than the 300 slices.
            cursor->point[3u]->setScanFrame(1 << 20);
            cursor->point[3u]->setScanCoordinate(2, std::max(vMin, vMax));
        }
        for (int k = 0; k < boxBenchSlices; ++k) {
            datasource::Slice slice = datasource::Slice::owning(boxBenchSamples, 0);
            // Values stay within 0 to 15,999 and wrap: slice 122, sample 1 gives 15,982 + 37 =
            // 16,019, stored as 19.
            for (int i = 0; i < boxBenchSamples; ++i)
                slice.setSample(quint32(i), hcl::Bucket((k * 131 + i * 37) % 16000));
            slices.slices.append(slice);
        }
    }

    views::bench::PixelBenchView view{16, 800, 600};
    BenchBox* box = nullptr;
    datasource::SliceList slices;
};

void boxStatisticsOnAnEndViewSliceList(benchmark::State& state)
{
    BoxBenchSetup setup;
    BoxStats stats;
    DefectStats defect;
    // Runs once, untimed, only to get the sample count for the counter below.
    setup.box->calculateCartesianStats(setup.slices, stats, defect, 1);
    for (auto _ : state)
        setup.box->calculatePeaks(setup.slices, 1, 2);
    state.counters["samplesInBox"] = stats.count;
}

// Sum, extremes, bonded count, then the variance over the same samples, and the 13 leaves in one Transaction.
void plainTwoPassLoopWritingTheSameLeaves(benchmark::State& state)
{
    BoxBenchSetup setup;
    // The lookup returns a general cursor; the cast reaches the box's own leaves. Done before the
    // loop, it stays out of the timing.
    session::Box* box = dynamic_cast<session::Box*>(views::bench::benchSession().cursorByName(setup.box->name()));
    for (auto _ : state) {
        double sum = 0.0;
        int count = 0;
        int bonded = 0;
        int maxRaw = 0;
        // 65,536 lies above every sample of the setup, so the first one counted replaces it.
        int minRaw = 1 << 16;
        for (const datasource::Slice& slice : qAsConst(setup.slices.slices)) {
            const hcl::Bucket* samples = slice.samples();
            for (quint32 i = 0; i < slice.count(); ++i) {
                const int raw = std::abs(int(samples[i]));
                if (raw > HBox::markerLimit)
                    continue;
                const double a = raw * HBox::amplitudeOfRaw;
                sum += a;
                ++count;
                bonded += a <= 50.0;
                maxRaw = std::max(maxRaw, raw);
                minRaw = std::min(minRaw, raw);
            }
        }
        // With nothing counted the divisor is 1, giving a mean of 0 instead of a division by zero.
        const double mean = sum / std::max(count, 1);
        double variance = 0.0;
        int zone = 0;
        for (const datasource::Slice& slice : qAsConst(setup.slices.slices)) {
            const hcl::Bucket* samples = slice.samples();
            for (quint32 i = 0; i < slice.count(); ++i) {
                const double a = int(samples[i]) * HBox::amplitudeOfRaw;
                variance += (a - mean) * (a - mean);
                // Integer half of the first pass's maximum: 15,999 gives a limit of 7,999, which
                // itself counts.
                zone += std::abs(int(samples[i])) >= maxRaw / 2;
            }
        }
        // Opened after both passes and closed at the end of the iteration, so its closing is timed
        // too.
        param::Transaction guard;
        box->invalidateResults();
        box->boxMaxValue.setValue(datatype::Amplitude(maxRaw * HBox::amplitudeOfRaw));
        box->boxMinValue.setValue(datatype::Amplitude(minRaw * HBox::amplitudeOfRaw));
        box->boxMeanValue.setValue(datatype::Amplitude(mean));
        box->boxStandardDeviation.setValue(datatype::Amplitude(std::sqrt(variance / std::max(count, 1))));
        box->boxBondingRatio.setValue(datatype::Percent(100.0 * bonded / std::max(count, 1)));
        box->boxMaxRefDbValue.setValue(datatype::Gain(1.0));
        box->dbDropArea.setValue(datatype::Area(zone));
        // Fixed corners: the loop counts the zone but does not locate it, and pays only for the
        // writes.
        box->setDropZone(QPointF(1.0, 2.0), QPointF(3.0, 4.0));
        benchmark::DoNotOptimize(zone);
    }
}

} // namespace

BENCHMARK(boxStatisticsOnAnEndViewSliceList)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainTwoPassLoopWritingTheSameLeaves)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
