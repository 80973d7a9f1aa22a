/*
 * Finds the peak or the first threshold crossing of a gate, in one beam or in a row of beams. The
 * public calls turn peak, absolute and the threshold's sign into a Search kind, and withSearch()
 * picks the matching template together with the vector width. Each beam's window is then clamped
 * to its samples and scanned by searchIn(), with -1 standing for nothing found. The scans exist in
 * scalar, SSE2 and AVX2 form and must agree on the position, since the process-wide flag wide may
 * be switched at any time.
 */
#include "datasource/slice/SampleSearch.h"

#include "datasource/slice/SampleAt.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZOR_WIDE_SEARCH 1
#endif

namespace zor::datasource {

namespace {

// The clamped window of a search, or false when there is none. The signed maximum and the falling flank refuse a
// window that ends at count; the other searches accept it and clamp.
bool searchWindow(quint32 count, qint64 first, qint64 last, bool acceptsCount, qint64* from, qint64* to)
{
    if (count == 0 || last < first)
        return false;
    // With count 100, a window of 90 to 100 is cut to 90 to 99 by the searches that accept count,
    // and gives no result in the other two.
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
    // The complement reverses the order without overflow: -300 becomes 299 and -5 becomes 4, so
    // the lower sample wins, and -32768 becomes 32767. Negation could not represent that last one.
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
    // The subtraction wraps for -32768, so that lane stays -32768 as in keyOf(). The scalar tail
    // and the vector loop must yield the same keys, or the second pass could miss the maximum.
    if (K == Key::Magnitude)
        return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
    return v;
}

// An unaligned load, because samples of a mapped file may start at any byte.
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
    // Starting at floor means that a key equal to floor does not count as found.
    qint16 top = floor;
    qint64 i = from;
#if defined(__SSE2__)
    __m128i greatest = _mm_set1_epi16(floor);
    // Four chains of maxima, so that the loads of a window are in flight together rather than one per maximum.
    __m128i g1 = greatest;
    __m128i g2 = greatest;
    __m128i g3 = greatest;
    // The bound to is inclusive, so a block of 32 fits while its last index, i + 31, is not past
    // it.
    for (; i + 31 <= to; i += 32) {
        greatest = _mm_max_epi16(greatest, keysOf<K>(load8(samples + i)));
        g1 = _mm_max_epi16(g1, keysOf<K>(load8(samples + i + 8)));
        g2 = _mm_max_epi16(g2, keysOf<K>(load8(samples + i + 16)));
        g3 = _mm_max_epi16(g3, keysOf<K>(load8(samples + i + 24)));
    }
    greatest = _mm_max_epi16(_mm_max_epi16(greatest, g1), _mm_max_epi16(g2, g3));
    for (; i + 7 <= to; i += 8)
        greatest = _mm_max_epi16(greatest, keysOf<K>(load8(samples + i)));
    // Folds eight lanes to four, two and one, leaving the maximum in lane 0. The zeros shifted in
    // touch only upper lanes that no longer feed lane 0, so a maximum below zero survives.
    greatest = _mm_max_epi16(greatest, _mm_srli_si128(greatest, 8));
    greatest = _mm_max_epi16(greatest, _mm_srli_si128(greatest, 4));
    greatest = _mm_max_epi16(greatest, _mm_srli_si128(greatest, 2));
    // The extract gives the lane zero-extended, and the cast brings back its sign.
    top = qint16(_mm_extract_epi16(greatest, 0));
#endif
    // Takes the at most seven samples left after the vector loops, or the whole window without
    // SSE2.
    for (; i <= to; ++i)
        top = std::max(top, keyOf<K>(sampleAt(samples, i)));
    if (top <= floor)
        return -1;
    // The second pass starts over from the window's beginning, because the first one kept the
    // greatest key but not where it was.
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
        // The byte mask has two bits per sample: a first match in lane 3 sets bits 6 and 7, the
        // lowest set bit is 6, and half of that is the lane.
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
    // SSE2 compares 16-bit lanes for strictly greater, not for greater or equal, so the test is
    // for samples that fail. A sample equal to the threshold does not fail and therefore counts as
    // a crossing.
    const auto fails = [&t](__m128i v) { return Rising ? _mm_cmpgt_epi16(t, v) : _mm_cmpgt_epi16(v, t); };
    // Thirty-two samples a test while none crosses; the eight-sample loop below then finds the first that does.
    for (; i + 31 <= to; i += 32) {
        const __m128i none =
            _mm_and_si128(_mm_and_si128(fails(load8(samples + i)), fails(load8(samples + i + 8))),
                          _mm_and_si128(fails(load8(samples + i + 16)), fails(load8(samples + i + 24))));
        // The four results are combined with AND, so a single crossing sample among the 32 clears
        // bits and ends the loop.
        if (_mm_movemask_epi8(none) != 0xFFFF)
            break;
    }
    for (; i + 7 <= to; i += 8) {
        const __m128i v = load8(samples + i);
        // Lanes that do not cross; the others are the candidates.
        const __m128i fails = Rising ? _mm_cmpgt_epi16(t, v) : _mm_cmpgt_epi16(v, t);
        // The complement also sets the upper 16 bits of the int. Without the mask a block with no
        // crossing would look like a hit and return i + 8.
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

#if defined(ZOR_WIDE_SEARCH)
// The same two searches sixteen samples at a time, on processors that have the instructions.
#define ZOR_WIDE __attribute__((target("avx2")))

// Functions marked ZOR_WIDE hold AVX2 instructions and may only run where wideAvailable() answered
// true; wide is the flag that ensures it.
template <Key K>
ZOR_WIDE inline __m256i keysOf16(__m256i v)
{
    if (K == Key::Complement)
        return _mm256_xor_si256(v, _mm256_set1_epi16(-1));
    // This leaves -32768 unchanged, just like the wrapping scalar key.
    if (K == Key::Magnitude)
        return _mm256_abs_epi16(v);
    return v;
}

ZOR_WIDE inline __m256i load16(const hcl::Bucket* samples)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples));
}

