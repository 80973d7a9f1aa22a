#pragma once

#include <QSharedPointer>

class Curve;

namespace zor {
class CurveData;
}

namespace zor::config {

class CurveListNotifier;

// Makes the curves of one list's kind, so that the list never names their class.
class CurveFactory
{
public:
    virtual ~CurveFactory();
    virtual QSharedPointer<Curve> create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                         CurveListNotifier* notifier) const = 0;
};

} // namespace zor::config
