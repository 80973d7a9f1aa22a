#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>

#include <functional>

namespace zor::device {

// Brings what another layer knows about the hardware into the device tree. Agents live in the device-manager
// thread and are listed, in creation order, while they exist.
class Agent : public QObject
{
    Q_OBJECT

public:
    // A non-zero interval (ms) starts the agent's timer.
    Agent(QObject* parent, const QString& name, int interval);
    ~Agent() override;

    // Fills the device tree once, when the device list is built.
    virtual void populate() = 0;
    virtual void timerCallback() {}

    // Creates the agents through creator(), in the device-manager thread.
    static void createAgents(QObject* parent);
    // What createAgents does: the built-in agents, unless a test puts its own in place.
    static std::function<void(QObject* parent)>& creator();
    static void populateAll();
    static void deleteAllLater();
    static QList<Agent*>& registry();

public Q_SLOTS:
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
};

} // namespace zor::device
