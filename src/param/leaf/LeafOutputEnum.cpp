// The computed leaves of enumerated values and of the averaging class.

#include "param/leaf/LeafOutputImpl.h"
#include "param/leaf/LeafTEnum.h"

namespace zor::param {

#define ZOR_LEAF_OUTPUT_ENUM_INSTANCE(Scope) template class LeafOutput<EnumValueOf<enums::Scope>>;
ZOR_LEAF_OUTPUT_ENUMS(ZOR_LEAF_OUTPUT_ENUM_INSTANCE)
#undef ZOR_LEAF_OUTPUT_ENUM_INSTANCE
template class LeafOutput<enums::Scan::Averaging::EClass>;

} // namespace zor::param
