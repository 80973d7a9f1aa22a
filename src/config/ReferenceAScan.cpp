/*
 * Implements the reference trace and its list, both of which report themselves as stored; sample
 * handling comes from the ParamT base.
 */
#include "config/ReferenceAScan.h"

#include "config/ReferenceAScanList.h"
#include "param/FactoryT.h"

namespace zor::config {

namespace {
// Calling instance() here makes the factory exist from static initialisation on, ahead of the
// first explicit request.
[[maybe_unused]] const bool registryBuilt = (param::FactoryT<ReferenceAScan>::instance(), true);
} // namespace

ReferenceAScan::ReferenceAScan(param::Param* parent, const QString& name)
    : ParamT(parent, name)
{}

ReferenceAScan::~ReferenceAScan() = default;

bool ReferenceAScan::isStored() const
{
    return true;
}

unsigned ReferenceAScan::elementVersion() const
{
    return 2;
}

ReferenceAScanList::ReferenceAScanList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty)
    : ParamListT(parent, name, minQty, maxQty)
{}

ReferenceAScanList::~ReferenceAScanList() = default;

bool ReferenceAScanList::isStored() const
{
    return true;
}

} // namespace zor::config
