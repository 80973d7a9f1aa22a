#include "hcl/EncoderBinding.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace zor::hcl::emu {

namespace {

struct Shared
{
    QRecursiveMutex mutex;
    EncoderBinding::Position* scan = nullptr;
    EncoderBinding::Position* index = nullptr;
    QPointer<QObject> controller;
};

Shared& shared()
{
    static Shared state;
    return state;
}

} // namespace

QRecursiveMutex& EncoderBinding::mutex()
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
    QMutexLocker locker(&shared().mutex);
    shared().scan = position;
}

void EncoderBinding::setIndexAxis(Position* position)
{
    QMutexLocker locker(&shared().mutex);
    shared().index = position;
}

void EncoderBinding::setController(QObject* controller)
{
    QMutexLocker locker(&shared().mutex);
    shared().controller = controller;
}

QObject* EncoderBinding::controller()
{
    QMutexLocker locker(&shared().mutex);
    return shared().controller.data();
}

void EncoderBinding::invoke(const char* slot)
{
    QMutexLocker locker(&shared().mutex);
    if (QObject* target = shared().controller.data())
        QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection);
}

} // namespace zor::hcl::emu
