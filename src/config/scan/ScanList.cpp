/*
 * Keeps a configuration's scan list within the quantities its product supports. The upper limit is
 * read from the product on construction and again when the product map changes, and it follows
 * commit and rollback along with the list. Validation counts phased-array and mono-element scans
 * separately, then applies the family, total and coexistence rules before the base checks.
 */
#include "config/scan/ScanList.h"

#include "config/Config.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

// The list starts with the widest unsigned limit, which the body then narrows to the product's
// maximum.
ScanList::ScanList(param::Param* parent, const QString& name)
    : ParamListT(parent, name, 0, 4294967295u)
    , m_committedMaxQty(maxQty())
{
    param::Transaction guard;
    setMaxQty(productMaximum());
    // A list that does not sit under a Config is accepted: it keeps the limit just set but does
    // not follow the product map.
    try {
        addDependency(&Config::configOf(this)->productMap());
    } catch (const Config::NotOnConfigException&) {
    }
}

ScanList::~ScanList() = default;

unsigned ScanList::productMaximum() const
{
    return unsigned(Scan::productLimit(this, QStringLiteral("limits/scanQtyTotalMax"), 4));
}

void ScanList::notifyDependencyAffected(const Param* dependency)
{
    try {
        if (dependency == &Config::configOf(this)->productMap())
            setMaxQty(productMaximum());
    } catch (const Config::NotOnConfigException&) {
    }
    ParamListT::notifyDependencyAffected(dependency);
}

void ScanList::commit()
{
    m_committedMaxQty = maxQty();
    ParamListT::commit();
}

void ScanList::rollback()
{
    // The limit is kept outside the base list's own state, so it has to be restored by hand.
    setMaxQty(m_committedMaxQty);
    ParamListT::rollback();
}

bool ScanList::validateList(bool checkItems, QString& reason) const
{
    param::Transaction guard;
    const bool simultaneous = Scan::productFlag(this, QStringLiteral("limits/simultaneousPAUT"), false);
    const unsigned total = unsigned(Scan::productLimit(this, QStringLiteral("limits/scanQtyTotalMax"), 4));
    const unsigned paMax = unsigned(Scan::productLimit(this, QStringLiteral("limitsPA/scanQtyMax"), 4));
    const unsigned utMax = unsigned(Scan::productLimit(this, QStringLiteral("limitsUT/scanQtyMax"), 2));
    unsigned pa = 0;
    unsigned ut = 0;
    for (const Param* item : children()) {
        const auto* scan = dynamic_cast<const Scan*>(item);
        if (!scan)
            continue;
        // Types 0 and 1 count as phased-array and the rest as mono-element; children that are not
        // scans are skipped.
        const int kind = scan->classType();
        if (kind == 0 || kind == 1)
            ++pa;
        else
            ++ut;
    }
    QString refusal;
    // The first broken rule supplies the message. With limits of 4 phased-array, 2 mono-element
    // and 4 in total, 3 plus 2 scans pass both family checks but fail on the total, 5 > 4.
    if (pa > paMax)
        refusal =
            QCoreApplication::translate("Parameter::UserScanType", "Quantity of PA scans is over the limit of %1.")
                .arg(paMax);
    else if (ut > utMax)
        refusal = QCoreApplication::translate("Parameter::UserScanType",
                                              "Quantity of Mono-Element(incl. TOFD) scans is over the limit of %1.")
                      .arg(utMax);
    else if (pa + ut > total)
        refusal = QCoreApplication::translate("Parameter::UserScanType", "Quantity of scans is over the limit of %1.")
                      .arg(total);
    else if (!simultaneous && pa != 0 && ut != 0)
        refusal =
            QCoreApplication::translate("Parameter::PAUT", "This device does not support simultaneous PA and UT.");
    if (!refusal.isNull()) {
        if (!reason.isNull())
            reason = refusal;
        return false;
    }
    return ParamListT::validateList(checkItems, reason);
}

} // namespace zor::config
