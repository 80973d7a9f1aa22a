/*
 * Builds the inspection settings of a configuration and derives read-only values from the selected
 * hardware description. The device selection is the source: the sample width and the active
 * channel count are recalculated from it, and each falls back to a fixed value when the
 * description lacks a child. Members are built first and the two heap-allocated channel counts
 * after them, because these connect to the device and to each other. Destruction runs the other
 * way round.
 */
#include "config/Inspection.h"

#include "config/Config.h"
#include "device/Device.h"
#include "device/List.h"
#include "device/UtList.h"
#include "param/ChildNotFoundException.h"
#include "param/LeafOutputImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <cmath>

namespace zor::config {

namespace {

// The local device's descriptions; none outside a tree with a local device.
param::ParamList* localUtList()
{
    // The exception is absorbed here so that an Inspection can still be constructed without a
    // local device; its selection is then handed a null list.
    try {
        return device::List::localDevice()->ut;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

} // namespace

Inspection::Device::Device(Inspection* inspection, const QString& name)
    : ItemSelection(inspection, name, localUtList())
{}

Inspection::Device::~Device() = default;

Inspection::DataRes::DataRes(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    addInput(&inspection->device);
}

Inspection::DataRes::~DataRes() = default;

int Inspection::DataRes::validate(QString& reason) const
{
    param::Transaction guard;
    if (get().value() == enums::DataResolution::BITS_16)
        return LeafOutput::validate(reason);
    // The text is written only when the caller passes a non-null string; with a null one the
    // caller gets just the 0.
    if (!reason.isNull())
        reason =
            QStringLiteral("Data Resolution has to be 16bits signed otherwise some view/datasource code segfaults");
    return 0;
}

bool Inspection::DataRes::recalculate() const
{
    try {
        const device::UT* ut = m_inspection->device.item();
        // The size is a real number, so it is compared with a tolerance: 1 gives 8 bits, 2 is off
        // by 1 and gives 16 bits.
        const bool oneByte = std::abs(ut->bucketSize->get().value() - 1) <= 1e-9;
        storedValue() = TType(oneByte ? enums::DataResolution::BITS_8 : enums::DataResolution::BITS_16);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::warn(
            QStringLiteral("Inspection::DataRes could not properly determine it's value, defaulting to 16bits "
                           "(exception: %1)")
                .arg(e.message()));
        storedValue() = TType(enums::DataResolution::BITS_16);
    }
    return true;
}

Inspection::PaAllowedActiveChannelQty::PaAllowedActiveChannelQty(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    // The path is relative to the selected description, so the watcher is told about the channel
    // count inside it, not just about the selection.
    inspection->device.subscribe(&inputWatcher(), QStringList{QStringLiteral("pa/activeChannelQty")});
}

Inspection::PaAllowedActiveChannelQty::~PaAllowedActiveChannelQty()
{
    param::Transaction guard;
    m_inspection->device.unsubscribe(&inputWatcher());
}

Inspection::PaAllowedActiveChannelQty::TType Inspection::PaAllowedActiveChannelQty::min() const
{
    return TType(1u);
}

bool Inspection::PaAllowedActiveChannelQty::recalculate() const
{
    try {
        storedValue() = TType(unsigned(m_inspection->device.item()->pa->activeChannelQty->get()));
        return true;
    } catch (const param::ChildNotFoundException&) {
        // Falls back to 1, the lower limit, and returns false, whereas DataRes returns true after
        // its own fallback.
        storedValue() = min();
        return false;
    }
}

Inspection::PaVirtualChannelQty::PaVirtualChannelQty(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
{
    param::Transaction guard;
    addInput(inspection->paAllowedActiveChannelQty);
}

Inspection::PaVirtualChannelQty::~PaVirtualChannelQty() = default;

bool Inspection::PaVirtualChannelQty::recalculate() const
{
    // The count is fixed at 128; the input registered in the constructor does not enter into it.
    storedValue() = TType(128u);
    return true;
}

Inspection::Inspection(param::Param* parent, const QString& name)
    : Param(parent, name)
    , device(this, QStringLiteral("device"))
    , voltagePA(this, QStringLiteral("voltagePA"), datatype::ElectricPotential(100))
    , voltageMono(this, QStringLiteral("voltageMono"), datatype::ElectricPotential(100))
    , dataRes(this, QStringLiteral("dataRes"))
{
    param::Transaction guard;
    // Has to exist before the virtual count, whose constructor reads this pointer to register its
    // input.
    paAllowedActiveChannelQty = new PaAllowedActiveChannelQty(this, QStringLiteral("paAllowedActiveChannelQty"));
    paAllowedVirtualChannelQty = new PaVirtualChannelQty(this, QStringLiteral("paAllowedVirtualChannelQty"));
}

Inspection::~Inspection()
{
    param::Transaction guard;
    // The separately built children go first, the last one first.
    delete paAllowedVirtualChannelQty;
    // Its destructor unsubscribes from the device member, which is still alive because members are
    // destroyed only after this body ends.
    delete paAllowedActiveChannelQty;
}

Inspection::TypeE Inspection::type() const
{
    return GROUP;
}

device::UT* Inspection::selectedDevice(param::Param* param)
{
    return Config::configOf(param)->inspection().device.item();
}

} // namespace zor::config
