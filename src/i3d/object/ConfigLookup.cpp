#include "i3d/object/ConfigLookup.h"

#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"

namespace zor::i3d {

namespace {

param::Param* configOf(const QString& fileId)
{
    param::Param* root = param::System::instance();
    if (!root)
        throw param::ChildNotFoundException(QStringLiteral("there is no parameter root"));
    return (*(*(*root)[QStringLiteral("files")])[fileId])[QStringLiteral("config")];
}

template <class T>
T* as(param::Param* found, const QString& name)
{
    auto* typed = dynamic_cast<T*>(found);
    if (!typed)
        throw param::ChildNotFoundException(found->parentParam(), name);
    return typed;
}

} // namespace

config::Probe* probeOf(const QString& probeName, const QString& fileId)
{
    param::Param* probes = (*configOf(fileId))[QStringLiteral("probes")];
    return as<config::Probe>((*probes)[probeName], probeName);
}

config::Part* partOf(const QString& fileId)
{
    return as<config::Part>((*configOf(fileId))[QStringLiteral("part")], QStringLiteral("part"));
}

} // namespace zor::i3d
