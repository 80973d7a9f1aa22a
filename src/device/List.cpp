#include "device/List.h"

#include "device/Agent.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"
#include "ptwutils/lib/CondVarBool.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QThread>

#include <atomic>
#include <exception>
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
    // Why the set-up failed; written before the flag is set, read after it was seen set.
    std::exception_ptr failure;
    // Set by the thread as its last write, read once it has ended.
    std::atomic<bool> ended{false};

protected:
    void run() override
    {
        // Nothing may leave a thread body. The flag is set on every way out of the set-up, so that the waiting
        // constructor never outlives this thread; a failure goes to it instead of into the event loop.
        try {
            Agent::createAgents(this);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            ready.set(true);
        } catch (const std::exception& e) {
            HLogger::error(QStringLiteral("Exception received in zor::device::Manager::run ") +
                           QString::fromUtf8(e.what()));
        }
        if (!failure)
            exec();
        Agent::deleteAllLater();
        // The agents live in this thread: their deferred deletion runs before it ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ended.store(true, std::memory_order_release);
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
    try {
        manager->ready.waitUntil(true);
        if (manager->failure)
            std::rethrow_exception(manager->failure);
        Agent::populateAll();
    } catch (...) {
        // Nothing of an unbuilt list runs on: the manager has left its set-up, so this wait is short.
        stopManager();
        theLocalDevice = nullptr;
        throw;
    }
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
    // Qt tells the thread's end under its own mutex, unseen by the thread sanitizer; this is the hand-over it sees.
    theManager->ended.load(std::memory_order_acquire);
    delete theManager;
    theManager = nullptr;
}

} // namespace zor::device
