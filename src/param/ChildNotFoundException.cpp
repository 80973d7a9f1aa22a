/*
 * Builds the text for a failed child look-up when message() is called, not when the exception is
 * raised. The path is copied at construction as well, because the QPointer turns null once the
 * parent is deleted.
 */
#include "param/ChildNotFoundException.h"

#include "param/Param.h"
#include "param/Transaction.h"

namespace zor::param {

ChildNotFoundException::ChildNotFoundException(const QString& message)
    : zor::Exception(message, MissingChild)
{}

ChildNotFoundException::ChildNotFoundException(const Param* parent, const QString& childName)
    : zor::Exception(QString(), MissingChild)
    , m_parent(parent)
    , m_hadParent(parent != nullptr)
    , m_parentPath(parent ? parent->path() : QString())
    , m_childName(childName)
{}

ChildNotFoundException::~ChildNotFoundException() = default;

QString ChildNotFoundException::message() const
{
    const QString stored = zor::Exception::message();
    if (!stored.isNull())
        return stored;
    // m_hadParent tells a parent deleted since from one that was null from the start, as m_parent
    // is null in both cases.
    if (!m_hadParent || m_childName.isNull())
        return QStringLiteral("ChildNotFoundException");
    QString parentPath;
    {
        // Parameters are deleted under the lock: holding it, a live parent stays alive while its path is built.
        Transaction guard;
        parentPath = m_parent ? m_parent->path() : m_parentPath;
    }
    return QStringLiteral("%1.operator[\"%2\"] item not found").arg(parentPath, m_childName);
}

} // namespace zor::param
