// The run-time and stored values of the payload types the parameter core knows.

#include "param/ParamT.h"

#include "param/Input.h"

namespace zor::param {

template class ParamT<QByteArray>;
template class ParamT<QFileInfo>;
template class ParamT<QVector<short>>;
template class ParamT<std::bitset<128>>;
template class Input<std::bitset<128>>;

} // namespace zor::param
