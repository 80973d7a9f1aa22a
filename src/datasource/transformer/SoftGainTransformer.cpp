#include "datasource/transformer/SoftGainTransformer.h"

#include <cmath>

namespace zor::datasource {

SoftGainTransformer::SoftGainTransformer(QObject* parent)
    : Transformer(parent)
{}

SoftGainTransformer::SoftGainTransformer(QObject* parent, const TransformerSettings& settings)
    : Transformer(parent, settings)
    , m_gainFactor(std::pow(10.0, settings.softGain / 20.0))
{}

void SoftGainTransformer::setSettings(const TransformerSettings& settings)
{
    Transformer::setSettings(settings);
    m_gainFactor = std::pow(10.0, settings.softGain / 20.0);
}

void SoftGainTransformer::input(const Slice& slice)
{
    // A gain of exactly 0 dB forwards the slice without copying it; NaN counts as a gain.
    if (m_settings.softGain == 0.0) {
        emit output(slice);
        return;
    }
    Slice gained = slice;
    const quint32 n = gained.count();
    if (n) {
        hcl::Bucket* out = gained.mutableSamples();
        const qint32 high = m_settings.clampMax;
        const qint32 low = m_settings.clampMin;
        for (quint32 i = 0; i < n; ++i) {
            const qint32 v = out[i];
            if (v > high || v < low)
                continue;
            const double h = v * m_gainFactor;
            // Bounded before rounding, so that a huge gain never overflows the conversion.
            qint32 r;
            if (h >= double(high))
                r = high;
            else if (h <= double(low))
                r = low;
            else if (h == h)
                r = qBound(low, qRound(h), high);
            else
                continue;
            out[i] = hcl::Bucket(r);
        }
    }
    emit output(gained);
}

} // namespace zor::datasource
