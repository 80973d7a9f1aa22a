/*
 * Turns 16-bit samples, or depths derived from them, into pixels through the state's colour table.
 * The colorAndDraw functions write the drawer's image by way of the index map and hold the
 * drawer's lock while a ColouringImage lives. The colorData functions instead fill the state's
 * colour line, which ensureColorLine allocates when it is needed. Where the amplitude threshold
 * applies, a sample below it takes the filtered entry of the table. A table with fewer than
 * colorTableSize entries stops the colouring, because the reserved entries are read without a
 * further check.
 */
#include "views/draw/Colouring16Bits.h"

#include "config/scan/Scan.h"
#include "config/scan/ScanPA.h"
#include "datasource/slice/SliceList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/SliceDrawInfo.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using namespace zor;
using datasource::SliceList;

namespace {

// The samples of the slices of a list, gathered once per call; kept per rendering thread so that a call allocates
// nothing once the list size has been seen.
struct ColouringStripe
{
    const qint16* samples;
    unsigned count;
};

// The same pointers and counts are held twice: paired in stripes for the amplitude pass, and apart
// in samples and counts for the depth passes.
struct ColouringSlices
{
    // A missing slice has no samples, so one test of the count covers it.
    std::vector<ColouringStripe> stripes;
    std::vector<const qint16*> samples;
    std::vector<quint32> counts;
    std::vector<const datasource::SliceData*> payloads;
    // One flag per image line, written just when the coverage test is armed. colouringSlicesOf
    // does not reset it, so it may hold flags of an earlier call.
    std::vector<quint8> lineCovered;
};

// Refills the thread's arrays and returns them by reference, so the next call on the same thread
// overwrites them. The pointers inside are taken from the slices and may be used only while the
// list is alive.
ColouringSlices& colouringSlicesOf(const SliceList& list)
{
    thread_local ColouringSlices slices;
    const int n = list.slices.size();
    slices.samples.resize(n);
    slices.counts.resize(n);
    slices.payloads.resize(n);
    slices.stripes.resize(n);
    for (int i = 0; i < n; ++i) {
        const datasource::Slice& slice = list.slices.at(i);
        slices.samples[i] = slice.isNull() ? nullptr : slice.samples();
        slices.counts[i] = slice.isNull() ? 0 : slice.count();
        slices.payloads[i] = slice.isNull() ? nullptr : &slice.payload();
        slices.stripes[i] = {slices.samples[i], slices.counts[i]};
    }
    return slices;
}

// Division by the stripe length through a multiplication, exact for every numerator below 2^31. A larger one (a
// negative map entry) gives a quotient of at least 2^31 / divisor - 1, past any slice list whose samples number
// less than 2^31, which the callers check.
class ColouringDivider
{
public:
    explicit ColouringDivider(unsigned divisor)
    {
        int l = 0;
        while ((1ULL << l) < divisor)
            ++l;
        m_shift = 31 + l;
        // The factor is 2^shift / divisor, rounded up. Divisor 3 gives l = 2, shift 33 and
        // multiplier 2863311531, and 7 * 2863311531 >> 33 is 2. The divisor must not be 0; the
        // stripe-list colouring returns earlier for a length of 0 or less.
        m_multiplier = ((1ULL << m_shift) + divisor - 1) / divisor;
    }
    // The multiplier is at most 2^32, so its product with a 32-bit numerator fits in 64 bits.
    unsigned operator()(unsigned e) const { return unsigned((quint64(e) * m_multiplier) >> m_shift); }

private:
    quint64 m_multiplier = 1;
    int m_shift = 31;
};

// The colour table with the threshold folded in: a bin whose every sample is filtered reads the filtered colour,
// and the few bins that hold both filtered and drawn samples (at the threshold, at the ends of the scale) read a
// marker, a value no entry of the table has, that sends the pixel to the exact test. Most pixels then cost one
// table read, without a compare on the sample.
struct ColouringThresholdTable
{
    void build(const QRgb* table, qint16 threshold)
    {
        colors.assign(table, table + colorTableSize);
        // The search runs over the copy before any entry is overwritten, so the marker differs
        // from every real colour, the filtered and nodata ones included.
        marker = 1;
        while (std::find(colors.begin(), colors.end(), marker) != colors.end())
            ++marker;
        // Bin 0 and the entries from 8189 up are marked whatever the threshold, so the exact test
        // settles them even when the threshold is 0.
        colors[0] = marker;
        for (int i = 8189; i < colorTableSize; ++i)
            colors[i] = marker;
        const int t = threshold;
        // Nothing is filtered by amplitude at a threshold of 0, so the colours between the marked
        // ends stay as they are.
        if (t <= 0)
            return;
        // The filtered samples run from -(t - 1) to t - 1, which for a threshold of 100 is -99 to
        // 99. Bins strictly between the two end bins hold nothing else and take the filtered
        // colour; the end bins may also hold drawn samples and get the marker.
        const int low = paletteIndex16Bits(qint16(-t + 1));
        const int high = paletteIndex16Bits(qint16(std::min(t - 1, 32767)));
        for (int i = low + 1; i < high && i < 8189; ++i)
            colors[i] = table[filteredColorIndex];
        colors[low] = marker;
        colors[high] = marker;
    }

