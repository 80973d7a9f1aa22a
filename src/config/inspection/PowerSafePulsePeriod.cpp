/*
 * Computes the shortest pulse period that keeps a scan within two power budgets, and explains a
 * refusal when the hardware profile makes that impossible. The constructor subscribes to the
 * selected probe's pulse width and the device's power values, and adds voltage and aperture as
 * inputs. recalculate() reads them all, takes the larger of supplyTerm() and clipperTerm(), and
 * leaves the name of an unusable profile value in m_unusableKey. validate() turns that name into
 * the message, so it has to bring the value up to date first.
 */
#include "config/inspection/PowerSafePulsePeriod.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

// Paths, relative to the selected device, of the five profile values that recalculate() reads. A
// value read there but not listed here would not trigger a recalculation when it changes.
const QList<QStringList>& powerPaths(bool phasedArray)
{
    static const QList<QStringList> lists[2] = {
        [] {
            QList<QStringList> paths;
            for (const char* key : {"load", "psMaxPwr", "clipRes", "vFwd", "clipMaxPwr"})
                paths.append({QStringLiteral("ut"), QStringLiteral("power"), QString::fromLatin1(key)});
            return paths;
        }(),
        [] {
            QList<QStringList> paths;
            for (const char* key : {"load", "psMaxPwr", "clipRes", "vFwd", "clipMaxPwr"})
                paths.append({QStringLiteral("pa"), QStringLiteral("power"), QString::fromLatin1(key)});
            return paths;
        }()};
    return lists[phasedArray ? 1 : 0];
}

} // namespace

PowerSafePulsePeriod::PowerSafePulsePeriod(Scan* scan, const QString& name)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
{
    param::Transaction guard;
    m_probeSelection = &scan->probeNameTx;
    m_deviceSelection = &Config::configOf(scan)->inspection().device;
    addInput(scan->pulserVoltage());
    m_probeSelection->subscribe(this, QStringList{QStringLiteral("pulseWidth")});
    m_deviceSelection->subscribe(this, powerPaths(scan->isPA()));
    // The supply term scales with the elements pulsed together: without this a wider aperture keeps a stale limit.
    addInput(&scan->activatedElements);
}

PowerSafePulsePeriod::~PowerSafePulsePeriod()
{
    // The selections are held through QPointer because they may be destroyed before this leaf;
    // unsubscribing is then skipped.
    param::Transaction guard;
    if (m_deviceSelection)
        m_deviceSelection->unsubscribe(this);
    if (m_probeSelection)
        m_probeSelection->unsubscribe(this);
}

double PowerSafePulsePeriod::supplyTerm(double v, double pw, unsigned n, double psMaxPwr, double load)
{
    // Each of the n elements gets an equal share of the supply budget. For v = 100, pw = 0.1, n =
    // 4, psMaxPwr = 2 and load = 50: 1000 / (0.5 * 50) = 40. With n = 0 the share is infinite and
    // the term 0.
    return v * v * pw / ((psMaxPwr / double(n)) * load);
}

double PowerSafePulsePeriod::clipperTerm(double v, double pw, double vFwd, double clipRes, double clipMaxPwr)
{
    // For v = 101, vFwd = 1, pw = 0.1, clipRes = 50 and clipMaxPwr = 2: 0.1 * 100 * 100 / 100 =
    // 10. Beside a supply term of 40, the supply decides.
    return pw * (v - vFwd) * (v - vFwd) / (clipRes * clipMaxPwr);
}

bool PowerSafePulsePeriod::recalculate() const
{
    param::Transaction guard;
    // Both results are reset before the first exit, so that a failed run leaves 0 and no key from
    // an earlier profile. clear() makes the string null, which is what validate() tests.
    m_unusableKey.clear();
    storedValue() = TType(0);
    try {
        if (!m_deviceSelection || !m_probeSelection)
            return false;
        device::UT* ut = static_cast<Inspection::Device*>(m_deviceSelection.data())->item();
        const device::UT::Power& power = *(m_scan->isPA() ? ut->pa : ut->ut)->power;
        const double psMaxPwr = power.psMaxPwr->get().value();
        const double load = power.load->get().value();
        const double clipRes = power.clipRes->get().value();
        const double vFwd = power.vFwd->get().value();
        const double clipMaxPwr = power.clipMaxPwr->get().value();
        // A divisor of 0 (or a nonsensical negative budget) would give an infinite or negative limit.
        const struct
        {
            const char* key;
            double value;
        } divisors[] = {{"psMaxPwr", psMaxPwr}, {"load", load}, {"clipRes", clipRes}, {"clipMaxPwr", clipMaxPwr}};
        for (const auto& d : divisors) {
            // Written as a negated comparison so that NaN is refused too. vFwd is missing from the
            // table because it is only subtracted, never divided by.
            if (!(d.value > 0)) {
                m_unusableKey = QStringLiteral("%1/power/%2 = %3")
                                    .arg(m_scan->isPA() ? QStringLiteral("pa") : QStringLiteral("ut"),
                                         QString::fromLatin1(d.key), QString::number(d.value));
                return false;
            }
        }

        const unsigned n = m_scan->activatedElements.get().value();
        // The voltage and the pulse width are reached through base pointers; a leaf of another
        // value type ends the calculation without a key, so validate() adds no profile message for
        // it.
        const auto* voltage = dynamic_cast<const param::LeafT<datatype::ElectricPotential>*>(m_scan->pulserVoltage());
        if (!voltage)
            return false;
        const double v = voltage->get().value();
        param::Param* probe = m_probeSelection->item();
        const auto* width = dynamic_cast<const param::LeafT<datatype::Lapse>*>((*probe)[QStringLiteral("pulseWidth")]);
        if (!width)
            return false;
        const double pw = width->get().value();

        const double ts = supplyTerm(v, pw, n, psMaxPwr, load);
        const double tc = clipperTerm(v, pw, vFwd, clipRes, clipMaxPwr);
        const double period = std::max(ts, tc);
        // Positive but tiny divisors can still overflow the quotient, so the result itself is
        // tested as well.
        if (!std::isfinite(period))
            return false;
        storedValue() = TType(period);
        return true;
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
}

int PowerSafePulsePeriod::validate(QString& reason) const
{
    // The bare get() is there for its side effect: m_unusableKey is written by recalculate(), and
    // an outdated key would accept or refuse the wrong profile.
    param::Transaction guard;
    get();
    if (!m_unusableKey.isNull()) {
        // A null reason means that the caller wants the verdict only, so the text is not built.
        if (!reason.isNull()) {
            QString device;
            if (m_deviceSelection)
                device = m_deviceSelection->get().value();
            reason += QCoreApplication::translate("Parameter::MinPowerSafePulsePeriod",
                                                  "The hardware profile of \"%1\" gives %2: the power-safe pulse "
                                                  "period would be infinite")
                          .arg(device, m_unusableKey);
        }
        return 0;
    }
    return LeafOutput::validate(reason);
}

} // namespace zor::config
