// The reference leaves of every value type that has one.

#include "param/leaf/LeafRefImpl.h"

namespace zor::param {

#define ZOR_LEAF_REF_INSTANCE(Type) template class LeafRef<Type>;
ZOR_LEAF_REF_VALUE_TYPES(ZOR_LEAF_REF_INSTANCE)
#undef ZOR_LEAF_REF_INSTANCE

} // namespace zor::param
