/*
 * Keeps a one-sided V groove symmetric by copying the top left bevel to the top right one whenever
 * a watched width or angle changes. Children that this kind derives or does not use are disabled
 * and left out of loading.
 */
#include "config/part/WeldSingleV.h"

#include "config/part/WeldBevelMath.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldSingleV::WeldSingleV(param::Param* parent, const QString& name)
    : WeldAsymetricalSingleV(parent, name)
{
    param::Transaction guard;
    addDependency(&topLeftBevel.width);
    addDependency(&topLeftBevel.angle);
    // The kind is refreshed after the dependencies are registered and before the first copy, all
    // under one transaction guard.
    refreshKind();
    WeldSingleV::notifyDependencyAffected(nullptr);
}

WeldSingleV::~WeldSingleV() = default;

int WeldSingleV::classType() const
{
    return enums::Weld::Type::SINGLE_V;
}

bool WeldSingleV::isEnabled(const Param* child) const
{
    for (const Param* off : {static_cast<const Param*>(&topRightBevel), static_cast<const Param*>(&faceRight),
                             static_cast<const Param*>(&bottomLeftBevel), static_cast<const Param*>(&bottomRightBevel),
                             static_cast<const Param*>(&bottomWidth)}) {
        if (child == off)
            return false;
    }
    return WeldAsymetricalSingleV::isEnabled(child);
}

void WeldSingleV::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // The copy runs for any dependency, so a direct change to the right bevel lasts only until the
    // next notification.
    weldbevel::copyStraightBevel(topRightBevel, topLeftBevel);
    WeldAsymetricalSingleV::notifyDependencyAffected(dependency);
}

void WeldSingleV::fromElement(const QDomElement& element)
{
    static const QStringList skipped{QStringLiteral("topRightBevel"), QStringLiteral("bottomLeftBevel"),
                                     QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
