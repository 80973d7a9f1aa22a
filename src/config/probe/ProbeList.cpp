#include "config/probe/ProbeList.h"

#include "config/Config.h"
#include "config/probe/Probe1d.h"
#include "config/probe/Probe2d.h"
#include "config/probe/ProbeMono.h"
#include "config/probe/ProbeMonoCircular.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>

namespace zor::config {

namespace {

int listProfileNumber(const param::Param* param, const QString& key, int fallback)
{
    try {
        const QVariant value = Config::configOf(param)->productMap().get().value(key);
        return value.isValid() ? value.toInt() : fallback;
    } catch (const Config::NotOnConfigException&) {
        return fallback;
    }
}

} // namespace

ProbeList::ProbeList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty)
    : ParamListT(parent, name, minQty, maxQty)
{}

ProbeList::~ProbeList()
{
    // The connectors of the items leave the registry alone once the list is dying.
    prepareToDie();
}

unsigned ProbeList::elementVersion() const
{
    return 3;
}

QString ProbeList::defaultItemTypeName() const
{
    return Probe1d::staticTypeName();
}

void ProbeList::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const unsigned version = versionAttribute(element);
    if (version >= 3) {
        ParamListT::fromElement(element);
        return;
    }
    static const QString probe = Probe::staticTypeName();
    static const QString probe2d = Probe2d::staticTypeName();
    static const QString mono = ProbeMono::staticTypeName();
    static const QString circular = ProbeMonoCircular::staticTypeName();
    static const QString monoSquare = QStringLiteral("config::ProbeMonoSquare");
    static const QString monoRound = QStringLiteral("config::ProbeMonoRound");
    QDomElement copy = element.cloneNode(true).toElement();
    for (QDomElement item = copy.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        const QString className = item.attribute(QStringLiteral("class"));
        QString mapped = className;
        if (version < 2 && className == monoSquare)
            mapped = mono;
        else if (version < 2 && className == monoRound)
            mapped = circular;
        else if (className == probe)
            mapped = probe2d;
        if (mapped != className)
            item.setAttribute(QStringLiteral("class"), mapped);
    }
    copy.setAttribute(QStringLiteral("ver"), QString::number(elementVersion()));
    ParamListT::fromElement(copy);
}

bool ProbeList::validateList(bool checkItems, QString& reason) const
{
    param::Transaction guard;
    const int total = listProfileNumber(this, QStringLiteral("limits/probeQtyTotalMax"), 6);
    const int paMax = listProfileNumber(this, QStringLiteral("limitsPA/probeQtyMax"), 4);
    const int utMax = listProfileNumber(this, QStringLiteral("limitsUT/probeQtyMax"), 4);
    const int n = children().size();
    const int pa = paProbeCount();
    QString failure;
    if (paMax < pa)
        failure = QCoreApplication::translate("Product", "Quantity of PA probes is over the limit of %1.").arg(paMax);
    else if (utMax < n - pa)
        failure = QCoreApplication::translate("Product",
                                              "Quantity of Mono-Element (incl. TOFD) probes is over the limit of %1.")
                      .arg(utMax);
    else if (total < n)
        failure = QCoreApplication::translate("Product", "Quantity of probes is over the limit of %1.").arg(total);
    if (!failure.isNull()) {
        if (!reason.isNull())
            reason = failure;
        return false;
    }
    return ParamListT::validateList(checkItems, reason);
}

int ProbeList::paProbeCount() const
{
    param::Transaction guard;
    int count = 0;
    for (const Probe* probe : children()) {
        if (!probe->isMono())
            ++count;
    }
    return count;
}

void ProbeList::registerConnector(Probe::Connector* connector, const QString& probeName)
{
    m_connectorOwners.insert(connector, probeName);
}

void ProbeList::unregisterConnector(Probe::Connector* connector)
{
    m_connectorOwners.remove(connector);
}

} // namespace zor::config
