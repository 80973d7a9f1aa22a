/*
 * Works out the average power one channel draws from prf, pulser voltage, pulse width and two
 * values that a subclass reads from the device's power circuit. The constructor finds the inputs
 * and registers for their changes; recalculate() pulls the current values and stores the result.
 * Device changes are not subscribed to here, so a subclass has to subscribe to the device values
 * that its loadResistance() and voltageDrop() read.
 */
#include "config/inspection/ChannelPower.h"

#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <cmath>

using zor::param::LeafT;
using zor::param::Param;
using zor::param::Transaction;
namespace datatype = zor::datatype;

ChannelPower::ChannelPower(Param* scan, const QString& name, bool phasedArray)
    : LeafOutput<datatype::Power>(scan, name)
    , m_phasedArray(phasedArray)
{
    Transaction guard;
    Param* inspection = nearest(QStringLiteral("inspection"));
    m_probeSelection = keyedChild<Selection>(scan, QStringLiteral("probeNameTx"));
    m_deviceSelection = keyedChild<Selection>(inspection, QStringLiteral("device"));
    m_prf = keyedChild<LeafT<datatype::Frequency>>(scan, QStringLiteral("prf"));
    m_voltage = keyedChild<LeafT<datatype::ElectricPotential>>(
        inspection, phasedArray ? QStringLiteral("voltagePA") : QStringLiteral("voltageMono"));

    m_probeSelection->subscribe(this, QStringList{QStringLiteral("pulseWidth")});
    addInput(m_prf);
    addInput(m_voltage);
}

ChannelPower::~ChannelPower()
{
    // The QPointer is null if the selection was destroyed first.
    if (m_probeSelection)
        m_probeSelection->unsubscribe(this);
}

zor::device::UT::Power* ChannelPower::powerCircuit() const
{
    Transaction guard;
    if (!m_deviceSelection)
        throw zor::param::ChildNotFoundException(this, QStringLiteral("device"));
    // The cast gives null both for no item and for an item of another class, so both end in the
    // same exception.
    auto* ut = dynamic_cast<zor::device::UT*>(m_deviceSelection->item());
    if (!ut)
        throw zor::param::ChildNotFoundException(m_deviceSelection.data(), m_deviceSelection->requestedName());
    return (m_phasedArray ? ut->pa : ut->ut)->power;
}

bool ChannelPower::recalculate() const
{
    Transaction guard;
    try {
        const zor::device::UT::Power* circuit = powerCircuit();
        const double v = m_voltage->get().value();
        const double drop = voltageDrop(*circuit);
        if (!m_probeSelection)
            throw zor::param::ChildNotFoundException(this, QStringLiteral("probeNameTx"));
        Param* probe = m_probeSelection->item();
        const double pulseWidth = keyedChild<LeafT<datatype::Lapse>>(probe, QStringLiteral("pulseWidth"))->get().value();
        const double prf = m_prf->get().value();
        const double resistance = loadResistance(*circuit);
        const double period = 1000000.0 / prf;
        // Prf 1000 gives period 1000; with 101 V, drop 1, pulse width 0.1 and resistance 50 the
        // power is 10000 x 0.1 / (50 x 1000) = 0.02.
        const double power = (v - drop) * (v - drop) * pulseWidth / (resistance * period);
        // A resistance of 0 in the profile: no value to keep (the power-safe period refuses that profile).
        if (!std::isfinite(power)) {
            storedValue() = datatype::Power(0);
            return false;
        }
        storedValue() = datatype::Power(power);
        return true;
    } catch (const zor::param::ChildNotFoundException&) {
        // Clears the result of an earlier selection.
        storedValue() = datatype::Power(0);
        return false;
    }
}