    std::vector<QRgb> colors;
    QRgb marker = 1;
};

// The pixel loop of the stripe-list colouring, with and without the coverage test.
struct ColouringStripeListPass
{
    // With armed as a template argument the coverage test is settled at compile time for each
    // variant, and lineCovered may be null in the variant without it.
    template <bool armed>
    void run(const int* map, QRgb* pixels, int count, const quint8* lineCovered, bool columnsAreLines, int width) const
    {
        const QRgb nodata = table[nodataColorIndex];
        const QRgb filtered = table[filteredColorIndex];
        const QRgb* folded = thresholded->colors.data();
        const QRgb marker = thresholded->marker;
        for (int p = 0; p < count; ++p) {
            // A negative entry becomes 2^31 or more as unsigned, so the one comparison with
            // sliceCount rejects it along with entries past the end, and the pixel gets the nodata
            // colour.
            const unsigned e = unsigned(map[p]);
            const unsigned s = divide(e);
            QRgb color = nodata;
            if (s < sliceCount) {
                const ColouringStripe stripe = stripes[s];
                // With a stride of 500, entry 1230 is sample 230 of slice 2. The remainder comes
                // from the quotient already found, which saves a second division.
                const unsigned k = e - s * stride;
                // A missing slice has the count 0 and fails the first test, as does a sample past
                // the end of a short slice. In an image 640 wide, pixel 1300 is column 20 of row
                // 2, and the orientation decides which of the two is the line.
                if (k < stripe.count && (!armed || lineCovered[columnsAreLines ? p % width : p / width])) {
                    const qint16 v = stripe.samples[k];
                    const int index = paletteIndex16Bits(v);
                    color = folded[index];
                    // The marker means that the bin alone does not decide: the sample is compared
                    // with the threshold, and its colour is read from the original table.
                    if (color == marker)
                        color = magnitude16(v) < threshold ? filtered : table[index];
                }
            }
            pixels[p] = color;
        }
    }

    const QRgb* table;
    qint16 threshold;
    const ColouringThresholdTable* thresholded;
    const ColouringStripe* stripes;
    unsigned sliceCount;
    unsigned stride;
    ColouringDivider divide;
};

bool colouringTableReady(const ViewState* state)
{
    return state->colorTable.size() >= colorTableSize;
}

bool colouringSlicePresent(const SliceList& list, int i)
{
    return i >= 0 && i < list.slices.size() && !list.slices.at(i).isNull();
}

// The range of slices of line L, (a, b], or [0, b] on the first line.
bool colouringLineCovered(const ViewState* state, const SliceList& list, int line, int lines)
{
    const QVector<int>& stripes = state->stripeOfLine;
    if (line < 0 || line >= lines || lines > stripes.size())
        return false;
    int a = 0;
    int b = 0;
    bool firstIncluded = false;
    if (line == lines - 1) {
        a = lines >= 2 ? stripes[lines - 2] : 0;
        b = list.slices.size() - 1;
        firstIncluded = lines == 1;
    } else if (line == 0) {
        b = stripes[0];
        firstIncluded = true;
    } else {
        a = stripes[line - 1];
        b = stripes[line];
    }
    // The end slice belongs to every range, so it is tested first; slice a counts only on a line
    // whose range includes it.
    if (!colouringSlicePresent(list, b))
        return false;
    if (firstIncluded && b != a && !colouringSlicePresent(list, a))
        return false;
    // Lines that share one slice have b equal to a, and that slice was tested above. Neighbouring
    // ends have no slice between them.
    if (b == a || b - a == 1)
        return true;
    for (int s = a + 1; s < b; ++s) {
        if (!colouringSlicePresent(list, s))
            return false;
    }
    return true;
}

// Whether the image holds fewer lines than slices, so that a line can miss one of its slices.
bool colouringCoverageArmed(const ViewState* state, int lines)
{
    // For 300 lines, a last entry of 300 or more arms the test. Otherwise the pixel loop runs
    // without looking at the coverage at all.
    return !state->stripeOfLine.isEmpty() && state->stripeOfLine.last() >= lines;
}

// The pixel buffer of the drawer's image with its pixel count, taken under the drawer's lock.
struct ColouringImage
{
    // The lock is taken here and released by the destructor, so each return path of a caller gives
    // it back. pixels stays null without a drawer or when the image is not 32 bits deep, and
    // callers must test it before they write.
    explicit ColouringImage(ViewState* state)
        : drawer(state->drawer)
    {
        if (!drawer)
            return;
        drawer->lock();
        QImage* image = drawer->h2dImage();
        if (image && !image->isNull() && image->depth() == 32) {
            pixels = reinterpret_cast<QRgb*>(drawer->h2dBits());
            width = image->width();
            height = image->height();
        }
    }
    ~ColouringImage()
    {
        if (drawer)
            drawer->unlock();
    }
    // A copy would unlock the drawer a second time.
    ColouringImage(const ColouringImage&) = delete;
    ColouringImage& operator=(const ColouringImage&) = delete;

