/*
 * Extends the per-channel power calculation to all activated elements of a scan and limits the
 * result to the supply's budget. ChannelPower::recalculate() stores the power of one channel, and
 * this class multiplies it by the element count. The hooks loadResistance() and voltageDrop()
 * supply the circuit values, and max() gives the limit. The constructor subscribes to the device's
 * circuit values and the element count, so that a change of either reaches this leaf.
 */
#include "config/inspection/ScanPower.h"

#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

using zor::param::LeafT;
using zor::param::Param;
using zor::param::Transaction;
namespace datatype = zor::datatype;

namespace {

const QList<QStringList>& circuitPaths(bool phasedArray)
{
    static const QList<QStringList> pa = {{QStringLiteral("pa"), QStringLiteral("power"), QStringLiteral("load")},
                                          {QStringLiteral("pa"), QStringLiteral("power"), QStringLiteral("psMaxPwr")}};
    static const QList<QStringList> ut = {{QStringLiteral("ut"), QStringLiteral("power"), QStringLiteral("load")},
                                          {QStringLiteral("ut"), QStringLiteral("power"), QStringLiteral("psMaxPwr")}};
    return phasedArray ? pa : ut;
}

} // namespace

ScanPower::ScanPower(Param* scan, const QString& name, bool phasedArray)
    : ChannelPower(scan, name, phasedArray)
{
    Transaction guard;
    deviceSelection()->subscribe(this, circuitPaths(phasedArray));
    m_activatedElements = keyedChild<LeafT<zor::BaseType<unsigned int>>>(scan, QStringLiteral("activatedElements"));
    addDependency(m_activatedElements);
}

ScanPower::~ScanPower()
{
    // The device selection may no longer exist at this point, in which case there is nothing to
    // unsubscribe from.
    if (Selection* selection = deviceSelection())
        selection->unsubscribe(this);
}

QString ScanPower::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::ScanPower", "Scan Power Requirement");
}

int ScanPower::validate(QString& reason) const
{
    // The base class writes its text into scratch, which is dropped: the caller gets the scan's
    // own message. Any non-zero base result is reported as 2.
    QString scratch(QLatin1String(""));
    if (ChannelPower::validate(scratch) != 0)
        return 2;
    if (!reason.isNull())
        reason += QCoreApplication::translate(
            "Parameter::HighScanPower",
            "Scan Power Requirement is too high (Tip: calculated using the Voltage, PRF and Pulse Width parameters)");
    return 0;
}

datatype::Power ScanPower::max() const
{
    Transaction guard;
    try {
        return powerCircuit()->psMaxPwr->get();
    } catch (const zor::param::ChildNotFoundException&) {
        // Without a power circuit the limit falls to 0 and no exception leaves the method.
        return datatype::Power(0);
    }
}

bool ScanPower::recalculate() const
{
    if (!ChannelPower::recalculate())
        return false;
    Transaction guard;
    // The base call must come first, as it puts the single-channel power into storedValue(). With
    // 0.5 per channel and 16 elements the stored value becomes 8.
    storedValue() = datatype::Power(storedValue().value() * double(m_activatedElements->get().value()));
    return true;
}

double ScanPower::loadResistance(const zor::device::UT::Power& circuit) const
{
    return circuit.load->get().value();
}

double ScanPower::voltageDrop(const zor::device::UT::Power& /*circuit*/) const
{
    return 0;
}
