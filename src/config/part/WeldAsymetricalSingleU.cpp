#include "config/part/WeldAsymetricalSingleU.h"

#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldAsymetricalSingleU::WeldAsymetricalSingleU(param::Param* parent, const QString& name)
    : WeldAsymetricalDoubleU(parent, name)
{
    param::Transaction guard;
    addDependency(&rootGap);
    refreshKind();
    WeldAsymetricalSingleU::notifyDependencyAffected(nullptr);
}

WeldAsymetricalSingleU::~WeldAsymetricalSingleU() = default;

int WeldAsymetricalSingleU::classType() const
{
    return enums::Weld::Type::SINGLE_U;
}

bool WeldAsymetricalSingleU::isEnabled(const Param* child) const
{
    for (const Param* off : {static_cast<const Param*>(&bottomLeftBevel), static_cast<const Param*>(&bottomRightBevel),
                             static_cast<const Param*>(&bottomWidth)}) {
        if (child == off)
            return false;
    }
    return WeldAsymetricalDoubleU::isEnabled(child);
}

void WeldAsymetricalSingleU::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const datatype::Length half(rootGap.get().value() * 0.5);
    const datatype::Length minusHalf(-half.value());
    bottomRightBevel.width.setValue(half);
    bottomLeftBevel.width.setValue(half);
    bottomRightBevel.radius.setValue(half);
    bottomLeftBevel.radius.setValue(half);
    bottomRightBevel.offsetX.setValue(minusHalf);
    bottomLeftBevel.offsetX.setValue(minusHalf);
    WeldAsymetricalDoubleU::notifyDependencyAffected(dependency);
}

void WeldAsymetricalSingleU::fromElement(const QDomElement& element)
{
    static const QStringList skipped{QStringLiteral("bottomLeftBevel"), QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
