// The leaves of plain values, whole numbers and indexes.

#include "param/leaf/LeafTImpl.h"

namespace zor::param {

template class LeafT<BaseType<QString>>;
template class LeafT<BaseType<bool>>;
template class LeafT<BaseType<int>>;
template class LeafT<BaseType<unsigned int>>;
template class LeafT<datatype::IntegerIndex>;
template class LeafT<datatype::Index>;

} // namespace zor::param
