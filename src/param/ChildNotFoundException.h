#pragma once

#include "ptwutils/lib/Exception.h"

#include <QPointer>
#include <QString>

namespace zor::param {

class Param;

// A child missing by name (severity 2). The text names the parent's path at the moment it is asked for; a parent
// deleted since the failure is named by the path it had when the exception was raised.
class ChildNotFoundException : public zor::Exception
{
public:
    explicit ChildNotFoundException(const QString& message);
    ChildNotFoundException(const Param* parent, const QString& childName);
    ChildNotFoundException(const ChildNotFoundException&) = default;
    ChildNotFoundException& operator=(const ChildNotFoundException&) = default;
    ~ChildNotFoundException() override;

    QString message() const override;

    const Param* parent() const { return m_parent.data(); }
    QString childName() const { return m_childName; }

private:
    QPointer<const Param> m_parent;
    bool m_hadParent = false;
    QString m_parentPath;
    QString m_childName;
};

} // namespace zor::param
