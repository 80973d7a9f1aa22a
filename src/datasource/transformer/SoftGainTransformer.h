#pragma once

#include "datasource/transformer/Transformer.h"

namespace zor::datasource {

// Applies the software gain to the samples within [clampMin, clampMax] and keeps the results in that range.
class SoftGainTransformer : public Transformer
{
public:
    explicit SoftGainTransformer(QObject* parent = nullptr);
    SoftGainTransformer(QObject* parent, const TransformerSettings& settings);

    void setSettings(const TransformerSettings& settings) override;
    void input(const zor::datasource::Slice& slice) override;
    using Transformer::input;
    bool isFrameLocal() const override { return true; }

    double gainFactor() const { return m_gainFactor; }

private:
    double m_gainFactor = 0.0;
};

} // namespace zor::datasource
