#include "config/part/WeldAsymetricalSingleV.h"

#include "param/Transaction.h"

#include <QDomElement>
#include <QStringList>

namespace zor::config {

WeldAsymetricalSingleV::WeldAsymetricalSingleV(param::Param* parent, const QString& name)
    : WeldAsymetricalDoubleV(parent, name)
{
    param::Transaction guard;
    addDependency(&rootGap);
    refreshKind();
    WeldAsymetricalSingleV::notifyDependencyAffected(nullptr);
}

WeldAsymetricalSingleV::~WeldAsymetricalSingleV() = default;

int WeldAsymetricalSingleV::classType() const
{
    return enums::Weld::Type::SINGLE_V;
}

bool WeldAsymetricalSingleV::isEnabled(const Param* child) const
{
    for (const Param* off : {static_cast<const Param*>(&bottomLeftBevel), static_cast<const Param*>(&bottomRightBevel),
                             static_cast<const Param*>(&bottomWidth)}) {
        if (child == off)
            return false;
    }
    return WeldAsymetricalDoubleV::isEnabled(child);
}

void WeldAsymetricalSingleV::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const datatype::Length half(rootGap.get().value() * 0.5);
    bottomRightBevel.width.setValue(half);
    bottomLeftBevel.width.setValue(half);
    WeldAsymetricalDoubleV::notifyDependencyAffected(dependency);
}

void WeldAsymetricalSingleV::fromElement(const QDomElement& element)
{
    static const QStringList skipped{QStringLiteral("bottomLeftBevel"), QStringLiteral("bottomRightBevel")};
    loadChildren(element, skipped);
}

} // namespace zor::config
