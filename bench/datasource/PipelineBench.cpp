// The pipeline's per-frame work on emulated frames of 31 beams x 1024 samples, each beside a plain loop over the
// same bytes. The frames lie in a ring of 1,000 (64 MB), so that neither side profits from a frame left in the
// cache by the previous iteration. The top view runs on two threads: both of its sides are timed by the clock.
#include "kit/RatioReporter.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "hcl/EmuFrameBuilder.h"
#include "hcl/FrameData.h"
#include "hcl/SampleFile.h"
#include "hcl/ScanHeader.h"
#include "hcl/ScanRecord.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace zor::datasource;
using zor::hcl::Bucket;

constexpr quint32 beamQty = 31;
constexpr quint32 sampleQty = 1024;
constexpr int ringSize = 1000;
constexpr double gainDb = 6.0;

// The same size allocates the buffers and bounds the build in Ring, so the two agree. The beam and
// sample counts here must also match the scan configured there.
quint64 frameBytes()
{
    return zor::hcl::ScanHeader::blockSize(beamQty, sampleQty, 0);
}

// The emulator's frames, built once for the whole run.
class Ring
{
public:
    // Built on the first call, which comes from requireFrames ahead of a timed loop, so the cost
    // of filling 1,000 frames falls outside the measurements.
    static Ring& instance()
    {
        static Ring ring;
        return ring;
    }
    // The constructor leaves the list empty when the sample file can't be opened. next() must not
    // run then, as its modulo would divide by zero.
    bool isValid() const { return !frames.empty(); }
    zor::hcl::FrameData next()
    {
        // The index moves before it is used: the first frame handed out is number 1, and after
        // number 999 comes (999 + 1) % 1000 = 0. The position carries on from one benchmark to the
        // next, since they share the ring.
        current = (current + 1) % frames.size();
        return zor::hcl::FrameData(frames[current]);
    }
    // Steps over the scan header and the 31 beam headers to the first sample. It relies on a frame
    // of a single scan whose beams lie one after the other, so that sample k of beam b is at b *
    // 1024 + k.
    const Bucket* samples(const zor::hcl::FrameData& frame) const
    {
        return reinterpret_cast<const Bucket*>(frame.data() + zor::hcl::ScanHeader::size +
                                               zor::hcl::ScanHeader::beamHeaderSize * beamQty);
    }

private:
    Ring()
    {
        zor::hcl::SampleFile samples;
        if (!samples.openPath(QStringLiteral(ZOR_HCL_SAMPLE_FILE)))
            return;
        std::vector<zor::hcl::ScanRecord> scans(1);
        scans[0].base.beams = QVector<zor::hcl::BeamConfig>(beamQty);
        scans[0].base.sampleCount = sampleQty;
        zor::hcl::EmuFrameBuilder::Frame frame;
        // Number and scan position differ from frame to frame: frame 999 stands at position
        // 99,900, and the next one after the wrap is back at 0.
        for (int i = 0; i < ringSize; ++i) {
            QByteArray bytes(int(frameBytes()), '\0');
            frame.number = quint64(i);
            frame.scanPosition = i * 100;
            zor::hcl::EmuFrameBuilder::build(reinterpret_cast<uchar*>(bytes.data()), frameBytes(), scans, samples,
                                             frame);
            frames.push_back(bytes);
        }
    }

    std::vector<QByteArray> frames;
    size_t current = 0;
};

ExtractorGate gate(quint32 start, quint32 end, Bucket threshold, quint32 detection)
{
    ExtractorGate g;
    g.enabled = true;
    g.start = start;
    g.end = end;
    g.threshold = threshold;
    g.detection = detection;
    return g;
}

// Shared by the C-scan, top view and A-scan pipelines; the last two add their stripes or beam
// index to it. The windows 0 to 300 and 300 to 900 meet in sample 300, and the C-scan yardstick
// repeats these bounds as literals, so a change here has to be made there too.
ExtractorSettings groupSettings()
{
    ExtractorSettings s;
    s.beamCount = beamQty;
    s.dataSize = beamQty * sampleQty;
    s.softGain = gainDb;
    s.referenceGate = gate(0, 300, 2000, ExtractorGate::Flank);
    s.dataGate = gate(300, 900, 0, ExtractorGate::Peak);
    return s;
}

