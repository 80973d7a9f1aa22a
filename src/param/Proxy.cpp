#include "param/Proxy.h"

#include "param/model/Model.h"
#include "param/Param.h"
#include "param/Transaction.h"

#include "ptwutils/lib/Exception.h"

namespace zor::param {

Proxy::Exception::Exception()
    : backtrace(zor::Exception::backtrace(10))
{}

Proxy::Proxy(Param* target, QObject* parent, Model* model)
    : QObject(parent)
    , m_target(target)
    , m_model(model)
{
    if (target) {
        setObjectName(target->objectName());
        target->connectAffected(this, SLOT(update()));
    } else {
        setObjectName(QStringLiteral("proxy with no target"));
    }
}

Proxy::~Proxy() = default;

Param* Proxy::checkedTarget() const
{
    if (m_target.isNull())
        throw Exception();
    return m_target.data();
}

void Proxy::populate()
{
    Transaction guard;
    if (m_target.isNull())
        return;
    const QList<Param*> kids = m_target->children();
    for (Param* child : kids)
        new Proxy(child, this, m_model);
    m_populated = true;
}

void Proxy::depopulate()
{
    const QObjectList kids = children();
    for (QObject* child : kids)
        delete child;
    m_populated = false;
}

void Proxy::update()
{
    {
        // Waits until no other thread holds the lock.
        Transaction guard;
    }
    if (m_model)
        m_model->proxyUpdated(this);
}

} // namespace zor::param
