/*
 * Builds a weld kind whose four bevels stay independent: each bevel width is watched, no side is
 * copied to the other here, and stored children are loaded with an empty skip list.
 */
#include "config/part/WeldCustomUJ.h"

#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldCustomUJ::WeldCustomUJ(param::Param* parent, const QString& name)
    : WeldAsymetricalDoubleU(parent, name)
{
    param::Transaction guard;
    addDependency(&topLeftBevel.width);
    addDependency(&topRightBevel.width);
    addDependency(&bottomLeftBevel.width);
    addDependency(&bottomRightBevel.width);
    refreshKind();
    // Naming the class turns off virtual dispatch, so Param's own version runs.
    Param::notifyDependencyAffected(nullptr);
}

WeldCustomUJ::~WeldCustomUJ() = default;

int WeldCustomUJ::classType() const
{
    return enums::Weld::Type::CUSTOM_U_J;
}

void WeldCustomUJ::fromElement(const QDomElement& element)
{
    static const QStringList skipped{};
    loadChildren(element, skipped);
}

} // namespace zor::config