    // Pixels that both the image and the index map hold.
    int mapped(const ViewState* state) const
    {
        // The product is formed in 64 bits before the minimum is taken. An index map made for
        // another image size then cannot lead the pixel loops past the end of either buffer.
        return int(std::min<long long>(static_cast<long long>(width) * height, state->indexMap.size()));
    }

    H2dDrawer* drawer;
    QRgb* pixels = nullptr;
    int width = 0;
    int height = 0;
};

void colouringPassThrough(const void* input, int count, const void** output, int* outputCount)
{
    if (output)
        *output = input;
    // A null input is handed on with the count 0, whatever count came with it.
    if (outputCount)
        *outputCount = input ? count : 0;
}

// Hands on the image's pixels in place of the samples, counted over the whole image even where the
// index map covers fewer.
void colouringSetImageOutput(const ColouringImage& image, const void** output, int* outputCount)
{
    if (output)
        *output = image.pixels;
    if (outputCount)
        *outputCount = image.width * image.height;
}

// The ratio of a C-scan depth: the samples between the two gates over the samples of an A-scan.
double colouringCScanRatio(const QVector<qint32>& dataGate, const QVector<qint32>& referenceGate, int k,
                           unsigned samplesPerAScan, bool& found)
{
    // found tells a position that is missing from a gate array from a real distance of 0, as both
    // return 0.0.
    found = k >= 0 && k < dataGate.size() && k < referenceGate.size();
    if (!found)
        return 0.0;
    // Gates at 120 and 320 with 1000 samples per A-scan give 0.2, whichever gate comes first.
    // Subtracting as doubles keeps two distant qint32 positions from overflowing, and a sample
    // count of 0 is taken as 1.
    const double distance = std::fabs(double(dataGate[k]) - double(referenceGate[k]));
    return distance / double(std::max(samplesPerAScan, 1u));
}

// The depth (top view: Z, end view: X) of absolute sample f, beam by beam along the acquisition path.
struct ColouringPathDepth
{
    ColouringPathDepth(const QVector<config::Scan::InterExitPoint>& points, unsigned samplesPerAScan, bool top,
                       double origin, double scale)
        : points(points)
        , samples(std::max(samplesPerAScan, 1u))
        , top(top)
        , origin(origin)
        , scale(scale)
    {}

    // False when the sample's beam has no exit point.
    bool index(qint32 f, int& index) const
    {
        if (f < 0)
            return false;
        // With 1000 samples per beam, absolute sample 2600 is sample 600 of beam 2.
        const unsigned b = unsigned(f) / samples;
        if (b >= unsigned(points.size()))
            return false;
        const unsigned t = unsigned(f) % samples;
        const config::Scan::InterExitPoint& e = points[int(b)];
        const double c0 = top ? e.startPoint.z() : e.startPoint.x();
        const double c1 = top ? e.stopPoint.z() : e.stopPoint.x();
        // Sample 600 of 1000 on a beam that runs from 10 to 20 lies at 10 + 600 * 10 / 1000 = 16.
        // With origin 0 and scale 40 the ratio is 0.4.
        const double value = c0 + double(t) * (c1 - c0) / double(samples);
        // A scale of 0 gives an infinity or NaN, which depthIndex16Bits brings to an end of its
        // range.
        index = depthIndex16Bits((value - origin) / scale);
        return true;
    }

