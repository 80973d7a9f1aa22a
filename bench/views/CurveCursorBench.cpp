// The DAC cursor on an A-scan of 4,096 samples with two sub-levels: its peak and flank search beside a plain loop
// computing the same thresholds and ratios plus one Transaction writing what the cursor records of the peak and the
// flank; its geometry rebuild into 800 pixels beside converting the same values of its three levels to pixels once
// (the A-scan's dataToPixel).
#include "kit/YardstickRatio.h"
#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DACCurveList.h"
#include "config/curve/SizingCurve.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "datasource/slice/SliceList.h"
#include "param/Transaction.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/curve/HCurveCursorDac.h"
#include "views/process/Roundings.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace zor;

namespace {

const int curveBenchWidth = 800;
const int curveBenchHeight = 600;
const int curveBenchSamples = 4096;

config::Scan& benchScan()
{
    param::Transaction guard;
    return *views::bench::benchFile().config().scans()[0u];
}

// The DAC on with two sub-levels, the scan long enough for 4,096 samples, one curve over all of them.
void prepareScan()
{
    param::Transaction guard;
    config::Scan& scan = benchScan();
    scan.dacOrTcgSelection.setValue(config::Scan::CurveTypeValue(enums::Scan::CurveType::DAC));
    scan.signalRectification.setValue(config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::FULL));
    scan.dacActive.setValue(BaseType<bool>(true));
    scan.startPath.setValue(datatype::TravelLength(0));
    guard.validateAndCommitOrCancel();
    // The shortest range of whole 10 mm that gives the samples.
    for (double range = 100; range <= 5000; range += 10) {
        param::Transaction rangeGuard;
        scan.rangePath.setValue(datatype::TravelLength(range));
        rangeGuard.validateAndCommitOrCancel();
        if (int(scan.bucketsPerBeam.get().value()) >= curveBenchSamples)
            break;
    }
    {
        param::Transaction levelGuard;
        scan.dacNbrSubdac.setValue(BaseType<unsigned>(2u));
        levelGuard.validateAndCommitOrCancel();
    }
    param::Transaction curveGuard;
    config::DACCurveList& list = scan.dacCurveList;
    list.clear();
    list.update();
    const QSharedPointer<CurveProxy> entry = list.curveForEdit(0);
    for (int i = 0; i <= 8; ++i)
        entry->curve->addPoint(10.0 * i, i * (curveBenchSamples - 1) / 8, 90.0 - 8.0 * i);
    curveGuard.validateAndCommitOrCancel();
}

// An A-scan of the bench file that draws without a session playing.
class CurveBenchAScan : public HAScan
{
public:
    CurveBenchAScan()
        : HAScan(QStringLiteral("bench"), views::bench::benchFirstScan(), QString())
    {
        mUserState = 1;
    }
};

struct CurveBenchSetup
{
    CurveBenchSetup()
    {
        prepareScan();
        host.resize(curveBenchWidth, curveBenchHeight);
        view.setWidget(&host);
        view.resumeDrawing();
        view.resize(curveBenchWidth, curveBenchHeight, &host);
        dac = dynamic_cast<HCurveCursorDac*>(
            view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(view.cursorManager().addDacCursor())));
        datasource::Slice slice = datasource::Slice::owning(curveBenchSamples, 0);
        for (int s = 0; s < curveBenchSamples; ++s)
            slice.setSample(quint32(s), qint16((s * 37) % 12000));
        slices.slices.append(slice);
        param::Transaction guard;
        samples = int(benchScan().bucketsPerBeam.get().value());
        curve = benchScan().dacCurveList.sizingCurve(0).dynamicCast<SizingCurve>();
        curve->computeSubCurves();
    }
    ~CurveBenchSetup() { view.setWidget(nullptr); }

    QWidget host;
    CurveBenchAScan view;
    HCurveCursorDac* dac = nullptr;
    datasource::SliceList slices;
    QSharedPointer<SizingCurve> curve;
    int samples = 0;
};

