// One group of the enum leaves (LeafTEnum.h); the groups compile in parallel.

#include "param/leaf/LeafTEnum.h"
#include "param/leaf/LeafTImpl.h"

namespace zor::param {

#define ZOR_LEAF_ENUM_INSTANCE(Scope, count) template class LeafT<EnumValueOf<enums::Scope>>;
ZOR_LEAF_ENUMS_GEOMETRY(ZOR_LEAF_ENUM_INSTANCE)
#undef ZOR_LEAF_ENUM_INSTANCE

} // namespace zor::param
