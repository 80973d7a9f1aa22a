#include "device/List.h"

#include "device/Agent.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"
#include "ptwutils/lib/CondVarBool.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QThread>

#include <limits>

namespace zor::device {

namespace {

// Hosts the device agents in a thread of their own, with its own event loop.
class Manager : public QThread
{
public:
    Manager()
        : ready("DeviceManagerIsReady")
    {
        setObjectName(QStringLiteral("DeviceManager"));
    }

    zor::sync::CondVarBool ready;

protected:
    void run() override
    {
        // Nothing may leave a thread body.
        try {
            Agent::createAgents(this);
            ready.set(true);
        } catch (const std::exception& e) {
            HLogger::error(QStringLiteral("Exception received in zor::device::Manager::run ") +
                           QString::fromUtf8(e.what()));
        }
        exec();
        Agent::deleteAllLater();
        // The agents live in this thread: their deferred deletion runs before it ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

List* theList = nullptr;
Device* theLocalDevice = nullptr;
Manager* theManager = nullptr;

} // namespace

List::List(param::Param* parent, const QString& name)
    : ParamListT<Device>(parent, name, 0, std::numeric_limits<unsigned>::max())
{
    registerUtClasses();
    setCheckState(2);
    theLocalDevice = static_cast<Device*>(addNamedChild(QStringLiteral("local")));
    auto* manager = new Manager();
    manager->moveToThread(manager);
    manager->start(QThread::LowPriority);
    theManager = manager;
    manager->ready.waitUntil(true);
    Agent::populateAll();
}

List::~List()
{
    theLocalDevice = nullptr;
}

List* List::create(param::Param* parent, const QString& name)
{
    param::Transaction guard;
    theList = new List(parent, name);
    return theList;
}

void List::destroy()
{
    stopManager();
    param::Transaction guard;
    delete theList;
    theList = nullptr;
    theLocalDevice = nullptr;
}

Device* List::localDevice()
{
    if (!theLocalDevice)
        throw zor::Exception(QStringLiteral("No local device exist"), zor::Exception::MissingChild);
    return theLocalDevice;
}

List* List::instance()
{
    return theList;
}

void List::stopManager()
{
    if (!theManager)
        return;
    theManager->quit();
    theManager->wait();
    delete theManager;
    theManager = nullptr;
}

} // namespace zor::device
