#include "config/WeldDoubleV.h"

#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

namespace {

template <class L>
void copyValue(L& target, const L& source)
{
    target.setValue(source.get());
}

} // namespace

WeldDoubleV::WeldDoubleV(param::Param* parent, const QString& name)
    : WeldAsymetricalDoubleV(parent, name)
{
    param::Transaction guard;
    addDependency(&topLeftBevel.width);
    addDependency(&topLeftBevel.angle);
    addDependency(&bottomLeftBevel.width);
    addDependency(&bottomLeftBevel.angle);
    refreshKind();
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
    copyValue(topRightBevel.width, topLeftBevel.width);
    copyValue(topRightBevel.angle, topLeftBevel.angle);
    copyValue(bottomRightBevel.width, bottomLeftBevel.width);
    copyValue(bottomRightBevel.angle, bottomLeftBevel.angle);
    WeldAsymetricalDoubleV::notifyDependencyAffected(dependency);
}

void WeldDoubleV::fromElement(const QDomElement& element)
{
    static const QStringList skipped{QStringLiteral("topRightBevel"), QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
