// The leaves of points, sizes and date-times.

#include "param/leaf/LeafTImpl.h"

namespace zor::param {

template class LeafT<datatype::Point>;
template class LeafT<datatype::Size2d>;
template class LeafT<datatype::DateTime>;

} // namespace zor::param
