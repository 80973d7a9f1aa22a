#include "param/System.h"

#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

namespace zor::param {

namespace {
std::atomic<System*> rootInstance{nullptr};
} // namespace

System::System()
    : Param(nullptr, rootName)
{}

System::~System()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing reaches a root that is being taken apart.
    System* self = this;
    rootInstance.compare_exchange_strong(self, nullptr);
}

void System::create()
{
    Transaction guard;
    if (rootInstance.load()) {
        HLogger::error(QStringLiteral("System::create() called while the root exists; the root is kept"));
        return;
    }
    rootInstance.store(new System);
}

bool System::exists()
{
    return rootInstance.load() != nullptr;
}

System* System::instance()
{
    return rootInstance.load();
}

} // namespace zor::param
