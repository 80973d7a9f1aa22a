#pragma once

#include "datasource/slice/Slice.h"
#include "datasource/slice/SliceList.h"
#include "datasource/step/StepDataType.h"
#include "hcl/FrameData.h"

#include <QObject>

namespace zor::datasource {

// The QObject base of every pipeline step. Steps are chained with direct connections, so a frame handed to the
// first step runs through the whole chain inside that call. Signatures are Qt's connection strings.
class AbstractStepQObject : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* sliceInput = "1input(const zor::datasource::Slice&)";
    static constexpr const char* sliceListInput = "1input(const zor::datasource::SliceList&)";
    static constexpr const char* frameInput = "1input(const zor::hcl::FrameData&)";
    static constexpr const char* sliceOutput = "2output(const zor::datasource::Slice&)";
    static constexpr const char* sliceListOutput = "2output(const zor::datasource::SliceList&)";
    static constexpr const char* frameOutput = "2output(const zor::hcl::FrameData&)";

    explicit AbstractStepQObject(QObject* parent = nullptr);
    ~AbstractStepQObject() override;

    virtual bool connectInput(QObject* sender, const char* signal);
    virtual bool connectInput(AbstractStepQObject* previous);
    virtual const char* inputSignature() const = 0;
    virtual StepDataType inputType() const;
    virtual bool connectOutput(QObject* receiver, const char* slot);
    virtual bool connectOutput(AbstractStepQObject* next);
    virtual const char* outputSignature() const = 0;
    virtual StepDataType outputType() const;
    // True when the step turns every input into exactly one output from that input and its settings alone, keeping
    // nothing between inputs: a pass may then split its frames over several copies of the step.
    virtual bool isFrameLocal() const { return false; }

signals:
    void output(const zor::datasource::Slice& slice);
    void output(const zor::datasource::SliceList& slices);
    void output(const zor::hcl::FrameData& frame);
    void sliceProcessed(int received);

public slots:
    virtual void input(const zor::datasource::Slice& slice) = 0;
    virtual void input(const zor::datasource::SliceList& slices) = 0;
    virtual void input(const zor::hcl::FrameData& frame) = 0;
};

} // namespace zor::datasource
