/*
 * Passes its three arguments unchanged to a new TcgCurve and returns it as a shared Curve, which
 * owns it.
 */
#include "config/TcgCurveFactory.h"

#include "config/TcgCurve.h"

namespace zor::config {

TcgCurveFactory::~TcgCurveFactory() = default;

QSharedPointer<Curve> TcgCurveFactory::create(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                                              CurveListNotifier* notifier) const
{
    return QSharedPointer<Curve>(new TcgCurve(focalLaw, data, notifier));
}

} // namespace zor::config