    // Held by reference, so the vector must outlive this object; both users keep it as a local
    // declared before it.
    const QVector<config::Scan::InterExitPoint>& points;
    const unsigned samples;
    const bool top;
    const double origin;
    const double scale;
};

// The stripe-list depth colourings of the top and end views.
void colouringStripeListPathDepth(const ViewDataDims* dims, ViewState* state, const void* input, const void** output,
                                  int* outputCount, bool top)
{
    const char* name = top ? "colorAndDrawStripeListDepthTop16Bits()" : "colorAndDrawStripeListDepthEnd16Bits()";
    const auto* list = static_cast<const SliceList*>(input);
    if (!list || !state->extendedProperties || !colouringTableReady(state))
        return;
    param::Transaction guard;
    // The lookup stands outside the try block, so an exception from it reaches the caller, while
    // those raised further down are logged here.
    config::Scan& scan = view::viewScan(*dims);
    ColouringImage image(state);
    try {
        if (!dynamic_cast<config::ScanPA*>(&scan)) {
            HLogger::error(QStringLiteral("Not a PA scan in ") + QLatin1String(name));
            return;
        }
        const int n = state->extendedProperties->stripeLength;
        if (n <= 0) {
            HLogger::error(QStringLiteral("no samples to draw"));
            return;
        }
        const QVector<config::Scan::InterExitPoint> points = scan.interExitPointList.get();
        if (points.isEmpty()) {
            HLogger::error(QStringLiteral("No exit point found in ") + QLatin1String(name));
            return;
        }
        if (!image.pixels)
            return;
        const ColouringPathDepth depth(points, scan.bucketsPerBeam.get().value(), top, state->depthOrigin,
                                       state->depthScale);
        const ColouringSlices& slices = colouringSlicesOf(*list);
        const QRgb* table = state->colorTable.constData();
        const qint16 threshold = magnitude16(state->amplitudeThreshold);
        const int* map = state->indexMap.constData();
        const int count = image.mapped(state);
        const unsigned sliceCount = unsigned(slices.samples.size());
        for (int p = 0; p < count; ++p) {
            const unsigned e = unsigned(map[p]);
            // Plain division serves any entry, so this pass needs no limit on the size of the
            // list, unlike the amplitude pass with its ColouringDivider.
            const unsigned s = e / unsigned(n);
            const unsigned k = e % unsigned(n);
            int index = nodataColorIndex;
            if (s < sliceCount && slices.samples[s] && k < slices.counts[s]) {
                const qint16 v = slices.samples[s][k];
                // The amplitude only decides whether a sample is drawn. Its colour comes from the
                // depth of its source bucket, and a sample without a bucket, or whose beam has no
                // exit point, shows as nodata.
                if (magnitude16(v) < threshold) {
                    index = filteredColorIndex;
                } else if (v != nodataSample) {
                    const QVector<qint32>& sources = slices.payloads[s]->sourceBuckets;
                    if (int(k) >= sources.size() || !depth.index(sources[int(k)], index))
                        index = nodataColorIndex;
                }
            }
            image.pixels[p] = table[index];
        }
        colouringSetImageOutput(image, output, outputCount);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception in ") + QLatin1String(name) + QStringLiteral(": ") + e.message());
    }
}

// The per-slice depth colourings of the top and end views.
void colouringDataPathDepth(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                            const void** output, int* outputCount, SliceDrawInfo* info, bool top)
{
    const char* name = top ? "colorData16BitsForDepthTop()" : "colorData16BitsForDepthEnd()";
    // The samples are handed on before any check, so the next step receives them even when the
    // line is not coloured.
    colouringPassThrough(input, count, output, outputCount);
    const auto* samples = static_cast<const qint16*>(input);
    if (!samples || !info || !state->extendedProperties || !colouringTableReady(state))
        return;
    param::Transaction guard;
    config::Scan& scan = view::viewScan(*dims);
    try {
        if (!dynamic_cast<config::ScanPA*>(&scan)) {
            HLogger::error(QStringLiteral("Not a PA scan in ") + QLatin1String(name));
            return;
        }
        const QVector<config::Scan::InterExitPoint> points = scan.interExitPointList.get();
        if (points.isEmpty()) {
            HLogger::error(QStringLiteral("No exit point found in ") + QLatin1String(name));
            return;
        }
        const ColouringPathDepth depth(points, scan.bucketsPerBeam.get().value(), top, state->depthOrigin,
                                       state->depthScale);
        // The line has to exist before its data pointer and size are taken, since filling it
        // allocates the buffer.
        ensureColorLine(state);
        QRgb* line = state->colorLine.data();
        const int lineSize = state->colorLine.size();
        const QRgb* table = state->colorTable.constData();
        const qint16 threshold = magnitude16(state->amplitudeThreshold);
        const int offset = state->extendedProperties->lineOffset;
        const QVector<qint32>& sources = info->sourceBuckets;
        for (int i = 0; i < state->samplesPerLine; ++i) {
            // Samples and line are addressed from the line offset, the source buckets from 0: with
            // an offset of 200, i = 5 colours entry 205 from sample 205 and source bucket 5. The
            // sum is 64 bits wide so that it cannot overflow.
            const long long j = static_cast<long long>(offset) + i;
            if (j < 0 || j >= lineSize || j >= count)
                continue;
            int index = filteredColorIndex;
            // A sample that has no source bucket stays filtered here; one whose bucket leads to no
            // exit point becomes nodata.
            if (i < sources.size() && magnitude16(samples[j]) >= threshold) {
                if (!depth.index(sources[i], index))
                    index = nodataColorIndex;
            }
            line[j] = table[index];
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception in ") + QLatin1String(name) + QStringLiteral(": ") + e.message());
    }
}

} // namespace

int depthIndex16Bits(double ratio)
{
    double x = ratio;
    // NaN needs its own test because both range comparisons are false for it; it ends at the far
    // end of the scale, like a ratio above 1.
    if (std::isnan(x) || x > 1.0)
        x = 1.0;
    else if (x < 0.0)
        x = 0.0;
    // A ratio of 0.5 gives 16376, and shifted by 3 that is 2047 above depthColorBase. A ratio of
    // 1.0 gives 4094, the highest step.
    const int n = truncation(x * 32752.0);
    return depthColorBase + (n >> 3);
}

// Records the new length and fill and drops the old colours; nothing is allocated until
// ensureColorLine runs.
void resizeColorLine(ViewState* state, int length, int fillColor)
{
    state->colorLineLength = length;
    state->colorLineFill = fillColor;
    state->colorLine = QVector<QRgb>();
}

void ensureColorLine(ViewState* state)
{
    // Only an empty line is filled, so the colours of earlier slices stay until the line is
    // dropped. With a length of 0 it remains empty, and the bounds in the colouring loops then let
    // nothing through.
    if (state->colorLine.isEmpty() && state->colorLineLength > 0)
        state->colorLine.fill(QRgb(state->colorLineFill), state->colorLineLength);
}

// Answers for one pixel what the stripe-list colouring works out once per line. Just the
// coordinate that numbers the line matters: the column when columns are lines, else the row.
bool isPixelCovered(const ViewState* state, bool columnsAreLines, const SliceList* list, int row, int column, int width,
                    int height)
{
    if (!list)
        return false;
    return columnsAreLines ? colouringLineCovered(state, *list, column, width)
                           : colouringLineCovered(state, *list, row, height);
}

void colorAndDrawIndexedImage16Bits(const ViewDataDims*, ViewState* state, const void* input, int count,
                                    const void** output, int* outputCount, SliceDrawInfo*)
{
    const auto* samples = static_cast<const qint16*>(input);
    if (!samples) {
        colouringPassThrough(nullptr, 0, output, outputCount);
        return;
    }
    if (!colouringTableReady(state))
        return;
    ColouringImage image(state);
    if (!image.pixels)
        return;
    const QRgb* table = state->colorTable.constData();
    const QRgb nodata = table[nodataColorIndex];
    const int* map = state->indexMap.constData();
    const int n = image.mapped(state);
    // A negative count is taken as no samples; converted directly it would become a huge bound.
    const unsigned available = unsigned(std::max(count, 0));
    for (int p = 0; p < n; ++p) {
        const int e = map[p];
        // INT_MAX leaves the pixel as the image already holds it. Any other entry outside the
        // samples, a negative one included, is painted in the nodata colour.
        if (e == INT_MAX)
            continue;
        image.pixels[p] = unsigned(e) < available ? table[paletteIndex16Bits(samples[e])] : nodata;
    }
    colouringSetImageOutput(image, output, outputCount);
}

void colorAndDrawStripeList16Bits(const ViewDataDims*, ViewState* state, const void* input, int, const void** output,
                                  int* outputCount, SliceDrawInfo*)
{
    const auto* list = static_cast<const SliceList*>(input);
    if (!list || !state->extendedProperties || !colouringTableReady(state))
        return;
    const int n = state->extendedProperties->stripeLength;
    if (n <= 0)
        return;
    ColouringImage image(state);
    if (!image.pixels)
        return;
    ColouringSlices& slices = colouringSlicesOf(*list);
    // In orientations 0 and 1 a line of slices is an image column, otherwise a row; the coverage
    // flags are numbered accordingly.
    const bool columnsAreLines = state->orientation <= 1;
    const int lines = columnsAreLines ? image.width : image.height;
    const bool armed = colouringCoverageArmed(state, lines);
    if (armed) {
        // Coverage is settled once per line, ahead of the pixels, because the walk over a line's
        // slices would otherwise be repeated for each of its pixels.
        slices.lineCovered.resize(std::max(lines, 0));
        for (int line = 0; line < lines; ++line)
            slices.lineCovered[line] = colouringLineCovered(state, *list, line, lines) ? 1 : 0;
    }
    // The division stays exact for the entries it can meet.
    if (quint64(slices.stripes.size()) * quint64(n) >= 0x40000000ULL)
        return;
    // The object is kept per thread so that its vector is reused, but it is rebuilt at each call
    // since the colour table or the threshold may have changed.
    thread_local ColouringThresholdTable thresholded;
    const qint16 threshold = magnitude16(state->amplitudeThreshold);
    thresholded.build(state->colorTable.constData(), threshold);
    // The values are matched to the members by position, so this list must follow the order in
    // which ColouringStripeListPass declares them.
    const ColouringStripeListPass pass{state->colorTable.constData(),
                                       threshold,
                                       &thresholded,
                                       slices.stripes.data(),
                                       unsigned(slices.stripes.size()),
                                       unsigned(n),
                                       ColouringDivider(unsigned(n))};
    const int count = image.mapped(state);
    if (armed)
        pass.run<true>(state->indexMap.constData(), image.pixels, count, slices.lineCovered.data(), columnsAreLines,
                       image.width);
    else
        pass.run<false>(state->indexMap.constData(), image.pixels, count, nullptr, columnsAreLines, image.width);
    colouringSetImageOutput(image, output, outputCount);
}

// The rule for stripe lists differs from that of colorData16BitsForDepthCScan, which accepts type
// 1 or the class types 2 and 3. A change to one does not carry over to the other.
bool depthCScanStripesDrawable(int scanType)
{
    return scanType == 1 || scanType == 2;
}

void colorAndDrawStripeListDepthCScan16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int,
                                            const void** output, int* outputCount, SliceDrawInfo*)
{
    const auto* list = static_cast<const SliceList*>(input);
    if (!list || !state->extendedProperties || !colouringTableReady(state))
        return;
    int type = 0;
    unsigned samplesPerAScan = 0;
    {
        // The transaction covers just the reading of the scan and ends before the drawer is
        // locked, unlike in the top and end views, which keep it for the whole pass.
        param::Transaction guard;
        config::Scan& scan = view::viewScan(*dims);
        try {
            type = int(scan.type.get().value());
            samplesPerAScan = scan.bucketsPerBeam.get().value();
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Exception in colorAndDrawStripeListDepthCScan16Bits(): ") + e.message());
            return;
        }
    }
    ColouringImage image(state);
    if (!depthCScanStripesDrawable(type)) {
        // Said once for the view, not for every stripe: the view clears the mark when its depth mode changes.
        if (!state->depthRefusalLogged)
            HLogger::error(QStringLiteral("Not a Linear scan in colorAndDrawStripeListDepthCScan16Bits()"));
        state->depthRefusalLogged = true;
        return;
    }
    const int n = state->extendedProperties->stripeLength;
    if (n <= 0) {
        HLogger::error(QStringLiteral("no samples to draw"));
        return;
    }
    if (!image.pixels)
        return;
    const ColouringSlices& slices = colouringSlicesOf(*list);
    const QRgb* table = state->colorTable.constData();
    const int* map = state->indexMap.constData();
    const int count = image.mapped(state);
    const unsigned sliceCount = unsigned(slices.samples.size());
    for (int p = 0; p < count; ++p) {
        const unsigned e = unsigned(map[p]);
        const unsigned s = e / unsigned(n);
        const unsigned k = e % unsigned(n);
        int index = nodataColorIndex;
        if (s < sliceCount && slices.samples[s] && k < slices.counts[s]) {
            // The amplitude threshold plays no part in this pass: apart from the two reserved
            // codes, each sample is coloured by the distance of its gates.
            const qint16 v = slices.samples[s][k];
            // A cell of a frame the recording lost holds no data, whatever its gates read.
            if (v == filteredSample) {
                index = noiftColorIndex;
            } else if (v != nodataSample) {
                bool found = false;
                const datasource::SliceData* payload = slices.payloads[s];
                const double ratio = colouringCScanRatio(payload->dataGatePositions, payload->referenceGatePositions,
                                                         int(k), samplesPerAScan, found);
                index = found ? depthIndex16Bits(ratio) : nodataColorIndex;
            }
        }
        image.pixels[p] = table[index];
    }
    colouringSetImageOutput(image, output, outputCount);
}

