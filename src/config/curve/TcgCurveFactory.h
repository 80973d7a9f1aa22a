/*
 * Lets code that knows only CurveFactory obtain TCG curves; each create call returns a new one.
 */
#pragma once

#include "config/curve/CurveFactory.h"

namespace zor::config {

class TcgCurveFactory : public CurveFactory
{
public:
    ~TcgCurveFactory() override;
    QSharedPointer<Curve> create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                 CurveListNotifier* notifier) const override;
};

} // namespace zor::config
