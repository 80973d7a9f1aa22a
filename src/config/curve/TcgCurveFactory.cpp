/*
 * Builds a TcgCurve for one focal law and returns it as a Curve, owned and finally deleted by the
 * shared pointer.
 */
#include "config/curve/TcgCurveFactory.h"

#include "config/curve/TcgCurve.h"

namespace zor::config {

TcgCurveFactory::~TcgCurveFactory() = default;

QSharedPointer<Curve> TcgCurveFactory::create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                              CurveListNotifier* notifier) const
{
    return QSharedPointer<Curve>(new TcgCurve(focalLaw, data, notifier));
}

} // namespace zor::config