void colorAndDrawStripeListDepthTop16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int,
                                          const void** output, int* outputCount, SliceDrawInfo*)
{
    colouringStripeListPathDepth(dims, state, input, output, outputCount, true);
}

void colorAndDrawStripeListDepthEnd16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int,
                                          const void** output, int* outputCount, SliceDrawInfo*)
{
    colouringStripeListPathDepth(dims, state, input, output, outputCount, false);
}

void colorData16Bits(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                     int* outputCount, SliceDrawInfo*)
{
    colouringPassThrough(input, count, output, outputCount);
    const auto* samples = static_cast<const qint16*>(input);
    if (!samples || !colouringTableReady(state))
        return;
    ensureColorLine(state);
    // The shorter of slice and line sets the bound: surplus samples are ignored, and surplus
    // entries of the line keep their former colour.
    const int n = std::min(count, state->colorLine.size());
    QRgb* line = state->colorLine.data();
    const QRgb* table = state->colorTable.constData();
    const QRgb filtered = table[filteredColorIndex];
    // The threshold is compared as a magnitude, and the limit itself is drawn: at 40, a sample of
    // -39 is filtered and one of -40 gets its palette colour.
    const qint16 threshold = magnitude16(state->amplitudeThreshold);
    for (int i = 0; i < n; ++i) {
        const qint16 v = samples[i];
        line[i] = magnitude16(v) < threshold ? filtered : table[paletteIndex16Bits(v)];
    }
}

