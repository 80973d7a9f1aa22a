/*
 * Keeps the state common to devices and announces its changes: a setter swaps in the new value and
 * emits its signal only when the value really differed. Status, pulser flag and frame quantity are
 * atomics, while the holder string sits behind a mutex that is let go before the signal, so a slot
 * may call holder() at once. Construction enters the object in the registry behind devices(), and
 * destruction takes it out.
 */
#include "hcl/Device.h"

#include "hcl/DeviceHeldException.h"
#include "hcl/Hcl.h"

#include <mutex>

namespace zor::hcl {

namespace {

// Queued status signals carry the type by this name.
const int statusMetaType = qRegisterMetaType<Device::Status>("zor::hcl::Device::Status");

} // namespace

Device::Device(const QString& name, const QString& hwProfile)
    : m_hwProfile(hwProfile)
{
    Q_UNUSED(statusMetaType)
    setObjectName(name);
    devices().insert(name, this);
}

Device::~Device()
{
    // Only this device's own entry: a newer device under the same name keeps its place.
    auto& registry = devices();
    const auto found = registry.find(objectName());
    if (found != registry.end() && found.value() == this)
        registry.erase(found);
}

void Device::setStatus(Status status)
{
    if (m_status.exchange(status) != status)
        Q_EMIT statusChanged(status);
}

bool Device::exchangeStatus(Status expected, Status desired)
{
    // A failed exchange overwrites its first argument with the status it found, so a copy goes in.
    int current = expected;
    if (!m_status.compare_exchange_strong(current, desired))
        return false;
    if (expected != desired)
        Q_EMIT statusChanged(desired);
    return true;
}

QString Device::holder() const
{
    const std::lock_guard locker(m_stateMutex);
    return m_holder;
}

void Device::setHolder(const QString& holder)
{
    {
        const std::lock_guard locker(m_stateMutex);
        // QString treats null and empty as equal. The extra null test lets a switch between them
        // be stored, because isHeld() depends on it, though no signal follows.
        if (m_holder == holder && m_holder.isNull() == holder.isNull())
            return;
        const bool changed = m_holder != holder;
        m_holder = holder;
        if (!changed)
            return;
    }
    Q_EMIT holderChanged(holder);
}

void Device::hold(const QString& holder)
{
    const QString current = this->holder();
    if (!current.isEmpty())
        throw DeviceHeldException(objectName(), current);
    setHolder(holder);
}

void Device::release()
{
    // Null rather than merely empty, since isHeld() tests for null.
    setHolder(QString());
}

void Device::setPulsersEnabled(bool enabled)
{
    if (m_pulsersEnabled.exchange(enabled) != enabled)
        Q_EMIT pulsersEnabledChanged(enabled);
}

void Device::setBufferFrameQty(unsigned qty)
{
    if (m_bufferFrameQty.exchange(qty) != qty)
        Q_EMIT bufferFrameQtyChanged(qty);
}

} // namespace zor::hcl
