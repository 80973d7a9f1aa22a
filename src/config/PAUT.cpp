/*
 * Works out whether a configuration uses phased-array channels, conventional ones or both, by
 * looking at its probes and scans. The recalculation stores what it finds without asking the
 * product; the range check and the validation then compare a mixed result with the product's
 * limits.
 */
#include "config/PAUT.h"

#include "config/Config.h"
#include "config/probe/ProbeList.h"
#include "config/Products.h"
#include "config/scan/ScanList.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <utility>

using zor::config::Config;
using Mode = zor::enums::PAUT;

PAUT::PAUT(zor::param::Param* config, const QString& name)
    : LeafOutput(config, name)
{}

PAUT::~PAUT() = default;

QString PAUT::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::PAUT", "PA/UT");
}

bool PAUT::simultaneousAllowed() const
{
    try {
        const Config* config = Config::configOf(this);
        return zor::products::toYesNo(config->productMap().get().value(QStringLiteral("limits/simultaneousPAUT")));
    } catch (const Config::NotOnConfigException&) {
        // A parameter outside a configuration has no product to ask, so the mixed mode counts as
        // not allowed.
        return false;
    }
}

bool PAUT::isInRange(const TType& value) const
{
    if (value.value() == Mode::PA_UT && !simultaneousAllowed())
        return false;
    return LeafOutput::isInRange(value);
}

int PAUT::validate(QString& reason) const
{
    zor::param::Transaction guard;
    const int answer = LeafOutput::validate(reason);
    // A null string means that no text is wanted, and an earlier answer from the base takes
    // precedence.
    if (answer != 0 || reason.isNull())
        return answer;
    if (get().value() == Mode::PA_UT && !simultaneousAllowed())
        reason = QCoreApplication::translate("Parameter::PAUT", "This device does not support simultaneous PA and UT.");
    return 0;
}

bool PAUT::recalculate() const
{
    const Config* config = Config::configOf(this);
    bool phasedArray = false;
    bool conventional = false;
    for (const zor::config::Probe* probe : std::as_const(config->probes()).children()) {
        if (probe->isMono())
            conventional = true;
        else
            phasedArray = true;
    }
    for (const zor::config::Scan* scan : std::as_const(config->scans()).children()) {
        const int kind = scan->classType();
        if (kind == zor::enums::Scan::Type::CONVENTIONAL || kind == zor::enums::Scan::Type::TOFD)
            conventional = true;
        else
            phasedArray = true;
    }
    // One mono probe plus a scan that is neither conventional nor TOFD gives PA_UT. With no probes
    // and no scans, neither branch runs and the previous value stays.
    if (phasedArray)
        storedValue() = TType(conventional ? Mode::PA_UT : Mode::PA);
    else if (conventional)
        storedValue() = TType(Mode::UT);
    return true;
}
