/*
 * Specialises the channel power for the clipper: resistance, voltage drop and limit come from one
 * power circuit of the selected device. The constructor subscribes to those three values, the base
 * class calculates with the first two, and validate() turns a refusal by the base class into a
 * single message about the circuit load.
 */
#include "config/inspection/ClipperPowerDissipation.h"

#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

using zor::param::Param;
using zor::param::Transaction;
namespace datatype = zor::datatype;

namespace {

// Paths from the device to the values that loadResistance(), voltageDrop() and max() read. A
// further value read from the circuit needs its path here too, and the pa/ut choice must match the
// one in powerCircuit().
const QList<QStringList>& clipperPaths(bool phasedArray)
{
    static const QList<QStringList> lists[2] = {
        {{QStringLiteral("ut"), QStringLiteral("power"), QStringLiteral("clipRes")},
         {QStringLiteral("ut"), QStringLiteral("power"), QStringLiteral("vFwd")},
         {QStringLiteral("ut"), QStringLiteral("power"), QStringLiteral("clipMaxPwr")}},
        {{QStringLiteral("pa"), QStringLiteral("power"), QStringLiteral("clipRes")},
         {QStringLiteral("pa"), QStringLiteral("power"), QStringLiteral("vFwd")},
         {QStringLiteral("pa"), QStringLiteral("power"), QStringLiteral("clipMaxPwr")}}};
    return lists[phasedArray ? 1 : 0];
}

} // namespace

ClipperPowerDissipation::ClipperPowerDissipation(Param* scan, const QString& name, bool phasedArray)
    : ChannelPower(scan, name, phasedArray)
{
    Transaction guard;
    deviceSelection()->subscribe(this, clipperPaths(phasedArray));
}

ClipperPowerDissipation::~ClipperPowerDissipation()
{
    if (Selection* selection = deviceSelection())
        selection->unsubscribe(this);
}

QString ClipperPowerDissipation::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::ClipperPowerDissipation", "Power Circuit load");
}

int ClipperPowerDissipation::validate(QString& reason) const
{
    // The base class's own wording goes into scratch and is dropped; a null reason from the caller
    // gets no text.
    QString scratch(QLatin1String(""));
    if (ChannelPower::validate(scratch) != 0)
        return 2;
    if (!reason.isNull())
        reason += QCoreApplication::translate(
            "Parameter::HighScanPower",
            "Power Circuit load exceeded (Tip: calculated using the Voltage, PRF and Pulse Width parameters)");
    return 0;
}

datatype::Power ClipperPowerDissipation::max() const
{
    Transaction guard;
    try {
        return powerCircuit()->clipMaxPwr->get();
    } catch (const zor::param::ChildNotFoundException&) {
        // Without a device recalculate() stores 0 as well.
        return datatype::Power(0);
    }
}

double ClipperPowerDissipation::loadResistance(const zor::device::UT::Power& circuit) const
{
    return circuit.clipRes->get().value();
}

double ClipperPowerDissipation::voltageDrop(const zor::device::UT::Power& circuit) const
{
    return circuit.vFwd->get().value();
}
