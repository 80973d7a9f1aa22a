// The test families: their class names, their instantiation and their registration with the creators.

#include "param/ContainerTestKit.h"
#include "param/list/PolymorphicParamGroupImpl.h"

namespace zor::param {

// Maps the type value to the class to create. The numbers have to agree with classType() of the
// classes, and a value without a class gives an empty name.
template <>
QString PolymorphicParamGroup<kit::ScanTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return kit::SScan::staticTypeName();
    case 1:
        return kit::LScan::staticTypeName();
    default:
        return QString();
    }
}

// The value 1 has no class in this family and gets the empty name like an unknown one.
template <>
QString PolymorphicParamGroup<kit::WedgeTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return kit::WedgeNone::staticTypeName();
    case 2:
        return kit::WedgeFlat::staticTypeName();
    default:
        return QString();
    }
}

// Instantiated after the specialisations above, which have to be declared before their first use.
template class PolymorphicParamGroup<kit::ScanTypeValue>;
template class PolymorphicParamGroup<kit::WedgeTypeValue>;

namespace {

// Runs during static initialisation; the constant only gives the lambda a reason to be called.
const bool registered = [] {
    Factory& scans = FactoryT<kit::Scan>::instance();
    scans.registerClass(kit::SScan::staticTypeName(), &createParam<kit::SScan>);
    scans.registerClass(kit::LScan::staticTypeName(), &createParam<kit::LScan>);
    scans.registerClass(kit::Incomplete::staticTypeName(), &createParam<kit::Incomplete>);
    // The name of the base creates an SScan, a member with a classType() of its own.
    scans.registerClass(QStringLiteral("kit::Scan"), &createParam<kit::SScan>);
    Factory& wedges = FactoryT<kit::Wedge>::instance();
    wedges.registerClass(kit::WedgeNone::staticTypeName(), &createParam<kit::WedgeNone>);
    wedges.registerClass(kit::WedgeFlat::staticTypeName(), &createParam<kit::WedgeFlat>);
    wedges.registerClass(QStringLiteral("kit::Wedge"), &createParam<kit::WedgeNone>);
    FactoryT<testkit::Item>::instance();
    FactoryT<session::CursorPos>::instance();
    return true;
}();

} // namespace

} // namespace zor::param