template <Key K>
ZOR_WIDE qint64 firstOfGreatestWide(const hcl::Bucket* samples, qint64 from, qint64 to, qint16 floor)
{
    qint64 i = from;
    __m256i g0 = _mm256_set1_epi16(floor);
    // Two chains of sixteen lanes cover the same 32 samples a round as the four chains of the SSE2
    // version.
    __m256i g1 = g0;
    for (; i + 31 <= to; i += 32) {
        g0 = _mm256_max_epi16(g0, keysOf16<K>(load16(samples + i)));
        g1 = _mm256_max_epi16(g1, keysOf16<K>(load16(samples + i + 16)));
    }
    for (; i + 15 <= to; i += 16)
        g0 = _mm256_max_epi16(g0, keysOf16<K>(load16(samples + i)));
    g0 = _mm256_max_epi16(g0, g1);
    // The upper 128 bits are folded onto the lower ones first, and the remaining eight lanes then
    // reduce as in firstOfGreatest().
    __m128i g = _mm_max_epi16(_mm256_castsi256_si128(g0), _mm256_extracti128_si256(g0, 1));
    g = _mm_max_epi16(g, _mm_srli_si128(g, 8));
    g = _mm_max_epi16(g, _mm_srli_si128(g, 4));
    g = _mm_max_epi16(g, _mm_srli_si128(g, 2));
    qint16 top = qint16(_mm_extract_epi16(g, 0));
    for (; i <= to; ++i)
        top = std::max(top, keyOf<K>(sampleAt(samples, i)));
    if (top <= floor)
        return -1;
    i = from;
    const __m256i wanted = _mm256_set1_epi16(top);
    for (; i + 31 <= to; i += 32) {
        const __m256i any = _mm256_or_si256(_mm256_cmpeq_epi16(keysOf16<K>(load16(samples + i)), wanted),
                                            _mm256_cmpeq_epi16(keysOf16<K>(load16(samples + i + 16)), wanted));
        if (_mm256_movemask_epi8(any))
            break;
    }
    for (; i + 15 <= to; i += 16) {
        // Thirty-two mask bits for sixteen samples, again two per sample, hence the halving of the
        // bit index.
        const auto mask = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(keysOf16<K>(load16(samples + i)), wanted)));
        if (mask)
            return i + __builtin_ctz(mask) / 2;
    }
    for (; i <= to; ++i)
        if (keyOf<K>(sampleAt(samples, i)) == top)
            return i;
    return -1;
}

template <bool Rising>
ZOR_WIDE inline __m256i notCrossing16(__m256i v, __m256i threshold)
{
    return Rising ? _mm256_cmpgt_epi16(threshold, v) : _mm256_cmpgt_epi16(v, threshold);
}

template <bool Rising>
ZOR_WIDE qint64 firstCrossingWide(const hcl::Bucket* samples, qint64 from, qint64 to, qint16 threshold)
{
    qint64 i = from;
    const __m256i t = _mm256_set1_epi16(threshold);
    for (; i + 31 <= to; i += 32) {
        const __m256i none = _mm256_and_si256(notCrossing16<Rising>(load16(samples + i), t),
                                              notCrossing16<Rising>(load16(samples + i + 16), t));
        if (unsigned(_mm256_movemask_epi8(none)) != 0xFFFFFFFFu)
            break;
    }
    for (; i + 15 <= to; i += 16) {
        // All 32 bits belong to samples here, so the complement needs no further mask.
        const auto mask = ~unsigned(_mm256_movemask_epi8(notCrossing16<Rising>(load16(samples + i), t)));
        if (mask)
            return i + __builtin_ctz(mask) / 2;
    }
    for (; i <= to; ++i)
        if (Rising ? sampleAt(samples, i) >= threshold : sampleAt(samples, i) <= threshold)
            return i;
    return -1;
}

