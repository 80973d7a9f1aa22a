// A box over a 300 x 512 end-view slice list, and a box over a sectorial frame of 128 beams x 1,024 samples, each
// beside a plain two-pass loop over the same samples with one Transaction writing the box's 13 leaves.
#include "kit/YardstickRatio.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "sample/SampleMaker.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/PixelBenchView.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/draw/box/HBox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace zor;

namespace {

// 300 slices of 512 samples give 153,600 samples for each pass.
const int boxBenchSlices = 300;
const int boxBenchSamples = 512;

// An HBox that can be driven without user input. Minimize is empty, so a call to it leaves the
// measured box as it is.
class BenchBox : public HBox
{
public:
    explicit BenchBox(HView* view)
        : HBox(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::BOX, false)
    {}
    void Minimize() override {}
};

// Builds a box in a view, stretches its session cursor over the data and fills the slices with a
// fixed pattern. The box works on the view held here, so the setup must outlive every use of the
// box.
struct BoxBenchSetup
{
    BoxBenchSetup()
    {
        box = new BenchBox(&view);
        // The cursor is looked up below by the box's name, so the box is handed to the cursor
        // manager first.
        view.cursorManager().initCursor(box);
        {
            param::Transaction guard;
            session::Cursor* cursor = views::bench::benchSession().cursorByName(box->name());
            float vMin = 0.0f;
            float vMax = 0.0f;
            box->verticalLimits(vMin, vMax);
            cursor->point[0u]->setScanFrame(0);
            // The two limits may come in either order, so the smaller goes to point 0 and the
            // larger to point 3.
            cursor->point[0u]->setScanCoordinate(2, std::min(vMin, vMax));
            // 1 << 20 is 1,048,576, far past the 300 slices, so the corners enclose all of them.
            cursor->point[3u]->setScanFrame(1 << 20);
            cursor->point[3u]->setScanCoordinate(2, std::max(vMin, vMax));
        }
        for (int k = 0; k < boxBenchSlices; ++k) {
            datasource::Slice slice = datasource::Slice::owning(boxBenchSamples, 0);
            // A fixed pattern, so every run sees the same amplitudes from 0 to 15,999. For
            // example, slice 299, sample 511 is (39,169 + 18,907) % 16,000 = 10,076.
            for (int i = 0; i < boxBenchSamples; ++i)
                slice.setSample(quint32(i), hcl::Bucket((k * 131 + i * 37) % 16000));
            slices.slices.append(slice);
        }
    }

