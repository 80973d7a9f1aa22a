/*
 * Makes the DAC curves: create() hands each new DacCurve over in a shared pointer, whose last
 * holder deletes it.
 */
#include "config/curve/DacCurveFactory.h"

#include "config/curve/DacCurve.h"

namespace zor::config {

DacCurveFactory::~DacCurveFactory() = default;

QSharedPointer<Curve> DacCurveFactory::create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                              CurveListNotifier* notifier) const
{
    return QSharedPointer<Curve>(new DacCurve(focalLaw, data, notifier));
}

} // namespace zor::config
