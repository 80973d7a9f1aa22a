#include "i3d/geometry/Surface.h"

namespace zor::i3d {

Surface::~Surface() = default;

} // namespace zor::i3d
