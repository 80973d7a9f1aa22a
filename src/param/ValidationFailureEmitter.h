#pragma once

#include <QObject>
#include <QString>

namespace zor::param::transactionPrivate {

// The one process-wide sender of the reasons of refused transactions; receivers connect through
// Transaction::connectFailReason and are always called queued.
class ValidationFailureEmitter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void failReason(const QString& reason, int timeoutMs);
};

} // namespace zor::param::transactionPrivate
