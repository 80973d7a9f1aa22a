// The test families: their class names, their instantiation and their registration with the creators.

#include "param/ContainerTestKit.h"
#include "param/PolymorphicParamGroupImpl.h"

namespace zor::param {

template <>
QString PolymorphicParamGroup<config::ScanTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::SScan::staticTypeName();
    case 1:
        return config::LScan::staticTypeName();
    default:
        return QString();
    }
}

template <>
QString PolymorphicParamGroup<config::WedgeTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::WedgeNone::staticTypeName();
    case 2:
        return config::WedgeFlat::staticTypeName();
    default:
        return QString();
    }
}

template class LeafOutput<config::ScanTypeValue>;
template class PolymorphicParamGroup<config::ScanTypeValue>;
template class LeafOutput<config::WedgeTypeValue>;
template class PolymorphicParamGroup<config::WedgeTypeValue>;

namespace {

const bool registered = [] {
    Factory& scans = FactoryT<config::Scan>::instance();
    scans.registerClass(config::SScan::staticTypeName(), &createParam<config::SScan>);
    scans.registerClass(config::LScan::staticTypeName(), &createParam<config::LScan>);
    scans.registerClass(config::Incomplete::staticTypeName(), &createParam<config::Incomplete>);
    scans.registerClass(QStringLiteral("config::Scan"), &createParam<config::SScan>);
    Factory& wedges = FactoryT<config::Wedge>::instance();
    wedges.registerClass(config::WedgeNone::staticTypeName(), &createParam<config::WedgeNone>);
    wedges.registerClass(config::WedgeFlat::staticTypeName(), &createParam<config::WedgeFlat>);
    wedges.registerClass(QStringLiteral("config::Wedge"), &createParam<config::WedgeNone>);
    FactoryT<testkit::Item>::instance();
    FactoryT<session::CursorPos>::instance();
    return true;
}();

} // namespace

} // namespace zor::param
