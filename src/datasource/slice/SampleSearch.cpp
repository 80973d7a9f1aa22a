#include "datasource/slice/SampleSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zor::datasource {

namespace {

// A sample read without assuming its alignment: frames of a data file are mapped at any byte offset.
inline qint16 sampleAt(const hcl::Bucket* samples, qint64 i)
{
    qint16 v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(samples) + 2 * i, sizeof v);
    return v;
}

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

// What the peak searches compare, as a 16-bit key whose greatest value wins: the sample itself, its complement
// (the least sample has the greatest complement) or its magnitude (-32768 wraps to itself and never counts).
enum class Key { Sample, Complement, Magnitude };

template <Key K>
qint16 keyOf(qint16 v)
{
    if (K == Key::Complement)
        return qint16(~v);
    if (K == Key::Magnitude)
        return qint16(v < 0 ? -int(v) : int(v));
    return v;
}

#if defined(__SSE2__)
template <Key K>
__m128i keysOf(__m128i v)
{
    if (K == Key::Complement)
        return _mm_xor_si128(v, _mm_set1_epi16(-1));
    if (K == Key::Magnitude)
        return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
    return v;
}

__m128i load8(const hcl::Bucket* samples)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
}
#endif

// The first position of the greatest key when it exceeds floor, else -1: the greatest key first, eight samples
// at a time, then its first position, in a window that the first pass has just brought into the cache.
template <Key K>
qint64 firstOfGreatest(const hcl::Bucket* samples, qint64 from, qint64 to, qint16 floor)
{
    qint16 top = floor;
    qint64 i = from;
#if defined(__SSE2__)
    __m128i greatest = _mm_set1_epi16(floor);
    // Four chains of maxima, so that the loads of a window are in flight together rather than one per maximum.
    __m128i g1 = greatest;
    __m128i g2 = greatest;
    __m128i g3 = greatest;
    for (; i + 31 <= to; i += 32) {
        greatest = _mm_max_epi16(greatest, keysOf<K>(load8(samples + i)));
        g1 = _mm_max_epi16(g1, keysOf<K>(load8(samples + i + 8)));
        g2 = _mm_max_epi16(g2, keysOf<K>(load8(samples + i + 16)));
        g3 = _mm_max_epi16(g3, keysOf<K>(load8(samples + i + 24)));
    }
    greatest = _mm_max_epi16(_mm_max_epi16(greatest, g1), _mm_max_epi16(g2, g3));
    for (; i + 7 <= to; i += 8)
        greatest = _mm_max_epi16(greatest, keysOf<K>(load8(samples + i)));
    greatest = _mm_max_epi16(greatest, _mm_srli_si128(greatest, 8));
    greatest = _mm_max_epi16(greatest, _mm_srli_si128(greatest, 4));
    greatest = _mm_max_epi16(greatest, _mm_srli_si128(greatest, 2));
    top = qint16(_mm_extract_epi16(greatest, 0));
#endif
    for (; i <= to; ++i)
        top = std::max(top, keyOf<K>(sampleAt(samples, i)));
    if (top <= floor)
        return -1;
    i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(top);
    // Thirty-two samples a test; the eight-sample loop below then finds the first of them.
    for (; i + 31 <= to; i += 32) {
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(keysOf<K>(load8(samples + i)), wanted),
                                                      _mm_cmpeq_epi16(keysOf<K>(load8(samples + i + 8)), wanted)),
                                         _mm_or_si128(_mm_cmpeq_epi16(keysOf<K>(load8(samples + i + 16)), wanted),
                                                      _mm_cmpeq_epi16(keysOf<K>(load8(samples + i + 24)), wanted)));
        if (_mm_movemask_epi8(any))
            break;
    }
    for (; i + 7 <= to; i += 8) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(keysOf<K>(load8(samples + i)), wanted));
        if (mask)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i <= to; ++i)
        if (keyOf<K>(sampleAt(samples, i)) == top)
            return i;
    return -1;
}

// The first sample at or above (Rising) or at or below the threshold, eight at a time.
template <bool Rising>
qint64 firstCrossing(const hcl::Bucket* samples, qint64 from, qint64 to, qint16 threshold)
{
    qint64 i = from;
#if defined(__SSE2__)
    const __m128i t = _mm_set1_epi16(threshold);
    const auto fails = [&t](__m128i v) { return Rising ? _mm_cmpgt_epi16(t, v) : _mm_cmpgt_epi16(v, t); };
    // Thirty-two samples a test while none crosses; the eight-sample loop below then finds the first that does.
    for (; i + 31 <= to; i += 32) {
        const __m128i none =
            _mm_and_si128(_mm_and_si128(fails(load8(samples + i)), fails(load8(samples + i + 8))),
                          _mm_and_si128(fails(load8(samples + i + 16)), fails(load8(samples + i + 24))));
        if (_mm_movemask_epi8(none) != 0xFFFF)
            break;
    }
    for (; i + 7 <= to; i += 8) {
        const __m128i v = load8(samples + i);
        // Lanes that do not cross; the others are the candidates.
        const __m128i fails = Rising ? _mm_cmpgt_epi16(t, v) : _mm_cmpgt_epi16(v, t);
        const int mask = ~_mm_movemask_epi8(fails) & 0xFFFF;
        if (mask)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i <= to; ++i)
        if (Rising ? sampleAt(samples, i) >= threshold : sampleAt(samples, i) <= threshold)
            return i;
    return -1;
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
        // With nothing above 0 the window's start stands.
        qint64 at = firstOfGreatest<Key::Magnitude>(samples, from, to, 0);
        const int best = at < 0 ? 0 : keyOf<Key::Magnitude>(sampleAt(samples, at));
        if (at < 0)
            at = from;
        return best >= std::abs(int(threshold)) ? int(at - offset) : -1;
    }
    if (threshold < 0) {
        if (!searchWindow(count, first, last, true, &from, &to))
            return -1;
        const qint64 at = firstOfGreatest<Key::Complement>(samples, from, to, qint16(~fullScale));
        return at >= 0 && sampleAt(samples, at) <= threshold ? int(at - offset) : -1;
    }
    if (!searchWindow(count, first, last, false, &from, &to))
        return -1;
    const qint64 at = firstOfGreatest<Key::Sample>(samples, from, to, qint16(-fullScale));
    return at >= 0 && sampleAt(samples, at) >= threshold ? int(at - offset) : -1;
}

int SampleSearch::flankIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                             hcl::Bucket threshold, qint64 offset)
{
    first += offset;
    last += offset;
    qint64 from = 0;
    qint64 to = 0;
    qint64 at = -1;
    if (absolute) {
        if (!searchWindow(count, first, last, true, &from, &to))
            return -1;
        const int wanted = std::abs(int(threshold));
        for (qint64 i = from; i <= to && at < 0; ++i)
            if (std::abs(int(sampleAt(samples, i))) >= wanted)
                at = i;
    } else if (threshold < 0) {
        if (!searchWindow(count, first, last, false, &from, &to))
            return -1;
        at = firstCrossing<false>(samples, from, to, threshold);
    } else {
        if (!searchWindow(count, first, last, true, &from, &to))
            return -1;
        at = firstCrossing<true>(samples, from, to, threshold);
    }
    return at < 0 ? -1 : int(at - offset);
}

} // namespace zor::datasource
