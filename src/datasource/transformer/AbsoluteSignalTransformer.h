/*
 * A pipeline step whose output depends on the incoming slice alone and not on its settings.
 */
#pragma once

#include "datasource/transformer/Transformer.h"

namespace zor::datasource {

// Rectifies the signal: every sample becomes its magnitude.
class AbsoluteSignalTransformer : public Transformer
{
public:
    explicit AbsoluteSignalTransformer(QObject* parent = nullptr)
        : Transformer(parent)
    {}
    AbsoluteSignalTransformer(QObject* parent, const TransformerSettings& settings)
        : Transformer(parent, settings)
    {}

    void input(const zor::datasource::Slice& slice) override;
    using Transformer::input;
    // True because input keeps nothing between calls, so a frame's result does not depend on the
    // frames before it.
    bool isFrameLocal() const override { return true; }
};

} // namespace zor::datasource