#undef ZOR_WIDE

// Runs while wide is being initialised, before main(), so the processor detection is set up
// explicitly before it is asked.
bool wideAvailable()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
bool wideAvailable()
{
    return false;
}
#endif

// Relaxed order is enough: the flag guards no other data, and either value leads to the same
// positions. Switching it during a search affects later calls only.
std::atomic<bool> wide{wideAvailable()};

// Without ZOR_WIDE_SEARCH both values of Wide lead to the narrow version, so callers need no
// conditional code.
template <Key K, bool Wide>
qint64 greatest(const hcl::Bucket* samples, qint64 from, qint64 to, qint16 floor)
{
#if defined(ZOR_WIDE_SEARCH)
    if (Wide)
        return firstOfGreatestWide<K>(samples, from, to, floor);
#endif
    return firstOfGreatest<K>(samples, from, to, floor);
}

template <bool Rising, bool Wide>
qint64 crossing(const hcl::Bucket* samples, qint64 from, qint64 to, qint16 threshold)
{
#if defined(ZOR_WIDE_SEARCH)
    if (Wide)
        return firstCrossingWide<Rising>(samples, from, to, threshold);
#endif
    return firstCrossing<Rising>(samples, from, to, threshold);
}

// One gate's search, resolved from its settings once for every beam it runs on.
enum class Search { PeakMagnitude, PeakLowest, PeakHighest, FlankMagnitude, FlankFalling, FlankRising };

// The absolute setting wins over the threshold's sign, and a threshold of 0 counts as positive: it
// selects the highest peak or the rising flank.
Search searchOf(bool peak, bool absolute, hcl::Bucket threshold)
{
    if (peak)
        return absolute ? Search::PeakMagnitude : threshold < 0 ? Search::PeakLowest : Search::PeakHighest;
    return absolute ? Search::FlankMagnitude : threshold < 0 ? Search::FlankFalling : Search::FlankRising;
}

// The signed maximum and the falling flank refuse a window that ends at count.
constexpr bool acceptsCount(Search s)
{
    return s != Search::PeakHighest && s != Search::FlankFalling;
}

// The position found in the clamped window [from, to], -1 when none.
template <Search S, bool Wide>
inline qint64 searchIn(const hcl::Bucket* samples, qint64 from, qint64 to, hcl::Bucket threshold)
{
    if (S == Search::PeakMagnitude) {
        // With nothing above 0 the window's start stands.
        const qint64 at = greatest<Key::Magnitude, Wide>(samples, from, to, 0);
        const int best = at < 0 ? 0 : keyOf<Key::Magnitude>(sampleAt(samples, at));
        // In a window of zeros, threshold 0 returns the window's start and threshold 5 returns -1.
        // The threshold is widened to int before its magnitude is taken, so -32768 becomes 32768
        // rather than overflowing.
        return best >= std::abs(int(threshold)) ? (at < 0 ? from : at) : -1;
    }
    if (S == Search::PeakLowest) {
        // A complement above ~fullScale means a sample below fullScale, so a window with no such
        // sample has no lowest peak. The peak found must still reach the threshold.
        const qint64 at = greatest<Key::Complement, Wide>(samples, from, to, qint16(~SampleSearch::fullScale));
        return at >= 0 && sampleAt(samples, at) <= threshold ? at : -1;
    }
    if (S == Search::PeakHighest) {
        // The mirror case: only samples above -fullScale can be the highest peak.
        const qint64 at = greatest<Key::Sample, Wide>(samples, from, to, qint16(-SampleSearch::fullScale));
        return at >= 0 && sampleAt(samples, at) >= threshold ? at : -1;
    }
    if (S == Search::FlankMagnitude) {
        // Magnitudes are compared as int here, so a sample of -32768 counts as 32768, whereas the
        // peak search by magnitude ignores it.
        const int wanted = std::abs(int(threshold));
        for (qint64 i = from; i <= to; ++i)
            if (std::abs(int(sampleAt(samples, i))) >= wanted)
                return i;
        return -1;
    }
    if (S == Search::FlankFalling)
        return crossing<false, Wide>(samples, from, to, threshold);
    return crossing<true, Wide>(samples, from, to, threshold);
}