void colorData16BitsInWindow(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                             const void** output, int* outputCount, SliceDrawInfo* info)
{
    const ExtendedProperties* ext = state->extendedProperties;
    // A value of -1 in any of the four fields means that there is no window, and the whole slice
    // takes the ordinary colouring.
    if (!ext || ext->windowLine == -1 || ext->windowLastLine == -1 || ext->windowFirstSample == -1 ||
        ext->windowLastSample == -1) {
        colorData16Bits(dims, state, input, count, output, outputCount, info);
        return;
    }
    colouringPassThrough(input, count, output, outputCount);
    const auto* samples = static_cast<const qint16*>(input);
    if (!samples || !colouringTableReady(state))
        return;
    ensureColorLine(state);
    QRgb* line = state->colorLine.data();
    const long long lineSize = state->colorLine.size();
    const QRgb* table = state->colorTable.constData();
    const QRgb filtered = table[filteredColorIndex];
    const qint16 threshold = magnitude16(state->amplitudeThreshold);
    const long long base = static_cast<long long>(ext->windowLine) * state->samplesPerLine;
    for (long long i = ext->windowFirstSample; i <= ext->windowLastSample; ++i) {
        const long long j = i + base;
        if (j < 0 || j >= lineSize || j >= count)
            continue;
        const qint16 v = samples[j];
        line[j] = magnitude16(v) < threshold ? filtered : table[paletteIndex16Bits(v)];
    }
}

