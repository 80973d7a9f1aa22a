/*
 * Keeps a two-sided V groove symmetric: the width and angle of each left bevel are watched, and a
 * change leads to both right bevels being rewritten from the left. Edits therefore belong on the
 * left, and isEnabled turns the right side off.
 */
#include "config/part/WeldDoubleV.h"

#include "config/part/WeldBevelMath.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldDoubleV::WeldDoubleV(param::Param* parent, const QString& name)
    : WeldAsymetricalDoubleV(parent, name)
{
    param::Transaction guard;
    addDependency(&topLeftBevel.width);
    addDependency(&topLeftBevel.angle);
    addDependency(&bottomLeftBevel.width);
    addDependency(&bottomLeftBevel.angle);
    refreshKind();
    // Makes the sides agree from the start, before any dependency has changed; the copying does
    // not look at the argument, so null will do.
    WeldDoubleV::notifyDependencyAffected(nullptr);
}

WeldDoubleV::~WeldDoubleV() = default;

int WeldDoubleV::classType() const
{
    return enums::Weld::Type::DOUBLE_V;
}

bool WeldDoubleV::isEnabled(const Param* child) const
{
    for (const Param* off : {static_cast<const Param*>(&topRightBevel), static_cast<const Param*>(&bottomRightBevel),
                             static_cast<const Param*>(&faceRight), static_cast<const Param*>(&bottomWidth)}) {
        if (child == off)
            return false;
    }
    return WeldAsymetricalDoubleV::isEnabled(child);
}

void WeldDoubleV::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    weldbevel::copyStraightBevel(topRightBevel, topLeftBevel);
    weldbevel::copyStraightBevel(bottomRightBevel, bottomLeftBevel);
    WeldAsymetricalDoubleV::notifyDependencyAffected(dependency);
}

void WeldDoubleV::fromElement(const QDomElement& element)
{
    // Stored right bevels are passed over because the left ones determine them.
    static const QStringList skipped{QStringLiteral("topRightBevel"), QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