template <Search S, bool Wide>
int searchOneWith(const hcl::Bucket* samples, quint32 count, qint64 first, qint64 last, hcl::Bucket threshold,
                  qint64 offset)
{
    qint64 from = 0;
    qint64 to = 0;
    // The offset moves the window into the beam and is taken off the result again: first 10, last
    // 20 and offset 5 search samples 15 to 25, and a hit at 18 is returned as 13.
    if (!searchWindow(count, first + offset, last + offset, acceptsCount(S), &from, &to))
        return -1;
    const qint64 at = searchIn<S, Wide>(samples, from, to, threshold);
    return at < 0 ? -1 : int(at - offset);
}

// Beams without an offset share one window, worked out once.
template <Search S, bool Wide>
void searchAllWith(const hcl::Bucket* beams, quint32 count, quint32 beamCount, qint64 first, qint64 last,
                   hcl::Bucket threshold, const qint32* offsets, qint32 offsetCount, qint32* positions)
{
    // The number of beams with their own offset, kept within 0 and beamCount. With three offsets
    // for five beams, beams 0 to 2 get separate windows and beams 3 and 4 share the unshifted one.
    // The inner minimum keeps the cast to a signed type from overflowing.
    const qint32 moved = offsets ? qBound(qint32(0), offsetCount, qint32(qMin(beamCount, quint32(INT32_MAX)))) : 0;
    for (qint32 b = 0; b < moved; ++b)
        positions[b] = searchOneWith<S, Wide>(beams + quint64(b) * count, count, first, last, threshold, offsets[b]);
    qint64 from = 0;
    qint64 to = 0;
    const bool window = searchWindow(count, first, last, acceptsCount(S), &from, &to);
    // Beams lie one after another, count samples each. The index is widened before multiplying, so
    // a large block does not wrap at 32 bits.
    for (quint32 b = quint32(moved); b < beamCount; ++b)
        positions[b] = window ? int(searchIn<S, Wide>(beams + quint64(b) * count, from, to, threshold)) : -1;
}

// Calls run with the search kind and the sample width as constants, so that each pairing is compiled once.
template <class Run>
auto withSearch(Search search, Run run)
{
    // The flag is read once per call, so all beams of one call run at the same width. The kind
    // travels in the argument's type, which lets the callers use it as a template argument.
    const auto with = [&](auto kind) {
        return wide.load(std::memory_order_relaxed) ? run(kind, std::true_type()) : run(kind, std::false_type());
    };
    switch (search) {
    case Search::PeakMagnitude:
        return with(std::integral_constant<Search, Search::PeakMagnitude>());
    case Search::PeakLowest:
        return with(std::integral_constant<Search, Search::PeakLowest>());
    case Search::PeakHighest:
        return with(std::integral_constant<Search, Search::PeakHighest>());
    case Search::FlankMagnitude:
        return with(std::integral_constant<Search, Search::FlankMagnitude>());
    case Search::FlankFalling:
        return with(std::integral_constant<Search, Search::FlankFalling>());
    // Leaves the switch for the return below it, so that every path returns a value.
    case Search::FlankRising:
        break;
    }
    return with(std::integral_constant<Search, Search::FlankRising>());
}

} // namespace

bool SampleSearch::wideSearch()
{
    return wide.load(std::memory_order_relaxed);
}

// Switches the width for the whole process. It answers false only when the wide search was asked
// for and the processor or the build lacks it; the narrow search then stays in use.
bool SampleSearch::setWideSearch(bool on)
{
    const bool available = wideAvailable();
    wide.store(on && available, std::memory_order_relaxed);
    return !on || available;
}

// The returned position is relative to the window before the offset, or -1 when no sample
// qualifies.
int SampleSearch::peakIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                            hcl::Bucket threshold, qint64 offset)
{
    return withSearch(searchOf(true, absolute, threshold), [&](auto kind, auto wide) {
        return searchOneWith<decltype(kind)::value, decltype(wide)::value>(samples, count, first, last, threshold,
                                                                           offset);
    });
}

int SampleSearch::flankIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                             hcl::Bucket threshold, qint64 offset)
{
    return withSearch(searchOf(false, absolute, threshold), [&](auto kind, auto wide) {
        return searchOneWith<decltype(kind)::value, decltype(wide)::value>(samples, count, first, last, threshold,
                                                                           offset);
    });
}

// Resolves the search once for the whole row of beams. The caller provides beamCount entries in
// positions, and each is written, with -1 where nothing was found; offsets may be null.
void SampleSearch::searchBeams(const hcl::Bucket* beams, quint32 count, quint32 beamCount, bool peak, bool absolute,
                               qint64 first, qint64 last, hcl::Bucket threshold, const qint32* offsets,
                               qint32 offsetCount, qint32* positions)
{
    withSearch(searchOf(peak, absolute, threshold), [&](auto kind, auto wide) {
        searchAllWith<decltype(kind)::value, decltype(wide)::value>(beams, count, beamCount, first, last, threshold,
                                                                    offsets, offsetCount, positions);
    });
}

} // namespace zor::datasource
