// The run-time input leaves of the plain and measured value types.

#include "param/leaf/LeafRTInput.h"

namespace zor::param {

#define ZOR_LEAF_RT_INPUT_INSTANCE(Type) template class LeafRTInput<Type>;
ZOR_LEAF_RT_INPUT_VALUE_TYPES(ZOR_LEAF_RT_INPUT_INSTANCE)
#undef ZOR_LEAF_RT_INPUT_INSTANCE

} // namespace zor::param
