#include "param/Watcher.h"

#include "param/ParamDoc.h"

#include <QDomElement>

namespace zor::param {

Watcher::Watcher(Param* parent, const QString& name)
    : Param(parent, name)
{}

Watcher::~Watcher() = default;

void Watcher::rearm(quint64 stamp)
{
    setModificationStamp(stamp);
    m_modified = false;
}

void Watcher::disable()
{
    rearm(disabledStamp);
}

bool Watcher::isEnabled(const Param* /*child*/) const
{
    return lastModified(false, false) != disabledStamp;
}

QVariant Watcher::value() const
{
    const quint64 stamp = lastModified(false, false);
    if (m_modified)
        return QVariant(QStringLiteral("modified at %1").arg(stamp));
    if (stamp == disabledStamp)
        return QVariant(QStringLiteral("disabled"));
    return QVariant(QStringLiteral("watching since %1").arg(stamp));
}

void Watcher::notifyDependencyAffected(const Param* dependency)
{
    if (dependency->lastModified(false, false) <= lastModified(false, false))
        return;
    m_modified = true;
    setModificationStamp(nextModificationStamp());
    Param::notifyDependencyAffected(dependency);
}

void Watcher::commit()
{
    // Only a notification that got through is announced.
    if (m_modified)
        Param::commit();
    else
        clearAffectedFlag();
}

QDomElement Watcher::toElement(ParamDoc& document) const
{
    // A watcher stores nothing: in a normal document its empty element would only be made to be dropped, and a
    // computed leaf has one of them.
    if (document.role() == ParamDoc::normal && document.topParam() != this && children().isEmpty() &&
        (!parentParam() || parentParam()->type() != LIST))
        return QDomElement();
    return Param::toElement(document);
}

} // namespace zor::param
