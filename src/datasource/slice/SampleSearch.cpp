#include "datasource/slice/SampleSearch.h"

namespace zor::datasource {

namespace {

// The clamped window of a search, or false when there is none. The signed maximum and the falling flank refuse a
// window that ends at count; the other searches accept it and clamp.
bool searchWindow(quint32 count, qint64 first, qint64 last, bool acceptsCount, qint64* from, qint64* to)
{
    if (count == 0 || last < first)
        return false;
    if (acceptsCount ? last > qint64(count) : last >= qint64(count))
        return false;
    const qint64 end = qint64(count) - 1;
    *from = qBound(qint64(0), first, end);
    *to = qBound(qint64(0), last, end);
    return *from <= *to;
}

} // namespace

int SampleSearch::peakIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                            hcl::Bucket threshold, qint64 offset)
{
    first += offset;
    last += offset;
    qint64 from = 0;
    qint64 to = 0;
    if (absolute) {
        if (!searchWindow(count, first, last, true, &from, &to))
            return -1;
        int best = 0;
        qint64 at = from;
        for (qint64 i = from; i <= to; ++i) {
            const int v = samples[i];
            if (v == -32768)
                continue;
            const int magnitude = v < 0 ? -v : v;
            if (magnitude > best) {
                best = magnitude;
                at = i;
            }
        }
        const int wanted = threshold < 0 ? -int(threshold) : int(threshold);
        return best >= wanted ? int(at - offset) : -1;
    }
    if (threshold < 0) {
        if (!searchWindow(count, first, last, true, &from, &to))
            return -1;
        int best = fullScale;
        qint64 at = -1;
        for (qint64 i = from; i <= to; ++i) {
            if (samples[i] < best) {
                best = samples[i];
                at = i;
            }
        }
        return at >= 0 && best <= threshold ? int(at - offset) : -1;
    }
    if (!searchWindow(count, first, last, false, &from, &to))
        return -1;
    int best = -fullScale;
    qint64 at = -1;
    for (qint64 i = from; i <= to; ++i) {
        if (samples[i] > best) {
            best = samples[i];
            at = i;
        }
    }
    return at >= 0 && best >= threshold ? int(at - offset) : -1;
}

int SampleSearch::flankIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                             hcl::Bucket threshold, qint64 offset)
{
    first += offset;
    last += offset;
    qint64 from = 0;
    qint64 to = 0;
    if (absolute) {
        if (!searchWindow(count, first, last, true, &from, &to))
            return -1;
        const int wanted = threshold < 0 ? -int(threshold) : int(threshold);
        for (qint64 i = from; i <= to; ++i) {
            const int v = samples[i];
            if ((v < 0 ? -v : v) >= wanted)
                return int(i - offset);
        }
        return -1;
    }
    if (threshold < 0) {
        if (!searchWindow(count, first, last, false, &from, &to))
            return -1;
        for (qint64 i = from; i <= to; ++i)
            if (samples[i] <= threshold)
                return int(i - offset);
        return -1;
    }
    if (!searchWindow(count, first, last, true, &from, &to))
        return -1;
    for (qint64 i = from; i <= to; ++i)
        if (samples[i] >= threshold)
            return int(i - offset);
    return -1;
}

} // namespace zor::datasource
