#pragma once

#include "datasource/reader/ReaderSettings.h"
#include "datasource/step/AbstractStep.h"

#include <functional>
#include <utility>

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

    // Asked before every frame; when it answers true, execute() stops there and stoppedEarly() answers true until
    // the next execute(). It may be called from any thread that runs the reader.
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    bool stoppedEarly() const { return m_stoppedEarly; }

protected:
    std::function<bool()> m_cancelled;
    bool m_stoppedEarly = false;
};

} // namespace zor::datasource