void colorData16BitsForPosition(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo*)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext)
        return;
    const int q = positionIndex(axisPosition(dims, 1), axisStart(dims, 1), axisResolution(dims, 1));
    // On another index line the old colours are dropped, and the next ensureColorLine fills the
    // line with 0. lastIndexLine is only read here, so the line is emptied again at each call
    // until the two agree.
    if (q != ext->lastIndexLine) {
        state->colorLineFill = 0;
        state->colorLine = QVector<QRgb>();
    }
    const auto* samples = static_cast<const qint16*>(input);
    if (!samples) {
        colouringPassThrough(nullptr, 0, output, outputCount);
        return;
    }
    colouringPassThrough(input, count, output, outputCount);
    if (!colouringTableReady(state))
        return;
    const QRgb* table = state->colorTable.constData();
    // Two states of the window lead to colouring: with all four fields at -1 the incoming slice is
    // coloured, and with all four set the accumulation is. A mixture colours nothing. Neither case
    // applies the amplitude threshold.
    if (ext->windowLine == -1) {
        if (ext->windowLastLine != -1 || ext->windowFirstSample != -1 || ext->windowLastSample != -1 || count == 0)
            return;
        ensureColorLine(state);
        const int n = std::min(count, state->colorLine.size());
        QRgb* line = state->colorLine.data();
        for (int i = 0; i < n; ++i)
            line[i] = table[paletteIndex16Bits(samples[i])];
        return;
    }
    if (ext->windowLastLine == -1 || ext->windowFirstSample == -1 || ext->windowLastSample == -1 ||
        dims->samplesPerBeam == 0)
        return;
    ensureColorLine(state);
    QRgb* line = state->colorLine.data();
    const long long lineSize = state->colorLine.size();
    const long long accumulated = ext->accumulation.size();
    const qint16* accumulation = ext->accumulation.constData();
    // The colours come from the accumulated samples, not from the slice passed in, and span one
    // beam: with an offset of 1000 and 500 samples per beam, entries 1000 to 1499 are written, as
    // far as both arrays reach.
    for (long long i = 0; i < static_cast<long long>(dims->samplesPerBeam); ++i) {
        const long long j = ext->lineOffset + i;
        if (j < 0 || j >= lineSize || j >= accumulated)
            continue;
        line[j] = table[paletteIndex16Bits(accumulation[j])];
    }
}

