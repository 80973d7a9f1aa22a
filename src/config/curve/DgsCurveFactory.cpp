/*
 * Makes the DGS curves: create() hands each new DGSCurve over in a shared pointer, whose last
 * holder deletes it.
 */
#include "config/curve/DgsCurveFactory.h"

#include "config/curve/DGSCurve.h"

namespace zor::config {

DgsCurveFactory::~DgsCurveFactory() = default;

QSharedPointer<Curve> DgsCurveFactory::create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                              CurveListNotifier* notifier) const
{
    return QSharedPointer<Curve>(new DGSCurve(focalLaw, data, notifier));
}

} // namespace zor::config
