#pragma once

#include "hcl/Bucket.h"

#include <cstring>

namespace zor::datasource {

// A sample read without assuming its alignment: frames of a data file are mapped at any byte offset.
inline hcl::Bucket sampleAt(const hcl::Bucket* samples, qint64 i)
{
    hcl::Bucket v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(samples) + qint64(sizeof v) * i, sizeof v);
    return v;
}

} // namespace zor::datasource