void dacPeakSearchOf4096Samples(benchmark::State& state)
{
    CurveBenchSetup setup;
    if (!setup.dac || setup.samples < curveBenchSamples) {
        state.SkipWithError("no DAC cursor on 4,096 samples");
        return;
    }
    const int extractor = 1;
    const int cumulator = 2;
    // The same curve read as plain arrays: the main curve and the lowest level.
    std::vector<double> main(static_cast<size_t>(curveBenchSamples));
    std::vector<double> lowest(static_cast<size_t>(curveBenchSamples));
    {
        param::Transaction guard;
        for (int s = 0; s < curveBenchSamples; ++s) {
            main[size_t(s)] = setup.curve->sampleValue(s);
            lowest[size_t(s)] = std::min(setup.curve->subCurveValue(0, s), setup.curve->subCurveValue(1, s));
        }
    }
    const datasource::Slice& slice = setup.slices.slices.first();
    auto& gate = static_cast<session::Gate&>(*views::bench::benchSession().cursorByName(setup.dac->name()));
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        setup.dac->calculatePeaks(setup.slices, extractor, cumulator);
    ratio.report("plainLoopAndTransaction", [&] {
        double best = 0.0;
        int peak = 0;
        int flank = 0;
        int start = 0;
        bool inside = false;
        for (int s = 0; s < curveBenchSamples - 1; ++s) {
            const int x = slice.at(quint32(s));
            const double m = main[size_t(s)];
            if (m <= 0.0 || x < nearestHalfUp(lowest[size_t(s)] * 32752.0 * 0.005)) {
                inside = false;
                continue;
            }
            if (!inside)
                start = s;
            const double r = x / m;
            if (r > best) {
                best = r;
                peak = s;
                flank = start;
            }
            inside = true;
        }
        // What the cursor records of both: place, encoder position, amplitude, and the peak's found flag and
        // percent of the curve.
        param::Transaction guard;
        gate.rawPeakFound.setValue(BaseType<bool>(true));
        gate.rawPeak.calculateFromUTPos(peak, 0);
        gate.rawPeak.setEncoderPosition(0.0, 0.0);
        gate.rawPeak.amplitudeLeaf().setValue(datatype::Amplitude(slice.at(quint32(peak)) * 200.0 / 32752.0));
        gate.rawPeak.refAmplitude.setValue(datatype::Percent(best * 200.0 / 32752.0 * 100.0));
        gate.rawFlank.calculateFromUTPos(flank, 0);
        gate.rawFlank.setEncoderPosition(0.0, 0.0);
        gate.rawFlank.amplitudeLeaf().setValue(datatype::Amplitude(slice.at(quint32(flank)) * 200.0 / 32752.0));
        benchmark::DoNotOptimize(best);
    });
}

void dacGeometryInto800Pixels(benchmark::State& state)
{
    CurveBenchSetup setup;
    if (!setup.dac || setup.samples < curveBenchSamples) {
        state.SkipWithError("no DAC cursor on 4,096 samples");
        return;
    }
    // The values the rebuild places: the main curve and both sub-levels at every sample.
    std::vector<int> values;
    {
        param::Transaction guard;
        const double scale = setup.view.viewState().amplitudeMax * 0.01;
        for (int level = -1; level < 2; ++level) {
            for (int s = 0; s < curveBenchSamples; ++s) {
                const double v = level < 0 ? setup.curve->sampleValue(s) : setup.curve->subCurveValue(level, s);
                if (v >= 0.0)
                    values.push_back(int(v * scale));
            }
        }
    }
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        setup.dac->setPosFromData();
    ratio.report("dataToPixelOnce", [&] {
        QPoint last;
        int s = 0;
        for (int value : values) {
            last = setup.view.dataToScreen(value, s, false);
            s = s + 1 == curveBenchSamples ? 0 : s + 1;
        }
        benchmark::DoNotOptimize(last);
    });
}

BENCHMARK(dacPeakSearchOf4096Samples)->Unit(benchmark::kMicrosecond);
BENCHMARK(dacGeometryInto800Pixels)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
