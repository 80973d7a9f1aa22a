// The computed leaves of plain values, whole numbers, indexes, points and date-times.

#include "param/leaf/LeafOutputImpl.h"

namespace zor::param {

template class LeafOutput<BaseType<QString>>;
template class LeafOutput<BaseType<bool>>;
template class LeafOutput<BaseType<unsigned int>>;
template class LeafOutput<datatype::IntegerIndex>;
template class LeafOutput<datatype::Index>;
template class LeafOutput<datatype::Point>;
template class LeafOutput<datatype::DateTime>;

} // namespace zor::param