    views::bench::PixelBenchView view{16, 800, 600};
    BenchBox* box = nullptr;
    datasource::SliceList slices;
};

// Sum, extremes, bonded count, then the variance over the same samples, and the 13 leaves in one Transaction.
void plainTwoPassLoop(const datasource::SliceList& slices, session::Box* box)
{
    double sum = 0.0;
    int count = 0;
    int bonded = 0;
    int maxRaw = 0;
    // Starts at 65,536, above every value the setups fill in, so the first sample kept replaces
    // it.
    int minRaw = 1 << 16;
    for (const datasource::Slice& slice : qAsConst(slices.slices)) {
        const hcl::Bucket* samples = slice.samples();
        for (quint32 i = 0; i < slice.count(); ++i) {
            // The sign is dropped before the comparison, so the limit applies to the magnitude. A
            // sample above it stays out of the sum, the count and the extremes.
            const int raw = std::abs(int(samples[i]));
            if (raw > HBox::markerLimit)
                continue;
            const double a = raw * HBox::amplitudeOfRaw;
            sum += a;
            ++count;
            // The comparison adds 1 or 0, which counts the samples at 50 or below.
            bonded += a <= 50.0;
            maxRaw = std::max(maxRaw, raw);
            minRaw = std::min(minRaw, raw);
        }
    }
    // With no sample kept, the divisor is 1 and the mean is 0 instead of a division by zero.
    const double mean = sum / std::max(count, 1);
    double variance = 0.0;
    int zone = 0;
    // A second pass is needed because the mean and the peak are known only after the first.
    for (const datasource::Slice& slice : qAsConst(slices.slices)) {
        const hcl::Bucket* samples = slice.samples();
        for (quint32 i = 0; i < slice.count(); ++i) {
            const double a = int(samples[i]) * HBox::amplitudeOfRaw;
            variance += (a - mean) * (a - mean);
            // Counts the samples at half the peak or more. The half is an integer division: a peak
            // of 15,999 gives a threshold of 7,999.
            zone += std::abs(int(samples[i])) >= maxRaw / 2;
        }
    }
    // Opened after both passes, so it covers only the writing of the results.
    param::Transaction guard;
    box->invalidateResults();
    box->boxMaxValue.setValue(datatype::Amplitude(maxRaw * HBox::amplitudeOfRaw));
    box->boxMinValue.setValue(datatype::Amplitude(minRaw * HBox::amplitudeOfRaw));
    box->boxMeanValue.setValue(datatype::Amplitude(mean));
    box->boxStandardDeviation.setValue(datatype::Amplitude(std::sqrt(variance / std::max(count, 1))));
    box->boxBondingRatio.setValue(datatype::Percent(100.0 * bonded / std::max(count, 1)));
    box->boxMaxRefDbValue.setValue(datatype::Gain(1.0));
    box->dbDropArea.setValue(datatype::Area(zone));
    box->setDropZone(QPointF(1.0, 2.0), QPointF(3.0, 4.0));
    benchmark::DoNotOptimize(zone);
}

void boxStatisticsOnAnEndViewSliceList(benchmark::State& state)
{
    BoxBenchSetup setup;
    BoxStats stats;
    DefectStats defect;
    // One call before the clock starts. It fills stats, whose count becomes the counter
    // samplesInBox.
    setup.box->calculateCartesianStats(setup.slices, stats, defect, 1);
    // The session's side of the same box, whose result leaves the yardstick writes.
    session::Box* box = dynamic_cast<session::Box*>(views::bench::benchSession().cursorByName(setup.box->name()));
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        setup.box->calculatePeaks(setup.slices, 1, 2);
    state.counters["samplesInBox"] = stats.count;
    // Takes the benchmark's elapsed time first, then times the plain loop, so heavy work must not
    // be put between the measured loop and this call.
    ratio.report("plainTwoPassLoop", [&] { plainTwoPassLoop(setup.slices, box); });
}

// 128 beams of 1,024 samples make a frame of 131,072 samples.
const int sectorialBenchBeams = 128;
const int sectorialBenchSamples = 1024;

// The bench file's scan made the sample's sectorial scan with 128 beams (40 to 71.75 degrees by 0.25), once.
bool makeTheSectorialScan(QString& why)
{
    // The benchmark library may call the benchmark function several times with growing iteration
    // counts. The static does the work once and keeps its outcome: an empty string for success,
    // otherwise the reason, which later calls return without trying again.
    static QString failure = [] {
        try {
            config::Config& config = views::bench::benchFile().config();
            sample::SampleMaker::configure(config);
            param::Transaction guard;
            // The cast is unchecked and relies on the first scan being an SScan once the sample
            // configuration is applied.
            auto* scan = static_cast<config::SScan*>(config.scans()[0]);
            // 128 beams have 127 gaps between them, and 127 * 0.25 adds 31.75 to the start angle
            // of 40.
            scan->stopAngleUser.setValue(datatype::Angle(40.0 + 0.25 * (sectorialBenchBeams - 1)));
            scan->angularResolution.setValue(datatype::Angle(0.25));
            if (!guard.validateAndCommitOrCancel())
                return QStringLiteral("the 128-beam fan was refused");
            // The wider fan sub-samples: the range grows until the buckets are 1,024 again.
            param::Transaction rangeGuard;
            // The step by which the range shrinks, a quarter of velocity * 1,000,000 / (2 *
            // frequency). With 5,900 and 100,000,000 it is 29.5 / 4 = 7.375.
            const double unit =
                scan->velocity.get().value() * 1000000.0 / (2.0 * scan->acquisitionFreq.get().value()) / 4.0;
            // The limit of 256 ends the search even if it never settles; the check after the
            // commit then reports the count reached.
            for (int attempt = 0; attempt < 256; ++attempt) {
                const int buckets = int(scan->bucketsPerBeam.get().value());
                if (buckets == sectorialBenchSamples)
                    break;
                const double range = scan->rangePath.get().value();
                // Too few buckets scale the range in proportion: 800 buckets multiply it by 1,024
                // / 800 = 1.28. Too many take off one small step, so the search comes back down
                // slowly. The max avoids dividing by zero buckets.
                scan->rangePath.setValue(datatype::TravelLength(
                    buckets < sectorialBenchSamples ? range * sectorialBenchSamples / std::max(buckets, 1)
                                                    : range - unit));
            }
            if (!rangeGuard.validateAndCommitOrCancel())
                return QStringLiteral("the range of 1,024 buckets was refused");
            param::Transaction check;
            // Read again after both commits, because the range was changed after the beams were
            // set.
            if (int(scan->beamQty.get().value()) != sectorialBenchBeams ||
                int(scan->bucketsPerBeam.get().value()) != sectorialBenchSamples)
                return QStringLiteral("the scan has %1 beams of %2 samples")
                    .arg(scan->beamQty.get().value())
                    .arg(scan->bucketsPerBeam.get().value());
        } catch (const Exception& e) {
            // Turned into a reason here. An exception that left the initializer would leave the
            // static unset, and the next call would run it all again.
            return e.message();
        }
        return QString();
    }();
    why = failure;
    return failure.isEmpty();
}

// The whole fan in the box: every sample of the frame is walked.
struct SectorialBenchSetup
{
    SectorialBenchSetup()
    {
        box = new BenchBox(&view);
        view.cursorManager().initCursor(box);
        {
            param::Transaction guard;
            session::Cursor* cursor = views::bench::benchSession().cursorByName(box->name());
            const QVector<config::Scan::InterExitPoint> exits = cursor->scan()->interExitPointList.get();
            // The extremes start at 0, so the box includes the origin as well as both end points
            // of every beam.
            double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
            for (const config::Scan::InterExitPoint& e : exits) {
                for (const math::Point3d& p : {e.startPoint, e.stopPoint}) {
                    minX = std::min(minX, p.x());
                    maxX = std::max(maxX, p.x());
                    minZ = std::min(minZ, p.z());
                    maxZ = std::max(maxZ, p.z());
                }
            }
            // A margin of 1 on each side keeps the outermost points inside: an extent of -5 to 60
            // gives a box from -6 to 61.
            cursor->point[0u]->setScanCoordinate(0, minX - 1.0);
            cursor->point[0u]->setScanCoordinate(2, minZ - 1.0);
            cursor->point[3u]->setScanCoordinate(0, maxX + 1.0);
            cursor->point[3u]->setScanCoordinate(2, maxZ + 1.0);
            guard.validateAndCommitOrCancel();
        }
        // The whole frame is one slice, unlike the end view with its 300.
        datasource::Slice slice = datasource::Slice::owning(sectorialBenchBeams * sectorialBenchSamples, 0);
        for (int i = 0; i < sectorialBenchBeams * sectorialBenchSamples; ++i)
            slice.setSample(quint32(i), hcl::Bucket((i * 37) % 16000));
        slices.slices.append(slice);
    }

