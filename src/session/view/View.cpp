/*
 * Implements the base view model and tells the polymorphic list which class name belongs to each
 * view type. The factory registration runs at static initialisation, so plain views can be created
 * by name without further setup. The base answers for a view without data: no type, upstream of
 * nothing and no scan.
 */
#include "session/view/View.h"

#include "param/FactoryT.h"
#include "param/list/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::param {

template <>
QString PolymorphicParamGroup<session::ViewTypeValue>::familyClassName(int value)
{
    // The 2D and 3D models register themselves with their own classes.
    switch (value) {
    case 0:
        return session::View::staticTypeName();
    case 1:
        return QStringLiteral("session::View2dData");
    case 2:
        return QStringLiteral("session::View3dModel");
    default:
        return QString();
    }
}

// Instantiates the group after the specialisation above, which must be declared first for it to be
// used.
template class PolymorphicParamGroup<session::ViewTypeValue>;

} // namespace zor::param

namespace zor::session {

namespace {
// The views list and documents create plain view nodes by class name.
[[maybe_unused]] const bool viewFactoryRegistered = (param::FactoryT<View>::instance(), true);
} // namespace

View::Type::~Type() = default;

QString View::Type::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Type", "View Type");
}

param::Param::WidgetProps View::Type::widgetProperties() const
{
    return WP_SHORTMENU_VISIBLE;
}

View::View(param::Param* parent, const QString& name)
    : PolymorphicParamGroup(parent, name)
    , type(this, QStringLiteral("type"))
    , title(this, QStringLiteral("title"))
    , index(this, QStringLiteral("index"))
    , scanRefId(this, QStringLiteral("scanRefId"))
{
    param::Transaction guard;
    // While this constructor runs, classType() resolves to View's own version, so a derived class
    // must invalidate the type again.
    type.invalidate();
    type.setLockState(LOCKED);
}

View::~View()
{
    param::Transaction guard;
}

int View::classType() const
{
    return enums::ViewType::NO_TYPE;
}

bool View::isUpstreamOf(const View* /*other*/) const
{
    return false;
}

config::Scan* View::scan() const
{
    return nullptr;
}

} // namespace zor::session
