/*
 * Holds one process-wide record of the two axis positions and the window's controller. The setters
 * and invoke() take the lock themselves, while scanAxis() and indexAxis() return the bare pointer
 * unlocked, so a caller holds mutex() across both the read and the use of it.
 */
#include "hcl/EncoderBinding.h"

#include <QMetaObject>

#include <mutex>

namespace zor::hcl::emu {

namespace {

struct Shared
{
    // Recursive because Emu already holds it when it calls setScanAxis(), which locks again.
    std::recursive_mutex mutex;
    EncoderBinding::Position* scan = nullptr;
    EncoderBinding::Position* index = nullptr;
    // Becomes null by itself when the controller is destroyed, after which invoke() does nothing.
    QPointer<QObject> controller;
};

Shared& shared()
{
    static Shared state;
    return state;
}

} // namespace

std::recursive_mutex& EncoderBinding::mutex()
{
    return shared().mutex;
}

EncoderBinding::Position* EncoderBinding::scanAxis()
{
    return shared().scan;
}

EncoderBinding::Position* EncoderBinding::indexAxis()
{
    return shared().index;
}

void EncoderBinding::setScanAxis(Position* position)
{
    const std::lock_guard locker(shared().mutex);
    shared().scan = position;
}

void EncoderBinding::setIndexAxis(Position* position)
{
    const std::lock_guard locker(shared().mutex);
    shared().index = position;
}

void EncoderBinding::setController(QObject* controller)
{
    const std::lock_guard locker(shared().mutex);
    shared().controller = controller;
}

QObject* EncoderBinding::controller()
{
    const std::lock_guard locker(shared().mutex);
    return shared().controller.data();
}

void EncoderBinding::invoke(const char* slot)
{
    const std::lock_guard locker(shared().mutex);
    if (QObject* target = shared().controller.data())
        QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection);
}

} // namespace zor::hcl::emu
