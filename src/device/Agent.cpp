/*
 * Keeps a process-wide list that agents enter in their constructor and leave in their destructor,
 * so that they can be populated or deleted together. createAgents runs a replaceable function to
 * build them and has to come before populateAll, which visits just the agents already listed.
 */
#include "device/Agent.h"

#include "device/AgentHcl.h"
#include "device/AgentLocalStorage.h"

#include <QTimerEvent>

namespace zor::device {

QList<Agent*>& Agent::registry()
{
    static QList<Agent*> agents;
    return agents;
}

Agent::Agent(QObject* parent, const QString& name, int interval)
    : QObject(parent)
{
    setObjectName(name);
    if (interval != 0)
        m_timer.start(interval, this);
    registry().append(this);
}

Agent::~Agent()
{
    m_timer.stop();
    registry().removeAll(this);
}

void Agent::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        timerCallback();
    else
        QObject::timerEvent(event);
}

std::function<void(QObject*)>& Agent::creator()
{
    static std::function<void(QObject*)> create = [](QObject* parent) {
        new agent::Hcl(parent);
        new agent::LocalStorage(parent);
    };
    return create;
}

void Agent::createAgents(QObject* parent)
{
    creator()(parent);
}

void Agent::populateAll()
{
    // Walks a copy, so that an agent registering meanwhile does not upset the loop.
    const QList<Agent*> agents = registry();
    for (Agent* agent : agents)
        agent->populate();
}

void Agent::deleteAllLater()
{
    const QList<Agent*> agents = registry();
    // Deferred to the event loop of the agent's own thread, where its timer has to be stopped.
    for (Agent* agent : agents)
        agent->deleteLater();
}

} // namespace zor::device