    views::bench::PixelBenchView view{0, 800, 600};
    BenchBox* box = nullptr;
    datasource::SliceList slices;
};

void boxStatisticsOnASectorialFrame(benchmark::State& state)
{
    QString why;
    // Changes the scan of the shared bench file, and nothing here sets it back.
    if (!makeTheSectorialScan(why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    SectorialBenchSetup setup;
    BoxStats stats;
    DefectStats defect;
    setup.box->calculateSectorialStats(setup.slices, stats, defect);
    // The plain loop walks every sample of the frame. If the box covered fewer, the ratio would
    // compare different amounts of work, so the run is skipped.
    if (stats.count != sectorialBenchBeams * sectorialBenchSamples) {
        state.SkipWithError(("the box walked " + std::to_string(stats.count) + " samples").c_str());
        return;
    }
    session::Box* box = dynamic_cast<session::Box*>(views::bench::benchSession().cursorByName(setup.box->name()));
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        setup.box->calculatePeaks(setup.slices, 0, 2);
    state.counters["samplesInBox"] = stats.count;
    ratio.report("plainTwoPassLoop", [&] { plainTwoPassLoop(setup.slices, box); });
}

} // namespace

// Registered first, and benchmarks run in that order by default, so this one runs before the
// sectorial one reconfigures the scan.
BENCHMARK(boxStatisticsOnAnEndViewSliceList)->Unit(benchmark::kMicrosecond);
BENCHMARK(boxStatisticsOnASectorialFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
