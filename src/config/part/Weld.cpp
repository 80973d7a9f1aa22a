/*
 * Gives a part's weld its base kind, the one without a groove shape, plus what the shaped kinds
 * build on: the table from type number to class name, the type and direction leaves and the
 * loading of child elements. A weld finds its part two levels up the parameter tree, and the
 * direction leaf uses that link to tie itself to the part's geometry. The constructor ends with
 * refreshKind(), which a derived class has to call again, because classType() answers for the
 * derived class only once the construction of the base is over.
 */
#include "config/part/Weld.h"

#include "config/part/Part.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldAsymetricalSingleU.h"
#include "config/part/WeldAsymetricalSingleV.h"
#include "config/part/WeldCustomUJ.h"
#include "config/part/WeldDoubleU.h"
#include "config/part/WeldDoubleV.h"
#include "config/part/WeldSingleU.h"
#include "config/part/WeldSingleV.h"
#include "param/FactoryT.h"
#include "param/list/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>

namespace zor::param {

template <>
QString PolymorphicParamGroup<config::WeldTypeValue>::familyClassName(int value)
{
    // A number outside 0 to 6 gives a null string and not the name for type 0, so a caller can
    // tell an unknown type from a weld without a shape.
    switch (value) {
    case 0:
        return config::Weld::staticTypeName();
    case 1:
        return config::WeldSingleV::staticTypeName();
    case 2:
        return config::WeldDoubleV::staticTypeName();
    case 3:
        return config::WeldAsymetricalDoubleV::staticTypeName();
    case 4:
        return config::WeldSingleU::staticTypeName();
    case 5:
        return config::WeldDoubleU::staticTypeName();
    case 6:
        return config::WeldCustomUJ::staticTypeName();
    default:
        return QString();
    }
}

// Has to stay below the familyClassName() specialization: a member specialized after the class has
// been instantiated is ill-formed.
template class PolymorphicParamGroup<config::WeldTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {
// The registry exists, with the family's own class, before main.
[[maybe_unused]] const bool weldRegistryBuilt = (param::FactoryT<Weld>::instance(), true);

// Shared by the type and the direction leaf, so a change here alters how both appear.
constexpr int weldLeafFlags = param::Param::WP_SHORTMENU_VISIBLE | param::Param::WP_ANALYSISMODE_ENABLED;
} // namespace

Weld::Type::~Type() = default;

ZOR_PARAM_CLASS_TEXTS_DEFINE(Weld::Type, "Parameter::Type", "Weld", "Weld Type", "Shape of the weld.",
                             "help/en/part_weld_type.html", weldLeafFlags)

Weld::Direction::Direction(Weld* weld, const QString& name)
    : LeafInput(weld, name, TType(enums::Weld::Direction::AXIAL))
    , m_weld(weld)
{
    param::Transaction guard;
    // The Param base already knows its parent here, so part() works although the weld is still
    // under construction. Without a part nothing is wired, and isUiEnabled() answers false.
    if (Part* part = weld->part()) {
        addDependency(&part->partGeometry);
        // Registered first, so that the notification below comes from a leaf the geometry already
        // has as an input.
        part->trueGeometry.addInput(this);
        // A new weld's direction counts as a change of the part's faces.
        part->trueGeometry.notifyDependencyAffected(this);
    }
}

Weld::Direction::~Direction() = default;

QString Weld::Direction::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Direction", "Direction");
}

QString Weld::Direction::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::Direction", "Weld Direction");
}

QString Weld::Direction::helpString() const
{
    return QCoreApplication::translate("Parameter::Direction", "Direction of the weld.");
}

QString Weld::Direction::helpFile() const
{
    return Param::helpFile();
}

param::Param::WidgetProps Weld::Direction::widgetProperties() const
{
    return WidgetProps(weldLeafFlags);
}

Weld::Direction::TType Weld::Direction::defaultValue() const
{
    return TType(enums::Weld::Direction::AXIAL);
}

bool Weld::Direction::isInRange(const TType& value) const
{
    return value.value() == enums::Weld::Direction::AXIAL;
}

bool Weld::Direction::isShown() const
{
    return false;
}

bool Weld::Direction::isUiEnabled() const
{
    param::Transaction guard;
    const Part* part = m_weld->part();
    return part && part->partGeometry.isPipe();
}

Weld::Weld(param::Param* parent, const QString& name)
    : PolymorphicParamGroup(parent, name)
    , weldType(this, QStringLiteral("weldtype"))
    , direction(this, QStringLiteral("direction"))
{
    // A virtual call from here still reaches Weld::classType(), so the type read at this point is
    // 0 even while a derived weld is being built.
    refreshKind();
}

Weld::~Weld() = default;

int Weld::classType() const
{
    return 0;
}

Part* Weld::part() const
{
    param::Transaction guard;
    const Param* holder = parentParam();
    // The direct parent is the holder and the one above it the part. A missing holder, or a
    // grandparent that is not a Part, gives null.
    return holder ? dynamic_cast<Part*>(const_cast<Param*>(holder->parentParam())) : nullptr;
}

void Weld::refreshKind()
{
    param::Transaction guard;
    // The type is invalidated before the dependents are told, so that one reading it in response
    // gets the new kind.
    weldType.invalidate();
    markAffected();
}

void Weld::loadChildren(const QDomElement& element, const QStringList& skipped)
{
    param::Transaction guard;
    // A list of its own, so that loading a child cannot change what the loop walks over.
    const QList<Param*> kids = children();
    for (Param* child : kids) {
        const QString name = child->objectName();
        if (skipped.contains(name))
            continue;
        // Without a matching element the child keeps the value it has; further elements of the
        // same name are ignored.
        const QDomElement match = element.firstChildElement(name);
        if (match.isNull())
            continue;
        child->checkElementVersion(versionAttribute(match));
        child->fromElement(match);
    }
}

} // namespace zor::config
