/*
 * Finds typed configuration objects by walking the parameter tree from its root through "files"
 * and the file id. The lookups share fileOf() and configParamOf() for the path and as() for the
 * type check, and report failure by exception, whereas connectUnitSystem() does nothing when the
 * preferences are absent.
 */
#include "i3d/object/ConfigLookup.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/probe/Probe.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/model/Prefs.h"

namespace zor::i3d {

namespace {

param::Param* fileOf(const QString& fileId)
{
    param::Param* root = param::System::instance();
    if (!root)
        throw param::ChildNotFoundException(QStringLiteral("there is no parameter root"));
    return (*(*root)[QStringLiteral("files")])[fileId];
}

param::Param* configParamOf(const QString& fileId)
{
    return (*fileOf(fileId))[QStringLiteral("config")];
}

// Treats an entry of the wrong type like a missing one, so callers handle a single kind of
// exception. The pointer must not be null, because its parent is read to build that exception.
template <class T>
T* as(param::Param* found, const QString& name)
{
    auto* typed = dynamic_cast<T*>(found);
    if (!typed)
        throw param::ChildNotFoundException(found->parentParam(), name);
    return typed;
}

} // namespace

config::Config* configOf(const QString& fileId)
{
    return as<config::Config>(configParamOf(fileId), QStringLiteral("config"));
}

config::Scan* scanOf(const QString& scanName, const QString& fileId)
{
    param::Param* scans = (*configParamOf(fileId))[QStringLiteral("scans")];
    return as<config::Scan>((*scans)[scanName], scanName);
}

// The session hangs beside "config" under the file, not inside it, and is returned without a type
// check.
param::Param* sessionOf(const QString& fileId)
{
    return (*fileOf(fileId))[QStringLiteral("session")];
}

config::Probe* probeOf(const QString& probeName, const QString& fileId)
{
    param::Param* probes = (*configParamOf(fileId))[QStringLiteral("probes")];
    return as<config::Probe>((*probes)[probeName], probeName);
}

config::Part* partOf(const QString& fileId)
{
    return as<config::Part>((*configParamOf(fileId))[QStringLiteral("part")], QStringLiteral("part"));
}

void connectUnitSystem(const QObject* receiver)
{
    param::Param* root = param::System::instance();
    // The slot is looked up by its name at run time, so the receiver must declare
    // slotLightRefresh() as a slot.
    if (auto* prefs = root ? dynamic_cast<param::Prefs*>(root->findChild(QStringLiteral("prefs"))) : nullptr)
        if (prefs->unitSystem())
            prefs->unitSystem()->connectAffected(receiver, SLOT(slotLightRefresh()));
}

} // namespace zor::i3d
