/*
 * Splits the input into settings and a frame, runs the frame through the extractors and sends the
 * slices they emit through a soft gain into two cumulators. Results arrive through signals:
 * runExtractor connects, feeds one frame and disconnects, while Outputs gathers the slices, the
 * number of lists and a problem. Slices are checked as they are emitted, then kept with samples of
 * their own, because the later steps use them after the extractors are gone. The number of outputs
 * is checked before anything goes on to the gain.
 */
#include "fuzz/PipelineInput.h"

#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/DepthThresholdBeamExtractor.h"
#include "datasource/extractor/ScanExtractor.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/extractor/TimeAndSpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/TimeEnvelopeZoneExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "hcl/FrameData.h"

#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

namespace zor::fuzz {

namespace {

// settingsOf reads up to byte 37 and pipelineInput takes 38 and 39, so a further setting needs a
// larger value here.
constexpr size_t settingsBytes = 40;

// Being volatile, it makes the sum of the samples count as used; otherwise the compiler could drop
// the reads, and a sanitizer would have nothing to observe.
volatile unsigned pipelineSink = 0;

// The byte order is fixed, so a stored input means the same on every machine. Reads two bytes, so
// `at` may be 38 at most.
quint16 u16At(const uchar* s, int at)
{
    return qFromLittleEndian<quint16>(s + at);
}

// Takes six bytes from `at`: start, end and threshold. Nothing orders start and end, so a gate may
// end before it starts. The threshold is signed: bytes FF FF give -1.
datasource::ExtractorGate gateOf(const uchar* s, int at, bool enabled, quint32 detection, bool absolute)
{
    datasource::ExtractorGate gate;
    gate.enabled = enabled;
    gate.start = u16At(s, at);
    gate.end = u16At(s, at + 2);
    gate.threshold = qint16(u16At(s, at + 4));
    gate.detection = detection;
    gate.absolute = absolute;
    return gate;
}

datasource::ExtractorSettings settingsOf(const uchar* s)
{
    datasource::ExtractorSettings e;
    const uchar flags = s[0];
    e.groupIndex = s[1] & 0x0F;
    e.beamIndex = s[2];
    e.beamCount = s[3];
    e.dataSize = u16At(s, 4);
    // Byte 14 holds the detection of all three gates, two bits each: 0x1B gives 3 for the sync
    // gate, 2 for the reference gate and 1 for the data gate.
    e.syncGate = gateOf(s, 6, flags & 0x01, s[14] & 0x03, false);
    e.syncGate.reference = u16At(s, 12);
    e.referenceGate = gateOf(s, 16, flags & 0x02, (s[14] >> 2) & 0x03, flags & 0x80);
    e.dataGate = gateOf(s, 22, flags & 0x04, (s[14] >> 4) & 0x03, flags & 0x80);
    e.reverseBeams = flags & 0x08;
    e.resample = flags & 0x10;
    e.copySamples = flags & 0x20;
    e.depthMode = flags & 0x40;
    // Quarter steps from -32 to 31.75.
    e.softGain = qint8(s[28]) / 4.0;
    e.resampleWidth = s[29];
    // Stripes that may reach far beyond the group: they are built for a configuration, not for this frame.
    const int stripes = s[30] & 0x3F;
    // Zero is possible, and then the stripes are added empty.
    const int length = s[31] & 0x0F;
    const quint32 stride = u16At(s, 32);
    // Setting the lowest bit keeps the factor from being zero. With 100 in bytes 34-35 and 4 in
    // byte 36 the base is 500; a stride of 10 and 1 in byte 37 then make stripe 2 run 520, 522,
    // 524. The largest index is about 20.8 million, so 32 bits do not overflow.
    const quint32 base = u16At(s, 34) * quint32(s[36] | 1);
    for (int i = 0; i < stripes; ++i) {
        datasource::BucketStripe stripe;
        for (int k = 0; k < length; ++k)
            stripe.append(base + quint32(i) * stride + quint32(k) * (s[37] + 1u));
        e.stripes.append(stripe);
    }
    return e;
}

// Every slice an extractor emits for one frame; the samples are read at once, while the frame is alive.
struct Outputs
{
    std::vector<datasource::Slice> slices;
    int lists = 0;
    // A later problem replaces an earlier one, so the last one found is reported.
    const char* problem = nullptr;
};

const char* checkSlice(const datasource::Slice& slice, const hcl::FrameData& frame, bool mayViewElsewhere)
{
    // A null slice is a legal output; pipelineInput decides where one is required.
    if (slice.isNull())
        return nullptr;
    if (!slice.samples())
        return "a slice without samples";
    const uchar* first = reinterpret_cast<const uchar*>(slice.samples());
    // A sample takes two bytes. In a frame of 100 bytes, a view from byte 60 may hold 20 samples,
    // not 21. The count is widened before doubling so that it cannot wrap. Slices owning their
    // samples, and callers that allow views elsewhere, skip the test.
    if (!slice.ownsSamples() && !mayViewElsewhere &&
        (first < frame.data() || quint64(first - frame.data()) + 2 * quint64(slice.count()) > quint64(frame.size())))
        return "a slice viewing samples beyond the frame";
    unsigned sum = 0;
    for (quint32 i = 0; i < slice.count(); ++i)
        sum += unsigned(slice.at(i));
    pipelineSink = pipelineSink + sum;
    return nullptr;
}

void runExtractor(datasource::Extractor& extractor, const hcl::FrameData& frame, Outputs* out)
{
    // With the sync gate on, a slice may view samples outside this frame, so only the range test
    // is waived; the samples are still read.
    const bool aligned = extractor.currentSettings().syncGate.enabled;
    const QMetaObject::Connection slices =
        QObject::connect(&extractor, qOverload<const datasource::Slice&>(&datasource::AbstractStepQObject::output),
                         [&](const datasource::Slice& slice) {
                             if (const char* problem = checkSlice(slice, frame, aligned))
                                 out->problem = problem;
                             datasource::Slice kept = slice;
                             kept.ownSamples();
                             out->slices.push_back(kept);
                         });
    const QMetaObject::Connection lists =
        QObject::connect(&extractor, qOverload<const datasource::SliceList&>(&datasource::AbstractStepQObject::output),
                         [&](const datasource::SliceList& list) {
                             ++out->lists;
                             for (const datasource::Slice& slice : list.slices)
                                 if (const char* problem = checkSlice(slice, frame, true))
                                     out->problem = problem;
                         });
    extractor.input(frame);
    // The handlers refer to locals of this call, and one extractor is run twice. Left connected,
    // the first handlers would fire again with dead references and add a second slice.
    QObject::disconnect(slices);
    QObject::disconnect(lists);
}

} // namespace

const char* pipelineInput(const uint8_t* data, size_t size)
{
    // Zeroed so that an input shorter than the settings reads as if padded with zeros.
    uchar settings[settingsBytes] = {};
    std::copy(data, data + std::min(size, settingsBytes), settings);
    // An input of 52 bytes leaves a frame of 12; one of 40 or fewer leaves an empty frame, which
    // still goes through every step.
    const size_t frameSize = size > settingsBytes ? size - settingsBytes : 0;
    // Copied so that AddressSanitizer sees the exact end of the frame.
    std::unique_ptr<uchar[]> bytes(new uchar[frameSize ? frameSize : 1]);
    if (frameSize)
        std::copy(data + settingsBytes, data + size, bytes.get());
    const hcl::FrameData frame(bytes.get(), qint64(frameSize));

    datasource::ExtractorSettings s = settingsOf(settings);
    Outputs out;
    {
        datasource::ScanExtractor scan(nullptr, s);
        runExtractor(scan, frame, &out);
        datasource::BeamExtractor beam(nullptr, s);
        runExtractor(beam, frame, &out);
        datasource::DepthThresholdBeamExtractor depth(nullptr, s);
        runExtractor(depth, frame, &out);
        datasource::SpaceEnvelopeZoneExtractor space(nullptr, s);
        runExtractor(space, frame, &out);
        datasource::SpaceGatedZoneEnvelopeExtractor gated(nullptr, s);
        runExtractor(gated, frame, &out);
        // The same object is run again with resampling flipped, which tests a change of settings
        // between frames. The two extractors after it get the flipped value too.
        s.resample = !s.resample;
        gated.setSettings(s);
        runExtractor(gated, frame, &out);
        datasource::TimeAndSpaceEnvelopeZoneExtractor timeAndSpace(nullptr, s);
        runExtractor(timeAndSpace, frame, &out);
        // The runs before this one must bring seven slices, the gated extractor counting twice.
        // This one adds either the only list or an eighth slice.
        datasource::TimeEnvelopeZoneExtractor time(nullptr, s);
        runExtractor(time, frame, &out);
    }
    if (out.problem)
        return out.problem;
    // The time envelope emits its list, or a null slice for a frame without a group.
    if (!(out.slices.size() == 7 && out.lists == 1) && !(out.slices.size() == 8 && out.lists == 0))
        return "not one output per frame and step";
    if (frame.size() < hcl::ScanHeader::size)
        for (const datasource::Slice& slice : out.slices)
            if (!slice.isNull())
                return "a slice from a frame without a whole header";

    datasource::TransformerSettings t;
    t.softGain = qint8(settings[38]) / 2.0;
    t.clampMax = 32752;
    // Bit 0 of byte 39 chooses between cutting off negative values and a range symmetric about
    // zero; bit 1 goes to the cumulators below.
    t.clampMin = settings[39] & 1 ? 0 : -32752;
    datasource::SoftGainTransformer gain(nullptr, t);
    datasource::CumulatorSettings c;
    c.sliceCount = 4;
    c.scanPositions = 8;
    c.scanOrigin = 0;
    c.scanStep = 1;
    c.indexPoints = 64;
    c.indexOrigin = 0;
    c.indexStep = 1;
    c.exitSpan = 0;
    c.indexLength = 64;
    c.earliestDataGate = settings[39] & 2;
    datasource::PositionBasedCumulator position(nullptr, c);
    datasource::StaticCumulator fixed(nullptr, c);
    // One gain feeds both cumulators, so each slice is given in once and reaches both.
    QObject::connect(&gain, qOverload<const datasource::Slice&>(&datasource::AbstractStepQObject::output), &position,
                     qOverload<const datasource::Slice&>(&datasource::AbstractStepQObject::input));
    QObject::connect(&gain, qOverload<const datasource::Slice&>(&datasource::AbstractStepQObject::output), &fixed,
                     qOverload<const datasource::Slice&>(&datasource::AbstractStepQObject::input));
    // Taken by reference because the encoder positions are written into the kept slices. All get
    // those of the one frame, and null slices are sent on too.
    for (datasource::Slice& slice : out.slices) {
        slice.data().scanEncoder = frame.scanEncoder();
        slice.data().indexEncoder = frame.indexEncoder();
        gain.input(slice);
    }
    // One column more than the eight scan positions set above is allowed: 9 passes, 10 is
    // reported.
    if (position.sliceList().slices.size() > 9)
        return "more columns than scan positions";
    return nullptr;
}

} // namespace zor::fuzz
