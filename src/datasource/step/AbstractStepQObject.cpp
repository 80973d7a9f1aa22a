/*
 * Wires pipeline steps together through Qt's string-based connections. Each step names its input
 * and output overload by a signature, from which both the connection and the reported data type
 * follow. With these base versions, connecting a pair from either end makes the same connection,
 * so doing both would deliver each output twice.
 */
#include "datasource/step/AbstractStepQObject.h"

#include "datasource/step/AbstractStepSettings.h"

#include <cstring>

namespace zor::datasource {

namespace {

// Compares the text, not the pointers, so a signature spelled out elsewhere is recognised too;
// null or an unknown one gives None.
StepDataType stepDataTypeOf(const char* signature, const char* slice, const char* list, const char* frame)
{
    if (!signature)
        return StepDataType::None;
    if (std::strcmp(signature, slice) == 0)
        return StepDataType::Slice;
    if (std::strcmp(signature, list) == 0)
        return StepDataType::SliceList;
    if (std::strcmp(signature, frame) == 0)
        return StepDataType::FrameData;
    return StepDataType::None;
}

} // namespace

AbstractStepQObject::AbstractStepQObject(QObject* parent)
    : QObject(parent)
{
    AbstractStepSettings::registerMetaTypes();
}

AbstractStepQObject::~AbstractStepQObject() = default;

bool AbstractStepQObject::connectInput(QObject* sender, const char* signal)
{
    // A direct connection runs the slot inside the emitting call, while a frame viewed by the
    // slice is still valid. The result is false when Qt refuses the pair, as for a SliceList
    // output into a Slice input.
    return bool(QObject::connect(sender, signal, this, inputSignature(), Qt::DirectConnection));
}

bool AbstractStepQObject::connectInput(AbstractStepQObject* previous)
{
    return bool(QObject::connect(previous, previous->outputSignature(), this, inputSignature(), Qt::DirectConnection));
}

StepDataType AbstractStepQObject::inputType() const
{
    return stepDataTypeOf(inputSignature(), sliceInput, sliceListInput, frameInput);
}

bool AbstractStepQObject::connectOutput(QObject* receiver, const char* slot)
{
    return bool(QObject::connect(this, outputSignature(), receiver, slot, Qt::DirectConnection));
}

bool AbstractStepQObject::connectOutput(AbstractStepQObject* next)
{
    return bool(QObject::connect(this, outputSignature(), next, next->inputSignature(), Qt::DirectConnection));
}

StepDataType AbstractStepQObject::outputType() const
{
    return stepDataTypeOf(outputSignature(), sliceOutput, sliceListOutput, frameOutput);
}

} // namespace zor::datasource
