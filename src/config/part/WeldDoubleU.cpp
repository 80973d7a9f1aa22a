/*
 * Keeps a two-sided U groove symmetric by treating the left bevels as the source and the right
 * ones as derived. The constructor registers four fields of each left bevel, so a change to one
 * leads to notifyDependencyAffected, which copies both bevels across. The derived bevels are
 * reported as disabled and are named in the skip list when a stored element is loaded.
 */
#include "config/part/WeldDoubleU.h"

#include "config/part/WeldBevelMath.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldDoubleU::WeldDoubleU(param::Param* parent, const QString& name)
    : WeldAsymetricalDoubleU(parent, name)
{
    param::Transaction guard;
    addDependency(&topLeftBevel.width);
    addDependency(&topLeftBevel.offset);
    addDependency(&topLeftBevel.offsetX);
    addDependency(&topLeftBevel.radius);
    addDependency(&bottomLeftBevel.width);
    addDependency(&bottomLeftBevel.offset);
    addDependency(&bottomLeftBevel.offsetX);
    addDependency(&bottomLeftBevel.radius);
    refreshKind();
    WeldDoubleU::notifyDependencyAffected(nullptr);
}

WeldDoubleU::~WeldDoubleU() = default;

int WeldDoubleU::classType() const
{
    return enums::Weld::Type::DOUBLE_U;
}

bool WeldDoubleU::isEnabled(const Param* child) const
{
    // Matching is by address, so null or a child inside one of these objects is left to the base
    // class.
    for (const Param* off : {static_cast<const Param*>(&topRightBevel), static_cast<const Param*>(&bottomRightBevel),
                             static_cast<const Param*>(&faceRight), static_cast<const Param*>(&bottomWidth)}) {
        if (child == off)
            return false;
    }
    return WeldAsymetricalDoubleU::isEnabled(child);
}

void WeldDoubleU::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Copy before calling the base handler, so that it works on sides that already agree.
    weldbevel::copyCurveBevel(topRightBevel, topLeftBevel);
    weldbevel::copyCurveBevel(bottomRightBevel, bottomLeftBevel);
    WeldAsymetricalDoubleU::notifyDependencyAffected(dependency);
}

void WeldDoubleU::fromElement(const QDomElement& element)
{
    static const QStringList skipped{QStringLiteral("topRightBevel"), QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
