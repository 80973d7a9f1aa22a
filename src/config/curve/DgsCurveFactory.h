/*
 * Declares the factory through which code that knows only CurveFactory obtains the DGS curve of a
 * focal law.
 */
#pragma once

#include "config/curve/CurveFactory.h"

namespace zor::config {

class DgsCurveFactory : public CurveFactory
{
public:
    ~DgsCurveFactory() override;
    QSharedPointer<Curve> create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                 CurveListNotifier* notifier) const override;
};

} // namespace zor::config
