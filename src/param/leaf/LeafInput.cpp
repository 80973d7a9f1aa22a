// The stored input leaves of the plain and measured value types.

#include "param/leaf/LeafInput.h"

namespace zor::param {

#define ZOR_LEAF_INPUT_INSTANCE(Type) template class LeafInput<Type>;
ZOR_LEAF_INPUT_VALUE_TYPES(ZOR_LEAF_INPUT_INSTANCE)
#undef ZOR_LEAF_INPUT_INSTANCE

} // namespace zor::param