TransformerSettings gainSettings()
{
    // Gain and limits have to equal those in gained(), or the pipelines and their yardsticks would
    // do different arithmetic.
    TransformerSettings t;
    t.softGain = gainDb;
    t.clampMax = 32752;
    t.clampMin = -32752;
    return t;
}

Bucket gained(Bucket v, double factor)
{
    // Values beyond the limits pass through unscaled, so a code such as 32755 keeps its meaning.
    // Inside them the product is rounded and clamped: at 6 dB the factor is about 1.995, so 1000
    // becomes 1995, while 20000 would become 39905 and is held at 32752.
    if (v > 32752 || v < -32752)
        return v;
    return Bucket(qBound(-32752, qRound(v * factor), 32752));
}

void requireFrames(benchmark::State& state)
{
    // An error set before the timed loop makes the loop run no iterations, so callers can go on
    // without a return and still not reach next() on an empty ring.
    if (!Ring::instance().isValid())
        state.SkipWithError("no sample file");
}

// C-scan: one gated value per beam (two gates), soft gain, static cumulator of 1,000 slices.
void BM_CScanPipeline(benchmark::State& state)
{
    requireFrames(state);
    Ring& ring = Ring::instance();
    StepList steps;
    auto* extractor = new SpaceGatedZoneEnvelopeExtractor(nullptr, groupSettings());
    CumulatorSettings c;
    c.sliceCount = ringSize;
    auto* cumulator = new StaticCumulator(nullptr, c);
    steps.append(extractor);
    steps.append(new SoftGainTransformer(nullptr, gainSettings()));
    steps.append(cumulator);
    // The links are made once all three steps are in the list; from then on, feeding the extractor
    // drives the whole chain.
    steps.connectSteps();
    int lists = 0;
    QObject::connect(cumulator, qOverload<const SliceList&>(&AbstractStepQObject::output), [&lists] { ++lists; });
    for (auto _ : state) {
        extractor->input(ring.next());
        // Tested after each frame within the timed loop, so execute() counts towards the measured
        // time whenever the list has reached exactly 1,000 slices.
        if (cumulator->sliceList().slices.size() == ringSize)
            cumulator->execute();
    }
    benchmark::DoNotOptimize(lists);
    // A rate counter is divided by the elapsed time, which turns the iteration count into frames
    // per second, one frame per iteration.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The yardstick: the greatest sample of both windows of every beam, gained, kept in a preallocated picture.
void BM_CScanPlainWindowMaximum(benchmark::State& state)
{
    requireFrames(state);
    Ring& ring = Ring::instance();
    // Decibels of amplitude, hence the division by 20: 6 dB gives 10^0.3, about 1.995.
    const double factor = std::pow(10.0, gainDb / 20.0);
    // 1,000 rows of 31 beams with two values each, 62,000 in all, the two windows of a beam side
    // by side.
    std::vector<Bucket> picture(size_t(ringSize) * beamQty * 2);
    size_t row = 0;
    for (auto _ : state) {
        const Bucket* samples = ring.samples(ring.next());
        Bucket* out = picture.data() + row * beamQty * 2;
        for (quint32 b = 0; b < beamQty; ++b) {
            const Bucket* beam = samples + b * sampleQty;
            // The gate ends are inclusive, so the end pointers are 301 and 901. The comparison is
            // signed, not by magnitude. Gaining just the maximum gives the same value as gaining
            // every sample first, because gained() never reverses the order of two values.
            out[2 * b] = gained(*std::max_element(beam, beam + 301), factor);
            out[2 * b + 1] = gained(*std::max_element(beam + 300, beam + 901), factor);
        }
        row = (row + 1) % ringSize;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(picture.data());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

QList<BucketStripe> topViewStripes()
{
    // 400 stripes covering the group: each a run of depth positions over every beam.
    QList<BucketStripe> stripes;
    // Rounded up: (1024 + 399) / 400 = 3 depth positions per stripe. Stripes 0 to 340 therefore
    // hold 3 * 31 = 93 buckets each, stripe 341 is cut by qMin to position 1023 with 31 buckets,
    // and the last 58 stay empty.
    const quint32 depth = (sampleQty + 399) / 400;
    for (quint32 i = 0; i < 400; ++i) {
        BucketStripe stripe;
        // Indices follow the sample layout of the frame, beam after beam: stripe 1 lists 3, 4, 5,
        // then 1027, 1028, 1029, and so on, jumping a whole beam between runs.
        for (quint32 b = 0; b < beamQty; ++b)
            for (quint32 k = i * depth; k < qMin(sampleQty, (i + 1) * depth); ++k)
                stripe.append(b * sampleQty + k);
        stripes.append(stripe);
    }
    return stripes;
}

// Top view: the maximum of 400 stripes, half of them on the global thread pool.
void BM_TopViewSpaceEnvelope(benchmark::State& state)
{
    requireFrames(state);
    Ring& ring = Ring::instance();
    ExtractorSettings s = groupSettings();
    s.stripes = topViewStripes();
    // The extractor is fed directly, with no gain transformer or cumulator behind it, so this
    // measures the extraction step alone.
    SpaceEnvelopeZoneExtractor extractor(nullptr, s);
    qint64 sum = 0;
    QObject::connect(&extractor, qOverload<const Slice&>(&AbstractStepQObject::output),
                     [&sum](const Slice& slice) { sum += slice.at(0); });
    for (auto _ : state)
        extractor.input(ring.next());
    benchmark::DoNotOptimize(sum);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The yardstick: one thread, the same bucket lists, the greatest magnitude of each.
void BM_TopViewPlainStripeLoop(benchmark::State& state)
{
    requireFrames(state);
    Ring& ring = Ring::instance();
    // The lists are built ahead of the loop; just the reading of samples through them is timed.
    const QList<BucketStripe> stripes = topViewStripes();
    std::vector<Bucket> values(size_t(stripes.size()));
    for (auto _ : state) {
        const Bucket* samples = ring.samples(ring.next());
        for (int i = 0; i < stripes.size(); ++i) {
            // Starting from zero, an empty or all-zero stripe yields 0. The strict comparison
            // below keeps the first of equal magnitudes: of -500 followed by 500, -500 stays, with
            // its sign.
            int best = 0;
            Bucket value = 0;
            for (const quint32 b : stripes.at(i)) {
                const int m = std::abs(int(samples[b]));
                if (m > best) {
                    best = m;
                    value = samples[b];
                }
            }
            values[size_t(i)] = value;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A-scan: one beam, soft gain, the single cumulator.
void BM_AScanPipeline(benchmark::State& state)
{
    requireFrames(state);
    Ring& ring = Ring::instance();
    StepList steps;
    ExtractorSettings s = groupSettings();
    // The middle one of beams 0 to 30; the yardstick picks the same beam with its offset of 15 *
    // 1024 samples.
    s.beamIndex = 15;
    auto* extractor = new BeamExtractor(nullptr, s);
    steps.append(extractor);
    steps.append(new SoftGainTransformer(nullptr, gainSettings()));
    steps.append(new SingleCumulator);
    steps.connectSteps();
    qint64 sum = 0;
    QObject::connect(steps.last(), qOverload<const Slice&>(&AbstractStepQObject::output),
                     [&sum](const Slice& slice) { sum += slice.at(100); });
    for (auto _ : state)
        extractor->input(ring.next());
    benchmark::DoNotOptimize(sum);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The yardstick: the beam copied and gained by hand into a buffer of its own, kept as the latest.
void BM_AScanCopyAndGainByHand(benchmark::State& state)
{
    requireFrames(state);
    Ring& ring = Ring::instance();
    const double factor = std::pow(10.0, gainDb / 20.0);
    std::vector<Bucket> latest;
    for (auto _ : state) {
        const Bucket* beam = ring.samples(ring.next()) + 15 * sampleQty;
        // A new buffer is allocated for each frame, and after the swap the previous one is freed
        // at the end of the iteration, so the yardstick's time includes an allocation and a
        // release.
        std::vector<Bucket> copy(beam, beam + sampleQty);
        for (Bucket& v : copy)
            v = gained(v, factor);
        latest.swap(copy);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(latest.data());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

constexpr int columnQty = 300;
constexpr int slicesPerPicture = 1000;

// C-scan slices of one value per beam, placed over 300 scan positions.
std::vector<Slice> scanLineSlices()
{
    std::vector<Slice> slices;
    for (int i = 0; i < slicesPerPicture; ++i) {
        // The integer division comes first, so positions are whole multiples of 1000: slices 0 to
        // 3 lie at 0, slices 4 to 6 at 1000, and slice 999 at 299,000. Each position receives
        // three or four slices, in ascending order.
        Slice slice = Slice::owning(beamQty, 0, (i * columnQty / slicesPerPicture) * 1000, 0);
        for (quint32 k = 0; k < beamQty; ++k)
            slice.setSample(k, Bucket(((i * 7919 + int(k) * 104729) % 60000) - 30000));
        slices.push_back(slice);
    }
    return slices;
}

// Position-based cumulation: 1,000 slices into 300 columns of 31 points (one iteration is one picture).
void BM_PositionBasedCumulation(benchmark::State& state)
{
    const std::vector<Slice> slices = scanLineSlices();
    CumulatorSettings c;
    c.sliceCount = slicesPerPicture;
    c.scanPositions = columnQty;
    c.scanOrigin = 0;
    c.scanStep = 1;
    c.indexPoints = beamQty;
    c.indexOrigin = 0;
    c.indexStep = 1;
    c.exitSpan = 0;
    c.indexLength = beamQty;
    c.refreshOnProgress = false;
    PositionBasedCumulator cumulator(nullptr, c);
    int lists = 0;
    QObject::connect(&cumulator, qOverload<const SliceList&>(&AbstractStepQObject::output), [&lists] { ++lists; });
    for (auto _ : state) {
        // Called ahead of the thousand inputs in every iteration and timed together with them.
        cumulator.execute();
        for (const Slice& slice : slices)
            cumulator.input(slice);
    }
    benchmark::DoNotOptimize(lists);
    state.counters["slices/s"] =
        benchmark::Counter(double(state.iterations()) * slicesPerPicture, benchmark::Counter::kIsRate);
}

// The yardstick: the same columns merged per sample by magnitude in a plain array, built afresh per picture.
void BM_PositionBasedPlainMagnitudeMerge(benchmark::State& state)
{
    const std::vector<Slice> slices = scanLineSlices();
    std::vector<Bucket> columns;
    for (auto _ : state) {
        // 32755 marks a cell that has no value yet; it lies above the 32752 that the merge
        // accepts, so no merged sample can be mistaken for it. There is one column more than
        // columnQty because the clamp below lets index 300 through.
        columns.assign(size_t(columnQty + 1) * beamQty, Bucket(32755));
        for (const Slice& slice : slices) {
            // Rounds to the nearest column, exact halves downwards: 1000 gives ceil(1.5) - 1 = 1,
            // and 1500 gives ceil(2.0) - 1 = 1. Positions outside the picture are drawn to its
            // first or last column.
            const int column = qMin(columnQty, qMax(0, int(std::ceil(slice.scanEncoder() / 1000.0 + 0.5)) - 1));
            Bucket* target = columns.data() + size_t(column) * beamQty;
            for (quint32 j = 0; j < slice.count(); ++j) {
                const Bucket v = slice.at(j);
                // An empty cell takes any accepted value; after that a greater magnitude is
                // needed, so -30000 replaces 12000 and a tie keeps the earlier sample. Without the
                // test for 32755 the marker's own magnitude would win against every sample.
                if (v <= 32752 && (target[j] == 32755 || std::abs(int(v)) > std::abs(int(target[j]))))
                    target[j] = v;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(columns.data());
    state.counters["slices/s"] =
        benchmark::Counter(double(state.iterations()) * slicesPerPicture, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CScanPipeline);
BENCHMARK(BM_CScanPlainWindowMaximum);
// By default the library counts the CPU time of the calling thread alone, which would miss the
// work done on the pool. The yardstick uses the same clock to keep the ratio meaningful.
BENCHMARK(BM_TopViewSpaceEnvelope)->UseRealTime();
BENCHMARK(BM_TopViewPlainStripeLoop)->UseRealTime();
BENCHMARK(BM_AScanPipeline);
BENCHMARK(BM_AScanCopyAndGainByHand);
BENCHMARK(BM_PositionBasedCumulation);
BENCHMARK(BM_PositionBasedPlainMagnitudeMerge);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(BM_CScanPipeline, BM_CScanPlainWindowMaximum, "plain");
ZOR_BENCH_YARDSTICK(BM_TopViewSpaceEnvelope, BM_TopViewPlainStripeLoop, "plain");
ZOR_BENCH_YARDSTICK(BM_AScanPipeline, BM_AScanCopyAndGainByHand, "plain");
ZOR_BENCH_YARDSTICK(BM_PositionBasedCumulation, BM_PositionBasedPlainMagnitudeMerge, "plain");

ZOR_BENCHMARK_MAIN();
