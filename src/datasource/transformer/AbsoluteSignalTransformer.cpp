/*
 * Writes the magnitudes into a copy of the slice; a null slice passes through as it is.
 */
#include "datasource/transformer/AbsoluteSignalTransformer.h"

namespace zor::datasource {

void AbsoluteSignalTransformer::input(const Slice& slice)
{
    if (slice.isNull()) {
        emit output(slice);
        return;
    }
    Slice rectified = slice;
    hcl::Bucket* out = rectified.mutableSamples();
    // Computed as int, so -32768 becomes 32768 and is then capped at 32767.
    for (quint32 i = 0; i < rectified.count(); ++i)
        out[i] = hcl::Bucket(qMin(32767, qAbs(int(out[i]))));
    emit output(rectified);
}

} // namespace zor::datasource
