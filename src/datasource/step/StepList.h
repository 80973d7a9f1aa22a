#pragma once

#include "datasource/step/AbstractStepQObject.h"

#include <QList>
#include <QPointer>

namespace zor::datasource {

// The steps of one pipeline in order; the list owns them and deletes them front to back.
class StepList : public QList<AbstractStepQObject*>
{
public:
    StepList() = default;
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;
    virtual ~StepList();

    // Connects (sender, signal) to the first step; stored only when the connection is made.
    bool setInput(QObject* sender, const char* signal);
    // Wires every step to the next, the input to the first and the last to the receiver.
    void connectSteps();
    // Connects the last step's output to (receiver, slot); stored only when the connection is made.
    bool setReceiver(QObject* receiver, const char* slot);

    QObject* inputSender() const { return m_sender.data(); }
    QObject* outputReceiver() const { return m_receiver.data(); }

private:
    QPointer<QObject> m_sender;
    const char* m_signal = nullptr;
    QPointer<QObject> m_receiver;
    const char* m_slot = nullptr;
};

} // namespace zor::datasource
