#pragma once

#include <QList>
#include <QStringList>

namespace zor::config {

// What a scan watches below a selected probe to tell the surface it sits on: the wedge (replaced with its kind) and
// the wedge's contact surface.
inline const QList<QStringList>& wedgeSurfacePaths()
{
    static const QList<QStringList> paths{
        {QStringLiteral("wedge")}, {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("contactSurface")}};
    return paths;
}

// The same and the turn of the wedge, which tells a circumferential scan on the receive side.
inline const QList<QStringList>& placedWedgeSurfacePaths()
{
    static const QList<QStringList> paths =
        wedgeSurfacePaths() + QList<QStringList>{{QStringLiteral("wedgePos"), QStringLiteral("rotationZ")}};
    return paths;
}

} // namespace zor::config
