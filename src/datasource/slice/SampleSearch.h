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
};

} // namespace zor::datasource
