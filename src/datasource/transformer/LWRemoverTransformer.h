#pragma once

#include "datasource/transformer/Transformer.h"

namespace zor::datasource {

// Removes the lateral wave of TOFD slices: gathers frameCount slices, averages the quiet ones (low normalised
// energy) into a reference and subtracts it inside the zone of every slice of the batch.
class LWRemoverTransformer : public Transformer
{
public:
    explicit LWRemoverTransformer(QObject* parent = nullptr)
        : Transformer(parent)
    {}
    LWRemoverTransformer(QObject* parent, const TransformerSettings& settings)
        : Transformer(parent, settings)
    {}

    void input(const zor::datasource::Slice& slice) override;
    using Transformer::input;
};

} // namespace zor::datasource
