/*
 * Keeps a one-sided U groove symmetric by deriving the top right bevel from the top left one. The
 * constructor watches the left bevel's four shape fields, and each notification repeats the copy
 * before the base class reacts. The derived bevel and the whole bottom side are reported as
 * disabled.
 */
#include "config/part/WeldSingleU.h"

#include "config/part/WeldBevelMath.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldSingleU::WeldSingleU(param::Param* parent, const QString& name)
    : WeldAsymetricalSingleU(parent, name)
{
    param::Transaction guard;
    addDependency(&topLeftBevel.width);
    addDependency(&topLeftBevel.offset);
    addDependency(&topLeftBevel.offsetX);
    addDependency(&topLeftBevel.radius);
    refreshKind();
    WeldSingleU::notifyDependencyAffected(nullptr);
}

WeldSingleU::~WeldSingleU() = default;

int WeldSingleU::classType() const
{
    return enums::Weld::Type::SINGLE_U;
}

bool WeldSingleU::isEnabled(const Param* child) const
{
    // The casts give the list a single element type, which the loop needs because the members have
    // different classes.
    for (const Param* off : {static_cast<const Param*>(&topRightBevel), static_cast<const Param*>(&faceRight),
                             static_cast<const Param*>(&bottomLeftBevel), static_cast<const Param*>(&bottomRightBevel),
                             static_cast<const Param*>(&bottomWidth)}) {
        if (child == off)
            return false;
    }
    return WeldAsymetricalSingleU::isEnabled(child);
}

void WeldSingleU::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    weldbevel::copyCurveBevel(topRightBevel, topLeftBevel);
    WeldAsymetricalSingleU::notifyDependencyAffected(dependency);
}

void WeldSingleU::fromElement(const QDomElement& element)
{
    // The bottom bevels are skipped as well, although no copy here fills them.
    static const QStringList skipped{QStringLiteral("topRightBevel"), QStringLiteral("bottomLeftBevel"),
                                     QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
