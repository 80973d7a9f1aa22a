#pragma once

#include "hcl/Bucket.h"

#include <QtGlobal>

namespace zor::datasource {

// The peak and flank searches of a slice over a bare run of samples, so that the extractors search a beam of a
// frame in place. The window runs from first + offset to last + offset, both clamped to count - 1; a position found
// is returned minus offset, -1 when none.
class SampleSearch
{
public:
    static constexpr hcl::Bucket fullScale = 32752;
    static constexpr hcl::Bucket interfaceHole = 32754;
    static constexpr hcl::Bucket noData = 32755;

    static int peakIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                         hcl::Bucket threshold, qint64 offset);
    static int flankIndex(const hcl::Bucket* samples, quint32 count, bool absolute, qint64 first, qint64 last,
                          hcl::Bucket threshold, qint64 offset);
    // One gate's search (peak or flank) over beamCount beams of count samples lying one behind the other, the
    // position of each as peakIndex or flankIndex gives it; the first offsetCount beams move their window by
    // their offset, the others by none.
    // Whether the searches compare sixteen samples at a time, as they do where the processor can; tests switch
    // to the eight-sample path that other processors take. Not to be switched while a search runs; answers false
    // when the wide path is asked for and missing.
    static bool wideSearch();
    static bool setWideSearch(bool on);

    static void searchBeams(const hcl::Bucket* beams, quint32 count, quint32 beamCount, bool peak, bool absolute,
                            qint64 first, qint64 last, hcl::Bucket threshold, const qint32* offsets, qint32 offsetCount,
                            qint32* positions);
};

} // namespace zor::datasource
