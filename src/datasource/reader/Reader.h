#pragma once

#include "datasource/reader/ReaderSettings.h"
#include "datasource/step/AbstractStep.h"

namespace zor::datasource {

// The source step of an analysis pipeline: emits device frames and consumes nothing.
class Reader : public AbstractStep<ReaderSettings>
{
public:
    explicit Reader(QObject* parent = nullptr)
        : AbstractStep(parent)
    {}
    Reader(QObject* parent, const ReaderSettings& settings)
        : AbstractStep(parent, settings)
    {}

    const char* inputSignature() const override { return frameInput; }
    const char* outputSignature() const override { return frameOutput; }
    void execute() override = 0;
};

} // namespace zor::datasource
