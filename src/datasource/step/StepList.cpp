/*
 * Chains a pipeline's steps by Qt connections and remembers the two outer endpoints, so that
 * connectSteps can rebuild the whole chain once the list has changed. An endpoint destroyed
 * meanwhile reads as null through its QPointer and is skipped. The signal and slot strings are
 * stored as bare pointers, so they must stay valid while stored.
 */
#include "datasource/step/StepList.h"

namespace zor::datasource {

StepList::~StepList()
{
    while (!isEmpty())
        delete takeFirst();
}

bool StepList::setInput(QObject* sender, const char* signal)
{
    if (m_sender)
        QObject::disconnect(m_sender.data(), m_signal, nullptr, nullptr);
    const bool connected = !isEmpty() && sender && first()->connectInput(sender, signal);
    m_sender = connected ? sender : nullptr;
    m_signal = connected ? signal : nullptr;
    return connected;
}

void StepList::connectSteps()
{
    if (m_sender)
        QObject::disconnect(m_sender.data(), m_signal, nullptr, nullptr);
    // Drops all outgoing connections of each step, the last one's to the receiver included;
    // otherwise rewiring would deliver the same output twice.
    for (AbstractStepQObject* step : qAsConst(*this))
        step->disconnect();
    for (int i = 0; i + 1 < size(); ++i)
        at(i)->connectOutput(at(i + 1));
    if (isEmpty())
        return;
    if (m_sender)
        first()->connectInput(m_sender.data(), m_signal);
    if (m_receiver)
        last()->connectOutput(m_receiver.data(), m_slot);
}

bool StepList::setReceiver(QObject* receiver, const char* slot)
{
    if (m_receiver && !isEmpty())
        last()->disconnect();
    const bool connected = !isEmpty() && receiver && last()->connectOutput(receiver, slot);
    m_receiver = connected ? receiver : nullptr;
    m_slot = connected ? slot : nullptr;
    return connected;
}

} // namespace zor::datasource
