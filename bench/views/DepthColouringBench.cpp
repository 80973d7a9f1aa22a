// The depth C-scan colouring of a stripe list (a C-scan or merged C-scan in its depth display), per pixel, beside the
// bare remap of the same pixels: 300 slices of 400 samples on an 800 x 600 picture, one sample in 64 without data,
// on a linear scan, the only kind it colours.
#include "kit/YardstickRatio.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "views/StripeListBenchView.h"
#include "views/ViewsBenchEnvironment.h"

#include <benchmark/benchmark.h>

using namespace zor;

namespace {

const int depthBenchWidth = 800;
const int depthBenchHeight = 600;
const int depthBenchSlices = 300;
const int depthBenchStripe = 400;

// The picture's state over slices whose gates lie a little further apart each sample.
struct DepthBenchView : views::bench::StripeListBenchView
{
    DepthBenchView()
        : StripeListBenchView(depthBenchWidth, depthBenchHeight, depthBenchSlices, depthBenchStripe, [](int s, int k) {
            return (s + k) % 64 == 0 ? qint16(32753) : qint16((s * 97 + k) % 30000);
        })
    {
        {
            param::Transaction guard;
            file = new config::File(config::FileList::instance(), QStringLiteral("depthBench"),
                                    QStringLiteral("arvixplus"));
            file->config().probes().addNamedChild(QStringLiteral("probe1"), QStringLiteral("config::Probe1d"));
            file->config().scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::LScan"));
            guard.validateAndCommitOrCancel();
        }
        dims.fileKey = QStringLiteral("depthBench");
        dims.scanId = QStringLiteral("scan1");
        for (datasource::Slice& slice : list.slices) {
            datasource::SliceData& d = slice.data();
            d.referenceGatePositions.resize(depthBenchStripe);
            d.dataGatePositions.resize(depthBenchStripe);
            for (int k = 0; k < depthBenchStripe; ++k)
                d.dataGatePositions[k] = k % 200;
        }
    }
    ~DepthBenchView()
    {
        param::Transaction guard;
        config::FileList::instance()->removeChild(file);
    }

    config::File* file = nullptr;
};

void plainDepthRemap(benchmark::State& run)
{
    DepthBenchView view;
    for (auto _ : run)
        view.remapPlainly(depthBenchWidth * depthBenchHeight);
}

void stripeListDepthCScanColouring(benchmark::State& run)
{
    DepthBenchView view;
    const void* out = nullptr;
    int outCount = 0;
    bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        colorAndDrawStripeListDepthCScan16Bits(&view.dims, &view.state, &view.list, 0, &out, &outCount, nullptr);
        benchmark::DoNotOptimize(out);
    }
    ratio.report("plainDepthRemap", [&] { view.remapPlainly(depthBenchWidth * depthBenchHeight); });
}

BENCHMARK(plainDepthRemap)->Unit(benchmark::kMicrosecond);
BENCHMARK(stripeListDepthCScanColouring)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
