/*
 * Works out how much of the pulse period a scan spends acquiring and refuses the figure when it
 * exceeds the device's limit. The range, velocity and PRF are registered inputs of recalculate(),
 * while the limit is watched through a subscription to the device selection, since it depends on
 * the chosen device. validate() then compares the stored figure with max().
 */
#include "config/scan/ScanDutyCycle.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

using zor::param::Transaction;

ScanDutyCycle::ScanDutyCycle(zor::config::Scan* scan, const QString& name)
    : LeafOutput(scan, name)
    , m_scan(scan)
{
    Transaction guard;
    addInput(&scan->rangePath);
    addInput(&scan->velocity);
    addInput(&scan->prf);
    m_deviceSelection = &zor::config::Config::configOf(scan)->inspection().device;
    m_deviceSelection->subscribe(
        this, QStringList{scan->isPA() ? QStringLiteral("pa/maxDutyCycle") : QStringLiteral("ut/maxDutyCycle")});
}

ScanDutyCycle::~ScanDutyCycle()
{
    // The QPointer is null if the selection was destroyed first.
    if (m_deviceSelection)
        m_deviceSelection->unsubscribe(this);
}

bool ScanDutyCycle::recalculate() const
{
    Transaction guard;
    const double range = m_scan->rangePath.get().value();
    const double velocity = m_scan->velocity.get().value();
    const double prf = m_scan->prf.get().value();
    // Stored before the velocity test, so a refused calculation leaves 0, not the previous figure.
    storedValue() = TType(0);
    if (!(velocity > 0))
        return false;
    // Range 100, velocity 5 and PRF 1000 give 4000 / 1000, so 4 percent.
    storedValue() = TType((range / velocity * 200) / (1000000.0 / prf));
    return true;
}

ScanDutyCycle::TType ScanDutyCycle::min() const
{
    return TType(0);
}

ScanDutyCycle::TType ScanDutyCycle::max() const
{
    Transaction guard;
    try {
        const zor::device::UT* ut = zor::config::Inspection::selectedDevice(m_scan);
        return (m_scan->isPA() ? ut->pa : ut->ut)->maxDutyCycle->get();
    } catch (const zor::param::ChildNotFoundException&) {
        return TType(100);
    }
}

int ScanDutyCycle::validate(QString& reason) const
{
    Transaction guard;
    const double value = get().value();
    // No velocity: the sound never comes back, the duty cycle is unbounded (the stored 0 stands for no figure).
    const bool unbounded = !(m_scan->velocity.get().value() > 0);
    // 2 accepts and 0 refuses; both limits are themselves accepted.
    if (!unbounded && value >= min().value() && value <= max().value())
        return 2;
    if (!reason.isNull())
        reason += QCoreApplication::translate("Parameter::ScanDutyCycle",
                                              "Over duty-cycle, lower PRF and/or shorten acquisition range");
    return 0;
}
