#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/value/MeasuredTypes.h"
#include "param/list/ParamListItemSelection.h"

#include <QPointer>
#include <QString>

namespace zor::config {

class Scan;

// The shortest pulse period (µs) at which the pulsers of a scan stay within both the supply's and the clipper's
// power budget of the selected device. The scan's class names it; it keeps no type names of its own, so that the
// scan's class sits right above the computed leaf.
class PowerSafePulsePeriod : public param::LeafOutput<datatype::Lapse>
{
public:
    using Selection = param::ParamList::ItemSelection;

    // The scan's transmit-probe selection, voltage and "activatedElements" must exist when it is built.
    PowerSafePulsePeriod(Scan* scan, const QString& name);
    ~PowerSafePulsePeriod() override;

    // The larger of the supply and clipper terms; 0 and false without device or probe, or with a power group that
    // would give an infinite period (which validate then refuses).
    bool recalculate() const override;
    int validate(QString& reason) const override;

    // The two terms, from the group "power" (load R, supply P, clipper Rc, forward voltage Vf, clipper Pc), the
    // voltage V, the pulse width pw (µs) and the elements pulsed together n. Infinite when a divisor is 0.
    static double supplyTerm(double v, double pw, unsigned n, double psMaxPwr, double load);
    static double clipperTerm(double v, double pw, double vFwd, double clipRes, double clipMaxPwr);

private:
    Scan* m_scan;
    QPointer<Selection> m_probeSelection;
    QPointer<Selection> m_deviceSelection;
    // The profile value ("pa/power/psMaxPwr = 0") that made the last recalculation impossible; null when none did.
    mutable QString m_unusableKey;
};

} // namespace zor::config