void colorData16BitsForDepthCScan(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                  const void** output, int* outputCount, SliceDrawInfo* info)
{
    colouringPassThrough(input, count, output, outputCount);
    const auto* samples = static_cast<const qint16*>(input);
    if (!samples || !info || !state->extendedProperties || !colouringTableReady(state))
        return;
    int type = 0;
    int classType = 0;
    unsigned samplesPerAScan = 0;
    {
        param::Transaction guard;
        config::Scan& scan = view::viewScan(*dims);
        // A scan without parent fails here, as a missing scan does, to the caller.
        classType = scan.classType();
        try {
            type = int(scan.type.get().value());
            samplesPerAScan = scan.bucketsPerBeam.get().value();
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Exception in colorData16BitsForDepthCScan(): ") + e.message());
            return;
        }
    }
    // A scan is refused only when all three comparisons fail, so type 1 passes with any class
    // type, and class types 2 and 3 pass with any type.
    if (type != 1 && classType != 2 && classType != 3) {
        HLogger::error(QStringLiteral("Not a Linear scan or Mono scan in colorData16BitsForDepthCScan()"));
        return;
    }
    ensureColorLine(state);
    QRgb* line = state->colorLine.data();
    const long long lineSize = state->colorLine.size();
    const QRgb* table = state->colorTable.constData();
    const qint16 threshold = magnitude16(state->amplitudeThreshold);
    const int offset = state->extendedProperties->lineOffset;
    for (quint32 i = 0; i < info->sampleCount; ++i) {
        // The gate arrays are indexed from 0 and the samples and the line from the offset: with an
        // offset of 300, i = 4 colours entry 304 by the gates at index 4.
        const long long j = static_cast<long long>(offset) + i;
        if (j < 0 || j >= lineSize || j >= count)
            continue;
        const qint16 v = samples[j];
        int index = filteredColorIndex;
        // The reserved code is tested by its value as well, so such a cell stays filtered even at
        // a threshold of 0.
        if (magnitude16(v) >= threshold && v != filteredSample) {
            bool found = false;
            const double ratio = colouringCScanRatio(info->dataGatePositions, info->referenceGatePositions, int(i),
                                                     samplesPerAScan, found);
            index = found ? depthIndex16Bits(ratio) : nodataColorIndex;
        }
        line[j] = table[index];
    }
}

void colorData16BitsForDepthTop(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info)
{
    colouringDataPathDepth(dims, state, input, count, output, outputCount, info, true);
}

void colorData16BitsForDepthEnd(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info)
{
    colouringDataPathDepth(dims, state, input, count, output, outputCount, info, false);
}

void fillColorLineFiltered(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                           int* outputCount, SliceDrawInfo*)
{
    colouringPassThrough(input, count, output, outputCount);
    if (!colouringTableReady(state))
        return;
    ensureColorLine(state);
    // The samples are not read, so the count alone sets how much is painted, even with a null
    // input. Entries beyond it keep their colours.
    const int n = std::min(count, state->colorLine.size());
    const QRgb filtered = state->colorTable[filteredColorIndex];
    for (int i = 0; i < n; ++i)
        state->colorLine[i] = filtered;
}
